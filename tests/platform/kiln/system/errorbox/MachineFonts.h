#pragma once
// What fonts this machine has, asked of fontconfig apart from the code under test (a test's skip
// is decided from here), and a configuration of fontconfig's own in a temporary folder, whose
// first choice for a letter is a font file that can no longer be opened or draws nothing.
#include <fontconfig/fontconfig.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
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

// Where a TrueType file's table starts and how long it is (zero where it has no such table).
inline std::pair<size_t, size_t> tableIn(const std::string& font, const std::string& tag) {
  const auto number = [&](size_t at, size_t bytes) {
    size_t value = 0;
    for (size_t i = 0; i < bytes && at + i < font.size(); ++i) value = value << 8 | uint8_t(font[at + i]);
    return value;
  };
  for (size_t table = 0; table < number(4, 2); ++table) {
    const size_t record = 12 + 16 * table;
    if (font.compare(record, 4, tag) == 0) return {number(record + 8, 4), number(record + 12, 4)};
  }
  return {0, 0};
}

// A configuration with two fonts in a folder of its own: `first`, which fontconfig prefers, and
// `second`, under the file names given. The cache fontconfig wrote for them still says the first
// holds its letters after its bytes are broken: all of them zeros, as a stale cache's file, or its
// glyph data alone, so that its cmap claims letters it leaves blank. FONTCONFIG_FILE names it
// while the object lives.
class BrokenFirstFont {
public:
  enum class Broken { Zeroed, GlyphData };
  BrokenFirstFont(const std::string& first, const std::string& second, const std::string& firstName,
                  const std::string& secondName, Broken broken) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ozmira-fonts-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    folder_ = pattern;
    std::filesystem::create_directories(folder_ / "fonts");
    const std::filesystem::path brokenFile = folder_ / "fonts" / firstName;
    std::filesystem::copy_file(first, brokenFile);
    std::filesystem::copy_file(second, folder_ / "fonts" / secondName);
    std::ofstream(folder_ / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (folder_ / "fonts").string()
                                          << "</dir><cachedir>" << (folder_ / "cache").string()
                                          << "</cachedir></fontconfig>\n";
    FcConfig* config = FcConfigCreate();
    FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>((folder_ / "fonts.conf").c_str()), FcTrue);
    FcConfigBuildFonts(config);  // writes the cache
    FcConfigDestroy(config);
    std::string bytes((std::istreambuf_iterator<char>(std::ifstream(brokenFile, std::ios::binary).rdbuf())), {});
    const auto [start, length] = broken == Broken::Zeroed ? std::pair<size_t, size_t>{0, bytes.size()} : tableIn(bytes, "glyf");
    if (length == 0 || start + length > bytes.size()) throw std::runtime_error("no glyph data in " + first);
    std::fstream(brokenFile, std::ios::in | std::ios::out | std::ios::binary)
        .seekp(std::streamoff(start))
        .write(std::string(length, '\0').data(), std::streamsize(length));
    if (const char* before = ::getenv("FONTCONFIG_FILE")) before_ = before;
    ::setenv("FONTCONFIG_FILE", (folder_ / "fonts.conf").c_str(), 1);
  }
  ~BrokenFirstFont() {
    if (before_) ::setenv("FONTCONFIG_FILE", before_->c_str(), 1);
    else ::unsetenv("FONTCONFIG_FILE");
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  BrokenFirstFont(const BrokenFirstFont&) = delete;
  BrokenFirstFont& operator=(const BrokenFirstFont&) = delete;

private:
  std::filesystem::path folder_;
  std::optional<std::string> before_;
};

} // namespace test_support
