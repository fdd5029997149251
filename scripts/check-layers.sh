#!/usr/bin/env bash
# Fails when an #include in src/ points the wrong way through the layers:
#   src/platform/  includes only its own headers;
#   src/tui/       includes only the platform's headers and its own;
#   above the platform (the UI library included), no file names a backend
#   (platform/terminal/, platform/scripted/) or includes a system header
#   other than the C and C++ standard libraries' (so no POSIX, Linux or
#   terminal-library header).
# A project header is named from src/ down ("tui/window.h"); a name that
# climbs with .. is refused, since the rules could not see where it lands.
# Every file under src/ is read, whatever its extension.
set -euo pipefail
cd "$(dirname "$0")/.."

# The C++ standard library's headers have no extension and no folder
# (<string>, <cstdio>); the C library's are these.
C_HEADER='^(assert|complex|ctype|errno|fenv|float|inttypes|iso646|limits|locale|math|setjmp|signal|stdalign|stdarg|stdatomic|stdbool|stddef|stdint|stdio|stdlib|stdnoreturn|string|tgmath|threads|time|uchar|wchar|wctype)\.h$'
CXX_HEADER='^[a-z_]+$'
BACKEND_HEADER='^platform/(terminal|scripted)/'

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
        case "$layer" in
        platform) [ "$top" = platform ] || wrong "$file" "$name" "the platform includes nothing above it" ;;
        tui) [ "$top" = platform ] || [ "$top" = tui ] ||
                 wrong "$file" "$name" "the UI library includes only the platform and itself" ;;
        esac
        if [ "$layer" != platform ] && [[ $inner =~ $BACKEND_HEADER ]]; then
            wrong "$file" "$name" "nothing above the platform knows which backend runs"
        fi ;;
    \<*)
        if [ "$layer" != platform ] && ! [[ $inner =~ $CXX_HEADER || $inner =~ $C_HEADER ]]; then
            wrong "$file" "$name" "above the platform only the C and C++ standard headers"
        fi ;;
    esac
done < <(includes)

[ $status -eq 0 ] && echo "Includes point down the layers."
exit $status
