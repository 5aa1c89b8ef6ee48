/*
 * Builds the popup that offers a reward for watching a video, and the frame shown over it during
 * the request. Everything is built hidden, and the RewardedVideoPopup receives pointers to the
 * five parts it switches. Button presses go the other way, through callbacks that call methods of
 * that popup, so it must outlive the buttons.
 */
#include "content/views/video_request_view.h"

#include <utility>

#include "board/on_tap_object.h"
#include "content/art/sprite_names.h"
#include "content/views/view_building.h"
#include "content/views/waiting_ring.h"
#include "economy/rewarded_video_popup.h"
#include "engine/node.h"
#include "engine/text.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {

// The frame and both of its contents are hidden separately. To show a message, the frame and
// either "Loading" or "RequestFailed" must be active; the two share the same rectangle, so they
// are meant to be shown one at a time.
VideoRequestFrame BuildVideoRequestFrame(engine::Node& parent, std::function<void()> onOk) {
    engine::Node& frame = Place(parent, "RequestAdsFrame", {0, 100}, {700, 360});
    AddHitImage(frame, sprites::kPanel);

    engine::Node& loading = Place(frame, "Loading", {0, 0}, {600, 300});
    AddWaitingRing(loading, "Ring", {0, 40}, {120, 120}, palette::kSky);
    PlaceText(loading, "Text", "Loading...", {0, -90}, {600, 90}, text_size::kLargeLabel,
              palette::kOfferInk);
    loading.SetActive(false);

    engine::Node& failed = Place(frame, "RequestFailed", {0, 0}, {600, 300});
    PlaceText(failed, "Text", "No video available", {0, 60}, {600, 100}, text_size::kLargeLabel,
              palette::kOfferInk);
    engine::Node& ok = Place(failed, "OkButton", {0, -80}, {260, 110});
    AddHitImage(ok, sprites::kButtonBlueNormal);
    ok.AddComponent<OnTapObject>().onTap.push_back(std::move(onOk));
    PlaceText(ok, "Text", "OK", {0, 0}, {240, 100}, text_size::kLargeLabel);
    failed.SetActive(false);

    frame.SetActive(false);
    return {&frame, &loading, &failed};
}

// The dim, the panel and the request frame are siblings under the root, so showing one does not
// show the others. Their order matters: the dim comes first to lie behind, and the frame last to
// lie over the panel.
engine::Text& BuildVideoOfferPopup(engine::Node& root, RewardedVideoPopup& popup,
                                   const VideoOffer& offer) {
    engine::Node& dim = PlaceDim(root, "DimBackground");
    dim.SetActive(false);

    engine::Node& panel = Place(root, "GetRotationPopup", {0, 100}, {820, 640});
    AddHitImage(panel, sprites::kPanel);
    PlaceText(panel, "Title", offer.title, {0, 220}, {760, 100}, offer.titleSize,
              palette::kOfferInk);
    PlaceImage(panel, offer.iconName, offer.icon, {-80, 40}, {150, 150}, offer.iconColor);
    // Kept so that the caller can change the amount after the popup is built.
    engine::Text& amount =
        PlaceText(panel, "Amount", offer.amount, {80, 40}, {offer.amountWidth, 120},
                  text_size::kAmount, palette::kOfferInk);
    engine::Node& watch =
        PlaceTapButton(panel, "WatchButton", {0, -180}, {440, 130}, sprites::kButtonNormal,
                       [&popup] { popup.OnShowRewardedVideoAds(); });
    PlaceText(watch, "Text", "WATCH VIDEO", {0, 0}, {420, 120}, text_size::kSmallButton);
    // Round like the other popups' close buttons: a bare white cross vanishes on the white panel.
    engine::Node& close =
        PlaceTapButton(panel, "CloseButton", {370, 280}, {100, 100}, sprites::kButtonRoundNormal,
                       [&popup] { popup.OnHideGetRotationBoard(); });
    PlaceImage(close, "Icon", sprites::kIconClose, {0, 0}, {55, 55});
    panel.SetActive(false);

    // OK passes false to the same method name that deals with the failed message, so dismissing it
    // is left to the popup rather than done here.
    const VideoRequestFrame request =
        BuildVideoRequestFrame(root, [&popup] { popup.OnShowRequestFailed(false); });
    popup.dimBackground = &dim;
    popup.getRotationPopup = &panel;
    popup.requestAdsFrame = request.frame;
    popup.requestAdsLoading = request.loading;
    popup.requestFailedPopup = request.failed;
    return amount;
}

}  // namespace tenfold::content
