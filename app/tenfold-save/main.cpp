// tenfold-save: prints and writes save files, and reads and writes the encrypted prefs.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/exit_codes.h"
#include "app/version.h"
#include "core/game_data.h"
#include "core/game_data_json.h"
#include "core/game_data_nrbf.h"
#include "platform/encrypted_prefs.h"
#include "platform/platform.h"
#include "platform/record_checksum.h"
#include "platform/storage.h"

namespace {

using namespace tenfold::app;

// The prefs lines differ from the others in taking --data-dir, which has to stand before the
// command. The exit code table is appended from the shared header, so both programs print the same
// one.
std::string UsageText() {
    return "usage:\n"
           "  tenfold-save dump FILE.dat                 print a save file as JSON\n"
           "  tenfold-save write IN.json OUT.dat         write a save file from JSON\n"
           "      [--library NAME]                       (the class's library name)\n"
           "  tenfold-save [--data-dir DIR] prefs get KEY\n"
           "  tenfold-save [--data-dir DIR] prefs set KEY VALUE [--string]\n"
           "  tenfold-save --help | --version\n"
           "the prefs key is TENFOLD_PREFS_KEY (64 hex digits) or the data folder's key file\n\n" +
           ExitCodeHelp();
}

// A command line that is wrong: what was wrong, and where the usage is.
int UsageError(const std::string& what) {
    std::cerr << "tenfold-save: " << what << " (tenfold-save --help shows the usage)\n";
    return kExitUsage;
}

// Prints the reason to stderr and hands the code back, so a caller can report and leave in one
// return. Stdout stays free for the JSON or the prefs value.
int Fail(const std::string& what, int code) {
    std::cerr << "tenfold-save: " << what << "\n";
    return code;
}

// Decodes the file into a blank record and prints it only when decoding succeeded, so a bad file
// yields no partial JSON. A file that cannot be read is exit 1; one that reads but does not decode
// is exit 5.
int Dump(const std::string& file) {
    std::string error;
    const auto bytes = platform::Storage::ReadFile(file, &error);
    if (!bytes) return Fail(error, kExitFailed);
    tenfold::GameData record = tenfold::GameData::Blank();
    switch (tenfold::DecodeGameData(*bytes, record, &error)) {
        case tenfold::DecodeStatus::Ok:
            std::cout << tenfold::GameDataToJson(record);
            return kExitOk;
        case tenfold::DecodeStatus::NotGameData:
            // For this status the error text names the root that was found, so it is worded into
            // the message.
            return Fail(file + ": not a game record (root is " + error + ")", kExitBadInput);
        case tenfold::DecodeStatus::Malformed:
            break;
    }
    return Fail(file + ": unreadable: " + error, kExitBadInput);
}

// Parses and serializes wholly in memory before anything is written, so bad JSON leaves the save
// and its checksum file as they were. The checksum file is updated first and the save replaced
// last.
int Write(const std::string& in, const std::string& out, std::string_view library) {
    std::string error;
    const auto text = platform::Storage::ReadFile(in, &error);
    if (!text) return Fail(error, kExitFailed);
    tenfold::GameData record = tenfold::GameData::Blank();
    if (!tenfold::GameDataFromJson(
            std::string_view(reinterpret_cast<const char*>(text->data()), text->size()), record,
            &error))
        return Fail(in + ": " + error, kExitBadInput);
    std::vector<std::uint8_t> bytes;
    if (!tenfold::SerializeGameData(record, bytes, &error, library))
        return Fail(error, kExitBadInput);
    // A checksum file beside the save names what the game wrote last: it must name this file
    // now, or the game would take it for a damaged one.
    const std::filesystem::path sumPath = out + ".sum";
    // Stays empty when no checksum file exists; none is created in that case.
    std::optional<platform::ChecksumFile> sums;
    if (std::filesystem::exists(sumPath)) {
        const auto sumBytes =
            platform::Storage::ReadFile(sumPath, &error, platform::ChecksumFile::kMaxBytes);
        if (sumBytes) sums = platform::ChecksumFile::Parse(*sumBytes, &error);
        // Catches both a checksum file that could not be read and one that did not parse. Leaving
        // here keeps the old save in place.
        if (!sums) return Fail(sumPath.string() + ": " + error, kExitBadInput);
        // The file there now stays accepted until the new one has replaced it.
        std::vector<platform::Checksum> accepted{platform::ChecksumOf(bytes)};
        // With no save there yet the read yields nothing, and the new checksum is the only one
        // accepted.
        if (const auto present = platform::Storage::ReadFile(out, nullptr))
            accepted.push_back(platform::ChecksumOf(*present));
        // The entry goes under the bare file name: for saves/a.dat the key is a.dat, inside
        // saves/a.dat.sum.
        sums->Set(std::filesystem::path(out).filename().string(), std::move(accepted));
        if (!platform::Storage::WriteFileAtomic(sumPath, sums->Serialize(), true, &error))
            return Fail(error, kExitFailed);
    }
    // If this write fails, the old save still matches the second checksum stored above; once it
    // succeeds, the new save matches the first.
    if (!platform::Storage::WriteFileAtomic(out, bytes, true, &error))
        return Fail(error, kExitFailed);
    return kExitOk;
}

// Each valid form returns from its own branch, so the lines at the end are reached only by a wrong
// command line and just choose the message.
int PrefsCommand(const std::vector<std::string>& args, const std::string& dataDir) {
    // Only the data folder matters here; the game's other services stay untouched.
    platform::Storage storage(dataDir.empty() ? platform::Storage::DefaultDataDir()
                                              : std::filesystem::path(dataDir));
    auto prefs = platform::EncryptedPrefs::InDataDir(storage.DataDir());
    if (args.size() == 2 && args[0] == "get") {
        if (!prefs.LoadError().empty()) return Fail(prefs.LoadError(), kExitBadInput);
        if (!prefs.HasKey(args[1])) return Fail("no value under " + args[1], kExitBadInput);
        // The default doubles as a marker: getting it back is taken to mean that the key holds no
        // string, and the value is then read as a number.
        const std::string text = prefs.GetString(args[1], "\x01");
        if (text != "\x01")
            std::cout << text << "\n";
        else
            std::cout << prefs.GetLong(args[1]) << "\n";
        return kExitOk;
    }
    // The size is tested before args[3] is read, so the three-word form does not index past the
    // end.
    if ((args.size() == 3 || (args.size() == 4 && args[3] == "--string")) && args[0] == "set") {
        const std::string& value = args[2];
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so a stale value would
        // make a good number look out of range.
        errno = 0;
        const long long number = std::strtoll(value.c_str(), &end, 10);
        // The whole text must be a number that fits: 42 passes, 42x stops at the x, and
        // 99999999999999999999 overflows, so the last two are stored as strings. Empty text needs
        // its own test, because strtoll then leaves end on the terminator.
        const bool isNumber = !value.empty() && *end == '\0' && errno == 0;
        // --string keeps the text as typed; without it 007 would be stored as the number 7.
        if (isNumber && args.size() == 3)
            prefs.SetLong(args[1], number);
        else
            prefs.SetString(args[1], value);
        std::string error;
        if (!prefs.Save(&error)) return Fail(error, kExitFailed);
        return kExitOk;
    }
    // Must come before the checks below, which read args[0].
    if (args.empty()) return UsageError("prefs expects get or set");
    if (args[0] != "get" && args[0] != "set") return UsageError("unknown prefs command " + args[0]);
    return UsageError("prefs " + args[0] + " expects " +
                      (args[0] == "get" ? "KEY" : "KEY VALUE [--string]"));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string dataDir;
    // Help and version are recognized as the first word only, before a data folder is looked at.
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << UsageText();
        return kExitOk;
    }
    if (!args.empty() && args[0] == "--version") {
        std::cout << "tenfold-save " << kVersion << "\n";
        return kExitOk;
    }
    if (!args.empty() && args[0] == "--data-dir") {
        if (args.size() < 2) return UsageError("--data-dir expects DIR");
        dataDir = args[1];
        // Drops the option and its value so that args[0] is the command again: --data-dir d prefs
        // get k becomes prefs get k.
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) return UsageError("no command given");
    if (args[0].starts_with("-")) return UsageError("unknown option " + args[0]);
    // Log lines of the libraries go to stderr only.
    auto bundle = std::make_unique<platform::Platform>();
    bundle->log = std::make_unique<platform::StreamLog>();
    if (!dataDir.empty()) bundle->storage = std::make_unique<platform::Storage>(dataDir);
    platform::Install(std::move(bundle));

    // A reference into args, which must not be changed from here on.
    const std::string& verb = args[0];
    if (verb == "dump") {
        if (args.size() != 2) return UsageError("dump expects FILE.dat");
        return Dump(args[1]);
    }
    if (verb == "write") {
        if (args.size() == 3) return Write(args[1], args[2], tenfold::kGameDataLibrary);
        if (args.size() == 5 && args[3] == "--library") return Write(args[1], args[2], args[4]);
        // Four words ending in --library pass this test and get the usage message below, since the
        // name is what is missing.
        if (args.size() >= 4 && args[3] != "--library")
            return UsageError("unknown option " + args[3]);
        return UsageError("write expects IN.json OUT.dat [--library NAME]");
    }
    if (verb == "prefs")
        return PrefsCommand(std::vector<std::string>(args.begin() + 1, args.end()), dataDir);
    return UsageError("unknown command " + verb);
}
