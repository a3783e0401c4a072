#!/usr/bin/env bash
# scripts/setup without root and without sudo: it installs nothing, names the missing packages of
# the chosen set and the apt-get command for them, and fails. The runtime set asks for no
# compiler and the build set for no test tool.
# Usage: setup_script.sh <source folder>
set -euo pipefail
source_dir="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Only these commands exist: no sudo, no apt-get. dpkg-query reports every package missing.
mkdir "$work/bin"
for c in grep id; do ln -s "$(command -v $c)" "$work/bin/$c"; done
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod -R a+rX "$work"
run_as=()
[ "$(id -u)" -eq 0 ] && run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)

for set in runtime build test; do
  status=0
  "${run_as[@]}" env -i PATH="$work/bin" /bin/bash "$source_dir/scripts/setup" "$set" \
    >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "$set: exit status $status"
  grep -q "missing" "$work/err" || fail "$set: no list of missing packages"
  command_line=$(grep "apt-get install" "$work/err") || fail "$set: no apt-get command"
  echo "$set: $command_line"
  grep -q "libqt6widgets6" <<<"$command_line" || fail "$set: runtime library not named"
  case "$set" in
    runtime) ! grep -qE "cmake|qt6-base-dev|libgtest|xvfb|-dev\b" <<<"$command_line" || fail "runtime asks for build tools" ;;
    build) grep -q "qt6-base-dev" <<<"$command_line" || fail "build set lacks Qt headers"
           ! grep -qE "libgtest|xvfb|xdotool" <<<"$command_line" || fail "build asks for test tools" ;;
    test) grep -q "libgtest-dev" <<<"$command_line" && grep -q "xvfb" <<<"$command_line" || fail "test set incomplete" ;;
  esac
done
