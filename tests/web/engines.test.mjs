// The page in Firefox or WebKit (PELLORY_ENGINE), as it is in Chromium: the
// window's size and pixels, the keys and the focus, the countdown, Close, the
// manifest's icons, the page offline, and one countdown on real time. The rest
// is Chromium's alone (page.test.mjs says why).
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { open } from './engines.mjs';
import { alikeLinux, manifestIcons, ownControls } from './linux.mjs';

const engine = process.env.PELLORY_ENGINE;
let page;
before(async () => { page = await open(engine); });
after(async () => { await page?.close(); });

const time = () => page.evaluate(() => document.querySelector('[role=timer]').textContent);
// In steps of at most 10 s: WebKit's driver times its scripts out on the
// page's own timeouts, at 30 s.
async function advance(milliseconds) {
  for (let left = milliseconds; left > 0; left -= 10000)
    await page.evaluate(ms => window.advance(ms), Math.min(left, 10000));
}
// Where an element is in the page, and the middle of it.
const rectOf = selector => page.evaluate(selector => {
  const { x, y, width, height } = document.querySelector(selector).getBoundingClientRect();
  return { x, y, width, height };
}, selector);
const buttonAt = name => page.evaluate(name => {
  const button = [...document.querySelectorAll('button')].find(b => b.textContent === name);
  const { x, y, width, height } = button.getBoundingClientRect();
  return [x + width / 2, y + height / 2];
}, name);
const focusedName = () => page.evaluate(() => {
  const element = document.activeElement;
  if (element.matches('div') && element.querySelector('button')?.textContent === 'Close')
    return 'Panel1';
  return element.labels?.[0]?.textContent ?? element.textContent;
});

describe(`in ${engine}`, () => {
  it('the window has a client area of 632 × 236 and shows what the Linux build shows', async () => {
    const client = await rectOf('.pellory-client');
    assert.deepEqual([client.width, client.height], [632, 236]);
    const canvas = await rectOf('.pellory-canvas');
    assert.deepEqual([canvas.width, canvas.height], [632, 236]);
    const shot = (await page.screenshot()).toString('base64');
    const alike = await page.evaluate(alikeLinux, { shot, at: [client.x, client.y], ownControls });
    assert.ok(alike > 0.97, `only ${(alike * 100).toFixed(1)} % of the pixels are alike`);
  });

  it('keeps the focus at a click on what the program paints, and goes round with the keys', async () => {
    assert.equal(await focusedName(), 'Reset');
    const client = await rectOf('.pellory-client');
    await page.clickAt(client.x + 300, client.y + 100);
    assert.equal(await focusedName(), 'Reset', 'after a click on the time');
    const rows = [['ArrowUp', 'Panel1'], ['ArrowUp', 'Running Man'], ['ArrowDown', 'Panel1'],
                  ['ArrowDown', 'Reset'], ['Tab', 'Start'], ['Shift+Enter', 'Start', '1:00'],
                  ['Control+Enter', 'Start', '1:00'], ['Alt+Enter', 'Start', '1:00'],
                  ['Shift+Tab', 'Reset'], ['Tab', 'Start'], ['Tab', 'Running Man'],
                  ['Tab', 'Close'], ['Tab', 'Reset']];
    for (const [key, focus, shown] of rows) {
      await page.press(key);
      assert.equal(await focusedName(), focus, `focus after ${key}`);
      if (shown) {
        await advance(1000);
        assert.equal(await time(), shown, `time after ${key}`);
      }
    }
  });

  it('counts from Start to 0:00 and beeps once; Enter clicks Start again; Reset shows 1:00', async () => {
    await page.clickAt(...await buttonAt('Start'));
    await advance(999);
    assert.equal(await time(), '1:00');
    await advance(1);
    assert.equal(await time(), '0:59');
    await advance(59000);
    assert.equal(await time(), '0:00');
    await advance(5000);
    assert.equal(await page.evaluate(() => window.beeps), 1);
    await page.press('Enter');
    await advance(1000);
    assert.equal(await time(), '0:59', 'Enter clicks Start again, which the click focused');
    await page.clickAt(...await buttonAt('Reset'));
    assert.equal(await time(), '1:00');
  });

  it('ends at Close, and the page says so; no error was raised', async () => {
    await page.clickAt(...await buttonAt('Close'));
    assert.equal(await page.evaluate(() => document.querySelector('.pellory-ended')?.textContent),
                 'Pellory Small has ended.');
    assert.deepEqual(await page.evaluate(() => window.problems), []);
  });
});

describe(`in ${engine}, installed and offline`, () => {
  it('has icons of 192 and 512 pixels in its manifest, each of its size', async () => {
    const icons = await page.evaluate(manifestIcons);
    for (const size of ['192x192', '512x512'])
      assert.ok(icons.some(([named]) => named === size), `no ${size} icon in ${icons}`);
    for (const [named, real] of icons) assert.equal(real, named);
  });

  it('starts once visited with no server, and a new build replaces the old files', async () => {
    const offline = await open(engine);
    try {
      const cachesBecome = async names => {
        let now;
        for (let tries = 0; tries < 50; tries++) {
          now = await offline.evaluate(() => caches.keys());
          if (now.length === names.length && now.every((name, i) => names[i].test(name)))
            return now;
          await new Promise(resolve => setTimeout(resolve, 100));
        }
        assert.fail(`the caches are ${JSON.stringify(now)}`);
      };
      const [first] = await cachesBecome([/^pellory-small-[0-9a-f]{16}$/]);
      offline.edits['/service-worker.js'] = text => text.replace(first, 'pellory-small-next');
      await offline.reload();
      await cachesBecome([/^pellory-small-next$/]);
      await offline.stop();
      await assert.rejects(fetch(offline.url), 'the server has stopped');
      await offline.reload();
      const [x, y] = await offline.evaluate(() => {
        const start = [...document.querySelectorAll('button')].find(b => b.textContent === 'Start');
        const { x, y, width, height } = start.getBoundingClientRect();
        return [x + width / 2, y + height / 2];
      });
      await offline.clickAt(x, y);
      await offline.evaluate(() => window.advance(1000));
      assert.equal(await offline.evaluate(() => document.querySelector('[role=timer]').textContent),
                   '0:59');
    } finally {
      await offline.close();
    }
  });
});

describe(`in ${engine}, on real time`, () => {
  it('a countdown lasts sixty seconds', { timeout: 120000 }, async () => {
    const clock = await open(engine, { realtime: true });
    try {
      const shows = () => clock.evaluate(() => document.querySelector('[role=timer]').textContent);
      const [x, y] = await clock.evaluate(() => {
        const start = [...document.querySelectorAll('button')].find(b => b.textContent === 'Start');
        const { x, y, width, height } = start.getBoundingClientRect();
        return [x + width / 2, y + height / 2];
      });
      await clock.clickAt(x, y);
      const started = Date.now();
      while ((await shows()) !== '0:00' && Date.now() - started < 90000)
        await new Promise(resolve => setTimeout(resolve, 50));
      const seconds = (Date.now() - started) / 1000;
      // Never early; late by a loaded machine's margin at most.
      assert.ok(seconds >= 59.9 && seconds < 62, `it took ${seconds} s`);
      assert.equal(await clock.evaluate(() => window.beeps), 1);
      assert.deepEqual(await clock.evaluate(() => window.problems), []);
    } finally {
      await clock.close();
    }
  });
});
