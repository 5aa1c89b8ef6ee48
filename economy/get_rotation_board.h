#pragma once
// The rotation board ("FREE KEYS"): keys for a rewarded video, asked for and shown as the other
// video popups do. The keys are credited and saved the moment the video is watched, so leaving
// at once loses nothing; the counter and the "+N" follow a second later.

#include "economy/rewarded_video_popup.h"
#include "engine/routine.h"

namespace engine {
class Text;
}

namespace tenfold {

class GetRotationBoard final : public RewardedVideoPopup {
public:
    /// Shows the reward, "x" and the keys.
    engine::Text* numberKeysGetFromAds = nullptr;

    /// Opens the board with its reward and pop-in.
    void OnShowGetRotationBoard() override;

protected:
    /// Credits the keys (saved) and shows them a second later.
    void GiveReward() override;

private:
    engine::Routine HandleAddKey(float time, int keys);
};

}  // namespace tenfold
