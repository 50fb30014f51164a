// The page in Firefox or WebKit (PELLORY_ENGINE), as it is in Chromium: the
// window's size and pixels, the countdown, the keys and the focus, and Close.
// The rest is Chromium's alone (page.test.mjs, offline.test.mjs): these drivers
// have no view of the accessibility tree or of the audio, and the page's clock
// here is a plain one of the test's (pageclock.js), which a service worker and
// the real-time countdown do without.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { open } from './engines.mjs';
import { alikeLinux, ownControls } from './linux.mjs';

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
