#!/usr/bin/env python3
"""Counts a Windows program's requests to Wine's server, by name, in parts of a
trace that Wine's server wrote with WINEDEBUG=+server.

    wine_requests.py TRACE PID PHASE:FROM:TO:SECONDS...

TRACE is the server's standard error; PID the program's Unix process id (`wine`
execs its way into the program, so it is the id the shell started). Each phase
is a stretch of the trace, FROM and TO byte offsets taken while it was written,
SECONDS how long that stretch lasted. Prints one line for each request name
in each phase, "PHASE WHO SECONDS NAME COUNT", where WHO is "own" for the
program's threads and "others" for every other process's (Wine's own services
and explorer), which do some of their work on its behalf; the name "all"
gives each phase's total.

The trace names each thread by its Windows id; the program's are its first
thread and those its threads created in it. The first is the one whose start
names PID, or, where the program turned the tracing on as it started, the one
whose start the trace begins with: the server traces from that request's reply.
"""

import re
import sys
from collections import Counter

LINE = re.compile(rb"^([0-9a-f]{4,8}): ")
# "0024: get_message( flags=... )": a request; its reply reads "get_message() = 0 {...}".
REQUEST = re.compile(rb"^([0-9a-z_]+)\( ")
FIRST_THREAD = re.compile(rb"^init_first_thread\( unix_pid=(\d+),")
FIRST_THREAD_REPLY = re.compile(rb"^init_first_thread\(\) = 0 ")
NEW_THREAD_HERE = re.compile(rb"^new_thread\( process=ffffffff,")
NEW_THREAD_REPLY = re.compile(rb"^new_thread\(\) = 0 \{ tid=([0-9a-f]+),")


def count(trace, pid, phases):
    """Counter of (phase, who, name) over the phases' stretches of the trace."""
    own = set()
    creating = set()  # the program's threads that asked for a thread of its own
    counts = Counter()
    offset = 0
    with open(trace, "rb") as lines:
        for line in lines:
            at, offset = offset, offset + len(line)
            head = LINE.match(line)
            if not head:
                continue
            thread, rest = head.group(1), line[head.end():]
            first = FIRST_THREAD.match(rest)
            if (first and int(first.group(1)) == pid) or (at == 0 and FIRST_THREAD_REPLY.match(rest)):
                own.add(thread)
            elif thread in own and NEW_THREAD_HERE.match(rest):
                creating.add(thread)
            elif thread in creating:
                reply = NEW_THREAD_REPLY.match(rest)
                if reply:
                    own.add(reply.group(1))
                    creating.discard(thread)
            request = REQUEST.match(rest)
            if not request:
                continue
            for name, start, end, _ in phases:
                if start <= at < end:
                    who = "own" if thread in own else "others"
                    counts[(name, who, request.group(1).decode())] += 1
    return counts


def main():
    trace, pid = sys.argv[1], int(sys.argv[2])
    phases = []
    for spec in sys.argv[3:]:
        name, start, end, seconds = spec.split(":")
        phases.append((name, int(start), int(end), seconds))
    counts = count(trace, pid, phases)
    for name, _, _, seconds in phases:
        # Each phase's totals first, under the name "all", even where none was made.
        for who in ("own", "others"):
            total = sum(n for (p, w, _), n in counts.items() if (p, w) == (name, who))
            print(name, who, seconds, "all", total)
        for (phase, who, request), n in sorted(counts.items()):
            if phase == name:
                print(name, who, seconds, request, n)


if __name__ == "__main__":
    main()
