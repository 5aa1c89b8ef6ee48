/*
 * Checks two key-value stores, a plain JSON one and an encrypted one, for what they keep on disk
 * and how they answer when the disk content is unusable. Most tests write through one instance,
 * call Save and read through a second instance on the same path, so the values must have travelled
 * through the file. The scratch folder and the log come from the shared fixture, and the number of
 * error lines is part of the expected behaviour: unusable files give defaults and one line, not a
 * failure.
 */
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
#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

using PrefsTest = ScratchFolderTest;

TEST_F(PrefsTest, IntegersPersistAcrossInstances) {
    Prefs prefs(dir / "prefs.json");
    EXPECT_FALSE(prefs.HasKey("RemoveAds"));
    EXPECT_EQ(prefs.GetInt("RemoveAds", 7), 7);
    prefs.SetInt("RemoveAds", 1);
    // The smallest int, written as a subtraction because 2147483648 does not fit in an int before
    // the minus is applied.
    prefs.SetInt("UserConsent", -2147483647 - 1);
    prefs.SetInt("Gone", 5);
    prefs.DeleteKey("Gone");
    ASSERT_TRUE(prefs.Save());

    Prefs again(dir / "prefs.json");
    EXPECT_EQ(again.GetInt("RemoveAds"), 1);
    EXPECT_EQ(again.GetInt("UserConsent"), -2147483647 - 1);
    EXPECT_FALSE(again.HasKey("Gone"));
    // Saving must leave no temporary file beside the real one.
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
}

TEST_F(PrefsTest, DamagedPrefsFileReadsAsEmptyWithOneLine) {
    // The closing brace is missing. The readable part is not used either: the default 3 comes
    // back, not the 1 in the text.
    WriteText(dir / "prefs.json", "{\"RemoveAds\": 1");
    Prefs prefs(dir / "prefs.json");
    EXPECT_EQ(prefs.GetInt("RemoveAds", 3), 3);
    EXPECT_FALSE(prefs.HasKey("RemoveAds"));
    EXPECT_EQ(ErrorLines(), 1u);
}

TEST_F(PrefsTest, EncryptedValuesRoundTripUnderACreatedKeyFile) {
    // Without a key setting the store creates its own key file at the second path, and the second
    // instance below needs that file to read the values.
    auto prefs = EncryptedPrefs(dir / "p.dat", dir / "p.key", std::nullopt);
    prefs.SetLong("USER_ID", -5);
    // 2 to the 40th is 1099511627776, which fits a long long but not an int, so GetInt must fall
    // back to its default later on.
    prefs.SetLong("BIG", 1LL << 40);
    prefs.SetString("USER_NAME", "Zo\xC3\xAB");
    ASSERT_TRUE(prefs.Save());

    struct stat st {};
    ASSERT_EQ(::stat((dir / "p.key").c_str(), &st), 0);
    // The mask keeps the permission bits only, as st_mode also holds the file type.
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
    // A key given as a setting is used without being written to the key file's path.
    EXPECT_FALSE(fs::exists(dir / "p.key"));
    EXPECT_EQ(EncryptedPrefs(dir / "p.dat", dir / "p.key", key).GetInt("BEST"), 120);

    const auto before = Storage::ReadFile(dir / "p.dat");
    auto wrong = EncryptedPrefs(dir / "p.dat", dir / "p.key", std::string(64, 'b'));
    EXPECT_EQ(wrong.GetInt("BEST"), 0);
    EXPECT_EQ(wrong.GetString("USER_NAME", "x"), "x");
    EXPECT_FALSE(wrong.HasKey("BEST"));
    // Three reads have failed by now, yet the store has reported its problem once.
    EXPECT_EQ(ErrorLines(), 1u);
    // A store it cannot read is never overwritten.
    wrong.SetLong("BEST", 1);
    EXPECT_FALSE(wrong.Save());
    EXPECT_EQ(Storage::ReadFile(dir / "p.dat"), before);

    auto malformedKey = EncryptedPrefs(dir / "p.dat", dir / "p.key", std::string("zz"));
    EXPECT_EQ(malformedKey.GetInt("BEST", -1), -1);
    // The count runs on from the wrong key's line, so 2 means one further line for the malformed
    // key.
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
    // Flips the lowest bit of the last byte; even so small a change must make the store refuse the
    // content instead of returning an altered value.
    flipped.back() ^= 1;  // one bit of the sealed text
    damaged.push_back(flipped);
    auto magic = sealed;
    magic[0] = 'X';
    damaged.push_back(magic);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        ASSERT_TRUE(Storage::WriteFileAtomic(dir / "p.dat", damaged[i], false));
        auto reader = EncryptedPrefs(dir / "p.dat", dir / "p.key", key);
        EXPECT_EQ(reader.GetInt("BEST"), 0) << i;
        // The second read, through the same instance, must not log again. The count then grows by
        // one per damaged file: 1, 2, 3.
        EXPECT_EQ(reader.GetInt("BEST"), 0) << i;
        EXPECT_EQ(ErrorLines(), i + 1) << i;
    }
}

// A key file others may read is made owner-only before it is used, with a line; a prefs or key
// file that is not a regular file is refused at once instead of read forever.
TEST_F(PrefsTest, AKeyFileReadableByOthersIsTightenedAndOddFilesAreRefused) {
    {
        EncryptedPrefs prefs(dir / "p.dat", dir / "p.key", std::nullopt);
        prefs.SetLong("BEST", 9);
        ASSERT_TRUE(prefs.Save());
    }
    // Loosens the mode from 0600 to 0644, so that the next reader has something to tighten.
    fs::permissions(dir / "p.key", fs::perms::owner_read | fs::perms::owner_write |
                                       fs::perms::group_read | fs::perms::others_read);
    log->Clear();
    EXPECT_EQ(EncryptedPrefs(dir / "p.dat", dir / "p.key", std::nullopt).GetInt("BEST"), 9);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "p.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(
        Count("Encrypted prefs: the key file ", "was readable by others; it is now owner-only"), 1);
    EXPECT_EQ(EncryptedPrefs(dir / "p.dat", dir / "p.key", std::nullopt).GetInt("BEST"), 9);
    EXPECT_EQ(Count("Encrypted prefs: the key file "), 1) << "only when it was loose";

    fs::remove(dir / "p.key");
    // The link leads to a device that never ends, so reading it to the end would hang. The sealed
    // file is still in place, so the default -1 below comes from the refused key.
    fs::create_symlink("/dev/zero", dir / "p.key");
    log->Clear();
    EXPECT_EQ(EncryptedPrefs(dir / "p.dat", dir / "p.key", std::nullopt).GetInt("BEST", -1), -1);
    EXPECT_EQ(Count("Encrypted prefs: ", "p.key is not a regular file"), 1);

    fs::create_symlink("/dev/zero", dir / "prefs.json");
    Prefs plain(dir / "prefs.json");
    EXPECT_EQ(plain.GetInt("RemoveAds", 4), 4);
    EXPECT_EQ(Count("Prefs: ", "prefs.json is not a regular file"), 1);
}

TEST_F(PrefsTest, BundleOffersBothStoresInTheDataFolder) {
    GetPrefs().SetInt("RemoveAds", 1);
    ASSERT_TRUE(GetPrefs().Save());
    EXPECT_TRUE(fs::exists(dir / "prefs.json"));
    // Nothing was stored in the encrypted store of this new folder, so the default comes back.
    EXPECT_EQ(GetEncryptedPrefs().GetString("USER_NAME", "none"), "none");
}

}  // namespace
}  // namespace platform
