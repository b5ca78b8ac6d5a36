#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "corvexa/CvxG.h"
#include "corvexa/system/CvxSound.h"
#include "lumo/utils/Assets.h"
#include "runtime/Make.h"

namespace {

namespace fs = std::filesystem;

// The audio device opens once per process, and the other tests run without
// one, so the sound plays in a child of its own through SDL's "disk" driver,
// which writes every mixed block (44100 Hz stereo float) into a file.
void playTwoBeepsToDisk(const fs::path& file) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  corvexa::CvxG::initStatics();
  auto sound = runtime::make<corvexa::system::CvxSound>()->loadEmbedded(
      lumo::utils::Assets::getSound("corvexa/sounds/beep.ogg"));
  sound->play();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  sound->set_volume(0.25);
  sound->play(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::exit(0);  // closes the device, which closes the file
}

TEST(CvxSoundOnADevice, TheWrittenSamplesCarryItsVolumeOnBothSides) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from the top: it finds the folder through the environment.
  if (!std::getenv("OZMIRA_DISK_AUDIO_FOLDER"))
    setenv("OZMIRA_DISK_AUDIO_FOLDER", (fs::temp_directory_path() / ("ozmira-disk-audio-" + std::to_string(::getpid()))).c_str(), 1);
  const fs::path folder = std::getenv("OZMIRA_DISK_AUDIO_FOLDER");
  fs::create_directories(folder);
  const fs::path file = folder / "out.raw";
  EXPECT_EXIT(playTwoBeepsToDisk(file), testing::ExitedWithCode(0), "");

  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  fs::remove_all(folder);
  unsetenv("OZMIRA_DISK_AUDIO_FOLDER");
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));

  // The two beeps, apart by silence: their peaks, and the two sides of every frame.
  struct Burst {
    size_t frames = 0;
    float peak = 0;
  };
  std::vector<Burst> bursts;
  size_t silentRun = SIZE_MAX;
  for (size_t frame = 0; frame + 1 < samples.size(); frame += 2) {
    const float left = samples[frame], right = samples[frame + 1];
    ASSERT_EQ(left, right) << "frame " << frame / 2;  // no pan
    if (left == 0) {
      if (silentRun != SIZE_MAX) silentRun++;
      continue;
    }
    if (silentRun > 4410) bursts.emplace_back();
    silentRun = 0;
    bursts.back().frames++;
    bursts.back().peak = std::max(bursts.back().peak, std::fabs(left));
  }
  ASSERT_EQ(bursts.size(), 2u) << bytes.size() << " bytes";
  EXPECT_GT(bursts[0].peak, 0.1f);
  EXPECT_EQ(bursts[1].peak, bursts[0].peak * 0.25f);
  EXPECT_NEAR(static_cast<double>(bursts[1].frames), static_cast<double>(bursts[0].frames), 50);
}

} // namespace
