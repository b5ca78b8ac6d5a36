#pragma once
// A volume factor shared by a list of sounds. A sound is a member exactly
// when its group is this one; joining one group leaves the previous one.
#include <memory>

#include "runtime/Array.h"
#include "runtime/Object.h"

namespace corvexa::system {

class CvxSound;

class CvxSoundGroup : public runtime::Object {
  friend runtime::Access;

protected:
  CvxSoundGroup() = default;

public:
  runtime::Array<std::shared_ptr<CvxSound>> sounds;  // in joining order, each once

  void init(double volume = 1.0);

  bool add(const std::shared_ptr<CvxSound>& sound);     // false when already a member
  bool remove(const std::shared_ptr<CvxSound>& sound);  // false when not a member
  double get_volume() const { return volume; }
  double set_volume(double value);  // not clamped: above 1 amplifies; re-applied to every member

  // State below is read by tests and friends; not part of the interface.
  // The list side of CvxSound::set_group, which keeps both sides in step.
  void _attach(const std::shared_ptr<CvxSound>& sound);
  void _detach(const std::shared_ptr<CvxSound>& sound);

private:
  double volume = 1.0;
};

} // namespace corvexa::system
