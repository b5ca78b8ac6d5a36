#pragma once
// ALSA writes its own complaints to standard error: SDL probing for a sound card that is not
// there gives eight of them. From the first device opened on they come to us instead: held while
// a device opens (a failed open names the last in its reason; after a good one they were only
// the probe's), warnings at any other time.
#include <string>

namespace backend::audio {

class HeldAlsaMessages {
public:
  HeldAlsaMessages();
  ~HeldAlsaMessages();
  HeldAlsaMessages(const HeldAlsaMessages&) = delete;
  HeldAlsaMessages& operator=(const HeldAlsaMessages&) = delete;

  // The latest message held while this one lived; "" for none.
  std::string last() const;
};

} // namespace backend::audio
