#!/bin/sh
# velmora-check --hash-password reading the password from standard input (no terminal).
set -u
# The menus written here are their owner's alone, as the shell wants, whatever the umask.
umask 022
check="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
  echo "FAIL: $1"
  exit 1
}

printf 'Open Sesame\n' | "$check" --hash-password > "$dir/out" 2> "$dir/err" || fail "status $? for a good password: $(cat "$dir/err")"
[ "$(wc -l < "$dir/out")" -eq 1 ] || fail "not one line: $(cat "$dir/out")"
grep -Eq '^PASS=\$[a-z0-9]+\$[./0-9A-Za-z$=,]+$' "$dir/out" || fail "not a PASS= line with a hash: $(cat "$dir/out")"
grep -q 'Open Sesame' "$dir/out" "$dir/err" && fail "the password shows"
[ -s "$dir/err" ] && fail "something on standard error: $(cat "$dir/err")"

# The same password again: another salt.
printf 'Open Sesame\r\n' | "$check" --hash-password > "$dir/again" || fail "CR LF line refused"
cmp -s "$dir/out" "$dir/again" && fail "the same hash twice: no fresh salt"

# The line pasted into a menu: velmora-check takes it for a hash (no warning).
{ printf 'DEF\n%%Tools\n%%Secret\n'; cat "$dir/out"; printf '+echo open\n'; } > "$dir/MENU.DEF"
"$check" "$dir/MENU.DEF" > "$dir/report" || fail "the menu does not check: $(cat "$dir/report")"
grep -q warning "$dir/report" && fail "a warning for the hashed line: $(cat "$dir/report")"

for bad in '' ' leading blank' "$(printf 'euro \342\202\254')"; do
  printf '%s\n' "$bad" | "$check" --hash-password > "$dir/out" 2> "$dir/err"
  status=$?
  [ "$status" -eq 1 ] || fail "status $status for the password [$bad]"
  [ -s "$dir/out" ] && fail "a line for the password [$bad]"
  [ "$(wc -l < "$dir/err")" -eq 1 ] || fail "not one line of reason for [$bad]: $(cat "$dir/err")"
done
: | "$check" --hash-password 2> "$dir/err" && fail "no input, status 0"
"$check" --hash-password extra < /dev/null > /dev/null 2>&1
[ $? -eq 2 ] || fail "a word after --hash-password is not a usage error"
echo PASS
