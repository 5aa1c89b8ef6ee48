#include "content/views/video_request_view.h"

#include <utility>

#include "board/on_tap_object.h"
#include "content/art/sprite_names.h"
#include "content/views/dialog_building.h"
#include "content/views/waiting_ring.h"
#include "engine/node.h"

namespace tenfold::content {

namespace {

constexpr engine::Color kInk{0.3f, 0.3f, 0.55f, 1};

}  // namespace

VideoRequestFrame BuildVideoRequestFrame(engine::Node& parent, std::function<void()> onOk) {
    engine::Node& frame = Place(parent, "RequestAdsFrame", {0, 100}, {700, 360});
    AddImage(frame, sprites::kPanel, true);

    engine::Node& loading = Place(frame, "Loading", {0, 0}, {600, 300});
    AddWaitingRing(loading, "Ring", {0, 40}, {120, 120}, {0.35f, 0.5f, 0.95f, 1});
    AddText(loading, "Text", "Loading...", {0, -90}, {600, 90}, 56, kInk);
    loading.SetActive(false);

    engine::Node& failed = Place(frame, "RequestFailed", {0, 0}, {600, 300});
    AddText(failed, "Text", "No video available", {0, 60}, {600, 100}, 56, kInk);
    engine::Node& ok = Place(failed, "OkButton", {0, -80}, {260, 110});
    AddImage(ok, sprites::kButtonBlueNormal, true);
    ok.AddComponent<OnTapObject>().onTap.push_back(std::move(onOk));
    AddText(ok, "Text", "OK", {0, 0}, {240, 100}, 56, engine::Color::White());
    failed.SetActive(false);

    frame.SetActive(false);
    return {&frame, &loading, &failed};
}

}  // namespace tenfold::content
