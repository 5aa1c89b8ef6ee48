#include "content/views/game_layout.h"

#include <algorithm>
#include <string_view>

#include "board/clear_effects.h"
#include "board/grid.h"
#include "board/shape.h"
#include "board/shape_storage.h"
#include "content/views/game_board.h"
#include "economy/chest_progress_open_animation.h"
#include "economy/cup_progress_open_animation.h"
#include "economy/rotate_remove_key.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/screen_anchor.h"

namespace tenfold::content {
namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

// The board's art, rim included.
constexpr float kBoardSide = 10 * kBoardPitch + 20;
// Kept clear at the window's sides and bottom, under the top bar, and between board and panel.
constexpr float kMargin = 40;
constexpr float kTopBarClearance = 170;
constexpr float kGap = 60;
// The panel's reach from its middle: the first slot's touch area on the left, the case
// button's label on the right.
constexpr float kPanelLeft = 365;
constexpr float kPanelRight = 460;
// Below this the board gains too little over the portrait column to leave it (about 7:6).
constexpr float kMinBoardScale = 1.25f;
// The panel's rows, below the safe area's top edge: the score and the bar up top, the tray and
// the buttons low, where the thumb rests.
constexpr float kScoreDrop = 400;
constexpr float kProgressDrop = 580;
constexpr float kInstructionDrop = 1020;
constexpr float kTrayDrop = 1260;
// The row under the tray: rotate button, hold frame, case button, from the panel's middle.
constexpr float kButtonRowBelowTray = 400;
constexpr float kRotateX = -270;
constexpr float kFrameX = 80;
constexpr float kCaseX = 330;
// The level bar and the tutorial's line, narrowed to the panel.
constexpr float kProgressScale = 0.75f;
constexpr float kInstructionScale = 0.85f;

// Everything the layout places, found by name under the canvas (by path where a name is shared).
constexpr std::string_view kLaidOut[] = {"Grid",
                                         "Shapes",
                                         "FrameStorageShape",
                                         "RotateIcon4",
                                         "RotateButton",
                                         "MoreRotateButton",
                                         "RotateRemoveKey",
                                         "AddRotateAnimation",
                                         "CaseButton",
                                         "CaseLight",
                                         "ScoreArea/Score",
                                         "Progress",
                                         "Instruction",
                                         "LetsStart",
                                         "NoMoves",
                                         "Praise",
                                         "NewBestAnimation",
                                         "ScoreArea/Combo"};
// What sits over the board's middle and follows it.
constexpr std::string_view kOverBoard[] = {"LetsStart", "NoMoves", "Praise", "NewBestAnimation",
                                           "Combo"};
// What sits by the rotate button and moves with it.
constexpr std::string_view kByRotateButton[] = {"MoreRotateButton", "RotateRemoveKey",
                                                "AddRotateAnimation"};

Vec3 At(Vec2 p) {
    return {p.x, p.y, 0};
}

}  // namespace

std::optional<LandscapeGeometry> LandscapeFor(const engine::ScreenMapping& mapping) {
    const Vec2 canvas = mapping.CanvasSize();
    const float top = mapping.SafeTopY() - kTopBarClearance;
    const float bottom = mapping.SafeBottomY() + kMargin;
    const float byWidth = (canvas.x - 2 * kMargin - kGap - kPanelLeft - kPanelRight) / kBoardSide;
    const float byHeight = (top - bottom) / kBoardSide;
    const float scale = std::min(byWidth, byHeight);
    if (scale < kMinBoardScale) return std::nullopt;
    // Board and panel together, centred across the window.
    const float total = kBoardSide * scale + kGap + kPanelLeft + kPanelRight;
    const float left = -total / 2;
    LandscapeGeometry g;
    g.boardScale = scale;
    g.boardCentre = {left + kBoardSide * scale / 2, (top + bottom) / 2};
    g.panelX = left + kBoardSide * scale + kGap + kPanelLeft;
    g.topY = mapping.SafeTopY();
    return g;
}

BoardPlacement BoardFor(const engine::ScreenMapping& mapping) {
    if (const auto landscape = LandscapeFor(mapping))
        return {landscape->boardCentre, landscape->boardScale};
    return {kBoardCentre, 1};
}

GameLayout::Placed& GameLayout::Track(Node* node) {
    for (Placed& p : _placed)
        if (p.node == node) return p;
    // Its place on the reference canvas: a bar's anchor may have moved it already.
    Vec3 portrait = node->transform.localPosition;
    if (const auto* anchor = node->GetComponent<engine::ScreenAnchor>())
        portrait.y -= anchor->Shift();
    return _placed.emplace_back(Placed{node, portrait, {}});
}

void GameLayout::Collect(Node& canvas) {
    _canvas = &canvas;
    for (std::string_view name : kLaidOut)
        if (Node* node = name.find('/') == std::string_view::npos ? canvas.FindDeep(name)
                                                                  : canvas.Find(name))
            Track(node);
}

void GameLayout::MoveTo(Placed& placed, Vec3 target) {
    // The anchors' own shifts come on top, as in portrait.
    const Vec3 shift = target - placed.portrait;
    const Vec3 step = shift - placed.applied;
    placed.node->transform.localPosition = placed.node->transform.localPosition + step;
    placed.applied = shift;
    // The "-1" over the rotate button floats between places of its own.
    if (auto* floater = placed.node->GetComponent<RotateRemoveKey>()) {
        floater->firstPosition = floater->firstPosition + step;
        floater->lastPosition = floater->lastPosition + step;
    }
}

void GameLayout::Scale(Node* node, float scale) {
    if (node) node->transform.localScale = {scale, scale, scale};
}

void GameLayout::Apply(const engine::ScreenMapping& mapping) {
    if (!_canvas) return;
    const std::optional<LandscapeGeometry> landscape = LandscapeFor(mapping);
    auto find = [this](std::string_view name) -> Placed* {
        for (Placed& p : _placed)
            if (p.node->Name() == name) return &p;
        return nullptr;
    };
    auto place = [&](std::string_view name, Vec3 target) {
        if (Placed* p = find(name)) MoveTo(*p, landscape ? target : p->portrait);
    };
    auto portraitOf = [&](std::string_view name) {
        const Placed* p = find(name);
        return p ? p->portrait : Vec3{};
    };

    const float scale = landscape ? landscape->boardScale : 1;
    const Vec2 board = landscape ? landscape->boardCentre : kBoardCentre;
    const float panel = landscape ? landscape->panelX : 0;
    const float top = landscape ? landscape->topY : 0;

    place("Grid", At(board));
    Scale(find("Grid") ? find("Grid")->node : nullptr, scale);
    for (std::string_view name : kOverBoard)
        place(name, At(board) + portraitOf(name) - At(kBoardCentre));

    // The tray keeps its slots; its middle one is the panel's middle.
    const Vec3 tray{panel - kTraySlotX[1], top - kTrayDrop, 0};
    const float row = tray.y - kButtonRowBelowTray;
    place("Shapes", tray);
    const Vec3 frame = landscape ? Vec3{panel + kFrameX - tray.x, -kButtonRowBelowTray, 0}
                                 : portraitOf("FrameStorageShape");
    place("FrameStorageShape", frame);
    place("RotateIcon4", frame + Vec3{0, portraitOf("RotateIcon4").y, 0});

    const Vec3 rotate{panel + kRotateX, row, 0};
    place("RotateButton", rotate);
    for (std::string_view name : kByRotateButton)
        place(name, rotate + portraitOf(name) - portraitOf("RotateButton"));
    place("CaseButton", {panel + kCaseX, row, 0});
    place("CaseLight", {panel + kCaseX, row, 0});

    const Vec3 progress{panel, top - kProgressDrop, 0};
    place("Score", {panel, top - kScoreDrop, 0});
    place("Progress", progress);
    const float progressScale = landscape ? kProgressScale : 1;
    if (Placed* p = find("Progress")) Scale(p->node, progressScale);
    place("Instruction", {panel, top - kInstructionDrop, 0});
    if (Placed* p = find("Instruction")) Scale(p->node, landscape ? kInstructionScale : 1);

    // A held piece shows at the board's pitch, and parks where the frame now is.
    if (Placed* p = find("Shapes")) {
        const float trayScale = p->node->LossyScale().x;
        if (auto* storage = p->node->GetComponent<ShapeStorage>()) {
            const float held = scale / (trayScale > 0 ? trayScale : 1);
            for (Shape* piece : storage->shapeList) {
                piece->shapeSelectedScale = {held, held, held};
                piece->frameStoragePosition = frame;
                if (piece->IsShapeSaved) piece->SetStartPosition(frame);
            }
        }
        // Over the board's middle, in the bar's own space, the chests and cups land.
        if (Placed* bar = find("Progress")) {
            const Vec3 at = bar->node->transform.localPosition;
            const Vec3 centre{(board.x - at.x) / progressScale, (board.y - at.y) / progressScale,
                              0};
            if (auto* chests = bar->node->GetComponent<ChestProgressOpenAnimation>())
                chests->centerPosition = centre;
            if (auto* cups = bar->node->GetComponent<CupProgressOpenAnimation>())
                cups->centerPosition = centre;
        }
    }
    if (Node* effects = _canvas->FindDeep("ClearEffects"))
        if (auto* clear = effects->GetComponent<ClearEffects>())
            clear->lineThickness = (kBoardPitch - 4) * scale;

    // A hand guiding the tutorial points between the old places: it is shown the new ones.
    const bool moved = _applied && (scale != _boardScale || board.x != _boardCentre.x ||
                                    board.y != _boardCentre.y);
    _applied = true;
    _boardScale = scale;
    _boardCentre = board;
    const Placed* line = find("Instruction");
    if (moved && line && line->node->ActiveInHierarchy())
        if (Placed* grid = find("Grid"))
            if (auto* rules = grid->node->GetComponent<Grid>()) rules->TriggerShowHandTutorial();
}

void BuildGameLayout(Node& canvas) {
    Node& node = canvas.AddChild("GameLayout");
    auto& layout = node.AddComponent<GameLayout>();
    layout.Collect(canvas);
    // Told by the engine whenever the window changes, and once now.
    node.AddComponent<engine::ScreenAnchor>(engine::ScreenAnchor::Edge::None).onLayout =
        [&layout](const engine::ScreenMapping& mapping) { layout.Apply(mapping); };
    layout.Apply(canvas.GetEngine().Mapping());
}

}  // namespace tenfold::content
