#!/usr/bin/env bash
# Installs what the build needs from Debian's packages and checks for CPython 3.12 from pyenv.
# Every package is named, none comes only as a recommendation of another: the install leaves
# recommended packages out, so a name missing here shows on the next fresh machine.
set -euo pipefail
packages=(
  # Tools: the build, the compiler cache, the clone the cold-build measurement makes.
  cmake ninja-build g++ ccache git
  # The binding generator: Debian's Python with the libclang bindings.
  python3 python3-clang-14 libclang-14-dev
  # Qt's components the libraries, tests and descriptions name (bindings/*/*.toml,
  # qt_components): Core, Gui, Widgets, Test, Network, PrintSupport and OpenGLWidgets come
  # with qt6-base-dev, OpenGL with libqt6opengl6-dev; moc with qt6-base-dev-tools, the private
  # headers of Core with qt6-base-private-dev, the offscreen platform with qt6-qpa-plugins.
  # Xml comes with qt6-base-dev too; Svg and SvgWidgets with qt6-svg-dev, UiTools with
  # qt6-tools-dev.
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6opengl6-dev qt6-qpa-plugins
  qt6-svg-dev qt6-tools-dev
  # Sql with qt6-base-dev, and the SQLite driver its tests use (only recommended there);
  # Multimedia and MultimediaWidgets with qt6-multimedia-dev, whose library brings the FFmpeg
  # and GStreamer backends and the FFmpeg libraries they load.
  libqt6sql6-sqlite qt6-multimedia-dev
  # The GStreamer plugins Qt 6.4's default multimedia backend builds its pipelines from (the
  # playbin, decoders and converters of the base set, the WAV parser and sinks of the good
  # one): without them making a QMediaPlayer ends the process.
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # The web engine's description (QtWebEngineWidgets) names WebEngineCore, WebEngineWidgets,
  # WebChannel and Positioning; the engine's own processes and data come with its libraries.
  qt6-webengine-dev qt6-webchannel-dev qt6-positioning-dev
  # The OpenGL headers and libraries QtGui's CMake package looks for.
  libgl-dev libopengl-dev
  # A font for the tests' text on the offscreen platform.
  fonts-dejavu-core
  # The OpenGL tests' X server (xvfb-run needs xauth) and Mesa's software renderer.
  xvfb xauth libgl1-mesa-dri
  # QtQml, QtQuick and QtQuickWidgets, and the QML modules the tests' documents import
  # (QtQml, its worker script module that QtQml's imports name, QtQuick).
  qt6-declarative-dev qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
if ! pyenv prefix 3.12.1 >/dev/null 2>&1; then
  echo "CPython 3.12.1 is not installed through pyenv (pyenv prefix 3.12.1 failed)" >&2
  exit 1
fi
