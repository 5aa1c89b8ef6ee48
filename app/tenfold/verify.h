#pragma once
// --verify: replays a move log headless and prints "score=N ..." on standard output, or
// "refused: reason" on standard error.

#include <filesystem>
#include <iosfwd>

namespace tenfold::app {

/// Exit code 0 when accepted, 6 when refused, 5 for a file that is no move log.
int RunVerify(const std::filesystem::path& logFile, const std::filesystem::path& dataDir,
              std::ostream& out, std::ostream& err);

}  // namespace tenfold::app
