/*
 * Checks the saved game record from several sides: its defaults and resets, the binary and JSON
 * codecs, and saving and reading through BinaryDataStream. Records mostly come from fixture files,
 * decoded and then compared as whole JSON text, so one wrong member fails the comparison. Tests on
 * SaveFileTest have a scratch folder, fixed clock and recording log installed, which the default
 * GameData constructor and the save paths draw on. The plain TEST cases start from
 * GameData::Blank() or a decoded fixture instead, and so never call that constructor.
 */
#include "core/game_data.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/binary_data_stream.h"
#include "core/data.h"
#include "core/game_data_json.h"
#include "core/game_data_nrbf.h"
#include "platform/platform.h"
#include "save_file_fixture.h"

namespace tenfold {
namespace {

TEST_F(SaveFileTest, NewRecordHasTheConstructorDefaults) {
    GameData g;
    // Local date-times from the clock: yesterday at midnight, and now.
    EXPECT_EQ(g.lastCheckinDay.ticks, platform::DateTime::FromCivil(2026, 2, 28).ticks);
    EXPECT_EQ(g.lastCheckinDay.kind, platform::DateTimeKind::Local);
    EXPECT_EQ(g.lastCalculateCheckin.ticks, g.lastCheckinDay.ticks);
    EXPECT_EQ(g.lastReward.ticks, platform::DateTime::FromCivil(2026, 3, 1, 8, 15, 30).ticks);
    EXPECT_EQ(g.lastReward.kind, platform::DateTimeKind::Local);
    // Every other default, against .NET's record with the same three dates.
    const GameData dotnet = FixtureRecord("fresh");
    // Only the three dates depend on the clock, so copying them over leaves every other member to
    // be judged by the JSON comparison.
    g.lastCheckinDay = dotnet.lastCheckinDay;
    g.lastCalculateCheckin = dotnet.lastCalculateCheckin;
    g.lastReward = dotnet.lastReward;
    EXPECT_EQ(GameDataToJson(g), FixtureText("fresh.expected.json"));
    EXPECT_EQ(GameData::ROW * GameData::COLUMN, 100);
    EXPECT_EQ(GameData::NUMBER_LINE_EAT_WHEN_REVIVE, 3);
}

TEST_F(SaveFileTest, NewRecordTakesItsIdentityFromTheEncryptedPrefs) {
    auto& prefs = platform::GetEncryptedPrefs();
    // -1 has all 64 bits set, so reading it as unsigned gives 2^64 - 1, the value expected below.
    prefs.SetLong(Data::KEY_USER_ID, -1);  // stored signed, read back as the unsigned id
    prefs.SetString(Data::KEY_USER_NAME, "Ana");
    prefs.SetLong(Data::KEY_BEST_SCORE, 4500);
    ASSERT_TRUE(prefs.Save());
    // Must come after the prefs are filled: the constructor reads them once, while the record is
    // being built.
    const GameData g;
    EXPECT_EQ(g.userId, 18446744073709551615ull);
    EXPECT_EQ(g.userName, "Ana");
    EXPECT_EQ(g.highScore, 4500);
}

TEST(GameData, ResetsKeepTheListSizes) {
    GameData g = GameData::Blank();
    g.GenerateEmptyGrid();
    g.GenerateShapeData();
    g.GenerateCheckinHistory();
    g.GenerateCheckinHistory();
    // Two calls of seven days each on a blank record give 14. Calling it on a record that already
    // has its history would break the fixed length of 7.
    EXPECT_EQ(g.checkinHistory.size(), 14u);  // appends, as the constructor relies on
    // The first and last of the 100 cells, so a reset that stops short at either end is noticed.
    g.gridStatus[0] = g.gridStatus[99] = true;
    g.shapeData = {"Shape1", "", "Shape3", "Shape4"};
    g.ResetGridStatus();
    g.RestShapeData();
    EXPECT_EQ(g.gridStatus, std::vector<bool>(100, false));
    // Four absent names, not four empty ones: the "" put in slot 1 above has to become nullopt
    // too.
    EXPECT_EQ(g.shapeData, std::vector<std::optional<std::string>>(4));
}

TEST(GameDataFile, DotNetFilesReadToTheirExpectedJson) {
    for (const char* name : {"fresh", "midgame", "nullname"}) {
        const GameData g = FixtureRecord(name);
        EXPECT_EQ(GameDataToJson(g), FixtureText(std::string(name) + ".expected.json")) << name;
    }
}

TEST(GameDataFile, WrittenRecordsReadBackFieldByField) {
    GameData odd = FixtureRecord("midgame");
    // The quote and backslash also make the JSON writer and reader escape and unescape a name.
    odd.shapeData = {std::nullopt, "", "Shape\"1\\", std::nullopt};  // absent vs empty names
    odd.userName = "";
    odd.lastReward = {platform::DateTime::MaxTicks, platform::DateTimeKind::Unspecified};
    std::vector<GameData> records{FixtureRecord("fresh"), FixtureRecord("midgame"),
                                  FixtureRecord("nullname"), odd};
    for (const GameData& original : records) {
        Bytes bytes;
        ASSERT_TRUE(SerializeGameData(original, bytes));
        // Decoding into a blank record means a member the decoder skips keeps its blank value and
        // shows up as a difference.
        GameData back = GameData::Blank();
        std::string error;
        ASSERT_EQ(DecodeGameData(bytes, back, &error), DecodeStatus::Ok) << error;
        EXPECT_TRUE(back == original) << GameDataToJson(original);
        EXPECT_EQ(GameDataToJson(back), GameDataToJson(original));

        // And through JSON, as the tool goes.
        GameData fromJson = GameData::Blank();
        ASSERT_TRUE(GameDataFromJson(GameDataToJson(original), fromJson, &error)) << error;
        EXPECT_TRUE(fromJson == original);
    }
}

TEST(GameDataFile, RecordEqualityNoticesKindsAndAbsentNames) {
    const GameData a = FixtureRecord("fresh");
    GameData b = a;
    // The ticks stay equal, so only a comparison that includes the kind can tell the two records
    // apart.
    b.lastReward.kind = platform::DateTimeKind::Utc;
    EXPECT_FALSE(a == b);
    // Going back to a before each change leaves exactly one difference per check.
    b = a;
    b.shapeData[1] = "";
    EXPECT_FALSE(a == b);
    b = a;
    b.userName.reset();
    EXPECT_FALSE(a == b);
}

// .NET lets a record refer to any object here; the reader drops it.
TEST(GameDataFile, NestedRecordInInstanceIsDropped) {
    Bytes bytes;
    ASSERT_TRUE(SerializeGameData(FixtureRecord("midgame"), bytes));
    // The instance member is the null just before isRated, numberLaterClick and
    // limitRequestRewardAds, which precede the first list record. The class name occurs twice
    // in the member types before that record.
    const std::string text(bytes.begin(), bytes.end());
    const std::string listName = "System.Collections.Generic.List`1[[System.Boolean";
    std::size_t record = 0;
    // Two hits fall in the member types and the third is the list record itself. Another boolean
    // list member in the class would shift this count.
    for (int i = 0; i < 3; ++i) record = text.find(listName, record + 1);
    ASSERT_NE(record, std::string::npos);
    // Steps back from the class name to the instance member. The name is over 127 bytes long, so
    // its length prefix takes two bytes. The 14 is the one-byte null plus 13 bytes for the three
    // members after it, so changing their types or order changes this number.
    const std::size_t instance = record - 2 /*name length*/ - 4 /*id*/ - 1 /*record*/ - 14;
    // Confirms the offset arithmetic before the bytes are edited: 0x0A is the format's null
    // record.
    ASSERT_EQ(bytes[instance], 0x0A);
    // A member reference: record type 0x09, then the object id 1 as a little-endian 32-bit number.
    const std::uint8_t selfReference[] = {0x09, 1, 0, 0, 0};
    // One byte goes out and five come in, moving the rest by four. That does no harm, as the
    // format links objects by id and not by file position.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(instance));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(instance), std::begin(selfReference),
                 std::end(selfReference));
    GameData g = GameData::Blank();
    std::string error;
    ASSERT_EQ(DecodeGameData(bytes, g, &error), DecodeStatus::Ok) << error;
    EXPECT_EQ(g.instance, nullptr);
    // A full match also shows that the members after the longer reference were still read from the
    // right place.
    EXPECT_EQ(GameDataToJson(g), FixtureText("midgame.expected.json"));
}

TEST(GameDataFile, RejectsRecordsThatBreakTheListSizes) {
    GameData g = FixtureRecord("fresh");
    // Leaves 99 cells. The decoder accepts a file with such a list, but the serialiser insists on
    // the fixed length.
    g.gridStatus.pop_back();
    Bytes bytes;
    std::string error;
    EXPECT_FALSE(SerializeGameData(g, bytes, &error));
    EXPECT_NE(error.find("gridStatus"), std::string::npos);
}

TEST_F(SaveFileTest, SaveThenReadGivesTheSameRecord) {
    EXPECT_FALSE(BinaryDataStream::Exist("puzzledat"));
    GameData g;
    // Values that differ from a new record's, so a Read that returned plain defaults would fail
    // the comparison.
    g.shapeData[2] = "Shape7";
    g.gridStatus[55] = true;
    ASSERT_TRUE(BinaryDataStream::Save(g, "puzzledat"));
    EXPECT_TRUE(BinaryDataStream::Exist("puzzledat"));
    EXPECT_TRUE(fs::is_regular_file(dir / "saves" / "puzzledat.dat"));
    const auto back = BinaryDataStream::Read("puzzledat");
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == g);
    EXPECT_EQ(back->instance, nullptr);
    EXPECT_TRUE(log->Lines().empty());
}

TEST_F(SaveFileTest, UnreadableFilesGiveNoRecordAndLogOnlyForBadContent) {
    struct Case {
        const char* file;
        // Whether a "Read file: Error: " line is expected; the error string must be filled in
        // either way.
        bool logged;
    };
    for (const Case c :
         {Case{"truncated.dat", true}, Case{"garbage.dat", true}, Case{"other-root.dat", false}}) {
        // Each case must be judged on its own lines, since the log is shared by the whole test.
        log->Clear();
        PlaceFile(c.file);
        std::string error;
        EXPECT_FALSE(BinaryDataStream::Read("puzzledat", &error)) << c.file;
        EXPECT_FALSE(error.empty()) << c.file;
        EXPECT_EQ(Logged("Read file: Error: "), c.logged) << c.file;
    }
    log->Clear();
    // A missing file is the normal state before the first save, so it gives no record and no error
    // line.
    EXPECT_FALSE(BinaryDataStream::Read("nosuchsave"));
    EXPECT_FALSE(Logged("Read file: Error: "));
}

TEST_F(SaveFileTest, FailedSavesLeaveThePreviousFileWhole) {
    PlaceFile("midgame.dat");
    const Bytes before = Fixture("midgame.dat");
    const fs::path file = dir / "saves" / "puzzledat.dat";

    // The serialiser refuses: logged, nothing written, the record untouched.
    GameData broken = FixtureRecord("fresh");
    // A fifth name, where the serialiser requires exactly four.
    broken.shapeData.push_back("Shape9");
    const GameData copy = broken;
    EXPECT_FALSE(BinaryDataStream::Save(broken, "puzzledat"));
    EXPECT_TRUE(Logged("Save file: Error: "));
    EXPECT_TRUE(broken == copy);
    EXPECT_EQ(platform::Storage::ReadFile(file), before);

    // The file system refuses (a file-size limit, as under ulimit -f): reported, old file kept,
    // and the process lives on.
    log->Clear();
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tiny = saved;
    // Only the soft limit is lowered, so the process may raise it again without privileges.
    // Writing past it also raises SIGXFSZ, which by default ends the process.
    tiny.rlim_cur = 512;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    std::string error;
    // The result is stored and checked later because the limit covers the whole process and has to
    // be lifted first.
    const bool saved1 = BinaryDataStream::Save(FixtureRecord("fresh"), "puzzledat", &error);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(saved1);
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(platform::Storage::ReadFile(file), before);
    // PlaceFile copies only the .dat, so the .sum here comes from a Save that went on to fail.
    EXPECT_EQ(SavesFolder(), (std::vector<std::string>{"puzzledat.dat", "puzzledat.dat.sum"}))
        << "no temporary file left behind";
}

TEST(GameDataJson, RefusesBadInputNamingTheMember) {
    const std::string good = FixtureText("midgame.expected.json");
    // Edits the first match in a fresh copy of the good text, so each case has a single defect. A
    // fragment that is not found fails the check, and replace then throws.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const auto at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    struct Case {
        std::string text;
        const char* message;
    };
    // The limits are tested just outside: 2147483648 is one more than a 32-bit int holds, and kind
    // 3 is one past .NET's last kind, 2. The date cases rely on lastCheckinDay being the first
    // zero date in the text.
    const Case cases[] = {
        {replaced("\"level\": 3", "\"level\": \"3\""), "member level"},
        {replaced("\"level\": 3", "\"level\": 2147483648"), "member level"},
        {replaced("\"userId\": 18446744073709551615", "\"userId\": -1"), "member userId"},
        {replaced("  \"keys\": -5,\n", ""), "member keys is missing"},
        {replaced("[true, false, true, false, false, false, false]", "[true, false]"),
         "member checkinHistory: expected 7 entries"},
        {replaced("[\"Shape4\", null,", "[4, null,"), "member shapeData"},
        {replaced("{\"ticks\": 0, \"kind\": 0}", "{\"ticks\": 0, \"kind\": 3}"),
         "member lastCheckinDay"},
        {replaced("{\"ticks\": 0, \"kind\": 0}", "0"), "member lastCheckinDay"},
        {replaced("\"instance\": null", "\"instance\": {}"), "member instance"},
        {replaced("\"isRated\": true", "\"isRated\": 1"), "member isRated"},
        {replaced("\"isRated\": true", "\"isRated\": true, \"extra\": 1"), "unknown member extra"},
        {"[1, 2]", "JSON object"},
        {"{", "not valid JSON"},
    };
    for (const auto& c : cases) {
        GameData g = GameData::Blank();
        // Declared inside the loop so that a message from an earlier case cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(GameDataFromJson(c.text, g, &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.message << " / " << error;
    }
}

}  // namespace
}  // namespace tenfold
