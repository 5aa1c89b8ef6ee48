/*
 * Measures a name at the smallest size its label may take; a 40-unit font without a minimum gives
 * 24.
 */
#include "online/label_name.h"

#include "engine/node.h"
#include "online/name_input.h"

namespace tenfold {

float MinimumFontSize(const engine::Text& label) {
    return label.minFontSize > 0 ? label.minFontSize : 0.6f * label.fontSize;
}

std::string FitNameToLabel(std::string_view name, const engine::Text& label) {
    return FitName(name, label.GetNode().transform.size.x, MinimumFontSize(label));
}

}  // namespace tenfold
