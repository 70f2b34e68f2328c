#!/usr/bin/env bash
# The Debian packages Tertulio needs, by use. Sourced by run, test and instalar.

PAQUETES_COMPILAR=(
  cmake ninja-build g++ pkg-config git ccache
  qt6-base-dev qt6-declarative-dev qt6-shadertools-dev qt6-svg-dev qt6-httpserver-dev
  qt6-networkauth-dev qt6-l10n-tools qt6-declarative-dev-tools libxkbcommon-dev
  qcoro-qt6-dev qtkeychain-qt6-dev
  libpulse-dev libavcodec-dev libavformat-dev libavutil-dev libswresample-dev
  libxcb1-dev libxcb-keysyms1-dev libxcb-xfixes0-dev libsodium-dev libarchive-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsm-dev libice-dev
)

PAQUETES_EJECUTAR=(
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-window qml6-module-qtquick-layouts qml6-module-qtqml-workerscript
  qml6-module-qtqml-models qml6-module-qt5compat-graphicaleffects qml6-module-qtqml libqt6svg6
  libsecret-1-0 zsh nodejs qt6-translations-l10n
)

PAQUETES_PRUEBAS=(
  xvfb xauth x11-apps x11-xserver-utils xdotool imagemagick trayer dunst xcompmgr openbox
  desktop-file-utils appstream
  dbus dbus-daemon gnome-keyring libsecret-tools
  pulseaudio pulseaudio-utils sox ffmpeg clang libclang-rt-14-dev
  pipewire wireplumber pipewire-pulse
)

PAQUETES_BANCOS=(curl ffmpeg)
