// Debian's Chromium, headless, driven by Playwright; the built page served on
// 127.0.0.1; and what every test reads off the page.
import { chromium } from 'playwright-core';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { canvasChecksum } from './checks.mjs';
import { serve } from './server.mjs';

const build = process.env.PELLORY_WEB_BUILD;
const source = process.env.PELLORY_SOURCE;
if (!build || !source) throw new Error('PELLORY_WEB_BUILD and PELLORY_SOURCE must be set');

export const caption = 'Maldrec教材  Pellory';

// A fontconfig setup that finds no font at all: a computer without the
// window's font or its stand-ins, as far as the browser can tell.
async function noFonts() {
  const folder = await mkdtemp(join(tmpdir(), 'pellory-no-fonts-'));
  await writeFile(join(folder, 'fonts.conf'),
    `<?xml version="1.0"?>\n<fontconfig><cachedir>${folder}</cachedir></fontconfig>\n`);
  return folder;
}

// One browser and one server for a file of tests; close() ends both. With
// fonts false, the browser finds no font on the computer.
export async function start({ fonts = true } = {}) {
  const { server, url } = await serve(build, source);
  const fontless = fonts ? null : await noFonts();
  const browser = await chromium.launch({
    executablePath: process.env.PELLORY_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-background-networking', '--disable-gpu',
           '--autoplay-policy=user-gesture-required'],
    env: fontless ? { ...process.env, FONTCONFIG_FILE: join(fontless, 'fonts.conf') } : undefined,
  });
  return {
    url,
    // A page of the program, from this server or the one at origin. With
    // clock, the page's time moves only when the test says; otherwise it is real. Beeps are counted in window.beeps, and the
    // audio contexts made kept in window.audioContexts.
    async open(path = '/', { clock = true, scale = 1, origin = url } = {}) {
      const context = await browser.newContext({
        viewport: { width: 720, height: 320 }, deviceScaleFactor: scale });
      const page = await context.newPage();
      const problems = [];
      page.on('console', message => {
        if (message.type() === 'error' || message.type() === 'warning')
          problems.push(message.text());
      });
      page.on('pageerror', error => problems.push(error.message));
      await page.addInitScript(() => {
        window.beeps = 0;
        const original = AudioContext.prototype.createOscillator;
        AudioContext.prototype.createOscillator = function () {
          window.beeps++;
          return original.call(this);
        };
        // Every audio context the page makes, whose state says whether it is heard.
        window.audioContexts = [];
        window.AudioContext = class extends AudioContext {
          constructor(...options) {
            super(...options);
            window.audioContexts.push(this);
          }
        };
      });
      // The fake clock would still follow real time; paused, it moves only by runFor.
      if (clock) {
        await page.clock.install({ time: 0 });
        await page.clock.pauseAt(1000);
      }
      // A few frames after the window is there: the first paint and the first activation.
      const started = async () => {
        await page.getByRole('timer').waitFor();
        if (clock) await page.clock.runFor(100);
        else await page.waitForTimeout(100);
      };
      await page.goto(origin + path);
      await started();
      return {
        page, problems, time: () => page.getByRole('timer').textContent(),
        async reload() {
          await page.reload();
          await started();
        },
      };
    },
    async close() {
      await browser.close();
      server.close();
      if (fontless) await rm(fontless, { recursive: true });
    },
  };
}

// What the canvas shows in a rectangle of the client area (CSS pixels), as a
// checksum of its pixels, so that two moments can be told apart.
export function pixelsOf(page, area) {
  return page.evaluate(canvasChecksum, area);
}
