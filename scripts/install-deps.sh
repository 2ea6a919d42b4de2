#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the package and the window need, for
# Debian 12 (bookworm), the release these package names are for. Does nothing (and never touches
# apt) when every package is already there; on another system with something missing it stops
# and says what to install.
set -euo pipefail
release="Debian 12 (bookworm)"
packages=(
  cmake ninja-build g++ make pkg-config
  libsqlite3-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libbullet-dev libtinygltf-dev
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libstb-dev libimgui-dev
  xvfb xauth xdotool x11-utils libgl1-mesa-dri libglx-mesa0 mesa-utils fonts-dejavu-core
  sox python3 python3-jsonschema
  clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils
)
missing=()
if command -v dpkg-query >/dev/null; then
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
else
  missing=("${packages[@]}")
fi
[ ${#missing[@]} -eq 0 ] && exit 0

os_id="" os_version="" os_name="an unknown system"
if [ -r /etc/os-release ]; then
  # shellcheck disable=SC1091
  . /etc/os-release
  os_id=${ID:-} os_version=${VERSION_ID:-} os_name=${PRETTY_NAME:-$os_id $os_version}
fi
if [ "$os_id" != debian ] || [ "$os_version" != 12 ]; then
  echo "scripts/install-deps.sh installs packages for $release; this machine is $os_name." >&2
  echo "Install these (or your system's packages of the same libraries) by hand, then run again:" >&2
  echo "  ${missing[*]}" >&2
  exit 1
fi
echo "installing for $release: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
