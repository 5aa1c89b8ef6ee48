/*
 * Plays a case opening as a chain of tween sequences, each started from the completion of the one
 * before: a flight to the middle (1.2 s), the opened case with its turning light (1.3 s), then a
 * fade whose callback destroys the copies. The rotations label runs beside the second step on its
 * own sequence. OpeningStarted and OpeningEnded bracket the chain, so a subclass can lock and free
 * its screen; nothing here changes the game record.
 */
#include "economy/case_opening.h"

#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/reward_fade_out.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/tween.h"

namespace tenfold {

namespace {

// Tolerates null, because a named child may not be found and the dim layer is optional.
void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

engine::Node* CaseOpening::GetChildWithName(engine::Node* obj, std::string_view name) {
    return obj ? obj->FindChild(name) : nullptr;
}

void CaseOpening::OnOpenCase() {
    OpeningStarted();
    // Both hooks run before this call returns here, with no tween and restingCase untouched.
    if (!chest) {
        // Nothing to show: free the screen again at once.
        OpeningEnded();
        return;
    }
    engine::Engine& engine = GetEngine();
    // The callbacks capture this struct by value, so each opening keeps to its own nodes even
    // after a later one overwrites the members.
    Copy copy;
    if (dim) copy.dim = &engine.Instantiate(dim, GetNode());
    copy.root = &engine.Instantiate(chest, GetNode());
    copy.notOpen = GetChildWithName(copy.root, "ChestNotOpen");
    copy.opened = GetChildWithName(copy.root, "ChestOpened");
    copy.light = GetChildWithName(copy.root, "LightBack");
    _dim = copy.dim;
    _chestObject = copy.root;
    _chestNotOpen = copy.notOpen;
    _chestOpen = copy.opened;
    _lightBack = copy.light;
    Show(copy.dim, false);

    engine::Node& root = *copy.root;
    root.transform.localScale = {2, 2, 2};
    if (caseStartPosition) root.SetWorldPosition(caseStartPosition->WorldPosition());
    engine::TweenManager& tweens = engine.Tweens();
    engine::Sequence flyIn = tweens.NewSequence();
    flyIn.Append(tweens.Scale(root, 4, 1.2f)).Join(tweens.LocalMove(root, centerPosition, 1.2f));
    flyIn.OnStart([this, copy] {
        if (restingCase) restingCase->SetEnabled(false);
        Show(copy.dim, true);
        Show(copy.notOpen, true);
        Show(copy.opened, false);
        Show(copy.light, false);
    });
    flyIn.OnComplete([this, copy] {
        JustOpenChest(copy);
        GameEvents::PlaySound("Reward", 1.0f, false);
    });
}

void CaseOpening::JustOpenChest(const Copy& copy) {
    engine::TweenManager& tweens = GetEngine().Tweens();
    engine::Sequence open = tweens.NewSequence();
    // A chest without a light gets an empty interval of the same 1.3 s, so the opened case stays
    // up equally long.
    if (copy.light)
        open.Append(tweens.LocalRotate(*copy.light, -180, 1.3f).SetEase(engine::Ease::Linear));
    else
        open.AppendInterval(1.3f);
    open.OnStart([this, copy] {
        Show(copy.notOpen, false);
        Show(copy.opened, true);
        Show(copy.light, true);
        ShowRotateAnimation(GameManager::CurrentGameData().rotatesGetFromChest);
    });
    open.OnComplete([this, copy] {
        FadeOutOpenedReward(GetEngine().Tweens(), copy.light, copy.opened, [this, copy] {
            // A later opening may have put its own case here; that one must stay.
            if (_chestObject == copy.root) _chestObject = nullptr;
            copy.root->Destroy();
            if (copy.dim) copy.dim->Destroy();
            if (restingCase) restingCase->SetEnabled(true);
            OpeningEnded();
        });
    });
}

void CaseOpening::ShowRotateAnimation(int numberRotation) {
    if (!rotateObject) return;
    engine::Engine& engine = GetEngine();
    engine::Node& label = engine.Instantiate(rotateObject, GetNode());
    if (auto* text = label.GetComponentInChildren<engine::Text>()) {
        std::string shown = "+";
        shown.append(std::to_string(numberRotation));
        text->text = std::move(shown);
    }
    label.transform.localPosition = centerPosition;
    label.transform.localScale = {1, 1, 1.3f};
    engine::TweenManager& tweens = engine.Tweens();
    engine::Sequence rise = tweens.NewSequence();
    // The rise ends at 0.325 s and the growth at 1.025 s, so the label is destroyed before the
    // light's 1.3 s are over.
    rise.Insert(0.025f, tweens.LocalMove(label, centerPosition + engine::Vec3{0, 230, 0}, 0.3f))
        .Insert(0.025f, tweens.Scale(label, 4, 1).SetEase(engine::Ease::OutBack));
    engine::Node* copy = &label;
    rise.OnComplete([copy] { copy->Destroy(); });
}

}  // namespace tenfold
