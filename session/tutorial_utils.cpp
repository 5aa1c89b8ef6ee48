/*
 * Describes each board as a predicate over 100 cell indices, with row index / 10 and column index
 * % 10. The two Generate methods look up a step's builder and replace the matching field of the
 * current record. The placement check repeats the open target cells of steps 1 to 4, so it must
 * change together with the grids.
 */
#include "session/tutorial_utils.h"

#include "core/game_manager.h"

namespace tenfold {
namespace {

bool InRows45(int index) {
    return index / 10 == 4 || index / 10 == 5;
}
bool InColumns45(int index) {
    return index % 10 == 4 || index % 10 == 5;
}

template <class Filled>
std::vector<bool> Board(Filled filled) {
    std::vector<bool> cells(100, false);
    for (int i = 0; i < 100; ++i) cells[i] = filled(i);
    return cells;
}

// The piece goes to index 1 of the four entries.
std::vector<std::optional<std::string>> MiddleSlot(const char* name) {
    return {std::nullopt, std::string(name), std::nullopt, std::nullopt};
}

}  // namespace

std::vector<bool> TutorialUtils::Step1Grid() {
    // Cell 43 is filled and 44 is open: filling 44, 45, 54 and 55 completes rows 4 and 5.
    return Board([](int i) { return InRows45(i) && !InColumns45(i); });
}

std::vector<bool> TutorialUtils::Step2Grid() {
    return Board([](int i) { return InColumns45(i) && !InRows45(i); });
}

std::vector<bool> TutorialUtils::Step3Grid() {
    // The inequality acts as an exclusive or: the arms of the cross are filled and its centre is
    // open, so those four cells complete two rows and two columns.
    return Board([](int i) { return InRows45(i) != InColumns45(i); });
}

std::vector<bool> TutorialUtils::Step4Grid() {
    return Board([](int i) {
        const int column = i % 10;
        // Cells 43 to 46 stay open; filling them completes columns 3 to 6.
        return column >= 3 && column <= 6 && i / 10 != 4;
    });
}

std::vector<bool> TutorialUtils::Step5Grid() {
    // Fills four 4 x 4 corner blocks, 64 cells, and leaves the cross between them empty.
    return Board([](int i) { return !InRows45(i) && !InColumns45(i); });
}

std::vector<std::optional<std::string>> TutorialUtils::Step1ShapeData() {
    return MiddleSlot("Shape4");
}
std::vector<std::optional<std::string>> TutorialUtils::Step2ShapeData() {
    return MiddleSlot("Shape4");
}
std::vector<std::optional<std::string>> TutorialUtils::Step3ShapeData() {
    return MiddleSlot("Shape4");
}
std::vector<std::optional<std::string>> TutorialUtils::Step4ShapeData() {
    return MiddleSlot("Shape8.1");
}
std::vector<std::optional<std::string>> TutorialUtils::Step5ShapeData() {
    return MiddleSlot("Shape5");
}

void TutorialUtils::GenerateGrid(int step) {
    std::vector<bool> (*const steps[])() = {Step1Grid, Step2Grid, Step3Grid, Step4Grid, Step5Grid};
    // Must precede the lookup: step 0 would index the table at -1.
    if (step < 1 || step > 5) return;
    GameManager::CurrentGameData().gridStatus = steps[step - 1]();
}

void TutorialUtils::GenerateShapeData(int step) {
    std::vector<std::optional<std::string>> (*const steps[])() = {
        Step1ShapeData, Step2ShapeData, Step3ShapeData, Step4ShapeData, Step5ShapeData};
    if (step < 1 || step > 5) return;
    GameManager::CurrentGameData().shapeData = steps[step - 1]();
}

bool TutorialUtils::PositionCanPlaceShapeInTutotial(int step, int index) {
    const int row = index / 10, column = index % 10;
    switch (step) {
        case 1:
        case 2:
        case 3:
            // Cell 54 passes; cell 53 fails on its column.
            return InRows45(index) && InColumns45(index);
        case 4:
            return row == 4 && column >= 3 && column <= 6;
        default:
            return true;
    }
}

}  // namespace tenfold
