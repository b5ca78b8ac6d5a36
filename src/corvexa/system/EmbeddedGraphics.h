#pragma once
// The engine's pictures and data carried in the executable's resource table. Each instance
// decodes a fresh copy of its entry; the size arguments are accepted and ignored.
#include <cstdint>
#include <string>

#include "lumo/display/BitmapData.h"
#include "lumo/utils/ByteArray.h"

namespace corvexa::system {

// The picture stored under a resource name, or an empty 0 × 0 bitmap (with a warning) when the
// entry is missing or is no image.
class EmbeddedBitmap : public lumo::display::BitmapData {
  friend runtime::Access;

protected:
  EmbeddedBitmap() = default;

protected:
  void initFrom(const std::string& resourceName, bool transparent, uint32_t fillColor);
};

template <class Self>
class EmbeddedBitmapOf : public EmbeddedBitmap {
  friend runtime::Access;

protected:
  EmbeddedBitmapOf() = default;

public:
  void init(int32_t width = 0, int32_t height = 0, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF) {
    initFrom(Self::resourceName, transparent, fillColor);
  }
};

// The logo as a 100 × 100 raster.
class GraphicLogo : public EmbeddedBitmapOf<GraphicLogo> {
  friend runtime::Access;

protected:
  GraphicLogo() = default;

public:
  static inline std::string resourceName = "__ASSET__:bitmap_corvexa_system_GraphicLogo";
};

// The preloader's glow behind the logo, 64 × 64.
class GraphicLogoLight : public EmbeddedBitmapOf<GraphicLogoLight> {
  friend runtime::Access;

protected:
  GraphicLogoLight() = default;

public:
  static inline std::string resourceName = "__ASSET__:bitmap_corvexa_system__CvxPreloader_GraphicLogoLight";
};

// The preloader's dark corners, 64 × 64.
class GraphicLogoCorners : public EmbeddedBitmapOf<GraphicLogoCorners> {
  friend runtime::Access;

protected:
  GraphicLogoCorners() = default;

public:
  static inline std::string resourceName = "__ASSET__:bitmap_corvexa_system__CvxPreloader_GraphicLogoCorners";
};

// The on-screen gamepad's buttons, 399 × 183.
class GraphicVirtualInput : public EmbeddedBitmapOf<GraphicVirtualInput> {
  friend runtime::Access;

protected:
  GraphicVirtualInput() = default;

public:
  static inline std::string resourceName = "__ASSET__:bitmap_corvexa_system_GraphicVirtualInput";
};

// The frames of the gamepad atlas: lines of "name = x y width height".
class VirtualInputData : public lumo::utils::ByteArray {
  friend runtime::Access;

protected:
  VirtualInputData() = default;

public:
  static inline std::string resourceName = "__ASSET__:file_corvexa_system_VirtualInputData";

  void init(uint32_t length = 0);  // the length is ignored
};

} // namespace corvexa::system
