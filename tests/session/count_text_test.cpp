// The count-up routine on its own: downward counts mirror the upward ones, equal values leave
// the text alone, and a display given no time to count jumps.

#include "ui/count_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "tests/support/harness.h"

namespace tenfold {
namespace {

TEST(CountText, CountsDownByTheFloorStepAndLeavesEqualValuesAlone) {
    struct Case {
        std::int64_t from, to;
        int fps;
        float duration;
        std::vector<std::string> shown;  // every distinct text, the untouched one first
    };
    std::vector<std::string> down;
    down.push_back("-");
    for (std::int64_t v = 396; v >= 100; v -= 4) down.push_back(std::to_string(v));
    const Case cases[] = {
        {400, 100, 15, 5, down},
        {5, 3, 15, 5, {"-", "4", "3"}},   // -2 / 75 rounds down to -1
        {7, 7, 15, 5, {"-"}},             // nothing to count
        {0, 1000, 15, 0, {"-", "1000"}},  // no time to count: straight to the value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        support::Harness h([](engine::Engine& e) {
            e.RegisterScene("Count", 0, [](engine::Scene& scene) {
                scene.CreateRoot("Display").AddComponent<engine::Text>().text =
                    std::string(1, '-');  // GCC 12 misreports a literal assigned here
            });
        });
        ASSERT_TRUE(h.Boot("Count"));
        auto* text = h.Get("Display").GetComponent<engine::Text>();
        text->StartRoutine(CountText(text, c.from, c.to, c.fps, c.duration));
        std::vector<std::string> shown{"-"};
        if (text->text != "-") shown.push_back(text->text);
        for (int frame = 0; frame < 6 * 60; ++frame) {
            h.Step();
            if (text->text != shown.back()) shown.push_back(text->text);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

}  // namespace
}  // namespace tenfold
