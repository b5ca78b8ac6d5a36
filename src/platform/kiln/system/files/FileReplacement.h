#pragma once
// Writes that replace a file in one step: a temporary file of this write's own beside it is
// written, synced and renamed over it, so the old content stays whole until the new one is on
// disk, and two games replacing one file each put one whole file there.
#include <filesystem>
#include <functional>
#include <string>

#include "kiln/system/files/LocalFile.h"

namespace kiln::system::files {

// How a replacement ended. Written: the file holds the content, on disk under its name.
// NotSynced: the file holds it, but its folder could not be synced, so a crash may bring the old
// file back. Failed: the old file as it was, the temporary removed.
struct Replacement {
  enum class Status { Written, NotSynced, Failed };
  Status status = Status::Failed;
  std::string reason;    // why, unless Written
  FileIdentity written;  // the file written, unless Failed: its own, whatever is at the name by now
};

// Makes the missing folders, tidies what killed games left beside the file (tidyLeftovers), then
// replaces the file's content through a temporary file ("<file>.tmp-" and 16 random hex digits,
// made with O_EXCL and locked while it is written), synced, renamed over it, and the folder synced.
Replacement replaceFile(const std::filesystem::path& file, const std::string& content);

// State below is read by tests and friends; not part of the interface.
// Called in every replacement between the synced temporary and its rename (nothing: none).
void _holdBeforeRename(std::function<void()> hold);

} // namespace kiln::system::files
