#!/bin/sh
# scripts/install-deps for a user who is not root on a machine without sudo: it names the missing
# packages and the apt-get command to run as root, and fails, instead of "sudo: not found".
set -u
script="$1/scripts/install-deps"
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
# dpkg-query knows no package, id says an ordinary user; there is no sudo and no apt-get.
printf '#!/bin/sh\nexit 1\n' > "$stubs/dpkg-query"
printf '#!/bin/sh\necho 1000\n' > "$stubs/id"
chmod +x "$stubs/dpkg-query" "$stubs/id"
ln -s "$(command -v grep)" "$stubs/grep"
shell=$(command -v sh)

fail() {
  echo "FAIL: $1"
  echo "--- output, exit status $status:"
  echo "$out"
  exit 1
}
for set in run test; do
  out=$(PATH="$stubs" "$shell" "$script" "$set" 2>&1)
  status=$?
  [ "$status" -ne 0 ] || fail "$set: exit status 0 with packages missing"
  [ "$status" -ne 127 ] || fail "$set: a command was not found"
  case "$out" in *"not found"*) fail "$set: a command was not found" ;; esac
  packages="g++ cmake make libncurses-dev libcrypt-dev"
  [ "$set" = test ] && packages="$packages libgtest-dev libvterm-dev pkg-config clang ncurses-term dpkg-dev lintian mandoc groff-base man-db"
  echo "$out" | grep -qF "missing: $packages" || fail "$set: the missing packages are not named"
  echo "$out" | grep -qxF "    apt-get install -y $packages" || fail "$set: no apt-get command"
done
echo PASS
