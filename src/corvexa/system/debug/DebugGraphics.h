/*
 * Declares the debugger's icon bitmaps as one small class each, stamped out by a macro and grouped
 * in the namespaces of the debugger's parts. A class adds nothing but its resource name; decoding
 * and the fallback for an unusable entry come from EmbeddedBitmapOf. The macro is undefined at the
 * end so that it does not reach the including files.
 */
#pragma once
// The debug overlay's own icons, each decoding its picture from the resource table afresh.
#include <string>

#include "corvexa/system/EmbeddedGraphics.h"

namespace corvexa::system::debug {

// The class passes itself to its base, whose init reads Name::resourceName, so one template serves
// all the icons. Adjacent string literals join at compile time: "corvexa_system_debug_GraphicLog"
// becomes "__ASSET__:bitmap_corvexa_system_debug_GraphicLog". The base is written as system::,
// which resolves in the namespaces below because they are nested in corvexa.
#define CORVEXA_DEBUG_GRAPHIC(Name, resource)                              \
  class Name : public system::EmbeddedBitmapOf<Name> {                     \
  public:                                                                  \
    static inline std::string resourceName = "__ASSET__:bitmap_" resource; \
  };

// The resource key is written out because it does not follow from the class name alone: some keys
// carry an extra part, such as __Window, before it. It has to match the table's entry exactly, or
// the icon ends up as an empty bitmap with a warning.
CORVEXA_DEBUG_GRAPHIC(GraphicCloseButton, "corvexa_system_debug_GraphicCloseButton")        // 8 × 8 cross
CORVEXA_DEBUG_GRAPHIC(GraphicWindowHandle, "corvexa_system_debug__Window_GraphicWindowHandle")  // 10 × 10 grip
CORVEXA_DEBUG_GRAPHIC(GraphicInteractive, "corvexa_system_debug_GraphicInteractive")
CORVEXA_DEBUG_GRAPHIC(GraphicArrowLeft, "corvexa_system_debug_GraphicArrowLeft")
CORVEXA_DEBUG_GRAPHIC(GraphicArrowRight, "corvexa_system_debug_GraphicArrowRight")
CORVEXA_DEBUG_GRAPHIC(GraphicBitmapLog, "corvexa_system_debug_GraphicBitmapLog")
CORVEXA_DEBUG_GRAPHIC(GraphicConsole, "corvexa_system_debug_GraphicConsole")
CORVEXA_DEBUG_GRAPHIC(GraphicLog, "corvexa_system_debug_GraphicLog")
CORVEXA_DEBUG_GRAPHIC(GraphicStats, "corvexa_system_debug_GraphicStats")
CORVEXA_DEBUG_GRAPHIC(GraphicWatch, "corvexa_system_debug_GraphicWatch")
CORVEXA_DEBUG_GRAPHIC(GraphicDrawDebug, "corvexa_system_debug__CvxDebugger_GraphicDrawDebug")
CORVEXA_DEBUG_GRAPHIC(GraphicCorvexa, "corvexa_system_debug__CvxDebugger_GraphicCorvexa")  // 12 × 12 emblem

} // namespace corvexa::system::debug

namespace corvexa::system::debug::stats {

CORVEXA_DEBUG_GRAPHIC(GraphicMaximizeButton, "corvexa_system_debug_stats__Stats_GraphicMaximizeButton")
CORVEXA_DEBUG_GRAPHIC(GraphicMinimizeButton, "corvexa_system_debug_stats__Stats_GraphicMinimizeButton")

} // namespace corvexa::system::debug::stats

namespace corvexa::system::debug::interaction::tools {

CORVEXA_DEBUG_GRAPHIC(GraphicCursorCross, "corvexa_system_debug_interaction_tools_GraphicCursorCross")
CORVEXA_DEBUG_GRAPHIC(GraphicMoverTool, "corvexa_system_debug_interaction_tools__Mover_GraphicMoverTool")
CORVEXA_DEBUG_GRAPHIC(GraphicEraserTool, "corvexa_system_debug_interaction_tools__Eraser_GraphicEraserTool")
CORVEXA_DEBUG_GRAPHIC(GraphicTransformTool, "corvexa_system_debug_interaction_tools__Transform_GraphicTransformTool")
CORVEXA_DEBUG_GRAPHIC(GraphicTransformCursorDefault,
                      "corvexa_system_debug_interaction_tools__Transform_GraphicTransformCursorDefault")
CORVEXA_DEBUG_GRAPHIC(GraphicTransformCursorRotate,
                      "corvexa_system_debug_interaction_tools__Transform_GraphicTransformCursorRotate")
CORVEXA_DEBUG_GRAPHIC(GraphicTransformCursorScaleX,
                      "corvexa_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleX")
CORVEXA_DEBUG_GRAPHIC(GraphicTransformCursorScaleY,
                      "corvexa_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleY")
CORVEXA_DEBUG_GRAPHIC(GraphicTransformCursorScaleXY,
                      "corvexa_system_debug_interaction_tools__Transform_GraphicTransformCursorScaleXY")

} // namespace corvexa::system::debug::interaction::tools

#undef CORVEXA_DEBUG_GRAPHIC
