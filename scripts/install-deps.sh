#!/usr/bin/env bash
# Installs every Debian package that building, testing and running need.
# Safe to run again: apt-get skips what is already installed.
set -eu
packages=(
  g++ cmake ninja-build pkg-config ccache        # build
  clang libclang-rt-14-dev                       # the sanitizer build and the fuzz targets (libFuzzer)
  libsdl2-dev libsdl2-tests                      # window, events, audio, controllers; testsprite2 for the benchmark
  libgl-dev libgl1-mesa-dri libegl-dev           # OpenGL, and Mesa's llvmpipe without a GPU
  xvfb xauth xdotool                             # a display for tests and headless runs; typing into it
  libpng-dev libfreetype-dev libvorbis-dev       # images, glyphs, Ogg Vorbis
  libasound2-dev                                 # ALSA's messages kept off standard error
  nlohmann-json3-dev libpcre2-dev                # manifest and records, regular expressions
  googletest libgtest-dev libbenchmark-dev       # tests and benchmarks
  fonts-dejavu-core                              # the fonts copied into the asset folder
  fonts-3270                                     # the game's font (CheckboxFLF)
  fonts-atarismall fonts-quicksand               # the engine's embedded fonts (pixel and rounded sans)
  locales                                        # a German locale for the number-text tests
)
# One query for the whole list: a query per package took seconds on a built tree.
declare -A installed=()
while read -r name; do
  installed[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null | sed -n 's/ install ok installed$//p')
missing=()
for package in "${packages[@]}"; do
  [ -n "${installed[$package]:-}" ] || missing+=("$package")
done
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is installed"
else
  echo "install-deps: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating the de_DE.UTF-8 locale"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
