#pragma once
// Which of a window's few shared-memory buffers shows the next frame, what of the frame must be
// written into it and what of the surface damaged. A buffer the compositor holds is neither
// written nor attached; a buffer shown again is brought up to date with every change since it was
// last shown. Plain bookkeeping with no compositor, so that tests can drive it.
#include <cstdint>
#include <optional>
#include <vector>

#include "render/RenderTypes.h"

namespace backend::wayland {

class BufferRing {
public:
  static constexpr int kMostBuffers = 3;  // two in turn, a third while the compositor holds both

  struct Step {
    int buffer = 0;      // the buffer to write and attach
    bool make = false;   // a new one: make it (zeroed) before writing
    bool remake = false; // the size changed: every buffer goes first, this one is the only one
    std::vector<render::PixelClip> write;   // areas of the frame to write into the buffer
    std::vector<render::PixelClip> damage;  // areas of the surface that show something new
  };

  // The next frame: buffers of width x height, the frame's own frameWidth x frameHeight at their
  // top left, differing from the last frame in `changed` (nullptr: all of it). Nothing when nothing
  // changed, or when every buffer is held: then the changes wait for the next frame.
  std::optional<Step> next(int32_t width, int32_t height, int32_t frameWidth, int32_t frameHeight,
                           const std::vector<render::PixelClip>* changed);
  void shown(const Step& step);  // the step's buffer was written, attached and committed
  void released(int buffer);     // the compositor is done with it
  // The surface shows nothing of ours any more (hidden, or a present failed half-way): the next
  // frame is written whole into new buffers and damages all of the surface.
  void forget();

  int count() const { return int(buffers_.size()); }
  bool held(int buffer) const { return buffers_[size_t(buffer)].held; }

private:
  struct Buffer {
    bool held = false;
    std::vector<render::PixelClip> behind;  // the areas of it behind the last frame shown
  };
  struct Shape {
    int32_t width = 0, height = 0, frameWidth = 0, frameHeight = 0;
    bool operator==(const Shape&) const = default;
  };
  std::optional<int> freeBuffer() const;
  render::PixelClip frameBounds() const;

  std::vector<Buffer> buffers_;
  Shape shape_;
  Shape pending_;  // the shape a remaking step is for
  // Changes of frames that could not be shown (every buffer held), still to reach the surface.
  bool waitingWhole_ = false;
  std::vector<render::PixelClip> waiting_;
};

} // namespace backend::wayland
