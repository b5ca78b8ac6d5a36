#include "kiln/system/errorbox/BoxTextModule.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "boxtext/BoxTextBuild.h"
#include "runtime/Warning.h"

namespace kiln::system::errorbox {

namespace {
const render::BoxText* cannotLoad(const std::string& why) {
  runtime::warn(runtime::WarningArea::Kiln, "the error box cannot show: " + why);
  return nullptr;
}

const render::BoxText* load() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return cannotLoad("the program's own file is not known (/proc/self/exe: " + error.message() + ")");
  const std::string path = (program.parent_path() / render::kBoxTextModule).string();
  // Never closed: what it makes lives as long as the box.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = dlerror();
    return cannotLoad("its text library does not load (" + (why ? std::string(why) : path) + ")");
  }
  // Its stamp before anything of it is called: a module of another build may lay out the seam's
  // classes otherwise, and a call through them would land anywhere.
  constexpr char ownBuild[] = OZMIRA_BOX_TEXT_BUILD;
  const auto* build = static_cast<const char*>(dlsym(module, render::kBoxTextBuildSymbol));
  const bool ours = build && std::strncmp(build, ownBuild, sizeof ownBuild) == 0;
  const auto entry = ours ? reinterpret_cast<render::BoxTextEntry>(dlsym(module, render::kBoxTextEntry)) : nullptr;
  const render::BoxText* text = entry ? entry() : nullptr;
  if (!text) {
    dlclose(module);
    return cannotLoad(path + " is not the text library of this build of the game");
  }
  return text;
}
} // namespace

const render::BoxText* loadedBoxText() {
  static const render::BoxText* const text = load();
  return text;
}

} // namespace kiln::system::errorbox
