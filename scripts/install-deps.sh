#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12.
# Usage: install-deps.sh [trial]
set -euo pipefail
packages=(
  # building
  cmake g++ make qtbase5-dev libqt5xmlpatterns5-dev qttools5-dev-tools qttools5-dev
  qt5-image-formats-plugins libbenchmark-dev qtkeychain-qt5-dev libhwy-dev zlib1g-dev
  # the German interface uses Qt's own German texts too
  qttranslations5-l10n
  # the desktop integration and its checks
  desktop-file-utils libxml2-utils shared-mime-info xdg-utils libfile-mimeinfo-perl
  # the credential store's tests run against a real Secret Service; QtKeychain
  # reaches it through libsecret, which it loads at run time and does not
  # depend on (here it comes only by way of gnome-keyring's own needs)
  gnome-keyring dbus dbus-bin libsecret-1-0
  # the formatting check
  clang-format
  # the fuzz targets (libFuzzer) and the sanitizer runs
  clang libclang-rt-14-dev
)
# With "trial": also what trying the program by hand without a desktop needs
# (scripts/trial-session.sh).
if [ "${1:-}" = "trial" ]; then
  packages+=(xvfb openbox xdotool x11-utils imagemagick libsecret-tools)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
