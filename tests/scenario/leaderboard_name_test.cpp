// A player without a name chooses one before the first visit to the leaderboard.

#include "online/name_input.h"
#include "online/name_input_agree_button.h"
#include "tests/scenario/leaderboard_support.h"

namespace tenfold::testing {
namespace {

using LeaderboardName = LeaderboardScenario;

// The node must carry the button component, since the pointer is dereferenced unchecked.
NameInputAgreeButton& Agree(support::Harness& h, const std::string& popup) {
    return *h.Get(popup + "/AgreeButton").GetComponent<NameInputAgreeButton>();
}

// Id 0 with an empty name is a player who has not chosen one yet, so the name popup comes up in
// place of the board.
TEST_F(LeaderboardName, TypedNameNeedsFiveCharactersAndIsSavedWithATimeId) {
    EnterAs(0, "", 0);
    OpenLeaderboard();
    ASSERT_TRUE(Shown(kName));
    EXPECT_FALSE(Shown(kPopup));
    ASSERT_TRUE(NameInputActive(h.Engine()));
    // The offered default is acceptable at once; clear it and type instead.
    EXPECT_TRUE(Agree(h, kName).CanClick());
    // Deletes until the field is empty, so the test needn't know how long the offered name is.
    while (!h.Get(kName + "/NameField").GetComponent<NameInputField>()->Value().empty())
        NameInputBackspace(h.Engine());
    EXPECT_FALSE(Agree(h, kName).CanClick());
    // Four characters but five bytes, as "ë" takes two: a check that counted bytes would wrongly
    // accept it.
    NameInputText(h.Engine(), "Zoë'");
    EXPECT_FALSE(Agree(h, kName).CanClick());
    EXPECT_FALSE(Shown(kName + "/AgreeButton/Normal"));
    EXPECT_TRUE(Shown(kName + "/AgreeButton/Disabled"));
    h.Tap(h.CentreOf(h.Get(kName + "/AgreeButton")));
    EXPECT_TRUE(Shown(kName));         // a disabled tap does nothing
    NameInputText(h.Engine(), "\n;");  // the line break is dropped
    // With the semicolon the name is "Zoë';", exactly five characters.
    EXPECT_TRUE(Agree(h, kName).CanClick());
    EXPECT_TRUE(Shown(kName + "/AgreeButton/Normal"));
    EXPECT_FALSE(Shown(kName + "/AgreeButton/Disabled"));

    // Read before the tap: the id comes from the clock at that moment, which may have moved on by
    // then but not back.
    const std::int64_t now = h.Clock().UtcMilliseconds();
    h.Tap(h.CentreOf(h.Get(kName + "/AgreeButton")));
    WaitForList();
    EXPECT_EQ(GameManager::CurrentGameData().userName, "Zoë';");
    EXPECT_GE(GameManager::CurrentGameData().userId, static_cast<std::uint64_t>(now));
    EXPECT_FALSE(Shown(kName));
    EXPECT_TRUE(Shown(kPopup));
    EXPECT_EQ(Text(kPopup + "/Podium/Top1/Name"), "Zoë';");
    // The quote and the semicolon, both with a meaning in SQL, must reach the store as plain text.
    EXPECT_EQ(Stored(),
              (std::vector<UserData>{{GameManager::CurrentGameData().userId, "Zoë';", 0}}));
}

// OK stays grey for a short name; the rule it follows is said under the field, above OK.
TEST_F(LeaderboardName, TheShortestNameIsSaidUnderTheField) {
    EnterAs(0, "", 0);
    OpenLeaderboard();
    h.StepSeconds(0.6);
    h.Get(kName + "/NameField").GetComponent<NameInputField>()->SetText("Zoë");
    ASSERT_FALSE(Agree(h, kName).CanClick());
    const engine::Node* hint = nullptr;
    const engine::Node& popup = h.Get(kName);
    for (std::size_t i = 0; i < popup.ChildCount(); ++i) {
        const auto* t = popup.Child(i).GetComponent<engine::Text>();
        // The hint is found by the number in its text, not by a node name. Only direct children of
        // the popup are searched, and the last match counts.
        if (t &&
            t->text.find(std::to_string(NameInputAgreeButton::kShortestName)) != std::string::npos)
            hint = &popup.Child(i);
    }
    ASSERT_NE(hint, nullptr) << "no text names the rule";
    EXPECT_TRUE(hint->ActiveInHierarchy());
    // Takes the node's position as its middle, so half the height leads to either edge. Y grows
    // upwards.
    const auto bottom = [](const engine::Node& n) {
        return n.WorldPosition().y - n.transform.size.y / 2;
    };
    const auto top = [](const engine::Node& n) {
        return n.WorldPosition().y + n.transform.size.y / 2;
    };
    EXPECT_LE(top(*hint), bottom(h.Get(kName + "/NameField")));
    EXPECT_GE(bottom(*hint), top(h.Get(kName + "/AgreeButton")));
}

// Of 40 letters the first 32 stay and the rest are dropped.
TEST_F(LeaderboardName, FieldStopsAtThirtyTwoCharacters) {
    EnterAs(0, "", 0);
    OpenLeaderboard();
    auto& field = *h.Get(kName + "/NameField").GetComponent<NameInputField>();
    field.SetText("");
    NameInputText(h.Engine(), std::string(40, 'x'));
    EXPECT_EQ(field.Value(), std::string(32, 'x'));
    NameInputBackspace(h.Engine());
    NameInputText(h.Engine(), "ééé");
    // After the backspace there is room for one more: the first "é" fits and the other two don't.
    // The result is 33 bytes long, so the limit counts characters.
    EXPECT_EQ(field.Value(), std::string(31, 'x') + "é");
}

// A broken byte in typed text is dropped alone; the characters after it still arrive.
TEST_F(LeaderboardName, ABrokenByteDropsOnlyItself) {
    EnterAs(0, "", 0);
    OpenLeaderboard();
    auto& field = *h.Get(kName + "/NameField").GetComponent<NameInputField>();
    field.SetText("");
    // `\xFF` never occurs in UTF-8, and `\xC3` opens a two-byte character that "e" can't complete.
    // The last three bytes are a whole "€". The literal is split because a hex escape would
    // swallow a following "A" or "e" as another digit.
    NameInputText(h.Engine(),
                  "\xFF"
                  "Ann\xC3"
                  "e\xE2\x82\xAC");
    EXPECT_EQ(field.Value(), "Anne\xE2\x82\xAC");
}

TEST_F(LeaderboardName, ClosingSavesNothing) {
    EnterAs(0, "", 0);
    OpenLeaderboard();
    h.Tap(h.CentreOf(h.Get(kName + "/CloseButton")));
    EXPECT_FALSE(Shown(kName));
    // One opening and one closing: the board did not open after the name popup was dismissed.
    EXPECT_EQ(popups, (std::vector<bool>{true, false}));
    // The name offered in the field is not taken over unless it is confirmed.
    EXPECT_EQ(GameManager::CurrentGameData().userName, "");
    EXPECT_FALSE(NameInputActive(h.Engine()));
    EXPECT_TRUE(Stored().empty());
}

}  // namespace
}  // namespace tenfold::testing
