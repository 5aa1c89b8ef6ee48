/*
 * Keeps one board cell's state and shows it by switching stacked images on and off. Trigger
 * callbacks record which piece cells overlap the cell, and from that set Selected, the hover mark
 * and the piece cell's own occupied mark. The hover mark also needs the flag from the fit notice,
 * so a notice must arrive before hovering shows. A drop makes the cell occupied through
 * ActivateSquare; a clear runs DeactivateAnimation and HideActiveImageAnimation, which ends in
 * Deactivate. The game-over grey and the tutorial glow are separate tweens on their own images.
 */
#include "board/grid_square.h"

#include <algorithm>

#include "board/shape_square.h"
#include "core/game_events.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/trigger.h"
#include "ui/palette.h"

namespace tenfold {
namespace {

constexpr float kGlowFaint = 0.35f;
// Seconds for one way of the pulse: with the Yoyo loop, faint to full and back takes 0.6 + 0.6 =
// 1.2 s.
constexpr float kGlowBreath = 0.6f;

// Null for a trigger whose node has no ShapeSquare; the callbacks ignore such contacts.
ShapeSquare* PieceCellOf(engine::BoxTrigger2D& other) {
    return other.GetNode().GetComponent<ShapeSquare>();
}

}  // namespace

void GridSquare::Show(engine::Image* image, bool visible) {
    if (image && image->GetNode().ActiveSelf() != visible) image->GetNode().SetActive(visible);
}

void GridSquare::OnEnable() {
    _subscriptions.Add(GameEvents::OnNotifyShapeCanBePlacedToGridSquare,
                       [this](bool canPlaced) { OnNotifyShapeCanBePlacedToGridSquare(canPlaced); });
    _subscriptions.Add(GameEvents::OnPopupShow, [this](bool shown) { OnPopupShow(shown); });
}

void GridSquare::OnDisable() {
    _subscriptions.Clear();
}

void GridSquare::OnTriggerEnter2D(engine::BoxTrigger2D& other) {
    ShapeSquare* cell = PieceCellOf(other);
    if (!cell) return;
    if (std::find(_pieceCellsOver.begin(), _pieceCellsOver.end(), cell) == _pieceCellsOver.end())
        _pieceCellsOver.push_back(cell);
    if (!SquareOccupied) {
        Selected = true;
        SetHoverActive(true);
    } else {
        cell->SetOccupied();
    }
}

void GridSquare::OnTriggerStay2D(engine::BoxTrigger2D& other) {
    ShapeSquare* cell = PieceCellOf(other);
    if (!cell) return;
    if (std::find(_pieceCellsOver.begin(), _pieceCellsOver.end(), cell) == _pieceCellsOver.end())
        _pieceCellsOver.push_back(cell);
    // Unlike on enter, this is set for an occupied cell too.
    Selected = true;
    // Repeated while the overlap lasts, because the fit flag can change after the piece entered;
    // the notice itself only stores the flag and redraws nothing.
    if (!SquareOccupied)
        SetHoverActive(true);
    else
        cell->SetOccupied();
}

void GridSquare::OnTriggerExit2D(engine::BoxTrigger2D& other) {
    ShapeSquare* cell = PieceCellOf(other);
    if (!cell) return;
    std::erase(_pieceCellsOver, cell);
    // One piece cell may leave while the next one enters in the same step; the cell stays
    // selected as long as any piece cell still covers it.
    if (!SquareOccupied) {
        if (!_pieceCellsOver.empty()) return;
        Selected = false;
        SetHoverActive(false);
    } else {
        // If the piece cell still overlaps another occupied board cell, that cell's next stay call
        // marks it again.
        cell->UnSetOccupied();
    }
}

// Compares node identity, so it matches only piece cells that are direct children of the given
// piece.
bool GridSquare::IsCoveredBy(const engine::Node& piece) const {
    return std::any_of(
        _pieceCellsOver.begin(), _pieceCellsOver.end(),
        [&piece](const ShapeSquare* cell) { return cell->GetNode().Parent() == &piece; });
}

void GridSquare::ActivateSquare() {
    SetTutorialGlow(false);
    Show(canCompleteLineImage, false);
    Show(animationImage, false);
    Show(hoverImage, false);
    Show(activeImage, true);
    Selected = true;
    SquareOccupied = true;
}

// Resets the looks and IsDeactivating only; Selected and SquareOccupied keep their values.
void GridSquare::Deactivate() {
    IsDeactivating = false;
    Show(canCompleteLineImage, false);
    Show(hoverImage, false);
    Show(animationImage, false);
    Show(activeImage, false);
    Show(normalImage, true);
}

void GridSquare::SetHoverActive(bool onActive) {
    Show(hoverImage, _isShapeCanPlaced && onActive);
}

void GridSquare::OnShowCanCompleteLineImage(bool isShow) {
    Show(canCompleteLineImage, isShow);
}

// The hover image's visibility is itself the state, so anything that hides the image also ends
// hovering for IsGridSquareOccupiedOrHovering.
bool GridSquare::IsHovering() const {
    return hoverImage && hoverImage->GetNode().ActiveSelf();
}

bool GridSquare::IsGridSquareOccupiedOrHovering() const {
    return SquareOccupied || IsHovering();
}

void GridSquare::SetImage(bool setFirstImage) {
    (void)setFirstImage;  // every cell takes the first sprite
    if (normalImage && !normalImages.empty()) normalImage->sprite = normalImages.front();
}

void GridSquare::DeactivateAnimation(engine::Color color) {
    IsDeactivating = true;
    Show(animationImage, true);
    Show(activeImage, false);
    if (!animationImage) return;
    auto& tweens = GetEngine().Tweens();
    engine::Node& spinner = animationImage->GetNode();
    engine::Image* image = animationImage;
    engine::Image* preview = canCompleteLineImage;
    engine::Sequence sequence = tweens.NewSequence();
    // Both tweens are inserted at time 0, so the full turn and the tint run side by side for 1.4
    // s.
    sequence.Insert(0, tweens.LocalRotate(spinner, 360, 1.4f).SetRelative());
    sequence.Insert(0, tweens.ColorTo(*image, color, 1.4f));
    sequence.OnStart([&spinner, preview] {
        Show(preview, false);
        spinner.transform.localScale = {0.75f, 0.75f, 0.75f};
    });
    sequence.OnComplete([&spinner, image] {
        spinner.transform.localRotation = 0;
        // The tint is undone so that the next clear starts again from white.
        image->color = engine::Color::White();
    });
}

engine::Tween GridSquare::HideActiveImageAnimation(bool isNewBest) {
    if (!animationImage) return {};
    engine::Node& spinner = animationImage->GetNode();
    engine::Node* newBest = animationNewBest;
    // Ends 0.06 + 0.6 = 0.66 s after it starts.
    engine::Tween shrink = GetEngine().Tweens().Scale(spinner, 0.01f, 0.6f).SetDelay(0.06f);
    shrink.OnStart([isNewBest, newBest] {
        if (isNewBest && newBest) newBest->SetActive(true);
    });
    shrink.OnComplete([this, &spinner] {
        Deactivate();
        spinner.SetActive(false);
        // Without this the next clear would begin with the square still at 0.01 of its size.
        spinner.transform.localScale = {1, 1, 1};
    });
    return shrink;
}

engine::Tween GridSquare::ChangeToDisable() {
    if (!activeImage) return {};
    return GetEngine()
        .Tweens()
        .ColorTo(*activeImage, palette::kGameOverGrey, 0.7f)
        .SetDelay(0.015f);
}

void GridSquare::BackToEnable() {
    if (!activeImage) return;
    // A grey tween still running would win over a zero-length tween; end it first.
    GetEngine().Tweens().Kill(*activeImage);
    activeImage->color = engine::Color::White();
}

void GridSquare::OnPopupShow(bool isPopupShowing) {
    if (trigger) trigger->SetEnabled(!isPopupShowing);
}

void GridSquare::SetTutorialGlow(bool glowing) {
    // A repeated call with the same state leaves the running pulse alone instead of restarting it.
    if (!tutorialGlow || glowing == IsGlowing()) return;
    _glowPulse.Kill();
    Show(tutorialGlow, glowing);
    if (!glowing) return;
    // A slow breath from faint to full: the eye finds the cells at once, and they never vanish.
    tutorialGlow->color.a = kGlowFaint;
    // The loop count of -1 never ends by itself, so the handle is kept for the Kill above.
    _glowPulse = GetEngine()
                     .Tweens()
                     .Fade(*tutorialGlow, 1, kGlowBreath)
                     .SetEase(engine::Ease::InOutSine)
                     .SetLoops(-1, engine::LoopType::Yoyo);
}

bool GridSquare::IsGlowing() const {
    return tutorialGlow && tutorialGlow->GetNode().ActiveSelf();
}

}  // namespace tenfold
