#pragma once
// The game's text sizes in canvas units (bold unless said), smallest first, named by what
// they set.

namespace tenfold::text_size {

/// The cup's "Level N Complete !", which lands at three times its size.
inline constexpr float kLevelComplete = 24;
/// The leaderboard's note of games still waiting to be posted.
inline constexpr float kFootnote = 30;
/// The keys on the home case's bar.
inline constexpr float kBarLabel = 32;
/// The case button's key price; the name rule under the name field.
inline constexpr float kHint = 34;
/// A check-in day's keys; the case's rotations.
inline constexpr float kSmallLabel = 36;
/// A check-in day's number, a podium name, a dialog's second line, the motion switch.
inline constexpr float kLabel = 38;
/// The check-in countdown's caption, the "no video" message.
inline constexpr float kCaption = 40;
/// A podium score, the rating reasons' question.
inline constexpr float kNote = 42;
/// The leaderboard's rows and message, the rating's offer, the rotation count.
inline constexpr float kBody = 44;
/// The smaller buttons (watch a video, no thanks), the rating reasons, the home motto.
inline constexpr float kSmallButton = 46;
/// "BEST" and "SCORE" on the result.
inline constexpr float kHeading = 48;
/// The tutorial's instruction.
inline constexpr float kInstruction = 50;
/// The dialogs' buttons, the name typed, "LOADING".
inline constexpr float kButton = 52;
/// The calendar's title, the best score over the board, the video request's words, name OK.
inline constexpr float kLargeLabel = 56;
/// The key counter, the "+" buttons, the revive buttons; the rating's keys and its reasons'
/// title.
inline constexpr float kCounter = 60;
/// A rising gain, "COMBO", "YOUR NAME".
inline constexpr float kGain = 64;
/// The longer dialog titles (leaderboard, rating, more rotations).
inline constexpr float kLongTitle = 68;
/// The dialog titles; the check-in countdown, the combo's score, a key spent.
inline constexpr float kTitle = 72;
/// "NO MORE MOVES", "NO VIDEO".
inline constexpr float kNotice = 76;
/// The end of a game's titles; the score a clear adds.
inline constexpr float kDialogTitle = 84;
/// The amount a video offer pays.
inline constexpr float kAmount = 90;
/// The best score on the result.
inline constexpr float kResultBest = 92;
/// "Let's start!".
inline constexpr float kBanner = 110;
/// The result's score, "NEW BEST!", the combo's number.
inline constexpr float kHeadline = 120;
/// The score over the board.
inline constexpr float kScore = 130;
/// The praise words.
inline constexpr float kPraise = 132;
/// The revive countdown.
inline constexpr float kCountdown = 160;
/// The game's name on the home screen.
inline constexpr float kDisplay = 170;

}  // namespace tenfold::text_size
