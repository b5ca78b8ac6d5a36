#pragma once
// Writes that replace a file in one step: a temporary file of this write's own beside it is
// written, synced and renamed over it, so the old content stays whole until the new one is on
// disk, and two games replacing one file each put one whole file there.
#include <filesystem>
#include <functional>
#include <string>

namespace kiln::system::files {

// Makes the missing folders, tidies what killed games left beside the file (tidyLeftovers), then
// replaces the file's content through a temporary file ("<file>.tmp-" and 16 random hex digits,
// made with O_EXCL and locked while it is written); false and why on any failure, with the old
// file untouched and the temporary removed.
bool replaceFile(const std::filesystem::path& file, const std::string& content, std::string* reason);

// State below is read by tests and friends; not part of the interface.
// Called in every replacement between the synced temporary and its rename (nothing: none).
void _holdBeforeRename(std::function<void()> hold);

} // namespace kiln::system::files
