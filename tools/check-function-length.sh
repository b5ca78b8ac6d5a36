#!/usr/bin/env bash
# Lists every C++ function whose body runs over 60 lines (the lines between its braces) in src/
# and tools/, and fails unless the function is a table named in tools/function-length-allowed.txt
# ("path function reason", one line each). An allowed entry that is no longer long fails too, so
# the list stays true.
set -u
root=${1:-$(dirname "$0")/..}
allowed=$(realpath -m "${2:-$root/tools/function-length-allowed.txt}")
limit=60
cd "$root" || exit 2
files=$(find src tools -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
[ -n "$files" ] || { echo "no C++ files under $root/src or $root/tools"; exit 2; }
[ -f "$allowed" ] || { echo "no allow-list at $allowed"; exit 2; }

# shellcheck disable=SC2086
awk -v limit="$limit" -v allowed="$allowed" '
  # The scanner blanks comments and literals, so only code braces count. A brace opened where
  # declarations stand (file, namespace or class level) starts a function when what precedes it
  # ends in a parameter list; braces inside a constructor initialiser list stay part of the header.
  BEGIN {
    while ((getline entry < allowed) > 0) {
      if (entry ~ /^[ \t]*(#|$)/) continue
      n = split(entry, field, /[ \t]+/)
      if (n < 3) { print allowed ": an entry needs a path, a function and a reason: " entry; bad = 1; continue }
      allow[field[1] " " field[2]] = 1
    }
  }
  FNR == 1 { depth = 0; header = ""; state = "code"; continuedDirective = 0 }
  {
    line = $0
    if (state == "code" && (continuedDirective || line ~ /^[ \t]*#/)) {
      continuedDirective = (line ~ /\\$/)
      next
    }
    n = length(line)
    for (i = 1; i <= n; i++) {
      c = substr(line, i, 1)
      if (state == "block") {
        if (c == "*" && substr(line, i + 1, 1) == "/") { state = "code"; i++ }
        continue
      }
      if (state == "raw") {
        if (substr(line, i, length(rawEnd)) == rawEnd) { state = "code"; i += length(rawEnd) - 1; text("\"\"") }
        continue
      }
      if (state == "string" || state == "char") {
        if (c == "\\") { i++; continue }
        if ((state == "string" && c == "\"") || (state == "char" && c == "\x27")) { state = "code"; text("\"\"") }
        continue
      }
      if (c == "/" && substr(line, i + 1, 1) == "/") break
      if (c == "/" && substr(line, i + 1, 1) == "*") { state = "block"; i++; continue }
      if (c == "\"") {
        if (i > 1 && substr(line, i - 1, 1) == "R" && substr(line, i - 2, 1) !~ /[A-Za-z0-9_]/) {
          rest = substr(line, i + 1); open = index(rest, "(")
          rawEnd = ")" substr(rest, 1, open - 1) "\""
          state = "raw"; i += open
          continue
        }
        state = "string"; continue
      }
      if (c == "\x27") {
        if (i > 1 && substr(line, i - 1, 1) ~ /[0-9A-Fa-f]/ && substr(line, i + 1, 1) ~ /[0-9A-Fa-f]/) continue
        state = "char"; continue
      }
      if (c == "{") { openBrace(); continue }
      if (c == "}") { closeBrace(); continue }
      if (c == ";" && atDeclarations()) { header = ""; continue }
      text(c)
    }
    text(" ")
  }
  function atDeclarations() { return depth == 0 || kind[depth] == "scope" }
  function text(s) { if (atDeclarations() || kind[depth] == "init") header = header s }
  function openBrace(   h) {
    if (!atDeclarations() && kind[depth] != "init") { kind[++depth] = "inner"; return }
    h = header
    sub(/[ \t]+$/, "", h)
    if (kind[depth] == "init" || (h ~ /\)[ \t]*(noexcept[ \t]*)?:([^:]|$)/ && h ~ /[A-Za-z0-9_>]$/)) {
      kind[++depth] = "init"; header = header "{"; return
    }
    while (sub(/[ \t]*(const|noexcept|override|final|mutable|&&|&)$/, "", h) ||
           sub(/[ \t]*->[ \t]*[A-Za-z_][A-Za-z0-9_:<>,*& \t]*$/, "", h)) {}
    if (h ~ /\)$/ || h ~ /\)[ \t]*(noexcept[ \t]*)?:/) {
      kind[++depth] = "function"; start[depth] = FNR; name[depth] = functionName(header)
    } else if (h ~ /(^|[^A-Za-z0-9_])(namespace|class|struct|union|extern)([^A-Za-z0-9_]|$)/ && h !~ /(=|enum)/) {
      kind[++depth] = "scope"
    } else {
      kind[++depth] = "data"
    }
    header = ""
  }
  function closeBrace(   body, key, was) {
    if (depth == 0) return
    was = kind[depth]
    if (was == "function") {
      body = FNR - start[depth] - 1
      key = FILENAME " " name[depth]
      if (body > limit) {
        long[key] = 1
        if (!(key in allow)) { print FILENAME ":" start[depth] ": " name[depth] " has a body of " body " lines"; bad = 1 }
      }
    }
    depth--
    if (was == "init") header = header "}"
    else if (atDeclarations()) header = ""
  }
  function functionName(h,   at) {
    if (match(h, /[A-Za-z_][A-Za-z0-9_]*[ \t]*=[ \t]*\[/)) {
      h = substr(h, RSTART, RLENGTH); sub(/[ \t]*=.*/, "", h); return h
    }
    if (match(h, /operator[ \t]*(\(\)|[^ \t(A-Za-z0-9_]+|[ \t]+[A-Za-z_][A-Za-z0-9_:<>* &]*)[ \t]*\(/) ||
        match(h, /~?[A-Za-z_][A-Za-z0-9_]*[ \t]*\(/)) {
      at = RSTART
      while (at > 2 && substr(h, at - 2, 2) == "::") {
        at -= 2
        while (at > 1 && substr(h, at - 1, 1) ~ /[A-Za-z0-9_<>~]/) at--
      }
      h = substr(h, at, RSTART + RLENGTH - at - 1)
      gsub(/[ \t]+/, "", h)
      return h
    }
    return "(unnamed)"
  }
  END {
    for (key in allow)
      if (!(key in long)) { print "allowed as long but no longer over " limit " lines: " key; bad = 1 }
    exit bad
  }
' $files
