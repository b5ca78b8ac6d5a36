#pragma once
// One entry of the graphics cache: a bitmap with the key the cache holds it
// under, where it came from, how many users it has, its quad shader and the
// frame collections cut from it. The static factories consult CvxG::bitmap
// first and feed it with every new entry.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/graphics/frames/CvxFrameCollectionType.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Array.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Object.h"

namespace lumo::display {
class BitmapData;
}
namespace corvexa::graphics::frames {
class CvxFramesCollection;
class CvxImageFrame;
}
namespace corvexa::graphics::tile {
class CvxGraphicsShader;
}

namespace corvexa::graphics {

class CvxGraphic : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxGraphic() = default;

public:
  using Ptr = std::shared_ptr<CvxGraphic>;
  using Bitmap = std::shared_ptr<lumo::display::BitmapData>;
  using Key = std::optional<std::string>;  // absent for a graphic made outside the cache
  using CollectionType = frames::CvxFrameCollectionType;
  using CollectionList = runtime::Array<std::shared_ptr<frames::CvxFramesCollection>>;
  using CollectionTable = std::map<CollectionType, std::shared_ptr<CollectionList>>;

  static inline bool defaultPersist;  // persist of graphics made without a choice; first value from CvxG::resetStatics

  Key key;
  int32_t width = 0;   // of the bitmap, copied when one is set
  int32_t height = 0;
  Key assetsKey;                              // the asset id the bitmap was loaded from
  runtime::ClassValue assetsClass = nullptr;  // a bitmap class whose new instance rebuilds the bitmap
  bool persist = false;   // stays cached while nothing uses it
  bool isDumped = false;  // the pixels were let go and must be reloaded before use
  std::shared_ptr<tile::CvxGraphicsShader> shader;   // of every quad batch of this graphic without its own
  std::shared_ptr<CollectionTable> frameCollections;  // every registered collection, by type; null after destroy
  std::shared_ptr<runtime::Array<CollectionType>> frameCollectionTypes;  // in order of first registration
  bool unique = false;    // the bitmap is a private copy; reloads copy too

  void init(Key key, Bitmap bitmap, std::optional<bool> persist = std::nullopt);

  // Copies the bitmap when unique; caches the graphic under key unless cache is false.
  static Ptr createGraphic(Bitmap bitmap, Key key, bool unique = false, bool cache = true);
  // Null when no asset has the id or its bitmap fails.
  static Ptr fromAssetKey(const std::string& id, bool unique = false, Key key = std::nullopt, bool cache = true);
  static Ptr fromBitmapData(Bitmap bitmap, bool unique = false, Key key = std::nullopt, bool cache = true);
  // The source itself, or with unique a new cached copy.
  static Ptr fromGraphic(const Ptr& source, bool unique = false, Key key = std::nullopt);
  // Keyed "<width>x<height>:<colour as a signed 32-bit number>" unless a key is given.
  static Ptr fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique = false, Key key = std::nullopt);

  const Bitmap& get_bitmap() const { return bitmap; }
  const Bitmap& set_bitmap(const Bitmap& value);  // null changes nothing
  int32_t get_useCount() const { return _useCount; }
  // Dropping to 0 or below takes a graphic that is not persistent out of the cache and destroys it.
  int32_t set_useCount(int32_t value);
  // The whole image as one frame, built on first read and kept.
  std::shared_ptr<frames::CvxImageFrame> get_imageFrame();
  // Files a collection under its type; an untyped one is ignored.
  void addFrameCollection(const std::shared_ptr<frames::CvxFramesCollection>& collection);

  Bitmap getBitmapFromSystem();  // a freshly loaded bitmap from the asset source, or null
  // Takes a fresh bitmap from the source; the bitmap it replaces is disposed
  // unless another cached graphic holds it too.
  void undump();
  void dump() {}
  void onContext();       // reloads only when dumped
  void onAssetsReload();  // reloads only when it has an asset source
  // Disposes the bitmap (the reference stays), drops key, sources, shader and
  // image frame, and destroys every frame collection; the cache is left alone.
  void destroy() override;

private:
  bool sharesBitmapWithAnother() const;  // another cached graphic holds this very bitmap

  Bitmap bitmap;
  std::shared_ptr<frames::CvxImageFrame> _imageFrame;
  int32_t _useCount = 0;
  bool _destroyOnNoUse = true;
};

} // namespace corvexa::graphics
