#!/bin/sh
# Installs what the build and the tests need on Debian 12, and nothing when all is there.
# Runs as root, or through sudo for a normal user. Only Debian's own packages are used.
set -eu

packages="cmake make g++-mingw-w64-i686 wine wine32:i386 xvfb xauth imagemagick googletest locales x11-utils zip unzip nsis
fonts-wine fonts-liberation openbox xdotool xterm xbindkeys libglib2.0-bin gnome-settings-daemon-common inotify-tools xclip syncthing curl"

missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

need_locale=0
for l in ru_RU.UTF-8 be_BY.UTF-8; do
    locale -a 2>/dev/null | grep -qi "^$(echo "$l" | sed 's/UTF-8/utf8/')\$" || need_locale=1
done

[ -z "$missing" ] && [ $need_locale -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi

if [ -n "$missing" ]; then
    echo "setup: installing$missing"
    dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing >/dev/null
fi

if [ $need_locale -eq 1 ]; then
    # Wine takes its ANSI code page from LANG; 1251 needs a Cyrillic locale.
    for l in "ru_RU.UTF-8 UTF-8" "be_BY.UTF-8 UTF-8" "en_US.UTF-8 UTF-8"; do
        grep -qx "$l" /etc/locale.gen 2>/dev/null || echo "$l" | $sudo tee -a /etc/locale.gen >/dev/null
    done
    $sudo locale-gen >/dev/null
fi
