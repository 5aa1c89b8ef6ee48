#pragma once
// The hold frame beside the tray: highlights while a piece cell hovers over it, and when a
// parked piece has arrived, rebuilds the frame's own piece ("ShapeSaved") with its definition.

#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {
class BoxTrigger2D;
class Image;
}  // namespace engine

namespace tenfold {

class Shape;
class ShapeStorage;

class FrameStorageShape final : public engine::Component {
public:
    /// The frame's normal look (left as set up).
    engine::Image* normalFrame = nullptr;
    /// Shown while a piece cell is inside the free frame.
    engine::Image* hoverFrame = nullptr;
    ShapeStorage* shapeStorage = nullptr;
    /// The frame's own box area.
    engine::BoxTrigger2D* frameTrigger = nullptr;

    /// The frame holds a piece.
    bool FrameOccupied = false;
    /// A piece cell overlaps the frame's trigger area.
    bool IsShapeEnter = false;

    /// Subscribes to the parking and popup notices.
    void OnEnable() override;
    /// Unsubscribes.
    void OnDisable() override;
    /// The frame starts free; a restored tray may occupy it afterwards.
    void Start() override;

    /// A piece cell began to overlap the frame.
    void OnTriggerEnter2D(engine::BoxTrigger2D& other) override;
    /// A piece cell still overlaps the frame.
    void OnTriggerStay2D(engine::BoxTrigger2D& other) override;
    /// A piece cell stopped overlapping the frame.
    void OnTriggerExit2D(engine::BoxTrigger2D& other) override;

    /// A parked piece has arrived: the frame's own piece takes its definition.
    void ShapeSavedAnimationComplete(Shape* shapeToSave);
    /// The frame ignores pieces while a popup shows.
    void OnPopupShow(bool isPopupShowing);

private:
    void OnCellInside(engine::BoxTrigger2D& other);
    void SetHover(bool shown);

    // Piece cells overlapping now: one cell leaving must not clear the flag for the others.
    std::vector<const engine::BoxTrigger2D*> _cellsInside;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
