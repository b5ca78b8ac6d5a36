#pragma once
// Bitmaps and sounds kept by asset id, so that repeated requests share one object.
#include <map>
#include <memory>
#include <string>

namespace lumo::display {
class BitmapData;
} // namespace lumo::display

namespace lumo::media {
class Sound;
} // namespace lumo::media

namespace lumo::utils {

class AssetCache {
public:
  std::shared_ptr<display::BitmapData> getBitmapData(const std::string& id) const;  // null when absent
  bool hasBitmapData(const std::string& id) const;
  void setBitmapData(const std::string& id, std::shared_ptr<display::BitmapData> bitmap);
  void removeBitmapData(const std::string& id);  // silent when absent
  std::shared_ptr<media::Sound> getSound(const std::string& id) const;  // null when absent
  void setSound(const std::string& id, std::shared_ptr<media::Sound> sound);
  void clear();  // bitmaps and sounds

private:
  std::map<std::string, std::shared_ptr<display::BitmapData>> bitmaps_;
  std::map<std::string, std::shared_ptr<media::Sound>> sounds_;
};

} // namespace lumo::utils
