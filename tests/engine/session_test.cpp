#include "engine/session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/node.h"

using testing::ElementsAre;

namespace {

using Journal = std::vector<std::string>;

// A part of the session that says when it goes.
struct Tally {
    Journal* journal = nullptr;
    int count = 0;
    ~Tally() {
        if (journal) journal->push_back("tally gone at " + std::to_string(count));
    }
};

// Counts into the session's tally as its scene is torn down.
class CountsOnDestroy : public engine::Component {
public:
    Journal* journal = nullptr;
    void OnDestroy() override {
        ++engine::Session::Current().Get<Tally>().count;
        journal->push_back("component gone");
    }
};

using Counter = engine::SessionValue<int, struct SessionTestCounterTag>;
using Ping = engine::SessionEvent<struct SessionTestPingTag, int>;

TEST(Session, PartsAreMadeOnFirstUseAndOutliveTheScenes) {
    Journal journal;
    {
        engine::Engine e;
        e.RegisterScene("A", 0, [&journal](engine::Scene& s) {
            s.CreateRoot("Root").AddComponent<CountsOnDestroy>().journal = &journal;
        });
        ASSERT_TRUE(e.LoadScene("A"));
        e.Step(0.016f);
        e.GetSession().Get<Tally>().journal = &journal;
        EXPECT_EQ(&e.GetSession().Get<Tally>(), &engine::Session::Current().Get<Tally>());
    }
    EXPECT_THAT(journal, ElementsAre("component gone", "tally gone at 1"));
}

// Each engine has its own values and handlers; the newest alive is the live one, whichever
// order they end in.
TEST(Session, StaticFacadesReachTheNewestEngineAlive) {
    const engine::Engine* before = engine::Engine::Live();
    auto outer = std::make_unique<engine::Engine>();
    Counter{} = 5;
    int heard = 0;
    Ping{}.Add([&heard](int n) { heard += n; });
    {
        engine::Engine inner;
        EXPECT_EQ(engine::Engine::Live(), &inner);
        EXPECT_EQ(Counter{}.Get(), 0);
        EXPECT_EQ(Ping{}.HandlerCount(), 0u);
        Ping{}(1);
        EXPECT_EQ(heard, 0);
    }
    EXPECT_EQ(engine::Engine::Live(), outer.get());
    EXPECT_EQ(Counter{}.Get(), 5);
    Ping{}(2);
    EXPECT_EQ(heard, 2);

    auto newest = std::make_unique<engine::Engine>();
    outer.reset();  // the older one ends first
    EXPECT_EQ(engine::Engine::Live(), newest.get());
    newest.reset();
    EXPECT_EQ(engine::Engine::Live(), before);
    auto fresh = std::make_unique<engine::Engine>();
    EXPECT_EQ(Counter{}.Get(), 0);
    EXPECT_EQ(Ping{}.HandlerCount(), 0u);
}

}  // namespace
