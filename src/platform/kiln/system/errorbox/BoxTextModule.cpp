#include "kiln/system/errorbox/BoxTextModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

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
  const auto entry = reinterpret_cast<render::BoxTextEntry>(dlsym(module, render::kBoxTextEntry));
  const render::BoxText* text = entry ? entry(render::kBoxTextVersion) : nullptr;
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
