#pragma once
// Receives the pointer events of a piece object and hands them to its Shape, ignoring a second
// press or tap within 0.2 s.

#include "engine/component.h"
#include "engine/pointer.h"

namespace tenfold {

class Shape;

class ShapeTouchArea final : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerClickHandler,
                             public engine::IBeginDragHandler,
                             public engine::IDragHandler,
                             public engine::IEndDragHandler {
public:
    void Awake() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
    void OnPointerClick(const engine::PointerEvent& e) override;
    void OnBeginDrag(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void OnEndDrag(const engine::PointerEvent& e) override;

    /// A press is let through now.
    bool CanDown() const { return _canDown; }
    /// A tap is let through now.
    bool CanClick() const { return _canClick; }

private:
    engine::Routine Guard(bool& flag);
    Shape* _shape = nullptr;
    bool _canClick = true;
    bool _canDown = true;
};

}  // namespace tenfold
