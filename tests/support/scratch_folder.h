/*
 * Gives each test its own data folder and an in-memory log by installing a Platform bundle in
 * SetUp and putting the earlier one back in TearDown. The helpers count lines in that log.
 */
#pragma once
// A scratch data folder and a recording log, installed for one test of the platform.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform {

namespace fs = std::filesystem;

class ScratchFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests running in parallel out of each other's folders.
        dir = fs::temp_directory_path() /
              ("tenfold-platform-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        auto bundle = std::make_unique<Platform>();
        auto memory = std::make_unique<MemoryLog>();
        // The pointer is taken before ownership moves into the bundle, and is usable only as long
        // as the bundle lives.
        log = memory.get();
        bundle->log = std::move(memory);
        bundle->storage = std::make_unique<Storage>(dir);
        previous = Install(std::move(bundle));
    }
    void TearDown() override {
        // Comes before the folder is deleted, so the Storage working in it is no longer the
        // installed one.
        Install(previous ? std::move(previous) : MakeDefault());
        fs::remove_all(dir);
    }
    void WriteText(const fs::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::size_t ErrorLines() const {
        std::size_t n = 0;
        for (const auto& l : log->Lines()) n += l.error;
        return n;
    }

    // Lines that start with the prefix and contain the text.
    int Count(std::string_view prefix, std::string_view text = {}) const {
        int n = 0;
        for (const auto& l : log->Lines())
            n += l.text.rfind(prefix, 0) == 0 && l.text.find(text) != std::string::npos ? 1 : 0;
        return n;
    }

    fs::path dir;
    MemoryLog* log = nullptr;
    std::unique_ptr<Platform> previous;
};

}  // namespace platform
