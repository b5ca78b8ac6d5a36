#pragma once
// The local shared-object store: named records that live in files under the
// per-user storage folder. getLocal reads a record once and hands out the same
// object for the same name and local path; flush writes it back. The store
// flushes every object it handed out when the application exits normally.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "kiln/system/files/LocalFile.h"
#include "runtime/Dyn.h"
#include "runtime/Object.h"

namespace lumo::net {

class SharedObject : public runtime::Object {
  friend runtime::Access;

protected:
  SharedObject() = default;

public:
  // Throws lumo::errors::Error "Error #2134: Cannot create SharedObject." for an empty name or one
  // with a character the store refuses, and for a local path that is absolute or climbs with "..".
  static std::shared_ptr<SharedObject> getLocal(const std::optional<std::string>& name,
                                                const std::optional<std::string>& localPath = std::nullopt);

  // The record; a corrupt or missing file gives an empty one. A file that cannot be read (too
  // large, not readable, not a record's text) is moved aside to the first free name of
  // "<file>.unreadable", "<file>.unreadable.1" ... ".99" (never over anything there), so the
  // next flush keeps it and older copies stay; if it cannot be moved, no flush writes over it.
  // One line says which and names where. A file another game moved or replaced first is read
  // again. Reading also removes the temporary files that flushes of killed games left (never
  // one a living game is writing).
  const std::shared_ptr<runtime::DynRecord>& get_data() const { return data_; }

  // 0 when written (or nothing to write: an empty record writes no file), 1 when the
  // record could not be written (also, silently, with no storage folder or over a file that
  // could not be read nor moved aside); the old file then stays as it was. Each distinct
  // failure is said once for the run; every flush still tries. Fields with no saved
  // form (objects, functions) fail the flush once and are dropped from the record, so
  // that the next flush writes the rest. A record is not written again (0) only where the
  // file it was last read from or written to is still at the name and, read back, holds exactly
  // its text. A folder that cannot be synced after the write is said as a failure (1), and the
  // next flush writes again. The size is not used.
  int32_t flush(int32_t minDiskSpace = 0);

  // The file behind the record; empty when there is no storage folder.
  const std::filesystem::path& filePath() const { return file_; }

  // Flushes every object handed out: the application's exit listener.
  static void flushAll(int32_t exitCode);

  // State below is read by tests and friends; not part of the interface.
  // Forgets every object and the storage folder, so the next getLocal reads
  // again from the folder the system gives now (tests).
  static void _resetStore();

private:
  std::shared_ptr<runtime::DynRecord> data_ = std::make_shared<runtime::DynRecord>();
  std::filesystem::path file_;
  bool kept_ = false;  // the file could not be read nor moved aside: never written over
  // What this object last read from or wrote to the file (and synced), and which file that was:
  // a flush of the same text that the file still holds has nothing to wait for the disk over
  // (an exit as the display is lost).
  std::string onDisk_;
  std::optional<kiln::system::files::FileIdentity> onDiskFile_;

  bool holdsAlready(const std::string& text) const;
  void read();
  bool readOnce(bool last);  // false when the file changed before it could be moved aside: read again
  bool setAside(const std::string& why, const kiln::system::files::FileIdentity& seen, bool last);
};

} // namespace lumo::net
