#pragma once
// One screen of the game: a group that the game object makes current,
// creates, steps, draws and destroys at a state switch. A state can have one
// sub-state open over it; opening and closing are requests that take effect
// in the state's next tryUpdate.
#include <cstdint>
#include <memory>

#include "corvexa/group/CvxTypedGroup.h"
#include "corvexa/util/CvxSignal.h"

namespace corvexa {

class CvxSubState;

class CvxState : public group::CvxTypedGroup<CvxBasic> {
  friend runtime::Access;

protected:
  CvxState() = default;

public:
  using SubStateSignal = util::CvxSignal1<std::shared_ptr<CvxSubState>>;

  bool persistentUpdate = false;  // still updated while a sub-state is open
  bool persistentDraw = true;     // members still drawn while a sub-state is open
  bool destroySubStates = true;   // a closed or replaced sub-state is destroyed
  std::shared_ptr<CvxSubState> subState;             // the open one

  void init(int32_t maxSize = 0);

  virtual void create() {}  // the state became current (or a sub-state opened for the first time)
  // Updates this state (unless a sub-state covers it), applies a pending
  // sub-state request, then goes on down the chain of open sub-states.
  void tryUpdate(double elapsed);
  void draw() override;  // members (unless covered), then the open sub-state
  void openSubState(const std::shared_ptr<CvxSubState>& requested);
  void closeSubState();  // keeps a pending open request
  void resetSubState();  // closes the open sub-state, opens the requested one
  void destroy() override;
  bool switchTo(const std::shared_ptr<CvxState>& nextState) { return true; }
  void onFocus() {}
  void onFocusLost() {}
  virtual void onResize(int32_t width, int32_t height) {}
  virtual uint32_t get_bgColor() const;  // the cameras' background colour
  virtual uint32_t set_bgColor(uint32_t value);  // every camera takes it
  std::shared_ptr<SubStateSignal> get_subStateOpened();
  std::shared_ptr<SubStateSignal> get_subStateClosed();

  // State below is read by tests and friends; not part of the interface.
  std::shared_ptr<CvxSubState> _requestedSubState;   // opened at the next reset
  bool _requestSubStateReset = false;
  std::shared_ptr<SubStateSignal> _subStateOpened;   // made on first read of get_subStateOpened
  std::shared_ptr<SubStateSignal> _subStateClosed;   // made on first read of get_subStateClosed
};

} // namespace corvexa
