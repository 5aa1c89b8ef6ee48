#pragma once
// The case opening of the game screen. It reports through its button's event while it runs.

#include <memory>

#include "economy/case_opening.h"
#include "engine/event.h"

namespace tenfold {

class OpenCaseHandler final : public CaseOpening {
public:
    /// The event told true when an opening starts and false when it ends; the button owns it.
    void SetOnIsRunningAnimationListener(std::weak_ptr<engine::Event<bool>> listener);

protected:
    void OpeningStarted() override { Report(true); }
    void OpeningEnded() override { Report(false); }

private:
    void Report(bool isRunning) const;

    std::weak_ptr<engine::Event<bool>> _isRunningAnimation;
};

}  // namespace tenfold
