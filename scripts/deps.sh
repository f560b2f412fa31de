#!/usr/bin/env bash
# Installs the Debian packages that Kestro builds, runs and tests with.
# Idempotent: packages already present are skipped, and apt is not touched
# at all when nothing is missing.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # tests, benchmarks, fuzzing
  libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev llvm-14
  # screen, drawing, fonts
  libsdl2-dev libcairo2-dev libfontconfig-dev libfreetype-dev
  libx11-dev
  fonts-dejavu-core fonts-liberation2
  libgl-dev libgl1-mesa-dri mesa-common-dev libegl-dev libegl-mesa0 libglu1-mesa-dev
  # modelling kernel and exchange
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev
  libocct-data-exchange-dev
  # images, compression, 3D mouse
  libfreeimage-dev zlib1g-dev libspnav-dev
  # headless display and looking at what we draw
  xvfb xauth xdotool imagemagick poppler-utils time
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "deps: installing ${missing[*]}"
SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
