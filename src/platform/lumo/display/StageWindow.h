#pragma once
// What the stage needs of the window it shows in; the application platform implements it.
#include <cstdint>
#include <string>

#include "runtime/Dyn.h"
#include "runtime/Object.h"

namespace lumo::display {

class StageWindow : public runtime::Object {
  friend runtime::Access;

protected:
  StageWindow() = default;

public:
  // What the engine reads of the window: its state, client size, title and the
  // render-context attributes, whose "type" ("opengl" or "software") picks the render method.
  virtual bool get_fullscreen() const { return false; }
  virtual int32_t get_width() const { return 0; }
  virtual int32_t get_height() const { return 0; }
  virtual std::string get_title() const { return ""; }
  virtual runtime::Dyn get_context() const { return runtime::Dyn::record(); }

  // State below is read by tests and friends; not part of the interface.
  // Desktop full screen or back to a normal window.
  virtual void _setFullscreen(bool fullscreen) = 0;
};

} // namespace lumo::display
