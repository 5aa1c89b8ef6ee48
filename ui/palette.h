#pragma once
// The game's colours, by what they paint. Two inks serve the panels: the dialogs' and the
// slightly bluer one of the video offers.

#include "engine/math.h"

namespace tenfold::palette {

using engine::Color;

/// The colour with another opacity; a text or image that fades in starts at WithAlpha(c, 0).
constexpr Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, alpha};
}

inline constexpr Color kWhite = Color::White();
inline constexpr Color kClear = Color::Clear();

// Texts on the white panels.
/// Titles, scores and messages of the dialogs.
inline constexpr Color kInk{0.22f, 0.25f, 0.4f, 1};
/// Titles and amounts of the video offers (free keys, more rotations) and their request frame.
inline constexpr Color kOfferInk{0.3f, 0.3f, 0.55f, 1};
/// Captions and days that are gone.
inline constexpr Color kFadedInk{0.36f, 0.39f, 0.48f, 1};
/// The dark edge around light texts, so they read on any background.
inline constexpr Color kOutline{0.09f, 0.1f, 0.26f, 1};
/// The edge of the praise words, warmer than kOutline.
inline constexpr Color kPraiseOutline{0.16f, 0.1f, 0.3f, 1};

// Golds, from the palest to the deepest.
/// The rising "+N" of keys and rotations won.
inline constexpr Color kGainGold{1.0f, 0.93f, 0.4f, 1};
/// Reward labels: the case's rotations, the level completed.
inline constexpr Color kGold{1.0f, 0.88f, 0.35f, 1};
/// The best score over the board, and the praise words.
inline constexpr Color kBestGold{1.0f, 0.86f, 0.35f, 1};
/// The rotation glyph while rotate mode is on.
inline constexpr Color kModeOnGold{1.0f, 0.85f, 0.3f, 1};
/// The new-best emblem's words and star.
inline constexpr Color kEmblemGold{1.0f, 0.8f, 0.3f, 1};
/// The tutorial's target cells, warm on the navy board.
inline constexpr Color kTutorialGlow{1.0f, 0.75f, 0.2f, 1};
/// The best score and the keys offered on the dialogs; the revive countdown's ring.
inline constexpr Color kDialogGold{1.0f, 0.72f, 0.2f, 1};
/// The player's own entries on the leaderboard.
inline constexpr Color kRankGold{1, 0.8392157f, 0, 1};
/// The other podium scores while the player is on the podium.
inline constexpr Color kPodiumPeach{1, 0.7764706f, 0.572549f, 1};

// Warm lights and panels.
/// The rays turning behind a reward.
inline constexpr Color kRays{1, 0.95f, 0.7f, 0.9f};
/// Glows and sparkles; drawn at the opacity each needs.
inline constexpr Color kWarmGlow{1.0f, 0.9f, 0.5f, 1};
/// The plate behind the new-best cup.
inline constexpr Color kCupPlate{1.0f, 0.95f, 0.75f, 1};
/// The "Let's start!" banner.
inline constexpr Color kBannerAmber{1.0f, 0.72f, 0.25f, 1};
/// The board's panel during a new best.
inline constexpr Color kNewBestAmber{0.95f, 0.6f, 0.2f, 1};
/// The "NO MORE MOVES" banner.
inline constexpr Color kNoMovesNavy{0.2f, 0.23f, 0.42f, 1};
/// The badges of combos 1, 2 and 3 and more.
inline constexpr Color kCombo1{1.0f, 0.6f, 0.2f, 1};
inline constexpr Color kCombo2{0.6f, 0.35f, 0.9f, 1};
inline constexpr Color kCombo3{0.9f, 0.2f, 0.3f, 1};

// Blues, greys and reds.
/// Accents on the white panels: waiting rings, the offered rotation.
inline constexpr Color kSky{0.35f, 0.5f, 0.95f, 1};
/// The cup not reached yet.
inline constexpr Color kCupDark{0.55f, 0.55f, 0.65f, 1};
/// The revive countdown's track.
inline constexpr Color kRingGrey{0.85f, 0.87f, 0.93f, 1};
/// An unticked box.
inline constexpr Color kBoxGrey{0.82f, 0.84f, 0.9f, 1};
/// Check-in days still to come.
inline constexpr Color kComingTint{0.82f, 0.88f, 1, 1};
/// The name field.
inline constexpr Color kFieldTint{0.93f, 0.94f, 1, 1};
/// The player's own row under the leaderboard.
inline constexpr Color kOwnRankTint{0.9f, 0.92f, 1, 1};
/// A board cell of a game that is over.
inline constexpr Color kGameOverGrey{0.7f, 0.7f, 0.7f, 1};
/// The dot that says a check-in is waiting.
inline constexpr Color kAlertRed{0.93f, 0.2f, 0.22f, 1};
/// The rotation count's badge.
inline constexpr Color kBadgeRed{0.95f, 0.3f, 0.35f, 1};
/// The "-1" of a key spent.
inline constexpr Color kSpendRed{1, 0.4f, 0.45f, 1};

}  // namespace tenfold::palette
