#pragma once
// The player's name field. The engine has no text input of its own: the frontend hands typed
// text and backspace to the active field through NameInputText / NameInputBackspace.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/text.h"

namespace engine {
class Engine;
}

namespace tenfold {

class NameInputField final : public engine::Component {
public:
    /// Longest name, in characters.
    static constexpr std::size_t kMaxCharacters = 32;

    /// Shows the text (with a caret).
    engine::Text* label = nullptr;
    /// Offered when the field opens empty, so the player may simply accept it.
    std::string defaultText;
    /// Called with the whole text after every edit.
    std::function<void(const std::string&)> onValueChanged;

    /// Puts the default text in an empty field.
    void OnEnable() override;
    /// Appends typed UTF-8 text; control characters and anything past the limit are dropped.
    void Insert(std::string_view utf8);
    /// Removes the last character.
    void Backspace();
    /// Replaces the whole text (subject to the same limits).
    void SetText(std::string_view utf8);
    /// The text typed so far.
    const std::string& Value() const { return _text; }

private:
    void Changed();
    std::string _text;
};

/// Hands typed text (SDL_TEXTINPUT's UTF-8) to the active name field; false when none is open.
bool NameInputText(engine::Engine& engine, std::string_view utf8);
/// Hands a backspace key to the active name field; false when none is open.
bool NameInputBackspace(engine::Engine& engine);
/// Whether a name field is open (the frontend may start text input then).
bool NameInputActive(engine::Engine& engine);

/// The text's length in UTF-16 code units.
std::size_t Utf16Length(std::string_view utf8);
/// The name as it fits on one line `width` canvas units wide at `fontSize`: whole, or cut
/// with an ellipsis. Glyph widths are estimated on the wide side for the game's bold font.
std::string FitName(std::string_view name, float width, float fontSize);

/// A name the leaderboard accepts: 1 to 32 characters of UTF-8 without control characters.
bool IsAcceptableName(std::string_view name);

}  // namespace tenfold
