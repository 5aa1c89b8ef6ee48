/*
 * Checks a move log file, parses it, replays it and prints the outcome, stopping at the first step
 * that fails. A file that can't be read as a log ends in kExitBadInput, a log the replay rejects
 * in kExitRefused. The printed score comes from the replay's verdict.
 */
#include "verify.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "app/exit_codes.h"
#include "content/replay/move_log_replay.h"
#include "session/move_log.h"

namespace tenfold::app {

int RunVerify(const std::filesystem::path& logFile, const std::filesystem::path& dataDir,
              std::ostream& out, std::ostream& err) {
    // With an error code the filesystem calls report a missing or unreadable file here instead of
    // throwing, so it ends in the same message as an oversized one.
    std::error_code ec;
    // Outside input: only a regular file of bounded size is read.
    if (!std::filesystem::is_regular_file(logFile, ec) ||
        std::filesystem::file_size(logFile, ec) > session::kMaxMoveLogBytes || ec) {
        err << "refused: " << logFile.string() << " is not a move log file of at most "
            << session::kMaxMoveLogBytes << " bytes\n";
        return kExitBadInput;
    }
    std::ifstream in(logFile, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string why;
    const auto log = session::ParseMoveLog(text.str(), &why);
    if (!log) {
        err << "refused: " << why << '\n';
        return kExitBadInput;
    }
    const content::replay::Verdict verdict = content::replay::ReplayMoveLog(*log, dataDir);
    if (!verdict.accepted) {
        err << "refused: " << verdict.reason << '\n';
        return kExitRefused;
    }
    out << "score=" << verdict.score << " moves=" << log->moves.size() << '\n';
    return kExitOk;
}

}  // namespace tenfold::app
