/*
 * Passes the opening's running state to an event held weakly; once its owner has released it,
 * reports are dropped.
 */
#include "economy/open_case_handler.h"

namespace tenfold {

void OpenCaseHandler::SetOnIsRunningAnimationListener(std::weak_ptr<engine::Event<bool>> listener) {
    _isRunningAnimation = std::move(listener);
}

void OpenCaseHandler::Report(bool isRunning) const {
    if (auto listener = _isRunningAnimation.lock()) listener->Raise(isRunning);
}

}  // namespace tenfold
