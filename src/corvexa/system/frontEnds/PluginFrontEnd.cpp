/*
 * Fills the plugin list with fresh timer and tween managers, which also become the global ones of
 * their classes, and refuses plugins whose simple class name is already listed.
 */
#include "corvexa/system/frontEnds/PluginFrontEnd.h"

#include <string>

#include "corvexa/tweens/CvxTween.h"
#include "corvexa/tweens/CvxTweenManager.h"
#include "corvexa/util/CvxStringUtil.h"
#include "corvexa/util/CvxTimer.h"
#include "corvexa/util/CvxTimerManager.h"
#include "runtime/Make.h"

namespace corvexa::system::frontEnds {

void PluginFrontEnd::init() {
  // Emptied first, because on a repeated init the old managers would still be listed under the
  // same names and the new ones would be refused.
  list = {};
  util::CvxTimer::globalManager = runtime::make<util::CvxTimerManager>();
  add(util::CvxTimer::globalManager);
  tweens::CvxTween::globalManager = runtime::make<tweens::CvxTweenManager>();
  add(tweens::CvxTween::globalManager);
}

std::shared_ptr<CvxBasic> PluginFrontEnd::addPlugin(const std::shared_ptr<CvxBasic>& plugin) {
  if (!plugin) return nullptr;
  std::string name = util::CvxStringUtil::getClassName(*plugin, true);
  for (const auto& listed : list)
    if (util::CvxStringUtil::getClassName(*listed, true) == name) return listed;
  list.push(plugin);
  return plugin;
}

} // namespace corvexa::system::frontEnds
