/*
 * Loads pictures and raw data from the resource table by name, setting up the base object first
 * and warning when an entry cannot be used.
 */
#include "corvexa/system/EmbeddedGraphics.h"

#include "kiln/graphics/Image.h"
#include "runtime/Resource.h"
#include "runtime/Warning.h"

namespace corvexa::system {

void EmbeddedBitmap::initFrom(const std::string& resourceName, bool transparent, uint32_t fillColor) {
  BitmapData::init(0, 0, transparent, fillColor);
  auto bytes = runtime::Resource::getBytes(resourceName);
  auto image = kiln::graphics::Image::fromBytes(bytes);
  // A null image has two causes, and bytes tells them apart: no entry at all, or an entry that
  // does not decode.
  if (!image) {
    runtime::warn(runtime::WarningArea::Corvexa, "the embedded bitmap \"" + resourceName + "\" is " + (bytes ? "no image" : "missing"));
    return;
  }
  _fromImage(image);
}

void VirtualInputData::init(uint32_t) {
  ByteArray::init();
  auto bytes = runtime::Resource::getBytes(resourceName);
  if (!bytes) runtime::warn(runtime::WarningArea::Corvexa, "the embedded data \"" + resourceName + "\" is missing");
  _fromBytes(bytes);
}

} // namespace corvexa::system
