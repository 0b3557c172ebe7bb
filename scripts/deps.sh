#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need,
# only those that are missing. Quiet and fast when nothing is missing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config clang libclang-rt-14-dev lld ccache
  qt6-base-dev qt6-declarative-dev qt6-svg-dev
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-templates
  qml6-module-qtquick-controls qml6-module-qtquick-layouts qml6-module-qtquick-dialogs
  qml6-module-qt-labs-folderlistmodel  # the file dialog's own QML needs it
  qml6-module-qttest qt6-httpserver-dev qt6-websockets-dev qt6-connectivity-dev qcoro-qt6-dev
  nlohmann-json3-dev libssl-dev libzip-dev libxlsxwriter-dev libcups2-dev
  cups-daemon cups-client cups  # cups: the socket and usb backends of print queues
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libleveldb-dev
  fonts-inter xvfb xauth libgl1-mesa-dri
  python3-openpyxl  # a second reader of the workbooks we write, in the tests
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
