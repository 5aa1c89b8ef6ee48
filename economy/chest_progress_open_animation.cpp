/*
 * Pays a chest's keys the moment its reward event arrives and afterwards plays the show for them.
 * The trigger credits the keys, notes them as not yet shown and hands Play to the celebration
 * queue; Play flies a chest copy to the centre, JustOpenChest opens it and sends off the keys, and
 * the landing settles the note. The amount is fixed at the trigger and passed along by value, so
 * nothing later in the show changes what was paid.
 */
#include "economy/chest_progress_open_animation.h"

#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/reward_fade_out.h"
#include "economy/reward_key_flight.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/tween.h"
#include "platform/platform.h"
#include "session/celebration_queue.h"

namespace tenfold {

namespace {

// A template that lacks one of the named children still plays; that part is just not shown.
void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void ChestProgressOpenAnimation::OnEnable() {
    // The game's end cuts the shows short; the counters must not wait for their keys.
    _subscriptions.Add(GameEvents::GameOver, [this] { _unshown.ShowNow(); });
    _subscriptions.Add(GameEvents::OnTriggerProgressChestOpenAnimation,
                       [this](const std::string& name, int numberKey) {
                           OnTriggerProgressChestOpenAnimation(name, numberKey);
                       });
}

void ChestProgressOpenAnimation::OnDisable() {
    _subscriptions.Clear();
}

// Places are in followObject's space, and an unknown name starts from its origin.
engine::Vec3 ChestProgressOpenAnimation::GetStartPositionByChestName(std::string_view chestName) {
    if (chestName == "Chest1") return {-182.5f, 0, 0};
    if (chestName == "Chest2") return {102, 0, 0};
    return {0, 0, 0};
}

engine::Node* ChestProgressOpenAnimation::GetChildWithName(engine::Node* obj,
                                                           std::string_view name) {
    return obj ? obj->FindChild(name) : nullptr;
}

// The multiplier is applied to the current level: numberKey 3 at level 12 pays 36 keys.
void ChestProgressOpenAnimation::OnTriggerProgressChestOpenAnimation(const std::string& chestName,
                                                                     int numberKey) {
    // Won now, at the level it was won in; the animation only shows it.
    const std::int64_t keys = CreditRewardKeys(numberKey, GameManager::CurrentGameData().level);
    if (!followObject || !chest) {
        // Without a layer or template no swarm will arrive to refresh the counters, so they are
        // told at once.
        GameEvents::OnKeyChange();
        return;
    }
    // Noted before queueing, so a reward still waiting its turn when the game ends is covered by
    // ShowNow.
    _unshown.Credited();
    // Two rewards never share the stage: a second one waits behind this one.
    CelebrationQueue::ShowIn(
        celebrations, *this, {kShowSpacing, 0, false},
        [this, chestName, numberKey, keys] { Play(chestName, numberKey, keys); },
        [this] {
            if (_chestObject) _chestObject->SetActive(false);
        });
}

void ChestProgressOpenAnimation::Play(const std::string& chestName, int numberKey,
                                      std::int64_t keys) {
    // Checked again because the queue may run this long after the trigger.
    if (!followObject || !chest) return;
    engine::Engine& engine = GetEngine();
    engine::Node& root = engine.Instantiate(chest, *followObject);
    // Each reward keeps its own copy, so overlapping rewards do not act on each other's chest.
    const Copy copy{&root, GetChildWithName(&root, "ChestNotOpen"),
                    GetChildWithName(&root, "ChestOpened"), GetChildWithName(&root, "LightBack")};
    // These members follow the latest reward only. The callbacks below use the captured copy,
    // which stays right when another reward replaces them.
    _chestObject = copy.root;
    _chestNotOpen = copy.notOpen;
    _chestOpen = copy.opened;
    _lightBack = copy.light;

    root.transform.localScale = {0.01f, 0.01f, 0.01f};
    root.transform.localPosition = GetStartPositionByChestName(chestName);
    engine::TweenManager& tweens = engine.Tweens();
    engine::Sequence flyIn = tweens.NewSequence();
    // Growth and flight run together for 1.2 seconds and the opening takes 1 more, which leaves 1
    // second of the 3.2 in kShowSpacing for the fade. A change to one of these times needs a
    // matching change there.
    flyIn.Append(tweens.Scale(root, 3, 1.2f)).Join(tweens.LocalMove(root, centerPosition, 1.2f));
    flyIn.OnStart([copy] {
        Show(copy.notOpen, true);
        Show(copy.opened, false);
        Show(copy.light, false);
    });
    flyIn.OnComplete([this, copy, numberKey, keys] {
        JustOpenChest(copy, numberKey, keys);
        GameEvents::PlaySound("Reward2", 1.0f, false);
    });
}

void ChestProgressOpenAnimation::JustOpenChest(const Copy& copy, int numberKey, std::int64_t keys) {
    platform::GetLog().Info(std::to_string(numberKey));
    engine::TweenManager& tweens = GetEngine().Tweens();
    engine::Sequence open = tweens.NewSequence();
    // Without a light, an interval of the same length keeps the timing and still gives the
    // sequence a start and an end to hang the callbacks on.
    if (copy.light)
        open.Append(tweens.LocalRotate(*copy.light, -180, 1).SetEase(engine::Ease::Linear));
    else
        open.AppendInterval(1);
    open.OnStart([this, copy, keys] {
        Show(copy.notOpen, false);
        Show(copy.opened, true);
        Show(copy.light, true);
        ShowKeyAnimation(keys);
    });
    open.OnComplete([this, copy] {
        FadeOutOpenedReward(GetEngine().Tweens(), copy.light, copy.opened, [this, copy] {
            // Cleared only if no newer reward has taken the member over, and before the node goes,
            // so CurrentChest does not return a destroyed copy.
            if (_chestObject == copy.root) _chestObject = nullptr;
            copy.root->Destroy();
            GameEvents::OnPopupShow(false);
        });
    });
}

void ChestProgressOpenAnimation::ShowKeyAnimation(std::int64_t keys) {
    // The swarm starts at centerPosition, where the chest has come to rest. Its landing callback
    // answers the Credited call made at the trigger.
    FlyRewardKeys(GetEngine(), {followObject, centerPosition, &key, targetKeyObject}, keys,
                  _keyObjects, [this] { _unshown.Landed(); });
}

}  // namespace tenfold
