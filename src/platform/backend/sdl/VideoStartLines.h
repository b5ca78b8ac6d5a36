#pragma once
// Libraries speak on standard error of their own accord while SDL starts its video: libdecor
// says at every Wayland start that it found no plugins and draws no decorations. While one of
// these lives, such lines are held: after a start that worked they were only the drivers' own
// talk and are dropped; after one that failed they are passed on as warnings.
#include "runtime/HeldStandardError.h"

namespace backend::sdl {

class VideoStartLines {
public:
  VideoStartLines() = default;
  ~VideoStartLines();
  VideoStartLines(const VideoStartLines&) = delete;
  VideoStartLines& operator=(const VideoStartLines&) = delete;

private:
  runtime::HeldStandardError held_;
};

} // namespace backend::sdl
