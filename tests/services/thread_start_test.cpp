// A thread the system cannot give never leaves a wait that lasts for good: the save is written
// where it was asked for, document jobs run where they are queued, the dependency check fails at
// once, a web request answers that it failed; each says so in the log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <optional>
#include <system_error>

#include "platform/platform.h"
#include "platform/record_file.h"
#include "services/desktop/document_store_worker.h"
#include "services/desktop/local_services.h"
#include "services/http_client.h"

namespace services {
namespace {

std::thread NoThread(std::function<void()>) {
    throw std::system_error(EAGAIN, std::generic_category(), "no thread to give");
}

// The bundle the code under test logs to: a fresh memory log over a scratch folder.
struct Scratch {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tenfold-threads-" + std::to_string(::getpid()));
    platform::MemoryLog* log = nullptr;
    std::unique_ptr<platform::Platform> previous;
    Scratch() {
        std::filesystem::create_directories(dir);
        auto bundle = std::make_unique<platform::Platform>();
        auto memory = std::make_unique<platform::MemoryLog>();
        log = memory.get();
        bundle->log = std::move(memory);
        bundle->storage = std::make_unique<platform::Storage>(dir);
        previous = platform::Install(std::move(bundle));
    }
    ~Scratch() {
        platform::Install(std::move(previous));
        std::filesystem::remove_all(dir);
    }
};

// Runs `wait` on a helper thread; a wait still blocked after a few seconds fails the test and
// ends the program (a hung thread cannot be joined).
template <class F>
void ExpectReturnsSoon(F wait, const char* what) {
    auto done = std::async(std::launch::async, wait);
    if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
    ADD_FAILURE() << what << " hangs";
    std::quick_exit(1);
}

TEST(ThreadStart, AFailedStartIsReportedAndNoWaitHangs) {
    Scratch scratch;
    {
        platform::RecordFile file(scratch.dir / "record.dat", NoThread);
        file.WriteLater({1, 2, 3});
        ExpectReturnsSoon([&] { file.WaitForWrites(); }, "the wait for the save");
        EXPECT_FALSE(file.WritePending());
        EXPECT_EQ(file.Read().bytes, (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_TRUE(scratch.log->Contains("Save file: Error: cannot start the writer thread"));
    }
    {
        DocumentStoreWorker worker(NoThread);
        int ran = 0;
        worker.Enqueue([&] { ++ran; });
        ExpectReturnsSoon([&] { worker.WaitIdle(); }, "the wait for the documents");
        EXPECT_EQ(ran, 1);
        EXPECT_TRUE(scratch.log->Contains("Documents: cannot start the worker thread"));
    }
    {
        LocalServicesSettings settings{true, scratch.dir, 0};
        settings.startThread = NoThread;
        LocalServices local(settings, [](std::function<void()> task) { task(); });
        std::promise<DependencyStatus> answered;
        local.CheckAndFixDependencies([&](DependencyStatus s) { answered.set_value(s); });
        auto status = answered.get_future();
        ASSERT_EQ(status.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        EXPECT_EQ(status.get(), DependencyStatus::UnavailableOther);
        ExpectReturnsSoon([&] { local.WaitIdle(); }, "the wait for the services");
        EXPECT_TRUE(scratch.log->Contains("Services: cannot start the dependency check"));
    }
    {
        // Every kind of request answers that it failed, at once.
        CurlHttpClient client(NoThread);
        const auto inline_post = [](std::function<void()> task) { task(); };
        std::optional<bool> fetched, probed, sent;
        client.FetchText("http://127.0.0.1:9/x", inline_post,
                         [&](std::optional<std::string> text) { fetched = text.has_value(); });
        client.Probe("http://127.0.0.1:9/x", inline_post, [&](bool ok) { probed = ok; });
        HttpClient::Request request;
        request.url = "http://127.0.0.1:9/x";
        client.Send(request, inline_post, [&](HttpClient::Response r) { sent = r.ok; });
        EXPECT_EQ(fetched, false);
        EXPECT_EQ(probed, false);
        EXPECT_EQ(sent, false);
        ExpectReturnsSoon([&] { client.WaitIdle(); }, "the wait for the requests");
        EXPECT_TRUE(scratch.log->Contains("HTTP: no thread for the request"));
    }
}

}  // namespace
}  // namespace services
