/*
 * Answers the two gain events by playing a "+N" panel: Play hides the other panel, fills in the
 * number, lifts the panel 50 units in one second while icon and text fade in, then fades them out
 * and puts the panel back. The two handlers differ only in the panels and icon name they pass.
 * Events reach the component only between OnEnable and OnDisable.
 */
#include "economy/animation_get_key_and_rotation.h"

#include <string>

#include "core/game_events.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/text.h"

namespace tenfold {

void AnimationGetKeyAndRotation::OnEnable() {
    _subscriptions.Add(GameEvents::OnShowAddKeyAnimation,
                       [this](int n) { OnShowAddKeyAnimation(n); });
    _subscriptions.Add(GameEvents::OnShowAddRotateAnimation,
                       [this](int n) { OnShowAddRotateAnimation(n); });
}

void AnimationGetKeyAndRotation::OnDisable() {
    // Without this the next OnEnable would add second handlers, and one event would play the panel
    // twice.
    _subscriptions.Clear();
}

engine::Node* AnimationGetKeyAndRotation::GetChildWithName(engine::Node* obj,
                                                           std::string_view name) {
    return obj ? obj->FindChild(name) : nullptr;
}

void AnimationGetKeyAndRotation::OnShowAddKeyAnimation(int keyNumber) {
    Play(addKeyAnimation, addRotateAnimation, "KeyIcon", keyNumber);
}

void AnimationGetKeyAndRotation::OnShowAddRotateAnimation(int rotateNumber) {
    Play(addRotateAnimation, addKeyAnimation, "RotateIcon", rotateNumber);
}

void AnimationGetKeyAndRotation::Play(engine::Node* panel, engine::Node* other,
                                      std::string_view iconName, int number) {
    // Done before the null check, so the other gain disappears even when this one has no panel.
    if (other) other->SetActive(false);
    if (!panel) return;
    panel->SetActive(true);
    engine::Node* iconNode = GetChildWithName(panel, iconName);
    engine::Node* textNode = GetChildWithName(panel, "Text");
    engine::Image* icon = iconNode ? iconNode->GetComponent<engine::Image>() : nullptr;
    engine::Text* text = textNode ? textNode->GetComponent<engine::Text>() : nullptr;
    if (text) {
        // Inserted rather than concatenated: GCC 12 misreports the concatenation under -Werror.
        text->text = std::to_string(number);
        text->text.insert(text->text.begin(), '+');
    }

    // Kept for the end of the fade, so that the next play starts from the same height.
    const engine::Vec3 rest = panel->transform.localPosition;
    if (icon) icon->color.a = 0;
    if (text) text->color.a = 0;

    auto& tweens = GetEngine().Tweens();
    engine::Sequence rise = tweens.NewSequence();
    // The move takes the full second, the fades its first half: with rest.y at 100 the text is
    // opaque at 0.5 s and the panel reaches 150 at 1 s.
    rise.Insert(0, tweens.LocalMoveY(*panel, rest.y + 50, 1));
    if (icon) rise.Insert(0, tweens.Fade(*icon, 1, 0.5f));
    if (text) rise.Insert(0, tweens.Fade(*text, 1, 0.5f));
    rise.SetLink(*this).OnComplete([this, panel, icon, text, rest] {
        auto& t = GetEngine().Tweens();
        engine::Sequence fade = t.NewSequence();
        if (icon) fade.Insert(0, t.Fade(*icon, 0, 0.5f));
        if (text) fade.Insert(0, t.Fade(*text, 0, 0.5f));
        fade.OnComplete([panel, rest] {
            panel->SetActive(false);
            panel->transform.localPosition = rest;
        });
    });
}

}  // namespace tenfold
