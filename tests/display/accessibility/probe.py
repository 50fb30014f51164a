"""What a screen reader finds in the window, asked through AT-SPI.

Starts PROGRAM on the display and session bus it is given (run.sh makes both
private), turns accessibility on the way a screen reader does, and checks four
things, each on its own so that one failure hides none of the others:

  tree      every control with its role and name, and no nameless wrapper
            around a single control, which a screen reader would stop on
  focus     Tab goes Reset, Start, Running Man, Close and back to Reset;
            one node at a time is focused, and the move is announced
  clock     each tick is announced in order, the label's text can be read,
            and the end of the countdown is announced
  hit test  the control under each point of the window is the one drawn
            there; and with the running man shown, the time is not

Prints what it sees and one line per failure. Exit status: 0 all passed,
1 a check failed, 2 it could not look at all.

    probe.py PROGRAM
"""

import os
import re
import signal
import subprocess
import sys
import time
import unicodedata

import pyatspi
from gi.repository import Gio, GLib

CAPTION = "Maldrec教材  Pellory"

# Where each control is drawn, in the window's client coordinates: the form's
# layout, written out rather than read back through AT-SPI, so that the
# extents AT-SPI reports are checked against it instead of trusted.
#   Reset    0,0 129x48        Start  0,48 129x112     Running Man  0,160 129x24
#   Close    57,184 72x52      time   129,0 503x236
#   Portrait 105x105 at 2,-4 in the 129x52 panel at 0,184: only x 2..57 and
#            y 184..236 of it are seen, the rest is clipped or under Close.
POINTS = [
    ("push button", "Reset", (64, 24)),
    ("push button", "Start", (64, 104)),
    ("check box", "Running Man", (64, 172)),
    ("push button", "Close", (93, 210)),
    ("label", None, (380, 118)),  # the time, whatever it shows
    ("image", "Portrait", (29, 210)),
]
START = (64, 104)
RUNNING_MAN_BOX = (64, 172)

TAB_ORDER = ["Reset", "Start", "Running Man", "Close", "Reset"]
TICKS = ["0:%02d" % s for s in range(59, -1, -1)]

# A label is "label" to AT-SPI, or "static" from toolkits that say so.
TEXT_ROLES = {"label", "static"}
ALERT_ROLES = {"alert", "notification"}
FINISHED = re.compile(r"\b(0:00|finished|over|done|ended|elapsed|time'?s up)\b", re.IGNORECASE)

failures = []


def fail(check, message):
    failures.append((check, message))
    print("FAIL [%s] %s" % (check, message), flush=True)


# --- Running the main loop -------------------------------------------------

# AT-SPI delivers events through GLib's main loop, so waiting means running it.
def pump(seconds, until=lambda: False):
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while not until():
        if time.monotonic() >= deadline:
            return False
        if not context.iteration(False):
            time.sleep(0.01)
    return True


events = []


def record(event):
    # The source may be gone by the time it is asked; the event still counts.
    try:
        role, name = event.source.getRoleName(), event.source.name
        path = event.source.path
    except Exception:
        role = name = path = None
    events.append(dict(time=time.monotonic(), type=event.type, detail1=event.detail1,
                       role=role, name=name, path=path, data=event.any_data))


def events_since(start, kind):
    return [e for e in events if e["time"] >= start and e["type"].startswith(kind)]


# --- Looking at the tree ---------------------------------------------------

def walk(node, parent=None, depth=0):
    yield node, parent, depth
    for child in node:
        if child is not None:
            yield from walk(child, node, depth + 1)


def extents(node):
    try:
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (box.x, box.y, box.width, box.height)
    except NotImplementedError:
        return None


def states(node):
    state = node.getState()
    return "".join(letter if state.contains(s) else "-" for letter, s in
                   (("F", pyatspi.STATE_FOCUSED), ("S", pyatspi.STATE_SHOWING),
                    ("V", pyatspi.STATE_VISIBLE)))


def describe(node):
    if node is None:
        return "nothing"
    return "%s %r" % (node.getRoleName(), node.name)


def pad(text, width):
    # The caption's CJK characters take two columns each.
    columns = sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)
    return text + " " * max(width - columns, 0)


def print_tree(app, title):
    print("\n%s\n  #  up  %s %s FSV  extents" % (title, pad("role", 24), pad("name", 24)))
    number = {}
    for node, parent, depth in walk(app):
        number[node.path] = len(number)
        box = extents(node)
        print("%3d %3s  %s %s %s  %s" % (
            number[node.path], number[parent.path] if parent else "-",
            pad("  " * depth + node.getRoleName(), 24), pad(repr(node.name), 24), states(node),
            "%d,%d %dx%d" % box if box else "-"))
    print(flush=True)


def find(app, role, name):
    """The nodes of that role and name; any name when name is None."""
    roles = TEXT_ROLES if role == "label" else {role}
    return [n for n, _, _ in walk(app)
            if n.getRoleName() in roles and (name is None or n.name == name)]


# --- Driving the window through the X server -------------------------------

def xdotool(*args):
    return subprocess.run(["xdotool", *map(str, args)], capture_output=True,
                          text=True).stdout.strip()


def client_origin(window):
    """Where the window's client area is on the screen, and where its frame is."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    x = int(re.search(r"Absolute upper-left X:\s*(-?\d+)", info).group(1))
    y = int(re.search(r"Absolute upper-left Y:\s*(-?\d+)", info).group(1))
    frame = subprocess.run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"],
                           capture_output=True, text=True).stdout
    left, _, top, _ = map(int, re.findall(r"\d+", frame.split("=")[-1])) if "=" in frame \
        else (0, 0, 0, 0)
    return (x, y), (x - left, y - top)


def click(origin, point):
    xdotool("mousemove", origin[0] + point[0], origin[1] + point[1], "click", 1)


# --- Starting --------------------------------------------------------------

def start(program):
    # A screen reader says it is there by setting IsEnabled on the session's
    # accessibility bus; Qt reads it as it starts and joins that bus.
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                      GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled",
                                             GLib.Variant("b", True))),
                      None, Gio.DBusCallFlags.NONE, -1, None)
    # Listening before the program starts, so that it sends everything from its first moment.
    pyatspi.Registry.registerEventListener(
        record, "focus:", "object:state-changed", "object:property-change:accessible-name",
        "object:text-changed", "object:announcement", "window")
    process = subprocess.Popen([program], stdin=subprocess.DEVNULL,
                               env=dict(os.environ, QT_QPA_PLATFORM="xcb"))

    def registered():
        return next((a for a in pyatspi.Registry.getDesktop(0)
                     if a is not None and a.get_process_id() == process.pid), None)
    # A loaded machine can take seconds to start the program and register it.
    app = None
    if pump(30, lambda: process.poll() is not None or registered() is not None):
        app = registered()
    if app is None:
        return process, None, None

    # The window is ours once it is active and has moved itself to the screen's
    # corner, which it does when it is first activated.
    for _ in range(300):
        window = xdotool("search", "--onlyvisible", "--pid", process.pid).split("\n")[0]
        if window and xdotool("getactivewindow") == window and client_origin(window)[1] == (0, 0):
            return process, app, client_origin(window)[0]
        pump(0.1)
    return process, app, None


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# --- The checks ------------------------------------------------------------

def check_tree(app, origin):
    frames = [n for n in app if n is not None and n.getRoleName() == "frame"]
    if [f.name for f in frames] != [CAPTION]:
        fail("tree", "the application should hold one frame named %r, holds %s"
             % (CAPTION, ", ".join(map(describe, frames)) or "none"))
    else:
        box = extents(frames[0])
        if box != origin + (632, 236):
            fail("tree", "the frame's extents are %s, but the window's client area is at %d,%d 632x236"
                 % (box, *origin))

    controls = [("push button", "Reset"), ("push button", "Start"), ("push button", "Close"),
                ("check box", "Running Man"), ("image", "Portrait"), ("image", "Running man"),
                ("label", "1:00")]
    for role, name in controls:
        found = find(app, role, name)
        if len(found) != 1:
            fail("tree", "expected one %s named %r, found %d" % (role, name, len(found)))

    # A nameless filler or panel with one control in it is a stop of its own
    # for a screen reader, which has nothing to say there.
    for node, parent, _ in walk(app):
        if node.getRoleName() in ("push button", "check box") and parent is not None \
                and parent.getRoleName() in ("filler", "panel") and not parent.name \
                and parent.childCount == 1:
            fail("tree", "%s sits alone inside a nameless %s" % (describe(node), parent.getRoleName()))


def check_focus(app):
    def focus_events(since):
        return [e for e in events_since(since, "focus:") + events_since(since, "object:state-changed:focused")
                if e["type"] == "focus:" or e["detail1"] == 1]

    print("focus: after   focused nodes")
    for presses, expected in enumerate(TAB_ORDER):
        # The first control has had the focus since the window opened; each move after it is announced.
        if presses:
            since = time.monotonic()
            xdotool("key", "Tab")
            if not pump(5, lambda: any(e["name"] == expected for e in focus_events(since))):
                fail("focus", "Tab %d: no focus event named %r; focus events: %s"
                     % (presses, expected, ", ".join("%s %r" % (e["role"], e["name"])
                                                      for e in focus_events(since)) or "none"))
        # Whatever else the move changes arrives with it; then the tree is settled.
        pump(0.3)
        focused = [n for n, _, _ in walk(app) if n.getState().contains(pyatspi.STATE_FOCUSED)]
        print("  %-12s  %s" % ("%d Tab%s" % (presses, "" if presses == 1 else "s"),
                               ", ".join(map(describe, focused)) or "none"))
        if [n.name for n in focused] != [expected]:
            fail("focus", "after %d Tab(s) exactly %r should be focused, but focused are: %s"
                 % (presses, expected, ", ".join(map(describe, focused)) or "nothing"))
    print(flush=True)


def check_clock(app, origin):
    labels = find(app, "label", "1:00")
    if len(labels) != 1:
        fail("clock", "no single label showing 1:00 to watch")
        return
    label = labels[0]
    since = time.monotonic()
    click(origin, START)

    # A tick may be announced as a new name, as new text, or as both.
    def shown():
        values = []
        for e in events_since(since, "object:"):
            if e["path"] != label.path:
                continue
            if e["type"] == "object:property-change:accessible-name":
                value = e["name"]
            elif e["type"].startswith("object:text-changed:insert") and isinstance(e["data"], str):
                value = e["data"]
            else:
                continue
            if not values or values[-1] != value:
                values.append(value)
        return values

    # The text is read while the clock shows one of the fifties.
    pump(15, lambda: "0:58" in shown())
    try:
        text = label.queryText().getText(0, -1)
        if not re.fullmatch(r"0:5\d", text):
            fail("clock", "the label's text is %r while the clock shows %r" % (text, label.name))
    except NotImplementedError:
        fail("clock", "the label offers no Text interface, so its time cannot be read as text")

    # Sixty ticks of a second each, and some room for a loaded machine.
    pump(since + 68 - time.monotonic(), lambda: "0:00" in shown())
    values = shown()
    print("clock: announced %s" % (" ".join(values) or "nothing"), flush=True)
    if values != TICKS:
        wrong = next((i for i, (a, b) in enumerate(zip(values, TICKS)) if a != b),
                     min(len(values), len(TICKS)))
        fail("clock", "the ticks should be announced as 0:59 ... 0:00 in order; announcement %d is %s, "
                      "%d announced in all"
             % (wrong + 1, repr(values[wrong]) if wrong < len(values) else "missing", len(values)))

    # The end is an alert: an alert or notification shown, a new window, or an announcement.
    finished = time.monotonic()
    pump(3)
    frame_paths = {n.path for n in app if n is not None}
    signs = [e for e in events_since(finished - 2, "")
             if (e["type"] == "object:state-changed:showing" and e["detail1"] == 1
                 and e["role"] in ALERT_ROLES)
             or (e["type"].startswith("window:") and e["path"] not in frame_paths)
             or e["type"].startswith("object:announcement")]
    alerts = [n for n, _, _ in walk(app) if n.getRoleName() in ALERT_ROLES and FINISHED.search(n.name or "")]
    for e in signs:
        print("clock: at the end, %s from %s %r" % (e["type"], e["role"], e["name"]))
    for node in alerts:
        print("clock: at the end, %s" % describe(node))
    if not signs and not alerts:
        fail("clock", "nothing announced the end of the countdown: no alert or notification shown, "
                      "no new window, no announcement")


def check_hit_testing(app, origin):
    frame = next(n for n in app if n is not None and n.getRoleName() == "frame")
    print("hit test: point      expected                    found")
    for role, name, (x, y) in POINTS:
        node = frame
        for _ in range(10):
            child = node.queryComponent().getAccessibleAtPoint(
                origin[0] + x, origin[1] + y, pyatspi.DESKTOP_COORDS)
            if child is None or child.path == node.path:
                break
            node = child
        roles = TEXT_ROLES if role == "label" else {role}
        expected = "%s %r" % (role, name) if name else "the time label"
        print("  %-16s %-27s %s" % ("%d,%d" % (x, y), expected, describe(node)))
        if node.getRoleName() not in roles or (name is not None and node.name != name):
            fail("hit test", "at %d,%d, where %s is drawn, the window reports %s"
                 % (x, y, expected, describe(node)))
    print(flush=True)

    # With the running man shown, the time is pushed out of the window.
    click(origin, RUNNING_MAN_BOX)
    running_man = find(app, "image", "Running man")
    label = find(app, "label", None)
    if len(running_man) != 1 or len(label) != 1:
        fail("hit test", "no single running man and time label to look at")
        return
    if not pump(5, lambda: running_man[0].getState().contains(pyatspi.STATE_SHOWING)):
        fail("hit test", "the running man, ticked on, does not report SHOWING")
    print_tree(app, "The tree with the running man shown")
    box = extents(label[0])
    window = origin + (632, 236)
    inside = box and box[0] < window[0] + window[2] and box[0] + box[2] > window[0] \
        and box[1] < window[1] + window[3] and box[1] + box[3] > window[1]
    if label[0].getState().contains(pyatspi.STATE_SHOWING) and not inside:
        fail("hit test", "with the running man shown, the time label still reports SHOWING, "
                         "though its extents %s lie outside the window %s" % (box, window))


def main(program):
    began = time.monotonic()
    process, app, origin = start(program)
    try:
        if app is None:
            print("The program did not appear in the accessibility registry within 30 s%s."
                  % ("" if process.poll() is None else "; it ended with status %d" % process.returncode))
            return 2
        if origin is None:
            print("The window did not become active in the screen's corner within 30 s.")
            return 2
        print_tree(app, "The tree as the window opens, its client area at %d,%d" % origin)
        # Each check goes on from where the one before left the window, so their order matters:
        # the focus is back on Reset when the clock starts, and the clock is at 0:00 for hit testing.
        for name, check in (("tree", lambda: check_tree(app, origin)),
                            ("focus", lambda: check_focus(app)),
                            ("clock", lambda: check_clock(app, origin)),
                            ("hit test", lambda: check_hit_testing(app, origin))):
            try:
                check()
            except Exception as error:  # one check breaking down leaves the others to run
                fail(name, "could not finish: %s: %s" % (type(error).__name__, error))
    finally:
        stop(process)
    print("%d failure(s) in %.0f s" % (len(failures), time.monotonic() - began))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
