/*
 * Plays real embedded sounds through the mixer with no audio device, driven by a manual clock, so
 * positions, peaks and completions can be checked at exact times. Advancing the clock moves
 * playback on, and SoundMixer::_deliverEvents then hands finished channels their event, which the
 * fixture counts. The mixer is reached through static calls and outlives a test, so the fixture
 * stops all sounds after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/audio/Mixer.h"
#include "backend/audio/VorbisDecoder.h"
#include "kiln/Clock.h"
#include "lumo/display/Application.h"
#include "lumo/events/Event.h"
#include "lumo/media/Sound.h"
#include "lumo/media/SoundChannel.h"
#include "lumo/media/SoundMixer.h"
#include "lumo/media/SoundTransform.h"
#include "lumo/utils/AssetType.h"
#include "lumo/utils/Assets.h"
#include "runtime/Make.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Resource.h"
#include "support/WarningRecorder.h"

namespace {

using lumo::media::Sound;
using lumo::media::SoundChannel;
using lumo::media::SoundMixer;
using lumo::media::SoundTransform;

// Decodes the beep afresh on each call, so a test may reload or drop its Sound without touching
// another's.
std::shared_ptr<Sound> beep() {
  auto sound = runtime::make<Sound>();
  auto bytes = runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_beep_ogg");
  sound->loadCompressedDataFromByteArray(bytes, static_cast<int64_t>(bytes->size()));
  return sound;
}

// Every test runs without an audio device, whatever the machine has, so
// that the ticks of a manual clock drive the mixer.
class SoundLayer : public testing::Test {
protected:
  // The missing device is reported only once, at the first play, so the message has to be caught
  // here, before a test can use it up. Two sounds are played so that a repeated message would show
  // in the recorded text.
  static void SetUpTestSuite() {
    resources::registerEmbeddedResources();
    // No SDL driver has this name, so opening a device fails on every machine. It has to be set
    // before the first play, and the last argument replaces a value already in the environment.
    setenv("SDL_AUDIODRIVER", "ozmira-no-such-driver", 1);
    kiln::ManualClock clock;
    testsupport::WarningRecorder warnings;
    auto first = beep()->play();
    auto second = beep()->play();
    firstPlayMessage() = warnings.text();
    SoundMixer::stopAll();
  }
  // A static local behind a function, filled in once for the suite and read later by the test of
  // the message.
  static std::string& firstPlayMessage() {
    static std::string text;
    return text;
  }
  void TearDown() override { SoundMixer::stopAll(); }

  // One tick of the loop, ms after the last.
  void tick(double ms) {
    // The clock goes first: it moves the mixer on by ms, and only then is there an end to deliver.
    // The other way round, a completion would arrive one tick late.
    clock.advance(ms);
    SoundMixer::_deliverEvents();
  }
  // The listener holds the fixture by its raw this, so a channel must not complete after its test
  // has ended; the stopAll in TearDown sees to that.
  void countCompletions(const std::shared_ptr<SoundChannel>& channel) {
    channel->addEventListener(lumo::events::Event::SOUND_COMPLETE, [this](lumo::events::Event& event) {
      ++completions;
      EXPECT_TRUE(event.get_target());
    });
  }

  kiln::ManualClock clock{1000};
  int completions = 0;
};

TEST_F(SoundLayer, WithoutADeviceItSaysSoOnceAndStillPlays) {
  EXPECT_FALSE(SoundMixer::_hasDevice());
  const std::string& text = firstPlayMessage();
  EXPECT_NE(text.find("no audio device"), std::string::npos) << text;
  // The first and the last place found are the same, so the message is there exactly once.
  EXPECT_EQ(text.find("no audio device"), text.rfind("no audio device")) << text;
}

TEST_F(SoundLayer, TheEmbeddedBeepHasItsLengthInWholeMilliseconds) {
  auto sound = beep();
  ASSERT_TRUE(sound->isLoaded());
  EXPECT_GE(sound->get_length(), 70);
  EXPECT_LE(sound->get_length(), 90);
}

TEST_F(SoundLayer, BrokenDataLeavesAnUnloadedSoundAfterOneLine) {
  auto sound = runtime::make<Sound>();
  testsupport::WarningRecorder warnings;
  // The bytes begin with the Ogg page mark but hold no whole page, so decoding has to fail past
  // the first look at the data. Loading reports this in a warning, not an exception, and play then
  // returns null.
  sound->loadCompressedDataFromByteArray(std::make_shared<runtime::Bytes>(runtime::Bytes{'O', 'g', 'g', 'S', 0, 1}), 6);
  const std::string text = warnings.text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_FALSE(sound->isLoaded());
  EXPECT_EQ(sound->get_length(), 0);
  EXPECT_EQ(sound->play(), nullptr);

  // A good sound loaded again with broken data is unloaded again; null bytes are broken too.
  auto reused = beep();
  warnings.clear();
  reused->loadCompressedDataFromByteArray(nullptr, 10);
  EXPECT_NE(warnings.text(), "");
  EXPECT_EQ(reused->get_length(), 0);
}

TEST_F(SoundLayer, PositionFollowsTheTicksFromTheStartTime) {
  auto sound = beep();
  // Starting at 20 ms and moving on by 30 in all stays within the beep, which lasts at least 70
  // ms.
  auto channel = sound->play(20);
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->get_position(), 20);
  tick(10);  // 441 frames
  EXPECT_EQ(channel->get_position(), 30);
  tick(20);
  EXPECT_EQ(channel->get_position(), 50);
  EXPECT_GT(channel->get_leftPeak(), 0);
  EXPECT_LE(channel->get_leftPeak(), 1);
}

TEST_F(SoundLayer, SoundCompleteArrivesOnceAtTheEndOnTheTick) {
  auto sound = beep();
  auto channel = sound->play();
  ASSERT_TRUE(channel);
  countCompletions(channel);
  // Stops 10 ms short of the end, and the next tick goes 10 ms past it; the margins leave room for
  // a length rounded to whole milliseconds.
  tick(sound->get_length() - 10);
  EXPECT_EQ(completions, 0);
  tick(20);
  EXPECT_EQ(completions, 1);
  EXPECT_GE(channel->get_position(), sound->get_length());
  EXPECT_EQ(channel->get_leftPeak(), 0);
  tick(1000);
  EXPECT_EQ(completions, 1);
}

TEST_F(SoundLayer, TheLoopsTickDeliversSoundCompleteBetweenFrames) {
  auto app = runtime::make<lumo::display::Application>();
  auto sound = beep();
  auto channel = sound->play();
  countCompletions(channel);
  // Advances the clock without the fixture's tick, so that delivering the event is left to the
  // application's own tick.
  clock.advance(sound->get_length() + 20);
  EXPECT_EQ(completions, 0);  // the audio side ended it; the main thread has not heard yet
  app->tick();
  EXPECT_EQ(completions, 1);
  app->tick();
  EXPECT_EQ(completions, 1);
}

TEST_F(SoundLayer, LoopsPlayTheSoundAgainBeforeTheOneCompletion) {
  auto sound = beep();
  auto channel = sound->play(0, 2);
  countCompletions(channel);
  const int32_t length = sound->get_length();
  tick(length + 5);
  EXPECT_EQ(completions, 0);
  EXPECT_LT(channel->get_position(), 10);  // the second pass started again from 0
  // With the first tick this makes three lengths and 5 ms, enough for the loops to run out. Each
  // pass must not bring an event of its own.
  tick(length * 2);
  EXPECT_EQ(completions, 1);
}

TEST_F(SoundLayer, AStartAtOrPastTheEndCompletesAtTheNextTick) {
  auto sound = beep();
  auto channel = sound->play(sound->get_length() + 100);
  ASSERT_TRUE(channel);
  countCompletions(channel);
  EXPECT_EQ(completions, 0);
  // Delivers without advancing the clock: nothing was left to play. The listener is added only
  // after play returns, so a completion sent from within play would have been missed.
  SoundMixer::_deliverEvents();
  EXPECT_EQ(completions, 1);
}

TEST_F(SoundLayer, StopSilencesWithoutAnEventAndFreesTheChannel) {
  auto sound = beep();
  auto channel = sound->play();
  countCompletions(channel);
  tick(10);
  channel->stop();
  EXPECT_EQ(SoundMixer::_mixer().playingCount(), 0);
  const double stoppedAt = channel->get_position();
  tick(1000);
  EXPECT_EQ(completions, 0);
  // The position stays where stop left it, though the clock ran on for a second.
  EXPECT_EQ(channel->get_position(), stoppedAt);
  channel->stop();  // twice: nothing
}

TEST_F(SoundLayer, AChannelDroppedByItsCallerPlaysOnToItsEnd) {
  auto sound = beep();
  // The returned channel is dropped at once, so whatever keeps it playing must be held by the
  // mixer's side, and let go at the end.
  sound->play();
  EXPECT_EQ(SoundMixer::_mixer().playingCount(), 1);
  tick(sound->get_length() + 50);
  EXPECT_EQ(SoundMixer::_mixer().playingCount(), 0);
}

TEST_F(SoundLayer, NoChannelBeyondThirtyTwo) {
  auto sound = beep();
  std::vector<std::shared_ptr<SoundChannel>> channels;
  for (int i = 0; i < 32; ++i) channels.push_back(sound->play());
  for (const auto& channel : channels) ASSERT_TRUE(channel);
  // With all 32 channels taken, play returns null and does not cut off an older sound; stopping
  // one makes room at once.
  EXPECT_EQ(sound->play(), nullptr);
  channels[0]->stop();
  EXPECT_TRUE(sound->play());
}

TEST_F(SoundLayer, TransformsApplyVolumeAndPanAtOnce) {
  struct Case {
    double volume, pan;
    float left, right;
  };
  // Pan only lowers the side it turns away from: volume 0.5 with pan 0.5 gives left 0.5 * (1 -
  // 0.5) = 0.25 and right 0.5. Volume has a floor of 0 but is not capped at 1. A volume that is
  // not a number is silent, and such a pan counts as the centre.
  for (const Case& c : {Case{1, 0, 1, 1}, Case{0.5, 0.5, 0.25f, 0.5f}, Case{2, -1, 2, 0}, Case{1, 1, 0, 1},
                        Case{-1, 0, 0, 0}, Case{std::nan(""), 0, 0, 0}, Case{1, std::nan(""), 1, 1}}) {
    SCOPED_TRACE(testing::Message() << c.volume << " " << c.pan);
    auto transform = runtime::make<SoundTransform>(c.volume, c.pan);
    EXPECT_EQ(transform->leftGain(), c.left);
    EXPECT_EQ(transform->rightGain(), c.right);
  }

  auto sound = beep();
  auto channel = sound->play(0, 0, runtime::make<SoundTransform>(0));
  tick(10);
  EXPECT_EQ(channel->get_leftPeak(), 0);
  // Replaces the transform of a channel already playing; the next tick is mixed with it, now on
  // the left alone.
  channel->set_soundTransform(runtime::make<SoundTransform>(1, -1));
  tick(10);
  EXPECT_GT(channel->get_leftPeak(), 0);
  EXPECT_EQ(channel->get_rightPeak(), 0);
  EXPECT_EQ(channel->get_soundTransform()->pan, -1);
}

// The jingle streamed (as long music is) and decoded whole: the same length, positions, loops and
// one completion on the same tick; data that breaks off while playing gives one line and silence.
TEST_F(SoundLayer, AStreamedSoundLoopsAndCompletesAsADecodedOne) {
  auto bytes = runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_corvexa_ogg");
  ASSERT_TRUE(bytes);
  std::string reason;
  auto pcm = backend::audio::loadVorbis(bytes->data(), bytes->size(), backend::audio::Mixer::kRate, reason, 0);
  ASSERT_TRUE(pcm && pcm->streamed()) << reason;
  // A copy of the buffer with its own shorter data: the first third of the encoded bytes. The
  // shared original is left whole for the streamed sound, and the copy still states the full
  // length, so its position can run on after the data ends.
  auto cut = std::make_shared<backend::audio::PcmBuffer>(*pcm);
  cut->encoded = std::make_shared<const std::vector<uint8_t>>(pcm->encoded->begin(),
                                                              pcm->encoded->begin() + static_cast<long>(pcm->encoded->size() / 3));
  auto decoded = runtime::make<Sound>();
  decoded->loadCompressedDataFromByteArray(bytes, static_cast<int64_t>(bytes->size()));
  auto streamed = runtime::make<Sound>();
  streamed->_fromDecoded(pcm, "");
  auto broken = runtime::make<Sound>();
  broken->_fromDecoded(cut, "");
  EXPECT_EQ(streamed->get_length(), decoded->get_length());
  std::vector<std::shared_ptr<SoundChannel>> channels;
  for (const auto& sound : {decoded, streamed, broken}) {
    // The order matters below: channel 0 is the decoded sound, 1 the streamed one and 2 the broken
    // one.
    channels.push_back(sound->play(100, 1));
    ASSERT_TRUE(channels.back());
    countCompletions(channels.back());
  }
  testsupport::WarningRecorder warnings;
  const int32_t length = decoded->get_length();
  // At a length of about 2480 ms this makes 20 ticks, 5000 ms in all, enough for all three to
  // finish.
  for (int32_t elapsed = 0; elapsed < length * 2; elapsed += 250) {
    tick(250);
    EXPECT_EQ(channels[1]->get_position(), channels[0]->get_position()) << elapsed;
    EXPECT_EQ(channels[1]->get_leftPeak(), channels[0]->get_leftPeak()) << elapsed;
    EXPECT_EQ(channels[2]->get_position(), channels[0]->get_position()) << elapsed;
    // By now the broken sound is well past the third it has data for, and its loop must not start
    // it sounding again.
    if (elapsed > length) {
      EXPECT_EQ(channels[2]->get_leftPeak(), 0) << elapsed;
    }
  }
  // One for each channel: the broken sound completes as well, in silence.
  EXPECT_EQ(completions, 3);
  const std::string text = warnings.text();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("breaks off"), std::string::npos) << text;
}

TEST_F(SoundLayer, AssetsHandOutTheEmbeddedSoundsOnceDecoded) {
  ASSERT_TRUE(lumo::utils::Assets::exists("corvexa/sounds/corvexa.ogg", lumo::utils::AssetType::SOUND));
  auto jingle = lumo::utils::Assets::getSound("corvexa/sounds/corvexa.ogg");
  ASSERT_TRUE(jingle);
  EXPECT_NEAR(jingle->get_length(), 2480, 20);
  // The same object comes back from the cache; with false as second argument a new one is made.
  EXPECT_EQ(lumo::utils::Assets::getSound("corvexa/sounds/corvexa.ogg"), jingle);
  EXPECT_NE(lumo::utils::Assets::getSound("corvexa/sounds/corvexa.ogg", false), jingle);
  EXPECT_TRUE(lumo::utils::Assets::getSound("corvexa/sounds/beep.ogg")->isLoaded());
  EXPECT_EQ(lumo::utils::Assets::getSound("corvexa/sounds/none.ogg"), nullptr);
  // The cache outlives the test, so it is emptied to keep these sounds from reaching later ones.
  lumo::utils::Assets::cache().clear();
}

} // namespace
