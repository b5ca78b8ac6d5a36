#pragma once
// The window attributes and their render-context attributes: a record with
// every field present, overridden by a configuration object and by the
// "--window-<field>=<value>" command line. A field resolves to the window
// attributes first, then to the render context. Every value is type- and
// range-checked; a bad one is reported in one line on standard error and ignored.
#include <cstdint>
#include <string>
#include <vector>

#include "render/WindowDefaults.h"
#include "runtime/Dyn.h"

namespace kiln::app {

class WindowAttributes {
public:
  static constexpr int32_t DEFAULT_FRAME_RATE = render::window_defaults::frameRate;

  // A new record of render/WindowDefaults.h: 960 x 540, resizable, titled "Ozmira", 60 frames
  // per second; "context" holds stencil, depth, colorDepth 32, background 0, vsync false,
  // antialiasing 0, type null, hardware true. x, y, element and type are null.
  static runtime::Dyn defaults();

  // Overwrites fields with the configuration's, in its field order. Fields that
  // neither record has are skipped silently (the configuration carries others too).
  static void applyConfiguration(const runtime::Dyn& attributes, const runtime::Dyn& configuration);

  // A field the application sets itself whatever the attributes say, and what it sets it to.
  struct SetByApplication {
    std::string field;
    std::string reason;  // shown after "ignoring ...: "
  };

  // Applies every argument of the form "--window-<field>=<value>", in order (the last repeat
  // wins). Any other argument is reported in a line of its own, and then, once, the fields the
  // command line takes; an argument for a field the application sets is reported like a bad
  // value and not applied.
  static void applyArguments(const runtime::Dyn& attributes, const std::vector<std::string>& arguments,
                             const std::vector<SetByApplication>& setByApplication = {});

  // Whether a window of these attributes is made maximized: asked for and resizable, as no
  // desktop maximizes a window that keeps its size. Asked for a window that is not resizable
  // (or does not say it is), that is said in one line on standard error.
  static bool maximizes(const runtime::Dyn& attributes);

  // The context record of a set of attributes (a fresh empty one when missing).
  static runtime::Dyn context(const runtime::Dyn& attributes);
};

} // namespace kiln::app
