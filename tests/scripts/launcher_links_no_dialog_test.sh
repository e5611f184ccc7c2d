#!/bin/sh
# The launcher's program holds no dialog code: it reads PATHS.USR through the run-wide reader and
# never shows a box, so nm finds neither the dialog engine nor the fatal exit in it. The shell's
# program, which has both, shows that the test finds them where they are.
set -u
launcher="$1"
shell="$2"
dialogs="velmora::RunDialog( velmora::FatalExit("

# Prints the names of $dialogs found in the program $1; fails when nm cannot read it.
dialogs_in() {
  symbols=$(nm -C "$1") || { echo "FAIL: nm could not read $1"; exit 1; }
  for name in $dialogs; do
    if echo "$symbols" | grep -qF "$name"; then printf '%s ' "$name"; fi
  done
}

found=$(dialogs_in "$launcher") || exit 1
[ -z "$found" ] || { echo "FAIL: $launcher holds $found"; exit 1; }
nm -C "$launcher" | grep -qF "velmora::ReadProgramPaths(" ||
  { echo "FAIL: $launcher has no ReadProgramPaths: is it the launcher?"; exit 1; }

found=$(dialogs_in "$shell") || exit 1
[ "$found" = "$dialogs " ] || { echo "FAIL: $shell holds only: $found"; exit 1; }
echo "PASS"
