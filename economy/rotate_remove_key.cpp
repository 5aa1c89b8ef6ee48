#include "economy/rotate_remove_key.h"

#include "core/game_events.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/text.h"

namespace tenfold {

void RotateRemoveKey::Awake() {
    numberKeyRemoveText = GetNode().GetComponent<engine::Text>();
}

void RotateRemoveKey::OnEnable() {
    _subscriptions.Add(GameEvents::OnRotateCompleteAndRemoveKeys,
                       [this](int n) { OnRotateCompleteAndRemoveKeys(n); });
}

void RotateRemoveKey::OnDisable() {
    _subscriptions.Clear();
}

void RotateRemoveKey::OnRotateCompleteAndRemoveKeys(int numberKeysRemove) {
    (void)numberKeysRemove;
    engine::Node& node = GetNode();
    auto& tweens = GetEngine().Tweens();
    engine::Sequence floatUp = tweens.NewSequence();
    floatUp.Insert(0, tweens.LocalMove(node, lastPosition, 1));
    if (numberKeyRemoveText) {
        floatUp.Insert(0, tweens.Fade(*numberKeyRemoveText, 1, 0.5f));
        floatUp.Insert(0.6f, tweens.Fade(*numberKeyRemoveText, 0, 0.5f));
    }
    floatUp.SetLink(*this).OnComplete([this] {
        GetNode().transform.localPosition = firstPosition;
        if (numberKeyRemoveText) numberKeyRemoveText->color.a = 0;
    });
}

}  // namespace tenfold
