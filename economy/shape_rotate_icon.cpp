#include "economy/shape_rotate_icon.h"

#include "board/shape.h"
#include "core/game_events.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace tenfold {

void ShapeRotateIcon::OnEnable() {
    _subscriptions.Add(GameEvents::OnClickShape, [this](int i) { OnClickShape(i); });
    _subscriptions.Add(GameEvents::OnShowShapeIcon, [this](int i) { OnShowShapeIcon(i); });
    _subscriptions.Add(GameEvents::OnHideShapeIcon, [this](int i) { OnHideShapeIcon(i); });
}

void ShapeRotateIcon::OnDisable() {
    _subscriptions.Clear();
}

// Gives null for an index outside the vector as well as for an unset entry, so the event handlers
// need one test.
engine::Node* ShapeRotateIcon::IconAt(int index) const {
    if (index < 0 || index >= static_cast<int>(shapeRotateIcons.size())) return nullptr;
    return shapeRotateIcons[static_cast<std::size_t>(index)];
}

// A position counts as filled when its shape object exists and holds shape data; an index past the
// end counts as empty.
bool ShapeRotateIcon::HasShape(std::size_t index) const {
    return index < shapes.size() && shapes[index] && shapes[index]->CurrentShapeData;
}

void ShapeRotateIcon::OnClickRotateButton(bool isClicked) {
    if (isClicked)
        ShowRotateIcon();
    else
        HideRotateIcon();
}

void ShapeRotateIcon::ShowRotateIcon() {
    auto& tweens = GetEngine().Tweens();
    for (std::size_t i = 0; i < shapeRotateIcons.size(); ++i) {
        engine::Node* icon = shapeRotateIcons[i];
        if (!icon) continue;
        // Hidden icons spin too, so one revealed later by OnShowShapeIcon is already turning. Each
        // call adds a tween per icon, so HideRotateIcon must come between two calls.
        _rotateTweens.push_back(tweens.LocalRotate(*icon, -180, 3)
                                    .SetEase(engine::Ease::Linear)
                                    .SetLoops(-1, engine::LoopType::Restart));
        if (HasShape(i) && shapes[i]->GetNode().ActiveSelf()) icon->SetActive(true);
    }
}

void ShapeRotateIcon::HideRotateIcon() {
    // The spins must end before the rotations are zeroed below, or a running tween would turn the
    // icons again.
    StopAnimation();
    for (std::size_t i = 0; i < shapeRotateIcons.size(); ++i) {
        engine::Node* icon = shapeRotateIcons[i];
        if (!icon) continue;
        icon->transform.localRotation = 0;
        // An empty position's icon is hidden already.
        if (i < shapes.size() && shapes[i] && shapes[i]->GetNode().ActiveSelf())
            icon->SetActive(false);
    }
}

void ShapeRotateIcon::StopAnimation() {
    // The spins loop without end (-1), so they have to be killed here rather than left to finish.
    for (engine::Tween& spin : _rotateTweens) spin.Kill(false);
    _rotateTweens.clear();
}

void ShapeRotateIcon::OnPress(engine::Node& shapeIcon) {
    if (!_isPressAnimtaionComplete) return;
    _isPressAnimtaionComplete = false;
    engine::Tween punch =
        GetEngine().Tweens().PunchScale(shapeIcon, {-0.2f, -0.2f, -0.2f}, 0.25f, 10, 1);
    punch.SetLink(*this).OnStart([this] { _isPressAnimtaionComplete = false; });
    punch.SetLink(*this).OnComplete([this] { _isPressAnimtaionComplete = true; });
}

void ShapeRotateIcon::OnClickShape(int index) {
    if (engine::Node* icon = IconAt(index)) OnPress(*icon);
}

void ShapeRotateIcon::OnShowShapeIcon(int index) {
    engine::Node* icon = IconAt(index);
    // A non-null icon proves the index is not negative, so the cast cannot wrap.
    if (icon && HasShape(static_cast<std::size_t>(index))) icon->SetActive(true);
}

void ShapeRotateIcon::OnHideShapeIcon(int index) {
    if (engine::Node* icon = IconAt(index)) icon->SetActive(false);
}

}  // namespace tenfold
