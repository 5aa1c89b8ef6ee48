#pragma once
// The save-file store: one record per save name in the data folder's "saves" folder. A file that
// cannot be read is never written over: it is moved aside at the next save, and the backup of
// the last good save (the file + ".bak", kept by every save) is read in its place, as it is when
// the file is missing. The checksums of both sit beside them in the file + ".sum".

#include <optional>
#include <string>
#include <string_view>

#include "core/game_data.h"

namespace tenfold {

class BinaryDataStream {
public:
    /// True when anything is at the path of the save name (also a file that cannot be read).
    static bool Exist(std::string_view name);
    /// Writes the record, replacing the file atomically (a crash or full disk leaves the previous
    /// file whole) and keeping the previous good file as the backup. False with the reason in
    /// `error` when nothing was written; a record the serialiser refuses is logged ("Save file:
    /// Error: "), and so is the first of a run of failed writes.
    static bool Save(const GameData& record, std::string_view name, std::string* error = nullptr,
                     bool flushToDisk = true);
    /// The same save on the save's writer thread: the record is serialised here and written there,
    /// a newer record replacing one not yet begun. False (logged) only when the serialiser
    /// refuses; a failed write is logged as Save does.
    static bool SaveLater(const GameData& record, std::string_view name, bool flushToDisk = true);
    /// Blocks until the saves handed to the writer thread are on disk (or have failed).
    static void WaitForWrites(std::string_view name);
    /// The record of the save name, or none (after the saves in hand are written). A file that
    /// cannot be read (or does not match its checksum) logs "Read file: Error: " with the file and
    /// the reason (another root type logs without "Error: "); then, as when the file is missing,
    /// the backup is read instead, with a log line. Lists of other lengths are repaired, one log
    /// line each.
    static std::optional<GameData> Read(std::string_view name, std::string* error = nullptr);
    /// True while the last save of the name failed (once the saves in hand are written): the
    /// record in memory is newer than the file.
    static bool SaveFailing(std::string_view name);

    /// The file of a save name: data folder + "/saves/" + name + ".dat".
    static std::string PathOf(std::string_view name);
};

}  // namespace tenfold
