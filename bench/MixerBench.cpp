// The software mixer's cost: one second of 44100 Hz stereo audio mixed in the
// device's 1024-frame blocks with 1, 8 and 32 voices playing the engine's
// jingle in a loop, decoded whole or streamed (decoded from its Ogg data as
// it is mixed, as long music is). "core" is the time that second takes, so it
// reads directly as the share of one core the mixing thread needs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/audio/Mixer.h"
#include "backend/audio/VorbisDecoder.h"
#include "resources/EmbeddedResources.h"
#include "runtime/Resource.h"

namespace {

using backend::audio::Mixer;

std::shared_ptr<const backend::audio::PcmBuffer> jingle(bool streamed) {
  auto load = [](int64_t streamFrames) {
    resources::registerEmbeddedResources();
    auto bytes = runtime::Resource::getBytes("__ASSET__:file___ASSET__corvexa_sounds_corvexa_ogg");
    std::string reason;
    return std::shared_ptr<const backend::audio::PcmBuffer>(
        bytes ? backend::audio::loadVorbis(bytes->data(), bytes->size(), Mixer::kRate, reason, streamFrames) : nullptr);
  };
  static const auto decoded = load(-1);
  static const auto stream = load(0);
  return streamed ? stream : decoded;
}

void mixOneSecond(benchmark::State& state, bool streamed) {
  const auto pcm = jingle(streamed);
  if (!pcm) {
    state.SkipWithError("the jingle does not decode");
    return;
  }
  Mixer mixer;
  const int64_t voices = state.range(0);
  const int64_t frames = pcm->frames();
  for (int64_t i = 0; i < voices; i++) {
    // Spread over the sound and the stereo field, as separate sounds would be.
    const float left = 0.3f + 0.02f * static_cast<float>(i % 10), right = 0.5f - 0.01f * static_cast<float>(i % 10);
    if (mixer.start(pcm, frames * i / voices, 1000000, left, right) == 0) {
      state.SkipWithError("no voice");
      return;
    }
  }
  constexpr int64_t kBlock = 1024;
  std::vector<float> block(kBlock * 2);
  for (auto _ : state) {
    for (int64_t done = 0; done < Mixer::kRate; done += kBlock) {
      mixer.mix(block.data(), std::min(kBlock, Mixer::kRate - done));
      benchmark::DoNotOptimize(block.data());
    }
  }
  state.counters["core"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_MixOneSecond(benchmark::State& state) { mixOneSecond(state, false); }
void BM_MixStreamedOneSecond(benchmark::State& state) { mixOneSecond(state, true); }
BENCHMARK(BM_MixOneSecond)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MixStreamedOneSecond)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
