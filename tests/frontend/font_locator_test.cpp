/*
 * Checks where LocateFonts gets its font files: an argument comes first, then the TENFOLD_FONT
 * variable, and with neither a DejaVu font on the system. The variable belongs to the whole
 * process, so the fixture saves it before each test and puts it back afterwards.
 */
#include "frontend/sdl/font_locator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace frontend {
namespace {

// Restores TENFOLD_FONT as it was.
class FontLocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable differs from an empty one, so hadValue records which it was.
        if (const char* v = std::getenv("TENFOLD_FONT")) saved = v, hadValue = true;
        fakeFont = std::filesystem::temp_directory_path() / "tenfold_font_test.ttf";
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
    // One file from the variable serves both weights.
    EXPECT_EQ(fonts->bold, fakeFont);

    setenv("TENFOLD_FONT", "/no/such/font.ttf", 1);
    EXPECT_FALSE(LocateFonts(&error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;

    // An explicit setting overrides the environment.
    fonts = LocateFonts(&error, fakeFont.string());
    // The variable still names the missing file, so this succeeds only if the argument was used.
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

}  // namespace
}  // namespace frontend
