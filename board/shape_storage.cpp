/*
 * Deals, restores, saves and turns the pieces in the tray. NewShapes rebuilds the rotation groups,
 * then recreates the pieces named in the game record or, if none of those names resolves, deals at
 * random; RequestNewShapes, run by its event, refills the tray later. Both then animate the pieces
 * they built and save the tray as names. Groups and lookups hand out pointers into shapeData, so
 * that vector must not grow or be reordered once they exist, and OnRotateShape finds nothing until
 * the groups are built.
 */
#include "board/shape_storage.h"

#include <algorithm>

#include "board/frame_storage_shape.h"
#include "board/grid.h"
#include "board/shape.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "platform/platform.h"
#include "session/tutorial_utils.h"

namespace tenfold {
namespace {

// The record is resized to this length before it is indexed, so indexes 0 to 3 are valid whatever
// was saved.
constexpr std::size_t kSlots = 4;

}  // namespace

void ShapeStorage::OnEnable() {
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [] {});
    _subscriptions.Add(GameEvents::RequestNewShapes, [this] { RequestNewShapes(); });
    _subscriptions.Add(GameEvents::OnRotateShape,
                       [this](Shape* shape, ShapeData* data) { OnRotateShape(shape, data); });
}

void ShapeStorage::OnDisable() {
    // The handlers capture this, so they must be dropped before the component stops being usable.
    _subscriptions.Clear();
}

void ShapeStorage::GenerateGroupShape() {
    // Emptied first so that a second call doesn't list a definition twice, which would make a turn
    // repeat it.
    for (auto& group : groupShapeData) group.clear();
    const std::size_t n = std::min(shapeData.size(), groupShapeIndex.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int g = groupShapeIndex[i];
        // An entry whose index lies outside 0 to 8 joins no group and so can't turn. Entries keep
        // catalogue order, which is the order of the turns.
        if (g >= 0 && g < GROUP_LENGTH) groupShapeData[g].push_back(&shapeData[i]);
    }
}

ShapeData* ShapeStorage::DrawShape() {
    if (shapeData.empty()) return nullptr;
    const int k = platform::GetRandom().Range(0, static_cast<int>(shapeData.size()));
    return &shapeData[static_cast<std::size_t>(
        std::clamp(k, 0, static_cast<int>(shapeData.size()) - 1))];
}

void ShapeStorage::PopIn(const std::vector<Shape*>& pieces) {
    if (pieces.empty()) return;
    auto& tweens = GetEngine().Tweens();
    engine::Sequence together = tweens.NewSequence();
    // Inserting at time 0 makes the pieces grow together instead of one after another.
    for (Shape* piece : pieces)
        together.Insert(0, tweens.Scale(piece->GetNode(), 0.44f, 0.5f)
                               .SetEase(engine::Ease::OutBounce)
                               .SetDelay(0.1f));
}

void ShapeStorage::NewShapes() {
    GameData& data = GameManager::CurrentGameData();
    // In the tutorial the step's shapes are generated before the names are read below.
    if (!data.isTutorialDone) TutorialUtils::GenerateShapeData(data.currentTutorialStep);
    GenerateGroupShape();
    // A shorter record is padded with empty slots and a longer one is cut.
    data.shapeData.resize(kSlots);

    // A name the catalogue lacks (a save from another catalogue) counts as an empty slot.
    std::vector<ShapeData*> restored(kSlots, nullptr);
    bool anyRestored = false;
    for (std::size_t i = 0; i < kSlots; ++i) {
        if (!data.shapeData[i]) continue;
        restored[i] = GetShapeDataByName(*data.shapeData[i]);
        // One name that resolves is enough to restore instead of deal, so slots already used up
        // stay empty: with only the first name present, one piece is built, not four.
        anyRestored = anyRestored || restored[i];
    }

    std::vector<Shape*> built;
    if (!anyRestored) {
        for (Shape* piece : shapeList) {
            if (piece->IsShapeSaved) continue;
            ShapeData* drawn = DrawShape();
            piece->RequestNewShape(drawn, false, nullptr, nullptr);
            built.push_back(piece);
        }
    } else {
        for (std::size_t i = 0; i < shapeList.size() && i < kSlots; ++i) {
            if (!restored[i]) continue;
            shapeList[i]->CreateShape(restored[i], false, nullptr, nullptr);
            // Index 3 is the hold frame's piece, so the frame has to be marked as taken when that
            // piece is restored.
            if (i == 3 && frameStorageShape) frameStorageShape->FrameOccupied = true;
            built.push_back(shapeList[i]);
        }
    }
    PopIn(built);
    GameEvents::OnRotateShapeComplete();
    SaveShapes();
    // A game saved while it was ending (closed during the no-moves banner or the revive
    // offer) must end again instead of leaving a board where nothing can happen.
    if (data.isTutorialDone) StartRoutine(CheckGameOver());
}

// After the tutorial the pieces are drawn at random, leaving out those marked as saved. During it
// they follow the step's names, and a slot without a resolvable name keeps what it has.
void ShapeStorage::RequestNewShapes() {
    GameData& data = GameManager::CurrentGameData();
    std::vector<Shape*> built;
    if (data.isTutorialDone) {
        for (Shape* piece : shapeList) {
            if (piece->IsShapeSaved) continue;
            piece->RequestNewShape(DrawShape(), false, nullptr, nullptr);
            built.push_back(piece);
        }
    } else {
        TutorialUtils::GenerateShapeData(data.currentTutorialStep);
        data.shapeData.resize(kSlots);
        for (std::size_t i = 0; i < shapeList.size() && i < kSlots; ++i) {
            if (!data.shapeData[i]) continue;
            ShapeData* named = GetShapeDataByName(*data.shapeData[i]);
            if (!named) continue;
            shapeList[i]->RequestNewShape(named, false, nullptr, nullptr);
            shapeList[i]->UnSetDisableShape();
            built.push_back(shapeList[i]);
        }
    }
    PopIn(built);
    // Saving reads the definitions the pieces now hold, so it has to follow the dealing.
    SaveShapes();
    StartRoutine(CheckGameOver());
}

engine::Routine ShapeStorage::CheckGameOver() {
    co_await engine::WaitSeconds(0.5);
    GameEvents::OnCheckGameOver();
}

// Writes one entry per piece, empty ones included, because position is the slot when NewShapes
// reads them back. With only the first and last pieces present the names are {name, none, none,
// name}.
void ShapeStorage::SaveShapes() {
    std::vector<std::optional<std::string>> names;
    names.reserve(shapeList.size());
    for (const Shape* piece : shapeList) {
        // Turns are undone when the scene ends, as rotate mode is; the dealt name is saved so
        // a turned piece can't come back as an untouched one that lands for free.
        const ShapeData* dealt =
            piece->_shapeBeforeRotate ? piece->_shapeBeforeRotate : piece->CurrentShapeData;
        if (piece->GetNode().ActiveSelf() && piece->CurrentShapeData && dealt)
            names.emplace_back(dealt->name);
        else
            names.emplace_back(std::nullopt);
    }
    GameManager::SaveShapeData(names);
}

// Counts a travelling piece as well, since IsTravelling isn't asked here as it is in
// GetCurrentSelectedShape.
bool ShapeStorage::IsAPieceAwayFromTray() const {
    return std::any_of(shapeList.begin(), shapeList.end(), [](const Shape* s) {
        return !s->IsOnStartPosition() && s->IsAnyOfShapeSquareActive();
    });
}

// Returns a pointer into the catalogue, not a copy; OnRotateShape relies on that, as it compares
// definitions by address.
ShapeData* ShapeStorage::GetShapeDataByName(const std::string& name) {
    for (ShapeData& shape : shapeData)
        if (shape.name == name) return &shape;
    platform::GetLog().Error("ShapeData can not found!");
    return nullptr;
}

Shape* ShapeStorage::GetCurrentSelectedShape() {
    // A piece travelling back or into the frame is away from rest too, but not in hand.
    for (Shape* piece : shapeList)
        if (!piece->IsOnStartPosition() && !piece->IsTravelling() &&
            piece->IsAnyOfShapeSquareActive())
            return piece;
    platform::GetLog().Error("There is no shape selected!");
    return nullptr;
}

void ShapeStorage::OnClickRotateButton(bool isClicked) {
    const bool tutorial = !GameManager::CurrentGameData().isTutorialDone;
    for (Shape* piece : shapeList) {
        piece->OnClickRotateButton(isClicked);
        if (piece->CurrentShapeData && tutorial && isClicked) {
            GameEvents::OnHideHand();
            GameEvents::OnPunchHand(piece->GetNode().WorldPosition());
        }
    }
    // Raised after the loop, so listeners find the pieces already switched.
    GameEvents::OnRotateModeSwitched(isClicked);
}

void ShapeStorage::OnRotateShape(Shape* shapeRotate, ShapeData* shapeDataRotate) {
    if (std::find(shapeList.begin(), shapeList.end(), shapeRotate) == shapeList.end()) return;
    for (const auto& group : groupShapeData) {
        for (std::size_t j = 0; j < group.size(); ++j) {
            if (group[j] != shapeDataRotate) continue;
            // The remainder wraps the last definition to the first: in a group of four, j = 3
            // gives (3 + 1) % 4 = 0. A group of one gives the same definition again.
            shapeRotate->UpdateShapeDataAfterRotate(group[(j + 1) % group.size()]);
            if (!GameManager::CurrentGameData().isTutorialDone) {
                GameEvents::OnHideHand();
                GameEvents::OnShowHand(shapeRotate->GetNode().WorldPosition(),
                                       Grid::TUTORIAL_TARGER_POSITION_GRID);
            }
            // GenerateGroupShape puts a definition in one group at most, so the search can end at
            // the first match.
            return;
        }
    }
}

}  // namespace tenfold
