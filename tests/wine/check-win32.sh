#!/usr/bin/env bash
# The 32-bit Windows files, read as a user's Windows reads them, beside the tests that run
# them under Wine (the 32-bit build folder's windows tests): what is in them, byte for byte,
# and what they import, which no run under Wine shows. Nothing here is run: the files are
# read with MinGW's objdump, icoutils' wrestool and icotool, 7-Zip and unzip.
#
#   check-win32.sh FOLDER FOLDER64
#
# FOLDER is a 32-bit build folder (PELLORY_WINDOWS_ARCH=i686) whose packages are made
# (scripts/package-windows FOLDER); FOLDER64 a 64-bit one with its packages, which the test
# windows_packages installs and runs under Wine: the 32-bit files are held to those.
#
#   the executable  a PE32 program for i386; it imports only DLLs every Windows has (the
#                   64-bit one too); it carries exactly its resources: MAINICON with the five
#                   images of res/Pellory_Small.ico, the version VERSION of project(), the
#                   window's description and pictures byte for byte, and the manifest asking
#                   for the version-6 common controls for any processor or x86, to run as
#                   invoker, byte for byte res/Pellory_Small.manifest
#   the zip         exactly the executable, the README and the licence (LICENSE), as built
#   the installer   a PE32 program for i386, as the uninstaller it writes; it holds the files
#                   the 64-bit installer holds, the executable, the README and the licence as
#                   built
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: check-win32.sh FOLDER FOLDER64" >&2; exit 2; }
dir="$(realpath -m "$1")" dir64="$(realpath -m "$2")"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# What a Windows of any width has, in lower case: nothing else may be imported, for the
# executable is shipped alone.
system_dlls=(comctl32.dll gdi32.dll imm32.dll kernel32.dll msimg32.dll msvcrt.dll user32.dll uxtheme.dll
    winmm.dll)
# The resources, TYPE/NAME: the icon's images (RT_ICON) and their group (RT_GROUP_ICON), the
# version (RT_VERSION), the manifest (RT_MANIFEST), and the window's description and pictures
# (RT_RCDATA), each from its file in the source tree.
resources=(3/1 3/2 3/3 3/4 3/5 14/MAINICON 16/1 24/1 10/forms/TForm9 10/res/portrait.png
    10/res/running_man.gif)
rcdata=(forms/TForm9=src/ufPellory.form res/portrait.png=res/portrait.png
    res/running_man.gif=res/running_man.gif)

for tool in x86_64-w64-mingw32-objdump wrestool icotool 7z unzip iconv; do
    command -v "$tool" >/dev/null \
        || fail "no $tool: scripts/build-windows (unzip: scripts/package-windows) installs it"
done
# present FILE HOW: FILE is there, or HOW makes it.
present() { [ -s "$1" ] || fail "no $1: $2"; }
cache="$dir/CMakeCache.txt"
present "$cache" "set the folder up with PELLORY_WINDOWS_ARCH=i686 scripts/build-windows $1"
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")"
[ -n "$version" ] || fail "$cache names no CMAKE_PROJECT_VERSION"
exe="$dir/Pellory_Small.exe"
zip="$dir/Pellory_Small-$version-win32.zip"
installer="$dir/Pellory_Small-$version-win32-setup.exe"
exe64="$dir64/Pellory_Small.exe"
installer64="$dir64/Pellory_Small-$version-win64-setup.exe"
present "$exe" "build it with scripts/build-windows $1"
for file in "$zip" "$installer"; do present "$file" "make it with scripts/package-windows $1"; done
present "$exe64" "build it with scripts/build-windows $2"
present "$installer64" "make it with scripts/package-windows $2"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
objdump() { x86_64-w64-mingw32-objdump "$@"; }
same() {
    cmp -s "$2" "$3" || fail "$1 differs from $3"
    echo "ok: $1 is $3"
}

# pe32 WHAT FILE: FILE is a PE32 program for i386, as objdump reads its headers.
pe32() {
    local headers
    headers="$(objdump -f "$2" 2>&1)" || fail "$1: objdump cannot read $2: $headers"
    headers="$(sed -n 's/.*file format //p; s/^architecture: \([^,]*\),.*/\1/p' <<<"$headers")"
    expect "$1's format and processor" "$(paste -sd ' ' <<<"$headers")" "pei-i386 i386"
}

echo "== the executable"
pe32 "the executable" "$exe"
# imports WHAT FILE: FILE imports system DLLs only.
imports() {
    local dlls dll
    dlls="$(objdump -p "$2" | sed -n 's/^\tDLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)" \
        || fail "$1: objdump cannot read $2"
    [ -n "$dlls" ] || fail "$1 imports nothing, as objdump reads it"
    for dll in $dlls; do
        [[ " ${system_dlls[*]} " == *" $dll "* ]] \
            || fail "$1 imports $dll, which is not among the DLLs every Windows has"
    done
    echo "ok: $1 imports only system DLLs:" $dlls
}
imports "the executable" "$exe"
imports "the 64-bit executable" "$exe64"

# wrestool lists a resource as --type=3 --name=1 --language=1033 [...], names in capitals.
listing="$(wrestool -l "$exe")" || fail "wrestool cannot read $exe"
found="$(sed -n "s/^--type=\([0-9]*\) --name='\{0,1\}\([^' ]*\)'\{0,1\} .*/\1\/\2/p" <<<"$listing")"
expect "resources" "$(sort <<<"$found" | paste -sd ' ')" \
    "$(printf '%s\n' "${resources[@]^^}" | sort | paste -sd ' ')"
# One language throughout, US English, that of the version's strings.
expect "the resources' languages" \
    "$(sed -n 's/.* --language=\([0-9]*\) .*/\1/p' <<<"$listing" | sort -u | paste -sd ' ')" 1033
# resource TYPE NAME FILE: the resource's bytes into FILE; wrestool says nothing of one it
# does not find.
resource() {
    wrestool -x --raw --type="$1" --name="${2^^}" "$exe" >"$3" || fail "wrestool cannot read $1/$2"
    [ -s "$3" ] || fail "no resource $1/$2"
}

# The group as an .ico, which wrestool pads with zeros after the last image.
wrestool -x --type=14 --name=MAINICON "$exe" >"$scratch/MAINICON.ico" \
    || fail "wrestool cannot read MAINICON"
images="$(icotool -l "$scratch/MAINICON.ico")" || fail "icotool cannot read MAINICON as an icon"
expect "MAINICON's images" \
    "$(sed 's/.* --width=\([0-9]*\) --height=\([0-9]*\) --bit-depth=\([0-9]*\) .*/\1x\2@\3/' <<<"$images" \
        | paste -sd ' ')" \
    "256x256@32 48x48@32 32x32@32 24x24@32 16x16@32"
ico="$top/res/Pellory_Small.ico"
cmp -s -n "$(stat -c %s "$ico")" "$scratch/MAINICON.ico" "$ico" \
    || fail "MAINICON's images differ from $ico"
echo "ok: MAINICON's images are $ico"

# VS_VERSIONINFO: its fixed part after the key VS_VERSION_INFO, at byte 40, begins with a
# signature and then the file's and the product's versions, each as two numbers of 32 bits
# whose halves of 16 bits are the parts, the higher first.
resource 16 1 "$scratch/version"
expect "the version's signature" \
    "$(od -An -tx4 --endian=little -j40 -N4 "$scratch/version" | tr -d ' ')" feef04bd
expect "the fixed version" \
    "$(od -An -tu2 --endian=little -j48 -N16 "$scratch/version" \
        | awk '{ print "file=" $2 "." $1 "." $4 "." $3 " product=" $6 "." $5 "." $8 "." $7 }')" \
    "file=$version product=$version"
# The strings, each a key of UTF-16 and its value after the next NULs.
strings="$(iconv -f UTF-16LE -t UTF-8 "$scratch/version" | tr '\0' '\n' \
    | awk 'key != "" && $0 != "" { print key "=" $0; key = "" }
           match($0, /(File|Product)Version$/) { key = substr($0, RSTART) }' | paste -sd ' ')" \
    || fail "the version's strings cannot be read as UTF-16"
expect "the version's strings" "$strings" "FileVersion=$version ProductVersion=$version"

for pair in "${rcdata[@]}"; do
    resource 10 "${pair%%=*}" "$scratch/rcdata"
    same "resource ${pair%%=*}" "$scratch/rcdata" "$top/${pair#*=}"
done

# The manifest, an element a line; attribute NAME: the value of NAME in the element read.
resource 24 1 "$scratch/manifest"
elements="$(tr -s ' \n' ' ' <"$scratch/manifest" | grep -o '<[a-zA-Z][^>]*>')" \
    || fail "the manifest holds no XML element"
attribute() { sed -n "s/.* $1=\"\([^\"]*\)\".*/\1/p"; }
controls="$(grep '^<assemblyIdentity .*name="Microsoft.Windows.Common-Controls"' <<<"$elements")" \
    || fail "the manifest asks for no Microsoft.Windows.Common-Controls"
expect "the common controls' version" "$(attribute version <<<"$controls")" 6.0.0.0
architecture="$(attribute processorArchitecture <<<"$controls")"
[[ "$architecture" =~ ^(\*|x86)$ ]] \
    || fail "the common controls' processorArchitecture: \"$architecture\", not \"*\" or \"x86\""
echo "ok: the common controls' processorArchitecture: $architecture"
expect "the execution level" \
    "$(grep '^<requestedExecutionLevel ' <<<"$elements" | attribute level)" asInvoker
same "the manifest" "$scratch/manifest" "$top/res/Pellory_Small.manifest"

echo "== the zip"
expect "the zip's files" "$(unzip -Z1 "$zip" | LC_ALL=C sort | paste -sd ' ')" \
    "LICENSE Pellory_Small.exe README.md"
unzip -q -d "$scratch/zip" "$zip" || fail "unzip cannot unpack $zip"
same "the zip's Pellory_Small.exe" "$scratch/zip/Pellory_Small.exe" "$exe"
same "the zip's README.md" "$scratch/zip/README.md" "$top/README.md"
same "the zip's LICENSE" "$scratch/zip/LICENSE" "$top/LICENSE"

echo "== the installer"
pe32 "the installer" "$installer"
# 7-Zip names the files an NSIS installer writes, the uninstaller among them, and its
# plug-ins ($PLUGINSDIR).
files() {
    7z l -ba -slt "$1" >"$scratch/listing" || fail "7-Zip cannot read $1"
    sed -n 's/^Path = //p' "$scratch/listing" | sort | paste -sd ' '
}
listed="$(files "$installer")"
listed64="$(files "$installer64")"
expect "the installer's files" "$listed" "$listed64"
7z e -y -o"$scratch/setup" "$installer" Pellory_Small.exe README.md LICENSE Uninstall.exe >/dev/null \
    || fail "7-Zip cannot unpack $installer"
same "the installer's Pellory_Small.exe" "$scratch/setup/Pellory_Small.exe" "$exe"
same "the installer's README.md" "$scratch/setup/README.md" "$top/README.md"
same "the installer's LICENSE" "$scratch/setup/LICENSE" "$top/LICENSE"
pe32 "the uninstaller" "$scratch/setup/Uninstall.exe"
