#!/usr/bin/env bash
# Feeds the function-length check small source trees: each case is one file, and the report must
# name exactly the functions it lists (or none). Braces in comments, strings, raw strings and
# character literals, initialiser braces in a constructor and data tables never count.
set -u
checker=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

lines() {  # count, text: the text on that many lines
  local i
  for ((i = 0; i < $1; i++)); do echo "$2"; done
}

expect() {  # allow-list text, wanted names (space separated, "" for a clean pass); the file on stdin
  local allow=$1 want=$2 out rc got
  rm -rf "$work/src" && mkdir -p "$work/src"
  cat >"$work/src/Case.cpp"
  printf '%s' "$allow" >"$work/allowed.txt"
  out=$("$checker" "$work" "$work/allowed.txt" 2>&1)
  rc=$?
  got=$(sed -nE 's/^src\/Case\.cpp:[0-9]+: ([^ ]+) has a body of.*/\1/p; s/^allowed as long but no longer over 60 lines: src\/Case\.cpp (.*)/stale:\1/p' <<<"$out" |
    sort | tr '\n' ' ' | sed 's/ $//')
  if [ "$got" != "$want" ] || { [ -z "$want" ] && [ $rc -ne 0 ]; } || { [ -n "$want" ] && [ $rc -eq 0 ]; }; then
    echo "FAIL: wanted '$want', the check named '$got' (exit $rc):"; echo "$out"; sed -n 1,12p "$work/src/Case.cpp"
    echo x >>"$work/failures"
  fi
}

# 60 lines pass, 61 fail, named with their class.
{ echo 'int Shape::area() {'; lines 60 '  x++;'; echo '}'; } | expect '' ''
{ echo 'int Shape::area() {'; lines 61 '  x++;'; echo '}'; } | expect '' 'Shape::area'
# Inside a class and a namespace, a constructor and a destructor.
{ echo 'namespace a::b {'; echo 'class Shape : public Base {'; echo ' public:'; echo '  Shape() {'; lines 61 '  x++;'
  echo '  }'; echo '  ~Shape() { y++; }'; echo '};'; echo '}'; } | expect '' 'Shape'
{ echo 'Shape::~Shape() {'; lines 61 ' x++;'; echo '}'; } | expect '' 'Shape::~Shape'
# A constructor's initialiser braces stay in its header; the body counts from its own brace.
{ echo 'Shape::Shape(int a) : a_{a}, b_(a), c_{} {'; lines 61 ' x++;'; echo '}'; } | expect '' 'Shape::Shape'
{ echo 'Shape::Shape(int a) : a_{a} {'; lines 59 ' x++;'; echo '}'; lines 5 'int y;'; } | expect '' ''
# Qualifiers and a trailing return type after the parameter list; operators.
{ echo 'auto Shape::size() const noexcept -> Size {'; lines 61 ' x++;'; echo '}'; } | expect '' 'Shape::size'
{ echo 'bool Shape::operator==(const Shape& o) const {'; lines 61 ' x++;'; echo '}'; } | expect '' 'Shape::operator=='
{ echo 'void Shape::operator()(int) {'; lines 61 ' x++;'; echo '}'; } | expect '' 'Shape::operator()'
# Braces in comments and literals do not open or close anything.
{ echo 'void f() {'; echo '  // }'; echo '  /* } */ const char* s = "}\"}";'; echo "  char c = '}';"
  echo '  const char* r = R"x(} )" })x";'; echo '  int n = 1'"'"'000;'; lines 58 ' x++;'; echo '}'; } | expect '' 'f'
{ echo 'void f() {'; echo '  /* }'; lines 30 ' }'; echo ' */'; lines 30 ' x++;'; echo '}'; } | expect '' 'f'
# A directive with braces is no code.
{ echo '#define OPEN {'; echo 'void f() {'; lines 61 ' x++;'; echo '}'; } | expect '' 'f'
# A data table at file or class level is no function; enumerations neither.
{ echo 'const int table[] = {'; lines 80 '  1,'; echo '};'; echo 'enum class E {'; lines 80 ' A,'; echo '};'; } | expect '' ''
# Nested blocks and lambdas belong to the function they stand in.
{ echo 'void f() {'; echo '  auto g = [] {'; lines 61 ' x++;'; echo '  };'; echo '}'; } | expect '' 'f'
{ echo 'auto g = [](int a) {'; lines 61 ' x++;'; echo '};'; } | expect '' 'g'
# The allow-list passes a table; an entry no longer long, or without a reason, fails.
{ echo 'int f(int k) {'; lines 61 ' x++;'; echo '}'; } | expect 'src/Case.cpp f table' ''
{ echo 'int f(int k) {'; lines 3 ' x++;'; echo '}'; } | expect 'src/Case.cpp f table' 'stale:f'
{ echo 'int f(int k) {'; lines 61 ' x++;'; echo '}'; } | expect $'# the tables\nsrc/Case.cpp f\n' 'f'
# Each case runs in a pipeline, so failures are counted in a file.
[ ! -s "$work/failures" ]
