// Firefox and WebKit, driven from node with no browser downloaded: Debian's
// Firefox ESR through puppeteer-core over WebDriver BiDi, and Debian's WebKitGTK
// through its WebKitWebDriver and selenium-webdriver. Each is given the same
// few things to do; the page runs on the clock of pageclock.js.
import { spawn } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:net';
import puppeteer from 'puppeteer-core';
import { Builder, Key } from 'selenium-webdriver';
import { serve } from './server.mjs';

const build = process.env.PELLORY_WEB_BUILD;
const source = process.env.PELLORY_SOURCE;
if (!build || !source) throw new Error('PELLORY_WEB_BUILD and PELLORY_SOURCE must be set');
const pageClock = await readFile(new URL('pageclock.js', import.meta.url), 'utf8');
const viewport = { width: 720, height: 320 };

// "Shift+Enter" as the keys held and the key pressed.
function chord(keys) {
  const parts = keys.split('+');
  return { held: parts.slice(0, -1), key: parts.at(-1) };
}

async function firefox(url, scale) {
  const browser = await puppeteer.launch({
    browser: 'firefox', executablePath: process.env.PELLORY_FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
  });
  const page = await browser.newPage();
  await page.setViewport({ ...viewport, deviceScaleFactor: scale });
  await page.evaluateOnNewDocument(pageClock);
  await page.goto(url);
  return {
    evaluate: (run, argument) => page.evaluate(run, argument),
    reload: () => page.reload(),
    async press(keys) {
      const { held, key } = chord(keys);
      for (const name of held) await page.keyboard.down(name);
      await page.keyboard.press(key);
      for (const name of held.reverse()) await page.keyboard.up(name);
    },
    clickAt: (x, y) => page.mouse.click(x, y),
    screenshot: async () => Buffer.from(await page.screenshot({ encoding: 'base64' }), 'base64'),
    close: () => browser.close(),
  };
}

// A port no one listens on, for the driver.
async function freePort() {
  const probe = createServer();
  await new Promise(resolve => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise(resolve => probe.close(resolve));
  return port;
}

const webkitKeys = { Tab: Key.TAB, Enter: Key.ENTER, Escape: Key.ESCAPE, ArrowUp: Key.ARROW_UP,
                     ArrowDown: Key.ARROW_DOWN, ArrowLeft: Key.ARROW_LEFT,
                     ArrowRight: Key.ARROW_RIGHT, Shift: Key.SHIFT, Control: Key.CONTROL,
                     Alt: Key.ALT, ' ': Key.SPACE };

// MiniBrowser has no headless mode: it needs a display (scripts/with-display).
// Its driver takes no preload script, so the server puts the clock at the top
// of the page; nor does it set the screen's pixels per CSS pixel.
async function webkit(url, scale) {
  if (scale !== 1) throw new Error('WebKit: no scale but 1');
  const port = await freePort();
  const driverProcess = spawn(process.env.PELLORY_WEBKIT_DRIVER ?? 'WebKitWebDriver',
                              [`--port=${port}`], { stdio: 'ignore' });
  const exited = new Promise(resolve => driverProcess.once('exit', resolve));
  try {
    const driver = await new Builder().usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({ browserName: 'MiniBrowser', 'webkitgtk:browserOptions': {
        binary: process.env.PELLORY_MINIBROWSER
          ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
        args: ['--automation'] } })
      .build();
    await driver.manage().window().setRect(viewport);
    await driver.get(url);
    const script = (run, argument) =>
      `return (${run})(${JSON.stringify(argument ?? null)});`;
    return {
      evaluate: (run, argument) => driver.executeScript(script(run, argument)),
      reload: () => driver.navigate().refresh(),
      async press(keys) {
        const { held, key } = chord(keys);
        let actions = driver.actions();
        for (const name of held) actions = actions.keyDown(webkitKeys[name]);
        actions = actions.sendKeys(webkitKeys[key]);
        for (const name of held.reverse()) actions = actions.keyUp(webkitKeys[name]);
        await actions.perform();
      },
      clickAt: (x, y) => driver.actions().move({ x: Math.round(x), y: Math.round(y) }).click()
        .perform(),
      screenshot: async () => Buffer.from(await driver.takeScreenshot(), 'base64'),
      async close() {
        await driver.quit();
        driverProcess.kill();
        await exited;
      },
    };
  } catch (error) {
    driverProcess.kill();
    throw error;
  }
}

const engines = { firefox, webkit };

// Until the window is there, and a few frames after: the first paint and the
// first activation.
async function started(engine, realtime) {
  for (let tries = 0; !(await engine.evaluate(() => !!document.querySelector('[role=timer]')));
    tries++) {
    if (tries === 100) throw new Error('the window did not come');
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  if (realtime) await new Promise(resolve => setTimeout(resolve, 100));
  else await engine.evaluate(() => window.advance(100));
}

// The engine named, on a page of the program served on 127.0.0.1 (path), its
// window made and its first activation done, on the test's clock or with
// realtime on real time, with scale screen pixels to a CSS pixel. The server's
// edits (server.mjs) may change its files; stop() ends the server, close() the
// browser and the server.
export async function open(name, { path = '/', realtime = false, scale = 1 } = {}) {
  const edits = {};
  if (name === 'webkit')
    edits[path] = page => page.replace('<head>', `<head>\n<script>${pageClock}</script>`);
  const { url, stop } = await serve(build, source, edits);
  let engine;
  try {
    engine = await engines[name](url + path + (realtime ? '?realtime' : ''), scale);
    await started(engine, realtime);
  } catch (error) {
    await engine?.close();
    await stop();
    throw error;
  }
  return {
    ...engine, url, edits, stop,
    async reload() {
      await engine.reload();
      await started(engine, realtime);
    },
    async close() {
      await engine.close();
      await stop();
    },
  };
}
