#!/usr/bin/env bash
# Fails when an #include in src/ points the wrong way through the layers:
#   src/platform/  includes only its own headers;
#   src/tui/       includes only the platform's headers and its own;
#   above them, no file names a backend (platform/terminal/, platform/scripted/)
#   or includes a POSIX or terminal-library header.
# The system headers that count as POSIX are those outside the C and C++
# standard libraries: <unistd.h>, <fcntl.h>, <termios.h>, <poll.h>,
# <dirent.h>, <pwd.h>, <grp.h>, <dlfcn.h>, <langinfo.h>, <libgen.h>,
# <glob.h>, <fnmatch.h>, <regex.h>, <strings.h>, <sched.h>, <pthread.h>,
# <semaphore.h>, <spawn.h>, <syslog.h>, <utime.h>, <wordexp.h>, <netdb.h>,
# <ftw.h>, <iconv.h>, <aio.h>, <mqueue.h>, <nl_types.h>, and everything
# under sys/, arpa/ and netinet/. The terminal library's are <term.h>,
# <curses.h> and <ncurses.h>.
set -euo pipefail
cd "$(dirname "$0")/.."

POSIX_HEADER='^(unistd|fcntl|termios|poll|dirent|pwd|grp|dlfcn|langinfo|libgen|glob|fnmatch|regex|strings|sched|pthread|semaphore|spawn|syslog|utime|wordexp|netdb|ftw|iconv|aio|mqueue|nl_types|term|curses|ncurses)\.h$|^(sys|arpa|netinet)/'
BACKEND_HEADER='^platform/(terminal|scripted)/'

status=0
wrong() {
    echo "$1: #include $2: $3" >&2
    status=1
}

# Every include of the sources: file, then the included name with its
# delimiters ("app/x.h" or <unistd.h>).
includes() {
    grep -rHoE --include='*.h' --include='*.cpp' \
        '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*[">]' src |
        sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]*/ /'
}

while read -r file name; do
    layer=${file#src/}
    layer=${layer%%/*}
    inner=${name:1:${#name}-2}
    top=${inner%%/*}
    case "$name" in
    \"*)
        case "$layer" in
        platform) [ "$top" = platform ] || wrong "$file" "$name" "the platform includes nothing above it" ;;
        tui) [ "$top" = platform ] || [ "$top" = tui ] ||
                 wrong "$file" "$name" "the UI library includes only the platform and itself" ;;
        *) if [[ $inner =~ $BACKEND_HEADER ]]; then
               wrong "$file" "$name" "nothing above the platform knows which backend runs"
           fi ;;
        esac ;;
    \<*)
        if [ "$layer" != platform ] && [[ $inner =~ $POSIX_HEADER ]]; then
            wrong "$file" "$name" "nothing above the platform includes a POSIX header"
        fi ;;
    esac
done < <(includes)

[ $status -eq 0 ] && echo "Includes point down the layers."
exit $status
