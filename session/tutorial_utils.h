#pragma once
// The tutorial's five prepared boards: filled cells, the piece dealt into the middle slot and
// the target cells where that piece may land. All operations work on the current record.

#include <optional>
#include <string>
#include <vector>

namespace tenfold {

class TutorialUtils {
public:
    TutorialUtils() = delete;

    /// Writes the step's filled cells into gridStatus (all 100 entries); other steps: nothing.
    static void GenerateGrid(int step);
    /// Writes the step's four tray names into shapeData; other steps: nothing.
    static void GenerateShapeData(int step);
    /// The cell is a target of the step (step 5 and unknown steps: every cell).
    static bool PositionCanPlaceShapeInTutotial(int step, int index);

    /// The filled cells of each step, 100 entries, true = filled.
    static std::vector<bool> Step1Grid();
    static std::vector<bool> Step2Grid();
    static std::vector<bool> Step3Grid();
    static std::vector<bool> Step4Grid();
    static std::vector<bool> Step5Grid();
    /// The tray names of each step: the piece in the middle slot, the others empty.
    static std::vector<std::optional<std::string>> Step1ShapeData();
    static std::vector<std::optional<std::string>> Step2ShapeData();
    static std::vector<std::optional<std::string>> Step3ShapeData();
    static std::vector<std::optional<std::string>> Step4ShapeData();
    static std::vector<std::optional<std::string>> Step5ShapeData();
};

}  // namespace tenfold
