#pragma once
// The event bus: every component of both scenes talks through these callbacks, whose handlers
// live in the engine's session (a new engine starts with none). Handlers run synchronously in
// the order added; raising an event with no handler does nothing.
// Components add their handlers in OnEnable and remove them in OnDisable (engine::Subscriptions).

#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/session.h"
#include "ui/sound_request.h"

namespace tenfold {

class Shape;
class ShapeData;

/// A position in world (canvas) space.
using Position = engine::Vec3;

class GameEvents {
public:
    GameEvents() = delete;

    /// The game record is in GameManager::CurrentGameData and may be read.
    static inline engine::SessionEvent<struct OnGameDataLoadedTag> OnGameDataLoaded;
    /// Keys won from a chest or cup animation are to be added.
    static inline engine::SessionEvent<struct OnAddKeyTag, std::int64_t> OnAddKey;
    /// The dragged piece was released; try to place it.
    static inline engine::SessionEvent<struct CheckIfShapeCanBePlacedTag> CheckIfShapeCanBePlaced;
    /// While dragging, preview which lines the piece would complete.
    static inline engine::SessionEvent<struct CheckIfCanCompleteLineTag> CheckIfCanCompleteLine;
    /// The drop failed; pieces go back to the tray.
    static inline engine::SessionEvent<struct MoveShapeToStartPositionTag> MoveShapeToStartPosition;
    /// Deal new pieces into the tray.
    static inline engine::SessionEvent<struct RequestNewShapesTag> RequestNewShapes;
    /// A piece landed on the board with the top-left cell of its box there (row * 10 + column).
    static inline engine::SessionEvent<struct OnShapeLandedTag, Shape*, int> OnShapeLanded;
    /// A piece was placed; the placed piece deactivates itself.
    static inline engine::SessionEvent<struct SetShapeInActivateTag> SetShapeInActivate;
    /// Add points to the current score.
    static inline engine::SessionEvent<struct GetScoreTag, int> GetScore;
    /// A piece finished moving into the hold frame.
    static inline engine::SessionEvent<struct ShapeSavedAnimationCompleteTag, Shape*>
        ShapeSavedAnimationComplete;
    /// A piece went into the hold frame; deal new pieces if the tray is now empty.
    static inline engine::SessionEvent<
        struct CheckRequestNewShapeWhenLastShapeDragToFrameStorageTag>
        CheckRequestNewShapeWhenLastShapeDragToFrameStorage;
    /// While dragging, test whether the piece fits where it hovers.
    static inline engine::SessionEvent<struct OnCheckShapeCanBePlacedOnGridWhenDraggingTag>
        OnCheckShapeCanBePlacedOnGridWhenDragging;
    /// Result of that test, for the cells' highlight.
    static inline engine::SessionEvent<struct OnNotifyShapeCanBePlacedToGridSquareTag, bool>
        OnNotifyShapeCanBePlacedToGridSquare;
    /// Run the game-over test.
    static inline engine::SessionEvent<struct OnCheckGameOverTag> OnCheckGameOver;
    /// No piece fits anywhere: the game is over.
    static inline engine::SessionEvent<struct GameOverTag> GameOver;
    /// A tray piece was tapped in rotate mode and starts to turn (tray index).
    static inline engine::SessionEvent<struct OnClickShapeTag, int> OnClickShape;
    /// Rotate mode was switched on (true) or off (false, which undoes the turns not yet placed).
    static inline engine::SessionEvent<struct OnRotateModeSwitchedTag, bool> OnRotateModeSwitched;
    /// Show the rotate icon on that piece (tray index).
    static inline engine::SessionEvent<struct OnShowShapeIconTag, int> OnShowShapeIcon;
    /// Hide the rotate icon on that piece (tray index).
    static inline engine::SessionEvent<struct OnHideShapeIconTag, int> OnHideShapeIcon;
    /// The best score is now this value; the flag is true only for the start-up announcement.
    static inline engine::SessionEvent<struct OnHighScoreTag, std::int64_t, bool> OnHighScore;
    /// Give this piece the next orientation of its group (the piece, its current definition).
    static inline engine::SessionEvent<struct OnRotateShapeTag, Shape*, ShapeData*> OnRotateShape;
    /// Pieces were dealt, a piece was rotated, or rotate mode was switched.
    static inline engine::SessionEvent<struct OnRotateShapeCompleteTag> OnRotateShapeComplete;
    /// A piece placed in a rotated form; charge the rotation (always 1).
    static inline engine::SessionEvent<struct OnRotateCompleteAndRemoveKeysTag, int>
        OnRotateCompleteAndRemoveKeys;
    /// A dialog opened (true) or closed (false).
    static inline engine::SessionEvent<struct OnPopupShowTag, bool> OnPopupShow;
    /// A progress chest was reached (chest name, amount).
    static inline engine::SessionEvent<struct OnTriggerProgressChestOpenAnimationTag,
                                       const std::string&, int>
        OnTriggerProgressChestOpenAnimation;
    /// The progress cup was reached (amount).
    static inline engine::SessionEvent<struct OnTriggerProgressCupOpenAnimationTag, int>
        OnTriggerProgressCupOpenAnimation;
    /// The best score was beaten in this game.
    static inline engine::SessionEvent<struct OnNewBestTag> OnNewBest;
    /// Play a named sound (name, volume, loop).
    static inline PlaySoundRequest PlaySound;
    /// The sound-effects setting changed.
    static inline engine::SessionEvent<struct OnToggleSoundTag> OnToggleSound;
    /// The music setting changed.
    static inline engine::SessionEvent<struct OnToggleMusicTag> OnToggleMusic;
    /// Show the line score floating at this position.
    static inline engine::SessionEvent<struct OnShowCompleteLineScoreTag, Position, int>
        OnShowCompleteLineScore;
    /// The rotation count changed.
    static inline engine::SessionEvent<struct OnRotateChangeTag> OnRotateChange;
    /// The key count changed.
    static inline engine::SessionEvent<struct OnKeyChangeTag> OnKeyChange;
    /// Play the animation of keys gained.
    static inline engine::SessionEvent<struct OnShowAddKeyAnimationTag, int> OnShowAddKeyAnimation;
    /// Play the animation of rotations gained.
    static inline engine::SessionEvent<struct OnShowAddRotateAnimationTag, int>
        OnShowAddRotateAnimation;
    /// Tutorial: show the pointing hand moving between two points.
    static inline engine::SessionEvent<struct OnShowHandTag, Position, Position> OnShowHand;
    /// Tutorial: show the hand pulsing at one point.
    static inline engine::SessionEvent<struct OnPunchHandTag, Position> OnPunchHand;
    /// Tutorial: hide the hand.
    static inline engine::SessionEvent<struct OnHideHandTag> OnHideHand;
    /// Tutorial finished: show the closing banner.
    static inline engine::SessionEvent<struct OnShowLetsStartTag> OnShowLetsStart;
    /// Hide the closing banner.
    static inline engine::SessionEvent<struct OnHideLetsStartTag> OnHideLetsStart;
    /// Ask the player to rate the game.
    static inline engine::SessionEvent<struct OnShowRatingPopupTag> OnShowRatingPopup;
    /// The check-in calendar was recalculated.
    static inline engine::SessionEvent<struct OnUpdateCheckinUITag> OnUpdateCheckinUI;
    /// Today's check-in reward was taken or became available.
    static inline engine::SessionEvent<struct OnCheckinReceveChangeTag> OnCheckinReceveChange;
    /// The revive offer is over without a revive; show the game-over result.
    static inline engine::SessionEvent<struct OnReviveEndTag> OnReviveEnd;
    /// The revive was paid for; clear lines on the board.
    static inline engine::SessionEvent<struct OnRandomEatBlockWhenReviveCompletedTag>
        OnRandomEatBlockWhenReviveCompleted;
    /// Switch the board to its new-best look.
    static inline engine::SessionEvent<struct OnNewBestSkinTag> OnNewBestSkin;
    /// A case was opened: the keys paid and the rotations received (the move log keeps it).
    static inline engine::SessionEvent<struct OnCaseBoughtTag, std::int64_t, int> OnCaseBought;
    /// The record was handed to the save's writer (what goes beside it is written now).
    static inline engine::SessionEvent<struct OnGameDataWrittenTag> OnGameDataWritten;
};

}  // namespace tenfold
