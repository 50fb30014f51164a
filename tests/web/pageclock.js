// Run before the page's own scripts where no test library installs a clock:
// the page's time moves only when the test calls window.advance(ms), which runs
// the timeouts and animation frames falling due meanwhile, in the order they
// fall due; on a page opened with ?realtime, the time is real. Beeps are
// counted in window.beeps, and errors kept in window.problems, for drivers
// that do not read the console.
(() => {
  window.beeps = 0;
  const tone = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () {
    window.beeps++;
    return tone.call(this);
  };
  window.problems = [];
  window.addEventListener('error', event => window.problems.push(String(event.message)));
  window.addEventListener('unhandledrejection', event => window.problems.push(String(event.reason)));
  if (new URLSearchParams(location.search).has('realtime')) return;

  let now = 1000;
  let made = 0;
  const due = new Map();
  window.setTimeout = (call, delay = 0, ...args) => {
    due.set(++made, { at: now + Math.max(0, Number(delay) || 0), call: () => call(...args) });
    return made;
  };
  window.clearTimeout = id => { due.delete(id); };
  window.requestAnimationFrame = call => window.setTimeout(() => call(now), 16);
  window.cancelAnimationFrame = window.clearTimeout;
  performance.now = () => now;
  window.advance = milliseconds => {
    const end = now + milliseconds;
    for (;;) {
      let next = null;
      for (const entry of due) {
        if (entry[1].at <= end && (!next || entry[1].at < next[1].at)) next = entry;
      }
      if (!next) break;
      due.delete(next[0]);
      now = next[1].at;
      next[1].call();
    }
    now = end;
  };
})();
