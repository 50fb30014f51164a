#!/usr/bin/env python3
"""Prints the benchmark's table from the raw results that scripts/bench keeps.

    report.py RESULTS MARKDOWN

RESULTS is the folder the measurements wrote; the table is also written to
MARKDOWN for the README. The settings the run used come from the environment:
STARTUP_RUNS, IDLE_SECONDS, BENCH_LONG_MINUTES, BENCH_WINE_MINUTES,
BENCH_REQUEST_SECONDS. Every figure file holds key=value words, one reading a
line; COMPARED, ALONE_PER_LOAD and ALONE below say which figure each row of the
table shows, how, and what it should come to. The Windows build's results, where there are any, are in the
files of the same names with "wine." before them, and WINDOWS says what the
second table shows of them; below it, REQUESTS_SHOWN of the requests each clock
made to Wine's server (bench/wine_requests.py counted them). Where the run left
out the Linux build (BENCH_LINUX=0), its table is left out too.
"""

import os
import sys
from collections import defaultdict

# The programs measured side by side: their tag in the results and their column.
PROGRAMS = [("ours", "Pellory_Small"), ("plain", "plain Qt"), ("bare", "bare Qt"),
            ("xclock", "xclock")]
OURS = "ours"
# The ratios shown, ours over a yardstick.
RATIOS = [("bare", "ratio"), ("plain", "plain ratio")]
# The order of the programs in the long run's "rss MINUTE KB..." lines.
RSS_ORDER = ["ours", "bare", "xclock", "plain"]


def median(values):
    """As the shell's median always gave it: a middle value as it was written,
    the mean of two to six digits."""
    values = sorted(values, key=float)
    n = len(values)
    if n == 0:
        return None
    if n % 2:
        return values[n // 2]
    return "%.6g" % ((float(values[n // 2 - 1]) + float(values[n // 2])) / 2)


def value(text):
    return None if text is None else float(text)


# The files whose figures share their lines with a log: only the lines that
# start "figures:" count.
LOGGED = ("tick.idle", "tick.loaded", "frames", "draw.log")


def readings(path, tag=None):
    """The key=value words of each reading in a figures file; with TAG, only of
    the lines that start with it."""
    lead = tag or ("figures:" if os.path.basename(path) in LOGGED else None)
    found = []
    try:
        with open(path) as lines:
            for line in lines:
                words = line.split()
                if lead is not None:
                    if not words or words[0] != lead:
                        continue
                    words = words[1:]
                found.append(dict(w.split("=", 1) for w in words if "=" in w))
    except FileNotFoundError:
        pass
    return found


def columns(path, what):
    """Lines "WHAT WHO FIGURE..." of the idle and long runs, by WHO: a program,
    or for the resident sets a minute."""
    by_program = defaultdict(list)
    try:
        with open(path) as lines:
            for line in lines:
                words = line.split()
                if len(words) >= 2 and words[0] == what:
                    by_program[words[1]].append(words[2:])
    except FileNotFoundError:
        pass
    return by_program


class Results:
    def __init__(self, folder, prefix="", rss_order=RSS_ORDER):
        self.folder = folder
        self.prefix = prefix
        self.rss_order = rss_order

    def path(self, name):
        return os.path.join(self.folder, self.prefix + name)

    def figure(self, name, key, tag=None):
        """The median of one figure over the readings of a file."""
        return value(median([r[key] for r in readings(self.path(name), tag) if key in r]))

    def written(self, name, key):
        """The same, as written."""
        return median([r[key] for r in readings(self.path(name)) if key in r])

    def of(self, figure, program, minutes):
        """One program's figure for a row of COMPARED."""
        source, key = figure.split(":")
        if source in STARTS:
            return self.figure(STARTS[source], key, tag=program)
        if source == "rss":
            first, last = self.rss(1).get(program), self.rss(minutes).get(program)
            if key == "last" or last is None:
                return last
            return None if first is None else last - first
        column = {"wake-ups": 0, "cpu": 1}[key]
        watches = columns(self.path("long" if source == "running" else "idle"), source)
        return value(median([w[column] for w in watches.get(program, [])]))

    def growth_limit(self):
        """Flat memory: less than 1 % of ours at the first minute, kB."""
        first = self.rss(1).get(OURS)
        return None if first is None else int(first / 100)

    def rss(self, minute):
        """Resident set of each program at the end of a minute of the long run, kB."""
        for words in columns(self.path("long"), "rss").get(str(minute), []):
            return {p: float(v) for p, v in zip(self.rss_order, words)}
        return {}


def fmt(value, unit):
    """A figure as the table shows it, in the unit of its row."""
    if value is None:
        return "-"
    if unit == "MiB":
        return "%.1f" % (value / 1024)
    return UNITS[unit] % value


# How each unit is shown; figures of memory are kept in kB and shown as MiB too.
UNITS = {"ms": "%.0f", "us": "%.0f", "s": "%.3f", "ms.2": "%.2f", "kB": "%d", "/s": "%.2f",
         "%": "%.2f", "%.3": "%.3f"}


def ratio(a, b):
    return "%.2f" % (a / b) if a is not None and b is not None and b > 0 else "-"


def met(value, op, limit):
    if value is None or limit is None:
        return "-"
    ok = {"<=": value <= limit, "<": value < limit, ">=": value >= limit}[op]
    return "yes" if ok else "NO"


# The files of the start-up session, by their source in COMPARED: one start timed by
# the window's pixels, the next by what the X server reports drawn.
STARTS = {"startup": "startup", "damage": "startup.damage"}

# The rows where every program is measured: label, figure, unit, target, and what
# the target checks: the yardstick whose ratio it is set on ("bare", "plain") or
# "ours" for our figure itself, an operator and a limit, which is a number or a
# yardstick's own figure (its tag). A figure is SOURCE:KEY; the sources are read by Results.of.
COMPARED = [
    ("start-up to the first complete paint, ms (median of {startup_runs})", "startup:painted_ms",
     "ms", "<= 1.0 x plain Qt", ("plain", "<=", 1.0)),
    # xclock redraws its digits every second, within the quiet time: not timed this way.
    ("start-up to the last drawing before 500 ms of none, ms (median of {startup_runs})",
     "damage:paint_ms", "ms", "<= 1.0 x plain Qt", ("plain", "<=", 1.0)),
    ("resident memory after start-up, MiB", "startup:rss_kb", "MiB", "<= 1.2 x bare",
     ("bare", "<=", 1.2)),
    ("resident memory after {minutes} min running, MiB", "rss:last", "MiB", "<= 1.2 x bare",
     ("bare", "<=", 1.2)),
    ("memory growth, minute 1 to {minutes}, kB", "rss:growth", "kB", "flat (< 1 % = {growth})",
     ("ours", "<", "growth")),
    ("idle: wake-ups per second ({idle_seconds} s)", "idle:wake-ups", "/s", "0 (< 0.1)",
     ("ours", "<", 0.1)),
    ("idle: CPU, % of one core ({idle_seconds} s)", "idle:cpu", "%", "-", None),
    ("running: wake-ups per second", "running:wake-ups", "/s", "~4.33 (<= 5.2)",
     ("ours", "<=", 5.2)),
    ("running: CPU, % of one core", "running:cpu", "%.3", "<= 0.5", ("ours", "<=", 0.5)),
]

# Rows whose ratio is not shown: a difference in memory has no meaningful ratio.
NO_RATIO = {"rss:growth"}

# The Windows build under Wine beside the same clock written by hand in plain Win32
# and a bare Win32 window, with the Wine server kept up between the starts: their
# columns, the ratios, and the rows as in COMPARED.
WINDOWS_PROGRAMS = [("ours", "Pellory_Small.exe"), ("plain", "plain Win32"),
                    ("bare", "bare Win32")]
WINDOWS_RATIOS = [("bare", "ratio"), ("plain", "plain ratio")]
WINDOWS_RSS_ORDER = ["ours", "bare", "plain"]
WINDOWS = [
    ("start-up to the first complete paint, Wine server kept up (wineserver -p), ms"
     " (median of {startup_runs})", "startup:painted_ms", "ms", "<= 1.0 x plain Win32",
     ("plain", "<=", 1.0)),
    ("start-up to the last drawing before 500 ms of none, Wine server kept up, ms"
     " (median of {startup_runs})", "damage:paint_ms", "ms", "<= 1.0 x plain Win32",
     ("plain", "<=", 1.0)),
    ("resident memory after start-up, MiB", "startup:rss_kb", "MiB", "<= 1.1 x plain Win32",
     ("plain", "<=", 1.1)),
    ("resident memory after {minutes} min running, MiB", "rss:last", "MiB",
     "<= 1.1 x plain Win32", ("plain", "<=", 1.1)),
    ("memory growth, minute 1 to {minutes}, kB", "rss:growth", "kB", "flat (< 1 % = {growth})",
     ("ours", "<", "growth")),
    ("idle: wake-ups per second ({idle_seconds} s)", "idle:wake-ups", "/s", "0 (< 0.1)",
     ("ours", "<", 0.1)),
    ("idle: CPU, % of one core ({idle_seconds} s)", "idle:cpu", "%", "-", None),
    ("running: wake-ups per second, all threads", "running:wake-ups", "/s",
     "<= plain Win32", ("ours", "<=", "plain")),
    ("running: CPU, % of one core, all threads", "running:cpu", "%.3", "<= plain Win32",
     ("ours", "<=", "plain")),
]

# Wine's server requests: the phases counted, each as the table names it and
# how many of what it shows come in a second; and how many requests by name.
REQUEST_PHASES = [
    ("running", "per second", 1.0),  # the running man shown, the clock counting
    ("ticks", "per tick", 1.0),  # the man hidden: one tick a second
    ("frames", "per frame", 1 / 0.3),  # the man shown after Reset: a frame each 300 ms
]
REQUESTS_SHOWN = 10


# The rows of our figures alone: label, the file they come from, the figures shown
# (joined by " / "), their unit, target, and the checks that all must pass.
ALONE_PER_LOAD = [
    ("countdown, s from the click to 0:00 ({load})", "tick.{load}", ["total_s"], "s",
     "<= {limit}", [("total_s", "<=", "limit")]),
    ("  ticks lost / caught up / all in order ({load})", "tick.{load}",
     ["lost", "caught_up", "in_order"], "count", "0 / 0 / yes",
     [("lost", "<=", 0), ("caught_up", "<=", 0), ("in_order", ">=", 1)]),
    ("  tick lateness, median / max ms ({load})", "tick.{load}", ["median_late_ms", "max_late_ms"],
     "ms.2", "-", []),
]
ALONE = [
    ("frame period, median ms ({periods} periods)", "frames", ["median_period_ms"], "ms.2",
     "300 +- 2", [("median_dev_ms", "<=", 2)]),
    ("  distance of a period from 300 ms, median / p95 ms", "frames",
     ["median_dev_ms", "p95_dev_ms"], "ms.2", "<= 2 / <= 10",
     [("median_dev_ms", "<=", 2), ("p95_dev_ms", "<=", 10)]),
    ("frame draw, compose + draw, median us", "draw.log", ["median_us"], "us", "< 1000",
     [("median_us", "<", 1000)]),
    ("  window repaint per change, median us", "frames", ["repaint_median_us"], "us", "-", []),
]


def alone(rows, results, label, source, keys, unit, target, checks):
    """A row of our figures alone."""
    if unit == "count":
        # As written, the last a yes or no.
        written = [results.written(source, k) for k in keys]
        shown = [w or "-" for w in written[:-1]] + ["yes" if written[-1] == "1" else "no"]
    else:
        shown = [fmt(results.figure(source, k), unit) for k in keys]
    verdicts = [met(results.figure(source, k), op, limit) for k, op, limit in checks]
    ok = "-" if not checks else "yes" if all(v == "yes" for v in verdicts) else "NO"
    rows.append([label, " / ".join(shown)] + ["-"] * (len(PROGRAMS) - 1 + len(RATIOS))
                + [target, ok])


def compared(results, env, minutes, specs, programs, ratios_shown):
    """The rows where every program is measured, under their heading."""
    settings = {"startup_runs": env.get("STARTUP_RUNS", "11"),
                "idle_seconds": env.get("IDLE_SECONDS", "30"), "minutes": minutes,
                "growth": fmt(results.growth_limit(), "kB")}
    rows = [["figure"] + [name for _, name in programs] + [name for _, name in ratios_shown]
            + ["target", "met?"]]
    for label, figure, unit, target, check in specs:
        values = {p: results.of(figure, p, minutes) for p, _ in programs}
        ratios = [("-" if figure in NO_RATIO else ratio(values[OURS], values[p]))
                  for p, _ in ratios_shown]
        ok = "-"
        if check:
            which, op, limit = check
            if limit == "growth":
                limit = results.growth_limit()
            elif limit in values:
                limit = values[limit]
            if which == OURS:
                ok = met(values[OURS], op, limit)
            else:
                shown = ratios[[p for p, _ in ratios_shown].index(which)]
                ok = met(value(shown) if shown != "-" else None, op, limit)
        rows.append([label.format(**settings)] + [fmt(values[p], unit) for p, _ in programs]
                    + ratios + [target.format(**settings), ok])
    return rows


def table(results, env):
    rows = compared(results, env, env.get("BENCH_LONG_MINUTES", "10"), COMPARED, PROGRAMS,
                    RATIOS)

    # Ours alone: the countdown on the real clock and the running man's frames.
    for load, limit in (("idle", 60.1), ("loaded", 60.3)):
        for label, source, keys, unit, target, checks in ALONE_PER_LOAD:
            alone(rows, results, label.format(load=load), source.format(load=load), keys, unit,
                  target.format(limit=limit), [(k, op, limit if l == "limit" else l)
                                               for k, op, l in checks])
    periods = (readings(results.path("frames")) or [{}])[0].get("periods", "")
    for label, source, keys, unit, target, checks in ALONE:
        alone(rows, results, label.format(periods=periods), source, keys, unit, target, checks)
    return rows


def plain(rows):
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]

    def line(cells):
        return "  ".join(c.ljust(w) if i == 0 else c.rjust(w)
                         for i, (c, w) in enumerate(zip(cells, widths)))

    out = [line(rows[0]), line(["-" * w for w in widths])]
    return "\n".join(out + [line(row) for row in rows[1:]])


def markdown(rows, text_at_end=2):
    """A Markdown table; the first column and the last TEXT_AT_END are text, the
    others figures."""
    out = ["| " + " | ".join(rows[0]) + " |",
           "|---|" + "---:|" * (len(rows[0]) - 1 - text_at_end) + "---|" * text_at_end]
    return "\n".join(out + ["| " + " | ".join(row) + " |" for row in rows[1:]]) + "\n"


def per_thread(path):
    """Our threads, busiest first: lines "SECONDS NAME (ID) WAKE-UPS INVOLUNTARY NS"."""
    seconds, wake, involuntary, ns = (defaultdict(float) for _ in range(4))
    try:
        with open(path) as lines:
            for line in lines:
                s, name, w, n, t = line.rstrip("\n").split("\t")
                seconds[name] += float(s)
                wake[name] += float(w)
                involuntary[name] += float(n)
                ns[name] += float(t)
    except FileNotFoundError:
        pass
    out = ["  %-26s %12s %15s %9s" % ("thread (id)", "wake-ups/s", "involuntary/s", "CPU %")]
    lines = []
    for name in wake:
        s = seconds[name]
        lines.append(("%f" % (wake[name] / s), "  %-26s %12.2f %15.2f %9.3f" % (
            name, wake[name] / s, involuntary[name] / s, ns[name] / 1e7 / s)))
    lines.sort(key=lambda kl: (float(kl[0]), kl[0] + "\t" + kl[1]), reverse=True)
    return "\n".join(out + [text for _, text in lines])


def wine_version(results):
    """As Wine named itself in the run."""
    try:
        with open(results.path("version")) as version:
            return version.read().strip() or "Wine"
    except FileNotFoundError:
        return "Wine"


def requests_by_program(results):
    """The counts of Wine's server requests: {program: {(phase, who, name): (count, seconds)}}."""
    found = defaultdict(dict)
    for program, lines in columns(results.path("requests"), "requests").items():
        for phase, who, seconds, name, count in lines:
            found[program][(phase, who, name)] = (int(count), float(seconds))
    return found


def per_unit(counts, phase, who, name):
    """Requests of a name (or "all") per what a phase shows, or None where it was not counted."""
    for shown, _, per_second in REQUEST_PHASES:
        if shown == phase:
            break
    count, seconds = counts.get((phase, who, "all"), (None, 0))
    if count is None or seconds <= 0:
        return None
    count = counts.get((phase, who, name), (0, seconds))[0]
    return count / seconds / per_second


def requests_rows(counts):
    """One program's table: all its requests, then the commonest by name while running,
    then what Wine's other processes did meanwhile."""
    def cells(label, who, name):
        figures = [per_unit(counts, phase, who, name) for phase, _, _ in REQUEST_PHASES]
        return [label] + ["-" if f is None else "%.1f" % f for f in figures]

    names = [name for (phase, who, name), (n, _) in counts.items()
             if phase == "running" and who == "own" and name != "all" and n > 0]
    names.sort(key=lambda name: (-counts[("running", "own", name)][0], name))
    rows = [["request"] + [heading for _, heading, _ in REQUEST_PHASES]]
    rows.append(cells("all, the program's own threads", "own", "all"))
    rows += [cells("  " + name, "own", name) for name in names[:REQUESTS_SHOWN]]
    rows.append(cells("all, Wine's other processes", "others", "all"))
    return rows


def request_differences(requests, shown=REQUESTS_SHOWN):
    """The requests where the program and the plain Win32 clock differ most while
    running, per second."""
    ours, theirs = requests.get(OURS, {}), requests.get("plain", {})
    names = {name for phase, who, name in list(ours) + list(theirs)
             if phase == "running" and who == "own" and name != "all"}
    rows = [["request", "Pellory_Small.exe", "plain Win32", "difference"]]
    found = []
    for name in names:
        a = per_unit(ours, "running", "own", name) or 0.0
        b = per_unit(theirs, "running", "own", name) or 0.0
        found.append((a - b, name, a, b))
    found.sort(key=lambda d: (-abs(d[0]), d[1]))
    rows += [[name, "%.1f" % a, "%.1f" % b, "%+.1f" % d] for d, name, a, b in found[:shown]]
    return rows


def indented(text):
    return "\n".join("  " + line for line in text.split("\n"))


def main():
    folder, markdown_path = sys.argv[1], sys.argv[2]
    env = os.environ
    results = Results(folder)
    with open(results.path("run")) as run:
        load_before, load_after, elapsed, finished = run.read().rstrip("\n").split("|")
    elapsed = int(elapsed)
    model = "unknown"
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    minutes = env.get("BENCH_LONG_MINUTES", "10")

    def phase(key):
        return results.written("phases", key) or "nan"

    def rss_list(results, column):
        rss = columns(results.path("long"), "rss")
        return " ".join(rss[m][0][column] if len(rss[m][0]) > column else "-" for m in rss)

    print()
    print("Pellory_Small performance, %s, %d processors (%s), Xvfb with openbox"
          % (finished, len(os.sched_getaffinity(0)), model))
    print("load average before %s, after %s; the run took %d min %d s"
          % (load_before, load_after, elapsed // 60, elapsed % 60))
    tables = ""
    if os.path.exists(results.path("startup")):
        rows = table(results, env)
        print("ratio = Pellory_Small / bare Qt window; plain ratio = Pellory_Small / the same"
              " clock in plain Qt Widgets; xclock is run as xclock -digital -update 1")
        print()
        print(plain(rows))
        print()
        print("Resident memory of Pellory_Small each minute of the long run, kB: "
              + rss_list(results, 0))
        print("... of the bare Qt window: " + rss_list(results, RSS_ORDER.index("bare")))
        print("... of the clock in plain Qt: " + rss_list(results, RSS_ORDER.index("plain")))
        print()
        print("Where Pellory_Small's start-up goes, its own account, median of 5 runs, ms:")
        print("  exec to main() %s, application object %s, Initialize %s, reading the window's"
              " description %s (of which decoding the running man %s, the portrait %s), showing"
              " it to the end of its first paint %s; in all %s"
              % tuple(phase(k) for k in ("exec_to_main", "application", "initialize",
                                         "description", "running_man", "portrait",
                                         "first_paint", "total")))
        print()
        print("Pellory_Small's threads while running (all %s watches together):" % minutes)
        print(per_thread(results.path("long.threads.running")))
        print("... and with nothing running:")
        print(per_thread(results.path("idle.threads.idle")))
        tables = markdown(rows)

    wine = Results(folder, "wine.", WINDOWS_RSS_ORDER)
    if os.path.exists(wine.path("startup")):
        wine_minutes = env.get("BENCH_WINE_MINUTES", "3")
        wine_rows = compared(wine, env, wine_minutes, WINDOWS, WINDOWS_PROGRAMS, WINDOWS_RATIOS)
        heading = ("On Windows, under Wine: %s, 64-bit, its server kept up between the starts"
                   " (wineserver -p). ratio = Pellory_Small.exe / a bare Win32 window of the same"
                   " size and text; plain ratio = Pellory_Small.exe / the same clock written by"
                   " hand in plain Win32; only the programs' own processes are measured, not"
                   " Wine's server or its helper processes." % wine_version(wine))
        print()
        print(heading)
        print()
        print(plain(wine_rows))
        print()
        print("Resident memory of Pellory_Small.exe each minute of the long run, kB: "
              + rss_list(wine, 0))
        print("... of the bare Win32 window: " + rss_list(wine, WINDOWS_RSS_ORDER.index("bare")))
        print("... of the clock in plain Win32: "
              + rss_list(wine, WINDOWS_RSS_ORDER.index("plain")))
        print()
        print("Pellory_Small.exe's threads while running (all %s watches together):"
              % wine_minutes)
        print(per_thread(wine.path("long.threads.running")))
        print("... and with nothing running:")
        print(per_thread(wine.path("idle.threads.idle")))
        tables += ("\n" if tables else "") + heading + "\n\n" + markdown(wine_rows)

    requests = requests_by_program(wine)
    if requests:
        seconds = env.get("BENCH_REQUEST_SECONDS", "10")
        heading = ("Requests to Wine's server (WINEDEBUG=+server), each clock alone under a"
                   " server of its own, counted by name over %s s in each of three phases: per"
                   " second with the running man shown and the clock counting; per tick with"
                   " him hidden, where only the ticks make requests; per frame with him shown"
                   " after Reset, where he runs on without the clock." % seconds)
        print()
        print(heading)
        tables += "\n" + heading + "\n"
        for program, name in WINDOWS_PROGRAMS:
            if program in requests:
                rows = requests_rows(requests[program])
                print()
                print(name + ":")
                print(indented(plain(rows)))
                tables += "\n" + name + ":\n\n" + markdown(rows, text_at_end=0)
        if OURS in requests and "plain" in requests:
            rows = request_differences(requests)
            print()
            print("Where they differ most, requests per second while running:")
            print(indented(plain(rows)))
            tables += ("\nWhere they differ most, requests per second while running:\n\n"
                       + markdown(rows, text_at_end=0))
    with open(markdown_path, "w") as out:
        out.write(tables)
    print()
    print("(the tables in Markdown: %s)" % markdown_path)


if __name__ == "__main__":
    main()
