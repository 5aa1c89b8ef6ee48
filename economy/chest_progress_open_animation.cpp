#include "economy/chest_progress_open_animation.h"

#include <algorithm>
#include <memory>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/graphic.h"
#include "engine/node.h"
#include "engine/tween.h"
#include "platform/platform.h"

namespace tenfold {

namespace {

void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}

}  // namespace

void ChestProgressOpenAnimation::OnEnable() {
    _subscriptions.Add(GameEvents::OnTriggerProgressChestOpenAnimation,
                       [this](const std::string& name, int numberKey) {
                           OnTriggerProgressChestOpenAnimation(name, numberKey);
                       });
}

void ChestProgressOpenAnimation::OnDisable() {
    _subscriptions.Clear();
}

engine::Vec3 ChestProgressOpenAnimation::GetStartPositionByChestName(std::string_view chestName) {
    if (chestName == "Chest1") return {-182.5f, 0, 0};
    if (chestName == "Chest2") return {102, 0, 0};
    return {0, 0, 0};
}

engine::Node* ChestProgressOpenAnimation::GetChildWithName(engine::Node* obj,
                                                           std::string_view name) {
    return obj ? obj->FindChild(name) : nullptr;
}

void ChestProgressOpenAnimation::OnTriggerProgressChestOpenAnimation(const std::string& chestName,
                                                                     int numberKey) {
    if (!followObject || !chest) return;
    engine::Engine& engine = GetEngine();
    engine::Node& root = engine.Instantiate(chest, *followObject);
    // Each reward keeps its own copy, so overlapping rewards do not act on each other's chest.
    const Copy copy{&root, GetChildWithName(&root, "ChestNotOpen"),
                    GetChildWithName(&root, "ChestOpened"), GetChildWithName(&root, "LightBack")};
    _chestObject = copy.root;
    _chestNotOpen = copy.notOpen;
    _chestOpen = copy.opened;
    _lightBack = copy.light;

    root.transform.localScale = {0.01f, 0.01f, 0.01f};
    root.transform.localPosition = GetStartPositionByChestName(chestName);
    engine::TweenManager& tweens = engine.Tweens();
    engine::Sequence flyIn = tweens.NewSequence();
    flyIn.Append(tweens.Scale(root, 3, 1.2f)).Join(tweens.LocalMove(root, centerPosition, 1.2f));
    flyIn.OnStart([copy] {
        Show(copy.notOpen, true);
        Show(copy.opened, false);
        Show(copy.light, false);
    });
    flyIn.OnComplete([this, copy, numberKey] {
        JustOpenChest(copy, numberKey);
        GameEvents::PlaySound("Reward2", 1.0f, false);
    });
}

void ChestProgressOpenAnimation::JustOpenChest(const Copy& copy, int numberKey) {
    platform::GetLog().Info(std::to_string(numberKey));
    engine::TweenManager& tweens = GetEngine().Tweens();
    engine::Sequence open = tweens.NewSequence();
    if (copy.light)
        open.Append(tweens.LocalRotate(*copy.light, -180, 1).SetEase(engine::Ease::Linear));
    else
        open.AppendInterval(1);
    open.OnStart([this, copy, numberKey] {
        Show(copy.notOpen, false);
        Show(copy.opened, true);
        Show(copy.light, true);
        ShowKeyAnimation(numberKey);
    });
    open.OnComplete([this, copy] {
        engine::TweenManager& t = GetEngine().Tweens();
        engine::Sequence fade = t.NewSequence();
        fade.AppendInterval(1);
        if (copy.light) {
            fade.Insert(0, t.LocalRotate(*copy.light, -180, 1).SetRelative());
            if (engine::Graphic* g = copy.light->GetGraphic()) fade.Insert(0, t.Fade(*g, 0, 1));
        }
        if (copy.opened)
            if (engine::Graphic* g = copy.opened->GetGraphic()) fade.Insert(0, t.Fade(*g, 0, 1));
        fade.OnComplete([this, copy] {
            if (_chestObject == copy.root) _chestObject = nullptr;
            copy.root->Destroy();
            GameEvents::OnPopupShow(false);
        });
    });
}

void ChestProgressOpenAnimation::ShowKeyAnimation(int numberKey) {
    const std::int64_t level = GameManager::CurrentGameData().level;
    const std::int64_t count =
        std::clamp<std::int64_t>(static_cast<std::int64_t>(numberKey) * level, 0, kMaxFlyingKeys);
    // The keys credited are counted with the level at the end of the flight.
    auto pay = [numberKey] {
        const std::int64_t keys =
            static_cast<std::int64_t>(numberKey) * GameManager::CurrentGameData().level;
        GameEvents::OnAddKey(std::max<std::int64_t>(keys, 0));
    };
    if (count == 0 || !followObject || !key) {
        pay();
        return;
    }
    engine::Engine& engine = GetEngine();
    engine::TweenManager& tweens = engine.Tweens();
    engine::Sequence flight = tweens.NewSequence();
    auto batch = std::make_shared<std::vector<engine::Node*>>();
    for (std::int64_t i = 0; i < count; ++i) {
        engine::Node& copy = engine.Instantiate(key, *followObject);
        copy.transform.localPosition = centerPosition;
        copy.transform.localScale = {0.01f, 0.01f, 0.01f};
        _keyObjects.push_back(&copy);
        batch->push_back(&copy);
        const engine::Vec3 target =
            targetKeyObject ? targetKeyObject->WorldPosition() : copy.WorldPosition();
        flight.Insert(0.025f, tweens.LocalMove(copy, centerPosition + engine::Vec3{0, 50, 0}, 0.3f))
            .Insert(0.025f, tweens.Scale(copy, 3, 0.3f))
            .Insert(0.05f, tweens.Move(copy, target, 0.7f))
            .Insert(0.05f, tweens.Scale(copy, 0.7f, 0.7f));
    }
    flight.OnComplete([this, batch, pay] {
        // Only this flight's keys: another reward's swarm may still be on its way.
        for (engine::Node* k : *batch) {
            std::erase(_keyObjects, k);
            k->Destroy();
        }
        pay();
    });
}

}  // namespace tenfold
