// Headless runs wait for the worker threads before each frame, so results arrive on a frame
// fixed by the script, not by how fast the machine is.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

#include "services/desktop/document_store_sqlite.h"
#include "services/desktop/local_services.h"
#include "services/http_client.h"

namespace services {
namespace {

// A main-thread queue that only collects: nothing runs until the test says so.
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> tasks;
    MainThreadPoster Poster() {
        return [this](std::function<void()> task) {
            std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        };
    }
    std::size_t Size() {
        std::lock_guard lock(mutex);
        return tasks.size();
    }
};

struct Folder {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tenfold-idle-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(dir); }
    ~Folder() { std::filesystem::remove_all(dir); }
};

TEST(WorkerIdle, EveryQueuedCompletionIsPostedWhenWaitIdleReturns) {
    Folder folder;
    Queue queue;
    LocalServices services({true, folder.dir, 0}, queue.Poster());
    DocumentStore& store = services.GetDocuments();
    constexpr int kWrites = 40;
    for (int i = 0; i < kWrites; ++i)
        store.Set("Scores", {"id" + std::to_string(i), {{"score", std::int64_t{i}}}, {}},
                  [](WriteResult) {});
    std::size_t listed = 0;
    store.Query("Scores", {}, [&](DocumentsResult r) { listed = r.documents.size(); });
    services.CheckAndFixDependencies([post = queue.Poster()](DependencyStatus) { post([] {}); });
    services.WaitIdle();
    // Forty writes, the query and the dependency check, all handed over.
    ASSERT_EQ(queue.Size(), static_cast<std::size_t>(kWrites + 2));
    for (auto& task : queue.tasks) task();
    EXPECT_EQ(listed, static_cast<std::size_t>(kWrites));
}

TEST(WorkerIdle, AnHttpRequestHasPostedItsResultWhenWaitIdleReturns) {
    Queue queue;
    CurlHttpClient http;
    // Nothing listens on port 1: the request fails fast, but on its own thread.
    http.Probe("http://127.0.0.1:1/", queue.Poster(), [](bool) {});
    http.FetchText("http://127.0.0.1:1/x", queue.Poster(), [](std::optional<std::string>) {});
    http.WaitIdle();
    EXPECT_EQ(queue.Size(), 2u);
}

}  // namespace
}  // namespace services
