#include "content/views/praise_view.h"

#include "content/views/game_board.h"
#include "content/views/score_view.h"
#include "content/views/view_building.h"
#include "engine/node.h"
#include "engine/text.h"
#include "session/praise_word.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {

PraiseWord& BuildPraiseView(engine::Node& parent, CelebrationQueue& celebrations) {
    engine::Node& node =
        Place(parent, "Praise", {kBoardCentre.x, kBoardCentre.y + 60}, {1000, 200});
    auto& praise = node.AddComponent<PraiseWord>();
    // Warm gold with a dark outline: it reads over the navy board and over any clearing colour.
    engine::Text& word = PlaceText(node, "Word", "Unbelievable!", {0, 0}, {960, 190},
                                   text_size::kPraise, palette::kBestGold);
    Outline(word, palette::kPraiseOutline);
    praise.word = &word;
    praise.lineScoreHeight = kLineScoreHeight;
    praise.celebrations = &celebrations;
    return praise;
}

}  // namespace tenfold::content
