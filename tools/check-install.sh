#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, validates what the installation
# adds with Debian's own validators, builds the installed sample project with
# the installed quillory-build, and makes and checks the Debian package.
# Usage: bash tools/check-install.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr >/dev/null
root="$stage/root/usr"
share="$root/share"
desktop-file-validate "$share/applications/org.quillory.Quillory.desktop"
appstreamcli validate --no-net "$share/metainfo/org.quillory.Quillory.metainfo.xml"
xmllint --noout "$share/mime/packages/quillory.xml"
# The MIME database tool itself reads the package; a type it cannot parse fails here.
cp -r "$share/mime" "$stage/mime"
update-mime-database "$stage/mime"
grep -q 'application/x-quillory-project' "$stage/mime/types"
for size in 16 22 24 32 48 64 128 256; do
  test -s "$share/icons/hicolor/${size}x${size}/apps/quillory.png"
done
test -s "$share/icons/hicolor/scalable/apps/quillory.svg"
test -s "$share/man/man1/quillory-build.1.gz"

# The installed program on the installed sample.
"$root/bin/quillory-build" "$share/quillory/examples/guide.qlp" --html "$stage/html"
test -s "$stage/html/guide.hhp"

# The Debian package.
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/quillory_*.deb | head -n 1)
dpkg-deb --info "$deb" >/dev/null
lintian --fail-on error "$deb"
echo "install and package checked: $deb"
