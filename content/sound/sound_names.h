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
// Short answers to the hand: a piece lifted, parked in the hold frame, turned, a check-in
// claimed, a tap on something locked.
inline constexpr std::string_view kPickUp = "PickUp";
inline constexpr std::string_view kPark = "Park";
inline constexpr std::string_view kTurn = "Turn";
inline constexpr std::string_view kClaim = "Claim";
inline constexpr std::string_view kLocked = "Locked";
// The two tunes; they loop.
inline constexpr std::string_view kBackground = "Background";
inline constexpr std::string_view kBGNewBest = "BGNewBest";

/// The effects.
inline constexpr std::array kEffects = {
    kButton, kMove,   kMoveBack, kEat1,   kEat2, kEat3, kGameOver, kHandsclap,
    kScore,  kReward, kReward2,  kPickUp, kPark, kTurn, kClaim,    kLocked};
/// The two looping tunes.
inline constexpr std::array kTunes = {kBackground, kBGNewBest};

}  // namespace tenfold::content::sounds
