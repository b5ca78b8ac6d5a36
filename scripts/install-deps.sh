#!/usr/bin/env bash
# Installs every Debian package that building and running the game need; with --tests also what
# only the tests need. Safe to run again: apt-get skips what is already installed.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
packages=(
  g++ cmake ninja-build pkg-config ccache        # build
  libsdl2-dev libsdl2-tests                      # window, events, audio, controllers; testsprite2 for the benchmark
  libwayland-dev                                 # a CPU-drawn window's own buffers on Wayland
  libdecor-0-plugin-1-cairo                      # a title bar where the Wayland compositor draws none
  libgl-dev libgl1-mesa-dri libegl-dev           # OpenGL, and Mesa's llvmpipe without a GPU
  xvfb xauth xdotool                             # a display for tests and headless runs; typing into it
  libpng-dev libfreetype-dev libvorbis-dev       # images, glyphs, Ogg Vorbis
  libfontconfig-dev                              # the system's fonts for the error box's letters the embedded font lacks
  libpango1.0-dev                                # the error box's text: Pango, cairo, HarfBuzz, FriBidi
  libasound2-dev                                 # ALSA's messages kept off standard error
  nlohmann-json3-dev libpcre2-dev                # manifest and records, regular expressions
  googletest libgtest-dev libbenchmark-dev       # tests and benchmarks (the build configures them)
  fonts-dejavu-core                              # the fonts copied into the asset folder
  fonts-3270                                     # the game's font (CheckboxFLF)
  fonts-atarismall fonts-quicksand               # the engine's embedded fonts (pixel and rounded sans)
)
# Only ./test.sh asks for these: ./play.sh installs what the game needs and no compositor.
test_packages=(
  clang libclang-rt-14-dev                       # the sanitizer build and the fuzz targets (libFuzzer)
  weston                                         # a Wayland compositor for the end-to-end test of a Wayland window
  mutter dbus-daemon                             # GNOME's compositor, nested with a bus of its own, for the error box's test there
  openbox                                        # a window manager for the end-to-end test of the error box on X11
  sway                                           # a tiling compositor, headless, for the error box's test there (a few MB)
  fonts-wqy-microhei                             # a Chinese font for the error box's tests (Greek, Cyrillic: fonts-dejavu-core)
  locales                                        # a German locale for the number-text tests
)
tests=false
case "${1:-}" in
  "") ;;
  --tests) tests=true; packages+=("${test_packages[@]}") ;;
  *) echo "install-deps: unknown option $1 (the only one is --tests)" >&2; exit 2 ;;
esac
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
# apt-get and dpkg say a few lines for every package even with -qq: they go to the log, and
# only their errors are shown.
log="$root/build/install-deps.log"
run_logged() {
  local before
  before=$(wc -l < "$log")
  if ! "$@" >> "$log" 2>&1; then
    echo "install-deps: the package manager failed (all it said is in $log); its errors:" >&2
    # Only this run's: the log keeps the earlier ones too.
    tail -n +"$((before + 1))" "$log" | grep -E '^(E:|dpkg: error|Err:)' >&2 || tail -n 20 "$log" >&2
    exit 1
  fi
}
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: every package is installed"
else
  mkdir -p "$root/build"
  # Every run's lines are kept: the first install's log is the one worth reading when it failed.
  echo "== install-deps $(date -u '+%Y-%m-%d %H:%M:%S') UTC: ${missing[*]}" >> "$log"
  echo "install-deps: installing ${#missing[@]} Debian packages: ${missing[*]}"
  echo "install-deps: the first time this takes several minutes; the package manager's output goes to $log"
  run_logged $sudo apt-get update -qq
  run_logged $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if $tests && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "install-deps: generating the de_DE.UTF-8 locale"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
