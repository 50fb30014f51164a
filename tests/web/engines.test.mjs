// The page in Firefox or WebKit (PELLORY_ENGINE), as it is in Chromium: the
// window's size and pixels, the keys and the focus, the countdown, the running
// man, Close, the error box, the manifest's icons and the page offline, on the
// test's clock. The rest is
// Chromium's alone (page.test.mjs says why); realtime.test.mjs counts down on
// real time in all three.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { open } from './engines.mjs';
import { alikeLinux, cachesBecome, canvasChecksum, focusedControl, manifestIcons, ownControls }
  from './checks.mjs';
import { assertFrames300msApart, changeTimes } from './frametimes.mjs';

const engine = process.env.PELLORY_ENGINE;
let page;
before(async () => { page = await open(engine); });
after(async () => { await page?.close(); });

const timeOn = page => page.evaluate(() => document.querySelector('[role=timer]').textContent);
const time = () => timeOn(page);
// In steps of at most 10 s: WebKit's driver times its scripts out on the
// page's own timeouts, at 30 s.
async function advance(milliseconds) {
  for (let left = milliseconds; left > 0; left -= 10000)
    await page.evaluate(ms => window.advance(ms), Math.min(left, 10000));
}
// Where an element is in the page.
const rectOf = selector => page.evaluate(selector => {
  const { x, y, width, height } = document.querySelector(selector).getBoundingClientRect();
  return { x, y, width, height };
}, selector);
const focusedName = () => page.evaluate(focusedControl);
// A click in the middle of the button of that name, on the suite's page or another.
const click = (name, on = page) => on.evaluate(name => {
  const button = [...document.querySelectorAll('button')].find(b => b.textContent === name);
  const { x, y, width, height } = button.getBoundingClientRect();
  return [x + width / 2, y + height / 2];
}, name).then(([x, y]) => on.clickAt(x, y));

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

  it("paints at the screen's own resolution",
     { skip: engine === 'webkit' && "WebKit's driver sets no device pixel ratio" }, async () => {
    const sharp = await open(engine, { scale: 2 });
    try {
      assert.deepEqual(await sharp.evaluate(() => {
        const client = document.querySelector('.pellory-client').getBoundingClientRect();
        const canvas = document.querySelector('.pellory-canvas');
        return [client.width, client.height, canvas.width, canvas.height];
      }), [632, 236, 1264, 472]);
    } finally {
      await sharp.close();
    }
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
    await click('Start');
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
    await click('Reset');
    assert.equal(await time(), '1:00');
  });

  it('runs the man in frames 300 ms apart, who stands in his first pose at 0:00', async () => {
    const clockSide = [129, 0, 503, 236];
    const box = await rectOf('input[type=checkbox]');
    await page.clickAt(box.x + box.width / 2, box.y + box.height / 2);
    await advance(100);
    const sample = () => page.evaluate(canvasChecksum, clockSide);
    const standing = await sample();
    await click('Start');
    assertFrames300msApart(await changeTimes(advance, sample, standing));
    await advance(60000);
    assert.equal(await sample(), standing);
    await page.clickAt(box.x + box.width / 2, box.y + box.height / 2);
    await click('Reset');
  });

  it('ends at Close, and the page says so; no error was raised', async () => {
    await click('Close');
    assert.equal(await page.evaluate(() => document.querySelector('.pellory-ended')?.textContent),
                 'Pellory Small has ended.');
    assert.deepEqual(await page.evaluate(() => window.problems), []);
  });
});

describe(`in ${engine}, an error in a handler`, () => {
  it('comes up in a modal box; OK closes it and the page works again', async () => {
    const failing = await open(engine, { path: '/failing.html' });
    try {
      await click('Start', failing);
      const box = () => failing.evaluate(() => {
        const box = document.querySelector('[role=alertdialog]');
        return box && { open: box.open, heading: box.querySelector('h2').textContent,
                        text: box.querySelector('p').textContent };
      });
      assert.deepEqual(await box(), { open: true, heading: 'Pellory_small',
                                      text: 'Something went wrong.' });
      // Modal: a click on the window behind it reaches nothing.
      await click('Close', failing);
      assert.equal(await failing.evaluate(() => !!document.querySelector('.pellory-ended')), false);
      await click('OK', failing);
      assert.equal(await box(), null);
      await click('Start', failing);
      await failing.evaluate(() => window.advance(1000));
      assert.equal(await timeOn(failing), '0:59');
    } finally {
      await failing.close();
    }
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
      const evaluate = run => offline.evaluate(run);
      const [first] = await cachesBecome(evaluate, [/^pellory-small-[0-9a-f]{16}$/]);
      offline.edits['/service-worker.js'] = text => text.replace(first, 'pellory-small-next');
      await offline.reload();
      await cachesBecome(evaluate, [/^pellory-small-next$/]);
      await offline.stop();
      await assert.rejects(fetch(offline.url), 'the server has stopped');
      await offline.reload();
      await click('Start', offline);
      await offline.evaluate(() => window.advance(1000));
      assert.equal(await timeOn(offline), '0:59');
    } finally {
      await offline.close();
    }
  });
});
