#pragma once
// The process-wide event bus: every component of both scenes talks through these callbacks.
// Handlers run synchronously in the order added; raising an event with no handler does nothing.
// Components add their handlers in OnEnable and remove them in OnDisable (engine::Subscriptions).

#include <cstdint>
#include <string>

#include "engine/event.h"
#include "engine/math.h"

namespace tenfold {

class Shape;
class ShapeData;

/// A position in world (canvas) space.
using Position = engine::Vec3;

class GameEvents {
public:
    GameEvents() = delete;

    /// The game record is in GameManager::CurrentGameData and may be read.
    static inline engine::Event<> OnGameDataLoaded;
    /// Keys won from a chest or cup animation are to be added.
    static inline engine::Event<std::int64_t> OnAddKey;
    /// The dragged piece was released; try to place it.
    static inline engine::Event<> CheckIfShapeCanBePlaced;
    /// While dragging, preview which lines the piece would complete.
    static inline engine::Event<> CheckIfCanCompleteLine;
    /// The drop failed; pieces go back to the tray.
    static inline engine::Event<> MoveShapeToStartPosition;
    /// Deal new pieces into the tray.
    static inline engine::Event<> RequestNewShapes;
    /// A piece landed on the board with the top-left cell of its box there (row * 10 + column).
    static inline engine::Event<Shape*, int> OnShapeLanded;
    /// A piece was placed; the placed piece deactivates itself.
    static inline engine::Event<> SetShapeInActivate;
    /// Add points to the current score.
    static inline engine::Event<int> GetScore;
    /// A piece finished moving into the hold frame.
    static inline engine::Event<Shape*> ShapeSavedAnimationComplete;
    /// A piece went into the hold frame; deal new pieces if the tray is now empty.
    static inline engine::Event<> CheckRequestNewShapeWhenLastShapeDragToFrameStorage;
    /// While dragging, test whether the piece fits where it hovers.
    static inline engine::Event<> OnCheckShapeCanBePlacedOnGridWhenDragging;
    /// Result of that test, for the cells' highlight.
    static inline engine::Event<bool> OnNotifyShapeCanBePlacedToGridSquare;
    /// Run the game-over test.
    static inline engine::Event<> OnCheckGameOver;
    /// No piece fits anywhere: the game is over.
    static inline engine::Event<> GameOver;
    /// A tray piece was tapped in rotate mode and starts to turn (tray index).
    static inline engine::Event<int> OnClickShape;
    /// Rotate mode was switched on (true) or off (false, which undoes the turns not yet placed).
    static inline engine::Event<bool> OnRotateModeSwitched;
    /// Show the rotate icon on that piece (tray index).
    static inline engine::Event<int> OnShowShapeIcon;
    /// Hide the rotate icon on that piece (tray index).
    static inline engine::Event<int> OnHideShapeIcon;
    /// The best score is now this value; the flag is true only for the start-up announcement.
    static inline engine::Event<std::int64_t, bool> OnHighScore;
    /// Give this piece the next orientation of its group (the piece, its current definition).
    static inline engine::Event<Shape*, ShapeData*> OnRotateShape;
    /// Pieces were dealt, a piece was rotated, or rotate mode was switched.
    static inline engine::Event<> OnRotateShapeComplete;
    /// A piece placed in a rotated form; charge the rotation (always 1).
    static inline engine::Event<int> OnRotateCompleteAndRemoveKeys;
    /// A dialog opened (true) or closed (false).
    static inline engine::Event<bool> OnPopupShow;
    /// A progress chest was reached (chest name, amount).
    static inline engine::Event<const std::string&, int> OnTriggerProgressChestOpenAnimation;
    /// The progress cup was reached (amount).
    static inline engine::Event<int> OnTriggerProgressCupOpenAnimation;
    /// The best score was beaten in this game.
    static inline engine::Event<> OnNewBest;
    /// Play a named sound (name, volume, loop).
    static inline engine::Event<const std::string&, float, bool> PlaySound;
    /// The sound-effects setting changed.
    static inline engine::Event<> OnToggleSound;
    /// The music setting changed.
    static inline engine::Event<> OnToggleMusic;
    /// Show the line score floating at this position.
    static inline engine::Event<Position, int> OnShowCompleteLineScore;
    /// The rotation count changed.
    static inline engine::Event<> OnRotateChange;
    /// The key count changed.
    static inline engine::Event<> OnKeyChange;
    /// Play the animation of keys gained.
    static inline engine::Event<int> OnShowAddKeyAnimation;
    /// Play the animation of rotations gained.
    static inline engine::Event<int> OnShowAddRotateAnimation;
    /// Tutorial: show the pointing hand moving between two points.
    static inline engine::Event<Position, Position> OnShowHand;
    /// Tutorial: show the hand pulsing at one point.
    static inline engine::Event<Position> OnPunchHand;
    /// Tutorial: hide the hand.
    static inline engine::Event<> OnHideHand;
    /// Tutorial finished: show the closing banner.
    static inline engine::Event<> OnShowLetsStart;
    /// Hide the closing banner.
    static inline engine::Event<> OnHideLetsStart;
    /// Ask the player to rate the game.
    static inline engine::Event<> OnShowRatingPopup;
    /// The check-in calendar was recalculated.
    static inline engine::Event<> OnUpdateCheckinUI;
    /// Today's check-in reward was taken or became available.
    static inline engine::Event<> OnCheckinReceveChange;
    /// The revive offer is over without a revive; show the game-over result.
    static inline engine::Event<> OnReviveEnd;
    /// The revive was paid for; clear lines on the board.
    static inline engine::Event<> OnRandomEatBlockWhenReviveCompleted;
    /// Switch the board to its new-best look.
    static inline engine::Event<> OnNewBestSkin;
    /// A case was opened: the keys paid and the rotations received (the move log keeps it).
    static inline engine::Event<std::int64_t, int> OnCaseBought;
    /// The record was handed to the save's writer (what goes beside it is written now).
    static inline engine::Event<> OnGameDataWritten;
};

}  // namespace tenfold
