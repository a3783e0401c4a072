#!/usr/bin/env bash
# Builds the Debian package and checks what it asks of the system: runtime libraries, fonts and
# Qt's SQLite driver, never a compiler, a header package or a test tool.
# Usage: package.sh <build folder>
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6printsupport6 libqt6sql6-sqlite libxlsxwriter4 libfreexl1 \
              fonts-wqy-microhei fonts-arphic-uming; do
  grep -q "\b$needed\b" <<<"$depends" || fail "does not depend on $needed"
done
# Package names alone, one a line.
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*)//; s/^ *//; s/ *$//' | sort -u)
while read -r name; do
  case "$name" in
    *-dev|cmake|g++*|gcc|gcc-[0-9]*|ninja-build|build-essential|pkg-config|xvfb|xdotool|imagemagick|sqlite3)
      fail "depends on $name" ;;
  esac
done <<<"$names"
files=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/ykt ./usr/share/applications/ykt.desktop ./usr/share/ykt/manual/index.html \
         ./usr/share/icons/hicolor/48x48/apps/ykt.png; do
  grep -qx -- "$f" <<<"$files" || fail "not packed: $f"
done
! grep -q "test_\|bench_\|ykt_mkdb" <<<"$files" || fail "test or build programs packed"
