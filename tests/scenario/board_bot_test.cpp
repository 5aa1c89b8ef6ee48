/*
 * Plays one bot game twice with the same arguments and compares the boards move by move, then the
 * scores and the line counts. Both games use one folder in turn, which starts empty and is removed
 * at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/bot/bot.h"
#include "tests/support/harness.h"

namespace tenfold::testing {
namespace {

using content::bot::PlayBotGame;

std::filesystem::path FreshDir(const char* name) {
    // One folder per process: the whole program runs beside its tests one by one.
    auto dir = std::filesystem::temp_directory_path() /
               (std::string(name) + "-" + std::to_string(::getpid()));
    // Leftovers of an earlier process with the same id are removed, so the folder starts out
    // empty.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(BoardBot, SameSeedSameGameMoveByMove) {
    const auto dir = FreshDir("tenfold-bot-seeded");
    std::vector<std::vector<bool>> first, second;
    const auto a = PlayBotGame(
        7, 40, dir, {.eachMove = [&](int, const std::vector<bool>& b) { first.push_back(b); }});
    const auto b = PlayBotGame(
        7, 40, dir, {.eachMove = [&](int, const std::vector<bool>& b) { second.push_back(b); }});
    // The callback has to run exactly once per move, or the two lists could not be compared move
    // by move.
    ASSERT_EQ(first.size(), static_cast<std::size_t>(a.moves));
    // A game that ended after a few moves would prove little.
    EXPECT_GT(a.moves, 10);
    ASSERT_EQ(first.size(), second.size());
    // Going through the moves in order names the first one that differs, counted from 1.
    for (std::size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(first[i], second[i]) << "move " << i + 1;
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.lines, b.lines);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tenfold::testing
