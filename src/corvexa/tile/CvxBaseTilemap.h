#pragma once
// The base of tilemaps: an object that never moves and carries the map's tile data.
#include <memory>

#include "corvexa/CvxObject.h"
#include "runtime/Array.h"

namespace corvexa::tile {

class CvxBaseTilemap : public CvxObject {
  friend runtime::Access;

protected:
  CvxBaseTilemap() = default;

public:

  void init();
  void destroy() override;

  // State below is read by tests and friends; not part of the interface.
  std::shared_ptr<runtime::Array<int32_t>> _data;  // the tile data; none until set
};

} // namespace corvexa::tile
