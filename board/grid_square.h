#pragma once
// One board cell: stacked looks (empty, hover mark, block, clearing animation, line preview)
// and a box trigger that notices the cells of a held piece.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/tween.h"

namespace engine {
class Image;
class Node;
class BoxTrigger2D;
}  // namespace engine

namespace tenfold {

class ShapeSquare;

class GridSquare final : public engine::Component {
public:
    // Looks, set by the cell template; each image's node is shown or hidden.
    engine::Image* hoverImage = nullptr;
    engine::Image* animationImage = nullptr;
    engine::Image* activeImage = nullptr;
    engine::Image* normalImage = nullptr;
    engine::Image* canCompleteLineImage = nullptr;
    engine::Node* animationNewBest = nullptr;
    /// The tutorial's glow over a target cell, pulsing while it shows (none: no glow).
    engine::Image* tutorialGlow = nullptr;
    /// Sprites for the empty look; only the first is used.
    std::vector<std::string> normalImages;
    /// The cell's trigger area.
    engine::BoxTrigger2D* trigger = nullptr;

    bool Selected = false;
    int SquareIndex = 0;
    bool SquareOccupied = false;
    bool IsDeactivating = false;
    bool TutorialProccessingCanPlace = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter2D(engine::BoxTrigger2D& other) override;
    void OnTriggerStay2D(engine::BoxTrigger2D& other) override;
    void OnTriggerExit2D(engine::BoxTrigger2D& other) override;

    /// The occupied look; Selected and SquareOccupied become true.
    void ActivateSquare();
    /// Back to the empty look at the end of the clearing.
    void Deactivate();
    /// The hover mark shows while a fitting piece is held over the cell.
    void SetHoverActive(bool onActive);
    /// Stores whether the held piece covers as many free cells as it has.
    void OnNotifyShapeCanBePlacedToGridSquare(bool canPlaced) { _isShapeCanPlaced = canPlaced; }
    /// Shows or hides the line preview mark.
    void OnShowCanCompleteLineImage(bool isShow);
    /// Occupied, or showing the hover mark.
    bool IsGridSquareOccupiedOrHovering() const;
    /// Gives the empty look the first sprite of normalImages.
    void SetImage(bool setFirstImage);
    /// First half of the clearing: the coloured square spins and takes the colour.
    void DeactivateAnimation(engine::Color color);
    /// Second half of the clearing: the square shrinks away; returned for grouping.
    engine::Tween HideActiveImageAnimation(bool isNewBest);
    /// The grey of the game-over board.
    engine::Tween ChangeToDisable();
    /// Undoes the grey at once.
    void BackToEnable();
    /// Triggers stay off while a popup shows.
    void OnPopupShow(bool isPopupShowing);
    /// Whether the hover mark is visible.
    bool IsHovering() const;
    /// Shows the tutorial's pulsing glow (the piece goes here) or hides it.
    void SetTutorialGlow(bool glowing);
    /// Whether the tutorial's glow shows.
    bool IsGlowing() const;
    /// A cell of this piece overlaps the board cell.
    bool IsCoveredBy(const engine::Node& piece) const;

private:
    static void Show(engine::Image* image, bool visible);
    bool _isShapeCanPlaced = false;
    std::vector<const ShapeSquare*> _pieceCellsOver;  // piece cells whose trigger overlaps this
    engine::Subscriptions _subscriptions;
    engine::Tween _glowPulse;
};

}  // namespace tenfold
