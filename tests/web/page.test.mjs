// The page in headless Chromium, on the page's own clock: what a user sees and
// does, and what a screen reader is given. In Chromium alone: Playwright drives
// Debian's Chromium, but of Firefox and WebKit only builds of its own, and the
// accessibility tree is Chromium's DevTools'. engines.test.mjs repeats in
// Firefox and WebKit all but the accessibility tree, the audio's state and the
// browser that finds no font, which their drivers do not reach, and in WebKit
// the canvas at twice the resolution.
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { caption, pixelsOf, start } from './browser.mjs';
import { alikeLinux, focusedControl, ownControls } from './checks.mjs';
import { assertFrames300msApart, changeTimes } from './frametimes.mjs';

// The clock's side of the client area: the time, or the running man in its place.
const clockSide = [129, 0, 503, 236];

// The client area beside the Linux build's screenshot.
async function linuxAlike(page) {
  const shot = await page.locator('.pellory-client').screenshot();
  return page.evaluate(alikeLinux, { shot: shot.toString('base64'), at: [0, 0], ownControls });
}

const focusedName = page => page.evaluate(focusedControl);

let browser;
before(async () => { browser = await start(); });
after(async () => { await browser.close(); });

describe('the window', () => {
  it('has the caption, the icon and a client area of 632 × 236', async () => {
    const { page, problems } = await browser.open();
    // A page's title keeps one space of two, as browsers show titles.
    assert.equal(await page.title(), caption.replace(/\s+/g, ' '));
    assert.equal(await page.locator('.pellory-title').textContent(), caption);
    const icon = await page.evaluate(async () => {
      const image = new Image();
      image.src = document.querySelector('link[rel=icon]').href;
      await image.decode();
      return [image.naturalWidth, image.naturalHeight];
    });
    assert.deepEqual(icon, [256, 256]);
    const client = await page.locator('.pellory-client').boundingBox();
    assert.deepEqual([client.width, client.height], [632, 236]);
    assert.deepEqual(problems, []);
  });

  it("paints at the screen's own resolution", async () => {
    const { page } = await browser.open('/', { scale: 2 });
    const canvas = page.locator('.pellory-canvas');
    assert.deepEqual(await canvas.evaluate(c => [c.width, c.height]), [1264, 472]);
    const box = await canvas.boundingBox();
    assert.deepEqual([box.width, box.height], [632, 236]);
  });

  it('shows what the Linux build shows, where the program paints', async () => {
    const { page } = await browser.open();
    const alike = await linuxAlike(page);
    // Text is drawn by another renderer: its edges differ, the layout may not.
    assert.ok(alike > 0.97, `only ${(alike * 100).toFixed(1)} % of the pixels are alike`);
  });

  it('has the controls by role and name, and only they take the focus', async () => {
    const { page } = await browser.open();
    for (const name of ['Reset', 'Start', 'Close'])
      await page.getByRole('button', { name, exact: true }).waitFor();
    await page.getByRole('checkbox', { name: 'Running Man' }).waitFor();
    assert.equal(await page.getByRole('timer').textContent(), '1:00');
    await page.getByRole('img', { name: 'Portrait' }).waitFor();
    const session = await page.context().newCDPSession(page);
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    const named = role => nodes.filter(node => !node.ignored && node.role?.value === role)
                               .map(node => node.name?.value);
    assert.deepEqual(named('button').sort(), ['Close', 'Reset', 'Start']);
    assert.deepEqual(named('checkbox'), ['Running Man']);
    assert.deepEqual(named('timer'), ['']);
    const focusable = nodes.filter(node => !node.ignored &&
      node.properties?.some(p => p.name === 'focusable' && p.value.value));
    const nameless = focusable.filter(node => !node.name?.value && node.role?.value !== 'RootWebArea');
    assert.deepEqual(nameless.map(node => node.role?.value), []);
    const live = await page.locator('[aria-live=polite]').count();
    assert.equal(live, 1);
  });
});

describe('the countdown', () => {
  it('counts from Start to 0:00, beeps once and says so once', async () => {
    const { page, problems, time } = await browser.open();
    await page.getByRole('button', { name: 'Start' }).click();
    assert.equal(await time(), '1:00');
    await page.clock.runFor(999);
    assert.equal(await time(), '1:00');
    await page.clock.runFor(1);
    assert.equal(await time(), '0:59');
    await page.clock.runFor(58000);
    assert.equal(await time(), '0:01');
    assert.equal(await page.evaluate(() => window.beeps), 0);
    await page.clock.runFor(1000);
    assert.equal(await time(), '0:00');
    await page.clock.runFor(5000);
    assert.equal(await time(), '0:00');
    assert.equal(await page.evaluate(() => window.beeps), 1);
    assert.equal(await page.locator('[aria-live=polite]').textContent(), 'Countdown finished');
    assert.deepEqual(problems, []);
  });

  it('stops at Reset and shows 1:00 again', async () => {
    const { page, time } = await browser.open();
    await page.getByRole('button', { name: 'Start' }).click();
    await page.clock.runFor(3000);
    assert.equal(await time(), '0:57');
    await page.getByRole('button', { name: 'Reset' }).click();
    assert.equal(await time(), '1:00');
    await page.clock.runFor(5000);
    assert.equal(await time(), '1:00');
  });

  it('takes Enter and Space on the focused button, Tab and Shift+Tab round the four, and no Escape', async () => {
    const { page, time } = await browser.open();
    const focused = () => focusedName(page);
    assert.equal(await focused(), 'Reset');
    const cases = [
      ['Tab', 'Start'], ['Enter', null, '0:59'], ['Shift+Tab', 'Reset'], ['Enter', null, '1:00'],
      ['Tab', 'Start'], ['Space', null, '0:59'], ['Shift+Tab', 'Reset'], ['Space', null, '1:00'],
      ['Tab', 'Start'], ['Tab', 'Running Man'], ['Tab', 'Close'], ['Tab', 'Reset'],
      ['Shift+Tab', 'Close'], ['Shift+Tab', 'Running Man'],
    ];
    for (const [key, focus, shown] of cases) {
      await page.keyboard.press(key === 'Space' ? ' ' : key);
      if (focus) assert.equal(await focused(), focus, `focus after ${key}`);
      if (shown) {
        await page.clock.runFor(1000);
        assert.equal(await time(), shown, `time after ${key}`);
      }
    }
    const box = page.getByRole('checkbox', { name: 'Running Man' });
    await page.keyboard.press(' ');
    assert.equal(await box.isChecked(), true, 'Space ticks the check box');
    await page.keyboard.press('Enter');
    assert.equal(await box.isChecked(), true, 'Enter leaves it');
    await page.keyboard.press('Escape');
    await page.clock.runFor(1000);
    assert.equal(await page.locator('.pellory-frame').isVisible(), true, 'Escape closes nothing');
  });

  // From start-up, one key after the other: the focus each leaves, and the time a
  // second later where a click would have started or reset the countdown.
  const keyRows = {
    'the arrows go round the left column through Panel1, both ways, and click nothing': [
      ['ArrowUp', 'Panel1'], ['Enter', 'Panel1', '1:00'], ['ArrowUp', 'Running Man'],
      ['ArrowDown', 'Panel1'], ['ArrowDown', 'Reset'], ['ArrowRight', 'Start'],
      ['ArrowLeft', 'Reset'], ['ArrowLeft', 'Panel1'], ['ArrowRight', 'Reset', '1:00'],
      ['Tab', 'Start'], ['Tab', 'Running Man'], ['Tab', 'Close'], ['ArrowDown', 'Close'],
      ['ArrowUp', 'Close'],
    ],
    'Enter with Shift, Ctrl or Alt clicks nothing': [
      ['Tab', 'Start'], ['Shift+Enter', 'Start', '1:00'], ['Control+Enter', 'Start', '1:00'],
      ['Alt+Enter', 'Start', '1:00'], ['Enter', 'Start', '0:59'],
      ['Shift+Tab', 'Reset'], ['Shift+Enter', 'Reset', '0:58'], ['Control+Enter', 'Reset', '0:57'],
    ],
  };
  for (const [name, rows] of Object.entries(keyRows)) {
    it(name, async () => {
      const { page, time } = await browser.open();
      for (const [key, focus, shown] of rows) {
        await page.keyboard.press(key);
        assert.equal(await focusedName(page), focus, `focus after ${key}`);
        if (shown) {
          await page.clock.runFor(1000);
          assert.equal(await time(), shown, `time after ${key}`);
        }
      }
      assert.equal(await page.getByRole('checkbox').isChecked(), false);
      // A panel left is no longer focusable, and screen readers pass over it again.
      assert.equal(await page.locator('div[tabindex]').count(), 0);
    });
  }

  it('keeps the focus where it was at a click on what the program paints', async () => {
    const { page, time } = await browser.open();
    await page.keyboard.press('Tab');
    const client = await page.locator('.pellory-client').boundingBox();
    const title = await page.locator('.pellory-title').boundingBox();
    // The time, the portrait, the green beside it, the running man, the title bar.
    const places = [[300, 100], [30, 210], [1, 200], [300, 100, 'man'], [200, -10]];
    for (const [x, y, man] of places) {
      if (man) {
        await page.getByRole('checkbox').check();
        await page.getByRole('button', { name: 'Start' }).focus();
      }
      const at = y < 0 ? [title.x + x, title.y + title.height / 2] : [client.x + x, client.y + y];
      await page.mouse.click(...at);
      assert.equal(await focusedName(page), 'Start', `focus after a click at ${x}, ${y}`);
    }
    await page.keyboard.press('Enter');
    await page.clock.runFor(1000);
    assert.equal(await time(), '0:59');
  });
});

describe('the beep', () => {
  it('sounds whatever the first event was, and wakes the audio when it is due', async () => {
    const { page } = await browser.open();
    const heard = async () => {
      // The audio wakes on the browser's time, not the page's.
      await page.waitForTimeout(300);
      return page.evaluate(() => window.audioContexts.map(audio => audio.state));
    };
    // Escape is no key that lets a page sound; the click that follows is.
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'Start' }).click();
    await page.clock.runFor(60000);
    assert.equal(await page.evaluate(() => window.beeps), 1);
    assert.deepEqual(await heard(), ['running']);
    // Put to sleep, as a browser may do; the next countdown is started with no
    // press of the user's, so only the beep itself can wake it.
    await page.evaluate(() => window.audioContexts[0].suspend());
    await page.getByRole('button', { name: 'Start' }).dispatchEvent('click');
    await page.clock.runFor(60000);
    assert.equal(await page.evaluate(() => window.beeps), 2);
    assert.deepEqual(await heard(), ['running']);
  });
});

describe('the running man', () => {
  it('runs in frames 300 ms apart and stands in his first pose at 0:00', async () => {
    const { page } = await browser.open();
    await page.getByRole('checkbox', { name: 'Running Man' }).check();
    await page.clock.runFor(100);
    const sample = () => pixelsOf(page, clockSide);
    const advance = (milliseconds) => page.clock.runFor(milliseconds);
    const standing = await sample();
    await page.getByRole('button', { name: 'Start' }).click();
    assertFrames300msApart(await changeTimes(advance, sample, await sample()));
    await advance(60000);
    assert.equal(await sample(), standing);
  });
});

describe('an error in a handler', () => {
  it('comes up in a modal box; OK closes it and the page works again', async () => {
    const { page, time } = await browser.open('/failing.html');
    await page.getByRole('button', { name: 'Start' }).click();
    const box = page.getByRole('alertdialog');
    await box.waitFor();
    assert.equal(await box.getByRole('heading').textContent(), 'Pellory_small');
    assert.equal(await box.getByText('Something went wrong.').count(), 1);
    assert.equal(await box.getByRole('img', { name: 'Error' }).count(), 1);
    assert.deepEqual(await box.getByRole('button').allTextContents(), ['OK']);
    // Modal: a click on the window behind it reaches nothing.
    const close = await page.getByRole('button', { name: 'Close' }).boundingBox();
    await page.mouse.click(close.x + 5, close.y + 5);
    assert.equal(await page.locator('.pellory-frame').isVisible(), true);
    await box.getByRole('button', { name: 'OK' }).click();
    assert.equal(await box.count(), 0);
    await page.getByRole('button', { name: 'Start' }).click();
    await page.clock.runFor(1000);
    assert.equal(await time(), '0:59');
    // The clock goes on behind the second box.
    await page.getByRole('checkbox', { name: 'Running Man' }).click();
    await box.waitFor();
    await page.clock.runFor(2000);
    assert.equal(await time(), '0:57');
  });
});

describe('Close', () => {
  it('ends the program: the page says so, and nothing runs after', async () => {
    const { page, problems } = await browser.open();
    await page.getByRole('button', { name: 'Start' }).click();
    await page.getByRole('checkbox', { name: 'Running Man' }).check();
    await page.getByRole('button', { name: 'Close' }).click();
    assert.equal(await page.locator('.pellory-frame').isVisible(), false);
    assert.equal(await page.getByText('Pellory Small has ended.').count(), 1);
    await page.clock.runFor(70000);
    assert.equal(await page.evaluate(() => window.beeps), 0);
    assert.deepEqual(problems, []);
  });
});

describe('on a computer with none of the fonts the window names', () => {
  it('is the same window, in the font the page carries', async () => {
    const fontless = await start({ fonts: false });
    try {
      const { page, problems } = await fontless.open();
      const client = await page.locator('.pellory-client').boundingBox();
      assert.deepEqual([client.width, client.height], [632, 236]);
      const alike = await linuxAlike(page);
      assert.ok(alike > 0.97, `only ${(alike * 100).toFixed(1)} % of the pixels are alike`);
      assert.deepEqual(problems, []);
    } finally {
      await fontless.close();
    }
  });
});
