/*
 * Pairs each output path with a function that makes its bytes, and runs those functions just for
 * the paths asked for, so an unwanted picture or the music costs no drawing or encoding.
 */
#include "gamemaker/GameFiles.h"

#include <algorithm>
#include <functional>

#include "gamemaker/Icons.h"
#include "gamemaker/Music.h"
#include "gamemaker/Ozmi.h"
#include "gamemaker/Scenery.h"
#include "media/PngFile.h"

namespace gamemaker {

std::vector<GameFile> makeGameFiles(const std::vector<std::string>& only) {
  using Maker = std::function<std::vector<uint8_t>()>;
  auto png = [](media::Canvas (*draw)()) { return Maker([draw] { return media::encodePng(draw()); }); };
  const std::vector<std::pair<std::string, Maker>> makers = {
      {"assets/images/ozmi.png", png(ozmiSheet)},
      {"assets/images/block.png", png(blockImage)},
      {"assets/images/bar_back.png", png(barBackImage)},
      {"assets/images/volume.png", png(volumeImage)},
      {"assets/images/web_icon.png", png(webIcon)},
      // A fixed stream serial keeps the file identical from run to run.
      {"assets/music/bgm.ogg", [] { return media::encodeOgg(backgroundMusic(), 0.5f, 0x0A5E0001); }},
  };
  std::vector<GameFile> files;
  // An empty list selects everything. Results keep the table's order, whatever the order of only;
  // a path that matches no entry is passed over silently, and a repeated one yields one file.
  for (const auto& [path, make] : makers)
    if (only.empty() || std::find(only.begin(), only.end(), path) != only.end()) files.push_back({path, make()});
  return files;
}

} // namespace gamemaker
