/*
 * Plays the store's review flow locally: settings choose which step fails, the factory copies them
 * into each client, and the client issues numbered tickets and redeems them. A launch must follow
 * a request on the same client, since issued tickets are kept per client. Both steps hand their
 * result to Answer, which posts it or, without a poster, runs it before the call returns.
 */
#include "services/in_app_review.h"

#include <cstdlib>
#include <string_view>
#include <utility>

#include "platform/platform.h"

namespace services {
namespace {

class DesktopReviewClient final : public ReviewClient {
public:
    DesktopReviewClient(DesktopInAppReviewSettings settings, MainThreadPoster post)
        : _settings(settings), _post(std::move(post)) {}

    void RequestReviewFlow(RequestDone done) override {
        platform::GetLog().Info("In-app review: review flow requested");
        if (_settings.failRequest) {
            Answer([done = std::move(done)] { done(std::nullopt, "review service unavailable"); });
            return;
        }
        // Numbering starts at 1, so a default ReviewInfo with id 0 never matches an issued ticket.
        const ReviewInfo info{++_lastTicket};
        _issued.insert(info.id);
        Answer([done = std::move(done), info] { done(info, {}); });
    }

    void LaunchReviewFlow(const ReviewInfo& info, LaunchDone done) override {
        platform::GetLog().Info("In-app review: review flow launched");
        // A ticket counts once, and only from the client that issued it.
        const bool known = _issued.erase(info.id) > 0;
        std::string error;
        // An unknown ticket is reported ahead of the configured failure. A known one is already
        // spent here, so a retry after a failed launch needs a new request.
        if (!known)
            error = "unknown review ticket";
        else if (_settings.failLaunch)
            error = "review flow failed";
        if (error.empty()) platform::GetLog().Info("In-app review: review flow completed");
        Answer([done = std::move(done), error = std::move(error)] { done(error); });
    }

private:
    // Through the poster, so answers land on the main thread.
    void Answer(std::function<void()> task) {
        if (_post)
            _post(std::move(task));
        else
            task();
    }

    DesktopInAppReviewSettings _settings;
    MainThreadPoster _post;
    std::set<std::uint64_t> _issued;
    std::uint64_t _lastTicket = 0;
};

}  // namespace

DesktopInAppReviewSettings DesktopInAppReviewSettingsFromEnvironment() {
    DesktopInAppReviewSettings settings;
    const char* value = std::getenv("TENFOLD_REVIEW_FAIL");
    // A string_view must not be built from null, so an unset variable becomes an empty text that
    // matches neither step.
    const std::string_view fail = value ? value : "";
    settings.failRequest = fail == "request";
    settings.failLaunch = fail == "launch";
    return settings;
}

DesktopInAppReview::DesktopInAppReview(DesktopInAppReviewSettings settings, MainThreadPoster post)
    : _settings(settings), _post(std::move(post)) {}

std::unique_ptr<ReviewClient> DesktopInAppReview::CreateClient() {
    return std::make_unique<DesktopReviewClient>(_settings, _post);
}

}  // namespace services
