#pragma once
// Class values: a name in full dotted form ("corvexa.CvxSprite"), its simple
// name, its base and a factory that makes an instance through make<T>().
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "runtime/Make.h"
#include "runtime/Object.h"

namespace runtime {

struct ClassInfo {
  std::string name;        // full dotted path
  std::string simpleName;  // after the last dot
  const ClassInfo* base = nullptr;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Object>()> factory;  // empty for abstract classes
  std::function<bool(const Object&)> instanceTest;
  bool asset = false;  // an asset's own class, which an asset manifest may name

  bool isSubclassOf(const ClassInfo* other) const;  // true for the class itself too
  bool isInstance(const Object& object) const;      // of this class or any subclass, registered or not
  std::shared_ptr<Object> create() const;           // null for abstract classes
  template <class T> std::shared_ptr<T> createAs() const { return std::dynamic_pointer_cast<T>(create()); }
};

using ClassValue = const ClassInfo*;

class ClassRegistry {
public:
  // Registers T (once; a second call answers the first entry). Base must be registered first.
  template <class T, class Base = void>
  static ClassValue add(const std::string& fullName) {
    std::function<std::shared_ptr<Object>()> factory;
    if constexpr (!std::is_abstract_v<T> && Access::defaultConstructible<T>())
      factory = [] { return std::static_pointer_cast<Object>(make<T>()); };
    const ClassInfo* base = nullptr;
    if constexpr (!std::is_void_v<Base>) base = findByType(typeid(Base));
    auto instanceTest = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
    return addEntry(fullName, base, typeid(T), std::move(factory), instanceTest);
  }
  // Registers T as an asset's own class (an embedded picture, sound or font): the only kind an
  // asset manifest may have built. Any other class, a sprite or the sound tray, would be made
  // before the game it reads exists.
  template <class T, class Base = void>
  static ClassValue addAsset(const std::string& fullName) {
    return markAsset(add<T, Base>(fullName));
  }
  template <class T> static ClassValue of() { return findByType(typeid(T)); }

  static ClassValue find(const std::string& name);  // full or simple name
  static std::vector<ClassValue> all();              // in the order they were registered
  static ClassValue findByType(std::type_index type);
  static std::string nameOf(const Object& object);  // full name, or "" when unregistered

private:
  static ClassValue addEntry(const std::string& fullName, const ClassInfo* base, std::type_index type,
                             std::function<std::shared_ptr<Object>()> factory,
                             std::function<bool(const Object&)> instanceTest);
  static ClassValue markAsset(ClassValue info);
};

} // namespace runtime
