// The page installed and offline: its manifest, and its files kept by its
// service worker, so that once visited it starts from a server that has gone.
// In Chromium, through Playwright; engines.test.mjs runs the same in Firefox
// and WebKit.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { start } from './browser.mjs';
import { cachesBecome, manifestIcons } from './checks.mjs';
import { serve } from './server.mjs';

let browser;
before(async () => { browser = await start(); });
after(async () => { await browser.close(); });

describe('installed', () => {
  it('has icons of 192 and 512 pixels in its manifest, each of its size', async () => {
    const { page } = await browser.open();
    const icons = await page.evaluate(manifestIcons);
    for (const size of ['192x192', '512x512'])
      assert.ok(icons.some(([named]) => named === size), `no ${size} icon in ${icons}`);
    for (const [named, real] of icons) assert.equal(real, named);
  });
});

describe('offline', () => {
  it('starts once visited with no server, and a new build replaces the old files', async () => {
    const build = process.env.PELLORY_WEB_BUILD;
    const edits = {};
    const server = await serve(build, process.env.PELLORY_SOURCE, edits);
    try {
      const { page, problems, time, reload } = await browser.open('/', { origin: server.url });
      const [first] = await cachesBecome(run => page.evaluate(run), [/^pellory-small-[0-9a-f]{16}$/]);
      // Another build: its worker's name is another, and it is found at the next visit.
      edits['/service-worker.js'] = text => text.replace(first, 'pellory-small-next');
      await reload();
      await cachesBecome(run => page.evaluate(run), [/^pellory-small-next$/]);
      await server.stop();
      await assert.rejects(fetch(server.url), 'the server has stopped');
      await reload();
      await page.getByRole('button', { name: 'Start' }).click();
      await page.clock.runFor(1000);
      assert.equal(await time(), '0:59');
      assert.deepEqual(problems, []);
    } finally {
      await server.stop();
    }
  });
});
