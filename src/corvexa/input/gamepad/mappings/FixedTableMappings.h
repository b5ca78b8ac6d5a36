#pragma once
// The nine models that map through one fixed table each; an attachment is
// stored and changes nothing.
#include <cstdint>

#include "corvexa/input/gamepad/mappings/CvxGamepadMapping.h"

namespace corvexa::input::gamepad::mappings {

class FixedTableMapping : public CvxGamepadMapping {
  friend runtime::Access;

public:
  enum class Table { XInput, PS4, PSVita, Logitech, OUYA, MFi, SwitchPro, SwitchJoyconLeft, SwitchJoyconRight };

  void initValues() override;  // the sticks and the support flags of the table
  int32_t getRawID(int32_t logicalID) const override;
  bool isAxisFlipped(int32_t rawAxisID) const override;

protected:
  explicit FixedTableMapping(Table table) : table_(table) {}

private:
  Table table_;
};

class XInputMapping final : public FixedTableMapping {
  friend runtime::Access;

protected:
  XInputMapping() : FixedTableMapping(Table::XInput) {}
};

class PS4Mapping final : public FixedTableMapping {
  friend runtime::Access;

protected:
  PS4Mapping() : FixedTableMapping(Table::PS4) {}
};

// Flips the vertical axes of both sticks.
class PSVitaMapping final : public FixedTableMapping {
  friend runtime::Access;

protected:
  PSVitaMapping() : FixedTableMapping(Table::PSVita) {}
};

// The pad's own numbering, not the platform's controller layout: face buttons, shoulders and
// triggers on raw 0 to 7. Nothing picks it for a device of this platform (see the manager).
class LogitechMapping final : public FixedTableMapping {
  friend runtime::Access;

protected:
  LogitechMapping() : FixedTableMapping(Table::Logitech) {}
};

class OUYAMapping final : public FixedTableMapping {
  friend runtime::Access;

protected:
  OUYAMapping() : FixedTableMapping(Table::OUYA) {}
};

class MFiMapping final : public FixedTableMapping {
  friend runtime::Access;

protected:
  MFiMapping() : FixedTableMapping(Table::MFi) {}
};

class SwitchProMapping final : public FixedTableMapping {
  friend runtime::Access;

protected:
  SwitchProMapping() : FixedTableMapping(Table::SwitchPro) {}
};

class SwitchJoyconLeftMapping final : public FixedTableMapping {
  friend runtime::Access;

protected:
  SwitchJoyconLeftMapping() : FixedTableMapping(Table::SwitchJoyconLeft) {}
};

class SwitchJoyconRightMapping final : public FixedTableMapping {
  friend runtime::Access;

protected:
  SwitchJoyconRightMapping() : FixedTableMapping(Table::SwitchJoyconRight) {}
};

} // namespace corvexa::input::gamepad::mappings
