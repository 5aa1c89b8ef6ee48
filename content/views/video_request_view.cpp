#include "content/views/video_request_view.h"

#include <utility>

#include "board/on_tap_object.h"
#include "content/art/sprite_names.h"
#include "content/views/view_building.h"
#include "content/views/waiting_ring.h"
#include "engine/node.h"
#include "ui/palette.h"
#include "ui/type_scale.h"

namespace tenfold::content {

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

}  // namespace tenfold::content
