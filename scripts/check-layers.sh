#!/usr/bin/env bash
# Fails when an #include in src/ points the wrong way through the layers.
# From the bottom up:
#   platform   the machine the program expects (video memory, keys, mouse,
#              clocks, DOS paths) and its two backends;
#   tui        the UI library: cells, windows, dialogs, the one wait;
#   model      the edited file, its record, the options, the configuration;
#   screen     the main screen and the record view;
#   features   search, tools, tabs, colours, help: one folder each, side by
#              side, none including another;
#   commands   the command loop and the commands it runs;
#   program    start-up, the command line, main.
# A folder includes its own headers and those of the layers below it, never
# one above or beside it, so no two folders include each other. Above the
# platform no file names a backend (platform/terminal/, platform/scripted/)
# or includes a system header other than the C and C++ standard libraries'
# (so no POSIX, Linux or terminal-library header); the generated version.h
# may be included anywhere. Above the platform only src/tui/keyboard.cpp
# calls the platform's input and frame functions (platIdle, platShowScreen,
# platKeyWaiting, platReadKey): every other wait goes through it.
# A project header is named from src/ down ("tui/window.h"); a name that
# climbs with .. is refused, since the rules could not see where it lands.
# Every file under src/ is read, whatever its extension.
# Usage: check-layers.sh [folder holding src/]  (default: this checkout)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# The C++ standard library's headers have no extension and no folder
# (<string>, <cstdio>); the C library's are these.
C_HEADER='^(assert|complex|ctype|errno|fenv|float|inttypes|iso646|limits|locale|math|setjmp|signal|stdalign|stdarg|stdatomic|stdbool|stddef|stdint|stdio|stdlib|stdnoreturn|string|tgmath|threads|time|uchar|wchar|wctype)\.h$'
CXX_HEADER='^[a-z_]+$'
BACKEND_HEADER='^platform/(terminal|scripted)/'

# Each folder's place in the order; folders of one place (the features) do
# not include each other.
declare -A RANK=(
    [platform]=0 [tui]=1 [model]=2 [screen]=3
    [search]=4 [tools]=4 [tabs]=4 [colours]=4 [help]=4
    [commands]=5 [program]=6
)
GENERATED_HEADER='version.h'

status=0
wrong() {
    echo "$1: #include $2: $3" >&2
    status=1
}

# Every include of the sources: file, then the included name with its
# delimiters ("model/x.h" or <unistd.h>).
includes() {
    grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*[">]' src |
        sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*/ /'
}

while read -r file name; do
    layer=${file#src/}
    layer=${layer%%/*}
    inner=${name:1:${#name}-2}
    top=${inner%%/*}
    case "$name" in
    \"*)
        if [[ $inner == *..* ]]; then
            wrong "$file" "$name" "name the header from src/ down, without .."
            continue
        fi
        if [ -z "${RANK[$layer]+set}" ]; then
            wrong "$file" "$name" "src/$layer/ has no place in the layer order (RANK in $0)"
        elif [ "$inner" = "$GENERATED_HEADER" ]; then
            [ "$layer" != platform ] || wrong "$file" "$name" "the platform includes nothing above it"
        elif [ -z "${RANK[$top]+set}" ]; then
            wrong "$file" "$name" "name a header from src/ down, in a folder of the layer order"
        elif [ "$top" != "$layer" ] && [ "${RANK[$top]}" -ge "${RANK[$layer]}" ]; then
            wrong "$file" "$name" "$layer may include only the layers below it (and itself), not $top"
        fi
        if [ "$layer" != platform ] && [[ $inner =~ $BACKEND_HEADER ]]; then
            wrong "$file" "$name" "nothing above the platform knows which backend runs"
        fi ;;
    \<*)
        if [ "$layer" != platform ] && ! [[ $inner =~ $CXX_HEADER || $inner =~ $C_HEADER ]]; then
            wrong "$file" "$name" "above the platform only the C and C++ standard headers"
        fi ;;
    esac
done < <(includes)

# The one wait: above the platform only the UI library's keyboard.cpp
# presents the frame and waits (waitForInput, pollKey, waitKey,
# presentFrame), so that no wait can leave the screen or the mouse unsent.
WAIT_OWNER=src/tui/keyboard.cpp
while IFS=: read -r file line _; do
    case "$file" in src/platform/* | "$WAIT_OWNER") continue ;; esac
    echo "$file:$line: only $WAIT_OWNER waits and presents the frame; use tui/keyboard.h" >&2
    status=1
done < <(grep -rnE '\bplat(Idle|ShowScreen|ReadKey|KeyWaiting)[[:space:]]*\(' src || true)

[ $status -eq 0 ] && echo "Includes point down the layers; every wait presents the frame."
exit $status
