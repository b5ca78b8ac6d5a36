#pragma once
// The kinds of asset a manifest lists; SOUND and MUSIC are told apart.
namespace lumo::utils {

struct AssetType {
  static constexpr const char* BINARY = "BINARY";
  static constexpr const char* FONT = "FONT";
  static constexpr const char* IMAGE = "IMAGE";
  static constexpr const char* MUSIC = "MUSIC";
  static constexpr const char* SOUND = "SOUND";
  static constexpr const char* TEXT = "TEXT";
};

} // namespace lumo::utils
