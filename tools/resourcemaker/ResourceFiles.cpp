/*
 * Builds the whole resource set in memory: each picture is drawn and encoded as PNG, each sound
 * synthesised and encoded as Ogg, and the gamepad layout stored as plain text. Pictures that
 * belong to a class get their path from the dotted class name, the others a literal path. Nothing
 * here touches the disk; the caller receives paths and bytes.
 */
#include "resourcemaker/ResourceFiles.h"

#include <algorithm>

#include "media/PngFile.h"
#include "resourcemaker/Button.h"
#include "resourcemaker/Cursor.h"
#include "resourcemaker/DebugIcons.h"
#include "resourcemaker/Logo.h"
#include "resourcemaker/Sounds.h"
#include "resourcemaker/VirtualInput.h"

namespace resourcemaker {

namespace {
constexpr float kQuality = 0.4f;
}

// The extension goes on after the replacement, otherwise its own dot would become a slash too.
// "corvexa.system.GraphicLogo" gives "corvexa/system/GraphicLogo.png".
std::string classPicturePath(const std::string& classPath) {
  std::string path = classPath;
  std::replace(path.begin(), path.end(), '.', '/');
  return path + ".png";
}

std::vector<ResourceFile> makeResourceFiles() {
  using media::encodeOgg;
  using media::encodePng;
  std::vector<ResourceFile> files;
  files.push_back({"corvexa/images/logo/default.png", encodePng(defaultSpriteImage())});
  files.push_back({"corvexa/images/ui/button.png", encodePng(buttonImage())});
  // Fixed stream serials keep the files identical from run to run.
  files.push_back({"corvexa/sounds/beep.ogg", encodeOgg(beepSound(), kQuality, 0x0C0B0001)});
  files.push_back({"corvexa/sounds/corvexa.ogg", encodeOgg(jingleSound(), kQuality, 0x0C0B0002)});
  files.push_back({"corvexa/addons/text/TypeSound.ogg", encodeOgg(typeSound(), kQuality, 0x0C0B0003)});
  files.push_back({classPicturePath("corvexa.input.mouse._CvxMouse.GraphicCursor"), encodePng(cursorImage())});
  files.push_back({classPicturePath("corvexa.system.GraphicLogo"), encodePng(logoImage())});
  files.push_back({classPicturePath("corvexa.system.GraphicVirtualInput"), encodePng(virtualInputImage())});
  files.push_back({classPicturePath("corvexa.system._CvxPreloader.GraphicLogoLight"), encodePng(logoLightImage())});
  files.push_back({classPicturePath("corvexa.system._CvxPreloader.GraphicLogoCorners"), encodePng(logoCornersImage())});
  // Kept in a variable because begin and end must come from the same string; two calls would give
  // iterators into different ones.
  const std::string layout = virtualInputData();
  files.push_back({"corvexa/system/VirtualInputData.txt", std::vector<uint8_t>(layout.begin(), layout.end())});
  for (const DebugIcon& icon : debugIcons()) files.push_back({classPicturePath(icon.classPath), encodePng(icon.image)});
  return files;
}

} // namespace resourcemaker
