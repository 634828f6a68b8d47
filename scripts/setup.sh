#!/usr/bin/env bash
# Installs, only where missing, what building, testing and running Drevon need.
# Safe to run again: every step checks first.
set -euo pipefail

log() { printf '[setup] %s\n' "$*"; }

if [ ! -r /etc/debian_version ] || ! command -v apt-get >/dev/null; then
  cat >&2 <<'MSG'
[setup] This machine is not Debian. Drevon needs: mingw-w64 (i686 and x86_64, posix threads),
[setup] Wine 32- and 64-bit, Xvfb, openbox, xdotool, ImageMagick, IPA Gothic fonts, a ja_JP.UTF-8
[setup] locale, GoogleTest sources, CMake >= 3.25, Ninja, Python 3 with pytest, matplotlib and pyflakes,
[setup] shellcheck, NSIS, clang with libFuzzer and clang-format, and for the serial unit's firmware
[setup] avr-gcc, avr-libc and simavr (with its headers and libelf). Install them, then run again.
MSG
  exit 1
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-i686
  binutils-mingw-w64-x86-64
  wine wine64 wine32:i386 xvfb openbox xdotool x11-utils imagemagick fonts-ipafont-gothic locales
  googletest cmake ninja-build python3 python3-matplotlib python3-pytest python3-pyflakes g++ file shellcheck nsis
  clang clang-format libclang-rt-14-dev
  gcc-avr avr-libc simavr libsimavr-dev libelf-dev
)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  log "adding the i386 architecture (for 32-bit Wine)"
  $SUDO dpkg --add-architecture i386
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  log "installing: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  log "all packages present"
fi

if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  log "generating the ja_JP.UTF-8 locale"
  $SUDO localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi

# The posix-thread variants are the ones the build expects; make them the defaults.
for arch in i686 x86_64; do
  for tool in gcc g++; do
    alt="/usr/bin/${arch}-w64-mingw32-${tool}-posix"
    if [ -x "$alt" ] && [ "$(readlink -f "/usr/bin/${arch}-w64-mingw32-${tool}")" != "$(readlink -f "$alt")" ]; then
      log "selecting the posix variant of ${arch}-w64-mingw32-${tool}"
      $SUDO update-alternatives --set "${arch}-w64-mingw32-${tool}" "$alt" >/dev/null
    fi
  done
done

log "done"
