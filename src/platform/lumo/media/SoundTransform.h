#pragma once
// Volume and pan of a playing sound. Volume may exceed 1 (the mix clips);
// a negative or NaN volume plays as silence. Left gets volume × min(1, 1 − pan),
// right volume × min(1, 1 + pan).
#include "runtime/Object.h"

namespace lumo::media {

class SoundTransform : public runtime::Object {
  friend runtime::Access;

protected:
  SoundTransform() = default;

public:
  void init(double volume = 1, double pan = 0);

  double volume = 1;
  double pan = 0;  // −1 left … 1 right

  float leftGain() const;
  float rightGain() const;
};

} // namespace lumo::media
