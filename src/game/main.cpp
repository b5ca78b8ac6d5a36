// The process entry of the game.
#include <filesystem>
#include <system_error>

#include "corvexa/CvxG.h"
#include "game/ApplicationMain.h"
#include "game/PlayState.h"
#include "kiln/system/System.h"
#include "resources/EmbeddedResources.h"
#include "runtime/FreedHeap.h"
#include "runtime/LauncherHandover.h"
#include "runtime/TopLevel.h"
#include "runtime/UsersLocale.h"

int main(int argc, char** argv) {
  runtime::openClosedStandardStreams();
  runtime::restoreDefaultChildSignal();
  runtime::unblockHandledSignals();
  runtime::refuseSessionBusAutolaunch();
  runtime::takeTheUsersLocale();
  // llvmpipe's per-texture-switch state would otherwise be faulted in anew every frame.
  runtime::keepFreedHeap();
  kiln::system::System::setArguments(argc, argv);
  kiln::system::System::installFatalReporter();
  // The asset root "./" is the folder the build puts the assets in, beside the program,
  // wherever it is started from. A relative OZMIRA_STORAGE_DIR still names a folder from
  // where the player started it, so that folder is noted first.
  kiln::system::System::noteStartingDirectory();
  std::error_code ignored;
  std::filesystem::current_path(kiln::system::System::applicationDirectory(), ignored);
  return runtime::runTopLevel([] {
    resources::registerEmbeddedResources();
    corvexa::CvxG::initStatics();
    game::registerGameClasses();
    game::ApplicationMain::main();
    return 0;
  });
}
