/*
 * Runs the ten by ten board: it builds the cells, decides whether a released piece lands, clears
 * full lines and finds the end of the game. Game events subscribed in OnEnable drive it, and
 * GenerateGrid has to build the cells before the other handlers have a board to work on. A release
 * goes through CheckIfShapeCanBePlaced, CheckOnCompleteLine and OnCheckGameOver in that order.
 * Occupancy is kept twice, as SquareOccupied on each cell and as gridStatus in the game record, so
 * code that changes one must change the other. During the tutorial a flag on each cell limits
 * where pieces may go, and the TutorialNextStep routine moves from step to step.
 */
#include "board/grid.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "board/board_sound.h"
#include "board/clear_effects.h"
#include "board/frame_storage_shape.h"
#include "board/grid_indicator.h"
#include "board/grid_square.h"
#include "board/shape.h"
#include "board/shape_data.h"
#include "board/shape_storage.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "platform/platform.h"
#include "session/combo_controller.h"
#include "session/praise_word.h"
#include "session/tutorial_utils.h"

namespace tenfold {
namespace {

// The rules below count in tens directly (index / 10 is the row, index % 10 the column), while
// columns and rows steer only layout and spawning. Changing those two alone would break the index
// arithmetic.
constexpr int kCells = 100;

bool TutorialDone() {
    return GameManager::CurrentGameData().isTutorialDone;
}
int TutorialStep() {
    return GameManager::CurrentGameData().currentTutorialStep;
}

}  // namespace

// The result may be null; Lines and GetAllSquaresCombination then use a default GridIndicator of
// their own.
void Grid::Awake() {
    _gridIndicator = GetNode().GetComponent<GridIndicator>();
}

// Each handler captures this, so OnDisable has to drop them all, or an event would still reach a
// disabled board.
void Grid::OnEnable() {
    _subscriptions.Add(GameEvents::OnCheckGameOver, [this] { OnCheckGameOver(); });
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { GenerateGrid(); });
    _subscriptions.Add(GameEvents::CheckIfShapeCanBePlaced, [this] { CheckIfShapeCanBePlaced(); });
    _subscriptions.Add(GameEvents::CheckIfCanCompleteLine, [this] { CheckIfCanCompleteLine(); });
    _subscriptions.Add(GameEvents::OnCheckShapeCanBePlacedOnGridWhenDragging,
                       [this] { OnCheckShapeCanBePlacedOnGridWhenDragging(); });
    _subscriptions.Add(GameEvents::OnRotateShapeComplete, [this] { OnRotateShapeComplete(); });
    _subscriptions.Add(GameEvents::CheckRequestNewShapeWhenLastShapeDragToFrameStorage,
                       [this] { CheckRequestNewShapeWhenLastShapeDragToFrameStorage(); });
    _subscriptions.Add(GameEvents::OnNewBestSkin, [this] { OnNewBestSkin(); });
    _subscriptions.Add(GameEvents::OnRandomEatBlockWhenReviveCompleted,
                       [this] { OnRandomEatBlockWhenReviveCompleted(); });
}

void Grid::OnDisable() {
    _subscriptions.Clear();
}

// Returns a reference into the current record: writing through it changes the record in memory,
// and SaveGridStatus is still called to store it.
std::vector<bool>& Grid::GridStatus() const {
    return GameManager::CurrentGameData().gridStatus;
}

// Indexed by the number of lines cleared in one drop and clamped to the table: 3 lines give 100, 7
// give 500 like 5, and 0 gives nothing.
int Grid::LineBonus(int n) {
    static constexpr int kBonus[] = {0, 30, 50, 100, 250, 500};
    return kBonus[std::clamp(n, 0, 5)];
}

// --- layout ---

void Grid::GenerateGrid() {
    // Runs on every load of game data, so the revive flag starts afresh with each one.
    GameData& data = GameManager::CurrentGameData();
    data.isGetReviveInCurSession = false;
    if (data.isTutorialDone) {
        if (data.gridStatus.size() != static_cast<std::size_t>(kCells)) {
            platform::GetLog().Error("Board of the record has " +
                                     std::to_string(data.gridStatus.size()) +
                                     " cells; starting from an empty board");
            // A record of the wrong size is replaced before CreateGrid, whose last step copies
            // gridStatus into the cells.
            data.GenerateEmptyGrid();
        }
        CreateGrid();
        if (shapeStorage) shapeStorage->NewShapes();
        return;
    }
    // The step's board has to be in the record before CreateGrid reads it, and the hand comes last
    // because it points at placed cells and pieces.
    TutorialUtils::GenerateGrid(data.currentTutorialStep);
    CreateGrid();
    if (data.currentTutorialStep == 1 && shapeStorage) shapeStorage->NewShapes();
    TriggerShowHandTutorial();
}

// The order matters: resizing alters the template, so it must precede spawning, and positions are
// computed from the size and scale of the first spawned cell.
void Grid::CreateGrid() {
    CalculateStartPosition();
    ResizeGridSquare();
    SpawnGridSquares();
    SetGridSquarePositions();
    RestoreGridSquareState();
}

// Finds the centre of the top left cell so that the board is centred on its node. With 10 columns,
// cells 96 wide and gaps of 4, x is 48 - (480 + 18) = -450, and the last column lands at -450 + 9
// * 100 = 450. This holds while a cell's size times its scale equals gridSquareSize.
void Grid::CalculateStartPosition() {
    const float w = gridSquareSize.x, h = gridSquareSize.y, g = everySquareOffset;
    const float c = static_cast<float>(columns), r = static_cast<float>(rows);
    startPosition.x = w * 0.5f - (w * (c * 0.5f) + g * ((c - 1) * 0.5f));
    startPosition.y = h * (r * 0.5f) + g * ((r - 1) * 0.5f) - h * 0.5f;
}

void Grid::ResizeGridSquare() {
    if (!gridSquare) return;
    // The template is a build function: resizing it means sizing what it builds.
    auto build = gridSquare.build;
    // The size and the former build function are captured by value, so the stored function depends
    // neither on this nor on itself. A later change of gridSquareSize reaches the template only
    // when this method runs again.
    const engine::Vec2 size = gridSquareSize;
    gridSquare.build = [build, size](engine::Node& root) {
        build(root);
        root.transform.size = size;
        for (std::size_t i = 0; i < root.ChildCount(); ++i) root.Child(i).transform.size = size;
    };
}

void Grid::SpawnGridSquares() {
    if (!_gridSquares.empty() || !gridSquare) return;  // built once per scene load
    engine::Node& board = GetNode();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Cells are numbered row by row, so row 2, column 3 is 23. _gridSquares is filled in
            // the same order, which lets a board index serve directly as a position in it.
            const int index = r * columns + c;
            engine::Node& copy = GetEngine().Instantiate(gridSquare, board);
            copy.SetName("Square" + std::to_string(index));
            GridSquare* square = copy.GetComponent<GridSquare>();
            if (!square) square = &copy.AddComponent<GridSquare>();
            _gridSquares.push_back(square);
            square->SquareIndex = index;
            copy.transform.localScale = {squareScale, squareScale, squareScale};
            square->SetImage(index % 2 == 0);
        }
    }
}

// The step between cells is the gap plus the scaled cell size. Index 23 goes 3 steps right and 2
// steps down from the start, y falling as rows grow.
void Grid::SetGridSquarePositions() {
    if (_gridSquares.empty()) return;
    const engine::Node& first = _gridSquares.front()->GetNode();
    _offset = {everySquareOffset + first.transform.size.x * first.transform.localScale.x,
               everySquareOffset + first.transform.size.y * first.transform.localScale.y};
    for (std::size_t k = 0; k < _gridSquares.size(); ++k) {
        const int c = static_cast<int>(k) % columns, r = static_cast<int>(k) / columns;
        _gridSquares[k]->GetNode().transform.localPosition = {
            startPosition.x + static_cast<float>(c) * _offset.x,
            startPosition.y - static_cast<float>(r) * _offset.y, 0};
    }
}

void Grid::RestoreGridSquareState() {
    const std::vector<bool>& status = GridStatus();
    const bool done = TutorialDone();
    const int step = TutorialStep();
    // The shorter of the two lengths bounds the loop, so a record and a board of different sizes
    // cannot be read past their ends.
    const std::size_t n = std::min(status.size(), _gridSquares.size());
    for (std::size_t i = 0; i < n; ++i) {
        GridSquare& square = *_gridSquares[i];
        if (status[i]) {
            square.ActivateSquare();
            square.TutorialProccessingCanPlace = false;
        } else if (!done) {
            square.TutorialProccessingCanPlace =
                TutorialUtils::PositionCanPlaceShapeInTutotial(step, static_cast<int>(i));
        }
        // The words say "drag onto the glowing cells": the targets glow, except in the last
        // step, where every cell takes the piece and the hold frame is the lesson.
        square.SetTutorialGlow(!done && step < 5 && !status[i] &&
                               square.TutorialProccessingCanPlace);
    }
}

// --- rules ---

std::vector<std::array<int, 10>> Grid::Lines() const {
    GridIndicator fallback;
    const GridIndicator& indicator = _gridIndicator ? *_gridIndicator : fallback;
    const auto all = indicator.AllLines();
    return {all.begin(), all.end()};
}

// Counts the free cells selected under this piece. Callers compare the count with
// TotalSquareNumber: equality means that every square of the piece has a cell of its own to land
// on.
int Grid::CountSelectedFree(const Shape& piece) const {
    int count = 0;
    for (const GridSquare* square : _gridSquares)
        count += square->Selected && !square->SquareOccupied && square->IsCoveredBy(piece.GetNode())
                     ? 1
                     : 0;
    return count;
}

// Tells whether the tray is used up: zero leads to a request for new pieces. The piece in the hold
// frame is left out, so holding one does not delay the next tray.
int Grid::CountRestingTrayPieces() const {
    int count = 0;
    if (!shapeStorage) return 0;
    // A piece still travelling back or into the frame is not used up yet.
    for (const Shape* piece : shapeStorage->shapeList)
        if (!piece->IsShapeSaved && (piece->IsOnStartPosition() || piece->IsTravelling()) &&
            piece->IsAnyOfShapeSquareActive())
            ++count;
    return count;
}

// Without a frame both this and FrameIsShapeEnter answer false, so a release then never parks a
// piece.
bool Grid::FrameOccupied() const {
    return frameStorageShape && frameStorageShape->FrameOccupied;
}

bool Grid::FrameIsShapeEnter() const {
    return frameStorageShape && frameStorageShape->IsShapeEnter;
}

// Handles the release of the selected piece, which lands, goes to the hold frame or returns to its
// start. Nothing changes when no piece is selected.
void Grid::CheckIfShapeCanBePlaced() {
    const bool done = TutorialDone();
    Shape* shape = shapeStorage ? shapeStorage->GetCurrentSelectedShape() : nullptr;
    std::vector<int> candidates;
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = minX, maxY = maxX;
    for (GridSquare* square : _gridSquares) {
        // Only the cells under the released piece count: one travelling back covers others.
        if ((done || square->TutorialProccessingCanPlace) && square->Selected &&
            !square->SquareOccupied && !square->IsDeactivating && shape &&
            square->IsCoveredBy(shape->GetNode())) {
            candidates.push_back(square->SquareIndex);
            // The selection is used up as cells are collected, whether or not the piece lands, so
            // it cannot count again for the next release.
            square->Selected = false;
            const engine::Vec3 p = square->GetNode().WorldPosition();
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    if (!shape) return;

    // A piece lands whole or not at all: four squares over three usable cells are refused. It is
    // then parked if it hovers over a free frame and the tutorial is done or at step 5; otherwise
    // it moves back.
    if (shape->TotalSquareNumber != static_cast<int>(candidates.size())) {
        if (FrameIsShapeEnter() && !FrameOccupied()) {
            if (done) {
                shape->MoveShapeToFrameStoragePosition();
                return;
            }
            if (TutorialStep() == 5) {
                shape->MoveShapeToFrameStoragePosition();
                GameEvents::OnShowLetsStart();
                // From step 5 the routine raises the step to 6, which ends the tutorial after the
                // wait.
                StartRoutine(TutorialNextStep(2.5f));
                return;
            }
        } else if (!done) {
            CheckIfCanCompleteLine();
        }
        GameEvents::MoveShapeToStartPosition();
        PlayBoardSound("MoveBack");
        CheckValidShape();
        return;
    }

    shape->OnShapeRotateCanPlaceInGrid();
    GameEvents::GetScore(shape->TotalSquareNumber);
    PlayBoardSound("Move");
    std::vector<bool>& status = GridStatus();
    // Cell and record are marked together, because the line check reads SquareOccupied while the
    // save below stores gridStatus.
    for (int index : candidates) {
        _gridSquares[index]->ActivateSquare();
        if (index < static_cast<int>(status.size())) status[index] = true;
    }
    const int remaining = CountRestingTrayPieces();
    // Finds the top left corner of the box around the landed cells. Cells 24 and 33 give row 2 and
    // column 3, so 23 is reported although the piece does not cover it.
    int top = 9, left = 9;
    for (int index : candidates) {
        top = std::min(top, index / 10);
        left = std::min(left, index % 10);
    }
    GameEvents::OnShapeLanded(shape, top * 10 + left);
    GameEvents::SetShapeInActivate();
    // The frame's own piece has left it; a frame left "occupied" would refuse every piece.
    if (shape->IsShapeSaved) {
        shape->GetNode().SetActive(false);
        if (frameStorageShape) frameStorageShape->FrameOccupied = false;
    }
    // The new tray is requested before CheckOnCompleteLine runs its game over check. Run on an
    // empty tray, that check would find nothing placeable and nothing stuck, which counts as the
    // end of the game.
    if (remaining == 0) {
        if (done)
            GameEvents::RequestNewShapes();
        else
            StartRoutine(TutorialNextStep(1.5f));
    }
    GameManager::SaveGridStatus(status);
    if (shapeStorage) shapeStorage->SaveShapes();

    const int bonus = CheckOnCompleteLine();
    // The bonus appears midway between the outermost cell centres of the piece: x from 100 to 300
    // gives 200.
    if (bonus != 0)
        GameEvents::OnShowCompleteLineScore({(minX + maxX) * 0.5f, (minY + maxY) * 0.5f, 0}, bonus);
}

// Scores the lines completed by a drop and returns their bonus, 0 for none. The combo is updated
// first because the praise word takes curCombo as it stands after this clear.
int Grid::CheckOnCompleteLine() {
    const int n = CheckIfSquaresAreCompleted(Lines());
    int bonus = 0;
    if (n >= 1) {
        if (comboController) comboController->OnCompleteLine();
        // After the combo's badge, before any chest the points may open.
        if (praiseWord)
            praiseWord->OnLinesCleared(n, comboController ? comboController->curCombo : 1);
        bonus = LineBonus(n);
        GameEvents::GetScore(bonus);
    }
    // Checked after the clearing, since freed cells may give room to a piece that was stuck.
    OnCheckGameOver();
    return bonus;
}

int Grid::CheckIfSquaresAreCompleted(const std::vector<std::array<int, 10>>& lines) {
    // All full lines are gathered before any cell is freed. A row and a column completed together
    // share a cell, and freeing the row at once would make the column look incomplete.
    std::vector<const std::array<int, 10>*> complete;
    for (const auto& line : lines) {
        const bool full = std::all_of(line.begin(), line.end(), [this](int i) {
            return i >= 0 && i < static_cast<int>(_gridSquares.size()) &&
                   _gridSquares[i]->SquareOccupied;
        });
        if (full) complete.push_back(&line);
    }
    engine::Color color = engine::Color::White();
    if (!defaultCompleteColors.empty()) {
        const int count = static_cast<int>(defaultCompleteColors.size());
        // One colour serves all lines of the drop. The draw happens even when no line is full, so
        // moving it under a condition would shift the later draws of a seeded game.
        color =
            defaultCompleteColors[std::clamp(platform::GetRandom().Range(0, count), 0, count - 1)];
    }
    std::vector<bool>& status = GridStatus();
    auto& tweens = GetEngine().Tweens();
    if (clearEffects && !complete.empty()) {
        std::vector<std::array<engine::Vec2, 10>> centres(complete.size());
        for (std::size_t l = 0; l < complete.size(); ++l)
            for (std::size_t c = 0; c < 10; ++c) {
                const int i = (*complete[l])[c];
                if (i >= 0 && i < static_cast<int>(_gridSquares.size()))
                    centres[l][c] = _gridSquares[i]->GetNode().WorldPosition().XY();
            }
        clearEffects->OnLinesCleared(centres, color);
    }
    for (const auto* line : complete) {
        // Each line has its own sequence, with every cell inserted at time 0 so that the whole
        // line animates together.
        engine::Sequence together = tweens.NewSequence();
        for (int i : *line) {
            _gridSquares[i]->DeactivateAnimation(color);
            together.Insert(0, _gridSquares[i]->HideActiveImageAnimation(newBestInSession));
        }
        // The cells are freed in flags and record without waiting for the animation, so the game
        // over check that follows already sees the room.
        for (int i : *line) {
            _gridSquares[i]->Selected = false;
            _gridSquares[i]->SquareOccupied = false;
            if (i < static_cast<int>(status.size())) status[i] = false;
        }
    }
    return static_cast<int>(complete.size());
}

// Sends the answer both ways, true when the dragged piece would fit where it hovers and false when
// it would not, so listeners can also undo their cue.
void Grid::OnCheckShapeCanBePlacedOnGridWhenDragging() {
    Shape* shape = shapeStorage ? shapeStorage->GetCurrentSelectedShape() : nullptr;
    if (shape)
        GameEvents::OnNotifyShapeCanBePlacedToGridSquare(shape->TotalSquareNumber ==
                                                         CountSelectedFree(*shape));
}

void Grid::CheckIfCanCompleteLine() {
    Shape* shape = shapeStorage ? shapeStorage->GetCurrentSelectedShape() : nullptr;
    if (!shape) return;
    const int count = CountSelectedFree(*shape);
    const auto lines = Lines();
    // All highlights go off before any comes on. Rows and columns share cells, so a single mixed
    // pass could darken a cell that a full line had just lit.
    for (const auto& line : lines)
        for (int i : line) _gridSquares[i]->OnShowCanCompleteLineImage(false);
    if (shape->TotalSquareNumber != count) return;
    for (const auto& line : lines) {
        const bool full = std::all_of(line.begin(), line.end(), [this](int i) {
            // Hovered cells count as filled here: nine occupied cells and one under the piece
            // light the line before the drop.
            return _gridSquares[i]->IsGridSquareOccupiedOrHovering();
        });
        if (full)
            for (int i : line) _gridSquares[i]->OnShowCanCompleteLineImage(true);
    }
}

void Grid::FillFreeCells(std::array<bool, 100>& free) const {
    // Starts with nothing free, so positions without a cell on the board stay blocked.
    free.fill(false);
    const bool done = TutorialDone();
    const std::size_t n = std::min<std::size_t>(_gridSquares.size(), free.size());
    // Cells still in their clearing animation count as free.
    for (std::size_t i = 0; i < n; ++i)
        free[i] =
            done ? !_gridSquares[i]->SquareOccupied : _gridSquares[i]->TutorialProccessingCanPlace;
}

// Tries the piece's box at each position on the board, in its present orientation, and stops at
// the first where every square has a free cell. A box of 2 rows and 3 columns runs from origin 0
// to origin 87.
bool Grid::Fits(const Shape& shape, const std::array<bool, 100>& free) {
    const ShapeData* data = shape.CurrentShapeData;
    if (!data || data->rows < 1 || data->columns < 1 || data->rows > 10 || data->columns > 10)
        return false;
    // Cell offsets inside the box, as board index steps.
    int steps[100];
    int count = 0;
    // Squares at (0,0), (1,0) and (1,1) become the steps 0, 10 and 11; added to origin 23 they are
    // cells 23, 33 and 34. The size limits above keep the count within the array's 100 entries.
    for (int r = 0; r < data->rows; ++r)
        for (int c = 0; c < data->columns; ++c)
            if (data->At(r, c)) steps[count++] = r * 10 + c;
    // A shape without squares must be refused here, as the search below would accept it at the
    // first origin.
    if (count == 0) return false;
    for (int top = 0; top + data->rows <= 10; ++top) {
        for (int left = 0; left + data->columns <= 10; ++left) {
            const int origin = top * 10 + left;
            int k = 0;
            while (k < count && free[origin + steps[k]]) ++k;
            if (k == count) return true;
        }
    }
    return false;
}

bool Grid::CheckIfShapeCanBePlaceOnGrid(const Shape& currentShape) const {
    std::array<bool, 100> free;
    FillFreeCells(free);
    return Fits(currentShape, free);
}

// Lists the board cells under a box for each place it can take, left to right and then down. A box
// of 3 columns and 2 rows has 8 places across and 9 down, so 72 lists; a size outside 1 to 10
// gives none.
std::vector<std::vector<int>> Grid::GetAllSquaresCombination(int boxColumns, int boxRows) const {
    std::vector<std::vector<int>> positions;
    GridIndicator fallback;
    const GridIndicator& indicator = _gridIndicator ? *_gridIndicator : fallback;
    if (boxColumns < 1 || boxRows < 1 || boxColumns > 10 || boxRows > 10) return positions;
    int top = 0, left = 0;
    while (top + boxRows <= 10 && positions.size() < 101) {
        std::vector<int> cells;
        cells.reserve(static_cast<std::size_t>(boxColumns * boxRows));
        for (int i = 0; i < boxRows; ++i)
            for (int j = 0; j < boxColumns; ++j)
                cells.push_back(indicator.lineData[top + i][left + j]);
        positions.push_back(std::move(cells));
        // At the last column the row must advance before left returns to 0, because both tests
        // read the old left. For 3 columns that happens at left = 7.
        if (left + boxColumns > 9) ++top;
        left = left + boxColumns >= 10 ? 0 : left + 1;
    }
    return positions;
}

// Enables the pieces that fit somewhere and disables the rest, returning how many fit and how many
// are stuck. The free cells are worked out once for the whole tray. A piece with no active squares
// is disabled but not counted as stuck.
std::pair<int, int> Grid::CheckValidShape() {
    int placeable = 0, stuck = 0;
    if (!shapeStorage) return {0, 0};
    std::array<bool, 100> free;
    FillFreeCells(free);
    for (Shape* piece : shapeStorage->shapeList) {
        const bool present = piece->IsAnyOfShapeSquareActive();
        if (present && Fits(*piece, free)) {
            piece->UnSetDisableShape();
            ++placeable;
        } else {
            piece->SetDisableShape();
            if (present) ++stuck;
        }
    }
    return {placeable, stuck};
}

void Grid::OnCheckGameOver() {
    const auto [placeable, stuck] = CheckValidShape();
    if (placeable > 0) return;
    // A single stuck piece with the frame free is no end: it can still be parked, which empties
    // the tray and brings new pieces. With two stuck, parking one leaves the other, so the game
    // ends. The tutorial is exempt.
    if (TutorialDone() && (stuck != 1 || FrameOccupied())) {
        RunAnimationGridSquareWhenGameOver();
        GameEvents::GameOver();
    }
}

// Parking the last tray piece uses up the tray just as placing it does. The pieces are then
// checked again, so their enabled look matches the board.
void Grid::CheckRequestNewShapeWhenLastShapeDragToFrameStorage() {
    if (CountRestingTrayPieces() == 0) GameEvents::RequestNewShapes();
    CheckValidShape();
}

void Grid::RunAnimationGridSquareWhenGameOver() {
    engine::Sequence together = GetEngine().Tweens().NewSequence();
    for (GridSquare* square : _gridSquares)
        if (square->SquareOccupied) together.Insert(0, square->ChangeToDisable());
}

// --- revive ---

Grid::RandomLine Grid::GetRandomLine() {
    platform::Random& random = platform::GetRandom();
    // A draw of 0 takes rows and 1 takes columns. If the constant is 3, last is 6, so the three
    // neighbouring lines start at 0 to 6 and reach 8 at most.
    const int a = random.Range(0, 2);
    // The start runs to 10 - n - 1 inclusive, so the last row and column are never taken.
    const int last = std::max(0, 10 - GameData::NUMBER_LINE_EAT_WHEN_REVIVE - 1);
    const int s = std::clamp(random.Range(0, last + 1), 0, last);
    return {a == 0, s, s + 1, s + 2};
}

// Clears three neighbouring lines for a revive, full or not, after undoing the game over look of
// the occupied cells. The checked .at() calls throw on a bad index; the error is then logged, and
// the save and the game over check are skipped.
void Grid::EatBlock() {
    try {
        for (GridSquare* square : _gridSquares)
            if (square->SquareOccupied) square->BackToEnable();
        engine::Color color = engine::Color::White();
        if (!defaultCompleteColors.empty()) {
            const int count = static_cast<int>(defaultCompleteColors.size());
            color = defaultCompleteColors[std::clamp(platform::GetRandom().Range(0, count), 0,
                                                     count - 1)];
        }
        const RandomLine pick = GetRandomLine();
        const auto lines = Lines();
        // Columns are taken from the first ten entries of Lines() and rows from the next ten, so
        // rows starting at 4 are entries 14, 15 and 16. Reordering that list would clear the wrong
        // lines.
        const int offset = pick.rows ? 10 : 0;
        std::vector<bool>& status = GridStatus();
        auto& tweens = GetEngine().Tweens();
        PlayBoardSound("Eat1");
        for (int position : {pick.first + offset, pick.second + offset, pick.third + offset}) {
            const auto& line = lines.at(static_cast<std::size_t>(position));
            engine::Sequence together = tweens.NewSequence();
            for (int i : line) {
                GridSquare& square = *_gridSquares.at(static_cast<std::size_t>(i));
                square.DeactivateAnimation(color);
                together.Insert(0, square.HideActiveImageAnimation(newBestInSession));
            }
            for (int i : line) {
                GridSquare& square = *_gridSquares.at(static_cast<std::size_t>(i));
                square.Selected = false;
                square.SquareOccupied = false;
                if (i < static_cast<int>(status.size())) status[i] = false;
            }
        }
        // Saved at once: a revive the player paid for must survive the app being closed.
        GameManager::SaveGridStatus(status);
        // Checks the pieces against the cleared board, which enables those that fit now and can
        // end the game again if none does.
        OnCheckGameOver();
    } catch (const std::exception& e) {
        platform::GetLog().Error(std::string("Revive clearing stopped: ") + e.what());
    }
}

// --- tutorial ---

void Grid::TriggerShowHandTutorial() {
    if (TutorialDone()) return;
    const int step = TutorialStep();
    const std::vector<bool>& status = GridStatus();
    // The hand's target is the average centre of the free cells allowed in this step: two cells at
    // x 100 and 200 give 150. With no such cell the former target stays.
    engine::Vec3 sum{};
    int count = 0;
    for (std::size_t i = 0; i < _gridSquares.size() && i < status.size(); ++i) {
        if (status[i] || !TutorialUtils::PositionCanPlaceShapeInTutotial(step, static_cast<int>(i)))
            continue;
        sum = sum + _gridSquares[i]->GetNode().WorldPosition();
        ++count;
    }
    if (count > 0)
        TUTORIAL_TARGER_POSITION_GRID = {sum.x / static_cast<float>(count),
                                         sum.y / static_cast<float>(count), 0};
    if (!shapeStorage) return;
    // Only the first piece with shape data is shown, hence the return at the end of the loop body.
    // Step 5 points from it to the hold frame, step 4 at the rotate button, and the other steps to
    // the target cells.
    for (Shape* piece : shapeStorage->shapeList) {
        if (!piece->CurrentShapeData) continue;
        const engine::Vec3 from = piece->GetNode().WorldPosition();
        if (step == 5) {
            const engine::Vec3 frame =
                frameStorageShape ? frameStorageShape->GetNode().WorldPosition() : from;
            GameEvents::OnShowHand(from, frame);
        } else if (step == 4) {
            if (rotateButton) GameEvents::OnPunchHand(rotateButton->WorldPosition());
        } else {
            GameEvents::OnShowHand(from, TUTORIAL_TARGER_POSITION_GRID);
        }
        return;
    }
}

engine::Routine Grid::TutorialNextStep(float waitingTime) {
    GameEvents::OnHideHand();
    co_await engine::WaitSeconds(waitingTime);
    // The record is fetched after the wait, so the step is raised on whichever record is current
    // by then.
    GameData& data = GameManager::CurrentGameData();
    data.currentTutorialStep += 1;
    if (data.currentTutorialStep > 5) {
        GameManager::DoneTutorial();
        co_return;
    }
    // The step is already raised, so the board is made for the new one. Pieces and cells are set
    // before the hand is shown, since its path is read from both.
    GameEvents::RequestNewShapes();
    TutorialUtils::GenerateGrid(data.currentTutorialStep);
    RestoreGridSquareState();
    TriggerShowHandTutorial();
}

}  // namespace tenfold
