/*
 * Keeps the check-in record in step with the local date and runs the popup that shows it. A data
 * load, a return from the background, an opening popup, a claim and a countdown that reaches zero
 * lead to UpdateCalculateCheckin, which applies the calendar rules to the record, saves it and
 * tells the listeners. That update also restarts the countdown, and the countdown's end calls the
 * update again, so the two keep each other going across midnight. The record belongs to
 * GameManager and is fetched anew in each method; the component itself holds just the
 * subscriptions, the countdown's id and the hand's tween.
 */
#include "economy/checkin_manager.h"

#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "economy/checkin_calendar.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "platform/platform.h"

namespace tenfold {

namespace {

constexpr float kPopDuration = 0.5f;
constexpr float kShrunk = 0.01f;
constexpr int kHomeBuildIndex = 0;

// The calendar rules take whole dates, so the time of day is cut off here.
platform::DateTime Today() {
    return platform::GetClock().LocalNow().Date();
}

}  // namespace

void CheckinManager::OnEnable() {
    _subscriptions.Add(GameEvents::OnGameDataLoaded, [this] { OnGameDataLoaded(); });
    _subscriptions.Add(GameEvents::OnKeyChange, [this] { OnKeyChange(); });
}

void CheckinManager::OnDisable() {
    _subscriptions.Clear();
    // Dropping the id keeps a later StopCountDown from acting on a routine started before the
    // disable.
    _countDown = {};
}

void CheckinManager::OnGameDataLoaded() {
    UpdateCalculateCheckin();
    // The second pass works on the record the first one left, and its countdown replaces the one
    // the first pass started, so a single countdown remains.
    UpdateCalculateCheckin();
}

void CheckinManager::OnKeyChange() {}

void CheckinManager::OnApplicationPause(bool paused) {
    // The countdown counts game time, which stands still in the background: after a return the
    // day may have changed, so the calendar and the countdown start again from the clock.
    if (paused || !IsActiveAndEnabled()) return;
    OnGameDataLoaded();
}

void CheckinManager::OnShowCheckinPopup() {
    // Raised before the panel check, as in OnHideCheckinPopup, so listeners get both the true and
    // the false even when no panel is set.
    GameEvents::OnPopupShow(true);
    engine::Node* panel = Panel();
    if (!panel) return;
    auto& tweens = GetEngine().Tweens();
    // A closing still running would hide the popup under the opening one.
    tweens.Kill(*panel);
    panel->transform.localScale = {kShrunk, kShrunk, kShrunk};
    tweens.Scale(*panel, 1, kPopDuration)
        .SetEase(engine::Ease::InOutBack)
        .SetLink(*this)
        .OnStart([this, panel] {
            // The popup must be active before the update below, which refreshes the tiles only
            // when checkinPopup is active in the hierarchy.
            if (checkinPopup) checkinPopup->SetActive(true);
            panel->SetActive(true);
            UpdateCalculateCheckin();
            UpdateCalculateCheckin();
            StartCountDown();
        })
        .OnComplete([this] {
            GameData& data = GameManager::CurrentGameData();
            // The flag is part of the saved record, so the hand appears once per record and not
            // once per session.
            if (data.isCheckinTutorialCompleted) return;
            data.isCheckinTutorialCompleted = true;
            // Saved now: quitting before any other save would show the hand again.
            GameManager::SaveGameData();
            OnPunchHand();
        });
}

void CheckinManager::OnHideCheckinPopup() {
    GameEvents::OnPopupShow(false);
    StopCountDown();
    engine::Node* panel = Panel();
    if (!panel) return;
    auto& tweens = GetEngine().Tweens();
    tweens.Kill(*panel);
    tweens.Scale(*panel, kShrunk, kPopDuration)
        .SetEase(engine::Ease::InOutBack)
        .SetLink(*this)
        .OnComplete([this, panel] {
            panel->SetActive(false);
            // With popupPanel unset, the panel is checkinPopup itself and this merely repeats the
            // call above.
            if (checkinPopup) checkinPopup->SetActive(false);
        });
}

void CheckinManager::OnCheckIn(int index) {
    OnHideHand();
    GameData& data = GameManager::CurrentGameData();
    // Read once, so the check and the mark use the same date even if midnight passes between them.
    const platform::DateTime today = Today();
    if (!checkin::CanClaim(data, index, today)) {
        // Only today's unclaimed tile pays; anything else would pay a day twice.
        platform::GetLog().Info("OnCheckIn: day " + std::to_string(index) + " is not claimable");
        GameEvents::PlaySound("Locked", 1.0f, false);  // a tap that pays nothing still answers
        return;
    }
    const int keys = checkin::KeysOfDay(data, index);
    GameEvents::PlaySound("Claim", 1.0f, false);
    GameManager::OnAddKey(keys);
    GameEvents::OnKeyChange();
    GameEvents::OnShowAddKeyAnimation(keys);
    // From here on CanClaim refuses this day, so a second tap ends in the "Locked" branch. The
    // update that follows saves the mark.
    checkin::MarkClaimed(GameManager::CurrentGameData(), index, today);
    UpdateCalculateCheckin();
}

void CheckinManager::UpdateCalculateCheckin() {
    GameData& data = GameManager::CurrentGameData();
    platform::GetLog().Info("UpdateCalculateCheckin: " + std::to_string(data.checkinType));
    StopCountDown();
    StartCountDown();

    const platform::DateTime today = Today();
    // Must come before AdvanceCalendar: a record without a calendar is dated yesterday here, so
    // the days since the last claim come out as 1 and are not counted from the minimum date.
    checkin::EnsureCalendar(data, today);
    // Other types have no rules to advance by, but EnsureCalendar may have changed the record, so
    // it is still saved and announced.
    if (data.checkinType != 1 && data.checkinType != 2) {
        GameManager::SaveGameData();
        NotifyCheckinReceiveChange();
        return;
    }
    const double d = checkin::AdvanceCalendar(data, today);
    platform::GetLog().Info(
        "Checkin today: " + today.ToIsoString() + " days: " + std::to_string(d) +
        " curCheckinDay: " + std::to_string(data.curCheckinDay) +
        " isReceivedDailyBonusToday: " + (data.isReceivedDailyBonusToday ? "true" : "false"));
    // Hidden tiles are not refreshed; opening the popup runs this update again once they are
    // active.
    if (checkinPopup && checkinPopup->ActiveInHierarchy()) GameEvents::OnUpdateCheckinUI();
    GameManager::SaveGameData();
    NotifyCheckinReceiveChange();
}

void CheckinManager::StartCountDown() {
    StopCountDown();
    if (!IsActiveAndEnabled()) return;
    // Measured from the clock at each start, so an error in the counted game time does not carry
    // over into the next countdown.
    const int seconds = checkin::SecondsToNextMidnight(platform::GetClock());
    _countDown = StartRoutine(DoCountDown(seconds));
}

void CheckinManager::StopCountDown() {
    if (_countDown) StopRoutine(_countDown);
    _countDown = {};
}

// Waits before it writes, so the text lags the start by one second. With time = 2 it shows
// 00:00:02 after one second, 00:00:01 after two and 00:00:00 after three, and only then updates
// the calendar, by which time midnight has passed.
engine::Routine CheckinManager::DoCountDown(int time) {
    int i = time;
    if (i < 0) co_return;
    while (true) {
        co_await engine::WaitSeconds(1);
        if (textCountDown) textCountDown->text = checkin::FormatCountdown(i);
        if (i <= 0) {
            // The update starts the next countdown, which replaces this one.
            _countDown = {};
            // With the id already cleared, the StopCountDown inside this call finds nothing to
            // stop and does not stop the routine that is still running it.
            UpdateCalculateCheckin();
            co_return;
        }
        --i;
    }
}

void CheckinManager::NotifyCheckinReceiveChange() {
    if (GetEngine().ActiveSceneBuildIndex() == kHomeBuildIndex) GameEvents::OnCheckinReceveChange();
}

void CheckinManager::OnPunchHand() {
    if (!hand) return;
    const int day = GameManager::CurrentGameData().curCheckinDay;
    // Day 4 takes entry 3, the left tile of the middle row. A day outside 1 to 7 has no entry, and
    // the hand stays where it was.
    if (day >= 1 && day <= checkin::kDays)
        hand->transform.localPosition = listHandPosition[static_cast<std::size_t>(day - 1)];
    hand->SetActive(true);
    // An earlier pulse would otherwise go on scaling the same hand beside the new one.
    _tween.Kill();
    _tween = GetEngine()
                 .Tweens()
                 .Scale(*hand, 0.8f, 1)
                 .SetEase(engine::Ease::OutBack)
                 .SetLoops(-1, engine::LoopType::Restart);
}

void CheckinManager::OnHideHand() {
    _tween.Kill();
    if (!hand) return;
    // The pulse can be cut at any size down to 0.8, and the next one would start from that size
    // without this reset.
    hand->transform.localScale = {1, 1, 1};
    hand->SetActive(false);
}

}  // namespace tenfold
