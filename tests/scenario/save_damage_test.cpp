// The real game over a damaged or half-lost save: the backup answers a missing or silently
// damaged save and stays until a record that was read or played replaces it, and a drop reaches
// the disk whole, never half made.

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/game_data_json.h"
#include "core/game_data_nrbf.h"
#include "platform/record_file.h"
#include "services/services.h"
#include "tests/scenario/board_support.h"

namespace tenfold::testing {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class SaveDamage : public BoardScenario {
protected:
    fs::path Save() const { return h.DataDir() / "saves" / "puzzledat.dat"; }
    fs::path Backup() const { return Save().string() + ".bak"; }
    static Bytes Serialized(const GameData& record) {
        Bytes bytes;
        EXPECT_TRUE(SerializeGameData(record, bytes));
        return bytes;
    }
    static Bytes FileBytes(const fs::path& path) {
        return platform::Storage::ReadFile(path).value_or(Bytes{});
    }
    // The game a file holds, "" when it holds none.
    static std::string GameIn(const fs::path& path) {
        BinaryDataStream::WaitForWrites(GameManager::gameDataKey);
        GameData record = GameData::Blank();
        return DecodeGameData(FileBytes(path), record, nullptr) == DecodeStatus::Ok ? Game(record)
                                                                                    : "";
    }
    static void WriteBytes(const fs::path& path, const Bytes& bytes) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    // Enters "Game" from whatever the folder holds, the record in memory a fresh one.
    void Enter() {
        GameManager::SetCurrentGameData(GameData::Instance());
        ASSERT_TRUE(h.Boot("Game"));
        services::GetHosted().WaitIdle();
        h.StepSeconds(0.8);
    }
    bool Logged(std::string_view text) {
        for (const auto& line : h.Log().Lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
    // What the player sees of a game: board, tray, score, progress.
    static std::string Game(const GameData& d) {
        std::ostringstream text;
        for (bool cell : d.gridStatus) text << (cell ? '#' : '.');
        for (const auto& name : d.shapeData) text << ' ' << name.value_or("-");
        text << " score=" << d.currentScore << " level=" << d.level;
        return text.str();
    }
};

GameData Midgame() {
    GameData record;
    record.isTutorialDone = true;
    record.GenerateEmptyGrid();
    for (int i : {90, 91, 92}) record.gridStatus[i] = true;
    record.shapeData = {"Shape7.1", "Shape1", "Shape2.1", std::nullopt};
    record.currentScore = 123;
    record.highScore = 456;
    record.keys = 9;
    return record;
}

// Only the backup is left (the save was lost): the game goes on from it, the first save leaves
// it alone, and only a record that was then played takes its place.
TEST_F(SaveDamage, AMissingSaveResumesFromItsBackup) {
    const GameData kept = Midgame();
    WriteBytes(Backup(), Serialized(kept));
    Enter();
    EXPECT_EQ(Game(GameManager::CurrentGameData()), Game(kept));
    EXPECT_EQ(GameManager::CurrentGameData().keys, 9);
    EXPECT_EQ(OccupiedLook(), (std::vector<int>{90, 91, 92}));
    EXPECT_TRUE(Logged("Read file: using the backup " + Backup().string()));

    DropAt(1, 0);
    const GameData played = GameManager::CurrentGameData();
    ASSERT_EQ(played.currentScore, 124);
    EXPECT_EQ(GameIn(Backup()), Game(kept)) << "the backup is still the game read";
    auto stored = BinaryDataStream::Read(GameManager::gameDataKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(Game(*stored), Game(played));

    DropAt(0, 33);
    ASSERT_EQ(GameManager::CurrentGameData().currentScore, 129);
    EXPECT_EQ(GameIn(Backup()), Game(played)) << "the played game is the backup now";
}

// A bit flipped in the save still makes a valid record of other keys; the checksum beside it
// catches that, the backup answers, and the damaged file is kept aside at the next save.
TEST_F(SaveDamage, AFlippedBitInTheSaveIsCaughtAndTheBackupAnswers) {
    GameData older = Midgame();
    older.keys = 0x1357;
    GameData newer = older;
    newer.keys = 0x2468ACE;
    ASSERT_TRUE(BinaryDataStream::Save(older, GameManager::gameDataKey));
    ASSERT_TRUE(BinaryDataStream::Save(newer, GameManager::gameDataKey));
    Bytes bytes = FileBytes(Save());
    const Bytes keys = {0xCE, 0x8A, 0x46, 0x02, 0, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), keys.begin(), keys.end());
    ASSERT_NE(at, bytes.end());
    *at ^= 0x01;
    WriteBytes(Save(), bytes);
    GameData flipped = GameData::Blank();
    ASSERT_EQ(DecodeGameData(bytes, flipped, nullptr), DecodeStatus::Ok)
        << "the flip leaves a well-formed record";
    ASSERT_EQ(flipped.keys, 0x2468ACF);

    Enter();
    EXPECT_EQ(GameManager::CurrentGameData().keys, 0x1357);
    EXPECT_TRUE(Logged("does not match its checksum"));
    EXPECT_TRUE(Logged("Read file: using the backup "));
    DropAt(1, 0);
    BinaryDataStream::WaitForWrites(GameManager::gameDataKey);
    bool aside = false;
    for (const auto& e : fs::directory_iterator(Save().parent_path()))
        aside = aside || (e.path().filename().string().starts_with("puzzledat.dat.unreadable-") &&
                          FileBytes(e.path()) == bytes);
    EXPECT_TRUE(aside) << "the damaged save is kept";
}

// During one drop the board, the tray, the score and the progress change in several steps; the
// record is written once, after them, so the file holds the game before the drop or after it,
// never a mix.
TEST_F(SaveDamage, OneDropReachesTheDiskWhole) {
    std::vector<int> row0;
    for (int i = 1; i < 10; ++i) row0.push_back(i);
    Start(Record(row0, {"Shape1", std::nullopt, std::nullopt}));
    const auto before = BinaryDataStream::Read(GameManager::gameDataKey);
    ASSERT_TRUE(before);
    std::vector<std::string> seen;
    auto look = [&] {
        BinaryDataStream::WaitForWrites(GameManager::gameDataKey);
        if (auto now = BinaryDataStream::Read(GameManager::gameDataKey)) seen.push_back(Game(*now));
    };
    // Heard after the score keeper, the board and the tray have done their part.
    engine::Subscriptions during;
    during.Add(GameEvents::GetScore, [&](int) { look(); });
    during.Add(GameEvents::SetShapeInActivate, look);
    during.Add(GameEvents::RequestNewShapes, look);
    during.Add(GameEvents::OnRotateShapeComplete, look);
    platform::RecordFile& file = h.Storage().Record(Save());
    const std::uint64_t writesBefore = file.WritesDone();
    DropAt(0, 0);
    during.Clear();
    BinaryDataStream::WaitForWrites(GameManager::gameDataKey);
    EXPECT_EQ(file.WritesDone() - writesBefore, 1u) << "one drop, one write";
    const auto after = BinaryDataStream::Read(GameManager::gameDataKey);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->currentScore, 31) << "one cell and one line";
    EXPECT_EQ(Game(*after), Game(GameManager::CurrentGameData()));
    ASSERT_FALSE(seen.empty());
    for (const std::string& game : seen)
        EXPECT_TRUE(game == Game(*before) || game == Game(*after)) << game;
}

}  // namespace
}  // namespace tenfold::testing
