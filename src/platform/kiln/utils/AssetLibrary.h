#pragma once
// The assets of one manifest, by id. Preloaded assets are kept once loaded;
// the others are read on each request. A request that fails gives null and
// one line on standard error; a preload that fails throws (a fatal error).
// A preloaded image file is kept decoded only until its first request (the display layer turns it
// into a bitmap of its own): from then on the library holds its file's bytes, gives the same image
// while a caller still holds it, and decodes those bytes again after that.
// A large preloaded image file is decoded on a thread of its own, so that no frame waits for it.
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kiln/graphics/Image.h"
#include "kiln/utils/AssetManifest.h"
#include "runtime/Object.h"
#include "runtime/Resource.h"

namespace backend::audio {
struct PcmBuffer;
} // namespace backend::audio

namespace kiln::utils {

class AssetLibrary : public runtime::Object {
  friend runtime::Access;

protected:
  AssetLibrary() = default;

public:
  void init(std::shared_ptr<AssetManifest> manifest = nullptr);

  // With a type only an asset of that type counts ("" for any).
  bool exists(const std::string& id, const std::string& type = "") const;
  std::string getType(const std::string& id) const;  // "" when unknown
  std::string getPath(const std::string& id) const;  // the file under the root; "" when unknown or class-built
  std::vector<std::string> list(const std::string& type = "") const;  // ids in manifest order

  std::shared_ptr<graphics::Image> getImage(const std::string& id);
  std::shared_ptr<runtime::Bytes> getBytes(const std::string& id);   // a file asset's bytes
  std::shared_ptr<runtime::Object> getObject(const std::string& id); // a class-built asset

  // Preloading: the ids marked for it, their sizes in bytes, and loading one
  // into the library (throws a runtime::Exception naming the asset on failure).
  std::vector<std::string> preloadIds() const;
  int64_t sizeOf(const std::string& id) const;  // the file's size, 0 for class-built or missing
  void preload(const std::string& id);
  bool isPreloaded(const std::string& id) const;

  // A preloaded sound file (SOUND or MUSIC with a path) is decoded for the mixer on a thread of its
  // own from its preload on, so the first request does not wait for a whole decode. Null for any
  // other asset; otherwise the decoded sound, or no samples and the reason its bytes do not decode,
  // waiting for the thread when it has not finished.
  struct DecodedSound {
    std::shared_ptr<const backend::audio::PcmBuffer> pcm;
    std::string reason;
  };
  const DecodedSound* decodedSound(const std::string& id);

  // A preloaded image file of at least threadedImageBytes is decoded on a thread of its own from
  // its preload on; a smaller one decodes at once (a thread would cost more than it saves).
  static constexpr int64_t threadedImageBytes = 64 * 1024;
  // Turns a freshly decoded image into what the display layer draws, on the decoding thread; the
  // library then keeps that in place of the decoded image, for takePrepared. file: the bytes it was
  // decoded from, which the library keeps.
  using ImagePreparer = std::function<std::shared_ptr<runtime::Object>(const graphics::Image&,
                                                                         const std::shared_ptr<runtime::Bytes>& file)>;
  static void setImagePreparer(ImagePreparer preparer);
  // What the preparer made of a preloaded image, once (waiting for its thread); null otherwise.
  std::shared_ptr<runtime::Object> takePrepared(const std::string& id);
  // For a renderer to make room ahead: the sizes (from their headers) of the pictures that began
  // decoding on their threads since the last call, each once; and what the preparer made of
  // pictures that nobody has taken yet.
  struct ImageSize {
    int32_t width = 0;
    int32_t height = 0;
  };
  std::vector<ImageSize> takeNewDecodingSizes();
  std::vector<std::shared_ptr<runtime::Object>> preparedObjects() const;
  // True once no image or sound is still decoding on its thread. An image that failed to decode
  // throws here, as a failing preload does (a sound that does not decode is only unloaded).
  bool settlePreloads();

  const std::shared_ptr<AssetManifest>& manifest() const { return manifest_; }

private:
  struct DecodedImage {
    std::shared_ptr<graphics::Image> image;      // null once prepared
    std::shared_ptr<runtime::Object> prepared;  // what the preparer made, or null
    std::string reason;                          // why the bytes do not decode
  };
  void preloadImageOnThread(const AssetEntry& entry, std::shared_ptr<runtime::Bytes> file);
  void settle(const std::string& id);  // waits for the image's thread and keeps what it made
  const AssetEntry* find(const std::string& id) const;
  std::string describe(const AssetEntry& entry) const;
  // Loads without keeping; null and the reason on failure.
  // file, when given, receives the bytes an image file decoded from.
  std::shared_ptr<graphics::Image> loadImage(const AssetEntry& entry, std::string& reason,
                                             std::shared_ptr<runtime::Bytes>* file = nullptr) const;
  std::shared_ptr<runtime::Bytes> loadBytes(const AssetEntry& entry, std::string& reason) const;
  std::shared_ptr<runtime::Object> loadObject(const AssetEntry& entry, std::string& reason) const;

  std::shared_ptr<AssetManifest> manifest_;
  std::map<std::string, size_t> index_;  // id -> position in the manifest
  std::map<std::string, std::shared_ptr<graphics::Image>> images_;  // preloaded, not yet asked for
  std::map<std::string, std::shared_ptr<runtime::Bytes>> imageFiles_;  // preloaded image files' bytes
  std::map<std::string, std::weak_ptr<graphics::Image>> handedOut_;
  std::map<std::string, std::shared_ptr<runtime::Bytes>> bytes_;
  std::map<std::string, std::shared_ptr<runtime::Object>> objects_;
  std::map<std::string, std::shared_future<DecodedSound>> sounds_;
  std::map<std::string, std::future<DecodedImage>> decoding_;  // images still on their threads
  std::map<std::string, std::shared_ptr<runtime::Object>> prepared_;
  std::vector<ImageSize> newDecodingSizes_;
};

} // namespace kiln::utils
