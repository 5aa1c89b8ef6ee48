#pragma once
// The 10 x 10 board: lays out its cells from a template, restores them from the record, and
// runs the rules: the drop, line completion and clearing, the fit notice and line preview while
// dragging, the tray check, the game-over test and the board's share of the tutorial.

#include <array>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/session.h"

namespace tenfold {

class ClearEffects;
class ComboController;
class FrameStorageShape;
class GridIndicator;
class GridSquare;
class PraiseWord;
class Shape;
class ShapeStorage;

class Grid final : public engine::Component {
public:
    ShapeStorage* shapeStorage = nullptr;
    int columns = 10;
    int rows = 10;
    /// The cell template (a node with a GridSquare), copied 100 times.
    engine::Prefab gridSquare;
    FrameStorageShape* frameStorageShape = nullptr;
    /// Told of every drop that completes lines; may be absent.
    ComboController* comboController = nullptr;
    /// The sweep, sparks and shake of a clear; may be absent.
    ClearEffects* clearEffects = nullptr;
    /// The word of praise for big clears and combos; may be absent.
    PraiseWord* praiseWord = nullptr;
    /// The rotate button, a tutorial pointer target.
    engine::Node* rotateButton = nullptr;
    /// Centre of the tutorial's target cells.
    static inline engine::SessionValue<engine::Vec3, struct TutorialTargetPositionTag>
        TUTORIAL_TARGER_POSITION_GRID;
    /// Position of cell 0 (computed).
    engine::Vec2 startPosition{0, 0};
    engine::Vec2 gridSquareSize{100, 100};
    float squareScale = 0.5f;
    float everySquareOffset = 0;
    bool newBestInSession = false;
    /// The clearing colours: red, green, violet, cyan.
    std::vector<engine::Color> defaultCompleteColors = {
        {1, 0.2311321f, 0.2742461f, 1},
        {0.2313725f, 1, 0.2852896f, 1},
        {0.8983217f, 0.2313725f, 1, 1},
        {0.1556604f, 1, 1, 1},
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Layout.
    /// Builds the board from the record (or the tutorial's step) and deals or restores the tray.
    void GenerateGrid();
    void CreateGrid();
    void CalculateStartPosition();
    void ResizeGridSquare();
    void SpawnGridSquares();
    void SetGridSquarePositions();
    void RestoreGridSquareState();
    /// From now on cleared cells show the new-best effect.
    void OnNewBestSkin() { newBestInSession = true; }

    // Rules.
    /// The drop of the released piece.
    void CheckIfShapeCanBePlaced();
    /// The line preview while dragging.
    void CheckIfCanCompleteLine();
    /// The fit notice for the cells' hover look.
    void OnCheckShapeCanBePlacedOnGridWhenDragging();
    /// Re-tests the tray after a deal, a turn or a rotate-mode switch.
    void OnRotateShapeComplete() { CheckValidShape(); }
    /// Greys the board and raises GameOver when nothing fits.
    void OnCheckGameOver();
    /// Deals when the last tray piece went into the hold frame.
    void CheckRequestNewShapeWhenLastShapeDragToFrameStorage();
    /// Clears, scores and reports the complete lines; returns the line bonus.
    int CheckOnCompleteLine();
    /// Clears the complete lines among the given ones; returns how many there were.
    int CheckIfSquaresAreCompleted(const std::vector<std::array<int, 10>>& lines);
    /// (placeable, stuck) over the four pieces, setting each one's look.
    std::pair<int, int> CheckValidShape();
    /// Whether the piece fits somewhere on the board.
    bool CheckIfShapeCanBePlaceOnGrid(const Shape& currentShape) const;
    /// Every position of a box on the board, left to right then top to bottom.
    std::vector<std::vector<int>> GetAllSquaresCombination(int boxColumns, int boxRows) const;
    /// Greys the occupied cells together.
    void RunAnimationGridSquareWhenGameOver();

    // Revive.
    /// Three adjacent parallel lines to clear; never the last row or column.
    struct RandomLine {
        bool rows = false;
        int first = 0;
        int second = 0;
        int third = 0;
    };
    /// The paid revive: clear lines so the game can go on.
    void OnRandomEatBlockWhenReviveCompleted() { EatBlock(); }
    /// Undoes the grey, clears three random adjacent lines unscored, then tests for game over.
    void EatBlock();
    /// Rows or columns with equal chance, starting at 0 to 10 - NUMBER_LINE_EAT_WHEN_REVIVE - 1.
    static RandomLine GetRandomLine();
    /// Points the tutorial hand for the current step.
    void TriggerShowHandTutorial();
    /// The tutorial's step change after a wait.
    engine::Routine TutorialNextStep(float waitingTime);

    /// The cells in index order.
    const std::vector<GridSquare*>& Squares() const { return _gridSquares; }
    /// Distance from one cell to the next (computed).
    engine::Vec2 Offset() const { return _offset; }
    /// The bonus for completing n lines with one drop.
    static int LineBonus(int n);

private:
    std::vector<bool>& GridStatus() const;
    int CountSelectedFree(const Shape& piece) const;
    int CountRestingTrayPieces() const;
    bool FrameOccupied() const;
    bool FrameIsShapeEnter() const;
    std::vector<std::array<int, 10>> Lines() const;
    void FillFreeCells(std::array<bool, 100>& free) const;
    static bool Fits(const Shape& shape, const std::array<bool, 100>& free);

    std::vector<GridSquare*> _gridSquares;
    GridIndicator* _gridIndicator = nullptr;
    engine::Vec2 _offset{0, 0};
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
