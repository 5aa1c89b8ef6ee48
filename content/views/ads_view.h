#pragma once
// The scene's ad pieces: the "Ads" node holding the facade and the remove-ads switch, and the
// ad and network hooks of the revive offer, the game-over flow and the rotation popups.

namespace engine {
class Node;
}

namespace tenfold {
class AdsManager;
}

namespace tenfold::content {

/// Builds "Ads" (AdsManager, TriggerAdsController) under `canvas` and fills the ad hooks of
/// every game-over, revive and rotation component already built under it. Call it last.
AdsManager& BuildAds(engine::Node& canvas);

}  // namespace tenfold::content
