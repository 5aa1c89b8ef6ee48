#include "content/views/praise_view.h"

#include "content/views/dialog_building.h"
#include "content/views/game_board.h"
#include "content/views/view_building.h"
#include "engine/node.h"
#include "engine/text.h"
#include "session/praise_word.h"

namespace tenfold::content {
namespace {

// Warm gold with a dark outline: it reads over the navy board and over any clearing colour.
constexpr engine::Color kPraiseGold{1.0f, 0.86f, 0.35f, 1};
constexpr engine::Color kPraiseOutline{0.16f, 0.1f, 0.3f, 1};

}  // namespace

PraiseWord& BuildPraiseView(engine::Node& parent, CelebrationQueue& celebrations) {
    engine::Node& node =
        Place(parent, "Praise", {kBoardCentre.x, kBoardCentre.y + 60}, {1000, 200});
    auto& praise = node.AddComponent<PraiseWord>();
    engine::Text& word =
        AddText(node, "Word", "Unbelievable!", {0, 0}, {960, 190}, 132, kPraiseGold);
    Outline(word, kPraiseOutline);
    praise.word = &word;
    praise.celebrations = &celebrations;
    return praise;
}

}  // namespace tenfold::content
