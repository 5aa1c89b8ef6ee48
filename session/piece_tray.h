#pragma once
// What the tutorial needs to know of the tray, which sits above it: whether a piece is out of
// its slot (being dragged), so the pointing hand can step aside.

namespace tenfold {

class PieceTray {
public:
    /// True while a present piece is away from its rest position.
    virtual bool IsAPieceAwayFromTray() const = 0;

protected:
    ~PieceTray() = default;
};

}  // namespace tenfold
