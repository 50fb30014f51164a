#!/usr/bin/env bash
# Builds the Debian package from the install rules, unpacks it as dpkg would, and
# checks what a desktop looks for: the program on the PATH; its desktop entry,
# metainfo and hicolor icons in the folders desktops search, valid and naming each
# other; the licence, MIT, in Debian's copyright file and in the metainfo; and
# dependencies covering every library the program links to.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR APP_ID VERSION
set -euo pipefail
build=$1 source=$2 id=$3 version=$4
sizes=(256 48 32 24 16)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Into a folder of its own, so parallel runs and the build folder stay apart.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; fail "cpack could not build the package"; }
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one package, found: ${debs[*]}"
deb="${debs[0]}"
[ "$(dpkg-deb -f "$deb" Package)" = pellory-small ] || fail "package name"
packaged="$(dpkg-deb -f "$deb" Version)"
[ "$packaged" = "$version" ] || fail "version $packaged, not the project's $version"

root="$work/root"
dpkg -x "$deb" "$root"
expected="$(
    echo usr/bin/Pellory_Small
    echo "usr/share/applications/$id.desktop"
    echo "usr/share/metainfo/$id.metainfo.xml"
    for size in "${sizes[@]}"; do echo "usr/share/icons/hicolor/${size}x$size/apps/$id.png"; done
    echo usr/share/doc/pellory-small/copyright
)"
installed="$(cd "$root" && find . -type f -printf '%P\n')"
diff <(sort <<<"$expected") <(sort <<<"$installed") || fail "the package holds other files"
for size in "${sizes[@]}"; do
    cmp "$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png" "$source/res/icons/$size.png"
done

echo "== desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo"
# The tree as a whole: the metainfo's launchable must be an installed desktop entry.
echo "== appstreamcli validate-tree --no-net"
appstreamcli validate-tree --no-net "$root" || fail "installed tree"

# Debian's copyright file, in its machine-readable format: the whole package under MIT, held
# by LICENSE's copyright holder, with LICENSE's text below its copyright line (each line
# indented by a space, an empty one as " .").
copyright="$root/usr/share/doc/pellory-small/copyright"
format="$(head -n1 "$copyright")"
[ "$format" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] \
    || fail "the copyright file's first line is not its format's: $format"
holder="$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")"
[ -n "$holder" ] || fail "LICENSE has no line \"Copyright (c) ...\""
files="$(awk -v RS= '/^Files: /' "$copyright")"
[ "$files" = "$(printf 'Files: *\nCopyright: %s\nLicense: MIT' "$holder")" ] \
    || fail "the copyright file's Files paragraph is not for * with $holder and MIT: $files"
awk -v RS= '/^License: MIT\n/' "$copyright" | tail -n +2 | sed 's/^ //; s/^\.$//' >"$work/license"
sed '1,/^Copyright (c) /d' "$source/LICENSE" | sed '1{/^$/d}' | cmp -s - "$work/license" \
    || fail "the copyright file's MIT text is not LICENSE's"
echo "ok: the copyright file names MIT, $holder, and LICENSE's text"
grep -qx '  <project_license>MIT</project_license>' "$root/usr/share/metainfo/$id.metainfo.xml" \
    || fail "the metainfo's project_license is not MIT"

# Software centres show the newest release, which must be the one packaged.
released="$(grep -o '<release version="[^"]*"' "$root/usr/share/metainfo/$id.metainfo.xml" \
    | head -n1 | cut -d'"' -f2)"
[ "$released" = "$version" ] || fail "the metainfo's newest release is ${released:-missing}, not $version"

# The desktop finds the program and the icon by these names.
entry="$root/usr/share/applications/$id.desktop"
exec_line="$(sed -n 's/^Exec=//p' "$entry")"
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not the installed program"
grep -qx "Icon=$id" "$entry" || fail "Icon= is not $id"

# Every library the program links to must come from a package it depends on.
depends="$(dpkg-deb -f "$deb" Depends)"
depends_on() {
    tr ',' '\n' <<<"$depends" | awk '{ print $1 }' | grep -qxF "$1"
}
declare -A resolved
while read -r name _ path _; do
    resolved[$name]="$path"
done < <(ldd "$root/usr/bin/Pellory_Small" | grep '=>')
for library in $(objdump -p "$root/usr/bin/Pellory_Small" | awk '/NEEDED/ { print $2 }'); do
    path="${resolved[$library]:-}"
    [[ -n $path && $path != not ]] || fail "$library is not found on this system"
    # dpkg knows a library under /lib or /usr/lib, whichever its package ships.
    owner="$(dpkg -S "$path" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null \
        || dpkg -S "/usr$path" 2>/dev/null)" || fail "no package ships $path"
    package="${owner%%:*}"
    depends_on "$package" || fail "$library ($package) is missing from Depends: $depends"
done
# Used without linking: the X11 platform plugin, and the font the layout is sized for.
for package in qt6-qpa-plugins fonts-dejavu-extra; do
    depends_on "$package" || fail "$package is missing from Depends: $depends"
done

# Recommended: what the beep needs to be heard as the desktop's alert sound.
recommends="$(dpkg-deb -f "$deb" Recommends)"
for package in libcanberra-pulse sound-theme-freedesktop pulseaudio; do
    tr ',|' '\n\n' <<<"$recommends" | awk '{ print $1 }' | grep -qxF "$package" \
        || fail "$package is missing from Recommends: $recommends"
done

# The packaged, stripped program starts, and a stop request ends it normally.
QT_QPA_PLATFORM=offscreen timeout --preserve-status -s TERM 3 "$root/usr/bin/Pellory_Small" \
    || fail "the installed program did not run and stop cleanly (status $?)"
echo "Package $(basename "$deb") installs as expected"
