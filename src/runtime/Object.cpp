/*
 * Supplies the defaults subclasses may override: text built from the class registry, and no named
 * fields.
 */
#include "runtime/Object.h"

#include "runtime/ClassRegistry.h"
#include "runtime/Dyn.h"

namespace runtime {

std::string Object::toString() const {
  // typeid sees the most-derived type, even from this base method.
  const ClassInfo* info = ClassRegistry::findByType(typeid(*this));
  return info ? "[object " + info->simpleName + "]" : "[object Object]";
}

bool Object::getField(const std::string&, Dyn&) const { return false; }

bool Object::setField(const std::string&, const Dyn&) { return false; }

} // namespace runtime
