// A manifest may name any class of the registry. Preloading it at start, before the game
// exists, builds an asset's own class and refuses every other one with a message; no name
// brings the start down. Each start runs in a child process, so a crash shows as a signal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corvexa/CvxG.h"
#include "game/GameFonts.h"
#include "game/ManifestResources.h"
#include "game/PlayState.h"
#include "kiln/utils/Assets.h"
#include "kiln/utils/Preloader.h"
#include "platform/kiln/utils/AssetFolder.h"
#include "resources/EmbeddedResources.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Make.h"
#include "runtime/TopLevel.h"

namespace {

constexpr int kRefused = 3;  // the child's exit code when the start ended with a message

std::string contentOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The start's preloading of the manifest, as the game runs it, in a child with its standard
// error in a file; answers the child's wait status.
int startWith(const testing_assets::AssetFolder& folder, const std::string& errors) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child != 0) {
    int status = -1;
    if (child > 0) ::waitpid(child, &status, 0);
    return status;
  }
  std::freopen(errors.c_str(), "w", stderr);
  runtime::Dyn config = runtime::Dyn::record();
  config.setField("rootPath", folder.root());
  const int code = runtime::runTopLevel([&] {
    kiln::utils::Assets::registerLibrary("default", nullptr);  // one an earlier test loaded: read ours
    game::ManifestResources::init(config);
    auto preloader = runtime::make<kiln::utils::Preloader>();
    for (const auto& library : *game::ManifestResources::preloadLibraries) preloader->addLibrary(library);
    for (const auto& name : *game::ManifestResources::preloadLibraryNames) preloader->addLibraryName(name);
    preloader->load();
    while (!preloader->get_complete()) preloader->update(8);
    return 0;
  });
  std::fflush(nullptr);
  std::_Exit(code == 0 ? 0 : kRefused);
}

TEST(ManifestClassesTest, EveryClassNamedByTheManifestIsBuiltAsAnAssetOrRefusedWithAMessage) {
  resources::registerEmbeddedResources();
  corvexa::CvxG::initStatics();
  game::registerGameClasses();
  game::registerGameFontClasses();
  corvexa::CvxG::resetStatics();  // no game yet, as at start
  testing_assets::AssetFolder folder;
  // The game's files, which the font classes read below the root.
  std::filesystem::create_directory_symlink(kiln::utils::Assets::resolvePath("./assets"), folder.root() + "assets");
  const std::string errors = folder.root() + "errors.txt";
  int assets = 0;
  for (runtime::ClassValue type : runtime::ClassRegistry::all()) {
    folder.writeManifest(R"({"assets": [{"id": "probe", "className": ")" + type->name +
                         R"(", "type": "BINARY", "preload": true}]})");
    const int status = startWith(folder, errors);
    if (!WIFEXITED(status)) {
      ADD_FAILURE() << type->name << " ended the start by signal " << WTERMSIG(status);
      continue;
    }
    const std::string printed = contentOf(errors);
    if (type->asset) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << type->name << ": " << printed;
      ++assets;
      continue;
    }
    EXPECT_EQ(WEXITSTATUS(status), kRefused) << type->name << ": " << printed;
    EXPECT_EQ(printed, "Error: Cannot load the asset \"probe\" (class " + type->name +
                           "): the class is not an asset's class\n");
  }
  EXPECT_GE(assets, 10);  // the embedded pictures, sounds and fonts
}

} // namespace
