#pragma once
// A "Home" scene holding a game manager, the leaderboard button and dialog, over a document
// database that completes on the engine's queue (or one that fails every operation).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "content/views/leaderboard_view.h"
#include "core/binary_data_stream.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "online/user_data.h"
#include "services/desktop/document_store_sqlite.h"
#include "services/desktop/local_services.h"
#include "services/services.h"
#include "tests/support/harness.h"

namespace tenfold::testing {

/// The listed rows of the leaderboard popup at `popup`, top to bottom: rank and name, and the
/// score with `withPoints`.
inline std::vector<std::string> LeaderboardRows(support::Harness& h, const std::string& popup,
                                                bool withPoints) {
    std::vector<std::string> rows;
    engine::Node& content = h.Get(popup + "/RankList/Content");
    auto text = [](engine::Node& row, const char* name) {
        return row.Find(name)->GetComponent<engine::Text>()->text;
    };
    for (std::size_t i = 0; i < content.ChildCount(); ++i) {
        engine::Node& row = content.Child(i);
        if (row.IsDestroying()) continue;
        std::string line = text(row, "Index");
        line.append(" ").append(text(row, "Name"));
        if (withPoints) line.append(" ").append(text(row, "Point"));
        rows.push_back(std::move(line));
    }
    return rows;
}

inline void RegisterLeaderboardScenes(engine::Engine& engine) {
    engine.RegisterScene("Home", 0, [](engine::Scene& scene) {
        engine::Node& canvas = scene.CreateRoot("Canvas");
        canvas.transform.size = {1080, 1920};
        canvas.AddChild("GameManager").AddComponent<GameManager>();
        auto& controller = content::BuildLeaderboard(canvas);
        content::BuildLeaderboardButton(canvas, controller);
    });
}

// Local services switched off, with a document database of the test's choosing.
class DocumentServices final : public services::HostedServices {
public:
    DocumentServices(std::unique_ptr<services::DocumentStore> store, std::filesystem::path dir)
        : _inner({false, std::move(dir), 0}, {}), _store(std::move(store)) {}
    void CheckAndFixDependencies(std::function<void(services::DependencyStatus)> d) override {
        _inner.CheckAndFixDependencies(std::move(d));
    }
    void InitializeDefaultApp() override {}
    services::Analytics& GetAnalytics() override { return _inner.GetAnalytics(); }
    services::Messaging& GetMessaging() override { return _inner.GetMessaging(); }
    services::DocumentStore& GetDocuments() override { return *_store; }

private:
    services::LocalServices _inner;
    std::unique_ptr<services::DocumentStore> _store;
};

class LeaderboardScenario : public ::testing::Test {
protected:
    using MakeStore = std::function<std::unique_ptr<services::DocumentStore>(
        services::MainThreadPoster, const std::filesystem::path& dataDir)>;

    explicit LeaderboardScenario(bool failing = false)
        : LeaderboardScenario(
              [failing](
                  services::MainThreadPoster post,
                  const std::filesystem::path& dir) -> std::unique_ptr<services::DocumentStore> {
                  if (failing)
                      return std::make_unique<services::UnavailableDocumentStore>(post, "offline");
                  return std::make_unique<services::SqliteDocumentStore>(dir / "docs.sqlite", post);
              }) {}
    /// Over a store of the test's making, completing on the engine's queue.
    explicit LeaderboardScenario(const MakeStore& make) : h(RegisterLeaderboardScenes) {
        auto post = [this](std::function<void()> work) { h.Engine().Post(std::move(work)); };
        services::Current().hosted =
            std::make_unique<DocumentServices>(make(post, h.DataDir()), h.DataDir());
        subs.Add(GameEvents::OnPopupShow, [this](bool shown) { popups.push_back(shown); });
    }

    // The database drains its queue into the engine while the engine still lives.
    ~LeaderboardScenario() override {
        services::Current().hosted = std::make_unique<DocumentServices>(
            std::make_unique<services::UnavailableDocumentStore>(), h.DataDir());
    }

    services::DocumentStore& Store() { return services::GetHosted().GetDocuments(); }
    /// Steps frames until `done` holds; the database works on its own thread in real time.
    template <class F>
    void StepUntil(F done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }
    /// Waits until the dialog's list has arrived (the spinner hides).
    void WaitForList() {
        StepUntil([this] { return !h.Get(kPopup + "/Loading").ActiveSelf(); });
    }
    /// Writes the documents in order (the order the database returns them).
    void Seed(const std::vector<UserData>& users) {
        std::size_t written = 0;
        for (const auto& u : users)
            Store().Set("UserData_Sheets", u.ToDocument(), [&](services::WriteResult r) {
                EXPECT_TRUE(r.ok) << r.error;
                ++written;
            });
        StepUntil([&] { return written == users.size(); });
    }
    /// The stored documents, after every earlier operation has finished.
    std::vector<UserData> Stored() {
        std::vector<UserData> users;
        bool done = false;
        Store().Query("UserData_Sheets", {}, [&](services::DocumentsResult r) {
            for (const auto& d : r.documents) users.push_back(UserData::FromDocument(d));
            done = true;
        });
        StepUntil([&] { return done; });
        return users;
    }
    /// Enters "Home" with a record of that identity and best score.
    void EnterAs(std::uint64_t id, std::string name, std::int64_t best) {
        GameData record;
        record.isTutorialDone = true;
        record.userId = id;
        record.userName = std::move(name);
        record.highScore = best;
        ASSERT_TRUE(BinaryDataStream::Save(record, GameManager::gameDataKey));
        ASSERT_TRUE(h.Boot("Home"));
        h.Step();
    }
    /// Opens the leaderboard from the Home button and waits for the list.
    void OpenLeaderboard() {
        h.Tap(h.CentreOf(h.Get("Canvas/LeaderboardButton")));
        h.StepSeconds(0.6);  // the name popup pops in
        if (Shown(kPopup)) WaitForList();
    }
    std::string Text(std::string_view path) {
        return h.Get(path).GetComponent<engine::Text>()->text;
    }
    engine::Color ColorOf(std::string_view path) {
        return h.Get(path).GetComponent<engine::Text>()->color;
    }
    bool Shown(std::string_view path) { return h.Get(path).ActiveInHierarchy(); }
    /// The rows' rank, name and score texts, top to bottom.
    std::vector<std::string> Rows() { return LeaderboardRows(h, kPopup, true); }

    static inline const std::string kPopup =
        "Canvas/Leaderboard/LeaderboardDialog/LeaderboardPopup";
    static inline const std::string kName = "Canvas/Leaderboard/NameInputDialog/NameInputPopup";
    support::Harness h;
    engine::Subscriptions subs;
    std::vector<bool> popups;
};

}  // namespace tenfold::testing
