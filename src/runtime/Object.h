#pragma once
// Root of every class that can be held in a Dyn, created from a class value
// or reached by field name.
#include <memory>
#include <string>

namespace runtime {

class Dyn;

class Object : public std::enable_shared_from_this<Object> {
public:
  virtual ~Object() = default;

  // Construction step run by make<T>() after the C++ constructor; subclasses
  // add their own init overloads and call their base's first.
  void init() {}

  virtual std::string toString() const;
  // Named properties for the classes that are reached by name (tweens,
  // configuration objects); false where the name is unknown.
  virtual bool getField(const std::string& name, Dyn& out) const;
  virtual bool setField(const std::string& name, const Dyn& value);

  template <class T> std::shared_ptr<T> sharedAs() { return std::dynamic_pointer_cast<T>(shared_from_this()); }
  template <class T> std::shared_ptr<const T> sharedAs() const { return std::dynamic_pointer_cast<const T>(shared_from_this()); }
};

} // namespace runtime
