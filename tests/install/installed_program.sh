#!/usr/bin/env bash
# Installs the build into a temporary prefix, marks the whole installation read-only and starts
# the installed program offscreen as an ordinary user: the shop's database, backup folder and
# templates must be made in that user's data folder and nothing written into the installation.
# Usage: installed_program.sh <build folder>
set -euo pipefail
build="$1"
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/run.log" ] && cat "$work/run.log" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/ykt bin/ykt-xls-reader share/applications/ykt.desktop \
         share/icons/hicolor/16x16/apps/ykt.png share/icons/hicolor/256x256/apps/ykt.png \
         "share/ykt/数据导入模版/会员资料.xls" "share/ykt/数据导入模版/商品资料.xls" \
         share/ykt/manual/index.html; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
grep -qx 'Name=悦客通 美容美发版' "$prefix/share/applications/ykt.desktop" || fail "desktop entry name"
grep -qx 'Categories=Office;' "$prefix/share/applications/ykt.desktop" || fail "desktop entry category"

chmod -R a-w "$prefix"
chmod 755 "$work"
home="$work/home"
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
# root may write anywhere; the program should run as the shop's ordinary user does.
run_as=()
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
  chown -R 65534:65534 "$home"
  run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
listing_before=$(cd "$prefix" && find . | sort)

env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/.local/share" \
  XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" \
  QT_QPA_PLATFORM=offscreen "${run_as[@]}" "$prefix/bin/ykt" >"$work/run.log" 2>&1 &
pid=$!

data="$home/.local/share/ykt"
db="$data/YKTData1.mdb"
# The login dialog waits for a password; by then the database has been made and opened.
for _ in $(seq 1 100); do
  [ -f "$db" ] && [ -f "$db.lock" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended early"
  sleep 0.2
done
[ -f "$db" ] || fail "no database in the user's data folder"
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the program ended after making its database"
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""

[ "$(sqlite3 "$db" "SELECT yhmc FROM yhsz")" = "系统管理员" ] || fail "the database was not made from the schema"
[ "$(sqlite3 "$db" "PRAGMA integrity_check")" = "ok" ] || fail "the database is damaged"
[ -d "$data/数据备份库" ] || fail "no backup folder"
cmp -s "$data/数据导入模版/会员资料.xls" "$prefix/share/ykt/数据导入模版/会员资料.xls" || fail "templates not copied"
[ -w "$data/数据导入模版/会员资料.xls" ] || [ "$(id -u)" -eq 0 ] || fail "template copy not writable"
[ "$(stat -c %u "$db")" = "$(stat -c %u "$home")" ] || fail "the database does not belong to the user"
[ "$listing_before" = "$(cd "$prefix" && find . | sort)" ] || fail "files were written into the installation"
if grep -qi "readonly\|read-only\|qt.qpa" "$work/run.log"; then fail "errors on the way"; fi
echo "installed program made its data in $data"
