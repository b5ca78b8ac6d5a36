/*
 * Reveals a target string by counting the UTF-16 units shown and rebuilding the visible text from
 * that count in each update. start sets the typing phase and fixes the line breaks; update then
 * handles skip keys, counts down the wait, turns saved-up time into a change of _length and sets
 * the text. onComplete and onErased come after that, so their callbacks find the final text in
 * place. The flags _typing, _waiting and _erasing hold the phase.
 */
#include "corvexa/addons/text/CvxTypeText.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "corvexa/CvxG.h"
#include "corvexa/addons/text/TypeSound.h"
#include "corvexa/input/CvxInput.h"
#include "corvexa/input/keyboard/CvxKeyboard.h"
#include "corvexa/math/CvxRandom.h"
#include "corvexa/system/CvxSound.h"
#include "corvexa/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Make.h"
#include "runtime/Number.h"
#include "runtime/Utf16.h"

namespace corvexa::addons::text {

namespace utf16 = runtime::utf16;

void CvxTypeText::init(double x, double y, int32_t width, const std::string& text, int32_t size, bool embeddedFont) {
  skipKeys = std::make_shared<runtime::Array<int32_t>>();
  // The base gets an empty string, so nothing shows until typing begins.
  CvxText::init(x, y, width, std::string(), size, embeddedFont);
  _finalText = text;
}

void CvxTypeText::start(std::optional<double> newDelay, bool forceRestart, bool erase, Keys keys, Callback callback) {
  if (newDelay) delay = *newDelay;
  _typing = true;
  _erasing = false;
  paused = false;
  _waiting = false;
  // Without a forced restart _length is kept, and typing goes on from the part already shown.
  if (forceRestart) {
    set_text("");
    _length = 0;
  }
  autoErase = erase;
  if (keys) skipKeys = std::move(keys);
  completeCallback = std::move(callback);
  insertBreakLines();
  if (useDefaultSound) loadDefaultSound();
}

void CvxTypeText::resetText(const std::string& text) {
  set_text("");
  _finalText = text;
  _typing = false;
  _erasing = false;
  paused = false;
  _waiting = false;
  _length = 0;
}

void CvxTypeText::insertBreakLines() {
  const std::string shown = get_text();
  int32_t p = utf16::lastIndexOf(_finalText, " ");
  // Goes from the last space to the first and keeps a line feed only where it leaves the line
  // count unchanged, that is, where the field wraps anyway. If "one two three" wraps after "two",
  // the break at 7 keeps two lines and stays; the one at 3 would make three and is dropped. One
  // unit replaces one, so positions hold.
  while (p > 0) {
    set_text(prefix + _finalText);
    const int32_t linesBefore = textField->get_numLines();
    const std::string candidate =
        utf16::substring(_finalText, 0, p) + "\n" + utf16::substring(_finalText, p + 1, utf16::length(_finalText));
    set_text(prefix + candidate);
    if (linesBefore == textField->get_numLines()) _finalText = candidate;
    p = utf16::lastIndexOf(utf16::substring(_finalText, 0, p), " ");
  }
  set_text(shown);
}

void CvxTypeText::skip() {
  if (_erasing || _waiting) {
    // Ends as an erase would: down to the prefix, then the erase callback in the next update.
    _length = 0;
    _waiting = false;
    _erasing = true;
  } else if (_typing) {
    _length = utf16::length(_finalText);
  }
}

void CvxTypeText::update(double elapsed) {
  if (skipKeys && !skipKeys->empty() && CvxG::keys &&
      CvxG::keys->checkKeyArrayState(skipKeys.get(), input::CvxInput::JUST_PRESSED))
    skip();

  if (_waiting && !paused) {
    _waitTimer -= elapsed;
    if (_waitTimer <= 0) {
      _waiting = false;
      _erasing = true;
    }
  }

  const int32_t finalLength = utf16::length(_finalText);
  if (!_waiting && !paused) {
    if (_typing && _length < finalLength) _timer += elapsed;
    if (_erasing && _length > 0) _timer += elapsed;
  }

  if (_typing || _erasing) {
    bool advanced = false;
    if (_typing && _timer >= delay) {
      // A long frame can add several characters: with delay 0.05 and _timer 0.12 it adds 2, and
      // the remainder 0.02 is carried over below.
      _length = runtime::toInt(std::min<double>(_length + std::floor(_timer / delay), finalLength));
      advanced = true;
    }
    if (_erasing && _timer >= eraseDelay) {
      _length = runtime::toInt(std::max<double>(_length - std::floor(_timer / eraseDelay), 0));
      advanced = true;
    }
    if (advanced) {
      const double step = _typing ? delay : eraseDelay;
      if (_typingVariation) {
        // With a step of 0.05 and _typeVarPercent 0.5 the spread is 0.0125, so the next character
        // needs between 0.0375 and 0.0625 seconds.
        const double spread = step * _typeVarPercent * 0.5;
        _timer = CvxG::random->float_(-spread, spread);
      } else {
        _timer = std::fmod(_timer, step);
      }
      playSound();
    }
  }

  helperString = prefix + utf16::substring(_finalText, 0, _length);

  if (showCursor) {
    _cursorTimer += elapsed;
    // The cursor shows in the second half of the period, but not right before a line feed, where
    // one more character might not fit on the line.
    if (_cursorTimer > cursorBlinkSpeed * 0.5 &&
        utf16::charAt(prefix + _finalText, utf16::length(helperString)) != "\n")
      helperString += utf16::charAt(cursorCharacter, 0);
    if (_cursorTimer > cursorBlinkSpeed) _cursorTimer = 0;
  }

  if (helperString != get_text()) set_text(helperString);
  // Also when the text shows no change: a target that is shown already, or empty, still completes.
  if (_length >= finalLength && _typing && !_waiting && !_erasing) onComplete();
  // Tested after onComplete, so an empty target with autoErase and no waitTime can complete and be
  // erased in one update.
  if (_length == 0 && _erasing && !_typing && !_waiting) onErased();

  CvxText::update(elapsed);
}

void CvxTypeText::onComplete() {
  _timer = 0;
  _typing = false;
  stopSounds();
  if (completeCallback) completeCallback();
  // Read after completeCallback, which can therefore still change autoErase and waitTime.
  if (autoErase) {
    if (waitTime <= 0) {
      _erasing = true;
    } else {
      _waitTimer = waitTime;
      _waiting = true;
    }
  }
}

void CvxTypeText::onErased() {
  _timer = 0;
  _erasing = false;
  // Runs last, so a start made by the callback is not undone here.
  if (eraseCallback) eraseCallback();
}

void CvxTypeText::loadDefaultSound() {
  // One click per typewriter: loading anew at every start would pile sounds up in the front end.
  if (_sound && _sound->get_exists() && std::dynamic_pointer_cast<TypeSound>(_sound->get_sound())) return;
  if (!CvxG::sound) return;
  _sound = CvxG::sound->load(std::shared_ptr<lumo::media::Sound>(runtime::make<TypeSound>()));
}

void CvxTypeText::playSound() {
  auto play = [this](const std::shared_ptr<system::CvxSound>& sound) {
    if (!sound) return;  // nothing to play: typing goes on silently
    sound->play(!finishSounds);
  };
  if (sounds && !useDefaultSound) {
    // Stops the whole list, as the sound still playing need not be the one picked next.
    if (!finishSounds) stopSounds();
    play(CvxG::random->getObject(*sounds));
  } else if (useDefaultSound) {
    if (!finishSounds) stopSounds();
    play(_sound);
  }
}

void CvxTypeText::stopSounds() {
  auto stop = [](const std::shared_ptr<system::CvxSound>& sound) {
    if (sound) sound->cleanup(sound->autoDestroy, true);
  };
  if (useDefaultSound) {
    stop(_sound);
  } else if (sounds) {
    for (int32_t i = 0; i < sounds->length(); i++) stop(sounds->get(i));
  }
}

} // namespace corvexa::addons::text
