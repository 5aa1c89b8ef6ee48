#include "core/dialog_dim.h"

#include "engine/node.h"

namespace tenfold {

void DialogDim::OnEnable() {
    if (dim) dim->SetActive(true);
}

void DialogDim::OnDisable() {
    // A scene being unloaded takes the dim along; it needs no hiding then.
    if (dim && !dim->IsDestroying()) dim->SetActive(false);
}

}  // namespace tenfold
