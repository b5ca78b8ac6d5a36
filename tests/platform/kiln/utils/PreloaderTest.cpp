/*
 * Drives the asset preloader tick by tick against a temporary folder of small files and checks
 * what it reports. The fixture writes a manifest, points the "default" library at it and records
 * the progress and completion events, which the tests then compare. A test queues a library by
 * name or as an object, calls load() and then update() with a budget in milliseconds. A manual
 * clock decides how much fits in one tick, and failures are expected to come out of update().
 */
#include <gtest/gtest.h>

#include "kiln/Clock.h"
#include "kiln/utils/Assets.h"
#include "kiln/utils/Preloader.h"
#include "platform/kiln/utils/AssetFolder.h"
#include "platform/kiln/utils/DecodeGate.h"
#include "runtime/CarriedText.h"
#include "runtime/Exception.h"
#include "runtime/TopLevel.h"

namespace {

using kiln::utils::Assets;
using kiln::utils::Preloader;
using testing_assets::AssetFolder;

class PreloaderTest : public testing::Test {
protected:
  // Progress follows the manifest's order, so a, b and c report in turn. The file of "lazy" is
  // deliberately not written.
  void SetUp() override {
    a = folder.writePng("assets/a.png", 8, 8);
    b = folder.writePng("assets/b.png", 2, 2);
    folder.write("assets/c.txt", "twelve bytes");
    folder.writeManifest(R"({"assets": [
        {"id": "a", "path": "assets/a.png", "type": "IMAGE", "preload": true},
        {"id": "lazy", "path": "assets/missing.png", "type": "IMAGE"},
        {"id": "b", "path": "assets/b.png", "type": "IMAGE", "preload": true},
        {"id": "c", "path": "assets/c.txt", "type": "TEXT", "preload": true}]})");
    Assets::libraryPaths()["default"] = folder.manifestPath();
    preloader = runtime::make<Preloader>();
    // The handlers capture the fixture, which owns the preloader, so `this` is valid whenever they
    // run during a test.
    preloader->onProgress.add([this](int32_t loaded, int32_t total) { progress.emplace_back(loaded, total); });
    preloader->onComplete.add([this] { ++completions; });
  }
  // The library table and the path map are static, so whatever stays in them would be seen by the
  // next test.
  void TearDown() override {
    Assets::registerLibrary("default", nullptr);
    Assets::libraryPaths().erase("default");
  }

  AssetFolder folder;
  // What writePng returned for each picture; the sizes serve as the expected byte counts.
  std::string a, b;
  std::shared_ptr<Preloader> preloader;
  std::vector<std::pair<int32_t, int32_t>> progress;
  int completions = 0;
  kiln::ManualClock clock;
};

TEST_F(PreloaderTest, ALibraryNameLoadsItsManifestThenEveryPreloadedAssetCountingBytes) {
  preloader->addLibraryName("default");
  preloader->update(8);  // nothing happens before load()
  EXPECT_EQ(Assets::getLibrary("default"), nullptr);
  preloader->load();
  preloader->update(8);  // the clock stands still: everything fits in one tick
  // The 12 is the length of "twelve bytes", the content of c.txt. The lazy picture adds nothing to
  // the total.
  const int32_t total = int32_t(a.size() + b.size() + 12);
  ASSERT_EQ(progress.size(), 3u);
  EXPECT_EQ(progress[0], std::make_pair(int32_t(a.size()), total));
  EXPECT_EQ(progress[1], std::make_pair(int32_t(a.size() + b.size()), total));
  EXPECT_EQ(progress[2], std::make_pair(total, total));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(preloader->get_complete());
  auto library = Assets::getLibrary("default");
  ASSERT_TRUE(library);
  EXPECT_TRUE(library->isPreloaded("a"));
  EXPECT_TRUE(library->isPreloaded("c"));
  EXPECT_FALSE(library->isPreloaded("lazy"));  // not preloaded, so its absence is no error yet

  // A finished preloader stays finished: neither another tick nor another load() fires completion
  // again.
  preloader->update(8);
  preloader->load();
  preloader->update(8);
  EXPECT_EQ(completions, 1);
}

TEST_F(PreloaderTest, WorkIsSpreadOverTicksByTheBudgetAtLeastOneStepATick) {
  // The library is loaded here and handed over as an object, so no tick is spent on reading a
  // manifest and the counts below are of assets alone.
  auto library = Assets::loadLibrary("default");
  Assets::registerLibrary("default", nullptr);
  // Each reading of the clock is 5 ms later: one asset fits a budget of 8 ms, two do not.
  double now = 0;
  kiln::Clock::setSource([&] { return now += 5; });
  preloader->addLibrary(library);
  preloader->load();
  std::vector<size_t> perTick;
  // The limit of ten ticks turns a preloader that never completes into a failed comparison instead
  // of a hang.
  for (int tick = 0; tick < 10 && !preloader->get_complete(); ++tick) {
    const size_t before = progress.size();
    preloader->update(8);
    perTick.push_back(progress.size() - before);
  }
  // The source above refers to the local `now`, so it must be replaced before the test returns.
  // From here the clock stands still again.
  kiln::Clock::setSource([this] { return clock.now(); });
  EXPECT_EQ(perTick, (std::vector<size_t>{2, 1}));  // 5 < 8 lets a second asset in; then 10 >= 8 stops
  EXPECT_EQ(completions, 1);

  // A zero budget still makes one step per tick.
  auto again = runtime::make<Preloader>();
  int steps = 0;
  again->onProgress.add([&](int32_t, int32_t) { ++steps; });
  again->addLibrary(library);
  again->load();
  again->update(0);
  EXPECT_EQ(steps, 1);
}

// Completion comes from update() even with an empty queue, not from load() itself, so a handler
// added after load() is still in time.
TEST_F(PreloaderTest, NothingQueuedCompletesOnTheFirstTick) {
  preloader->load();
  EXPECT_EQ(completions, 0);
  preloader->update(8);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(progress.empty());
}

// Loading is complete only once the pictures decoding on threads of their own are done; while it
// waits for them, no step is left for the main thread, so the loop need not keep it busy.
TEST_F(PreloaderTest, LoadingWaitsForThePicturesDecodingOnTheirOwnThreads) {
  // This manifest replaces the one from SetUp; its path is the same, so the registered library
  // path still holds.
  const std::string noise = folder.writeNoisePng("assets/noise.png", 160, 160);
  folder.writeManifest(R"({"assets": [
      {"id": "noise", "path": "assets/noise.png", "type": "IMAGE", "preload": true},
      {"id": "c", "path": "assets/c.txt", "type": "TEXT", "preload": true}]})");
  // The gate installs its preparer on construction, so it has to exist before the picture starts
  // decoding.
  testing_assets::DecodeGate gate;
  preloader->addLibraryName("default");
  preloader->load();
  EXPECT_TRUE(preloader->hasWorkQueued());
  for (int tick = 0; tick < 3; ++tick) preloader->update(8);
  // Progress counts bytes read from files, not pictures decoded, so it reaches the total while the
  // gate is still shut.
  const int32_t total = int32_t(noise.size() + 12);
  EXPECT_EQ(progress.back(), std::make_pair(total, total));  // every file read
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(preloader->isLoading());
  EXPECT_FALSE(preloader->hasWorkQueued());
  gate.open();
  while (!preloader->get_complete()) preloader->update(8);
  EXPECT_EQ(completions, 1);
  auto image = Assets::getLibrary("default")->getImage("noise");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 160);
}

TEST_F(PreloaderTest, AMissingPreloadedAssetIsFatalWithItsName) {
  folder.writeManifest(R"({"assets": [{"id": "gone", "path": "assets/gone.png", "type": "IMAGE", "preload": true}]})");
  preloader->addLibraryName("default");
  preloader->load();
  // With no reporter set, the error text goes to standard error, where the capture below picks it
  // up.
  runtime::setFatalReporter(nullptr);
  testing::internal::CaptureStderr();
  // runTopLevel catches the exception leaving update() and turns it into the code -1, so the
  // lambda's 0 would mean that nothing was thrown.
  const int code = runtime::runTopLevel([&] {
    preloader->update(8);
    return 0;
  });
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, -1);
  EXPECT_EQ(errors, "Error: Cannot load the asset \"gone\" (" + folder.root() + "assets/gone.png): file not found\n");
  EXPECT_EQ(completions, 0);
}

TEST_F(PreloaderTest, ABrokenManifestIsFatalWithItsPath) {
  // Both entries share the id "a" and neither is preloaded, so the error must come from checking
  // the manifest, not from looking for the pictures.
  folder.writeManifest(R"({"assets": [{"id": "a", "type": "IMAGE", "path": "a.png"}, {"id": "a", "type": "IMAGE", "path": "b.png"}]})");
  preloader->addLibraryName("default");
  preloader->load();
  try {
    preloader->update(8);
    // Without this line an update() that throws nothing would let the test pass.
    ADD_FAILURE() << "no error";
  } catch (const runtime::Exception& error) {
    EXPECT_EQ(std::string(error.what()),
              "Invalid asset manifest \"" + runtime::carried(folder.manifestPath()) + "\": the id \"" +
                  runtime::carried("a") + "\" is listed twice");
  }
}

} // namespace
