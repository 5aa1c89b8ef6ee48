/*
 * Checks where LocateFonts takes its files from: an explicit path argument beats TENFOLD_FONT, and
 * with neither set it turns to fontconfig and the installed DejaVu. The tests steer it through
 * environment variables, which belong to the whole process, so the fixture puts TENFOLD_FONT back
 * after each test and the fontconfig test does the same for FONTCONFIG_FILE. Results are judged by
 * path and name, not by font content.
 */
#include "frontend/sdl/font_locator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace frontend {
namespace {

// Restores TENFOLD_FONT as it was.
class FontLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because a later setenv may invalidate getenv's pointer. The flag
        // tells an unset variable from one set to an empty value.
        if (const char* v = std::getenv("TENFOLD_FONT")) saved = v, hadValue = true;
        fakeFont = std::filesystem::temp_directory_path() /
                   ("tenfold_font_test_" + std::to_string(::getpid()) + ".ttf");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test uses it.
        std::ofstream(fakeFont) << "not really a font";
    }
    void TearDown() override {
        if (hadValue)
            setenv("TENFOLD_FONT", saved.c_str(), 1);
        else
            unsetenv("TENFOLD_FONT");
        std::filesystem::remove(fakeFont);
    }
    std::string saved;
    bool hadValue = false;
    std::filesystem::path fakeFont;
};

TEST_F(FontLocatorTest, TheSettingWinsAndAMissingFileIsAClearError) {
    setenv("TENFOLD_FONT", fakeFont.c_str(), 1);
    std::string error;
    auto fonts = LocateFonts(&error);
    ASSERT_TRUE(fonts) << error;
    EXPECT_EQ(fonts->regular, fakeFont);
    // One configured file serves both weights.
    EXPECT_EQ(fonts->bold, fakeFont);

    setenv("TENFOLD_FONT", "/no/such/font.ttf", 1);
    EXPECT_FALSE(LocateFonts(&error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;

    // An explicit setting overrides the environment.
    fonts = LocateFonts(&error, fakeFont.string());
    // TENFOLD_FONT still names the missing file here, so success shows that the argument was used
    // instead.
    ASSERT_TRUE(fonts) << error;
    EXPECT_EQ(fonts->regular, fakeFont);
}

TEST_F(FontLocatorTest, FindsTheSystemsDejaVu) {
    unsetenv("TENFOLD_FONT");
    std::string error;
    auto fonts = LocateFonts(&error);
    ASSERT_TRUE(fonts) << error;  // fonts-dejavu-core is a dependency of the game
    EXPECT_TRUE(std::filesystem::is_regular_file(fonts->regular));
    EXPECT_TRUE(std::filesystem::is_regular_file(fonts->bold));
    EXPECT_NE(fonts->regular.filename().string().find("DejaVu"), std::string::npos);
}

// fontconfig's answer comes before the fixed folders: a configuration that keeps DejaVu
// elsewhere is followed.
TEST_F(FontLocatorTest, FontconfigFindsTheFontsBeforeTheFixedFolders) {
    unsetenv("TENFOLD_FONT");
    std::string error;
    const auto system = LocateFonts(&error);
    ASSERT_TRUE(system) << error;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tenfold-fontconfig-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left; copy_file would fail on an
    // existing target.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "fonts");
    std::filesystem::copy_file(system->regular, dir / "fonts" / "DejaVuSans.ttf");
    std::filesystem::copy_file(system->bold, dir / "fonts" / "DejaVuSans-Bold.ttf");
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "fonts").string()
        << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    const char* before = std::getenv("FONTCONFIG_FILE");
    const std::string saved = before ? before : "";
    // This file replaces fontconfig's usual configuration, so the two copies are the only fonts it
    // lists.
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    const auto fonts = LocateFonts(&error);
    // Restored before the assertions, because a failing ASSERT leaves the test at once and later
    // tests would inherit the setting.
    if (before)
        setenv("FONTCONFIG_FILE", saved.c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    ASSERT_TRUE(fonts) << error;
    EXPECT_EQ(fonts->regular, dir / "fonts" / "DejaVuSans.ttf");
    EXPECT_EQ(fonts->bold, dir / "fonts" / "DejaVuSans-Bold.ttf");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace frontend
