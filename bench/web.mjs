// The web build beside the same window written by hand (bench/plain_web), both
// served from one server on 127.0.0.1 and opened in Debian's Chromium, headless:
//
//   node bench/web.mjs BUILD_WEB [RUNS] [SECONDS]
//
//   start-up   from navigation to the first complete paint: the frame after the one
//              that finds the time's digits and the portrait drawn, the median of RUNS
//              (11), each in a fresh browser context
//   bytes      what the page fetched, as served and as gzip -9 would carry it
//   CPU        over SECONDS (20) of counting down with the running man shown, as % of a
//              core, by Chromium's own metrics: the page's main thread (TaskDuration),
//              and all of the browser's processes (SystemInfo's cpuTime), where the
//              compositor, the rasteriser and the GPU process draw what the page asks for
import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { extname, join, normalize } from 'node:path';

const [build, runs = '11', seconds = '20'] = process.argv.slice(2);
const source = new URL('..', import.meta.url).pathname;
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
  '.wasm': 'application/wasm', '.png': 'image/png', '.gif': 'image/gif',
  '.webmanifest': 'application/manifest+json' };
const roots = {
  ours: name => join(build, name),
  plain: name => ['portrait.png', 'running_man.gif'].includes(name)
    ? join(source, 'res', name) : join(source, 'bench/plain_web', name),
};
const server = createServer((request, response) => {
  const [, page, name] = normalize(new URL(request.url, 'http://x').pathname).split('/');
  try {
    const file = roots[page](name || 'index.html');
    const body = readFileSync(file);
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise(resolve => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

// The time's digits and the portrait, wherever either page puts them: on the
// canvas (the drawing calls that put them there, seen as they are made, as
// reading the canvas back would slow the page down) or as the page's elements.
function watchCanvas() {
  window.drawn = { time: false, picture: false };
  const context = CanvasRenderingContext2D.prototype;
  const fillText = context.fillText, drawImage = context.drawImage;
  context.fillText = function (text, ...rest) {
    if (this.canvas.isConnected && text === '1:00') window.drawn.time = true;
    return fillText.call(this, text, ...rest);
  };
  context.drawImage = function (...args) {
    if (this.canvas.isConnected) window.drawn.picture = true;
    return drawImage.apply(this, args);
  };
}
function painted() {
  if (document.fonts.status !== 'loaded') return false;
  if (document.querySelector('.pellory-canvas')) return window.drawn.time && window.drawn.picture;
  const portrait = document.querySelector('img[alt=Portrait]');
  return !!portrait?.complete && document.getElementById('time')?.textContent === '1:00';
}

const browser = await chromium.launch({ executablePath: process.env.PELLORY_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-background-networking', '--disable-gpu'] });

// The first complete paint, from navigation: nothing else is asked of the page
// meanwhile, as reading what it fetched would slow the load down.
async function startUp(page) {
  const context = await browser.newContext({ viewport: { width: 720, height: 320 } });
  const tab = await context.newPage();
  await tab.addInitScript(watchCanvas);
  await tab.goto(`${base}/${page}/`, { waitUntil: 'commit' });
  // The frame after the one that found it all there is the one that shows it.
  const at = await tab.evaluate(check => new Promise(resolve => {
    const test = new Function(`return (${check})()`);
    const frame = () => test() ? requestAnimationFrame(() => resolve(performance.now()))
                               : requestAnimationFrame(frame);
    requestAnimationFrame(frame);
  }), painted.toString());
  await context.close();
  return at;
}

// What the page fetched, as served and gzipped, in a load of its own.
async function fetched(page) {
  const context = await browser.newContext({ viewport: { width: 720, height: 320 } });
  const tab = await context.newPage();
  const bodies = [];
  tab.on('response', response => bodies.push(response.body().catch(() => Buffer.alloc(0))));
  await tab.goto(`${base}/${page}/`, { waitUntil: 'networkidle' });
  const all = await Promise.all(bodies);
  await context.close();
  return { bytes: all.reduce((sum, body) => sum + body.length, 0),
           zipped: all.reduce((sum, body) => sum + gzipSync(body, { level: 9 }).length, 0) };
}

const system = await browser.newBrowserCDPSession();

async function running(page) {
  const context = await browser.newContext({ viewport: { width: 720, height: 320 } });
  const tab = await context.newPage();
  await tab.addInitScript(watchCanvas);
  await tab.goto(`${base}/${page}/`);
  await tab.waitForFunction(painted);
  await tab.getByRole('checkbox', { name: 'Running Man' }).check();
  await tab.getByRole('button', { name: 'Start' }).click();
  await tab.waitForTimeout(1000);
  const cdp = await context.newCDPSession(tab);
  await cdp.send('Performance.enable');
  const task = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find(metric => metric.name === 'TaskDuration').value;
  const processes = async () => (await system.send('SystemInfo.getProcessInfo')).processInfo
    .reduce((sum, process) => sum + process.cpuTime, 0);
  const before = [await task(), await processes()];
  await tab.waitForTimeout(Number(seconds) * 1000);
  const after = [await task(), await processes()];
  await context.close();
  return after.map((value, i) => 100 * (value - before[i]) / Number(seconds));
}

const median = values => values.sort((a, b) => a - b)[values.length >> 1];
const results = {};
for (const page of ['ours', 'plain']) results[page] = { starts: [] };
for (let run = 0; run <= Number(runs); run++) {
  for (const page of ['ours', 'plain']) {
    const at = await startUp(page);
    if (run > 0) results[page].starts.push(at); // the first is a warm-up of the caches
  }
}
for (const page of ['ours', 'plain']) Object.assign(results[page], await fetched(page));
for (const page of ['ours', 'plain']) results[page].cpu = await running(page);
await browser.close();
server.close();

const ours = results.ours, plain = results.plain;
const row = (what, a, b, unit, digits = 0) =>
  console.log(`| ${what} | ${a.toFixed(digits)} ${unit} | ${b.toFixed(digits)} ${unit} | ${(a / b).toFixed(2)} × |`);
console.log('| In Chromium (headless) | Pellory_Small | plain HTML and JavaScript | ours / plain |');
console.log('|---|---|---|---|');
row(`start-up to the first complete paint (median of ${runs})`, median(ours.starts), median(plain.starts), 'ms');
row('bytes fetched, as served', ours.bytes / 1024, plain.bytes / 1024, 'KiB', 1);
row('bytes fetched, gzipped', ours.zipped / 1024, plain.zipped / 1024, 'KiB', 1);
row(`CPU counting, running man shown: the page's thread (${seconds} s)`, ours.cpu[0], plain.cpu[0], '% of a core', 2);
row(`CPU counting, running man shown: all the browser's processes`, ours.cpu[1], plain.cpu[1], '% of a core', 2);
