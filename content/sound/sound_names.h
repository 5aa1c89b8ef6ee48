#pragma once
// The names the game requests sounds by (`PlaySound(name, volume, loop)`).

#include <array>
#include <string_view>

namespace tenfold::content::sounds {

inline constexpr std::string_view kButton = "Button";
inline constexpr std::string_view kMove = "Move";
inline constexpr std::string_view kMoveBack = "MoveBack";
inline constexpr std::string_view kEat1 = "Eat1";
inline constexpr std::string_view kEat2 = "Eat2";
inline constexpr std::string_view kEat3 = "Eat3";
inline constexpr std::string_view kGameOver = "GameOver";
inline constexpr std::string_view kHandsclap = "Handsclap";
inline constexpr std::string_view kScore = "Score";
inline constexpr std::string_view kReward = "Reward";
inline constexpr std::string_view kReward2 = "Reward2";
// The two tunes; they loop.
inline constexpr std::string_view kBackground = "Background";
inline constexpr std::string_view kBGNewBest = "BGNewBest";

/// The eleven effects.
inline constexpr std::array kEffects = {kButton,   kMove,      kMoveBack, kEat1,   kEat2,   kEat3,
                                        kGameOver, kHandsclap, kScore,    kReward, kReward2};
/// The two looping tunes.
inline constexpr std::array kTunes = {kBackground, kBGNewBest};

}  // namespace tenfold::content::sounds
