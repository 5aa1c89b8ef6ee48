#pragma once
// The case opening of the home screen. Popups are announced around it so the rest of the screen
// stays still.

#include "economy/case_opening.h"

namespace tenfold {

class HomeCaseController final : public CaseOpening {
protected:
    void OpeningStarted() override;
    void OpeningEnded() override;
};

}  // namespace tenfold
