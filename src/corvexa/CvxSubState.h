#pragma once
// A state opened over another state (its parent), drawn over it on a
// background colour of its own.
#include <cstdint>
#include <memory>

#include "corvexa/CvxSprite.h"
#include "corvexa/CvxState.h"
#include "runtime/Callback.h"

namespace corvexa {

class CvxSubState : public CvxState {
  friend runtime::Access;

protected:
  CvxSubState() = default;

public:
  runtime::Callback<void()> openCallback;   // after it has been opened
  runtime::Callback<void()> closeCallback;  // first thing when it is closed

  void init(uint32_t bgColor = 0);

  void close();  // asks the parent to close it, when it is the parent's open sub-state
  void draw() override;     // the background, then the state's draw
  void destroy() override;  // drops the background sprite without destroying it
  uint32_t get_bgColor() const override { return _bgColor; }
  uint32_t set_bgColor(uint32_t value) override;

  // State below is read by tests and friends; not part of the interface.
  std::shared_ptr<CvxSprite> _bgSprite;     // draws the background with the tile render method
  std::weak_ptr<CvxState> _parentState;     // the state that opened it last
  uint32_t _bgColor = 0;
  bool _created = false;  // create has run; it runs once however often the sub-state is opened
};

} // namespace corvexa
