#include "content/views/pop_in.h"

#include "engine/engine.h"
#include "engine/node.h"

namespace tenfold::content {

void PopIn::OnEnable() {
    engine::Node& node = GetNode();
    node.transform.localScale = {0.01f, 0.01f, 0.01f};
    _pop = GetEngine().Tweens().Scale(node, 1, kDuration).SetEase(engine::Ease::InOutBack);
}

void PopIn::OnDisable() {
    // Hidden mid-pop, it must come back whole next time.
    _pop.Kill();
    GetNode().transform.localScale = {1, 1, 1};
}

}  // namespace tenfold::content
