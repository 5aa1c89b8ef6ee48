#pragma once
// The save-file store: one record per save name in the data folder's "saves" folder.

#include <optional>
#include <string>
#include <string_view>

#include "core/game_data.h"

namespace tenfold {

class BinaryDataStream {
public:
    /// True when the file of the save name exists.
    static bool Exist(std::string_view name);
    /// Writes the record, replacing the file atomically (a crash or full disk leaves the previous
    /// file whole). False with the reason in `error` when nothing was written; a record the
    /// serialiser refuses is also logged ("Save file: Error: ").
    static bool Save(const GameData& record, std::string_view name, std::string* error = nullptr,
                     bool flushToDisk = true);
    /// The record of the save name, or none. Unreadable content logs "Read file: Error: " and the
    /// reason; another root type and file-system failures return none without a log line, the
    /// reason going to `error`.
    static std::optional<GameData> Read(std::string_view name, std::string* error = nullptr);

    /// The file of a save name: data folder + "/saves/" + name + ".dat".
    static std::string PathOf(std::string_view name);
};

}  // namespace tenfold
