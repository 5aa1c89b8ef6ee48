#pragma once
// Shows a full-screen dim layer exactly while the dialog it sits on is shown. The dim lives
// outside the dialog (just below it), so the dialog's pop-in scales the panel, not the dim: the
// dim covers the whole screen from the first frame and catches every press aimed at it.

#include "engine/component.h"

namespace engine {
class Node;
}

namespace tenfold {

class DialogDim final : public engine::Component {
public:
    /// The dim layer; the scene sets it.
    engine::Node* dim = nullptr;

    /// The dialog shows: so does the dim.
    void OnEnable() override;
    /// The dialog hides (or goes): so does the dim.
    void OnDisable() override;
};

}  // namespace tenfold
