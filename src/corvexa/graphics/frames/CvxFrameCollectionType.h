#pragma once
// What kind of cutting a frame collection is; keys a graphic's table of collections.
#include <cstdint>
#include <string>

namespace corvexa::graphics::frames {

struct CvxFrameCollectionType {
  enum Index : int32_t { IMAGE = 0, TILES = 1, ATLAS = 2, FONT = 3, USER = 4, FILTER = 5 };

  Index index = IMAGE;
  std::string user;  // the text of USER; empty for the others

  static CvxFrameCollectionType Image() { return {IMAGE, {}}; }
  static CvxFrameCollectionType Tiles() { return {TILES, {}}; }
  static CvxFrameCollectionType Atlas() { return {ATLAS, {}}; }
  static CvxFrameCollectionType Font() { return {FONT, {}}; }
  static CvxFrameCollectionType User(std::string text) { return {USER, std::move(text)}; }
  static CvxFrameCollectionType Filter() { return {FILTER, {}}; }

  // By value, the text of USER included.
  friend bool operator==(const CvxFrameCollectionType&, const CvxFrameCollectionType&) = default;
  friend auto operator<=>(const CvxFrameCollectionType&, const CvxFrameCollectionType&) = default;
};

} // namespace corvexa::graphics::frames
