#pragma once
// A text that types itself out behind a fixed prefix, one character after another, with an
// optional blinking cursor, typing sounds and skip keys; it can wait once typed and erase itself
// again, and reports the end of typing and of erasing through callbacks. Before typing starts
// the spaces at which the field wraps become line feeds, so words do not jump lines mid-word.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "corvexa/text/CvxText.h"
#include "runtime/Array.h"
#include "runtime/Callback.h"

namespace corvexa::system {
class CvxSound;
}

namespace corvexa::addons::text {

class CvxTypeText : public corvexa::text::CvxText {
  friend runtime::Access;

protected:
  CvxTypeText() = default;

public:
  using Callback = runtime::Callback<void()>;
  using Sounds = std::shared_ptr<runtime::Array<std::shared_ptr<system::CvxSound>>>;
  using Keys = std::shared_ptr<runtime::Array<int32_t>>;

  double delay = 0.05;             // seconds per typed character
  double eraseDelay = 0.02;        // seconds per erased character
  bool showCursor = false;
  std::string cursorCharacter = "|";  // only its first character is shown
  double cursorBlinkSpeed = 0.5;   // one blink period in seconds: hidden, then shown
  std::string prefix;              // always shown before the typed part
  bool autoErase = false;
  double waitTime = 1.0;           // between the end of typing and automatic erasing
  bool paused = false;             // freezes the timers; skip keys and the cursor still run
  Sounds sounds;                   // one picked at random for every advancing step
  bool useDefaultSound = false;    // the built-in click instead of sounds
  bool finishSounds = false;       // let a playing sound go on instead of restarting it
  Keys skipKeys;                   // key codes that skip when just pressed
  Callback completeCallback;
  Callback eraseCallback;

  static inline std::string helperString;  // built by the latest update of any typewriter

  void init(double x = 0, double y = 0, int32_t width = 0, const std::string& text = "", int32_t size = 8,
            bool embeddedFont = true);

  void start(std::optional<double> delay = std::nullopt, bool forceRestart = false, bool autoErase = false,
             Keys skipKeys = nullptr, Callback callback = nullptr);
  void resetText(const std::string& text);  // a new target, nothing shown, idle
  void skip();  // to the end of the current typing, or of the wait and the erasing
  void update(double elapsed) override;
  void insertBreakLines();
  void onComplete();
  void onErased();
  // The built-in click as an engine sound; while the one loaded earlier is still alive it is reused.
  void loadDefaultSound();

  // State below is read by tests and friends; not part of the interface.
  std::string _finalText;  // the target, with the inserted line feeds
  double _timer = 0;       // towards the next advance; negative after a varied draw
  double _waitTimer = 0;
  int32_t _length = 0;     // UTF-16 units of _finalText shown
  bool _typing = false;
  bool _erasing = false;
  bool _waiting = false;
  double _cursorTimer = 0;
  bool _typingVariation = false;
  double _typeVarPercent = 0.5;
  std::shared_ptr<system::CvxSound> _sound;  // the built-in click, once loaded

private:
  void playSound();
  void stopSounds();
};

} // namespace corvexa::addons::text
