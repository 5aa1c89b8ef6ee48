// One headless frame with 500 nodes, 150 trigger boxes (some overlapping) and 100 running
// tweens, plus a dragged pointer, as in a busy Game-scene frame.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/trigger.h"

namespace {

// A component with an Update, as most of the game's behaviours have.
class Spinner : public engine::Component {
public:
    void Update(float dt) override { GetNode().transform.localRotation += 200 * dt; }
};

// "Prefix12" (append, not operator+, which trips a false GCC 12 warning).
std::string Named(const char* prefix, int i) {
    return std::string(prefix).append(std::to_string(i));
}

void BuildScene(engine::Scene& s) {
    engine::Node& canvas = s.CreateRoot("Canvas");
    int nodes = 1;
    // A 10 x 10 board of cells, each with an image and a trigger box (touching edges).
    engine::Node& board = canvas.AddChild("Board");
    ++nodes;
    for (int i = 0; i < 100; ++i, ++nodes) {
        engine::Node& cell = board.AddChild(Named("Cell", i));
        cell.transform.localPosition = {static_cast<float>(i % 10) * 100 - 450,
                                        450 - static_cast<float>(i / 10) * 100, 0};
        cell.AddComponent<engine::Image>();
        cell.AddComponent<engine::BoxTrigger2D>().size = {100, 100};
    }
    // Three pieces of 16 cells with boxes, the first held over the board.
    for (int p = 0; p < 3; ++p) {
        engine::Node& piece = canvas.AddChild(Named("Shape", p + 1));
        piece.transform.localPosition = {static_cast<float>(p) * 300 - 300, -700, 0};
        if (p == 0) piece.transform.localPosition = {30, 40, 0};
        ++nodes;
        for (int c = 0; c < (p == 0 ? 16 : 17); ++c, ++nodes) {
            engine::Node& sq = piece.AddChild(Named("Square", c));
            sq.transform.localPosition = {static_cast<float>(c % 4) * 90.0f,
                                          static_cast<float>(c / 4) * 90.0f, 0};
            sq.AddComponent<engine::Image>();
            sq.AddComponent<engine::BoxTrigger2D>().size = {60, 60};
        }
    }
    // Plain decoration up to 500 nodes, a few of them spinning.
    engine::Node& deco = canvas.AddChild("Deco");
    ++nodes;
    for (int i = 0; nodes < 500; ++i, ++nodes) {
        engine::Node& n = deco.AddChild(Named("D", i));
        n.AddComponent<engine::Image>().raycastTarget = false;
        if (i % 20 == 0) n.AddComponent<Spinner>();
    }
}

void BM_EngineFrame(benchmark::State& state) {
    engine::Engine e;
    e.RegisterScene("Bench", 0, BuildScene);
    e.LoadScene("Bench");
    e.Step(1.0f / 60);
    // 100 endless tweens on the decoration and cells.
    engine::Node& deco = *e.Find("Canvas/Deco");
    for (std::size_t i = 0; i < 100; ++i) {
        engine::Node& n = deco.Child(i);
        if (i % 2 == 0)
            e.Tweens().LocalRotate(n, -180, 3).SetEase(engine::Ease::Linear).SetLoops(-1);
        else
            e.Tweens().Scale(n, 1.2f, 1).SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::Node& held = *e.Find("Canvas/Shape1");
    float x = 30;
    e.PointerDownCanvas(0, {x, 40});
    e.Step(1.0f / 60);
    for (auto _ : state) {
        x = x > 300 ? 30 : x + 3;
        e.PointerMoveCanvas(0, {x, 40});
        held.transform.localPosition.x = x;
        e.Step(1.0f / 60);
    }
    state.counters["tweens"] = static_cast<double>(e.Tweens().ActiveCount());
    state.counters["nodes"] = 500;
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
