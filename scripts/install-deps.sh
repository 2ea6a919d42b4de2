#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Does nothing (and never touches apt) when every package is already there.
set -euo pipefail
packages=(
  cmake ninja-build g++ make pkg-config
  libsqlite3-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libtinygltf-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev libimgui-dev
  xvfb xauth xdotool x11-utils libgl1-mesa-dri libglx-mesa0 mesa-utils fonts-dejavu-core
  sox python3
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
