#include "kiln/system/LocalFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace kiln::system {

namespace fs = std::filesystem;

FileRead readFile(const fs::path& file, uintmax_t maxBytes) {
  FileRead out;
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  if (status.type() == fs::file_type::not_found) return out;
  if (error || status.type() != fs::file_type::regular) {
    out.status = FileRead::Status::Failed;
    out.reason = error ? error.message() : "not a regular file";
    return out;
  }
  const uintmax_t size = fs::file_size(file, error);
  if (!error && size > maxBytes) {
    out.status = FileRead::Status::TooLarge;
    return out;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    out.status = FileRead::Status::Failed;
    out.reason = "cannot be opened";
    return out;
  }
  // Read in pieces, to one past the limit at most: a file that grew meanwhile still counts as
  // too large, and a save of a few dozen bytes costs no buffer of the limit's size.
  std::string content;
  char piece[4096];
  while (content.size() <= maxBytes && in) {
    in.read(piece, sizeof piece);
    content.append(piece, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) {
    out.status = FileRead::Status::Failed;
    out.reason = "read error";
    return out;
  }
  if (content.size() > maxBytes) {
    out.status = FileRead::Status::TooLarge;
    return out;
  }
  out.status = FileRead::Status::Read;
  out.content = std::move(content);
  return out;
}

namespace {

bool fail(std::string* reason, const std::string& what) {
  if (reason) *reason = what;
  return false;
}

bool writeAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t written = ::write(fd, content.data() + done, content.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// The rename itself is on disk only once the folder is synced; a failure here loses nothing.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

fs::path temporaryOf(const fs::path& file) {
  fs::path temporary = file;
  temporary += ".tmp";
  return temporary;
}

bool replaceFile(const fs::path& file, const std::string& content, std::string* reason) {
  std::error_code error;
  const fs::path folder = file.parent_path();
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) return fail(reason, "cannot make " + folder.string() + ": " + error.message());

  removeUnfinishedReplacement(file);
  const fs::path temporary = temporaryOf(file);
  // Never through a link someone puts at the temporary's name meanwhile.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(reason, "cannot write " + temporary.string() + ": " + std::strerror(errno));
  const bool written = writeAll(fd, content);
  const int writeErrno = errno;
  const bool synced = written && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !synced || !closed) {
    fs::remove(temporary, error);
    return fail(reason, "cannot write " + temporary.string() + ": " + std::strerror(written ? errno : writeErrno));
  }
  fs::rename(temporary, file, error);
  if (error) {
    const std::string why = error.message();
    fs::remove(temporary, error);
    return fail(reason, "cannot replace " + file.string() + ": " + why);
  }
  if (!folder.empty()) syncFolder(folder);
  return true;
}

bool moveFile(const fs::path& file, const fs::path& to, std::string* reason) {
  std::error_code error;
  fs::rename(file, to, error);
  if (error) return fail(reason, error.message());
  const fs::path folder = to.parent_path();
  if (!folder.empty()) syncFolder(folder);
  return true;
}

void removeUnfinishedReplacement(const fs::path& file) {
  const fs::path temporary = temporaryOf(file);
  std::error_code error;
  const fs::file_type type = fs::symlink_status(temporary, error).type();
  if (type == fs::file_type::regular || type == fs::file_type::symlink) fs::remove(temporary, error);
}

} // namespace kiln::system
