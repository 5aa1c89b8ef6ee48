#pragma once
// Names of the generated sprites, for scene builders: `Image` sprites are looked up by these.
// Sprites with a nine-slice border (board, hold frames, pill buttons, panel) are drawn sliced:
// their corners keep their size when a rectangle stretches them.

#include <array>
#include <string_view>

namespace tenfold::content::sprites {

// Blocks: the four clearing colours, the rest of the block palette, a white block to tint (the
// clearing animation) and the grey of a piece that fits nowhere.
inline constexpr std::string_view kBlockRed = "block_red";
inline constexpr std::string_view kBlockGreen = "block_green";
inline constexpr std::string_view kBlockViolet = "block_violet";
inline constexpr std::string_view kBlockCyan = "block_cyan";
inline constexpr std::string_view kBlockBlue = "block_blue";
inline constexpr std::string_view kBlockOrange = "block_orange";
inline constexpr std::string_view kBlockYellow = "block_yellow";
inline constexpr std::string_view kBlockPink = "block_pink";
inline constexpr std::string_view kBlockWhite = "block_white";
inline constexpr std::string_view kBlockGrey = "block_grey";

// The board: empty well, hover mark (the held piece fits), line preview mark, the board's
// nine-slice panel and the hold frame.
inline constexpr std::string_view kCellEmpty = "cell_empty";
inline constexpr std::string_view kCellHover = "cell_hover";
inline constexpr std::string_view kCellLinePreview = "cell_line_preview";
inline constexpr std::string_view kBoard = "board";
inline constexpr std::string_view kHoldFrame = "hold_frame";
inline constexpr std::string_view kHoldFrameHover = "hold_frame_hover";

// Buttons (nine-slice pills and round buttons) in their three looks.
inline constexpr std::string_view kButtonNormal = "button_normal";
inline constexpr std::string_view kButtonPressed = "button_pressed";
inline constexpr std::string_view kButtonDisabled = "button_disabled";
inline constexpr std::string_view kButtonBlueNormal = "button_blue_normal";
inline constexpr std::string_view kButtonBluePressed = "button_blue_pressed";
inline constexpr std::string_view kButtonRoundNormal = "button_round_normal";
inline constexpr std::string_view kButtonRoundPressed = "button_round_pressed";
inline constexpr std::string_view kButtonRoundDisabled = "button_round_disabled";

// Icons: coloured stickers and white glyphs for buttons.
inline constexpr std::string_view kIconKey = "icon_key";
inline constexpr std::string_view kIconRotation = "icon_rotation";
inline constexpr std::string_view kIconChestClosed = "icon_chest_closed";
inline constexpr std::string_view kIconChestOpen = "icon_chest_open";
inline constexpr std::string_view kIconCup = "icon_cup";
inline constexpr std::string_view kIconStar = "icon_star";
inline constexpr std::string_view kIconStarEmpty = "icon_star_empty";
inline constexpr std::string_view kIconHand = "icon_hand";
inline constexpr std::string_view kIconPodium = "icon_podium";
inline constexpr std::string_view kIconGear = "icon_gear";
inline constexpr std::string_view kIconPlay = "icon_play";
inline constexpr std::string_view kIconHome = "icon_home";
inline constexpr std::string_view kIconRestart = "icon_restart";
inline constexpr std::string_view kIconSound = "icon_sound";
inline constexpr std::string_view kIconSoundOff = "icon_sound_off";
inline constexpr std::string_view kIconMusic = "icon_music";
inline constexpr std::string_view kIconMusicOff = "icon_music_off";
inline constexpr std::string_view kIconClose = "icon_close";

// Effects and plain surfaces. `dim` is black at 60 % (a layer behind popups), `white` a plain
// square to tint, `panel` a soft white nine-slice card, `ring` a countdown ring for radial fill,
// `bar_back`/`bar_fill` the progress bar, `background` the screen's vertical gradient.
inline constexpr std::string_view kLightRays = "light_rays";
inline constexpr std::string_view kGlow = "glow";
inline constexpr std::string_view kSparkle = "sparkle";
inline constexpr std::string_view kDim = "dim";
inline constexpr std::string_view kWhite = "white";
inline constexpr std::string_view kPanel = "panel";
inline constexpr std::string_view kRing = "ring";
inline constexpr std::string_view kBarBack = "bar_back";
inline constexpr std::string_view kBarFill = "bar_fill";
inline constexpr std::string_view kBackground = "background";

/// Every sprite the atlas holds.
inline constexpr std::array kAll = {
    kBlockRed,
    kBlockGreen,
    kBlockViolet,
    kBlockCyan,
    kBlockBlue,
    kBlockOrange,
    kBlockYellow,
    kBlockPink,
    kBlockWhite,
    kBlockGrey,
    kCellEmpty,
    kCellHover,
    kCellLinePreview,
    kBoard,
    kHoldFrame,
    kHoldFrameHover,
    kButtonNormal,
    kButtonPressed,
    kButtonDisabled,
    kButtonBlueNormal,
    kButtonBluePressed,
    kButtonRoundNormal,
    kButtonRoundPressed,
    kButtonRoundDisabled,
    kIconKey,
    kIconRotation,
    kIconChestClosed,
    kIconChestOpen,
    kIconCup,
    kIconStar,
    kIconStarEmpty,
    kIconHand,
    kIconPodium,
    kIconGear,
    kIconPlay,
    kIconHome,
    kIconRestart,
    kIconSound,
    kIconSoundOff,
    kIconMusic,
    kIconMusicOff,
    kIconClose,
    kLightRays,
    kGlow,
    kSparkle,
    kDim,
    kWhite,
    kPanel,
    kRing,
    kBarBack,
    kBarFill,
    kBackground,
};

}  // namespace tenfold::content::sprites
