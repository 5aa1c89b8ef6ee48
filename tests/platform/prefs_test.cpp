#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/encrypted_prefs.h"
#include "platform/platform.h"
#include "platform/storage.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A scratch data folder and a recording log, installed for one test.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tenfold-prefs-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        auto bundle = std::make_unique<Platform>();
        auto memory = std::make_unique<MemoryLog>();
        log = memory.get();
        bundle->log = std::move(memory);
        bundle->storage = std::make_unique<Storage>(dir);
        previous = Install(std::move(bundle));
    }
    void TearDown() override {
        Install(previous ? std::move(previous) : MakeDefault());
        fs::remove_all(dir);
    }
    void WriteText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::size_t ErrorLines() const {
        std::size_t n = 0;
        for (const auto& l : log->Lines()) n += l.error;
        return n;
    }

    fs::path dir;
    MemoryLog* log = nullptr;
    std::unique_ptr<Platform> previous;
};

TEST_F(PrefsTest, IntegersPersistAcrossInstances) {
    Prefs prefs(dir / "prefs.json");
    EXPECT_FALSE(prefs.HasKey("RemoveAds"));
    EXPECT_EQ(prefs.GetInt("RemoveAds", 7), 7);
    prefs.SetInt("RemoveAds", 1);
    prefs.SetInt("UserConsent", -2147483647 - 1);
    prefs.SetInt("Gone", 5);
    prefs.DeleteKey("Gone");
    ASSERT_TRUE(prefs.Save());

    Prefs again(dir / "prefs.json");
    EXPECT_EQ(again.GetInt("RemoveAds"), 1);
    EXPECT_EQ(again.GetInt("UserConsent"), -2147483647 - 1);
    EXPECT_FALSE(again.HasKey("Gone"));
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PrefsTest, DamagedPrefsFileReadsAsEmptyWithOneLine) {
    WriteText(dir / "prefs.json", "{\"RemoveAds\": 1");
    Prefs prefs(dir / "prefs.json");
    EXPECT_EQ(prefs.GetInt("RemoveAds", 3), 3);
    EXPECT_FALSE(prefs.HasKey("RemoveAds"));
    EXPECT_EQ(ErrorLines(), 1u);
}

TEST_F(PrefsTest, EncryptedValuesRoundTripUnderACreatedKeyFile) {
    auto prefs = EncryptedPrefs(dir / "p.dat", dir / "p.key", std::nullopt);
    prefs.SetLong("USER_ID", -5);
    prefs.SetLong("BIG", 1LL << 40);
    prefs.SetString("USER_NAME", "Zo\xC3\xAB");
    ASSERT_TRUE(prefs.Save());

    struct stat st {};
    ASSERT_EQ(::stat((dir / "p.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Sealed: the name is not in the file in clear.
    const auto sealed = Storage::ReadFile(dir / "p.dat");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(std::string(sealed->begin(), sealed->end()).find("USER_NAME"), std::string::npos);

    auto again = EncryptedPrefs(dir / "p.dat", dir / "p.key", std::nullopt);
    EXPECT_EQ(again.GetLong("USER_ID"), -5);
    EXPECT_EQ(again.GetInt("USER_ID"), -5);
    EXPECT_EQ(again.GetString("USER_NAME"), "Zo\xC3\xAB");
    // A value of another type or range reads as the default.
    EXPECT_EQ(again.GetInt("BIG", 9), 9);
    EXPECT_EQ(again.GetString("USER_ID", "none"), "none");
    EXPECT_EQ(again.GetLong("USER_NAME", 4), 4);
    EXPECT_EQ(again.GetInt("BEST"), 0);
    EXPECT_EQ(ErrorLines(), 0u);
}

TEST_F(PrefsTest, KeySettingTakesPrecedenceAndAWrongKeyReadsDefaults) {
    const std::string key(64, 'a');
    auto prefs = EncryptedPrefs(dir / "p.dat", dir / "p.key", key);
    prefs.SetLong("BEST", 120);
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(fs::exists(dir / "p.key"));
    EXPECT_EQ(EncryptedPrefs(dir / "p.dat", dir / "p.key", key).GetInt("BEST"), 120);

    const auto before = Storage::ReadFile(dir / "p.dat");
    auto wrong = EncryptedPrefs(dir / "p.dat", dir / "p.key", std::string(64, 'b'));
    EXPECT_EQ(wrong.GetInt("BEST"), 0);
    EXPECT_EQ(wrong.GetString("USER_NAME", "x"), "x");
    EXPECT_FALSE(wrong.HasKey("BEST"));
    EXPECT_EQ(ErrorLines(), 1u);
    // A store it cannot read is never overwritten.
    wrong.SetLong("BEST", 1);
    EXPECT_FALSE(wrong.Save());
    EXPECT_EQ(Storage::ReadFile(dir / "p.dat"), before);

    auto malformedKey = EncryptedPrefs(dir / "p.dat", dir / "p.key", std::string("zz"));
    EXPECT_EQ(malformedKey.GetInt("BEST", -1), -1);
    EXPECT_EQ(ErrorLines(), 2u);
}

TEST_F(PrefsTest, DamagedSealedFilesReadDefaultsWithOneLineEach) {
    const std::string key(64, 'c');
    auto prefs = EncryptedPrefs(dir / "p.dat", dir / "p.key", key);
    prefs.SetLong("BEST", 77);
    ASSERT_TRUE(prefs.Save());
    auto sealed = *Storage::ReadFile(dir / "p.dat");

    std::vector<std::vector<std::uint8_t>> damaged;
    damaged.push_back({sealed.begin(), sealed.begin() + 10});  // cut short
    auto flipped = sealed;
    flipped.back() ^= 1;  // one bit of the sealed text
    damaged.push_back(flipped);
    auto magic = sealed;
    magic[0] = 'X';
    damaged.push_back(magic);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        ASSERT_TRUE(Storage::WriteFileAtomic(dir / "p.dat", damaged[i], false));
        auto reader = EncryptedPrefs(dir / "p.dat", dir / "p.key", key);
        EXPECT_EQ(reader.GetInt("BEST"), 0) << i;
        EXPECT_EQ(reader.GetInt("BEST"), 0) << i;
        EXPECT_EQ(ErrorLines(), i + 1) << i;
    }
}

TEST_F(PrefsTest, BundleOffersBothStoresInTheDataFolder) {
    GetPrefs().SetInt("RemoveAds", 1);
    ASSERT_TRUE(GetPrefs().Save());
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
    EXPECT_EQ(GetEncryptedPrefs().GetString("USER_NAME", "none"), "none");
}

}  // namespace
}  // namespace platform
