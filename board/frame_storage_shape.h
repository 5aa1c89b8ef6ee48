#pragma once
// The hold frame beside the tray. For now it stays free and takes no piece: IsShapeEnter never
// turns true, so a piece released over it goes back like any failed drop.

#include "engine/component.h"

namespace engine {
class Image;
}

namespace tenfold {

class ShapeStorage;

class FrameStorageShape final : public engine::Component {
public:
    engine::Image* normalFrame = nullptr;
    engine::Image* hoverFrame = nullptr;
    ShapeStorage* shapeStorage = nullptr;

    /// The frame holds a piece.
    bool FrameOccupied = false;
    /// A piece cell overlaps the frame's trigger area.
    bool IsShapeEnter = false;

    void Start() override { FrameOccupied = false; }
};

}  // namespace tenfold
