/*
 * Reads and writes one integer preference as a flag: a missing key counts as off, a non-zero value
 * as on, and each change is saved immediately.
 */
#include "session/reduce_motion.h"

#include <string>

#include "platform/platform.h"

namespace tenfold {

bool ReduceMotion() {
    return platform::GetPrefs().GetInt(kReduceMotionKey, 0) != 0;
}

void SetReduceMotion(bool on) {
    platform::Prefs& prefs = platform::GetPrefs();
    prefs.SetInt(kReduceMotionKey, on ? 1 : 0);
    if (std::string error; !prefs.Save(&error))
        platform::GetLog().Error("Prefs: could not save " + std::string(kReduceMotionKey) + ": " +
                                 error);
}

}  // namespace tenfold
