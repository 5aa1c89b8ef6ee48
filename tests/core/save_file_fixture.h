/*
 * Loads save fixtures as bytes, text or decoded records, and gives each test its own data folder
 * and platform. SetUp clears the folder and installs a test platform, keeping the one it replaced;
 * TearDown puts that one back and deletes the folder. The log and clock pointers always refer to
 * the platform installed last, so a test that calls Install() again goes on with an empty log and
 * a reset clock but the same files.
 */
#pragma once
// Save-file fixtures and a scratch data folder for the record's tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game_data.h"
#include "core/game_data_nrbf.h"
#include "platform/platform.h"

namespace tenfold {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline std::string FixturePath(const std::string& name) {
    return std::string(TENFOLD_FIXTURES_DIR) + "/save/" + name;
}
inline Bytes Fixture(const std::string& name) {
    auto bytes = platform::Storage::ReadFile(FixturePath(name));
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The test
    // carries on with empty bytes and is marked as failed.
    EXPECT_TRUE(bytes) << name;
    return bytes.value_or(Bytes{});
}
inline std::string FixtureText(const std::string& name) {
    const Bytes b = Fixture(name);
    return std::string(b.begin(), b.end());
}
inline GameData FixtureRecord(const std::string& name) {
    GameData g = GameData::Blank();
    std::string error;
    EXPECT_EQ(DecodeGameData(Fixture(name + ".dat"), g, &error), DecodeStatus::Ok) << error;
    return g;
}

// A scratch data folder, a fake clock (UTC+2) and a recording log.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("tenfold-save-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        previous = Install();
    }
    // A fresh platform on the same folder, as a new start of the game has; returns the old one.
    std::unique_ptr<platform::Platform> Install() {
        auto bundle = std::make_unique<platform::Platform>();
        auto memory = std::make_unique<platform::MemoryLog>();
        // The raw pointer is taken before ownership moves into the bundle; it is valid only while
        // that platform exists.
        log = memory.get();
        bundle->log = std::move(memory);
        // The offset is in minutes: 120 is UTC+2.
        auto fakeClock = std::make_unique<platform::FakeClock>(0, 120);
        clock = fakeClock.get();
        clock->SetLocal(platform::DateTime::FromCivil(2026, 3, 1, 8, 15, 30));
        bundle->clock = std::move(fakeClock);
        bundle->storage = std::make_unique<platform::Storage>(dir);
        bundle->encryptedPrefs = std::make_unique<platform::EncryptedPrefs>(
            dir / "secure.dat", dir / "secure.key", std::string(64, '5'));
        return platform::Install(std::move(bundle));
    }
    void TearDown() override {
        // Dropping the test platform here leaves log and clock dangling, so neither may be used
        // after this line.
        platform::Install(previous ? std::move(previous) : platform::MakeDefault());
        fs::remove_all(dir);
    }
    bool Logged(std::string_view prefix) const {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        for (const auto& l : log->Lines())
            if (l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
    // Lines that start with the prefix and contain the text.
    int Count(std::string_view prefix, std::string_view text = {}) const {
        // With the default empty text every line that has the prefix counts, as an empty string is
        // found in any line.
        int n = 0;
        for (const auto& l : log->Lines())
            n += l.text.rfind(prefix, 0) == 0 && l.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    fs::path SavePath() const { return dir / "saves" / "puzzledat.dat"; }
    fs::path ChecksumPath() const { return dir / "saves" / "puzzledat.dat.sum"; }
    /// The names in the saves folder, sorted.
    std::vector<std::string> SavesFolder() const {
        std::vector<std::string> names;
        // With an error code, a missing folder gives an empty list instead of an exception.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir / "saves", ec))
            names.push_back(e.path().filename().string());
        // Directory order is unspecified, so tests can compare whole lists only after sorting.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Replaces only the save itself. A checksum file or backup from an earlier Save stays as it
    // was.
    void PlaceFile(const std::string& fixture) {
        fs::create_directories(dir / "saves");
        fs::copy_file(FixturePath(fixture), dir / "saves" / "puzzledat.dat",
                      fs::copy_options::overwrite_existing);
    }

    fs::path dir;
    platform::MemoryLog* log = nullptr;
    platform::FakeClock* clock = nullptr;
    std::unique_ptr<platform::Platform> previous;
};

}  // namespace tenfold
