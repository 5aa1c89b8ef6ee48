#pragma once
// Keys of the encrypted preference store from which a new record takes its first values.

namespace tenfold {

struct Data {
    static constexpr const char* KEY_USER_ID = "USER_ID";
    static constexpr const char* KEY_USER_NAME = "USER_NAME";
    static constexpr const char* KEY_BEST_SCORE = "BEST";
};

}  // namespace tenfold
