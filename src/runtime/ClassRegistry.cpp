/*
 * Keeps one process-wide table of class descriptions and looks them up by C++ type or by name. The
 * header's templates build the factory and instance test, and addEntry stores them, one entry per
 * type. Callers hold plain pointers into the table, so an entry must stay in place once added.
 */
#include "runtime/ClassRegistry.h"

#include <deque>

namespace runtime {

namespace {
std::deque<ClassInfo>& entries() {
  static std::deque<ClassInfo> table;  // deque: entries never move once added
  return table;
}
} // namespace

// A null `other` gives false, since the walk stops before comparing null.
bool ClassInfo::isSubclassOf(const ClassInfo* other) const {
  for (const ClassInfo* info = this; info; info = info->base)
    if (info == other) return true;
  return false;
}

bool ClassInfo::isInstance(const Object& object) const { return instanceTest && instanceTest(object); }

std::shared_ptr<Object> ClassInfo::create() const { return factory ? factory() : nullptr; }

ClassValue ClassRegistry::addEntry(const std::string& fullName, const ClassInfo* base, std::type_index type,
                                   std::function<std::shared_ptr<Object>()> factory,
                                   std::function<bool(const Object&)> instanceTest) {
  if (ClassValue known = findByType(type)) return known;
  ClassInfo info;
  info.name = fullName;
  // "corvexa.CvxSprite" has its last dot at 7, so the simple name is "CvxSprite".
  size_t dot = fullName.rfind('.');
  info.simpleName = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
  info.base = base;
  info.type = type;
  info.factory = std::move(factory);
  info.instanceTest = std::move(instanceTest);
  entries().push_back(std::move(info));
  return &entries().back();
}

ClassValue ClassRegistry::markAsset(ClassValue info) {
  for (ClassInfo& entry : entries())
    if (&entry == info) entry.asset = true;
  return info;
}

ClassValue ClassRegistry::find(const std::string& name) {
  // Full names are tried over the whole table first, so a simple name registered earlier cannot
  // hide one; among equal simple names the first registered wins.
  for (const ClassInfo& info : entries())
    if (info.name == name) return &info;
  for (const ClassInfo& info : entries())
    if (info.simpleName == name) return &info;
  return nullptr;
}

std::vector<ClassValue> ClassRegistry::all() {
  std::vector<ClassValue> out;
  for (const ClassInfo& info : entries()) out.push_back(&info);
  return out;
}

ClassValue ClassRegistry::findByType(std::type_index type) {
  for (const ClassInfo& info : entries())
    if (info.type == type) return &info;
  return nullptr;
}

std::string ClassRegistry::nameOf(const Object& object) {
  // typeid gives the object's dynamic type, so an unregistered subclass answers "", not its base's
  // name.
  ClassValue info = findByType(typeid(object));
  return info ? info->name : "";
}

} // namespace runtime
