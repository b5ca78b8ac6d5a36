#pragma once
// Root of everything the engine updates or draws: a serial ID, the four life
// flags the groups test, a kind tag and an optional list of cameras.
#include <cstdint>
#include <memory>

#include "corvexa/util/ICvxDestroyable.h"
#include "runtime/Array.h"
#include "runtime/Object.h"

namespace corvexa {

class CvxCamera;
using CvxCameraList = runtime::Array<std::shared_ptr<CvxCamera>>;

// Values of corvexaType.
struct CvxType {
  static constexpr int32_t NONE = 0;
  static constexpr int32_t OBJECT = 1;
  static constexpr int32_t GROUP = 2;
  static constexpr int32_t TILEMAP = 3;
  static constexpr int32_t SPRITEGROUP = 4;
};

class CvxBasic : public runtime::Object, public util::ICvxDestroyable {
  friend runtime::Access;

protected:
  CvxBasic() = default;

public:
  static inline int32_t idEnumerator = 0;  // the next ID; never reset, wraps at 32 bits

  int32_t ID = 0;
  int32_t corvexaType = CvxType::NONE;  // lets groups and the quad tree tell kinds apart without a type test

  void init();  // takes the next ID, sets every life flag

  void destroy() override;  // no longer exists, forgets its cameras
  virtual void kill();      // alive, then exists, false through the setters
  virtual void revive();    // alive, then exists, true through the setters
  virtual void update(double elapsed) {}
  virtual void draw() {}
  // The separate objects update and draw read, asked for ahead of them: a group asks a few
  // members before it reaches this one, whose own lines it asked for earlier still.
  virtual void prefetchForUpdate() const {}
  virtual void prefetchForDraw() const {}

  bool get_active() const { return active; }
  bool get_visible() const { return visible; }
  bool get_alive() const { return alive; }
  bool get_exists() const { return exists; }
  virtual bool set_visible(bool value);
  virtual bool set_active(bool value);
  virtual bool set_exists(bool value);
  virtual bool set_alive(bool value);

  // Its own cameras, or CvxCamera::_defaultCameras when it has none.
  std::shared_ptr<CvxCameraList> get_cameras() const;
  virtual std::shared_ptr<CvxCameraList> set_cameras(std::shared_ptr<CvxCameraList> value);

protected:
  // As get_cameras, without a copy: for a loop that changes neither list.
  const std::shared_ptr<CvxCameraList>& camerasOrDefault() const;

  bool active = true;   // updated by its group while this and exists hold
  bool visible = true;  // drawn by its group while this and exists hold
  bool alive = true;
  bool exists = true;   // a member that does not exist is what recycling reuses
  std::shared_ptr<CvxCameraList> _cameras;
};

} // namespace corvexa
