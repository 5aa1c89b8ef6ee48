#pragma once
// The rotate button beside the tray: switches rotate mode on and off, shows the rotations left
// and spends one when a turned piece lands.

#include "engine/component.h"
#include "engine/event.h"
#include "engine/pointer.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace tenfold {

class ShapeStorage;
class ShapeRotateIcon;

class RotateHandler final : public engine::Component, public engine::IPointerClickHandler {
public:
    enum class State { Normal = 0, Clicked = 1, Disable = 2 };

    ShapeStorage* shapeStorage = nullptr;
    ShapeRotateIcon* shapeRotateIcon = nullptr;
    // Exactly one of the three looks shows at a time.
    engine::Node* normalImage = nullptr;
    engine::Node* clickedImage = nullptr;
    engine::Node* disableImage = nullptr;
    /// The rotation count.
    engine::Text* numberOfRotation = nullptr;

    void OnEnable() override;
    void OnDisable() override;
    /// Tap: switches rotate mode unless disabled.
    void OnPointerClick(const engine::PointerEvent& e) override;

    /// Shows the record's count and the matching state.
    void OnGameDataLoaded();
    /// A reward changed the count.
    void OnRotateChange();
    /// A turned piece landed: one rotation is spent.
    void OnRotateCompleteAndRemoveKeys(int numberKeysRemove);
    /// State Normal with its look.
    void SetNormalRotateButton();
    /// State Disable with its look.
    void SetDisableRotateButton();
    /// The button's bounce, unless one is running.
    void OnPress();

    /// The current state.
    State rotateState = State::Normal;

private:
    void RefreshFromRecord();
    void SwitchModeOff();
    void ShowCount();
    void ShowLook(bool normal, bool clicked, bool disabled);

    bool _isPressAnimtaionComplete = true;
    engine::Subscriptions _subscriptions;
};

}  // namespace tenfold
