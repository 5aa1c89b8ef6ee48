#pragma once
// The exit codes of both programs, one per kind of failure; their --help lists them.

#include <string>

namespace tenfold::app {

enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,           // could not run: no window or fonts, a file not read or written
    kExitUsage = 2,            // the command line or a script is wrong
    kExitDataFolderInUse = 3,  // another instance holds the data folder
    kExitNotAFolder = 4,       // the data folder named is a file
    kExitBadInput = 5,         // the input is not what was asked for (a save, JSON, a prefs key)
    kExitRefused = 6,          // a move log's replay refused it
};

/// The table for --help.
inline std::string ExitCodeHelp() {
    return "Exit codes:\n"
           "  0  done\n"
           "  1  could not run: no window or fonts, a file not read or written\n"
           "  2  the command line or a script is wrong\n"
           "  3  the data folder is in use by another instance of the game\n"
           "  4  the data folder named is a file, not a folder\n"
           "  5  the input is not what was asked for (a save file, its JSON, a prefs key)\n"
           "  6  --verify: the move log's replay refused it (the reason is printed)\n";
}

}  // namespace tenfold::app
