// The save file under damage: lists of other lengths, unreadable files, the backup, failed
// writes, and two writers on one folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "core/binary_data_stream.h"
#include "core/game_data_json.h"
#include "platform/data_folder_lock.h"
#include "platform/record_file.h"
#include "save_file_fixture.h"

namespace tenfold {
namespace {

using SaveRecovery = SaveFileTest;

constexpr const char* kAside = "puzzledat.dat.unreadable-20260301-081530";

Bytes FileBytes(const fs::path& path) {
    return platform::Storage::ReadFile(path).value_or(Bytes{});
}

std::string JsonWith(std::string json, const std::string& member, const std::string& value) {
    const auto at = json.find("\"" + member + "\": ");
    const auto end = json.find('\n', at);
    return json.replace(at, end - at, "\"" + member + "\": " + value + ",");
}

// .NET's own files with a board of 99 cells, no check-in days and a tray of 5: every member is
// kept, only the list that cannot be used is repaired, and what is written has the fixed lengths.
TEST_F(SaveRecovery, ListsOfOtherLengthsAreReadAndRepairedMemberByMember) {
    const std::string midgame = FixtureText("midgame.expected.json");
    struct Case {
        const char* file;
        const char* member;
        std::size_t stored;
        const char* note;
        std::string repaired;
    };
    const std::string emptyBoard = [] {
        std::string cells = "[";
        for (int i = 0; i < 100; ++i) cells += i ? ", false" : "false";
        return cells + "]";
    }();
    const Case cases[] = {
        {"board99.dat", "gridStatus", 99,
         "member gridStatus has 99 entries; the board starts empty",
         JsonWith(midgame, "gridStatus", emptyBoard)},
        {"checkin-empty.dat", "checkinHistory", 0,
         "member checkinHistory has 0 entries; padded with untaken days",
         JsonWith(midgame, "checkinHistory", "[false, false, false, false, false, false, false]")},
        {"tray5.dat", "shapeData", 5, "member shapeData has 5 entries; the tray starts empty",
         JsonWith(midgame, "shapeData", "[null, null, null, null]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        log->Clear();
        // The tool prints the file as it is.
        GameData asStored = GameData::Blank();
        ASSERT_EQ(DecodeGameData(Fixture(c.file), asStored, nullptr), DecodeStatus::Ok);
        const auto stored = std::string(c.member) == "gridStatus"  ? asStored.gridStatus.size()
                            : std::string(c.member) == "shapeData" ? asStored.shapeData.size()
                                                                   : asStored.checkinHistory.size();
        EXPECT_EQ(stored, c.stored);

        PlaceFile(c.file);
        const auto record = BinaryDataStream::Read("puzzledat");
        ASSERT_TRUE(record);
        EXPECT_EQ(GameDataToJson(*record), c.repaired);
        EXPECT_EQ(Count("Read file: ", c.note), 1);
        EXPECT_EQ(Count("Read file: Error: "), 0);

        ASSERT_TRUE(BinaryDataStream::Save(*record, "puzzledat"));
        GameData written = GameData::Blank();
        ASSERT_EQ(DecodeGameData(FileBytes(SavePath()), written, nullptr), DecodeStatus::Ok);
        EXPECT_EQ(GameDataToJson(written), c.repaired);
        fs::remove_all(dir / "saves");
    }
}

// Each kind of file that cannot be read: one line naming the file and the reason, no record, and
// at the first save the file is moved aside whole before the new one is written.
TEST_F(SaveRecovery, AnUnreadableSaveIsLoggedAndMovedAsideBeforeTheFirstSave) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    auto copyOf = [](const char* fixture) {
        return [fixture](const fs::path& p) { fs::copy_file(FixturePath(fixture), p); };
    };
    std::vector<Case> cases = {
        {"truncated", copyOf("truncated.dat"), ""},
        {"random", copyOf("garbage.dat"), ""},
        {"bit-flipped",
         [](const fs::path& p) {
             Bytes bytes = Fixture("midgame.dat");
             bytes[0] ^= 0x80;
             std::ofstream(p, std::ios::binary)
                 .write(reinterpret_cast<const char*>(bytes.data()),
                        static_cast<std::streamsize>(bytes.size()));
         },
         ""},
        {"3 GB sparse",
         [](const fs::path& p) {
             std::ofstream(p) << "x";
             fs::resize_file(p, 3ull << 30);
         },
         "is larger than 1 MB"},
        {"dangling link", [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); },
         "No such file"},
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "is not a regular file"},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "is not a regular file"},
    };
    if (::geteuid() != 0)  // the owner of every file may read it when running as root
        cases.push_back({"no read permission",
                         [&](const fs::path& p) {
                             copyOf("midgame.dat")(p);
                             fs::permissions(p, fs::perms::none);
                         },
                         "Permission denied"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        fs::remove_all(dir / "saves");
        fs::create_directories(dir / "saves");
        c.make(SavePath());
        struct stat before {};
        ASSERT_EQ(::lstat(SavePath().c_str(), &before), 0);

        EXPECT_TRUE(BinaryDataStream::Exist("puzzledat"));
        EXPECT_FALSE(BinaryDataStream::Read("puzzledat"));
        EXPECT_EQ(Count("Read file: Error: ", SavePath().string()), 1);
        EXPECT_EQ(Count("Read file: Error: ", c.reason), 1);

        GameData fresh;
        fresh.keys = 7;
        ASSERT_TRUE(BinaryDataStream::Save(fresh, "puzzledat"));
        struct stat aside {};
        ASSERT_EQ(::lstat((dir / "saves" / kAside).c_str(), &aside), 0);
        EXPECT_EQ(aside.st_ino, before.st_ino) << "the very file, moved";
        EXPECT_EQ(Count("Save file: the unreadable ", kAside), 1);
        const auto back = BinaryDataStream::Read("puzzledat");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->keys, 7);
    }
}

TEST_F(SaveRecovery, TheLastThreeUnreadableFilesAreKept) {
    for (int i = 0; i < 5; ++i) {
        PlaceFile("garbage.dat");
        EXPECT_FALSE(BinaryDataStream::Read("puzzledat"));
        ASSERT_TRUE(BinaryDataStream::Save(GameData(), "puzzledat"));
        clock->Advance(1000);
    }
    std::vector<std::string> aside;
    for (const auto& e : fs::directory_iterator(dir / "saves"))
        if (e.path().filename().string().find(".unreadable-") != std::string::npos)
            aside.push_back(e.path().filename().string());
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(aside, (std::vector<std::string>{"puzzledat.dat.unreadable-20260301-081532",
                                               "puzzledat.dat.unreadable-20260301-081533",
                                               "puzzledat.dat.unreadable-20260301-081534"}));
}

// A folder where the save should be cannot be moved aside: nothing is written over it.
TEST_F(SaveRecovery, AnUnreadableSaveThatCannotBeMovedIsNeverWrittenOver) {
    fs::create_directories(SavePath());
    std::ofstream(SavePath() / "keep.txt") << "mine";
    EXPECT_FALSE(BinaryDataStream::Read("puzzledat"));
    EXPECT_EQ(Count("Read file: Error: ", "is not a regular file"), 1);
    std::string error;
    EXPECT_FALSE(BinaryDataStream::Save(GameData(), "puzzledat", &error));
    EXPECT_FALSE(BinaryDataStream::Save(GameData(), "puzzledat"));
    EXPECT_NE(error.find("not writing over it"), std::string::npos) << error;
    EXPECT_EQ(Count("Save file: Error: ", "not writing over it"), 1);
    EXPECT_TRUE(fs::is_regular_file(SavePath() / "keep.txt"));
    EXPECT_TRUE(BinaryDataStream::SaveFailing("puzzledat"));
}

TEST_F(SaveRecovery, TheBackupOfTheLastGoodSaveIsReadWhenTheSaveIsUnreadable) {
    GameData first;
    first.keys = 11;
    GameData second = first;
    second.keys = 22;
    ASSERT_TRUE(BinaryDataStream::Save(first, "puzzledat"));
    ASSERT_TRUE(BinaryDataStream::Save(second, "puzzledat", nullptr, /*flushToDisk=*/false));
    const fs::path backup = SavePath().string() + ".bak";
    Bytes firstBytes;
    ASSERT_TRUE(SerializeGameData(first, firstBytes));
    EXPECT_EQ(FileBytes(backup), firstBytes);

    // A later start finds the save damaged: the backup stands in, with a line.
    fs::copy_file(FixturePath("truncated.dat"), SavePath(), fs::copy_options::overwrite_existing);
    Install();
    log->Clear();
    const auto read = BinaryDataStream::Read("puzzledat");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->keys, 11);
    EXPECT_EQ(Count("Read file: Error: "), 1);
    EXPECT_EQ(Count("Read file: using the backup ", backup.string()), 1);

    // The damaged file goes aside; the backup stays the last good one until a good save replaces.
    GameData third = *read;
    third.keys = 33;
    ASSERT_TRUE(BinaryDataStream::Save(third, "puzzledat"));
    EXPECT_TRUE(fs::exists(dir / "saves" / kAside));
    EXPECT_EQ(FileBytes(backup), firstBytes);
    ASSERT_TRUE(BinaryDataStream::Save(third, "puzzledat"));
    Bytes thirdBytes;
    ASSERT_TRUE(SerializeGameData(third, thirdBytes));
    EXPECT_EQ(FileBytes(backup), thirdBytes);
}

// The save is gone, the backup whole: the backup is read, with a line, and the first save leaves
// it alone; only the save after that, of a record that was read and played, replaces it.
TEST_F(SaveRecovery, AMissingSaveIsAnsweredByItsBackup) {
    GameData first;
    first.keys = 11;
    GameData second = first;
    second.keys = 22;
    ASSERT_TRUE(BinaryDataStream::Save(first, "puzzledat"));
    ASSERT_TRUE(BinaryDataStream::Save(second, "puzzledat"));
    const fs::path backup = SavePath().string() + ".bak";
    Bytes firstBytes;
    ASSERT_TRUE(SerializeGameData(first, firstBytes));
    fs::remove(SavePath());

    Install();
    log->Clear();
    const auto read = BinaryDataStream::Read("puzzledat");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->keys, 11);
    EXPECT_EQ(Count("Read file: using the backup ", "is missing"), 1);
    EXPECT_EQ(Count("Read file: Error: "), 0);

    GameData third = *read;
    third.keys = 33;
    ASSERT_TRUE(BinaryDataStream::Save(third, "puzzledat"));
    EXPECT_EQ(FileBytes(backup), firstBytes);
    ASSERT_TRUE(BinaryDataStream::Save(third, "puzzledat"));
    Bytes thirdBytes;
    ASSERT_TRUE(SerializeGameData(third, thirdBytes));
    EXPECT_EQ(FileBytes(backup), thirdBytes);
}

// A single-bit flip in every byte of the save (or of the backup, with the save gone), each bit
// position in turn, is caught by the checksum file: the other copy answers, or none does; a flip
// never reads as another record.
TEST_F(SaveRecovery, EveryFlippedBitIsCaughtAndTheOtherCopyAnswers) {
    const GameData older = FixtureRecord("midgame");
    GameData newer = older;
    newer.keys += 5;
    ASSERT_TRUE(BinaryDataStream::Save(older, "puzzledat"));
    ASSERT_TRUE(BinaryDataStream::Save(newer, "puzzledat"));
    const fs::path backup = SavePath().string() + ".bak";
    const Bytes save = FileBytes(SavePath());
    const Bytes kept = FileBytes(backup);
    auto write = [](const fs::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    };
    const std::string olderJson = GameDataToJson(older);
    int wrong = 0;
    for (std::size_t bit = 0; bit < save.size() * 8; bit += 9) {
        Bytes flipped = save;
        flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        write(SavePath(), flipped);
        const auto read = BinaryDataStream::Read("puzzledat");
        if (!read || GameDataToJson(*read) != olderJson) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "flips of the save not answered by the backup";
    fs::remove(SavePath());
    for (std::size_t bit = 0; bit < kept.size() * 8; bit += 9) {
        Bytes flipped = kept;
        flipped[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        write(backup, flipped);
        if (BinaryDataStream::Read("puzzledat")) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << "flips of the backup read as a record";

    // .NET's file and one whose checksum file is gone are read as they are.
    fs::remove(ChecksumPath());
    write(SavePath(), save);
    const auto trusted = BinaryDataStream::Read("puzzledat");
    ASSERT_TRUE(trusted);
    EXPECT_EQ(trusted->keys, newer.keys);
}

// Damaged saves set aside are pruned oldest first by modification time, so a clock that once ran
// ahead (stamping names in the future) cannot get the newest one deleted at once.
TEST_F(SaveRecovery, PruningGoesByAgeAndKeepsTheFileJustSetAside) {
    fs::create_directories(dir / "saves");
    const auto now = fs::file_time_type::clock::now();
    const char* ahead[] = {"puzzledat.dat.unreadable-20310101-000000",
                           "puzzledat.dat.unreadable-20310102-000000",
                           "puzzledat.dat.unreadable-20310103-000000"};
    for (int i = 0; i < 3; ++i) {
        std::ofstream(dir / "saves" / ahead[i]) << i;
        fs::last_write_time(dir / "saves" / ahead[i], now - std::chrono::hours(3 - i));
    }
    PlaceFile("garbage.dat");
    EXPECT_FALSE(BinaryDataStream::Read("puzzledat"));
    ASSERT_TRUE(BinaryDataStream::Save(GameData(), "puzzledat"));
    std::vector<std::string> aside;
    for (const std::string& name : SavesFolder())
        if (name.find(".unreadable-") != std::string::npos) aside.push_back(name);
    EXPECT_EQ(aside, (std::vector<std::string>{kAside, ahead[1], ahead[2]}));
    EXPECT_EQ(FileBytes(dir / "saves" / kAside), Fixture("garbage.dat"));
}

// A damaged backup beside a good save is kept aside, not written over, when the save replaces it.
TEST_F(SaveRecovery, ADamagedBackupIsKeptAsideBeforeItIsReplaced) {
    PlaceFile("midgame.dat");
    const fs::path backup = SavePath().string() + ".bak";
    fs::copy_file(FixturePath("truncated.dat"), backup);
    const auto read = BinaryDataStream::Read("puzzledat");
    ASSERT_TRUE(read);
    EXPECT_EQ(Count("Read file: Error: ", backup.string()), 1);
    ASSERT_TRUE(BinaryDataStream::Save(*read, "puzzledat"));
    const fs::path aside = dir / "saves" / "puzzledat.dat.bak.unreadable-20260301-081530";
    EXPECT_EQ(FileBytes(aside), Fixture("truncated.dat"));
    EXPECT_EQ(FileBytes(backup), Fixture("midgame.dat"));
    EXPECT_EQ(Count("Save file: the unreadable ", backup.string()), 1);
}

// The save tool writing over a save the game made keeps the checksum file beside it right, so the
// game reads the tool's record instead of taking it for a damaged file.
TEST_F(SaveRecovery, TheSaveToolKeepsTheChecksumFileRight) {
    ASSERT_TRUE(BinaryDataStream::Save(GameData(), "puzzledat"));
    const std::string command = std::string(TENFOLD_BIN_DIR) + "/tenfold-save write " +
                                FixturePath("midgame.expected.json") + " " + SavePath().string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    Install();
    log->Clear();
    const auto read = BinaryDataStream::Read("puzzledat");
    ASSERT_TRUE(read);
    EXPECT_EQ(GameDataToJson(*read), FixtureText("midgame.expected.json"));
    EXPECT_EQ(Count("Read file: "), 0);
}

// Each way a write fails: logged once per run of failures, retried, and recovered from.
TEST_F(SaveRecovery, FailedSavesAreLoggedOnceAndRetried) {
    rlimit normal{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &normal), 0);
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        const char* reason;
    };
    const Case cases[] = {
        {"saves is a file", [&] { std::ofstream(dir / "saves") << "x"; },
         [&] { fs::remove(dir / "saves"); }, "Not a directory"},
        {"file-size limit",
         [&] {
             rlimit tiny = normal;
             tiny.rlim_cur = 100;
             ::setrlimit(RLIMIT_FSIZE, &tiny);
         },
         [&] { ::setrlimit(RLIMIT_FSIZE, &normal); }, "File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "saves");
        Install();
        log->Clear();
        c.breakIt();
        GameData g;
        std::string error;
        const bool first = BinaryDataStream::Save(g, "puzzledat", &error);
        g.keys = 5;
        const bool second = BinaryDataStream::Save(g, "puzzledat");
        c.mendIt();
        EXPECT_FALSE(first);
        EXPECT_FALSE(second);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(Count("Save file: Error: "), 1);
        EXPECT_EQ(Count("Save file: Error: ", c.reason), 1);
        EXPECT_TRUE(BinaryDataStream::SaveFailing("puzzledat"));

        ASSERT_TRUE(BinaryDataStream::Save(g, "puzzledat"));
        EXPECT_FALSE(BinaryDataStream::SaveFailing("puzzledat"));
        EXPECT_EQ(Count("Save file: saved again after 2 failed saves"), 1);
        const auto back = BinaryDataStream::Read("puzzledat");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->keys, 5);
    }
}

// Two writers on one file (two threads here, as two processes would): each write has its own
// temporary file, so a reader only ever sees a whole record, and no write is lost to the other.
TEST_F(SaveRecovery, TwoWritersNeverShareATemporaryFile) {
    ASSERT_TRUE(BinaryDataStream::Save(GameData(), "puzzledat"));
    Bytes a, b;
    GameData ga, gb;
    ga.keys = 1;
    gb.keys = 2;
    ASSERT_TRUE(SerializeGameData(ga, a));
    ASSERT_TRUE(SerializeGameData(gb, b));
    std::atomic<int> failed{0}, torn{0};
    std::atomic<bool> done{false};
    auto writer = [&](const Bytes& bytes) {
        for (int i = 0; i < 300; ++i)
            if (!platform::Storage::WriteFileAtomic(SavePath(), bytes, false)) ++failed;
    };
    std::thread reader([&] {
        while (!done) {
            const auto read = platform::Storage::ReadFile(SavePath());
            if (!read || (*read != a && *read != b && read->size() != a.size())) ++torn;
        }
    });
    std::thread w1(writer, std::cref(a)), w2(writer, std::cref(b));
    w1.join();
    w2.join();
    done = true;
    reader.join();
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(SavesFolder(), (std::vector<std::string>{"puzzledat.dat", "puzzledat.dat.sum"}))
        << "no temporary file left behind";

    // Temporary files of a killed writer are swept at the first save of the next run.
    std::ofstream(SavePath().string() + ".tmp-AbC123") << "half";
    Install();
    ASSERT_TRUE(BinaryDataStream::Save(GameData(), "puzzledat"));
    EXPECT_FALSE(fs::exists(SavePath().string() + ".tmp-AbC123"));
}

// A second game on the same data folder is refused with a clear message and its own exit code;
// the first one's saves go on untouched.
TEST_F(SaveRecovery, ASecondInstanceOnTheDataFolderIsRefused) {
    const platform::DataFolderLock first(dir);
    ASSERT_TRUE(first.Held()) << first.Error();
    const platform::DataFolderLock second(dir);
    EXPECT_FALSE(second.Held());
    EXPECT_NE(second.Error().find("another instance of the game (process " +
                                  std::to_string(::getpid()) + ") is using the data folder"),
              std::string::npos)
        << second.Error();

    const fs::path script = dir / "quit.txt";
    std::ofstream(script) << "wait 0.1\n";
    const std::string command = std::string(TENFOLD_BIN_DIR) + "/tenfold --headless --data-dir " +
                                dir.string() + " --script " + script.string() + " 2>" +
                                (dir / "err.txt").string();
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    std::ifstream err(dir / "err.txt");
    const std::string message((std::istreambuf_iterator<char>(err)), {});
    EXPECT_NE(message.find("another instance of the game"), std::string::npos) << message;
    EXPECT_FALSE(fs::exists(SavePath()));
}

}  // namespace
}  // namespace tenfold
