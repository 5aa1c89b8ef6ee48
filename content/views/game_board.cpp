#include "content/views/game_board.h"

#include <string>
#include <utility>

#include "board/clear_effects.h"
#include "board/frame_storage_shape.h"
#include "board/grid.h"
#include "board/grid_indicator.h"
#include "board/grid_square.h"
#include "board/shape.h"
#include "board/shape_data.h"
#include "board/shape_square.h"
#include "board/shape_storage.h"
#include "board/shape_touch_area.h"
#include "content/art/sprite_names.h"
#include "content/catalogue/piece_catalogue.h"
#include "content/views/game_layout.h"
#include "content/views/view_building.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/screen_anchor.h"
#include "engine/trigger.h"
#include "ui/palette.h"

namespace tenfold::content {
namespace {

// Board cells are 96 units with a 4 unit gap: a pitch of kBoardPitch.
constexpr engine::Vec2 kCellSize{96, 96};
constexpr float kCellGap = 4;
// Trigger boxes of board cells and piece cells are half a pitch wide: a held piece cell then
// overlaps exactly one board cell wherever it is over the board.
constexpr engine::Vec2 kContactBox{50, 50};
// Tray pieces rest at 0.44 (the pop-in's end) and are held at full size.
constexpr float kRestScale = 0.44f;
constexpr engine::Vec2 kPieceTouchSize{500, 500};
constexpr engine::Vec2 kFrameSize{230, 230};

// One look of a cell, a piece cell or the frame, filling it; all but the resting look start
// hidden.
engine::Image& AddLayer(engine::Node& parent, std::string name, std::string_view sprite,
                        engine::Vec2 size, bool visible = true) {
    engine::Image& image = PlaceImage(parent, std::move(name), sprite, {0, 0}, size);
    image.GetNode().SetActive(visible);
    return image;
}

engine::Prefab BoardCellTemplate() {
    return {"GridSquare", [](engine::Node& root) {
                root.transform.size = kCellSize;
                auto& square = root.AddComponent<GridSquare>();
                square.normalImage = &AddLayer(root, "Normal", sprites::kCellEmpty, kCellSize);
                // Over the empty look, under the block and the hover mark.
                engine::Image& glow =
                    AddLayer(root, "TutorialGlow", sprites::kCellLinePreview, kCellSize, false);
                glow.color = palette::kTutorialGlow;
                square.tutorialGlow = &glow;
                square.activeImage =
                    &AddLayer(root, "Active", sprites::kBlockBlue, kCellSize, false);
                square.hoverImage = &AddLayer(root, "Hover", sprites::kCellHover, kCellSize, false);
                square.animationImage =
                    &AddLayer(root, "Animation", sprites::kBlockWhite, kCellSize, false);
                square.canCompleteLineImage =
                    &AddLayer(root, "CanCompleteLine", sprites::kCellLinePreview, kCellSize, false);
                square.animationNewBest =
                    &AddLayer(root, "NewBest", sprites::kSparkle, kCellSize, false).GetNode();
                square.normalImages = {std::string(sprites::kCellEmpty)};
                auto& box = root.AddComponent<engine::BoxTrigger2D>();
                box.size = kContactBox;
                square.trigger = &box;
            }};
}

engine::Prefab PieceCellTemplate() {
    return {
        "ShapeSquare", [](engine::Node& root) {
            root.transform.size = kCellSize;
            auto& cell = root.AddComponent<ShapeSquare>();
            cell.normalImage = &AddLayer(root, "Normal", sprites::kBlockBlue, kCellSize).GetNode();
            cell.disableImage =
                &AddLayer(root, "Disable", sprites::kBlockGrey, kCellSize, false).GetNode();
            cell.occupiedImage =
                &AddLayer(root, "Occupied", sprites::kBlockRed, kCellSize, false).GetNode();
            cell.draggingImage =
                &AddLayer(root, "Dragging", sprites::kBlockCyan, kCellSize, false).GetNode();
            cell.draggingImageDisable =
                &AddLayer(root, "DraggingDisable", sprites::kBlockGrey, kCellSize, false).GetNode();
            auto& box = root.AddComponent<engine::BoxTrigger2D>();
            box.size = kContactBox;
            cell.trigger = &box;
        }};
}

Shape& BuildPiece(engine::Node& tray, const char* name, float x, bool isSaved) {
    engine::Node& node = tray.AddChild(name);
    node.transform.localPosition = {x, 0, 0};
    node.transform.localScale = {kRestScale, kRestScale, kRestScale};
    node.transform.size = kPieceTouchSize;
    // An invisible image is the piece's touch area.
    auto& touch = node.AddComponent<engine::Image>();
    touch.color = palette::kClear;
    auto& box = node.AddComponent<engine::BoxTrigger2D>();
    box.size = {10, 10};
    auto& shape = node.AddComponent<Shape>();
    shape.squareShapeImage = PieceCellTemplate();
    shape.shapeSelectedScale = {1, 1, 1};
    shape.offset = {0, kHeldPieceLift};
    shape.frameStoragePosition = {kHoldFrameX, 0, 0};
    shape.everySquareOffset = kCellGap;
    shape.IsShapeSaved = isSaved;
    shape.shapeTrigger = &box;
    node.AddComponent<ShapeTouchArea>();
    return shape;
}

}  // namespace

void BuildGameBoard(engine::Node& parent) {
    engine::Node& gridNode = parent.AddChild("Grid");
    gridNode.transform.localPosition = {kBoardCentre.x, kBoardCentre.y, 0};
    gridNode.transform.size = {10 * kBoardPitch + 20, 10 * kBoardPitch + 20};
    AddLayer(gridNode, "Background", sprites::kBoard, gridNode.transform.size);
    gridNode.AddComponent<GridIndicator>();
    auto& grid = gridNode.AddComponent<Grid>();
    grid.gridSquare = BoardCellTemplate();
    grid.gridSquareSize = kCellSize;
    grid.squareScale = 1;
    grid.everySquareOffset = kCellGap;

    // Over the cells (their own children come later), under the tray; at the canvas origin, so
    // the cells' canvas points are its own.
    auto& effects = parent.AddChild("ClearEffects").AddComponent<ClearEffects>();
    effects.board = &gridNode;
    effects.particleSprite = std::string(sprites::kBlockWhite);
    effects.sweepSprite = std::string(sprites::kGlow);
    effects.lineThickness = kCellSize.y;
    grid.clearEffects = &effects;

    engine::Node& trayNode = parent.AddChild("Shapes");
    trayNode.transform.localPosition = {kTrayOrigin.x, kTrayOrigin.y, 0};
    trayNode.transform.size = {0, 0};
    auto& storage = trayNode.AddComponent<ShapeStorage>();
    ShapeCatalogue catalogue = LoadPieceCatalogueOrExit();
    storage.shapeData = std::move(catalogue.shapeData);
    storage.groupShapeIndex = std::move(catalogue.groupShapeIndex);

    // The frame is drawn behind the pieces.
    engine::Node& frameNode = trayNode.AddChild("FrameStorageShape");
    frameNode.transform.localPosition = {kHoldFrameX, 0, 0};
    frameNode.transform.size = kFrameSize;
    auto& frame = frameNode.AddComponent<FrameStorageShape>();
    frame.normalFrame = &AddLayer(frameNode, "NormalFrame", sprites::kHoldFrame, kFrameSize);
    frame.hoverFrame =
        &AddLayer(frameNode, "HoverFrame", sprites::kHoldFrameHover, kFrameSize, false);
    frame.shapeStorage = &storage;
    auto& frameBox = frameNode.AddComponent<engine::BoxTrigger2D>();
    frameBox.size = kFrameSize;
    frame.frameTrigger = &frameBox;

    const char* names[] = {"Shape1", "Shape2", "Shape3"};
    for (int i = 0; i < 3; ++i)
        storage.shapeList.push_back(&BuildPiece(trayNode, names[i], kTraySlotX[i], false));
    storage.shapeList.push_back(&BuildPiece(trayNode, "ShapeSaved", kHoldFrameX, true));
    storage.frameStorageShape = &frame;

    grid.shapeStorage = &storage;
    grid.frameStorageShape = &frame;

    // On a screen taller than 9:16 the tray and the frame go down with the window's bottom,
    // where the thumb rests; a held piece still sits kHeldPieceLift above the finger.
    trayNode.AddComponent<engine::ScreenAnchor>(engine::ScreenAnchor::Edge::Bottom);
}

namespace {

// As the layout places the board for the live engine's window (its rest place: a shake moves
// the board a little for a moment).
BoardPlacement LiveBoard() {
    const engine::Engine* engine = engine::Engine::Live();
    return engine ? BoardFor(engine->Mapping()) : BoardPlacement{kBoardCentre, 1};
}

engine::Vec2 CellOffset(int index) {
    const int row = index / 10, column = index % 10;
    return {(static_cast<float>(column) - 4.5f) * kBoardPitch,
            (4.5f - static_cast<float>(row)) * kBoardPitch};
}

}  // namespace

engine::Vec2 BoardCellCentre(int index) {
    const BoardPlacement board = LiveBoard();
    return board.centre + CellOffset(index) * board.scale;
}

float BoardPitch() {
    return kBoardPitch * LiveBoard().scale;
}

engine::Vec2 PointerToDropAt(const ShapeData& shape, int index) {
    const engine::Vec2 cell = BoardCellCentre(index);
    // A held piece sits kHeldPieceLift above the pointer, its box centred on its origin and its
    // cells at the board's pitch.
    const float pitch = BoardPitch();
    const float dx = (static_cast<float>(shape.columns) - 1) / 2 * pitch;
    const float dy = (static_cast<float>(shape.rows) - 1) / 2 * pitch;
    return {cell.x + dx, cell.y - dy - kHeldPieceLift};
}

}  // namespace tenfold::content
