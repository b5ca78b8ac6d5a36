#pragma once
// Bitmaps kept by asset id, so that repeated requests share one BitmapData.
#include <map>
#include <memory>
#include <string>

namespace lumo::display {
class BitmapData;
} // namespace lumo::display

namespace lumo::utils {

class AssetCache {
public:
  std::shared_ptr<display::BitmapData> getBitmapData(const std::string& id) const;  // null when absent
  bool hasBitmapData(const std::string& id) const;
  void setBitmapData(const std::string& id, std::shared_ptr<display::BitmapData> bitmap);
  void removeBitmapData(const std::string& id);  // silent when absent
  void clear();

private:
  std::map<std::string, std::shared_ptr<display::BitmapData>> bitmaps_;
};

} // namespace lumo::utils
