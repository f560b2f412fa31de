#!/usr/bin/env bash
# Installs the Debian packages that Kestro builds, runs and tests with.
# Idempotent: packages already present are skipped, apt is not touched at
# all when nothing is missing, and the German locale is generated only once.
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
  # movies: Motion-JPEG and raw video in ".mov" files; sound notes decoded
  # and resampled
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  # speech output
  libespeak-ng-dev
  # the 2D constraint solver behind the sketches' constraint kit
  libslvs1-dev
  # palette pictures: SVG sources rendered to PNG at build time
  librsvg2-bin
  # PDF pictures pasted from other programs, rendered into cairo
  libpoppler-glib-dev
  # the photorenderer's ray casting (opened on the first render)
  libembree-dev
  # the German locale of the decimal-comma tests
  locales
  # headless display and looking at what we draw
  xvfb xauth xdotool imagemagick poppler-utils time
  # the DXF tests: fixtures written and our files audited by a second reader
  python3-ezdxf
  # the STL tests: our files checked by a second reader
  admesh
  # the stroke glyphs that tools/make_stick_font.py turns into "plotter.txt"
  # (read only when the stick font is converted again)
  hershey-fonts-data
  # the PDF tests: our files checked and their attachments read by a second reader
  qpdf
  # the EPS tests: our files measured, read back as text and rendered, and
  # the pixels of the renderer's EPS images read back
  ghostscript
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
export DEBIAN_FRONTEND=noninteractive

if [ ${#missing[@]} -ne 0 ]; then
  echo "deps: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The tests that read numbers with a decimal comma need a German locale;
# it is generated once, and left alone when it is there.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "deps: generating the de_DE.UTF-8 locale"
  $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
