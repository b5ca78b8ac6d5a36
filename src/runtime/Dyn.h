#pragma once
// The dynamic value of window attributes, configuration and save records.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/Object.h"

namespace runtime {

class DynRecord;
class DynArray;
using DynFunction = std::function<Dyn(const std::vector<Dyn>&)>;

class Dyn {
public:
  enum class Type { Null, Bool, Int, Float, String, Record, Array, Object, Function };

  Dyn() = default;
  Dyn(std::nullptr_t) {}
  Dyn(bool value) : value_(value) {}
  Dyn(int32_t value) : value_(value) {}
  Dyn(double value) : value_(value) {}
  Dyn(const char* value) : value_(std::string(value)) {}
  Dyn(std::string value) : value_(std::move(value)) {}
  Dyn(std::shared_ptr<DynRecord> value);
  Dyn(std::shared_ptr<DynArray> value);
  Dyn(std::shared_ptr<Object> value);
  Dyn(DynFunction value);

  static Dyn record();  // a new empty record
  static Dyn array();   // a new empty array

  Type type() const { return static_cast<Type>(value_.index()); }
  bool isNull() const { return type() == Type::Null; }
  bool isNumber() const { return type() == Type::Int || type() == Type::Float; }
  bool isString() const { return type() == Type::String; }

  bool asBool() const;                // null, false, 0 and "" are false
  double asNumber() const;            // null gives 0; bool 1 or 0
  int32_t asInt() const;              // floats truncate with toInt
  const std::string& asString() const;  // "" for anything but a string
  std::string toString() const;       // the value's text: "null", "%.15g", ...
  // The value and its type, for a line about a value that came from outside: "\"abc\" (a string)",
  // "inf (a number)", "true (a Boolean)", "{ a : 1 } (a record)", "null". A string is quoted, its
  // quotes and backslashes escaped; a text over 64 bytes is cut there (between characters), "..."
  // shows the cut and the type gives the whole length.
  std::string describe() const;
  std::shared_ptr<DynRecord> asRecord() const;
  std::shared_ptr<DynArray> asArray() const;
  std::shared_ptr<Object> asObject() const;
  Dyn call(const std::vector<Dyn>& args = {}) const;  // throws "Null function call" for a non-function

  // Record fields (absent and null both read as null).
  Dyn field(const std::string& name) const;
  void setField(const std::string& name, Dyn value) const;

  // Same type and value; records, arrays, objects and functions by identity.
  bool operator==(const Dyn& other) const;

  // A whole float from -1 to 255 becomes an int: what untyped slots hold.
  static Dyn storable(Dyn value);

private:
  std::variant<std::monostate, bool, int32_t, double, std::string, std::shared_ptr<DynRecord>,
               std::shared_ptr<DynArray>, std::shared_ptr<Object>, std::shared_ptr<DynFunction>>
      value_;
};

// Fields in insertion order.
class DynRecord {
public:
  bool has(const std::string& name) const;
  Dyn get(const std::string& name) const;
  void set(const std::string& name, Dyn value);  // applies Dyn::storable
  bool remove(const std::string& name);
  const std::vector<std::pair<std::string, Dyn>>& fields() const { return fields_; }
  size_t size() const { return fields_.size(); }

private:
  std::vector<std::pair<std::string, Dyn>> fields_;
};

// An untyped array: reads past the end give null, writes grow it.
class DynArray {
public:
  int32_t length() const { return static_cast<int32_t>(items_.size()); }
  Dyn get(int32_t index) const;
  void set(int32_t index, Dyn value);  // applies Dyn::storable
  void push(Dyn value);
  Dyn pop();  // the last element, or null for an empty array
  const std::vector<Dyn>& items() const { return items_; }

private:
  std::vector<Dyn> items_;
};

} // namespace runtime
