// What the tests read off the page alike in every engine: the control with the
// focus, what the canvas shows, the page beside the Linux build's screenshot,
// the manifest's icons, and the page's caches.

// The page's own controls, which the browser draws in its own style.
export const ownControls = [[0, 0, 129, 160], [0, 160, 129, 24], [58, 184, 71, 52]];

// Run in the page: the name of the control with the focus, a button's caption,
// a check box's label, or Panel1, the panel that holds Close.
export function focusedControl() {
  const element = document.activeElement;
  if (element.matches('div') && element.querySelector('button')?.textContent === 'Close')
    return 'Panel1';
  return element.labels?.[0]?.textContent ?? element.textContent;
}

// Run in the page: what the canvas shows in a rectangle of the client area
// (CSS pixels), as a checksum of its pixels, so that two moments can be told apart.
export function canvasChecksum([left, top, width, height]) {
  const canvas = document.querySelector('.pellory-canvas');
  const ratio = canvas.width / canvas.getBoundingClientRect().width;
  const data = canvas.getContext('2d').getImageData(left * ratio, top * ratio,
                                                    width * ratio, height * ratio).data;
  let sum = 0;
  for (let i = 0; i < data.length; i++) sum = (sum * 31 + data[i]) >>> 0;
  return sum;
}

// Run in the page: the share of the client area's pixels, outside the page's
// own controls, that are near the Linux build's. shot is a PNG (base64) with
// the client area's top-left corner at `at`.
export async function alikeLinux({ shot, at: [left, top], ownControls }) {
  const load = async source => {
    const image = new Image();
    image.src = source;
    await image.decode();
    const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    return context.getImageData(0, 0, canvas.width, canvas.height);
  };
  const ours = await load('data:image/png;base64,' + shot);
  const linux = await load('/reference/linux.png');
  const inOwnControl = (x, y) => ownControls.some(([l, t, w, h]) =>
    x >= l && x < l + w && y >= t && y < t + h);
  let same = 0, compared = 0;
  // Linux's screenshot has the window manager's frame: its client area starts at (1, 20).
  for (let y = 0; y < 236; y++) {
    for (let x = 0; x < 632; x++) {
      if (inOwnControl(x, y)) continue;
      const a = ((y + top) * ours.width + x + left) * 4, b = ((y + 20) * linux.width + x + 1) * 4;
      const near = [0, 1, 2].every(c => Math.abs(ours.data[a + c] - linux.data[b + c]) <= 40);
      compared++;
      same += near;
    }
  }
  return same / compared;
}

// Run in the page: each icon of the manifest, as the size it is named by and
// the size it is ("192x192").
export async function manifestIcons() {
  const link = document.querySelector('link[rel=manifest]');
  const manifest = await (await fetch(link.href)).json();
  return Promise.all(manifest.icons.map(async icon => {
    const image = new Image();
    image.src = new URL(icon.src, link.href);
    await image.decode();
    return [icon.sizes, `${image.naturalWidth}x${image.naturalHeight}`];
  }));
}

// Waits until the names of the caches of the page's origin match names, one
// pattern each, and returns them; evaluate runs a function in the page.
export async function cachesBecome(evaluate, names) {
  let now;
  for (let tries = 0; tries < 50; tries++) {
    now = await evaluate(() => caches.keys());
    if (now.length === names.length && now.every((name, i) => names[i].test(name))) return now;
    await new Promise(resolve => setTimeout(resolve, 100));
  }
  throw new Error(`the caches are ${JSON.stringify(now)}`);
}
