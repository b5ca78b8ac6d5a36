#pragma once
// What fonts this machine has, asked of fontconfig apart from the code under test (a test's skip
// is decided from here), and a configuration of fontconfig's own in a temporary folder, whose
// first choice for a letter is a font file that can no longer be opened.
#include <fontconfig/fontconfig.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace test_support {

// The file of the first scalable font matching the fontconfig pattern (":charset=3c0",
// "DejaVu Sans:style=Bold") among the machine's fonts.
inline std::optional<std::string> machineFontFile(const std::string& pattern) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>((pattern + ":scalable=true").c_str()));
  FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = config && wanted ? FcFontList(config, wanted, fields) : nullptr;
  std::optional<std::string> file;
  FcChar8* name = nullptr;
  if (fonts && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &name) == FcResultMatch)
    file = reinterpret_cast<const char*>(name);
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(fields);
  if (wanted) FcPatternDestroy(wanted);
  if (config) FcConfigDestroy(config);
  return file;
}

// Whether one of the machine's fonts has every character (code points in hex, "5d0 5dc").
inline bool machineHasFontFor(const std::string& hexCodePoints) {
  return machineFontFile(":charset=" + hexCodePoints).has_value();
}

// A configuration with two fonts in a folder of its own: `first`, which fontconfig prefers, and
// `second`. The cache fontconfig wrote for them still says the first holds its letters after its
// bytes are overwritten with zeros, as a stale cache does. FONTCONFIG_FILE names it while the
// object lives.
class StaleFirstFont {
public:
  StaleFirstFont(const std::string& first, const std::string& second) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ozmira-fonts-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    std::filesystem::create_directories(folder_ / "fonts");
    std::filesystem::copy_file(first, folder_ / "fonts" / "a-first.ttf");
    std::filesystem::copy_file(second, folder_ / "fonts" / "b-second.ttf");
    std::ofstream(folder_ / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (folder_ / "fonts").string()
                                          << "</dir><cachedir>" << (folder_ / "cache").string()
                                          << "</cachedir></fontconfig>\n";
    FcConfig* config = FcConfigCreate();
    FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>((folder_ / "fonts.conf").c_str()), FcTrue);
    FcConfigBuildFonts(config);  // writes the cache
    FcConfigDestroy(config);
    const auto size = std::filesystem::file_size(folder_ / "fonts" / "a-first.ttf");
    std::fstream(folder_ / "fonts" / "a-first.ttf", std::ios::in | std::ios::out | std::ios::binary)
        .write(std::string(size, '\0').data(), std::streamsize(size));
    if (const char* before = ::getenv("FONTCONFIG_FILE")) before_ = before;
    ::setenv("FONTCONFIG_FILE", (folder_ / "fonts.conf").c_str(), 1);
  }
  ~StaleFirstFont() {
    if (before_) ::setenv("FONTCONFIG_FILE", before_->c_str(), 1);
    else ::unsetenv("FONTCONFIG_FILE");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  StaleFirstFont(const StaleFirstFont&) = delete;
  StaleFirstFont& operator=(const StaleFirstFont&) = delete;

private:
  std::filesystem::path folder_;
  std::optional<std::string> before_;
};

} // namespace test_support
