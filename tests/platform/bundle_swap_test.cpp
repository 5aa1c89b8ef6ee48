// A save writer that logs while the main thread installs another bundle never reads the bundle
// half swapped (the thread sanitizer build sees it when it does).

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/record_file.h"

namespace platform {
namespace {

std::unique_ptr<Platform> Bundle(const std::filesystem::path& dir, MemoryLog** log) {
    auto bundle = std::make_unique<Platform>();
    auto memory = std::make_unique<MemoryLog>();
    if (log) *log = memory.get();
    bundle->log = std::move(memory);
    bundle->storage = std::make_unique<Storage>(dir);
    return bundle;
}

TEST(BundleSwap, AWriterLogsToAWholeBundleWhileBundlesAreSwapped) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tenfold-swap-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "file") << "not a folder";
    std::vector<MemoryLog*> logs(1);
    std::unique_ptr<Platform> outer = Install(Bundle(dir, &logs.back()));
    std::vector<std::unique_ptr<Platform>> outgoing;  // kept: the logs are read at the end
    for (int i = 0; i < 100; ++i) {
        // Under a file, not a folder: the write fails and says so from the writer thread, while
        // this thread swaps the bundle.
        RecordFile file(dir / "file" / "record.dat");
        file.WriteLater({static_cast<std::uint8_t>(i)});
        logs.emplace_back();
        outgoing.push_back(Install(Bundle(dir, &logs.back())));
    }
    outgoing.push_back(Install(std::move(outer)));
    // Each file's failure is logged once, in one whole bundle's log.
    int logged = 0;
    for (const MemoryLog* log : logs)
        for (const LogLine& line : log->Lines())
            logged += line.text.starts_with("Save file: Error: ");
    EXPECT_EQ(logged, 100);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace platform
