/*
 * Moves fields of an object from the values they hold once the delay has passed to given end
 * values. Setup splits each dotted path into the object holding the field and the field's name,
 * and keeps the end value in range. The first update past the delay reads the start values and
 * turns each range into a difference; updates past the delay run the base class, then write start
 * + range * scale.
 */
#include "corvexa/tweens/misc/VarTween.h"

#include <cmath>
#include <utility>
#include <vector>

#include "runtime/Exception.h"

namespace corvexa::tweens::misc {

namespace {

using runtime::Dyn;

// Objects, records, strings and arrays can hold fields; null, numbers,
// Booleans and functions cannot.
bool isObject(const Dyn& value) {
  switch (value.type()) {
    case Dyn::Type::Object:
    case Dyn::Type::Record:
    case Dyn::Type::String:
    case Dyn::Type::Array: return true;
    default: return false;
  }
}

// Through the object's property getter; a missing field reads as null.
Dyn readField(const Dyn& target, const std::string& name) {
  if (auto object = target.asObject()) {
    Dyn value;
    return object->getField(name, value) ? value : Dyn();
  }
  if (auto record = target.asRecord()) return record->get(name);
  return Dyn();
}

void writeField(const Dyn& target, const std::string& name, double value) {
  if (auto object = target.asObject()) {
    object->setField(name, Dyn(value));
  } else if (auto record = target.asRecord()) {
    record->set(name, Dyn(value));
  }
}

// The field names of a container in its own order: a record's fields.
std::vector<std::string> fieldNames(const Dyn& container) {
  std::vector<std::string> names;
  if (auto record = container.asRecord())
    for (const auto& field : record->fields()) names.push_back(field.first);
  return names;
}

// What a tween can move: numbers and Booleans; anything else is not numeric.
double numericValue(const Dyn& value) {
  if (value.isNumber() || value.type() == Dyn::Type::Bool) return value.asNumber();
  return NAN;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

[[noreturn]] void fail(const std::string& message) { throw runtime::Exception(Dyn(message)); }

} // namespace

void VarTween::init(Options options, const std::shared_ptr<CvxTweenManager>& manager) {
  CvxTween::init(std::move(options), manager);
}

std::shared_ptr<VarTween> VarTween::tween(const Dyn& object, const Dyn& properties, double duration) {
  _object = object;
  _properties = properties;
  _propertyInfos = std::make_shared<runtime::Array<PropertyInfo>>();
  this->duration = duration;
  start();
  // The tween is already started when a bad path throws here, and CvxTweenManager::tween has not
  // added it yet.
  initializeVars();
  return sharedAs<VarTween>();
}

void VarTween::initializeVars() {
  if (!isObject(_properties)) fail("Unsupported properties container - use an object containing key/value pairs.");
  for (const std::string& path : fieldNames(_properties)) {
    Dyn target = _object;
    size_t begin = 0;
    // For "scale.x" the loop steps from the root into "scale" and leaves begin at 6, so the field
    // is "x"; a path without a dot keeps the root itself.
    for (size_t dot = path.find('.'); dot != std::string::npos; dot = path.find('.', begin)) {
      std::string component = path.substr(begin, dot - begin);
      target = readField(target, component);
      if (!isObject(target))
        fail("The object does not have the property " + quoted(component) + " in " + quoted(path));
      begin = dot + 1;
    }
    // The end value is looked up under the whole path, dots included; the NaN marks a start value
    // not read yet.
    _propertyInfos->push({target, path.substr(begin), Dyn(NAN), readField(_properties, path).asNumber()});
  }
}

void VarTween::setStartValues() {
  for (PropertyInfo& info : *_propertyInfos) {
    if (readField(info.object, info.field).isNull())
      fail("The object does not have the property " + quoted(info.field));
    Dyn value = readField(info.object, info.field);
    if (std::isnan(numericValue(value))) fail("The property " + quoted(info.field) + " is not numeric.");
    info.startValue = value;
    // A field at 1 with end value 0.25 gets range -0.75, so scale 0.5 writes 0.625. A second run
    // would subtract a start value again.
    info.range = info.range - numericValue(value);
  }
}

void VarTween::update(double elapsed) {
  double delay = executions > 0 ? get_loopDelay() : get_startDelay();
  if (_secondsSinceStart < delay || !_propertyInfos || _propertyInfos->empty()) {
    CvxTween::update(elapsed);
    return;
  }
  // setStartValues fills the list from the front, so the first entry tells whether it has run.
  if (std::isnan(numericValue((*_propertyInfos)[0].startValue))) setStartValues();
  CvxTween::update(elapsed);
  std::shared_ptr<runtime::Array<PropertyInfo>> infos = _propertyInfos;  // null when a callback destroyed the tween
  if (!infos) return;
  // The local pointer keeps the list alive if a setter reached through writeField destroys the
  // tween.
  for (const PropertyInfo& info : *infos)
    writeField(info.object, info.field, numericValue(info.startValue) + info.range * scale);
}

void VarTween::destroy() {
  CvxTween::destroy();
  _object = Dyn();
  _properties = Dyn();
  _propertyInfos = nullptr;
}

} // namespace corvexa::tweens::misc
