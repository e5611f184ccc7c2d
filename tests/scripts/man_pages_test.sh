#!/bin/sh
# The manual pages: each renders without a warning (mandoc's lint, groff through man), each
# program's --help options and variables are in its page, the definition file page's example
# menu loads cleanly, and the README's tables name every page.
# Arguments: the source folder and the folder of the built programs.
set -u
# The menus written here are their owner's alone, as the shell wants, whatever the umask.
umask 022
src="$1"
bin="$2"
man="$src/man"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}
# A page's source with the escapes that matter here undone, so that words can be looked for.
plain() {
  sed -e 's/\\-/-/g' -e 's/\\(aq/'"'"'/g' -e 's/\\e/\\/g' -e 's/\\(dq/"/g' -e 's/\\&//g' "$1"
}

pages="velmora.1 velmora-shell.1 velmora-check.1 velmora-keys.1 velmora-screen.1 velmora.def.5"
# Every installed program has its page.
for program in "$src"/src/programs/*.cpp; do
  name=$(basename "$program" .cpp | tr _ -)
  [ "$name" = velmora-dialogs ] && continue
  [ -f "$man/$name.1" ] || fail "$name has no page"
done

for page in $pages; do
  [ -f "$man/$page" ] || { fail "$page is missing"; continue; }
  out=$(mandoc -T lint -W warning "$man/$page" 2>&1) && [ -z "$out" ] || fail "$page: mandoc -T lint: $out"
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man/$page" 2>&1 >/dev/null)
  [ -z "$out" ] || fail "$page: man --warnings: $out"
  name=${page%.*}
  section=${page##*.}
  grep -qF "\`$name($section)\`" "$src/README.md" || fail "the README does not name $name($section)"
done

# The options and variables each program's --help names.
for program in velmora velmora-check; do
  "$bin/$program" --help > "$work/help" 2>&1 || fail "$program --help failed"
  plain "$man/$program.1" > "$work/page"
  words=$(grep -oE '(^|[][ (|,])--?[a-z][a-z-]*' "$work/help" | sed 's/^[][ (|,]//' | sort -u)
  words="$words $(grep -oE '\b(VELM[A-Z0-9]*|LANG|LC_[A-Z]+|SSH_[A-Z_]+)\b' "$work/help" | sort -u)"
  [ -n "$words" ] || fail "$program --help names nothing"
  for word in $words; do
    grep -qF -- "$word" "$work/page" || fail "$program.1 lacks $word, which $program --help names"
  done
done
# The shell's words have no --help: its HELP screen lists some, the page all.
plain "$man/velmora-shell.1" > "$work/page"
for word in DEBUG IGNOREAUTO NOFILL HELP CANCEL; do
  grep -qx -- "\.B $word" "$work/page" || fail "velmora-shell.1 lacks the word $word"
done

# The example menu of velmora.def(5) is one the shell loads without a message or warning.
plain "$man/velmora.def.5" | sed -n '/^\.EX$/,/^\.EE$/p' | sed '1d;$d' > "$work/TOOLS.DEF"
[ -s "$work/TOOLS.DEF" ] || fail "velmora.def.5 has no example"
"$bin/velmora-check" "$work/TOOLS.DEF" > "$work/report" 2>&1 || fail "the example does not load: $(cat "$work/report")"
grep -q "warning" "$work/report" && fail "the example is warned about: $(cat "$work/report")"
for kind in MAXDEFS= '\$' '!AUTO!' DEF '%' '%-' HI= '!' '+' '&' '?' REQUIRED NOTREQUIRED OKBOX= YORN= \
            PASS= SCROLLBOX= LOADFILE= @ ABORT "'"; do
  grep -q "^$kind" "$work/TOOLS.DEF" || fail "the example has no line $kind"
done

[ "$failures" -eq 0 ] || exit 1
echo PASS
