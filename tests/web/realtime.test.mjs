// One countdown on real time, as the browser's timers run it, in each engine:
// side by side, so that the minute is spent once. WebKit's MiniBrowser needs a
// display (tests/web/CMakeLists.txt runs this under scripts/with-display).
import { describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { start } from './browser.mjs';
import { open } from './engines.mjs';

// Never early; late by a loaded machine's margin at most.
function assertAMinute(seconds) {
  assert.ok(seconds >= 59.9 && seconds < 62, `it took ${seconds} s`);
}

describe('a countdown lasts sixty seconds of real time', { concurrency: true }, () => {
  it('in Chromium', { timeout: 120000 }, async () => {
    const browser = await start();
    try {
      const { page, problems, time } = await browser.open('/', { clock: false });
      await page.getByRole('button', { name: 'Start' }).click();
      const started = Date.now();
      await page.getByRole('timer').filter({ hasText: '0:00' }).waitFor({ timeout: 90000 });
      assertAMinute((Date.now() - started) / 1000);
      assert.equal(await time(), '0:00');
      assert.equal(await page.evaluate(() => window.beeps), 1);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  });

  for (const [engine, name] of [['firefox', 'Firefox'], ['webkit', 'WebKit']]) {
    it(`in ${name}`, { timeout: 120000 }, async () => {
      const page = await open(engine, { realtime: true });
      try {
        const time = () => page.evaluate(() => document.querySelector('[role=timer]').textContent);
        const [x, y] = await page.evaluate(() => {
          const start = [...document.querySelectorAll('button')].find(b => b.textContent === 'Start');
          const { x, y, width, height } = start.getBoundingClientRect();
          return [x + width / 2, y + height / 2];
        });
        await page.clickAt(x, y);
        const started = Date.now();
        while ((await time()) !== '0:00' && Date.now() - started < 90000)
          await new Promise(resolve => setTimeout(resolve, 50));
        assertAMinute((Date.now() - started) / 1000);
        assert.equal(await page.evaluate(() => window.beeps), 1);
        assert.deepEqual(await page.evaluate(() => window.problems), []);
      } finally {
        await page.close();
      }
    });
  }
});
