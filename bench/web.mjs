// The web build beside the same window written by hand (bench/plain_web), both
// served from one server on 127.0.0.1 and opened in Debian's Chromium, headless:
//
//   node bench/web.mjs BUILD_WEB [RUNS] [SECONDS] [WATCHES]
//
//   start-up   from navigation to the first complete paint: the frame after the one
//              that shows the time's digits and the portrait drawn, the median of RUNS
//              (11), each in a fresh browser context: its first visit, and a second
//              one in a new tab of the same context once the first has settled, with
//              the files in the browser's caches (and in ours, its service worker's)
//   bytes      what the page fetched, as served and as gzip -9 would carry it
//   CPU        over SECONDS (20) of counting down with the running man shown, as % of a
//              core, by Chromium's own metrics: the page's main thread (TaskDuration),
//              and all of the browser's processes (SystemInfo's cpuTime), where the
//              compositor, the rasteriser and the GPU process draw what the page asks
//              for; the median of WATCHES (5)
//
// The two pages take turns for every figure, ours then plain's, so that load from
// elsewhere on the machine falls on both alike; the load average beside each figure
// is the lowest and highest seen while it was measured.
import { chromium } from '../tests/web/node_modules/playwright-core/index.mjs';
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { gzipSync } from 'node:zlib';
import { extname, join, normalize } from 'node:path';

const [build, runs = '11', seconds = '20', watches = '5'] = process.argv.slice(2);
const source = new URL('..', import.meta.url).pathname;
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
  '.wasm': 'application/wasm', '.png': 'image/png', '.gif': 'image/gif',
  '.woff2': 'font/woff2', '.webmanifest': 'application/manifest+json' };
const roots = {
  ours: name => join(build, name),
  plain: name => ['portrait.png', 'running_man.gif'].includes(name)
    ? join(source, 'res', name) : join(source, 'bench/plain_web', name),
};
// Served as a static server would serve them, which lets the browser keep them
// for a while: a second visit finds them in its cache.
const server = createServer((request, response) => {
  const [, page, name] = normalize(new URL(request.url, 'http://x').pathname).split('/');
  try {
    const file = roots[page](name || 'index.html');
    const body = readFileSync(file);
    response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream',
                              'Cache-Control': 'max-age=3600' });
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
const newContext = () => browser.newContext({ viewport: { width: 720, height: 320 } });

// The first complete paint, from navigation: nothing else is asked of the page
// meanwhile, as reading what it fetched would slow the load down.
async function firstPaint(tab, page) {
  await tab.addInitScript(watchCanvas);
  await tab.goto(`${base}/${page}/`, { waitUntil: 'commit' });
  // Looked for once each frame has been drawn, so that what a page draws in the
  // frame's own callbacks is found in the frame that shows it; the time is that of
  // the frame after it.
  return tab.evaluate(check => new Promise(resolve => {
    const test = new Function(`return (${check})()`);
    const drawn = () => test() ? requestAnimationFrame(() => resolve(performance.now()))
                               : requestAnimationFrame(frame);
    const frame = () => setTimeout(drawn);
    requestAnimationFrame(frame);
  }), painted.toString());
}

// Once the page's service worker, where it has one, is active.
const serviceWorkerReady = () => navigator.serviceWorker?.getRegistration()
  .then(registration => registration && navigator.serviceWorker.ready);

// A first visit, and a second in a new tab once the first has settled: its
// service worker, if any, active and its files kept, and the browser done with
// keeping what it compiled.
async function startUps(page) {
  const context = await newContext();
  const first = await context.newPage();
  const visits = [await firstPaint(first, page)];
  await first.evaluate(serviceWorkerReady);
  await first.waitForTimeout(3000);
  await first.close();
  visits.push(await firstPaint(await context.newPage(), page));
  await context.close();
  return visits;
}

// What the page fetched, as served and gzipped, by name, in a load of its own.
async function fetched(page) {
  const context = await newContext();
  const tab = await context.newPage();
  const bodies = [];
  tab.on('response', response => bodies.push(response.body()
    .then(body => [new URL(response.url()).pathname.split('/').pop() || 'index.html', body])
    .catch(() => ['', Buffer.alloc(0)])));
  await tab.goto(`${base}/${page}/`, { waitUntil: 'networkidle' });
  await tab.evaluate(serviceWorkerReady);
  const files = new Map();
  for (const [name, body] of await Promise.all(bodies))
    if (name) files.set(name, { bytes: body.length, zipped: gzipSync(body, { level: 9 }).length });
  await context.close();
  const total = what => [...files.values()].reduce((sum, file) => sum + file[what], 0);
  return { files, bytes: total('bytes'), zipped: total('zipped') };
}

const system = await browser.newBrowserCDPSession();

async function running(page) {
  const context = await newContext();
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

// Each round measures ours and then plain's, and notes the load meanwhile.
const pages = ['ours', 'plain'];
async function takingTurns(rounds, measure, warmUp = false) {
  const results = { ours: [], plain: [], load: [] };
  for (let round = warmUp ? 0 : 1; round <= rounds; round++) {
    for (const page of pages) {
      const result = await measure(page);
      if (round > 0) results[page].push(result); // the first warms the caches up
    }
    results.load.push(loadavg()[0]);
  }
  return results;
}

const starts = await takingTurns(Number(runs), startUps, true);
const cpu = await takingTurns(Number(watches), running);
const sizes = {};
for (const page of pages) sizes[page] = await fetched(page);
await browser.close();
server.close();

const median = values => [...values].sort((a, b) => a - b)[values.length >> 1];
const load = values => `${Math.min(...values).toFixed(1)}–${Math.max(...values).toFixed(1)}`;
const row = (what, a, b, unit, digits, target, during) => {
  const ratio = a / b;
  const met = target === undefined ? '' : ratio <= target ? ' (met)' : ' (missed)';
  console.log(`| ${what} | ${a.toFixed(digits)} ${unit} | ${b.toFixed(digits)} ${unit} | ` +
    `${ratio.toFixed(2)} × | ${target === undefined ? '' : `≤ ${target} ×${met}`} | ${during ?? ''} |`);
};
const figure = (what, results, pick, unit, digits, target) =>
  row(what, median(results.ours.map(pick)), median(results.plain.map(pick)), unit, digits, target,
      load(results.load));
console.log('| In Chromium (headless) | Pellory_Small | plain HTML and JavaScript | ours / plain | target | load |');
console.log('|---|---|---|---|---|---|');
figure(`start-up to the first complete paint, first visit (median of ${runs})`,
       starts, visits => visits[0], 'ms', 0, 1.5);
figure(`start-up to the first complete paint, second visit (median of ${runs})`,
       starts, visits => visits[1], 'ms', 0, 1.05);
figure(`CPU counting, running man shown: the page's thread (median of ${watches} × ${seconds} s)`,
       cpu, use => use[0], '% of a core', 2, 2);
figure(`CPU counting, running man shown: all the browser's processes`,
       cpu, use => use[1], '% of a core', 2, 1);
row('bytes fetched, as served', sizes.ours.bytes / 1024, sizes.plain.bytes / 1024, 'KiB', 1);
row('bytes fetched, gzipped', sizes.ours.zipped / 1024, sizes.plain.zipped / 1024, 'KiB', 1);
// Each file, for where the bytes go.
console.log();
console.log('| File | as served | gzipped |');
console.log('|---|---|---|');
for (const page of pages)
  for (const [name, file] of sizes[page].files)
    console.log(`| ${page === 'ours' ? '' : 'plain: '}${name} | ${(file.bytes / 1024).toFixed(1)} KiB | ` +
      `${(file.zipped / 1024).toFixed(1)} KiB |`);
