#pragma once
// Root of every class that can be held in a Dyn, created from a class value
// or reached by field name.
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace runtime {

class Dyn;

// The one door to the protected constructors of objects, used by make<T>(). Every class below
// Object declares, first in its body:
//   friend runtime::Access;
// protected:
//   Name() = default;  // field defaults only, each written once where the field is declared
struct Access {
  template <class T, class... Args>
  static void construct(T* at, Args&&... args) {
    ::new (static_cast<void*>(at)) T(std::forward<Args>(args)...);
  }
  // Whether make<T>() can build T with no arguments; std::is_default_constructible sees only
  // public constructors.
  template <class T>
  static constexpr bool defaultConstructible() {
    return requires { T(); };
  }
};

class Object : public std::enable_shared_from_this<Object> {
  friend Access;

protected:
  Object() = default;
  Object(const Object&) = default;
  Object& operator=(const Object&) = default;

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
