// Push messages from the inbox folder: nothing is taken before someone listens, a file still
// being copied in waits, a hostile file is set aside once, and deep nesting cannot crash.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "services/desktop/local_services.h"
#include "tests/support/scratch_folder.h"

namespace services {
namespace {

namespace fs = std::filesystem;

class InboxTest : public platform::ScratchFolderTest {
protected:
    std::unique_ptr<LocalServices> Start(int pollMilliseconds = 0) {
        LocalServicesSettings settings;
        settings.dataDir = dir;
        settings.inboxPollMilliseconds = pollMilliseconds;
        auto services =
            std::make_unique<LocalServices>(settings, [](std::function<void()> task) { task(); });
        services->InitializeDefaultApp();
        return services;
    }
    void Listen(LocalServices& services) {
        services.GetMessaging().AddMessageReceived([this](const PushMessage& m) {
            std::lock_guard lock(mutex);
            titles.push_back(m.notification.title);
        });
    }
    std::vector<std::string> Titles() {
        std::lock_guard lock(mutex);
        return titles;
    }
    // Dates the file back, as one renamed into the folder after it was written.
    static void Age(const fs::path& path) {
        const utimbuf old{1700000000, 1700000000};
        ::utime(path.c_str(), &old);
    }
    std::mutex mutex;
    std::vector<std::string> titles;
};

// A message waiting at start reaches the handler registered after the services started.
TEST_F(InboxTest, NoMessageIsTakenBeforeAHandlerListens) {
    auto services = Start(/*pollMilliseconds=*/5);
    WriteText(services->InboxPath() / "1.json", R"({"notification":{"title":"Early"}})");
    Age(services->InboxPath() / "1.json");
    EXPECT_EQ(services->PollInbox(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(fs::exists(services->InboxPath() / "1.json")) << "consumed with nobody listening";
    Listen(*services);
    for (int i = 0; i < 200 && Titles().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(Titles(), std::vector<std::string>{"Early"});
    EXPECT_FALSE(fs::exists(services->InboxPath() / "1.json"));
}

// A file caught half copied is looked at again, not rejected; once whole it is delivered. Cut
// short and left alone for a second, it is rejected.
TEST_F(InboxTest, APartialFileIsRetriedUntilItIsWhole) {
    auto services = Start();
    Listen(*services);
    const fs::path file = services->InboxPath() / "2.json";
    WriteText(file, R"({"notification":{"title":"Ha)");
    EXPECT_EQ(services->PollInbox(), 0);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(ErrorLines(), 0u);
    WriteText(file, R"({"notification":{"title":"Half"}})");
    EXPECT_EQ(services->PollInbox(), 1);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Half"});

    WriteText(file, R"({"notification":{"title":"Cut)");
    Age(file);
    EXPECT_EQ(services->PollInbox(), 0);
    EXPECT_TRUE(fs::exists(file.string() + ".rejected"));
    EXPECT_EQ(Count("Push message 2.json skipped: "), 1);
}

// A 30,000-deep array is refused without walking it, set aside, and never read again.
TEST_F(InboxTest, DeepNestingIsRefusedAndTheFileSetAside) {
    auto services = Start();
    Listen(*services);
    const fs::path file = services->InboxPath() / "deep.json";
    WriteText(file, "{\"data\":{\"x\":" + std::string(30000, '[') + std::string(30000, ']') + "}}");
    EXPECT_EQ(services->PollInbox(), 0);
    EXPECT_EQ(Count("Push message deep.json skipped: ", "nested deeper than 64 levels"), 1);
    EXPECT_TRUE(fs::exists(file.string() + ".rejected"));
    EXPECT_EQ(services->PollInbox(), 0);
    EXPECT_EQ(ErrorLines(), 1u);
}

// When a bad file cannot be set aside (a read-only inbox), it is reported once, not at every look.
TEST_F(InboxTest, ABadFileThatCannotBeSetAsideIsReportedOnce) {
    auto services = Start();
    Listen(*services);
    const fs::path file = services->InboxPath() / "3.json";
    WriteText(file, "{not json");
    // The name it would be set aside under is taken by a folder that is not empty.
    fs::create_directories(file.string() + ".rejected/keep");
    for (int i = 0; i < 15; ++i) EXPECT_EQ(services->PollInbox(), 0);
    EXPECT_EQ(Count("Push message 3.json skipped: "), 1);
    EXPECT_EQ(Count("Push message 3.json cannot be set aside"), 1);
    // A new file under the name is a new message.
    WriteText(file, R"({"notification":{"title":"Fixed"}})");
    Age(file);
    EXPECT_EQ(services->PollInbox(), 1);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Fixed"});
}

// A FIFO, a link to an endless device and a folder under a message's name are never opened:
// each is reported once and set aside, and the messages around them still arrive.
TEST_F(InboxTest, OddFilesAreReportedOnceAndSetAside) {
    auto services = Start();
    Listen(*services);
    const fs::path inbox = services->InboxPath();
    ASSERT_EQ(::mkfifo((inbox / "fifo.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", inbox / "zero.json");
    fs::create_directory(inbox / "folder.json");
    WriteText(inbox / "real.json", R"({"notification":{"title":"Real"}})");
    Age(inbox / "real.json");
    EXPECT_EQ(services->PollInbox(), 1);
    EXPECT_EQ(Titles(), std::vector<std::string>{"Real"});
    for (const char* name : {"fifo.json", "zero.json", "folder.json"}) {
        EXPECT_EQ(Count("Push message " + std::string(name) + " skipped: "), 1) << name;
        EXPECT_FALSE(fs::exists(fs::symlink_status(inbox / name))) << name;
        EXPECT_TRUE(fs::exists(fs::symlink_status(inbox / (std::string(name) + ".rejected"))))
            << name;
    }
    EXPECT_EQ(services->PollInbox(), 0);
    EXPECT_EQ(ErrorLines(), 3u);
}

}  // namespace
}  // namespace services
