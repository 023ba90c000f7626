#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages the build, the asset pipeline and the tests need, and any others
# named as arguments (a CI stage's own tools). Only what is missing is installed; it says what it
# installs.
set -euo pipefail

packages=(
    cmake g++ make pkg-config
    libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libjack-jackd2-dev
    libchipmunk-dev libpugixml-dev nlohmann-json3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    librsvg2-bin sox libsox-fmt-mp3 lame gettext
    fonts-lobstertwo fonts-liberation2
    python3 zlib1g-dev
    appstream desktop-file-utils
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
