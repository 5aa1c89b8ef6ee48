#pragma once
// The store's in-app review: ask for a review flow (a ticket), then launch it with that ticket.
// Both answers are asynchronous and arrive on the main thread through the poster. The desktop
// stand-in needs no network: it logs each step and answers at once, or fails when told to.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "services/hosted_services.h"

namespace services {

/// The ticket of one review flow, valid for one launch by the client that issued it.
struct ReviewInfo {
    std::uint64_t id = 0;
};

/// One review session with the store.
class ReviewClient {
public:
    /// A ticket, or none with the error's text.
    using RequestDone = std::function<void(std::optional<ReviewInfo> info, std::string error)>;
    /// An empty error means the flow ran to its end.
    using LaunchDone = std::function<void(std::string error)>;

    virtual ~ReviewClient() = default;
    /// Asks for a review flow; `done` runs later on the main thread.
    virtual void RequestReviewFlow(RequestDone done) = 0;
    /// Launches the flow of a ticket; `done` runs later on the main thread.
    virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) = 0;
};

/// Makes review clients; one per flow.
class InAppReview {
public:
    virtual ~InAppReview() = default;
    /// A fresh client.
    virtual std::unique_ptr<ReviewClient> CreateClient() = 0;
};

struct DesktopInAppReviewSettings {
    /// The request answers with an error.
    bool failRequest = false;
    /// The launch answers with an error.
    bool failLaunch = false;
};

/// Settings from TENFOLD_REVIEW_FAIL: "request" or "launch" makes that step fail.
DesktopInAppReviewSettings DesktopInAppReviewSettingsFromEnvironment();

/// The desktop stand-in: logs the request and completes, unless its settings make it fail.
class DesktopInAppReview final : public InAppReview {
public:
    DesktopInAppReview(DesktopInAppReviewSettings settings, MainThreadPoster post);
    std::unique_ptr<ReviewClient> CreateClient() override;
    /// Changes how the next clients answer.
    void SetSettings(const DesktopInAppReviewSettings& settings) { _settings = settings; }

private:
    DesktopInAppReviewSettings _settings;
    MainThreadPoster _post;
};

}  // namespace services
