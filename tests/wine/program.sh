#!/usr/bin/env bash
# The Windows program under Wine, seen from outside: its windows and controls through
# wininspect, run in the same Wine; keys, pixels and bells through the X server. Each case
# starts the program afresh and ends it a way of its own, which must leave exit code 0.
#
#   program.sh EXE WININSPECT BELLCOUNT CASE
#
#   controls   one window: caption, frame, client size, the corner, the controls; Start
#              shows 0:59 a second later, Reset 1:00; ended by the Close button
#   keys       Enter and Space on the buttons and the check box, Tab and Shift+Tab round
#              them; ended by Alt+F4
#   countdown  a full countdown in real time with the running man shown: he runs, one beep
#              comes at 0:00, and he stands in his first pose after it; ended by Close on
#              the system menu
#   minimised  started minimised, it goes to the corner when first restored; ended by the
#              session ending, as when the user logs off
#   stray      messages it never sends, posted by another program to each of its windows
#              while it counts down, change nothing: it counts on; ended by the Close button
#   resolution on a screen of 192 pixels per inch (Wine's LogPixels) the window is twice
#              the size, and so is the time in it: scaled by the program where Wine tells it
#              the screen's figure (Wine 8), by Wine where it tells it 96 (Wine 10, as
#              Windows 8.1 and later); ended by the Close button. It changes the prefix's
#              settings: it runs in a prefix of its own
#   resources  the icon, version and manifest the executable carries (nothing is run)
#
# Runs under scripts/with-wine, and all cases but resources under scripts/with-display
# (CMakeLists.txt). The time label is read as the text of its window (a STATIC). Bounds on
# time are loose where a busy machine could overrun them; only "too soon" is strict.
set -euo pipefail
[ $# -eq 4 ] || { echo "usage: program.sh EXE WININSPECT BELLCOUNT CASE" >&2; exit 2; }
exe="$1" wininspect="$2" bellcount="$3" case="$4"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
width=632 height=236

scratch="$(mktemp -d)"
program="" listener=""
cleanup() {
    local pid
    for pid in $program $listener; do
        kill "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

# eventually WHAT EXPECTED SECONDS COMMAND...: the command's output becomes EXPECTED in time.
eventually() {
    local what="$1" expected="$2" end=$((SECONDS + $3)) seen
    shift 3
    until seen="$("$@")" && [ "$seen" = "$expected" ]; do
        [ "$SECONDS" -lt "$end" ] || fail "$what: $seen, not $expected"
        sleep 0.1
    done
    echo "ok: $what: $seen"
}
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# One field of the window's line: iconic, maximizebox, ...
window_field() { inspect window "$caption" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
# The outer frame's corner and the client area's size, as Wine has them.
frame() {
    inspect window "$caption" \
        | sed -n 's/^outer=\([-0-9]*,[-0-9]*\),[^ ]* client=[-0-9]*,[-0-9]*,\([0-9x]*\) .*/corner=\1 client=\2/p'
}
# The time: the text of the window's one STATIC that shows m:ss.
shown_time() {
    inspect children "$caption" | sed -n 's/^depth=1 class="Static" text="\([0-9]*:[0-9][0-9]\)".*/\1/p'
}
focused() { inspect children "$caption" | sed -n 's/.* text="\([^"]*\)" .* focused=1 .*/\1/p'; }
man_ticked() { inspect children "$caption" | sed -n 's/.* text="Running Man" .* checked=\([^ ]*\) .*/\1/p'; }
# Buttons by text: check state ("-" for a push button) and focus, sorted.
buttons() {
    inspect children "$caption" \
        | sed -n 's/.* class="Button" text="\([^"]*\)" .* checked=\([^ ]*\) focused=\([01]\) .*/\1 \2 \3/p' \
        | sort | paste -sd ';'
}
# Wine's windows for the program on the X screen.
x_windows() { xdotool search --onlyvisible --classname '^pellory_small\.exe$' 2>/dev/null || true; }
# There is one, whose id goes to xwindow.
one_x_window() {
    eventually "windows on the X screen" 1 10 eval 'x_windows | wc -l'
    xwindow=$(x_windows)
}

start_program() {
    wine "$@" &
    program=$!
    inspect wait "$caption" 30 >/dev/null || fail "no window \"$caption\""
}
# ended HOW: the program ends, soon after HOW, with exit code 0.
ended() {
    local end=$((SECONDS + 20)) status=0
    while kill -0 "$program" 2>/dev/null; do
        [ "$SECONDS" -lt "$end" ] || fail "$1 did not end the program"
        sleep 0.1
    done
    wait "$program" || status=$?
    program=""
    expect "exit code after $1" "$status" 0
}

# A key to the focused window. xdotool can exit on the X error of a window that goes while
# it works, and leave the key held down for every later window: keys are released again.
press() {
    local keys
    IFS=+ read -ra keys <<<"$1"
    xdotool key "$1" || true
    xdotool keyup "${keys[@]}"
}

# starts_counting HOW COMMAND...: Start, pressed by COMMAND, shows 0:59 one second later
# and no sooner.
starts_counting() {
    local how="$1" before
    shift
    before=$(now_ms)
    "$@"
    eventually "the time after $how" 0:59 10 shown_time
    local took=$(($(now_ms) - before))
    # The timer's period may end a tick of the system's clock early.
    [ "$took" -ge 950 ] || fail "0:59 came $took ms after $how, before the second was up"
    echo "ok: 0:59 within $took ms of $how"
}
# resets HOW COMMAND...: Reset, pressed by COMMAND, shows 1:00 at once, and the countdown
# stands.
resets() {
    local how="$1"
    shift
    "$@"
    eventually "the time after $how" 1:00 5 shown_time
    sleep 1.5
    expect "the time 1.5 s after $how" "$(shown_time)" 1:00
}

case_controls() {
    start_program "$exe"
    one_x_window
    eventually "frame" "corner=0,0 client=${width}x$height" 10 frame
    expect "frame styles" "$(inspect window "$caption" | grep -o 'caption=.*thickframe=.')" \
        "caption=1 sysmenu=1 minimizebox=1 maximizebox=0 thickframe=0"
    eventually "buttons (check state, focus)" "Close - 0;Reset - 1;Running Man 0 0;Start - 0" 10 buttons
    expect "the time at start" "$(shown_time)" 1:00

    # What X has of it: its client area where Wine has it, and the window manager's frame.
    local wine_client x_client extents
    wine_client=$(inspect window "$caption" | sed -n 's/.* client=\([^ ]*\) .*/\1/p')
    x_client=$(xwininfo -id "$xwindow" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x "," y "," w "x" h}')
    expect "client area on the X screen" "$x_client" "$wine_client"
    extents=$(xprop -id "$xwindow" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')
    IFS=, read -r left _ top _ <<<"$extents"
    IFS=, read -r cx cy _ <<<"$x_client"
    echo "info: Wine's frame corner at (0,0); the window manager's at ($((cx - left)),$((cy - top))), frame extents $extents"

    starts_counting "a click on Start" inspect click "$caption" Start
    resets "a click on Reset" inspect click "$caption" Reset
    inspect click "$caption" Close
    ended "the Close button"
}

case_keys() {
    start_program "$exe"
    eventually "focus at start" Reset 10 focused
    press Tab
    starts_counting "Enter on Start" press Return
    press shift+Tab
    resets "Enter on Reset" press Return
    press Tab
    starts_counting "Space on Start" press space
    press shift+Tab
    resets "Space on Reset" press space
    # The check box toggles with Space and takes no Enter.
    press Tab
    press Tab
    eventually "focus" "Running Man" 5 focused
    press space
    eventually "Running Man after Space" 1 5 man_ticked
    press Return
    sleep 0.5
    expect "Running Man after Enter" "$(man_ticked)" 1
    # Tab goes round the four, Shift+Tab back.
    local key expected
    while read -r key expected <&3; do
        press "$key"
        eventually "focus after $key" "$expected" 5 focused
    done 3<<'EOF'
Tab Close
Tab Reset
Tab Start
shift+Tab Reset
shift+Tab Close
EOF
    press alt+F4
    ended "Alt+F4"
}

# The clock's side of the window (from x = 129: the time, or the running man in its place),
# as a checksum of its pixels. The display is 24 bits deep, so xwd writes 4 bytes a pixel,
# the rows last.
clock_area() {
    xwd -silent -id "$xwindow" | tail -c $((height * width * 4)) | od -An -v -w$((width * 4)) -tx1 \
        | cut -c $((129 * 4 * 3 + 1))- | md5sum | cut -c 1-12
}
bells() { grep -c '^bell ' "$scratch/bells" || true; }

case_countdown() {
    start_program "$exe"
    eventually "frame" "corner=0,0 client=${width}x$height" 10 frame
    one_x_window
    "$bellcount" >"$scratch/bells" &
    listener=$!
    eventually "bell counter" ready 10 eval "cut -d ' ' -f 1 '$scratch/bells' | head -n 1"

    inspect click "$caption" "Running Man"
    eventually "Running Man" 1 5 man_ticked
    sleep 0.5
    local standing
    standing=$(clock_area)
    sleep 1
    expect "the running man before Start, 1 s apart" "$(clock_area)" "$standing"

    local before
    before=$(now_ms)
    inspect click "$caption" Start
    # He runs: a new frame every 300 ms.
    local changes=0 last shot end=$(($(now_ms) + 3000))
    last=$(clock_area)
    while [ "$(now_ms)" -lt "$end" ]; do
        shot=$(clock_area)
        [ "$shot" = "$last" ] || changes=$((changes + 1))
        last=$shot
    done
    [ "$changes" -ge 4 ] || fail "the running man changed $changes times in 3 s; 10 frames were due"
    echo "ok: the running man changed $changes times in 3 s (a frame every 300 ms makes 10)"

    # The time goes down, hidden behind him, without a beep until 0:00. The program shows
    # 0:00 before it beeps: bells counted before the time is read came before that time.
    local beeped shown seconds previous=60 seen=0
    until beeped=$(bells) && shown=$(shown_time) && [ "$shown" = 0:00 ]; do
        [[ "$shown" =~ ^([0-9]+):([0-9][0-9])$ ]] || fail "the time shows \"$shown\""
        seconds=$((10#${BASH_REMATCH[1]} * 60 + 10#${BASH_REMATCH[2]}))
        [ "$seconds" -le "$previous" ] || fail "the time went up from $previous s to $shown"
        [ "$beeped" = 0 ] || fail "a beep came before the time showed $shown"
        [ "$(($(now_ms) - before))" -lt 120000 ] || fail "the time shows $shown 2 minutes after Start"
        [ "$seconds" = "$previous" ] || seen=$((seen + 1))
        previous=$seconds
        sleep 0.2
    done
    local took=$(($(now_ms) - before))
    [ "$took" -ge 59000 ] || fail "0:00 came $took ms after Start, before sixty seconds were up"
    echo "ok: 0:00 within $took ms of Start; $seen of the times between seen"
    sleep 2
    expect "beeps, 2 s after 0:00" "$(bells)" 1
    expect "the time, 2 s after 0:00" "$(shown_time)" 0:00
    expect "the running man at 0:00 (his first pose)" "$(clock_area)" "$standing"

    resets "a click on Reset" inspect click "$caption" Reset
    expect "beeps after Reset" "$(bells)" 1
    inspect close "$caption"
    ended "Close on the system menu"
}

case_minimised() {
    start_program start /wait /min "$(winepath -w "$exe")"
    eventually "minimised" 1 10 window_field iconic
    inspect restore "$caption"
    eventually "restored" 0 10 window_field iconic
    eventually "frame when first restored" "corner=0,0 client=${width}x$height" 10 frame
    wine wineboot --end-session --shutdown
    ended "the session's end, started minimised"
}

case_stray() {
    start_program "$exe"
    starts_counting "a click on Start" inspect click "$caption" Start
    local posted
    posted=$(inspect stray "$caption") || fail "wininspect stray: $posted"
    echo "info: $(grep -c '^window ' <<<"$posted") windows, $(sed -n 's/^posted=//p' <<<"$posted") messages posted"
    grep -q 'class="PelloryClock"' <<<"$posted" || fail "the clock's window was not among them"
    sleep 2
    kill -0 "$program" 2>/dev/null || fail "the program ended after the stray messages"
    eventually "the time, counting on" 0:55 10 shown_time
    inspect click "$caption" Close
    ended "the Close button, after the stray messages"
}

# The client area's size, as Wine has it: WIDTHxHEIGHT.
client_size() { inspect window "$caption" | sed -n 's/.* client=[-0-9]*,[-0-9]*,\([0-9]*x[0-9]*\) .*/\1/p'; }
# The window's size on the X screen, WIDTHxHEIGHT: the pixels it takes there.
x_size() { xwininfo -id "$xwindow" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w "x" h}'; }
# How many rows of the window show the time's blue, from a dump of its pixels (4 bytes a
# pixel, blue first, the rows last).
blue_rows() {
    local size
    size=$(x_size)
    xwd -silent -id "$xwindow" | python3 -c '
import sys
width, height = map(int, sys.argv[1].split("x"))
pixels = sys.stdin.buffer.read()[-width * height * 4:]
row = width * 4
print(sum(1 for y in range(height)
          if any(pixels[i:i + 3] == b"\xff\x00\x00" for i in range(y * row, (y + 1) * row, 4))))
' "$size"
}
# within WHAT VALUE LOW HIGH: VALUE lies from LOW to HIGH, in hundredths.
within() {
    [ "$2" -ge "$3" ] && [ "$2" -le "$4" ] || fail "$1: $2 hundredths, not within $3 to $4"
    echo "ok: $1: $2 hundredths"
}

case_resolution() {
    start_program "$exe"
    one_x_window
    eventually "frame" "corner=0,0 client=${width}x$height" 10 frame
    local rows
    rows=$(blue_rows)
    inspect click "$caption" Close
    ended "the Close button, at 96 pixels per inch"

    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null
    # As on Windows, the new figure holds from the next session on: Wine 10 scales a window
    # only where its desktop started at that figure.
    wineserver -k 2>/dev/null || true
    wineserver -w
    start_program "$exe"
    one_x_window
    local size on_screen twice
    eventually "the window on the X screen, grown" 1 10 eval '[ "$(x_size | cut -dx -f1)" -gt "$width" ] && echo 1'
    size=$(client_size) on_screen=$(x_size)
    sleep 1
    twice=$(blue_rows)
    echo "info: at 192 pixels per inch the client area is $size, $on_screen on the X screen, the time $twice rows high ($rows at 96)"
    if [ "${size%x*}" = "$width" ]; then
        # Told 96 pixels per inch, as Windows 8.1 and later tell a program that declares no
        # DPI awareness, it is enlarged by the system (Wine 10), and must not scale itself too.
        # Wine 10's AdjustWindowRectEx answers with the frame at 192 meanwhile, so the client
        # area may come out taller than asked by the difference: its height is not held.
        within "the width on the X screen over the width at 96" $((${on_screen%x*} * 100 / width)) 190 220
    else
        within "the width at 192 pixels per inch over the width at 96" $((${size%x*} * 100 / width)) 190 220
        within "the height at 192 over the height at 96" $((${size#*x} * 100 / height)) 190 220
    fi
    within "the time's height at 192 over its height at 96" $((twice * 100 / rows)) 180 230
    inspect click "$caption" Close
    ended "the Close button, at 192 pixels per inch"
}

case_resources() {
    local found
    found=$(inspect resources "$exe") || fail "wininspect resources: $found"
    # 256 as a PNG, then bitmaps of 32 bits with alpha and a 1-bit mask: a header of 40 bytes,
    # 4 bytes a pixel, and a mask of rows padded to 32 bits.
    local icons="" size mask_words bytes
    for size in 48 32 24 16; do
        mask_words=$(((size + 31) / 32))
        bytes=$((40 + size * size * 4 + size * mask_words * 4))
        icons+=";icon ${size}x$size bits=32 bytes=$bytes bmp"
    done
    expect "icons" "$(grep '^icon ' <<<"$found" | sed 's/ bytes=[0-9]* png$/ png/' | paste -sd ';')" \
        "icon 256x256 bits=32 png$icons"
    expect "version" "$(grep -E '^(version|string|translation) ' <<<"$found" | paste -sd ';')" \
        "version file=1.0.0.0 product=1.0.0.0 flagsmask=0x3f flags=0x0 os=0x4 type=0x1 subtype=0x0;string 040904E4 FileVersion=\"1.0.0.0\";string 040904E4 ProductVersion=\"1.0.0.0\";translation 0x409 0x4e4"
    # The manifest's elements, one a line, each with its attributes in order.
    local manifest
    manifest=$(sed -n '/^manifest:$/,$p' <<<"$found" | tr -s ' \n' ' ' | grep -o '<[a-zA-Z][^>]*>' \
        | grep -v '^<assembly ')
    expect "manifest" "$(paste -sd ';' <<<"$manifest")" "$(paste -sd ';' <<'EOF'
<dependency>
<dependentAssembly>
<assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0" processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
<trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">
<security>
<requestedPrivileges>
<requestedExecutionLevel level="asInvoker" uiAccess="false"/>
EOF
)"
}

case "$case" in
    controls | keys | countdown | minimised | stray | resolution | resources) "case_$case" ;;
    *) fail "no case $case" ;;
esac
