#!/bin/sh
# Starts an installed quorvan under Xvfb with an accessibility bus and drives
# it with window_check.py. Usage: run_window.sh PROGRAM USER_DATA_FOLDER
# HOME and XDG_DATA_HOME come from the caller. Exits 77 (skipped) when the
# tools are missing; scripts/install-deps.sh installs them.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
QUORVAN_USER_DIMENS="$2/Dimens.txt"
export QUORVAN_USER_DIMENS
exec sh "$here/../atspi/run.sh" "$1" "$here/window_check.py"
