#pragma once
// The cup mark at the end of the level progress bar: announces the cup of a completed level.

#include "engine/component.h"

namespace engine {
class Image;
}

namespace tenfold {

class CupHandler final : public engine::Component {
public:
    /// Shown while the level's cup is not won.
    engine::Image* cupNotAcheive = nullptr;
    /// Shown once the cup is won.
    engine::Image* cupAcheived = nullptr;

    /// Awards the cup; unless `initLoad`, raises its reward animation. Does nothing when open.
    void OpenCup(bool initLoad);
    /// Shows the cup not won for a new level.
    void CloseCup();
    /// Whether the cup is shown won.
    bool IsOpened() const { return _isOpened; }

private:
    bool _isOpened = false;
};

}  // namespace tenfold
