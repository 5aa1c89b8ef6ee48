/*
 * Boots a scene in which a test can drive the rating prompt and see everything it tells the rest
 * of the game. SetUp installs the services and the starting record and subscribes the recorders
 * first, and boots last, so events raised while the scene loads are recorded too. Review answers
 * wait in the engine's queue and need the engine to step, while the local services run their tasks
 * at once. A test then raises events or calls the manager, and reads the live record, the
 * recorders and the analytics file.
 */
#pragma once
// A small "Game" scene holding only the rating prompt, with the record set directly, the desktop
// review stand-in answering through the engine's queue, and the local analytics switched on.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/scenes/scene_parts.h"
#include "content/views/rating_view.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "engine/engine.h"
#include "engine/event.h"
#include "engine/scene.h"
#include "online/fire_base_init.h"
#include "rating/rating_manager.h"
#include "services/desktop/local_services.h"
#include "services/in_app_review.h"
#include "services/services.h"
#include "tests/support/harness.h"

namespace tenfold::testing {

// "Home" has a canvas but no prompt, which gives a test somewhere to go when it wants the prompt
// destroyed.
inline void RegisterRatingScenes(engine::Engine& engine) {
    engine.RegisterScene("Game", 1, [](engine::Scene& scene) {
        content::BuildRatingView(content::BuildCanvas(scene));
    });
    engine.RegisterScene("Home", 0, [](engine::Scene& scene) { content::BuildCanvas(scene); });
}

class RatingFixture : public ::testing::Test {
protected:
    RatingFixture() : h(RegisterRatingScenes) {}

    void SetUp() override {
        // The poster outlives SetUp, so it captures this pointer by value; a reference to the
        // local variable would dangle.
        engine::Engine* engine = &h.Engine();
        auto review = std::make_unique<services::DesktopInAppReview>(
            services::DesktopInAppReviewSettings{},
            [engine](std::function<void()> task) { engine->Post(std::move(task)); });
        // The address is taken before ownership moves to the services, and it stays good only
        // while that object remains installed there.
        desktopReview = review.get();
        services::Current().inAppReview = std::move(review);

        services::LocalServicesSettings settings;
        settings.dataDir = h.DataDir();
        settings.inboxPollMilliseconds = 0;
        auto services = std::make_unique<services::LocalServices>(
            settings, [](std::function<void()> task) { task(); });
        services->InitializeDefaultApp();
        services->GetAnalytics().SetCollectionEnabled(true);
        services::Current().hosted = std::move(services);
        FireBaseInit::firebaseReady = true;

        // Five keys are the starting point for the sums in the tests: a reward of 10 shows as 15,
        // and no reward as 5.
        GameData record;
        record.isTutorialDone = true;
        record.keys = 5;
        GameManager::SetCurrentGameData(record);

        listen.Add(GameEvents::OnPopupShow, [this](bool shown) { popups.push_back(shown); });
        listen.Add(GameEvents::OnShowAddKeyAnimation, [this](int keys) {
            order.push_back("animation");
            keyAnimations.push_back(keys);
        });
        // The total is read when the event arrives, so "keys 15" also proves that the record was
        // updated before the event was raised.
        listen.Add(GameEvents::OnKeyChange, [this] {
            order.push_back("keys " + std::to_string(Data().keys));
            ++keyChanges;
        });
        ASSERT_TRUE(h.Boot("Game"));
    }

    // This returns the live record by reference, so tests can change it as well as read it.
    static GameData& Data() { return GameManager::CurrentGameData(); }
    RatingManager& Manager() { return *h.Get("Canvas/Rating").GetComponent<RatingManager>(); }
    bool Shown(const std::string& path) {
        return h.Get("Canvas/Rating/" + path).ActiveInHierarchy();
    }
    void SetReview(bool failRequest, bool failLaunch) {
        desktopReview->SetSettings({failRequest, failLaunch});
    }
    /// Names of the analytics events written so far.
    std::vector<std::string> Events() const {
        // The file holds one JSON object per line. If nothing has been written and there is no
        // file, the loop does not run and the list is empty.
        std::vector<std::string> names;
        std::ifstream in(h.DataDir() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) names.push_back(nlohmann::json::parse(line).at("name"));
        return names;
    }
    /// Opens the prompt and lets its pop-in finish.
    void Open() {
        // The 1.3 seconds are a little more than the pop-in needs to bring the popup to full
        // scale.
        GameEvents::OnShowRatingPopup();
        h.StepSeconds(1.3);
    }

    support::Harness h;
    services::DesktopInAppReview* desktopReview = nullptr;
    engine::Subscriptions listen;
    std::vector<bool> popups;
    std::vector<int> keyAnimations;
    std::vector<std::string> order;
    int keyChanges = 0;
};

}  // namespace tenfold::testing
