#pragma once
// The engine's fonts, pictures, sounds and data compiled into the program
// (the bytes come from resources/ and two Debian font packages).
#include <span>

#include "runtime/Resource.h"

namespace resources {

// All 36 entries in their fixed order.
std::span<const runtime::Resource::Entry> embeddedTable();
// Registers the table with runtime::Resource once; later calls do nothing.
void registerEmbeddedResources();

} // namespace resources
