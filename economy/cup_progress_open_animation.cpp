/*
 * Pays the keys for a completed level as soon as the cup event arrives, then shows them with a cup
 * that flies in, opens and fades. The trigger credits the keys and queues Play; Play builds the
 * cup copy, and JustOpenChest starts the light, the level message and the key swarm together.
 * Level and amount are worked out once at the trigger and travel inside Copy, so a show that had
 * to wait still tells of the level it was won for. The landing of the keys settles what the
 * trigger noted as not yet shown.
 */
#include "economy/cup_progress_open_animation.h"

#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/reward_fade_out.h"
#include "economy/reward_key_flight.h"
#include "engine/engine.h"
#include "engine/graphic.h"
#include "engine/node.h"
#include "engine/text.h"
#include "engine/tween.h"
#include "platform/platform.h"
#include "session/celebration_queue.h"

namespace tenfold {

namespace {

void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

// The level just completed: the record already holds the new one.
std::int64_t CompletedLevel() {
    // With 8 in the record, the completed level is 7. The widening comes before the subtraction,
    // so the arithmetic is done in 64 bits.
    return static_cast<std::int64_t>(GameManager::CurrentGameData().level) - 1;
}

}  // namespace

void CupProgressOpenAnimation::OnEnable() {
    // The game's end cuts the shows short; the counters must not wait for their keys.
    _subscriptions.Add(GameEvents::GameOver, [this] { _unshown.ShowNow(); });
    _subscriptions.Add(GameEvents::OnTriggerProgressCupOpenAnimation,
                       [this](int numberKey) { OnTriggerProgressCupOpenAnimation(numberKey); });
}

void CupProgressOpenAnimation::OnDisable() {
    _subscriptions.Clear();
}

engine::Node* CupProgressOpenAnimation::GetChildWithName(engine::Node* obj, std::string_view name) {
    return obj ? obj->FindChild(name) : nullptr;
}

void CupProgressOpenAnimation::OnTriggerProgressCupOpenAnimation(int numberKey) {
    // Won now, for the level just completed; the animation only shows it.
    const std::int64_t completed = CompletedLevel();
    // Multiplies by the completed level and not the record's current one: numberKey 3 with the
    // record at level 8 pays 21 keys, not 24.
    const std::int64_t keys = CreditRewardKeys(numberKey, completed);
    if (!followObject || !cup) {
        GameEvents::OnKeyChange();
        return;
    }
    // Counted before the show is queued, so that a game over during the wait also brings these
    // keys to the counter.
    _unshown.Credited();
    // Two rewards never share the stage: a second one waits behind this one.
    CelebrationQueue::ShowIn(
        celebrations, *this, {kShowSpacing, 0, false},
        [this, numberKey, completed, keys] { Play(numberKey, completed, keys); },
        [this] {
            if (_cupObject) _cupObject->SetActive(false);
        });
}

void CupProgressOpenAnimation::Play(int numberKey, std::int64_t completed, std::int64_t keys) {
    // The queue may call this well after the trigger's own check, so both are tested again.
    if (!followObject || !cup) return;
    engine::Engine& engine = GetEngine();
    engine::Node& root = engine.Instantiate(cup, *followObject);
    // Each reward keeps its own copy, so overlapping rewards do not act on each other's cup.
    const Copy copy{&root,
                    GetChildWithName(&root, "CupNotAchieve"),
                    GetChildWithName(&root, "CupAchieved"),
                    GetChildWithName(&root, "LightBack"),
                    GetChildWithName(&root, "LevelComplete"),
                    completed,
                    keys};
    // The members describe the newest cup; the tween callbacks must keep to their captured copy,
    // since another reward may have replaced the members by the time they run.
    _cupObject = copy.root;
    _cupNotAchieve = copy.notAchieve;
    _cupAchieved = copy.achieved;
    _lightBack = copy.light;
    _levelComplete = copy.levelComplete;
    // Hidden from the start of the flight; ShowLevelComplete brings it back when the cup opens.
    Show(copy.levelComplete, false);

    root.transform.localScale = {0.01f, 0.01f, 0.01f};
    root.transform.localPosition = kStartPosition;
    engine::TweenManager& tweens = engine.Tweens();
    engine::Sequence flyIn = tweens.NewSequence();
    // The flight takes 1 second and the opening 1.5, which leaves 1 second of the 3.5 in
    // kShowSpacing for the fade. Lengthening a step without raising that constant would let the
    // next celebration begin too early.
    flyIn.Append(tweens.Scale(root, 3, 1)).Join(tweens.LocalMove(root, centerPosition, 1));
    flyIn.OnStart([copy] {
        Show(copy.notAchieve, true);
        Show(copy.achieved, false);
        Show(copy.light, false);
    });
    flyIn.OnComplete([this, copy, numberKey] {
        JustOpenChest(copy, numberKey);
        GameEvents::PlaySound("Reward2", 1.0f, false);
    });
}

void CupProgressOpenAnimation::JustOpenChest(const Copy& copy, int numberKey) {
    platform::GetLog().Info(std::to_string(numberKey));
    engine::TweenManager& tweens = GetEngine().Tweens();
    engine::Sequence open = tweens.NewSequence();
    // The interval stands in for the missing light at the same length, so the message, the keys
    // and the fade keep their times.
    if (copy.light)
        open.Append(tweens.LocalRotate(*copy.light, -180, 1.5f).SetEase(engine::Ease::Linear));
    else
        open.AppendInterval(1.5f);
    open.OnStart([this, copy] {
        Show(copy.notAchieve, false);
        Show(copy.achieved, true);
        Show(copy.light, true);
        ShowLevelComplete(copy);
        ShowKeyAnimation(copy.keys);
    });
    open.OnComplete([this, copy] {
        FadeOutOpenedReward(GetEngine().Tweens(), copy.light, copy.achieved, [this, copy] {
            // A newer cup may already be in the member; clearing it without the comparison would
            // make CurrentCup return null while that cup is on show.
            if (_cupObject == copy.root) _cupObject = nullptr;
            copy.root->Destroy();
        });
    });
}

// Writes the captured level, for example "Level 7 Complete !", and pops the label up. A copy
// without the label skips the message, and a label without a text component keeps its own content
// but still animates.
void CupProgressOpenAnimation::ShowLevelComplete(const Copy& copy) {
    engine::Node* label = copy.levelComplete;
    if (!label) return;
    if (auto* text = label->GetComponent<engine::Text>()) {
        std::string message = "Level ";
        message.append(std::to_string(copy.completedLevel)).append(" Complete !");
        text->text = std::move(message);
    }
    // Shrunk while still inactive, so the label is not seen at full size before it grows.
    label->transform.localScale = {0.01f, 0.01f, 0.01f};
    engine::TweenManager& tweens = GetEngine().Tweens();
    engine::Tween grow = tweens.Scale(*label, 1, 1).SetEase(engine::Ease::OutElastic);
    grow.OnStart([label] { label->SetActive(true); });
    // The message runs beside the opening sequence and not inside it: 1 second to grow and 1 to
    // fade, without shifting the cup's own fade.
    grow.OnComplete([this, label] {
        if (engine::Graphic* g = label->GetGraphic()) GetEngine().Tweens().Fade(*g, 0, 1);
    });
}

void CupProgressOpenAnimation::ShowKeyAnimation(std::int64_t keys) {
    // The keys leave from the spot where the cup landed, and the callback balances the Credited
    // call from the trigger.
    FlyRewardKeys(GetEngine(), {followObject, centerPosition, &key, targetKeyObject}, keys,
                  _keyObjects, [this] { _unshown.Landed(); });
}

}  // namespace tenfold
