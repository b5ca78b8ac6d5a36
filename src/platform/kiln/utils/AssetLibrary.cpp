/*
 * Serves a manifest's assets by id, from maps that preload fills or by reading them afresh. Large
 * image files and sound files are read on the caller's thread and decoded on others, whose results
 * come back through futures; those threads touch none of the maps. An image's result enters the
 * maps in settle, which getImage, takePrepared and settlePreloads go through. The loaders hand
 * back null and a reason, which a request turns into a warning and preload into an exception.
 */
#include "kiln/utils/AssetLibrary.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "backend/audio/Mixer.h"
#include "backend/audio/VorbisDecoder.h"
#include "kiln/system/files/ShownPath.h"

#include "runtime/CarriedText.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Exception.h"
#include "runtime/Make.h"
#include "runtime/Warning.h"

namespace kiln::utils {

namespace {
void reportFailure(const std::string& what, const std::string& reason) {
  runtime::warn(runtime::WarningArea::Kiln, "cannot load " + what + ": " + reason);
}

// The width and height a PNG file's header gives; nothing for anything else.
std::optional<AssetLibrary::ImageSize> pngSize(const runtime::Bytes& file) {
  static constexpr uint8_t start[16] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Sixteen fixed bytes and two four-byte fields, at 16 and 20, make the 24 that must be there
  // before the fields are read.
  if (file.size() < 24 || !std::equal(start, start + 16, file.begin())) return std::nullopt;
  auto field = [&file](size_t at) {
    // Big-endian: 00 00 01 40 gives 320. The casts come before the shifts because a byte of 0x80
    // or more shifted by 24 does not fit an int.
    return int32_t(uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 | uint32_t(file[at + 2]) << 8 | file[at + 3]);
  };
  return AssetLibrary::ImageSize{field(16), field(20)};
}

// One preparer serves all libraries; it is empty until setImagePreparer gives one.
AssetLibrary::ImagePreparer& imagePreparer() {
  static AssetLibrary::ImagePreparer preparer;
  return preparer;
}
} // namespace

void AssetLibrary::setImagePreparer(ImagePreparer preparer) { imagePreparer() = std::move(preparer); }

void AssetLibrary::init(std::shared_ptr<AssetManifest> manifest) {
  Object::init();
  manifest_ = manifest ? std::move(manifest) : runtime::make<AssetManifest>();
  // Positions are kept, so the manifest's list must not be reordered or shortened after this.
  // emplace keeps the first of two entries with one id.
  for (size_t i = 0; i < manifest_->assets.size(); ++i) index_.emplace(manifest_->assets[i].id, i);
}

const AssetEntry* AssetLibrary::find(const std::string& id) const {
  auto at = index_.find(id);
  return at == index_.end() ? nullptr : &manifest_->assets[at->second];
}

bool AssetLibrary::exists(const std::string& id, const std::string& type) const {
  const AssetEntry* entry = find(id);
  return entry && (type.empty() || entry->type == type);
}

std::string AssetLibrary::getType(const std::string& id) const {
  const AssetEntry* entry = find(id);
  return entry ? entry->type : "";
}

std::string AssetLibrary::getPath(const std::string& id) const {
  const AssetEntry* entry = find(id);
  if (!entry || entry->path.empty()) return "";
  return manifest_->rootPath + entry->path;
}

std::vector<std::string> AssetLibrary::list(const std::string& type) const {
  std::vector<std::string> ids;
  for (const AssetEntry& entry : manifest_->assets)
    if (type.empty() || entry.type == type) ids.push_back(entry.id);
  return ids;
}

std::string AssetLibrary::describe(const AssetEntry& entry) const {
  const std::string asset = "the asset \"" + runtime::carried(entry.id) + "\" (";
  // The class is named first because loadImage, getObject and preload prefer it when an entry has
  // both a class and a path.
  if (!entry.className.empty()) return asset + "class " + runtime::carried(entry.className) + ")";
  return asset + runtime::carried(system::files::shownPath(manifest_->rootPath + entry.path)) + ")";
}

std::shared_ptr<runtime::Bytes> AssetLibrary::loadBytes(const AssetEntry& entry, std::string& reason) const {
  if (entry.path.empty()) {
    reason = "it is built by a class, not read from a file";
    return nullptr;
  }
  auto content = std::make_shared<runtime::Bytes>();
  if (!readWholeFile(manifest_->rootPath + entry.path, AssetManifest::maxFileBytes(entry.type), *content, reason))
    return nullptr;
  return content;
}

std::shared_ptr<runtime::Object> AssetLibrary::loadObject(const AssetEntry& entry, std::string& reason) const {
  runtime::ClassValue type = runtime::ClassRegistry::find(entry.className);
  if (!type) {
    reason = "no class is registered under that name";
    return nullptr;
  }
  if (!type->asset) {
    reason = "the class is not an asset's class";
    return nullptr;
  }
  auto object = type->create();
  if (!object) reason = "the class cannot be built without arguments";
  return object;
}

std::shared_ptr<graphics::Image> AssetLibrary::loadImage(const AssetEntry& entry, std::string& reason,
                                                        std::shared_ptr<runtime::Bytes>* file) const {
  if (entry.type != "IMAGE") {
    reason = "it is a " + entry.type + " asset, not an image";
    return nullptr;
  }
  if (!entry.className.empty()) {
    auto object = loadObject(entry, reason);
    if (!object) return nullptr;
    auto image = std::dynamic_pointer_cast<graphics::Image>(object);
    // An object of another class, or an image without a buffer, counts as a failed load.
    if (!image || !image->buffer) reason = "the class gives no image";
    return image && image->buffer ? image : nullptr;
  }
  auto bytes = loadBytes(entry, reason);
  if (!bytes) return nullptr;
  auto image = graphics::Image::fromBytes(bytes);
  if (!image) reason = graphics::Image::lastError();
  // Filled only for images read from a file, which tells preload that there are bytes to keep for
  // decoding again.
  if (image && file) *file = bytes;
  return image;
}

// Tries in turn the preloaded image, the one a caller still holds, the kept file bytes and a fresh
// load that is not kept. Settling comes first because until then a threaded image has only its
// bytes in the maps and would be decoded a second time; it also means that a failed decode can
// throw here.
std::shared_ptr<graphics::Image> AssetLibrary::getImage(const std::string& id) {
  settle(id);
  if (auto kept = images_.find(id); kept != images_.end()) {
    auto image = kept->second;
    // Class-built images have no file bytes, so they stay in images_ and later requests give the
    // same one.
    if (imageFiles_.count(id)) {  // its bytes decode again when asked after the callers let go
      images_.erase(kept);
      handedOut_[id] = image;
    }
    return image;
  }
  if (auto out = handedOut_.find(id); out != handedOut_.end())
    if (auto image = out->second.lock()) return image;
  if (auto file = imageFiles_.find(id); file != imageFiles_.end()) {
    auto image = graphics::Image::fromBytes(file->second);  // decoded once before: decodes again
    handedOut_[id] = image;
    return image;
  }
  const AssetEntry* entry = find(id);
  if (!entry) return nullptr;
  std::string reason;
  auto image = loadImage(*entry, reason);
  if (!image) reportFailure(describe(*entry), reason);
  return image;
}

std::shared_ptr<runtime::Bytes> AssetLibrary::getBytes(const std::string& id) {
  if (auto kept = bytes_.find(id); kept != bytes_.end()) return kept->second;
  const AssetEntry* entry = find(id);
  if (!entry) return nullptr;
  std::string reason;
  auto bytes = loadBytes(*entry, reason);
  if (!bytes) reportFailure(describe(*entry), reason);
  return bytes;
}

std::shared_ptr<runtime::Object> AssetLibrary::getObject(const std::string& id) {
  if (auto kept = objects_.find(id); kept != objects_.end()) return kept->second;
  const AssetEntry* entry = find(id);
  if (!entry) return nullptr;
  // Stands when the entry has no class; loadObject replaces it with its own reason when it fails.
  std::string reason = "it is read from a file, not built by a class";
  auto object = entry->className.empty() ? nullptr : loadObject(*entry, reason);
  if (!object) reportFailure(describe(*entry), reason);
  return object;
}

const AssetLibrary::DecodedSound* AssetLibrary::decodedSound(const std::string& id) {
  auto at = sounds_.find(id);
  // Waits for the thread. The pointer leads into the future's shared state, so it lasts until
  // another preload of the id replaces that state or the library goes.
  return at == sounds_.end() ? nullptr : &at->second.get();
}

std::vector<std::string> AssetLibrary::preloadIds() const {
  std::vector<std::string> ids;
  for (const AssetEntry& entry : manifest_->assets)
    if (entry.preload) ids.push_back(entry.id);
  return ids;
}

int64_t AssetLibrary::sizeOf(const std::string& id) const {
  const AssetEntry* entry = find(id);
  if (!entry || entry->path.empty()) return 0;
  std::error_code error;
  // With an error code a missing file gives 0 instead of an exception; preload then takes its
  // unthreaded branch, whose load reports the reason.
  const auto size = std::filesystem::file_size(manifest_->rootPath + entry->path, error);
  return error ? 0 : static_cast<int64_t>(size);
}

void AssetLibrary::preload(const std::string& id) {
  const AssetEntry* entry = find(id);
  if (!entry) throw runtime::Exception(runtime::Dyn("Cannot preload the asset \"" + runtime::carried(id) + "\": it is not in the manifest"));
  std::string reason;
  bool loaded = false;
  // A file of 65536 bytes goes to a thread, one of 65535 is decoded at once. Reading stays on this
  // thread either way, so an unreadable file throws here, while a threaded decode that fails
  // throws only when settled.
  if (entry->type == "IMAGE" && entry->className.empty() && sizeOf(id) >= threadedImageBytes) {
    auto file = loadBytes(*entry, reason);
    if ((loaded = file != nullptr)) preloadImageOnThread(*entry, std::move(file));
  } else if (entry->type == "IMAGE") {
    std::shared_ptr<runtime::Bytes> file;
    auto image = loadImage(*entry, reason, &file);
    if ((loaded = image != nullptr)) {
      images_[id] = image;
      if (file) imageFiles_[id] = file;
    }
  } else if (!entry->className.empty()) {
    auto object = loadObject(*entry, reason);
    if ((loaded = object != nullptr)) objects_[id] = object;
  } else {
    auto bytes = loadBytes(*entry, reason);
    if ((loaded = bytes != nullptr)) bytes_[id] = bytes;
    // Sound bytes that do not decode leave the preload successful; the reason travels in the
    // DecodedSound. The lambda holds its own pointer to the bytes, and share lets decodedSound
    // call get more than once.
    if (loaded && (entry->type == "SOUND" || entry->type == "MUSIC"))
      sounds_[id] = std::async(std::launch::async, [bytes] {
                      DecodedSound decoded;
                      decoded.pcm = backend::audio::loadVorbis(bytes->data(), bytes->size(),
                                                                 backend::audio::Mixer::kRate, decoded.reason);
                      return decoded;
                    }).share();
  }
  if (!loaded) throw runtime::Exception(runtime::Dyn("Cannot load " + describe(*entry) + ": " + reason));
}

bool AssetLibrary::isPreloaded(const std::string& id) const {
  // imageFiles_ counts too, so an image is already preloaded while its thread runs and still is
  // after getImage or takePrepared has taken the result.
  return images_.count(id) || imageFiles_.count(id) || bytes_.count(id) || objects_.count(id);
}

void AssetLibrary::preloadImageOnThread(const AssetEntry& entry, std::shared_ptr<runtime::Bytes> file) {
  imageFiles_[entry.id] = file;
  if (auto size = pngSize(*file)) newDecodingSizes_.push_back(*size);
  // The thread gets its own copy of the preparer, so setting another one later does not reach
  // decodes under way.
  decoding_[entry.id] = std::async(std::launch::async, [file, prepare = imagePreparer()] {
    DecodedImage decoded;
    decoded.image = graphics::Image::fromBytes(file);
    if (!decoded.image) decoded.reason = graphics::Image::lastError();
    // The decoded image is dropped only when the preparer made something of it; a null result
    // leaves the image for settle to keep.
    if (decoded.image && prepare && (decoded.prepared = prepare(*decoded.image, file))) decoded.image = nullptr;
    return decoded;
  });
}

void AssetLibrary::settle(const std::string& id) {
  auto at = decoding_.find(id);
  if (at == decoding_.end()) return;
  // get waits, and works once per future, hence the erase right after it. Erasing before the throw
  // below also keeps the same failure from being thrown again by the next settle.
  DecodedImage decoded = at->second.get();
  decoding_.erase(at);
  if (decoded.prepared) prepared_[id] = std::move(decoded.prepared);
  else if (decoded.image) images_[id] = std::move(decoded.image);
  else throw runtime::Exception(runtime::Dyn("Cannot load " + describe(*find(id)) + ": " + decoded.reason));
}

bool AssetLibrary::settlePreloads() {
  // Ids are gathered first because settle erases from decoding_, which would break the loop over
  // it. Finished images are settled before the sounds are looked at, so a slow sound does not hold
  // them back.
  std::vector<std::string> done;
  for (auto& [id, decoding] : decoding_)
    if (decoding.wait_for(std::chrono::seconds(0)) == std::future_status::ready) done.push_back(id);
  for (const std::string& id : done) settle(id);
  for (const auto& [id, sound] : sounds_)
    if (sound.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  return decoding_.empty();
}

std::vector<AssetLibrary::ImageSize> AssetLibrary::takeNewDecodingSizes() { return std::exchange(newDecodingSizes_, {}); }

std::vector<std::shared_ptr<runtime::Object>> AssetLibrary::preparedObjects() const {
  std::vector<std::shared_ptr<runtime::Object>> objects;
  for (const auto& [id, object] : prepared_) objects.push_back(object);
  return objects;
}

std::shared_ptr<runtime::Object> AssetLibrary::takePrepared(const std::string& id) {
  settle(id);
  auto at = prepared_.find(id);
  if (at == prepared_.end()) return nullptr;
  auto prepared = std::move(at->second);
  // getImage can still serve the id afterwards, by decoding the kept file bytes.
  prepared_.erase(at);
  return prepared;
}

} // namespace kiln::utils
