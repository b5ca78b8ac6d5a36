#include "corvexa/system/frontEnds/PluginFrontEnd.h"

#include <string>

#include "corvexa/util/CvxStringUtil.h"

namespace corvexa::system::frontEnds {

PluginFrontEnd::Plugin PluginFrontEnd::addPlugin(const Plugin& plugin) {
  if (!plugin) return nullptr;
  std::string name = util::CvxStringUtil::getClassName(*plugin, true);
  for (const Plugin& listed : list)
    if (util::CvxStringUtil::getClassName(*listed, true) == name) return listed;
  list.push(plugin);
  return plugin;
}

} // namespace corvexa::system::frontEnds
