/*
 * Ties dotted class names to C++ types and to their base classes through one run of
 * ClassRegistry::add calls. The first type argument is the class and the second, where there is
 * one, its base. The names are plain strings that the compiler does not check against the types,
 * so a renamed or moved class needs its line looked at by hand.
 */
#include "corvexa/EngineClasses.h"

#include "corvexa/CvxBasic.h"
#include "corvexa/CvxObject.h"
#include "corvexa/CvxSprite.h"
#include "corvexa/CvxState.h"
#include "corvexa/CvxSubState.h"
#include "corvexa/addons/text/CvxTypeText.h"
#include "corvexa/system/CvxSound.h"
#include "corvexa/system/CvxBasePreloader.h"
#include "corvexa/system/CvxPreloader.h"
#include "corvexa/system/CvxSplash.h"
#include "corvexa/system/EmbeddedGraphics.h"
#include "corvexa/system/ui/CvxFocusLostScreen.h"
#include "corvexa/system/ui/CvxSoundTray.h"
#include "corvexa/text/CvxText.h"
#include "corvexa/tile/CvxBaseTilemap.h"
#include "corvexa/tile/CvxTileblock.h"
#include "runtime/ClassRegistry.h"

namespace corvexa {

void registerEngineClasses() {
  using runtime::ClassRegistry;
  ClassRegistry::add<CvxBasic>("corvexa.CvxBasic");
  // Only the CvxBasic instantiation is entered, and the name does not show the element type.
  // CvxState below has to give this same instantiation as its base.
  ClassRegistry::add<group::CvxTypedGroup<CvxBasic>, CvxBasic>("corvexa.group.CvxTypedGroup");
  ClassRegistry::add<CvxState, group::CvxTypedGroup<CvxBasic>>("corvexa.CvxState");
  ClassRegistry::add<CvxSubState, CvxState>("corvexa.CvxSubState");
  ClassRegistry::add<system::CvxSplash, CvxState>("corvexa.system.CvxSplash");
  ClassRegistry::add<system::CvxSound, CvxBasic>("corvexa.system.CvxSound");
  ClassRegistry::add<system::ui::CvxSoundTray>("corvexa.system.ui.CvxSoundTray");
  ClassRegistry::add<system::ui::CvxFocusLostScreen>("corvexa.system.ui.CvxFocusLostScreen");
  ClassRegistry::add<system::GraphicLogo>("corvexa.system.GraphicLogo");
  // The segment with the underscore has no counterpart in the C++ namespace, so the name cannot be
  // derived from the type.
  ClassRegistry::add<system::GraphicLogoLight>("corvexa.system._CvxPreloader.GraphicLogoLight");
  ClassRegistry::add<system::GraphicLogoCorners>("corvexa.system._CvxPreloader.GraphicLogoCorners");
  ClassRegistry::add<system::GraphicVirtualInput>("corvexa.system.GraphicVirtualInput");
  ClassRegistry::add<system::VirtualInputData>("corvexa.system.VirtualInputData");
  ClassRegistry::add<system::DefaultPreloader>("corvexa.system._CvxBasePreloader.DefaultPreloader");
  // These two lines continue a chain: DefaultPreloader, CvxBasePreloader, CvxPreloader. Swapping
  // them would put a subclass ahead of its base.
  ClassRegistry::add<system::CvxBasePreloader, system::DefaultPreloader>("corvexa.system.CvxBasePreloader");
  ClassRegistry::add<system::CvxPreloader, system::CvxBasePreloader>("corvexa.system.CvxPreloader");
  ClassRegistry::add<CvxObject, CvxBasic>("corvexa.CvxObject");
  ClassRegistry::add<CvxSprite, CvxObject>("corvexa.CvxSprite");
  ClassRegistry::add<tile::CvxBaseTilemap, CvxObject>("corvexa.tile.CvxBaseTilemap");
  ClassRegistry::add<tile::CvxTileblock, CvxSprite>("corvexa.tile.CvxTileblock");
  ClassRegistry::add<text::CvxText, CvxSprite>("corvexa.text.CvxText");
  ClassRegistry::add<addons::text::CvxTypeText, text::CvxText>("corvexa.addons.text.CvxTypeText");
}

} // namespace corvexa
