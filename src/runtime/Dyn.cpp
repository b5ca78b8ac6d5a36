/*
 * Implements a value whose type is known only at run time. Reading it as the wrong type gives a
 * default (0, an empty string, null) rather than an error, while calling a non-function, setting a
 * field on a value that has none or writing at a negative index throws. Copies of a Dyn share the
 * record, array, object or function behind it, so a change made through one shows in the others.
 * Records and arrays pass what they store through `storable`.
 */
#include "runtime/Dyn.h"

#include <algorithm>
#include <cmath>

#include "runtime/Exception.h"
#include "runtime/Number.h"
#include "runtime/Utf16.h"

namespace runtime {

// A null pointer leaves the variant at its first alternative, so type() says Null and the code
// below can dereference a Record without checking. The other pointer constructors do the same, and
// so does an empty function.
Dyn::Dyn(std::shared_ptr<DynRecord> value) {
  if (value) value_ = std::move(value);
}
Dyn::Dyn(std::shared_ptr<DynArray> value) {
  if (value) value_ = std::move(value);
}
Dyn::Dyn(std::shared_ptr<Object> value) {
  if (value) value_ = std::move(value);
}
Dyn::Dyn(DynFunction value) {
  if (value) value_ = std::make_shared<DynFunction>(std::move(value));
}

Dyn Dyn::record() { return Dyn(std::make_shared<DynRecord>()); }
Dyn Dyn::array() { return Dyn(std::make_shared<DynArray>()); }

bool Dyn::asBool() const {
  // type() is the variant's index cast to Type, so the enum and the variant must list their types
  // in the same order.
  switch (type()) {
    case Type::Null: return false;
    case Type::Bool: return std::get<bool>(value_);
    case Type::Int: return std::get<int32_t>(value_) != 0;
    case Type::Float: {
      double v = std::get<double>(value_);
      // NaN compares unequal to 0, so it needs its own test to count as false.
      return v != 0 && !std::isnan(v);
    }
    case Type::String: return !std::get<std::string>(value_).empty();
    // Records and arrays are true even when empty.
    default: return true;
  }
}

double Dyn::asNumber() const {
  switch (type()) {
    case Type::Bool: return std::get<bool>(value_) ? 1 : 0;
    case Type::Int: return std::get<int32_t>(value_);
    case Type::Float: return std::get<double>(value_);
    // Strings are not parsed: "12" gives 0.
    default: return 0;
  }
}

int32_t Dyn::asInt() const {
  if (type() == Type::Int) return std::get<int32_t>(value_);
  return toInt(asNumber());
}

const std::string& Dyn::asString() const {
  // Static, so the reference returned for a non-string stays valid after the call.
  static const std::string empty;
  return type() == Type::String ? std::get<std::string>(value_) : empty;
}

std::string Dyn::toString() const {
  switch (type()) {
    case Type::Null: return "null";
    case Type::Bool: return std::get<bool>(value_) ? "true" : "false";
    case Type::Int: return formatInt(std::get<int32_t>(value_));
    case Type::Float: return formatFloat(std::get<double>(value_));
    case Type::String: return std::get<std::string>(value_);
    case Type::Record: {
      const auto& fields = std::get<std::shared_ptr<DynRecord>>(value_)->fields();
      if (fields.empty()) return "{}";
      std::string text = "{ ";
      // Nested values are rendered by recursion, strings without quotes: a = 1 and b = [1,2] give
      // "{ a : 1, b : [1,2] }".
      for (size_t i = 0; i < fields.size(); ++i)
        text += (i ? ", " : "") + fields[i].first + " : " + fields[i].second.toString();
      return text + " }";
    }
    case Type::Array: {
      std::string text = "[";
      const auto& items = std::get<std::shared_ptr<DynArray>>(value_)->items();
      for (size_t i = 0; i < items.size(); ++i) text += (i ? "," : "") + items[i].toString();
      return text + "]";
    }
    case Type::Object: return std::get<std::shared_ptr<Object>>(value_)->toString();
    case Type::Function: return "<function>";
  }
  return "null";
}

namespace {

constexpr size_t describedBytes = 64;

// At most the first `describedBytes` of the text, not cutting a UTF-8 character in two, and "...".
std::string cut(const std::string& text) {
  size_t end = 0;
  for (size_t step = 1; end < text.size(); end += step) {
    step = std::max<size_t>(utf16::characterLength(text, end), 1);  // a broken byte stands alone
    // With 63 ASCII bytes and then a three-byte character, 63 + 3 passes 64, so the cut falls at
    // 63.
    if (end + step > describedBytes) break;
  }
  return text.substr(0, end) + "...";
}

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

} // namespace

std::string Dyn::describe() const {
  const char* kind = "";
  switch (type()) {
    case Type::Null: return "null";
    case Type::Bool: kind = "a Boolean"; break;
    case Type::Int:
    case Type::Float: kind = "a number"; break;
    case Type::String: kind = "a string"; break;
    case Type::Record: kind = "a record"; break;
    case Type::Array: kind = "an array"; break;
    case Type::Object: kind = "an object"; break;
    case Type::Function: kind = "a function"; break;
  }
  const std::string text = toString();
  const bool long_ = text.size() > describedBytes;
  const std::string shown = long_ ? cut(text) : text;
  const std::string of = long_ ? std::string(kind) + " of " + std::to_string(text.size()) + " bytes" : std::string(kind);
  // Quoting comes after the cut, so the limit and the reported length count unescaped bytes, and
  // the "..." of a cut string stands inside the quotes.
  return (type() == Type::String ? quoted(shown) : shown) + " (" + of + ")";
}

std::shared_ptr<DynRecord> Dyn::asRecord() const {
  return type() == Type::Record ? std::get<std::shared_ptr<DynRecord>>(value_) : nullptr;
}

std::shared_ptr<DynArray> Dyn::asArray() const {
  return type() == Type::Array ? std::get<std::shared_ptr<DynArray>>(value_) : nullptr;
}

std::shared_ptr<Object> Dyn::asObject() const {
  return type() == Type::Object ? std::get<std::shared_ptr<Object>>(value_) : nullptr;
}

Dyn Dyn::call(const std::vector<Dyn>& args) const {
  if (type() != Type::Function) throw Exception(Dyn("Null function call"));
  return (*std::get<std::shared_ptr<DynFunction>>(value_))(args);
}

// A missing field, a null field and a value without fields all read as null; DynRecord::has tells
// the first two apart.
Dyn Dyn::field(const std::string& name) const {
  if (auto record = asRecord()) return record->get(name);
  if (auto object = asObject()) {
    Dyn out;
    if (object->getField(name, out)) return out;
  }
  return Dyn();
}

// Const because it changes the shared record or object, not this handle to it.
void Dyn::setField(const std::string& name, Dyn value) const {
  if (auto record = asRecord()) {
    record->set(name, std::move(value));
  } else if (auto object = asObject()) {
    object->setField(name, value);
  } else {
    throwNullAccess();
  }
}

bool Dyn::operator==(const Dyn& other) const {
  // Int and Float compare by value, so 1 equals 1.0, and NaN does not equal itself.
  if (isNumber() && other.isNumber()) return asNumber() == other.asNumber();
  return value_ == other.value_;
}

Dyn Dyn::storable(Dyn value) {
  if (value.type() == Type::Float) {
    double v = std::get<double>(value.value_);
    // 3.0 becomes the int 3, while 3.5 and 256.0 stay floats. NaN fails the range test, which also
    // keeps the cast within int32_t.
    if (v >= -1 && v <= 255 && v == std::trunc(v)) return Dyn(static_cast<int32_t>(v));
  }
  return value;
}

bool DynRecord::has(const std::string& name) const {
  for (const auto& field : fields_)
    if (field.first == name) return true;
  return false;
}

Dyn DynRecord::get(const std::string& name) const {
  for (const auto& field : fields_)
    if (field.first == name) return field.second;
  return Dyn();
}

void DynRecord::set(const std::string& name, Dyn value) {
  // Converted before the search, so replacing and appending store the same form.
  value = Dyn::storable(std::move(value));
  for (auto& field : fields_) {
    if (field.first == name) {
      // Replacing keeps the field's place in the order; a field removed and set again goes to the
      // end.
      field.second = std::move(value);
      return;
    }
  }
  fields_.emplace_back(name, std::move(value));
}

bool DynRecord::remove(const std::string& name) {
  for (auto it = fields_.begin(); it != fields_.end(); ++it) {
    if (it->first == name) {
      // Erasing invalidates the iterator, so the loop must not go on after it.
      fields_.erase(it);
      return true;
    }
  }
  return false;
}

Dyn DynArray::get(int32_t index) const {
  if (index < 0 || index >= length()) return Dyn();
  return items_[index];
}

void DynArray::set(int32_t index, Dyn value) {
  if (index < 0) throw Exception(Dyn("Array index out of range"));
  // Setting index 5 in an array of length 2 resizes it to 6 and leaves 2 to 4 null. The cast comes
  // before the + 1, so the largest index does not overflow int32_t.
  if (index >= length()) items_.resize(static_cast<size_t>(index) + 1);
  items_[index] = Dyn::storable(std::move(value));
}

void DynArray::push(Dyn value) { items_.push_back(Dyn::storable(std::move(value))); }

Dyn DynArray::pop() {
  if (items_.empty()) return Dyn();
  // Taken out first, because pop_back destroys the element.
  Dyn last = std::move(items_.back());
  items_.pop_back();
  return last;
}

} // namespace runtime
