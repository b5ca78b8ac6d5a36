#!/usr/bin/env bash
# Runs scripts/install-deps.sh in a copy of the project against a stand-in package manager (apt-get,
# dpkg-query, sudo, locale on PATH), so nothing is installed: what it asks for, for the game alone
# and with --tests, and what reaches the terminal while the package manager talks or fails.
set -u
source_root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

mkdir -p "$work/project/scripts" "$work/bin"
cp "$source_root/scripts/install-deps.sh" "$work/project/scripts/"
stub() {  # name, body
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
# dpkg-query reports the packages listed in installed.txt; apt-get says what dpkg says, per package.
stub dpkg-query 'for p in "$@"; do grep -qx "$p" "$STATE/installed.txt" && echo "$p install ok installed"; done; true'
stub apt-get 'echo "apt-get $*" >>"$STATE/apt.txt"
[ "$1" = update ] && exit 0
for p in "$@"; do
  case $p in -*|install) continue ;; esac
  if grep -qx "$p" "$STATE/broken.txt"; then echo "E: Unable to locate package $p"; exit 100; fi
  echo "Selecting previously unselected package $p."; echo "Unpacking $p ..."; echo "Setting up $p ..."
done'
stub sudo '"$@"'
stub id 'echo 1000'
stub locale 'echo de_DE.utf8'

run() {  # installed packages, broken packages, arguments...: sets out, err, rc, asked
  local state=$work/state
  rm -rf "$state" "$work/project/build" && mkdir -p "$state"
  printf '%s\n' $1 >"$state/installed.txt"
  printf '%s\n' $2 >"$state/broken.txt"
  shift 2
  out=$(STATE=$state PATH="$work/bin:$PATH" "$work/project/scripts/install-deps.sh" "$@" 2>"$state/err.txt")
  rc=$?
  err=$(cat "$state/err.txt")
  asked=$(grep ' install ' "$state/apt.txt" 2>/dev/null || true)
}
everything=$(sed -n '/^packages=(/,/^)/p; /^test_packages=(/,/^)/p' "$source_root/scripts/install-deps.sh" |
  sed 's/#.*//; /=(/d; /^)/d' | tr -s ' \n' '\n' | grep -v '^$')

# For the game alone: its packages, no compositor, no compiler for the sanitizer build.
run "" ""
[ $rc -eq 0 ] || fail "game: exit $rc ($err)"
case $asked in *" libsdl2-dev "*) ;; *) fail "game: SDL not asked for: $asked" ;; esac
case $asked in *weston* | *clang*) fail "game: asked for a test-only package: $asked" ;; esac
[ "$(echo "$out" | wc -l)" -eq 2 ] || fail "game: more than two lines while installing: $out"
case $out in *"install-deps: installing "*" Debian packages: g++ "*) ;; *) fail "game: no line naming the packages: $out" ;; esac
case $out in *"takes several minutes"*"$work/project/build/install-deps.log"*) ;; *) fail "game: no word of the time or the log: $out" ;; esac
case $out$err in *Selecting* | *Unpacking*) fail "game: the package manager's progress reached the terminal" ;; esac
grep -q "Setting up libsdl2-dev" "$work/project/build/install-deps.log" || fail "game: the log lacks the package manager's output"

# With --tests: the compositor and the sanitizer's compiler too.
run "" "" --tests
[ $rc -eq 0 ] || fail "tests: exit $rc ($err)"
for p in weston clang libsdl2-dev; do
  case "$asked " in *" $p "*) ;; *) fail "tests: $p not asked for: $asked" ;; esac
done

# All there: no package manager at all, one line.
run "$everything" "" --tests
[ $rc -eq 0 ] || fail "installed: exit $rc"
[ "$out" = "install-deps: every package is installed" ] || fail "installed: said $out"
[ -z "$asked" ] || fail "installed: asked for $asked"

# A failure shows the package manager's error and where the rest is, and fails the script.
run "" "weston" --tests
[ $rc -ne 0 ] || fail "broken: exit 0"
case $err in *"E: Unable to locate package weston"*) ;; *) fail "broken: its error not shown: $err" ;; esac
case $err in *"install-deps.log"*) ;; *) fail "broken: the log not named: $err" ;; esac

run "" "" --test
[ $rc -eq 2 ] || fail "unknown option: exit $rc"
case $err in *"unknown option --test"*) ;; *) fail "unknown option: said $err" ;; esac

# CI runs ./test.sh on a fresh machine: it must ask for the test packages.
grep -q '^\./scripts/install-deps\.sh --tests$' "$source_root/test.sh" || fail "test.sh does not ask for --tests"
grep -q '^\./scripts/install-deps\.sh$' "$source_root/play.sh" || fail "play.sh does not install the game's packages"

[ $failures -eq 0 ] && echo "install-deps: every case passed"
exit $((failures > 0))
