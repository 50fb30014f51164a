// When the running man's picture changes, looked at on the page's clock, and
// that his frames are 300 ms apart: the same in every engine.
import assert from 'node:assert/strict';

// The page's times, every 10 ms up to 1600 ms from now, at which what sample()
// returns differs from the look before (from shown, at first). advance(ms)
// moves the page's clock on.
export async function changeTimes(advance, sample, shown) {
  const changes = [];
  for (let at = 10; at <= 1600; at += 10) {
    await advance(10);
    const now = await sample();
    if (now !== shown) changes.push(at);
    shown = now;
  }
  return changes;
}

// Four frames or more, each 300 ms after the one before, give or take 20.
export function assertFrames300msApart(changes) {
  const gaps = changes.slice(1).map((at, i) => at - changes[i]);
  assert.ok(gaps.length >= 4, `the picture changed at ${changes} ms`);
  for (const gap of gaps) assert.ok(Math.abs(gap - 300) <= 20, `frames ${gaps} ms apart`);
}
