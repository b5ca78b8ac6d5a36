#pragma once
// Song name and artist of a loaded stream, from its Vorbis comments TITLE and ARTIST.
#include <string>

namespace lumo::media {

struct ID3Info {
  std::string songName;
  std::string artist;
};

} // namespace lumo::media
