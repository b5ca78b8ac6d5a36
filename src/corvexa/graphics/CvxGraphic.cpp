/*
 * Builds, finds and reloads graphics backed by a bitmap. A cached request by asset, bitmap or
 * rectangle is first turned into a key; the cache is asked for it, and only a miss creates and
 * stores a new graphic. The asset id or class recorded on a graphic is what undump later reloads
 * from. Users are counted through set_useCount, which asks the cache to remove a graphic nobody
 * uses, while destroy lets go of the pixels and the frame collections.
 */
#include "corvexa/graphics/CvxGraphic.h"

#include "corvexa/CvxG.h"
#include "corvexa/graphics/frames/CvxFramesCollection.h"
#include "corvexa/graphics/frames/CvxImageFrame.h"
#include "corvexa/graphics/tile/CvxGraphicsShader.h"
#include "corvexa/system/frontEnds/BitmapFrontEnd.h"
#include "corvexa/util/CvxDestroyUtil.h"
#include "lumo/display/BitmapData.h"
#include "lumo/utils/Assets.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Number.h"

namespace corvexa::graphics {

namespace {

// Throws when the front end is not set, so callers can use the reference unchecked.
system::frontEnds::BitmapFrontEnd& cacheFrontEnd() {
  if (!CvxG::bitmap) runtime::throwNullAccess();
  return *CvxG::bitmap;
}

// The platform's own asset cache is left out: the graphics cache is the only one.
CvxGraphic::Bitmap loadAsset(const std::string& id) {
  if (!lumo::utils::Assets::exists(id)) return nullptr;
  return lumo::utils::Assets::getBitmapData(id, false);
}

} // namespace

void CvxGraphic::init(Key key, Bitmap bitmap, std::optional<bool> persist) {
  this->key = std::move(key);
  this->persist = persist.value_or(defaultPersist);
  frameCollections = std::make_shared<CollectionTable>();
  frameCollectionTypes = std::make_shared<runtime::Array<CollectionType>>();
  if (bitmap) set_bitmap(bitmap);
  shader = runtime::make<tile::CvxGraphicsShader>();
}

CvxGraphic::Ptr CvxGraphic::createGraphic(Bitmap bitmap, Key key, bool unique, bool cache) {
  if (unique && bitmap) bitmap = bitmap->clone();
  // The key is dropped here, since a graphic outside the cache has none.
  if (!cache) return runtime::make<CvxGraphic>(std::nullopt, bitmap);
  auto graphic = runtime::make<CvxGraphic>(key, bitmap);
  graphic->unique = unique;
  cacheFrontEnd().store(graphic);
  return graphic;
}

CvxGraphic::Ptr CvxGraphic::fromAssetKey(const std::string& id, bool unique, Key key, bool cache) {
  if (!cache) {
    Bitmap bitmap = loadAsset(id);
    return bitmap ? createGraphic(bitmap, key, unique, false) : nullptr;
  }
  std::string cacheKey = cacheFrontEnd().generateKey(id, key, unique);
  // A hit returns before the asset is touched.
  if (Ptr cached = cacheFrontEnd().get(cacheKey)) return cached;
  Bitmap bitmap = loadAsset(id);
  if (!bitmap) return nullptr;
  Ptr graphic = createGraphic(bitmap, cacheKey, unique, true);
  // Remembered so that getBitmapFromSystem can load the bitmap again.
  graphic->assetsKey = id;
  return graphic;
}

CvxGraphic::Ptr CvxGraphic::fromBitmapData(Bitmap bitmap, bool unique, Key key, bool cache) {
  if (!cache) return createGraphic(bitmap, key, unique, false);
  // A bitmap already held by a cached graphic passes on that graphic's key and asset source, so
  // the new entry can be reloaded too.
  Key holderKey = cacheFrontEnd().findKeyForBitmap(bitmap);
  Key assetsKey;
  runtime::ClassValue assetsClass = nullptr;
  if (holderKey) {
    if (Ptr holder = cacheFrontEnd().get(*holderKey)) {
      assetsKey = holder->assetsKey;
      assetsClass = holder->assetsClass;
    }
  }
  std::string cacheKey = cacheFrontEnd().generateKey(holderKey, key, unique);
  if (Ptr cached = cacheFrontEnd().get(cacheKey)) return cached;
  Ptr graphic = createGraphic(bitmap, cacheKey, unique, true);
  graphic->assetsKey = assetsKey;
  graphic->assetsClass = assetsClass;
  return graphic;
}

CvxGraphic::Ptr CvxGraphic::fromGraphic(const Ptr& source, bool unique, Key key) {
  if (!unique) return source;
  if (!source) runtime::throwNullAccess();
  // The cache is not searched for this key: a unique request builds a new graphic each time.
  std::string cacheKey = cacheFrontEnd().generateKey(source->key, key, true);
  Ptr graphic = createGraphic(source->bitmap, cacheKey, true, true);
  graphic->unique = true;
  graphic->assetsClass = source->assetsClass;
  graphic->assetsKey = source->assetsKey;
  cacheFrontEnd().store(graphic);
  return graphic;
}

CvxGraphic::Ptr CvxGraphic::fromRectangle(int32_t width, int32_t height, uint32_t color, bool unique, Key key) {
  // Colour 0xFFFF0000 at 16 by 16 gives 16x16:-65536.
  std::string systemKey = runtime::formatInt(width) + "x" + runtime::formatInt(height) + ":" +
                          runtime::formatInt(static_cast<int32_t>(color));
  std::string cacheKey = cacheFrontEnd().generateKey(systemKey, key, unique);
  if (Ptr cached = cacheFrontEnd().get(cacheKey)) return cached;
  auto bitmap = runtime::make<lumo::display::BitmapData>(width, height, true, color);
  return createGraphic(bitmap, cacheKey);  // unique only shaped the key
}

const CvxGraphic::Bitmap& CvxGraphic::set_bitmap(const Bitmap& value) {
  // The size follows the bitmap; null leaves bitmap, width and height as they were.
  if (value) {
    bitmap = value;
    width = value->get_width();
    height = value->get_height();
  }
  return value;
}

int32_t CvxGraphic::set_useCount(int32_t value) {
  // The check runs on a write, not at creation: a new graphic starts at 0 without being removed by
  // it.
  if (value <= 0 && _destroyOnNoUse && !persist) cacheFrontEnd().remove(sharedAs<CvxGraphic>());
  _useCount = value;
  return value;
}

CvxGraphic::Bitmap CvxGraphic::getBitmapFromSystem() {
  Bitmap result;
  if (assetsClass) {
    result = assetsClass->createAs<lumo::display::BitmapData>();
  } else if (assetsKey) {
    result = loadAsset(*assetsKey);
  }
  // A unique graphic must not share its pixels with others that load the same asset.
  if (result && unique) result = result->clone();
  return result;
}

std::shared_ptr<frames::CvxImageFrame> CvxGraphic::get_imageFrame() {
  if (!_imageFrame) {
    // Without a bitmap the frame is 0 by 0.
    const int32_t w = bitmap ? bitmap->get_width() : 0;
    const int32_t h = bitmap ? bitmap->get_height() : 0;
    // A graphic goes through the cache's add unchanged, so this is fromGraphic on itself.
    _imageFrame = frames::CvxImageFrame::fromGraphic(sharedAs<CvxGraphic>(), math::CvxRect::get(0, 0, w, h));
  }
  return _imageFrame;
}

void CvxGraphic::addFrameCollection(const std::shared_ptr<frames::CvxFramesCollection>& collection) {
  if (!collection || !collection->type) return;
  if (!frameCollections || !frameCollectionTypes) runtime::throwNullAccess();
  const CollectionType& type = *collection->type;
  // A reference into the map: the first collection of a type creates an empty slot, which the next
  // line fills.
  std::shared_ptr<CollectionList>& list = (*frameCollections)[type];
  if (!list) list = std::make_shared<CollectionList>();
  list->push(collection);
  // A type is listed once, so destroy visits its list once.
  if (!frameCollectionTypes->contains(type)) frameCollectionTypes->push(type);
}

// Compares bitmap pointers, not pixels, and sees only graphics in the cache.
bool CvxGraphic::sharesBitmapWithAnother() const {
  if (!bitmap || !CvxG::bitmap) return false;
  for (const auto& [cachedKey, cached] : CvxG::bitmap->_cache)
    if (cached && cached.get() != this && cached->bitmap == bitmap) return true;
  return false;
}

void CvxGraphic::undump() {
  Bitmap reloaded = getBitmapFromSystem();
  if (reloaded) {
    Bitmap replaced = bitmap;
    // Must be asked before set_bitmap, while bitmap still names the old pixels.
    const bool shared = sharesBitmapWithAnother();
    set_bitmap(reloaded);
    // Nothing else would ever free the old pixels.
    if (replaced && replaced != reloaded && !shared) replaced->dispose();
  }
  isDumped = false;
}

void CvxGraphic::onContext() {
  if (isDumped) undump();
}

void CvxGraphic::onAssetsReload() {
  // A graphic with neither source has nothing to reload from and keeps its pixels.
  if (assetsClass || assetsKey) undump();
}

void CvxGraphic::destroy() {
  set_bitmap(util::CvxDestroyUtil::dispose(bitmap));  // null: the reference stays
  shader = nullptr;
  key.reset();
  assetsKey.reset();
  assetsClass = nullptr;
  _imageFrame = nullptr;
  // No table is left after an earlier destroy, so the collections are not destroyed twice.
  if (!frameCollections) return;
  if (frameCollectionTypes) {
    for (const CollectionType& type : *frameCollectionTypes) {
      auto list = frameCollections->find(type);
      if (list != frameCollections->end()) util::CvxDestroyUtil::destroyArray(list->second);
    }
  }
  frameCollections = nullptr;
  frameCollectionTypes = nullptr;
}

} // namespace corvexa::graphics
