#pragma once
// The loader queue: libraries and library names to load before the game
// starts. The work runs on the main thread inside the event loop, a few
// milliseconds per tick and at least one step per tick; loading is complete
// once the images the libraries decode on threads of their own are done too.
// Progress counts bytes.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "kiln/Signal.h"
#include "kiln/utils/AssetLibrary.h"
#include "runtime/Object.h"

namespace kiln::utils {

class Preloader : public runtime::Object {
  friend runtime::Access;

protected:
  Preloader() = default;

public:
  void addLibrary(std::shared_ptr<AssetLibrary> library);
  void addLibraryName(const std::string& name);
  void load();  // starts the work; the loop does it through update()

  Signal<int32_t, int32_t> onProgress;  // (loaded, total) bytes after each asset
  Signal<> onComplete;                  // once, in the tick that ends the last asset

  bool get_complete() const { return complete_; }
  bool isLoading() const { return loading_ && !complete_; }  // between load() and completion
  // Steps are left for this thread (false while only decoding threads are awaited).
  bool hasWorkQueued() const { return isLoading() && !steps_.empty(); }
  // The libraries whose assets it loads, until onComplete has been sent.
  const std::vector<std::shared_ptr<AssetLibrary>>& libraries() const { return libraries_; }
  // One tick's share of the work within the budget; a failing manifest or
  // preloaded asset throws (fatal).
  void update(double budgetMs);

private:
  struct Step {
    std::string libraryName;               // a library to load by name, or
    std::shared_ptr<AssetLibrary> library; // the library of an asset to preload
    std::string id;
  };
  void queueAssets(const std::shared_ptr<AssetLibrary>& library);
  void runStep(const Step& step);

  std::deque<Step> steps_;
  std::vector<std::shared_ptr<AssetLibrary>> libraries_;  // those whose assets were queued
  bool loading_ = false;
  bool complete_ = false;
  int64_t loaded_ = 0;
  int64_t total_ = 0;
};

} // namespace kiln::utils
