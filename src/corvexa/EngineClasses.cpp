#include "corvexa/EngineClasses.h"

#include "corvexa/CvxBasic.h"
#include "corvexa/CvxState.h"
#include "corvexa/CvxSubState.h"
#include "corvexa/system/CvxSplash.h"
#include "runtime/ClassRegistry.h"

namespace corvexa {

void registerEngineClasses() {
  using runtime::ClassRegistry;
  ClassRegistry::add<CvxBasic>("corvexa.CvxBasic");
  ClassRegistry::add<group::CvxTypedGroup<CvxBasic>, CvxBasic>("corvexa.group.CvxTypedGroup");
  ClassRegistry::add<CvxState, group::CvxTypedGroup<CvxBasic>>("corvexa.CvxState");
  ClassRegistry::add<CvxSubState, CvxState>("corvexa.CvxSubState");
  ClassRegistry::add<system::CvxSplash, CvxState>("corvexa.system.CvxSplash");
}

} // namespace corvexa
