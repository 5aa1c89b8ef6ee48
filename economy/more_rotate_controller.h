#pragma once
// The more-rotations popup: two rotations for a rewarded video, asked for and shown as the
// other video popups do.

#include "economy/rewarded_video_popup.h"

namespace tenfold {

class MoreRotateController final : public RewardedVideoPopup {
public:
    /// Rotations one watched video gives.
    static constexpr int kRotationsPerVideo = 2;

protected:
    /// Gives the rotations, saved, then tells the button and plays the "+2".
    void GiveReward() override;
};

}  // namespace tenfold
