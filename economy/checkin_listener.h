#pragma once
// The red dot on the calendar's button: on while today's tile waits to be claimed.

#include "engine/component.h"
#include "engine/event.h"
#include "engine/node.h"

namespace tenfold {

class CheckinListener final : public engine::Component {
public:
    /// The dot object.
    engine::Node* redDot = nullptr;

    /// Listens for claim changes.
    void OnEnable() override;
    /// Stops listening.
    void OnDisable() override;
    /// Shows the dot exactly when a current day is unclaimed.
    void OnCheckinReceveChange();

private:
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
