#!/bin/sh
# Installs the Debian packages that building, running and testing the editor
# need, if any of them is missing. Runs apt-get through sudo when not root.
set -eu

packages="build-essential cmake pkg-config qt6-base-dev libgl-dev fonts-dejavu-core fonts-dejavu-extra libgtest-dev libgmock-dev libbenchmark-dev libxxhash-dev"
if [ "${1:-}" = "--ci" ]; then
  # The fuzz targets are built with clang and its libFuzzer runtime.
  packages="$packages clang libclang-rt-dev"
fi
if [ "${1:-}" = "--screenshots" ]; then
  # The README's pictures are taken on a virtual display with a window manager.
  packages="$packages xvfb xauth openbox"
fi

missing=""
for p in $packages; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "Installing:$missing"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
