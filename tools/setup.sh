#!/usr/bin/env bash
# Installs what the build needs from Debian's packages and checks for CPython 3.12 from pyenv.
set -euo pipefail
# One font package: the font combo box's tests list the installed fonts.
packages=(cmake ninja-build g++ ccache qt6-base-dev qt6-base-private-dev libgl-dev python3-clang-14 libclang-14-dev
          fonts-dejavu-core)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}" >/dev/null
fi
if ! pyenv prefix 3.12.1 >/dev/null 2>&1; then
  echo "CPython 3.12.1 is not installed through pyenv (pyenv prefix 3.12.1 failed)" >&2
  exit 1
fi
