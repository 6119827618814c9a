#!/usr/bin/env bash
# Installs the Debian packages Zubrik needs to build, run and test.
# Packages already installed are skipped, so a second run costs a dpkg query only.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  clang-14 libclang-rt-14-dev clang clang-format
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev libxcb1-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-monapo fonts-mona xfonts-mona fonts-ipafont-gothic python3-fonttools
  xvfb xauth openbox xdotool wmctrl xclip x11-utils imagemagick
  dbus-daemon at-spi2-core libglib2.0-bin
  librsvg2-bin desktop-file-utils appstream
  qt6-wayland weston
  debhelper dpkg-dev fakeroot lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "deps: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
