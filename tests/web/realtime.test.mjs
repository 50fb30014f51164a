// One countdown on real time, as the browser's timers run it, in Chromium;
// engines.test.mjs runs one in Firefox and WebKit.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { start } from './browser.mjs';

test('a countdown lasts sixty seconds of real time', { timeout: 120000 }, async () => {
  const browser = await start();
  try {
    const { page, problems, time } = await browser.open('/', { clock: false });
    await page.getByRole('button', { name: 'Start' }).click();
    const started = Date.now();
    await page.getByRole('timer').filter({ hasText: '0:00' }).waitFor({ timeout: 90000 });
    const seconds = (Date.now() - started) / 1000;
    // Never early; late by a loaded machine's margin at most.
    assert.ok(seconds >= 59.9 && seconds < 62, `it took ${seconds} s`);
    assert.equal(await time(), '0:00');
    assert.equal(await page.evaluate(() => window.beeps), 1);
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});
