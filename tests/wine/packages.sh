#!/usr/bin/env bash
# The Windows packages (scripts/package-windows), as a user gets them:
#
#   the zip        exactly the executable, the README and the licence, byte for byte as built
#   the installer  run silently (/S): the executable, the README, the licence (LICENSE) and the
#                  uninstaller in Program Files, the Start menu's shortcut to the executable,
#                  and the entry of Apps & features, value by value; the program, started
#                  through the shortcut, shows its window and ends at its Close button
#   uninstalling   silently, as the entry's QuietUninstallString says: nothing of the program is
#                  left, neither a file or folder in the prefix nor a key or value in its registry
#
#   packages.sh VERSION ZIP INSTALLER EXE README WININSPECT
#
# Runs under scripts/with-wine, in a prefix of its own, and scripts/with-display
# (CMakeLists.txt). The licence is LICENSE of the source tree this script is in. With
# PELLORY_WINDOWS_ARCH=i686 the packages are 32-bit, and the installer puts the program where
# 64-bit Windows keeps 32-bit programs: in Program Files (x86), with its entry in the
# registry's 32-bit view (under WOW6432Node), and none in the 64-bit one.
set -euo pipefail
[ $# -eq 6 ] || { echo "usage: packages.sh VERSION ZIP INSTALLER EXE README WININSPECT" >&2; exit 2; }
version="$1" zip="$2" installer="$3" exe="$4" readme="$5" wininspect="$6"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
license="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/LICENSE"
entry='Microsoft\Windows\CurrentVersion\Uninstall\io.github.pellory.PellorySmall'
key="HKLM\\Software\\$entry" folder='C:\Program Files\Pellory Small' other_key=""
if [ "${PELLORY_WINDOWS_ARCH:-x86_64}" = i686 ]; then
    other_key="$key"
    key="HKLM\\Software\\WOW6432Node\\$entry" folder='C:\Program Files (x86)\Pellory Small'
fi
shortcut='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Pellory Small.lnk'

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# same WHAT FILE EXPECTED: the file holds exactly what EXPECTED holds.
same() {
    cmp -s "$2" "$3" || fail "$1 differs from $3"
    echo "ok: $1 is $3"
}
# eventually WHAT SECONDS COMMAND...: the command succeeds in time.
eventually() {
    local what="$1" seconds="$2"
    local end=$((SECONDS + seconds))
    shift 2
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || fail "not $what after $seconds s"
        sleep 0.2
    done
    echo "ok: $what"
}
unix() { winepath -u "$1"; }

echo "== the zip"
expect "the zip's files" "$(unzip -Z1 "$zip" | sort | paste -sd ' ')" \
    "LICENSE Pellory_Small.exe README.md"
unzip -q -d "$scratch/zip" "$zip"
same "the zip's Pellory_Small.exe" "$scratch/zip/Pellory_Small.exe" "$exe"
same "the zip's README.md" "$scratch/zip/README.md" "$readme"
same "the zip's LICENSE" "$scratch/zip/LICENSE" "$license"

# What the prefix holds before: its files, and the registry's lines that name the program.
files() { (cd "$WINEPREFIX" && find drive_c | sort); }
# regedit exports the whole registry in UTF-16.
registry() {
    wine regedit /e "$(winepath -w "$scratch/registry")" || fail "regedit exited with $?"
    iconv -f UTF-16 -t UTF-8 "$scratch/registry" | tr -d '\r' | { grep -i pellory || true; }
}
files >"$scratch/files-before"
registry >"$scratch/registry-before"

echo "== installing silently"
wine "$installer" /S || fail "the installer exited with $?"
expect "installed files" "$(ls "$(unix "$folder")" | paste -sd ' ')" \
    "LICENSE Pellory_Small.exe README.md Uninstall.exe"
same "the installed Pellory_Small.exe" "$(unix "$folder")/Pellory_Small.exe" "$exe"
same "the installed README.md" "$(unix "$folder")/README.md" "$readme"
same "the installed LICENSE" "$(unix "$folder")/LICENSE" "$license"
[ -f "$(unix "$shortcut")" ] || fail "no shortcut $shortcut"
# A shell link keeps its target's path, in the system's code page and in UTF-16.
tr -d '\0' <"$(unix "$shortcut")" | grep -aqF "$folder\\Pellory_Small.exe" \
    || fail "the shortcut does not lead to $folder\\Pellory_Small.exe"
echo "ok: the Start menu's shortcut leads to $folder\\Pellory_Small.exe"

# reg prints a key's values as "    NAME    TYPE    VALUE" lines.
values() {
    wine reg query "$key" | tr -d '\r' | sed -n 's/^    \([^ ]*\)    \([^ ]*\)    /\1 \2 /p'
}
# Apps & features shows the size in KiB, of all the installed files together.
bytes=$(stat -c %s "$(unix "$folder")"/* | paste -sd +)
kib=$(printf '0x%x' $(((bytes) / 1024)))
values >"$scratch/entry" || fail "no key $key"
diff "$scratch/entry" - >&2 <<EOF || fail "the uninstall entry is not as above (<: seen, >: expected)"
DisplayIcon REG_SZ $folder\\Pellory_Small.exe
DisplayName REG_SZ Pellory Small
DisplayVersion REG_SZ $version
EstimatedSize REG_DWORD $kib
InstallLocation REG_SZ $folder
NoModify REG_DWORD 0x1
NoRepair REG_DWORD 0x1
QuietUninstallString REG_SZ "$folder\\Uninstall.exe" /S
UninstallString REG_SZ "$folder\\Uninstall.exe"
EOF
echo "ok: the uninstall entry $key:"
sed 's/^/    /' "$scratch/entry"
# What the registry's export is later searched for, it finds here.
registry >"$scratch/registry-installed"
grep -qixF "[${key/HKLM/HKEY_LOCAL_MACHINE}]" "$scratch/registry-installed" \
    || fail "the registry's export has no $key"
if [ -n "$other_key" ]; then
    ! wine reg query "$other_key" >/dev/null 2>&1 || fail "the 64-bit view has $other_key too"
    echo "ok: the 64-bit view has no $other_key"
fi

echo "== the program, from the Start menu"
# Wine's start does not wait for a shortcut's program: its process is found by its command
# line, in this prefix.
program() {
    local pid
    for pid in $(pgrep -f 'Pellory Small.Pellory_Small\.exe$'); do
        grep -qzx "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && echo "$pid"
    done
    return 0
}
wine start "$shortcut"
inspect wait "$caption" 30 >/dev/null || fail "no window \"$caption\" from the shortcut"
expect "its window" "$(inspect window "$caption" | grep -o 'visible=.')" "visible=1"
expect "processes of the installed program" "$(program | wc -l)" 1
inspect click "$caption" Close
ended() { [ -z "$(program)" ]; }
eventually "the program ended by Close" 20 ended

echo "== uninstalling silently"
# NSIS's uninstaller hands over to a copy of itself in the Temp folder and returns at once, so
# what it has done is waited for: the entry goes last.
wine "$folder\\Uninstall.exe" /S || fail "the uninstaller exited with $?"
gone() { ! wine reg query "$key" >/dev/null 2>&1; }
eventually "the uninstall entry removed" 60 gone
[ ! -e "$(unix "$folder")" ] || fail "$folder is left: $(ls -A "$(unix "$folder")" | paste -sd ' ')"
echo "ok: $folder removed"
[ ! -e "$(unix "$shortcut")" ] || fail "the shortcut is left"
echo "ok: the shortcut removed"
# The Temp folder's copy of the uninstaller is Windows' own clean-up's to remove.
files >"$scratch/files-after"
temporary='/Temp/~nsu[^/]*\.tmp\(/\|$\)'
echo "info: the uninstaller's copy left in Temp: $(grep "$temporary" "$scratch/files-after" | paste -sd ' ')"
grep -v "$temporary" "$scratch/files-after" | diff "$scratch/files-before" - >&2 \
    || fail "the prefix's files are not as before (<: before, >: now)"
echo "ok: the prefix's files are as before"
registry >"$scratch/registry-after"
diff "$scratch/registry-before" "$scratch/registry-after" >&2 \
    || fail "the registry is not as before (<: before, >: now)"
echo "ok: nothing in the registry names the program"
