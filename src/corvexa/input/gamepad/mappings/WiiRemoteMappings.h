#pragma once
// The two Wii remote models: three tables each, one per attachment, and
// sticks chosen by the attachment.
#include <cstdint>

#include "corvexa/input/gamepad/mappings/CvxGamepadMapping.h"

namespace corvexa::input::gamepad::mappings {

class WiiTablesMapping : public CvxGamepadMapping {
  friend runtime::Access;

public:
  enum class Remote { Wii, Mayflash };

  void initValues() override;  // the support flags; the sticks come with the attachment
  int32_t getRawID(int32_t logicalID) const override;  // the table of the current attachment
  bool isAxisFlipped(int32_t rawAxisID) const override;
  CvxGamepadAttachment set_attachment(CvxGamepadAttachment attachment) override;

  // Each table, whatever is attached now.
  int32_t getRawNunchuk(int32_t logicalID) const;
  int32_t getRawClassicController(int32_t logicalID) const;
  int32_t getRawDefault(int32_t logicalID) const;

protected:
  explicit WiiTablesMapping(Remote remote) : remote_(remote) {}

private:
  Remote remote_;
};

class WiiRemoteMapping final : public WiiTablesMapping {
  friend runtime::Access;

protected:
  WiiRemoteMapping() : WiiTablesMapping(Remote::Wii) {}
};

class MayflashWiiRemoteMapping final : public WiiTablesMapping {
  friend runtime::Access;

protected:
  MayflashWiiRemoteMapping() : WiiTablesMapping(Remote::Mayflash) {}
};

} // namespace corvexa::input::gamepad::mappings
