#!/usr/bin/env bash
# The layer check on small trees: one include that breaks a rule each, which
# it must refuse, and a tree that keeps every rule, which it must pass.
set -uo pipefail
check="$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expectCode WANT FILE TEXT: the check on a tree whose only source is
# src/FILE, holding the line TEXT, must end in WANT (pass or fail).
expectCode() {
    local want=$1 file=$2 text=$3
    rm -rf "$work/src"
    mkdir -p "$work/src/$(dirname "$file")"
    printf '%s\n' "$text" >"$work/src/$file"
    if "$check" "$work" >/dev/null 2>&1; then got=pass; else got=fail; fi
    if [ "$got" != "$want" ]; then
        echo "src/$file with $text: expected $want, got $got" >&2
        failures=$((failures + 1))
    fi
}

# expect WANT FILE INCLUDE: the same for a source whose only line includes INCLUDE.
expect() { expectCode "$1" "$2" "#include $3"; }

# Refused: upwards, sideways between features, a backend, a system header,
# a climbing name, a folder outside the order.
expect fail tui/window.cpp '"model/editor_state.h"'
expect fail model/record_file.cpp '"screen/record_view.h"'
expect fail model/save_rule.cpp '"tui/../commands/navigation.h"'
expect fail screen/main_screen.cpp '"commands/command_loop.h"'
expect fail search/seek.cpp '"commands/navigation.h"'
expect fail search/seek.cpp '"tabs/tabs.h"'
expect fail tools/calculator.cpp '"help/help_viewer.h"'
expect fail commands/command_loop.cpp '"program/program.h"'
expect fail platform/file_io.cpp '"tui/keyboard.h"'
expect fail platform/file_io.cpp '"version.h"'
expect fail screen/record_view.cpp '"platform/terminal/tty.h"'
expect fail model/record_file.cpp '<unistd.h>'
expect fail extras/thing.cpp '"tui/window.h"'
# Kept: downwards, within a folder, the standard headers, the version.
expect pass program/program.cpp '"commands/command_loop.h"'
expect pass commands/command_loop.cpp '"search/seek.h"'
expect pass search/seek.cpp '"screen/record_view.h"'
expect pass tabs/tabs.cpp '"tabs/tabs.h"'
expect pass model/record_file.cpp '"tui/message_box.h"'
expect pass platform/terminal/tty.cpp '"platform/terminal/tty.h"'
expect pass platform/terminal/tty.cpp '<unistd.h>'
expect pass help/help_topics.cpp '"version.h"'
expect pass tui/window.cpp '<cstring>'

# The one wait: platIdle and the other input and frame calls belong to the
# platform and tui/keyboard.cpp alone.
expectCode fail commands/command_loop.cpp '    platIdle(WakeTime::never());'
expectCode fail search/seek.cpp '    platShowScreen();'
expectCode fail tui/message_box.cpp 'if (platKeyWaiting()) return platReadKey();'
expectCode pass tui/keyboard.cpp '    platIdle(wake);'
expectCode pass platform/terminal/terminal_input.cpp 'void platIdle(WakeTime wake) {'
expectCode pass commands/command_loop.cpp '    waitForInput(WakeTime::never());'

[ $failures -eq 0 ] && echo "The layer check refuses every wrong include and passes the right ones."
exit $(( failures > 0 ))
