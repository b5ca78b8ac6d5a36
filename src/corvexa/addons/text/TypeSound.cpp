/*
 * Fetches the embedded bytes by resource name and hands them to the base sound to decode; when
 * none are found it warns and returns before loading.
 */
#include "corvexa/addons/text/TypeSound.h"

#include <cstdint>

#include "runtime/Resource.h"
#include "runtime/Warning.h"

namespace corvexa::addons::text {

void TypeSound::init() {
  Sound::init();
  auto bytes = runtime::Resource::getBytes(resourceName);
  if (!bytes) {
    runtime::warn(runtime::WarningArea::CorvexaText, std::string("the embedded sound \"") + resourceName + "\" is missing");
    return;
  }
  loadCompressedDataFromByteArray(bytes, static_cast<int64_t>(bytes->size()));
}

} // namespace corvexa::addons::text
