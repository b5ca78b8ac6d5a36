/*
 * Keeps a list of sounds and makes them recompute their volume when the shared factor changes.
 * Joining and leaving can start here or at CvxSound::set_group; each side updates the other, and
 * membership checks stop duplicates and endless calls.
 */
#include "corvexa/system/CvxSoundGroup.h"

#include "corvexa/system/CvxSound.h"

namespace corvexa::system {

void CvxSoundGroup::init(double volume) {
  sounds.clear();
  set_volume(volume);
}

bool CvxSoundGroup::add(const std::shared_ptr<CvxSound>& sound) {
  if (!sound || sounds.indexOf(sound) >= 0) return false;
  sounds.push(sound);
  // Makes the sound leave its previous group and take on this volume. Its call back to _attach
  // finds the sound already listed and adds nothing.
  sound->set_group(sharedAs<CvxSoundGroup>());
  return true;
}

bool CvxSoundGroup::remove(const std::shared_ptr<CvxSound>& sound) {
  if (sounds.indexOf(sound) < 0) return false;
  _detach(sound);
  sound->set_group(nullptr);
  return true;
}

void CvxSoundGroup::_attach(const std::shared_ptr<CvxSound>& sound) {
  if (sounds.indexOf(sound) < 0) sounds.push(sound);
}

void CvxSoundGroup::_detach(const std::shared_ptr<CvxSound>& sound) {
  const int32_t index = sounds.indexOf(sound);
  if (index >= 0) sounds.vector().erase(sounds.vector().begin() + index);
}

double CvxSoundGroup::set_volume(double value) {
  volume = value;
  // A copy: a member's update may not change the list, but keep the pass safe anyway.
  const auto members = sounds.vector();
  for (const auto& sound : members) sound->updateTransform();
  return value;
}

} // namespace corvexa::system
