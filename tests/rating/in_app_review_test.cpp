// The desktop review stand-in: answers through the poster, succeeds or fails as set, and takes
// each ticket once from the client that issued it.

#include "services/in_app_review.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

using services::DesktopInAppReview;
using services::DesktopInAppReviewSettings;
using services::ReviewInfo;

// Posted tasks stay in the queue until a test calls Drain. That gap lets a test check that a call
// returned without answering, and then that the answer came.
class InAppReviewTest : public ::testing::Test {
protected:
    // The poster keeps a pointer to the fixture, so the object made here must not outlive the
    // test.
    DesktopInAppReview Make(DesktopInAppReviewSettings settings) {
        return DesktopInAppReview(settings,
                                  [this](std::function<void()> task) { queue.push_back(task); });
    }
    /// Runs what was posted, as the main thread would at its next frame.
    void Drain() {
        // The tasks are moved out before any of them runs. A task that posts another then adds to
        // the fresh queue, which waits for the next Drain, and does not disturb the loop. clear()
        // is there because a moved-from vector has no promised content.
        auto tasks = std::move(queue);
        queue.clear();
        for (auto& task : tasks) task();
    }

    support::Harness h;  // installs a memory log
    std::vector<std::function<void()>> queue;
};

// ticket says whether the request should hand out a ReviewInfo, and launched whether the launch
// should succeed. launched is not checked in the row without a ticket, except by leaving it false.
struct FlowCase {
    const char* name;
    DesktopInAppReviewSettings settings;
    bool ticket;
    bool launched;
};

class InAppReviewFlow : public InAppReviewTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(InAppReviewFlow, RequestsThenLaunchesWithAnswersOnlyThroughThePoster) {
    const FlowCase& c = GetParam();
    DesktopInAppReview review = Make(c.settings);
    auto client = review.CreateClient();

    bool requested = false;
    std::optional<ReviewInfo> info;
    std::string requestError;
    // The callback writes to locals of the test by reference, which works because Drain runs it
    // before the test returns.
    client->RequestReviewFlow([&](std::optional<ReviewInfo> i, std::string error) {
        requested = true;
        info = i;
        requestError = std::move(error);
    });
    EXPECT_FALSE(requested);
    EXPECT_TRUE(h.Log().Contains("In-app review: review flow requested"));
    Drain();
    ASSERT_TRUE(requested);
    EXPECT_EQ(info.has_value(), c.ticket);
    // A ticket and an error exclude each other: the error text is empty exactly when a ticket
    // came.
    EXPECT_EQ(requestError.empty(), c.ticket);
    // Without a ticket there is nothing to launch, so the case ends here.
    if (!info) return;

    // The optional separates "not answered yet" from an answer with an empty string, which means
    // success.
    std::optional<std::string> launchError;
    client->LaunchReviewFlow(*info, [&](std::string error) { launchError = std::move(error); });
    EXPECT_FALSE(launchError.has_value());
    Drain();
    ASSERT_TRUE(launchError.has_value());
    EXPECT_EQ(launchError->empty(), c.launched);
    EXPECT_EQ(h.Log().Contains("In-app review: review flow completed"), c.launched);
}

// The inner braces set failRequest first and then failLaunch, and {} leaves the defaults, with
// which both steps succeed.
INSTANTIATE_TEST_SUITE_P(Settings, InAppReviewFlow,
                         ::testing::Values(FlowCase{"Succeeds", {}, true, true},
                                           FlowCase{"RequestFails", {true, false}, false, false},
                                           FlowCase{"LaunchFails", {false, true}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InAppReviewTest, ATicketIsGoodOnceAndOnlyForTheClientThatIssuedIt) {
    DesktopInAppReview review = Make({});
    auto first = review.CreateClient();
    auto second = review.CreateClient();
    std::optional<ReviewInfo> ticket;
    first->RequestReviewFlow([&](std::optional<ReviewInfo> i, std::string) { ticket = i; });
    Drain();
    ASSERT_TRUE(ticket);

    std::vector<std::string> errors;
    auto record = [&](std::string error) { errors.push_back(std::move(error)); };
    // The wrong client's try fails but does not use the ticket up, since the issuing client's
    // launch after it succeeds. The third launch fails because the ticket is then spent. Tasks run
    // in the order posted, so errors[0] to errors[2] match the three calls.
    second->LaunchReviewFlow(*ticket, record);
    first->LaunchReviewFlow(*ticket, record);
    first->LaunchReviewFlow(*ticket, record);
    Drain();
    // The size is asserted first because the next lines index into the vector.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_FALSE(errors[0].empty());
    EXPECT_TRUE(errors[1].empty());
    EXPECT_FALSE(errors[2].empty());
}

TEST_F(InAppReviewTest, TheEnvironmentChoosesWhichStepFails) {
    struct Case {
        const char* value;
        bool failRequest;
        bool failLaunch;
    };
    // An empty or unknown value makes neither step fail. The variable changes on each pass, so the
    // function has to read it afresh at each call.
    for (const Case& c : {Case{"request", true, false}, Case{"launch", false, true},
                          Case{"", false, false}, Case{"other", false, false}}) {
        ::setenv("TENFOLD_REVIEW_FAIL", c.value, 1);
        const DesktopInAppReviewSettings settings =
            services::DesktopInAppReviewSettingsFromEnvironment();
        EXPECT_EQ(settings.failRequest, c.failRequest) << c.value;
        EXPECT_EQ(settings.failLaunch, c.failLaunch) << c.value;
    }
    ::unsetenv("TENFOLD_REVIEW_FAIL");
}

}  // namespace
