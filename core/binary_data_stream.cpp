#include "core/binary_data_stream.h"

#include <sys/stat.h>

#include <vector>

#include "core/game_data_nrbf.h"
#include "platform/platform.h"
#include "platform/record_file.h"

namespace tenfold {
namespace {

platform::RecordFile& FileOf(std::string_view name) {
    return platform::GetStorage().Record(BinaryDataStream::PathOf(name));
}

// Decodes one file's bytes; `why` gets the reason and `quiet` is set for a well-formed file of
// another type, which is not an error of the format.
std::optional<GameData> Decode(const std::vector<std::uint8_t>& bytes, std::string& why,
                               bool& quiet) {
    // Handed out only on Ok, so a half-decoded record never reaches the caller.
    GameData record = GameData::Blank();
    switch (DecodeGameData(bytes, record, &why)) {
        case DecodeStatus::Ok:
            return record;
        case DecodeStatus::NotGameData:
            why = "holds a " + why + ", not a game record";
            quiet = true;
            return std::nullopt;
        case DecodeStatus::Malformed:
            return std::nullopt;
    }
    // Only a status outside the three cases gets here; it counts as unreadable.
    return std::nullopt;
}

// Reads one file of the record (the save or its backup) and logs why it cannot be used.
std::optional<GameData> ReadOne(const platform::RecordFile::ReadResult& read,
                                const std::string& path, std::string& why) {
    using Status = platform::RecordFile::Status;
    // Returns before any logging: a missing file is an ordinary case, not a failure.
    if (read.status == Status::Missing) {
        why = "no file " + path;
        return std::nullopt;
    }
    bool quiet = false;
    std::optional<GameData> record;
    if (read.status == Status::Read) {
        record = Decode(read.bytes, why, quiet);
        if (!record) why = path + ": " + why;
    } else {
        why = read.reason;
    }
    if (record) {
        // The repair changes the record in memory only; the file keeps its old list sizes until
        // the next save.
        for (const std::string& note : record->RepairListSizes())
            platform::GetLog().Info("Read file: " + path + ": " + note);
    } else if (quiet) {
        // Both branches write to the error log; `quiet` only changes the wording.
        platform::GetLog().Error("Read file: " + why);
    } else {
        platform::GetLog().Error("Read file: Error: " + why);
    }
    return record;
}

}  // namespace

std::string BinaryDataStream::PathOf(std::string_view name) {
    std::string path = platform::GetStorage().DataDir().string();
    path += "/saves/";
    path += name;
    path += ".dat";
    return path;
}

bool BinaryDataStream::Exist(std::string_view name) {
    struct stat st {};
    // lstat does not follow links, so a link without a target still counts as existing. The
    // contents are not checked: true does not mean that Read will succeed.
    return ::lstat(PathOf(name).c_str(), &st) == 0;
}

namespace {

// The record's bytes and its file, looked at first if it was never read: written before it was
// read (a tool, a bot), a good file still becomes the backup and an unreadable one is kept.
platform::RecordFile* Prepare(const GameData& record, std::string_view name,
                              std::vector<std::uint8_t>& bytes, std::string* error) {
    std::string why;
    // Encoding comes first, so a record that cannot be serialised leaves the file untouched.
    if (!SerializeGameData(record, bytes, &why)) {
        platform::GetLog().Error("Save file: Error: " + why);
        if (error) *error = why;
        return nullptr;
    }
    platform::RecordFile& file = FileOf(name);
    // The result is dropped; the call is made for the MarkGood or MarkUnreadable inside Read.
    if (!file.Known()) (void)BinaryDataStream::Read(name);
    return &file;
}

}  // namespace

bool BinaryDataStream::Save(const GameData& record, std::string_view name, std::string* error,
                            bool flushToDisk) {
    std::vector<std::uint8_t> bytes;
    platform::RecordFile* file = Prepare(record, name, bytes, error);
    return file && file->Write(bytes, flushToDisk, error);
}

// True means the write was handed over, not that it succeeded; SaveFailing waits for it and
// reports on it.
bool BinaryDataStream::SaveLater(const GameData& record, std::string_view name, bool flushToDisk) {
    std::vector<std::uint8_t> bytes;
    platform::RecordFile* file = Prepare(record, name, bytes, nullptr);
    if (file) file->WriteLater(std::move(bytes), flushToDisk);
    return file != nullptr;
}

void BinaryDataStream::WaitForWrites(std::string_view name) {
    FileOf(name).WaitForWrites();
}

std::optional<GameData> BinaryDataStream::Read(std::string_view name, std::string* error) {
    platform::RecordFile& file = FileOf(name);
    file.WaitForWrites();
    const std::string path = PathOf(name);
    const auto main = file.Read();
    std::string why;
    std::optional<GameData> record;
    if (main.status != platform::RecordFile::Status::Missing) record = ReadOne(main, path, why);
    file.Judge(main, record.has_value());
    const bool judgeBackupOnly = record.has_value();
    if (record && file.Known()) return record;

    // The backup is looked at once even when the save is good, so that a damaged one is kept
    // aside rather than written over.
    const std::string backup = file.BackupPath().string();
    const auto copy = file.ReadBackup();
    std::string backupWhy;
    std::optional<GameData> fallback;
    if (copy.status != platform::RecordFile::Status::Missing)
        fallback = ReadOne(copy, backup, backupWhy);
    file.JudgeBackup(copy, fallback.has_value());
    if (judgeBackupOnly) return record;

    if (error)
        *error = main.status == platform::RecordFile::Status::Missing ? "no file " + path : why;
    if (!fallback) return std::nullopt;
    if (main.status == platform::RecordFile::Status::Missing)
        platform::GetLog().Info("Read file: using the backup " + backup + " (" + path +
                                " is missing)");
    else
        platform::GetLog().Info("Read file: using the backup " + backup);
    return fallback;
}

bool BinaryDataStream::SaveFailing(std::string_view name) {
    platform::RecordFile& file = FileOf(name);
    // Waits first so that the answer covers writes still pending.
    file.WaitForWrites();
    return file.Failing();
}

}  // namespace tenfold
