#pragma once
// The few file steps that differ between Linux and the browser's in-memory file system; the
// storage code around them is shared.

#include <filesystem>
#include <string>

namespace platform::file_ops {

/// Creates and opens a new file from `pattern` (ending in XXXXXX, which it fills in); -1 with
/// errno set when it cannot.
int CreateUnique(std::string& pattern);
/// Swaps two names in one step; false (errno set) when the file system cannot.
bool Exchange(const std::string& a, const std::filesystem::path& b);
/// Renames without replacing anything already at `to` (errno EEXIST then).
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
/// Gives the file at `from` a second name `to` while it keeps its own: a hard link, or a copy
/// where the file system has none.
bool SecondName(const std::filesystem::path& from, const std::filesystem::path& to);
/// A file in the data folder was written or replaced.
void Written();
/// The OS's per-user data folder for the game.
std::filesystem::path DataFolder();

}  // namespace platform::file_ops
