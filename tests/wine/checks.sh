# Shared by the scripts that look at the Windows program from outside: its
# caption, and how a check says what it saw. inspect needs $wininspect.

caption="Maldrec教材  Pellory"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# expect WHAT SEEN EXPECTED
expect() {
    [ "$2" = "$3" ] || fail "$1: $2, not $3"
    echo "ok: $1: $2"
}
inspect() { wine "$wininspect" "$@"; }
