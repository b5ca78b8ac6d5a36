/*
 * Works through a queue of steps, each a library name to resolve or one asset to preload, in the
 * slices of time that update is given. load spreads the libraries it was handed into their assets;
 * a name is resolved when its turn comes, and its assets take its place in the queue. When the
 * queue is empty, update keeps asking the libraries whether their preloads have settled, then
 * sends onComplete once.
 */
#include "kiln/utils/Preloader.h"

#include <algorithm>
#include <limits>

#include "kiln/Clock.h"
#include "kiln/utils/Assets.h"

namespace kiln::utils {

namespace {
int32_t clampBytes(int64_t bytes) {
  return bytes > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(bytes);
}
} // namespace

void Preloader::addLibrary(std::shared_ptr<AssetLibrary> library) {
  if (!library) return;
  if (loading_) queueAssets(library);
  else steps_.push_back(Step{"", std::move(library), ""});
}

void Preloader::addLibraryName(const std::string& name) { steps_.push_back(Step{name, nullptr, ""}); }

void Preloader::load() {
  if (loading_ || complete_) return;
  loading_ = true;
  // Libraries handed over as objects count towards the total at once.
  std::deque<Step> queued;
  queued.swap(steps_);
  for (Step& step : queued) {
    if (step.library) queueAssets(step.library);
    else steps_.push_back(std::move(step));
  }
}

void Preloader::queueAssets(const std::shared_ptr<AssetLibrary>& library) {
  if (std::find(libraries_.begin(), libraries_.end(), library) == libraries_.end()) libraries_.push_back(library);
  for (const std::string& id : library->preloadIds()) {
    // The total grows when a named library is opened, so the loaded share can fall between two
    // progress signals.
    total_ += library->sizeOf(id);
    steps_.push_back(Step{"", library, id});
  }
}

void Preloader::runStep(const Step& step) {
  if (step.library) {
    step.library->preload(step.id);
    loaded_ += step.library->sizeOf(step.id);
    onProgress.dispatch(clampBytes(loaded_), clampBytes(total_));
    return;
  }
  auto library = Assets::getLibrary(step.libraryName);
  if (!library) library = Assets::loadLibrary(step.libraryName);
  // Its assets go first, where the name stood in the queue.
  std::deque<Step> rest;
  rest.swap(steps_);
  queueAssets(library);
  for (Step& later : rest) steps_.push_back(std::move(later));
}

void Preloader::update(double budgetMs) {
  if (!loading_ || complete_) return;
  const double start = Clock::nowMs();
  bool first = true;
  // The first step runs even on a budget of 0, so the queue moves on in each tick.
  while (!steps_.empty() && (first || Clock::nowMs() - start < budgetMs)) {
    first = false;
    const Step step = steps_.front();
    steps_.pop_front();
    runStep(step);
  }
  if (!steps_.empty()) return;
  bool settled = true;
  // settlePreloads stands before the && so that it is called on each library, even after one was
  // not settled.
  for (const auto& library : libraries_) settled = library->settlePreloads() && settled;
  if (!settled) return;
  loading_ = false;
  complete_ = true;
  onComplete.dispatch();
  // Cleared after the signal, because listeners such as Application's upload still read
  // libraries().
  libraries_.clear();
}

} // namespace kiln::utils
