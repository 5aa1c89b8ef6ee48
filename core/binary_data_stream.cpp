#include "core/binary_data_stream.h"

#include <filesystem>
#include <vector>

#include "core/game_data_nrbf.h"
#include "platform/platform.h"

namespace tenfold {

std::string BinaryDataStream::PathOf(std::string_view name) {
    std::string path = platform::GetStorage().DataDir().string();
    path += "/saves/";
    path += name;
    path += ".dat";
    return path;
}

bool BinaryDataStream::Exist(std::string_view name) {
    std::error_code ec;
    return std::filesystem::is_regular_file(PathOf(name), ec);
}

bool BinaryDataStream::Save(const GameData& record, std::string_view name, std::string* error,
                            bool flushToDisk) {
    std::vector<std::uint8_t> bytes;
    std::string why;
    if (!SerializeGameData(record, bytes, &why)) {
        platform::GetLog().Error("Save file: Error: " + why);
        if (error) *error = why;
        return false;
    }
    return platform::Storage::WriteFileAtomic(PathOf(name), bytes, flushToDisk, error);
}

std::optional<GameData> BinaryDataStream::Read(std::string_view name, std::string* error) {
    const auto bytes = platform::Storage::ReadFile(PathOf(name), error);
    if (!bytes) return std::nullopt;
    GameData record = GameData::Blank();
    std::string why;
    switch (DecodeGameData(*bytes, record, &why)) {
        case DecodeStatus::Ok:
            return record;
        case DecodeStatus::NotGameData:
            if (error) *error = "the save holds a " + why + ", not a game record";
            return std::nullopt;
        case DecodeStatus::Malformed:
            platform::GetLog().Error("Read file: Error: " + why);
            if (error) *error = why;
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tenfold
