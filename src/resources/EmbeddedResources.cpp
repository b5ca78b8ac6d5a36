/*
 * Registers the embedded table once, setting its flag before the call.
 */
#include "resources/EmbeddedResources.h"

namespace resources {

void registerEmbeddedResources() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  runtime::Resource::registerTable(embeddedTable());
}

} // namespace resources
