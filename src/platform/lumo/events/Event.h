#pragma once
// An event handed to listeners; dispatchers fill in the target fields.
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace lumo::events {

class EventDispatcher;

class Event : public runtime::Object {
  friend runtime::Access;

protected:
  Event() = default;

public:
  // Event types.
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* CHANGE = "change";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* FULLSCREEN = "fullScreen";
  static constexpr const char* ID3 = "id3";
  static constexpr const char* MOUSE_LEAVE = "mouseLeave";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* SOUND_COMPLETE = "soundComplete";
  static constexpr const char* UNLOAD = "unload";

  void init(std::string type, bool bubbles = false, bool cancelable = false);

  const std::string& get_type() const { return type_; }
  bool get_bubbles() const { return bubbles_; }
  bool get_cancelable() const { return cancelable_; }
  // The object the event was dispatched on, and the one whose listeners run now; null once gone.
  std::shared_ptr<EventDispatcher> get_target() const;
  std::shared_ptr<EventDispatcher> get_currentTarget() const;

  void preventDefault();  // only a cancelable event takes it
  bool isDefaultPrevented() const { return defaultPrevented_; }
  void stopPropagation();  // after the current object's listeners
  void stopImmediatePropagation();  // at once

  std::string toString() const override;

  // State below is read by tests and friends; not part of the interface.
  // Dispatch bookkeeping, used by EventDispatcher.
  void _setTarget(EventDispatcher* target);
  void _setCurrentTarget(EventDispatcher* target);
  bool _propagationStopped() const { return propagationStopped_; }
  bool _immediatePropagationStopped() const { return immediatePropagationStopped_; }

private:
  std::string type_;
  bool bubbles_ = false;
  bool cancelable_ = false;
  bool defaultPrevented_ = false;
  bool propagationStopped_ = false;
  bool immediatePropagationStopped_ = false;
  std::weak_ptr<runtime::Object> target_;
  std::weak_ptr<runtime::Object> currentTarget_;
};

} // namespace lumo::events
