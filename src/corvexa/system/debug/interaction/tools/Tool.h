#pragma once
// The base of the Tools window's tools: a name, a toggle button in the window, a custom cursor
// and the window that owns it, the tool's brain.
#include <memory>
#include <optional>
#include <string>

#include "corvexa/system/ui/CvxSystemButton.h"
#include "corvexa/util/ICvxDestroyable.h"
#include "lumo/display/BitmapData.h"
#include "lumo/display/Sprite.h"
#include "runtime/Make.h"

namespace corvexa::system::debug::interaction {
class Interaction;
}

namespace corvexa::system::debug::interaction::tools {

class Tool : public lumo::display::Sprite, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  Tool() = default;

public:
  std::shared_ptr<ui::CvxSystemButton> button;
  std::shared_ptr<lumo::display::BitmapData> cursor;
  std::string cursorInUse;  // "" means the tool's own cursor

  void init();
  virtual std::shared_ptr<Tool> init(const std::shared_ptr<Interaction>& brain);
  virtual void draw() {}
  virtual void activate() {}
  virtual void deactivate() {}
  void destroy() override {}

  bool isActive() const;  // the brain's active tool, with the brain shown
  void setCursor(const std::shared_ptr<lumo::display::BitmapData>& icon);
  void onButtonClicked();
  const std::string& getName() const { return _name; }

protected:
  // The tool's button with a fresh icon of the class, dimmed as inactive, with its tooltip.
  template <class Icon>
  void setButton() {
    makeButton(runtime::make<Icon>(0, 0));
  }
  std::shared_ptr<Interaction> brain() const;

  std::string _name = "(Unknown tool)";
  std::optional<std::string> _shortcut;

private:
  void makeButton(const std::shared_ptr<lumo::display::BitmapData>& icon);

  std::weak_ptr<Interaction> _brain;  // the brain owns its tools
};

} // namespace corvexa::system::debug::interaction::tools
