#!/usr/bin/env bash
# Installs the build under a scratch prefix and checks it is laid out as a Linux program: both
# programs, the desktop entry naming them and the icon, the documents, and the version the
# programs print heading the changelog.
#
#   install.sh BUILD_DIR PREFIX
set -u
build=$1 prefix=$2
fail() {
    echo "install: $*" >&2
    exit 1
}
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; fail "cmake --install failed"; }
for file in bin/tenfold bin/tenfold-save; do
    [ -x "$prefix/$file" ] || fail "no $file"
done
desktop=$prefix/share/applications/tenfold.desktop
icon=$prefix/share/icons/hicolor/256x256/apps/tenfold.png
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=tenfold' "$desktop" && grep -qx 'Icon=tenfold' "$desktop" ||
    fail "the desktop entry does not start tenfold with its icon"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "desktop entry"; fi
[ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "no PNG icon at $icon"
for doc in LICENSE CHANGELOG.md README.md; do
    [ -f "$prefix/share/doc/tenfold/$doc" ] || fail "no $doc"
done
version=$("$prefix/bin/tenfold" --version) || fail "the installed game does not start"
[ "$("$prefix/bin/tenfold-save" --version)" = "tenfold-save ${version#tenfold }" ] || fail "versions differ"
grep -qx "## ${version#tenfold }" "$prefix/share/doc/tenfold/CHANGELOG.md" ||
    fail "CHANGELOG.md has no entry for ${version#tenfold }"
echo "install: $version under $prefix"
