#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Runs apt-get only
# when something is missing, so repeated calls cost nothing.
set -euo pipefail

packages=(
  cmake ninja-build pkg-config g++
  libgtest-dev libbenchmark-dev
  qt6-base-dev libgsf-1-dev
  libpng-dev libjpeg62-turbo-dev libtiff-dev zlib1g-dev
  python3-olefile netpbm poppler-utils
  fonts-arphic-uming fonts-wqy-zenhei
  xvfb xauth x11-apps x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
