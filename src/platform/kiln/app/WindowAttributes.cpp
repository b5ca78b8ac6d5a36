/*
 * Builds the default window record and lays checked values from a configuration and from the
 * command line over it. Both sources go through assign(), which finds the record holding the
 * field, looks up its rule and writes only a value that passes; they differ in the check they hand
 * in. A refused value leaves the earlier one in place and becomes a warning, never an exception.
 * The default record decides which names can be set at all, since nothing here adds a field to it
 * afterwards. The records are edited in place, so whichever source is applied later wins.
 */
#include "kiln/app/WindowAttributes.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

#include "render/WindowDefaults.h"
#include "runtime/AsciiCase.h"
#include "runtime/Number.h"
#include "runtime/Utf16.h"
#include "runtime/Warning.h"

namespace kiln::app {

namespace {

using runtime::Dyn;

// Chooses both the check in parseText() and the wording in expected(), so a new kind needs a case
// in each. Fixed marks a field that neither source may set.
enum class Kind { Flag, Whole, Title, ColorDepth, Background, Fixed };

// The limits are inclusive and are read for Whole and Background; the other kinds leave them at 0.
struct FieldRule {
  Kind kind;
  int32_t min = 0;
  int32_t max = 0;
};

struct Field {
  const char* name;
  FieldRule rule;
};

// Every field the command line can name, in the order the README's window table gives them.
constexpr Field commandLineFields[] = {
    {"width", {Kind::Whole, 1, 16384}},      {"height", {Kind::Whole, 1, 16384}},
    {"x", {Kind::Whole, -32768, 32767}},     {"y", {Kind::Whole, -32768, 32767}},
    {"title", {Kind::Title}},                {"frameRate", {Kind::Whole, 1, 1000}},
    {"fullscreen", {Kind::Flag}},            {"maximized", {Kind::Flag}},
    {"minimized", {Kind::Flag}},             {"borderless", {Kind::Flag}},
    {"alwaysOnTop", {Kind::Flag}},           {"hidden", {Kind::Flag}},
    {"resizable", {Kind::Flag}},             {"allowHighDPI", {Kind::Flag}},
    {"hardware", {Kind::Flag}},              {"vsync", {Kind::Flag}},
    {"stencil", {Kind::Flag}},               {"depth", {Kind::Flag}},
    {"colorDepth", {Kind::ColorDepth}},      {"antialiasing", {Kind::Whole, 0, 16}},
    {"background", {Kind::Background, 0, 0xFFFFFF}},
};

// Names must match in letter case too. A field missing from the table counts as Fixed, so one
// added to defaults() stays locked until it is listed above.
FieldRule ruleFor(const std::string& field) {
  for (const Field& entry : commandLineFields)
    if (field == entry.name) return entry.rule;
  return {Kind::Fixed};  // element, parameters, context, type, and anything a caller added
}

// Only the Whole limits are taken from the rule. The limits for title, colorDepth and background
// are written out here and must be changed together with the table or parseText().
std::string expected(const std::string& field, const FieldRule& rule) {
  switch (rule.kind) {
  case Kind::Flag: return field + " takes true or false";
  case Kind::Whole:
    return field + " takes a whole number from " + std::to_string(rule.min) + " to " + std::to_string(rule.max);
  case Kind::Title: return "title takes 1 to 256 bytes of UTF-8 text without control characters";
  case Kind::ColorDepth: return "colorDepth takes 16, 24 or 32";
  case Kind::Background: return "background takes a colour from 0 to 16777215 (decimal or 0x hex)";
  case Kind::Fixed: break;
  }
  return field + " cannot be set";
}

// Well-formed and free of control characters (C0, DEL and C1).
bool isCleanUtf8(const std::string& text) {
  // Checked before decoding, so the loop below sees only text that converts properly.
  if (!runtime::utf16::isWellFormedUtf8(text)) return false;
  // Looking at single UTF-16 units is enough: the halves of a surrogate pair start at 0xD800, far
  // above the control ranges.
  for (char16_t unit : runtime::utf16::fromUtf8(text))
    if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F)) return false;
  return true;
}

std::optional<int32_t> parseBackground(const std::string& text) {
  // Needs at least one digit after the prefix: "0x1F" is read as 31, while a bare "0x" goes on to
  // parseInt() as ordinary text.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data() + 2, end, value, 16);
    // from_chars stops at the first character that is no hex digit, so the end must be compared
    // too: "0x12G" is refused. "0x80000000" does not fit an int32_t and fails through ec. "0x-1"
    // does parse, as -1, and is turned away by the minimum in parseText().
    if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
    return value;
  }
  return runtime::parseInt(text);
}

// The checked value of a command-line text, or nothing.
std::optional<Dyn> parseText(const FieldRule& rule, const std::string& text) {
  switch (rule.kind) {
  case Kind::Flag:
    if (text == "true") return Dyn(true);
    if (text == "false") return Dyn(false);
    return std::nullopt;
  case Kind::Whole: {
    auto value = runtime::parseInt(text);
    if (!value || *value < rule.min || *value > rule.max) return std::nullopt;
    return Dyn(*value);
  }
  case Kind::Title:
    // The length counts bytes, not letters: 150 letters of two bytes each make 300 and are
    // refused.
    if (text.empty() || text.size() > 256 || !isCleanUtf8(text)) return std::nullopt;
    return Dyn(text);
  case Kind::ColorDepth: {
    auto value = runtime::parseInt(text);
    if (!value || (*value != 16 && *value != 24 && *value != 32)) return std::nullopt;
    return Dyn(*value);
  }
  case Kind::Background: {
    auto value = parseBackground(text);
    if (!value || *value < rule.min || *value > rule.max) return std::nullopt;
    return Dyn(*value);
  }
  case Kind::Fixed: break;
  }
  return std::nullopt;
}

// The checked value of a configuration value: texts as on the command line,
// numbers only when whole.
std::optional<Dyn> checkValue(const std::string& field, const FieldRule& rule, const Dyn& value) {
  if (value.isString()) return parseText(rule, value.asString());
  if (rule.kind == Kind::Flag) {
    if (value.type() != Dyn::Type::Bool) return std::nullopt;
    return value;
  }
  if (value.isNull() && (field == "x" || field == "y")) return value;  // back to centred
  if (rule.kind == Kind::Title || rule.kind == Kind::Fixed || !value.isNumber()) return std::nullopt;
  const double number = value.asNumber();
  // A number with a fraction cannot equal its int32_t conversion, so 60.5 is refused. 60.0 goes on
  // as the text "60" and meets the same limits as on the command line.
  if (number != static_cast<double>(runtime::toInt(number))) return std::nullopt;
  return parseText(rule, std::to_string(runtime::toInt(number)));
}

void report(const std::string& what, const std::string& why) {
  runtime::warn(runtime::WarningArea::Kiln, "ignoring " + what + ": " + why);
}

// The record that holds a field: the window attributes first, then the context.
std::shared_ptr<runtime::DynRecord> holderOf(const Dyn& attributes, const std::string& field) {
  auto window = attributes.asRecord();
  if (!window) return nullptr;
  // Asks whether the name is present, not whether it has a value: x is found although it starts as
  // null. A name in neither record gives null, which keeps a misspelt setting from creating a
  // field.
  if (window->has(field)) return window;
  auto context = window->get("context").asRecord();
  if (context && context->has(field)) return context;
  return nullptr;
}

// Edits (insert, delete, change, swap two neighbours) between two words, letter case aside.
size_t editsBetween(const std::string& a, const std::string& b) {
  constexpr auto lower = runtime::asciiLower;
  // d[i][j] is the cost of turning the first i letters of a into the first j of b. The first
  // column and row are plain deletions and insertions, and the answer is the last cell.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      // Two neighbours in the wrong order count as one edit: "widht" is 1 away from "width", where
      // two changes would make it 2.
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// Why a field the command line does not have is refused, naming the field the player most
// likely meant: the first within two edits, and fewer edits than half its letters.
std::string noSuchField(const std::string& field) {
  const std::string none = "no field is named \"" + field + "\"";
  if (field.size() > 64) return none;  // no field is that long; spare the table
  // Trying 0 edits, then 1, then 2 makes the closest name win, with table order settling ties.
  // Zero edits still helps, as "Width" differs from "width" in case alone. The half-length test
  // keeps short names from matching everything: one edit is too many for "x", while "depth" allows
  // two.
  for (size_t edits = 0; edits <= 2; ++edits)
    for (const Field& entry : commandLineFields)
      if (editsBetween(field, entry.name) == edits && 2 * edits < std::strlen(entry.name))
        return none + "; did you mean \"" + entry.name + "\"?";
  return none;
}

// Sets a field from a checked value; answers why not, or "".
template <class Check>
std::string assign(const Dyn& attributes, const std::string& field, Check check) {
  // The checks run from name to rule to value, so the answer names the first thing that is wrong,
  // and nothing is written until all three pass. A field such as "element" is found but Fixed, so
  // it gets "cannot be set" rather than a spelling hint.
  auto holder = holderOf(attributes, field);
  if (!holder) return noSuchField(field);
  const FieldRule rule = ruleFor(field);
  if (rule.kind == Kind::Fixed) return expected(field, rule);
  auto value = check(rule);
  if (!value) return expected(field, rule);
  holder->set(field, *value);
  return "";
}

using SetByApplication = WindowAttributes::SetByApplication;

// The pointer leads into the caller's vector and holds only while that vector is unchanged; null
// means the game left the field open.
const SetByApplication* setByApplicationFor(const std::vector<SetByApplication>& setByApplication, const std::string& field) {
  const auto fixed = std::find_if(setByApplication.begin(), setByApplication.end(),
                                  [&](const SetByApplication& entry) { return entry.field == field; });
  return fixed == setByApplication.end() ? nullptr : &*fixed;
}

// What the command line takes, said once after the arguments it does not.
std::string whatTheGameTakes(const std::vector<SetByApplication>& setByApplication) {
  std::string fields;
  for (const Field& entry : commandLineFields)
    fields += (fields.empty() ? "" : ", ") + std::string(entry.name) +
              (setByApplicationFor(setByApplication, entry.name) ? " (set by the game)" : "");
  return "the game takes only --window-<field>=<value>, where <field> is one of " + fields;
}

// ASCII letters only, and at least one: this turns away "--window-=5" and names with digits or
// hyphens before they are looked up.
bool isLetters(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// Applies or reports one argument; answers false for one that names no field the game takes.
bool applyArgument(const Dyn& attributes, const std::string& argument, const std::vector<SetByApplication>& setByApplication) {
  static const std::string prefix = "--window-";
  const std::string what = "\"" + argument + "\"";
  if (argument.compare(0, prefix.size(), prefix) != 0) {
    report(what, "not a --window-<field>=<value> option");
    return false;
  }
  // The first equals sign ends the name, so a value may contain more of them: --window-title=a=b
  // sets the title to "a=b".
  const size_t equals = argument.find('=');
  const std::string field = argument.substr(prefix.size(), equals == std::string::npos ? std::string::npos : equals - prefix.size());
  if (equals == std::string::npos || !isLetters(field)) {
    report(what, "expected --window-<field>=<value>");
    return false;
  }
  // Tested before the value is parsed, so the game's own reason is given even for a bad value. The
  // field does exist, hence true.
  if (const SetByApplication* fixed = setByApplicationFor(setByApplication, field)) {
    report(what, fixed->reason);
    return true;
  }
  const std::string text = argument.substr(equals + 1);
  const std::string why = assign(attributes, field, [&](const FieldRule& rule) { return parseText(rule, text); });
  if (!why.empty()) report(what, why);
  // Judges the name, not the value: --window-width=0 is reported but answers true, while
  // --window-widht=5 answers false and brings on the list of fields.
  return ruleFor(field).kind != Kind::Fixed;
}

} // namespace

Dyn WindowAttributes::defaults() {
  namespace table = render::window_defaults;
  Dyn context = Dyn::record();
  context.setField("stencil", table::stencil);
  context.setField("depth", table::depth);
  context.setField("colorDepth", table::colorDepth);
  context.setField("background", table::background);
  context.setField("vsync", table::vsync);
  context.setField("antialiasing", table::antialiasing);
  // Window::init() fills this in on its own copy of the context; here it stays null.
  context.setField("type", nullptr);
  context.setField("hardware", table::hardware);

  Dyn attributes = Dyn::record();
  attributes.setField("resizable", table::resizable);
  attributes.setField("allowHighDPI", table::allowHighDPI);
  attributes.setField("width", table::width);
  attributes.setField("fullscreen", table::fullscreen);
  attributes.setField("maximized", table::maximized);
  // Null but present, because holderOf() finds a field by its name: without these entries x and y
  // could not be set.
  attributes.setField("x", nullptr);
  attributes.setField("y", nullptr);
  attributes.setField("height", table::height);
  attributes.setField("element", nullptr);
  attributes.setField("title", table::title);
  attributes.setField("alwaysOnTop", table::alwaysOnTop);
  attributes.setField("borderless", table::borderless);
  attributes.setField("minimized", table::minimized);
  attributes.setField("frameRate", table::frameRate);
  attributes.setField("hidden", table::hidden);
  attributes.setField("parameters", Dyn::record());
  attributes.setField("context", context);
  return attributes;
}

void WindowAttributes::applyConfiguration(const Dyn& attributes, const Dyn& configuration) {
  auto fields = configuration.asRecord();
  if (!fields) return;
  for (const auto& entry : fields->fields()) {
    // Named references: Clang 14 cannot capture structured bindings in a lambda.
    const std::string& field = entry.first;
    const Dyn& value = entry.second;
    // A name the records do not have is passed over in silence here, unlike on the command line.
    // Context fields are named directly, as in a top-level "vsync"; an entry called "context" is
    // found but Fixed, so it is reported and not merged.
    if (!holderOf(attributes, field)) continue;
    const std::string why = assign(attributes, field, [&](const FieldRule& rule) { return checkValue(field, rule, value); });
    if (!why.empty()) report("configuration field \"" + field + "\"", why);
  }
}

void WindowAttributes::applyArguments(const Dyn& attributes, const std::vector<std::string>& arguments,
                                      const std::vector<SetByApplication>& setByApplication) {
  bool stray = false;
  // The |= operator evaluates its right side even when stray is already true; a short-circuiting
  // || would skip the arguments after the first stray one. When a field is given twice, the later
  // valid value stays.
  for (const std::string& argument : arguments) stray |= !applyArgument(attributes, argument, setByApplication);
  if (stray) runtime::warn(runtime::WarningArea::Kiln, whatTheGameTakes(setByApplication));
}

// Warns as it answers, so asking again about the same record repeats the line.
bool WindowAttributes::maximizes(const Dyn& attributes) {
  const auto holds = [&attributes](const char* field) {
    const Dyn value = attributes.field(field);
    return value.type() == Dyn::Type::Bool && value.asBool();
  };
  if (!holds("maximized")) return false;
  if (holds("resizable")) return true;
  runtime::warn(runtime::WarningArea::Kiln, "ignoring the window's maximized: a window that is not resizable keeps its size");
  return false;
}

// Without a context record the answer is a new empty one, so callers can go through its fields
// without a check; changes made to that one do not reach the attributes.
Dyn WindowAttributes::context(const Dyn& attributes) {
  Dyn context = attributes.field("context");
  return context.asRecord() ? context : Dyn::record();
}

} // namespace kiln::app
