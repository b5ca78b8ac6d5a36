#pragma once
// The debug overlay's "Tools" window: one button per tool, and the brain the tools share. It
// follows the pointer and keys on the stage, converts the pointer into world coordinates, keeps
// the selection, switches the active tool and shows the tools' cursors in place of the engine's.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "corvexa/CvxObject.h"
#include "corvexa/group/CvxTypedGroup.h"
#include "corvexa/input/CvxPointer.h"
#include "corvexa/math/CvxPoint.h"
#include "corvexa/system/debug/Window.h"
#include "lumo/display/Graphics.h"
#include "lumo/display/Sprite.h"
#include "runtime/Array.h"

namespace corvexa::system::debug::interaction {

namespace tools {
class Tool;
}

class Interaction : public Window {
  friend runtime::Access;

protected:
  Interaction() = default;

public:
  using ToolList = runtime::Array<std::shared_ptr<tools::Tool>>;

  std::shared_ptr<tools::Tool> activeTool;
  std::shared_ptr<group::CvxTypedGroup<CvxObject>> selectedItems;
  math::CvxPoint::Ptr corvexaPointer;  // world position, moved by half the cursor's size
  bool pointerJustPressed = false;
  bool pointerJustReleased = false;
  bool pointerPressed = false;
  bool shouldDrawItemsSelection = true;

  void init(const std::shared_ptr<lumo::display::Sprite>& container);

  void addTool(const std::shared_ptr<tools::Tool>& tool);
  void setActiveTool(const std::shared_ptr<tools::Tool>& value);  // the active one again: none
  void registerCustomCursor(const std::string& name, const std::shared_ptr<lumo::display::BitmapData>& icon);
  void updateCustomCursors();
  void setSystemCursorVisibility(bool value);
  void setToolsCursorVisibility(bool value);
  void saveSystemCursorInfo();
  void restoreSystemCursor();
  void handleDebuggerVisibilityChanged();
  void updateMouse(lumo::events::Event& event);
  void handleMouseClick(lumo::events::Event& event);
  static bool belongsToDebugger(const std::shared_ptr<lumo::display::DisplayObject>& object);
  void handleMouseInDebugger(lumo::events::Event& event);
  void handleKeyEvent(lumo::events::Event& event);
  bool keyPressed(int32_t keyCode) const;  // a key never pressed reads false
  int32_t countToolsWithUIButton() const;
  bool isActive() const;  // the debugger and this window are visible
  bool isInUse() const;
  void postDraw();
  // The engine's shared drawing surface, cleared, in blit mode; null when rendering by tiles.
  std::shared_ptr<lumo::display::Graphics> getDebugGraphics();
  void drawItemsSelection();
  void destroy() override;  // the window's own clean-up does not run

  const std::shared_ptr<lumo::display::Sprite>& get_customCursor() const { return _customCursor; }
  const std::shared_ptr<ToolList>& get_tools() const { return _tools; }

private:
  std::shared_ptr<lumo::display::Sprite> _container;
  std::shared_ptr<lumo::display::Sprite> _customCursor;
  std::shared_ptr<ToolList> _tools;
  int32_t _turn = 2;
  std::shared_ptr<std::map<int32_t, bool>> _keysDown;
  std::shared_ptr<std::map<int32_t, int32_t>> _keysUp;
  bool _wasMouseVisible = false;
  bool _wasUsingSystemCursor = false;
  bool _debuggerInteraction = false;
  std::shared_ptr<input::CvxPointer> _corvexaPointer;
};

} // namespace corvexa::system::debug::interaction
