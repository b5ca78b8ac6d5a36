#pragma once
// The start-up screen's skeleton. DefaultPreloader turns the platform preloader's events into
// hooks; CvxBasePreloader adds a least display time, the percent and the per-frame test that
// ends the screen.
#include <cstdint>
#include <functional>
#include <memory>

#include "lumo/display/Bitmap.h"
#include "lumo/display/Sprite.h"
#include "lumo/events/Event.h"
#include "runtime/ClassRegistry.h"

namespace corvexa::system {

class DefaultPreloader : public lumo::display::Sprite {
  friend runtime::Access;

protected:
  DefaultPreloader() = default;

public:
  void init();

  virtual void onInit() {}
  virtual void onLoaded();  // sends "unload" on itself
  virtual void onUpdate(int32_t bytesLoaded, int32_t bytesTotal) {}

  void onAddedToStage(lumo::events::Event& event);
  void onProgress(lumo::events::Event& event);
  void onComplete(lumo::events::Event& event);  // holds the platform back until "unload"
};

class CvxBasePreloader : public DefaultPreloader {
  friend runtime::Access;

protected:
  CvxBasePreloader() = default;

public:
  double minDisplayTime = 0;  // seconds; 0 or less: none

  // Loading counts as complete when the platform's "complete" arrives, so the screen shows for as
  // long as the platform loads (and at least minDisplayTime).
  void init(double minDisplayTime = 0);

  void onInit() override;
  void onLoaded() override;
  virtual void create() {}
  virtual void destroy() {}
  virtual void update(double percent) {}

  void onEnterFrame(lumo::events::Event& event);
  // An instance of the bitmap class in a Bitmap, handed to setUp before it is returned.
  std::shared_ptr<lumo::display::Bitmap> createBitmap(runtime::ClassValue bitmapClass,
                                                      const std::function<void(lumo::display::Bitmap&)>& setUp);

  // State below is read by tests and friends; not part of the interface.
  double _percent = 0;        // 0 … 1
  int32_t _width = 0;         // the drawing buffer's size, in buffer pixels
  int32_t _height = 0;
  bool _loaded = false;
  bool _destroyed = false;
  double _startTime = 0;      // milliseconds since the epoch
};

} // namespace corvexa::system
