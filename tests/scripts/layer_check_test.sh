#!/bin/sh
# cmake/layers.cmake on the repository passes; on copies of it, each with one fault put in, it
# fails and names the fault: an include that runs back up, an include of a folder the library
# does not link, a link no code uses, a program not in the table, a test in the wrong folder.
set -u
root="$1"
cmake=${CMAKE_COMMAND:-cmake}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $1"
  echo "--- output, exit status $status:"
  echo "$out"
  exit 1
}
check() {
  out=$("$cmake" -DVELMORA_ROOT="$1" -P "$1/cmake/layers.cmake" 2>&1)
  status=$?
}
# A fresh copy of the sources and the table in $work/tree.
fresh() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree"
  cp -R "$root/src" "$root/cmake" "$work/tree/"
  mkdir -p "$work/tree/tests"
  cp -R "$root/tests/menus" "$work/tree/tests/"
}

check "$root"
[ "$status" -eq 0 ] || fail "the repository itself does not pass"

# name | file to change | the line added to it (in the table: put in place of the folder's line)
# | what the message must say
while IFS='|' read -r name file line expected; do
  fresh
  if [ "$file" = cmake/layers.cmake ]; then
    # The line takes the place of the table's line for the same folder.
    key=${line%% *}
    sed -i "s|^$key .*|$line|" "$work/tree/$file"
    grep -qxF "$line" "$work/tree/$file" || { echo "FAIL: $name: no table line for $key"; exit 1; }
  else
    printf '%s\n' "$line" >> "$work/tree/$file"
  fi
  check "$work/tree"
  [ "$status" -ne 0 ] || fail "$name: the check passed"
  echo "$out" | grep -qF "$expected" || fail "$name: the message does not say \"$expected\""
done <<'CASES'
the console includes the shell|src/console/screen.cpp|#include "shell/startup.h"|src/console/screen.cpp includes shell/, which velmora_console does not link
the menus include the set-up screen|src/menus/menu_box.h|#include "shell/setup_screen.h"|src/menus/menu_box.h includes shell/, which velmora_menus does not link
the launcher includes a dialog|src/launcher/launcher.cpp|#include "dialogic/dialogic.h"|src/launcher/launcher.cpp includes dialogic/, which velmora_launcher does not link
a program includes more than it links|src/programs/velmora.cpp|#include "shell/startup.h"|src/programs/velmora.cpp includes shell/, which the program velmora does not link
a link that runs back up|cmake/layers.cmake|set(VELMORA_LINKS_console platform shell)|console links shell, which is not a layer below it
a link no code uses|cmake/layers.cmake|set(VELMORA_LINKS_windows console platform dialogic)|velmora_windows links dialogic, which none of its files includes
a test in the wrong folder|tests/menus/find_entry_line_test.cpp|#include "help/autohelp.h"|tests/menus/find_entry_line_test.cpp includes help/, which velmora_menus does not bring
CASES

fresh
printf 'int main() {}\n' > "$work/tree/src/programs/velmora_new.cpp"
check "$work/tree"
[ "$status" -ne 0 ] || fail "a program without a line in the table passed"
echo "$out" | grep -qF "src/programs/velmora_new.cpp has no line" || fail "the new program is not named"
echo "PASS"
