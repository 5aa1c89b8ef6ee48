#include "core/loading.h"

#include <cmath>

namespace tenfold {

void Loading::Start() {
    rectTransform = &GetNode().transform;
}

void Loading::Update(float dt) {
    if (!rectTransform) return;
    // Kept within one turn so the angle never loses precision over a long load.
    rectTransform->localRotation =
        std::fmod(rectTransform->localRotation + rotateSpeed * dt, 360.0f);
}

}  // namespace tenfold
