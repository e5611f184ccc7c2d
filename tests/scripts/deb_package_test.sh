#!/bin/sh
# The Debian package built from the test build's programs: what it holds, that lintian finds no
# error in it, and that the programs unpacked into a root of their own run from there.
# Arguments: the source folder and the build folder.
set -u
src="$1"
build="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $1"
  failures=$((failures + 1))
}

deb=$("$src/scripts/make-deb" "$build" "$work" 2> "$work/make-deb.err") || {
  echo "FAIL: make-deb: $(cat "$work/make-deb.err")"
  exit 1
}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "velmora_${version}_${arch}.deb" ] || fail "named $(basename "$deb")"
[ "$arch" = "$(dpkg --print-architecture)" ] || fail "architecture $arch"

dpkg-deb -c "$deb" | awk '{print $1, $2, $NF}' > "$work/contents"
for path in ./usr/bin/velmora ./usr/bin/velmora-shell ./usr/bin/velmora-check ./usr/bin/velmora-keys \
            ./usr/bin/velmora-screen; do
  grep -qx -- "-rwxr-xr-x root/root $path" "$work/contents" || fail "no program $path owned by root, mode 755"
done
for path in ./usr/share/man/man1/velmora.1.gz ./usr/share/man/man1/velmora-shell.1.gz \
            ./usr/share/man/man1/velmora-check.1.gz ./usr/share/man/man1/velmora-keys.1.gz \
            ./usr/share/man/man1/velmora-screen.1.gz ./usr/share/man/man5/velmora.def.5.gz \
            ./usr/share/velmora/VELMORA.DEF ./usr/share/velmora/VELMORA.HLP ./usr/share/velmora/SYSTEM.HLP \
            ./usr/share/doc/velmora/copyright ./usr/share/doc/velmora/changelog.Debian.gz; do
  grep -qx -- "-rw-r--r-- root/root $path" "$work/contents" || fail "no file $path owned by root, mode 644"
done
grep -q velmora-dialogs "$work/contents" && fail "the demonstration is in the package"

depends=$(dpkg-deb -f "$deb" Depends)
# The C library, libcrypt and curses (the terminfo part at least; the rest as linked).
for library in libc6 libcrypt1 'libncursesw6\|libtinfo6'; do
  echo "$depends" | grep -q "\b\($library\)\b" || fail "Depends lacks $library: $depends"
done

# lintian: no error (its warnings are listed in the output for the log).
lintian --fail-on error "$deb" > "$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
cat "$work/lintian"

# Unpacked into a root of its own, the programs run from there.
root="$work/root"
dpkg-deb -x "$deb" "$root"
out=$("$root/usr/bin/velmora" --version 2>&1) || fail "velmora --version failed: $out"
[ "$out" = "velmora (Velmora) ${version%-*}" ] || fail "velmora --version says: $out"
out=$("$root/usr/bin/velmora-check" "$root/usr/share/velmora/VELMORA.DEF" 2>&1) ||
  fail "velmora-check on the packaged example menu: $out"
echo "$out" | grep -q "menus, " || fail "velmora-check printed no summary: $out"
# The pages were compressed as policy asks: best compression, no name or time stamp inside.
for page in "$root"/usr/share/man/man*/*.gz; do
  gzip -t "$page" || fail "$page is no gzip file"
  # Magic, deflate, no flags (no name), time 0, extra flags 2 (best compression).
  header=$(od -An -tx1 -N9 "$page" | tr -d ' \n')
  [ "$header" = 1f8b08000000000002 ] || fail "$page: header $header (not gzip -9n)"
  zcat "$page" | cmp -s - "$src/man/$(basename "${page%.gz}")" || fail "$page differs from man/"
done
zcat "$root/usr/share/doc/velmora/changelog.Debian.gz" | head -1 | grep -qF "velmora ($version)" ||
  fail "the changelog does not start at $version"

[ "$failures" -eq 0 ] || exit 1
echo PASS
