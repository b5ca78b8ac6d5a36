/*
 * Turns a manifest's text into checked AssetEntry values and reads whole files under a size limit.
 * fromFile gets the text through readWholeFile and hands it to parse, which runs each entry
 * through checkEntry and stops at the first fault, giving no manifest rather than part of one.
 * Failures travel as text in an out parameter beside a null or false result; checkEntry returns
 * its text directly, empty for a good entry.
 */
#include "kiln/utils/AssetManifest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "kiln/system/files/ShownPath.h"
#include "runtime/CarriedText.h"
#include "runtime/Make.h"

namespace kiln::utils {

namespace {

using Json = nlohmann::json;

// A path that stays under the root: relative, no "..", no empty name.
bool staysUnderRoot(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.size() > 1 && path[1] == ':') return false;  // a Windows drive
  size_t start = 0;
  // Walks the parts between slashes of either kind; the last part ends where the text does, which
  // puts start past it and stops the loop. "a/../b" is refused at its second part, while "a..b"
  // passes, since only a whole part counts.
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos) end = path.size();
    if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
    start = end + 1;
  }
  return true;
}

std::string rootOf(const std::string& manifestPath) {
  // "assets/lists/main.json" gives "assets/"; "lists/main.json" and "main.json" leave nothing and
  // give "./", so an entry's path can be appended directly.
  std::filesystem::path root = std::filesystem::path(manifestPath).parent_path().parent_path();
  std::string text = root.generic_string();
  if (text.empty()) return "./";
  if (text.back() != '/') text += '/';
  return text;
}

std::string describe(size_t index, const Json& entry) {
  // This runs before the entry is checked, so it tests the shape itself and falls back to a
  // position counted from 1.
  if (entry.is_object() && entry.contains("id") && entry["id"].is_string() && !entry["id"].get<std::string>().empty())
    return "asset \"" + runtime::carried(entry["id"].get<std::string>()) + "\"";
  return "asset " + std::to_string(index + 1);
}

// An optional string field; false when present with another type.
bool optionalString(const Json& entry, const char* field, std::string& out) {
  // Null counts as missing, and out keeps the value it had.
  if (!entry.contains(field) || entry[field].is_null()) return true;
  if (!entry[field].is_string()) return false;
  out = entry[field].get<std::string>();
  return true;
}

// Each contains and type test must come before the read it guards: a constant Json must not be
// indexed by a missing key, and get throws on the wrong type.
std::string checkEntry(size_t index, const Json& entry, AssetEntry& out) {
  const std::string what = describe(index, entry);
  if (!entry.is_object()) return what + " is not an object";
  if (!entry.contains("id") || !entry["id"].is_string() || entry["id"].get<std::string>().empty())
    return what + " has no \"id\" text";
  out.id = entry["id"].get<std::string>();
  if (!entry.contains("type") || !entry["type"].is_string()) return what + " has no \"type\" text";
  out.type = entry["type"].get<std::string>();
  if (!AssetManifest::isKnownType(out.type)) return what + " has the unknown type \"" + runtime::carried(out.type) + "\"";
  if (!optionalString(entry, "path", out.path)) return what + ": \"path\" is not a text";
  if (!optionalString(entry, "className", out.className)) return what + ": \"className\" is not a text";
  if (out.path.empty() && out.className.empty()) return what + " has neither \"path\" nor \"className\"";
  if (!out.path.empty() && !staysUnderRoot(out.path))
    return what + ": the path \"" + runtime::carried(out.path) + "\" must be relative to the asset root, without \"..\"";
  if (entry.contains("preload")) {
    // Unlike in the optional text fields, a null is refused here.
    if (!entry["preload"].is_boolean()) return what + ": \"preload\" is not true or false";
    out.preload = entry["preload"].get<bool>();
  }
  return "";
}

} // namespace

bool AssetManifest::isKnownType(const std::string& type) {
  return type == "IMAGE" || type == "SOUND" || type == "MUSIC" || type == "FONT" || type == "TEXT" || type == "BINARY";
}

uintmax_t AssetManifest::maxFileBytes(const std::string& type) {
  constexpr uintmax_t MiB = 1024 * 1024;
  if (type == "IMAGE" || type == "MUSIC" || type == "BINARY") return 64 * MiB;
  if (type == "FONT") return 32 * MiB;
  return 16 * MiB;  // SOUND, TEXT and the manifest itself
}

namespace {
std::string sizeText(uintmax_t bytes) {
  constexpr uintmax_t MiB = 1024 * 1024;
  // 16777216 gives "16 MiB", 1000 gives "1000 bytes".
  return bytes % MiB == 0 ? std::to_string(bytes / MiB) + " MiB" : std::to_string(bytes) + " bytes";
}

template <class Container>
bool readInto(const std::string& path, uintmax_t maxBytes, Container& bytes, std::string& reason) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);  // through links
  if (!std::filesystem::exists(status)) {
    reason = "file not found";
    return false;
  }
  if (std::filesystem::is_directory(status)) {
    reason = "is a folder, not a file";
    return false;
  }
  // A device or a pipe (a link to /dev/zero) would be read for ever.
  if (!std::filesystem::is_regular_file(status)) {
    reason = "is not a regular file";
    return false;
  }
  const std::string tooLarge = "is larger than " + sizeText(maxBytes);
  // Refuses a large file before any of it is read; when the size cannot be had, the limit is still
  // kept by the loop below.
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > maxBytes) {
    reason = tooLarge;
    return false;
  }
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) {
    reason = "cannot be opened";
    return false;
  }
  // Sized from the file's length and read in one call: streamed into a string stream, the bytes
  // were copied as it grew and once more at the end (a megabyte of music took milliseconds).
  bytes.clear();
  // Opened at its end, the file tells its length by its position. Capping that at maxBytes keeps a
  // file that has grown since the check from asking for more memory than the limit.
  const std::streamoff length = std::min<std::streamoff>(file.tellg(), static_cast<std::streamoff>(maxBytes));
  file.seekg(0);
  if (length > 0) {
    bytes.resize(static_cast<size_t>(length));
    file.read(reinterpret_cast<char*>(bytes.data()), length);
    bytes.resize(static_cast<size_t>(file.gcount()));  // it shrank meanwhile
    // A short read sets the end and fail bits, with which the next read would fetch nothing.
    file.clear();
  }
  // What a file of unknown length holds, or what was added since its length was taken, up to
  // one piece past the limit.
  char more[16384];
  // A file of exactly maxBytes enters the loop once, reads nothing and leaves by the break; one
  // that has meanwhile grown by a byte ends up over the limit and is refused after the loop.
  while (!file.bad() && bytes.size() <= maxBytes) {
    file.read(more, sizeof more);
    if (file.gcount() <= 0) break;
    bytes.insert(bytes.end(), more, more + file.gcount());
  }
  if (file.bad()) {
    reason = "cannot be read";
    return false;
  }
  if (bytes.size() > maxBytes) {
    // Leaves the caller no cut-off content.
    bytes.clear();
    reason = tooLarge;
    return false;
  }
  return true;
}
} // namespace

bool readWholeFile(const std::string& path, uintmax_t maxBytes, std::string& bytes, std::string& reason) {
  return readInto(path, maxBytes, bytes, reason);
}

bool readWholeFile(const std::string& path, uintmax_t maxBytes, runtime::Bytes& bytes, std::string& reason) {
  return readInto(path, maxBytes, bytes, reason);
}

std::shared_ptr<AssetManifest> AssetManifest::fromFile(const std::string& path, std::string& error) {
  std::string text, reason;
  if (!readWholeFile(path, maxFileBytes("TEXT"), text, reason)) {
    error = "Cannot read the asset manifest \"" + runtime::carried(system::files::shownPath(path)) + "\": " + reason;
    return nullptr;
  }
  return parse(text, path, error);
}

std::shared_ptr<AssetManifest> AssetManifest::parse(const std::string& text, const std::string& manifestPath,
                                                    std::string& error) {
  const std::string prefix = "Invalid asset manifest \"" + runtime::carried(system::files::shownPath(manifestPath)) + "\": ";
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& failure) {  // syntax, and numbers beyond a double (out_of_range)
    std::string why = failure.what();
    // Cuts the JSON library's own tag: "[json.exception.parse_error.101] parse error at ..."
    // becomes "parse error at ...".
    if (why.rfind("[json.exception.", 0) == 0 && why.find("] ") != std::string::npos) why = why.substr(why.find("] ") + 2);
    error = prefix + runtime::carried(why);  // it quotes what it last read
    return nullptr;
  }
  if (!json.is_object()) {
    error = prefix + "the top level is not an object";
    return nullptr;
  }
  auto manifest = runtime::make<AssetManifest>();
  manifest->manifestPath = manifestPath;
  manifest->rootPath = rootOf(manifestPath);
  // A missing or null name leaves the manifest's name empty.
  if (json.contains("name") && !json["name"].is_null()) {
    if (!json["name"].is_string()) {
      error = prefix + "\"name\" is not a text";
      return nullptr;
    }
    manifest->name = json["name"].get<std::string>();
  }
  if (!json.contains("assets") || !json["assets"].is_array()) {
    error = prefix + "there is no \"assets\" list";
    return nullptr;
  }
  std::set<std::string> ids;
  const Json& assets = json["assets"];
  for (size_t index = 0; index < assets.size(); ++index) {
    AssetEntry entry;
    const std::string why = checkEntry(index, assets[index], entry);
    if (!why.empty()) {
      error = prefix + why;  // it quotes what it last read
      return nullptr;
    }
    // The id must be inserted before the entry is moved from below. Unique ids also let
    // AssetLibrary's index reach every entry of a parsed manifest.
    if (!ids.insert(entry.id).second) {
      error = prefix + "the id \"" + runtime::carried(entry.id) + "\" is listed twice";
      return nullptr;
    }
    manifest->assets.push_back(std::move(entry));
  }
  return manifest;
}

} // namespace kiln::utils
