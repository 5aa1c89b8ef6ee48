/*
 * Keeps the player's typed name and the text arithmetic around it. Typed text and backspaces go to
 * the first active field in the scene; Insert, Backspace and SetText edit its text and report
 * through Changed, which refreshes the label and the listener. The text holds only characters that
 * passed the acceptance check, at most kMaxCharacters of them. Lengths and cuts work on decoded
 * code points, so a multi-byte character stays whole.
 */
#include "online/name_input.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/node.h"
#include "platform/utf8.h"
#include "services/document_store.h"

namespace tenfold {
namespace {

// Depth first, a node before its children; an inactive node rules out its whole subtree.
NameInputField* FindActive(const engine::Node& node) {
    if (!node.ActiveInHierarchy()) return nullptr;
    if (auto* field = node.GetComponent<NameInputField>(); field && field->IsActiveAndEnabled())
        return field;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (auto* field = FindActive(node.Child(i))) return field;
    return nullptr;
}

NameInputField* ActiveField(engine::Engine& engine) {
    NameInputField* found = nullptr;
    engine.ForEachRoot([&](engine::Node& root) {
        if (!found) found = FindActive(root);
    });
    return found;
}

// Advance of one code point in ems, rounded up from DejaVu Sans Bold.
float Advance(char32_t c) {
    if (c == ' ') return 0.36f;
    if (c < 0x80) {
        const char a = static_cast<char>(c);
        if (std::string_view("iljtfrI.,:;'!|()[]").find(a) != std::string_view::npos) return 0.5f;
        if (std::string_view("mwMW@%").find(a) != std::string_view::npos) return 1.08f;
        if (a >= 'A' && a <= 'Z') return 0.87f;
        return 0.73f;
    }
    return c >= 0x1100 ? 1.05f : 0.9f;  // East Asian and emoji run full width
}

// The code points of valid UTF-8 (stored names are cleaned before they are shown).
std::vector<std::pair<char32_t, std::size_t>> CodePoints(std::string_view s) {
    std::vector<std::pair<char32_t, std::size_t>> out;  // code point, byte offset
    for (std::size_t i = 0; i < s.size();) {
        const platform::Utf8Char c = platform::DecodeUtf8OrReplacement(s, i);
        out.emplace_back(c.codePoint, i);
        i += c.length;
    }
    return out;
}

}  // namespace

// Widths are summed in ems. At width 200 and size 20 the room is 0.94 * 200 / 20 = 9.4: ten
// capital A take 8.7 and stay whole, eleven take 9.57, so the ellipsis at 0.9 leaves space for
// nine. A width or size of zero or less returns the name uncut.
std::string FitName(std::string_view name, float width, float fontSize) {
    if (width <= 0 || fontSize <= 0) return std::string(name);
    const float room = 0.94f * width / fontSize;  // a margin between neighbouring labels
    const auto points = CodePoints(name);
    float total = 0;
    for (const auto& p : points) total += Advance(p.first);
    if (total <= room) return std::string(name);
    static constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
    float used = 0.9f;  // the ellipsis
    std::size_t cut = 0;
    for (const auto& [cp, offset] : points) {
        if (used + Advance(cp) > room) break;
        used += Advance(cp);
        // The end of this code point in bytes, from its UTF-8 length, so the cut falls between
        // characters.
        cut = offset + (cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4);
    }
    std::string fitted(name.substr(0, cut));
    while (!fitted.empty() && fitted.back() == ' ') fitted.pop_back();
    return fitted + std::string(kEllipsis);
}

void NameInputField::OnEnable() {
    if (_text.empty() && !defaultText.empty())
        SetText(defaultText);
    else
        Changed();
}

void NameInputField::Insert(std::string_view utf8) {
    // The count exists because _text takes in nothing that has not passed the check below.
    std::size_t count = *services::Utf8Characters(_text);
    bool changed = false;
    // Character by character, so one bad character does not drop the rest of a paste.
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = platform::DecodeUtf8OrReplacement(utf8, i).length;
        const std::string_view one = utf8.substr(i, n);
        i += n;
        if (count >= kMaxCharacters) break;
        if (!services::IsAcceptableText(one, 1)) continue;
        _text.append(one);
        ++count;
        changed = true;
    }
    if (changed) Changed();
}

void NameInputField::Backspace() {
    if (_text.empty()) return;
    // Steps back over continuation bytes to the lead byte: for "aé", three bytes, end goes from 2
    // to 1 and only the a remains.
    std::size_t end = _text.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(_text[end]) & 0xC0) == 0x80) --end;
    _text.erase(end);
    Changed();
}

void NameInputField::SetText(std::string_view utf8) {
    _text.clear();
    Insert(utf8);
    // Insert reports only when it added something, so an empty outcome is reported here; either
    // way there is one call to Changed.
    if (_text.empty()) Changed();
}

void NameInputField::Changed() {
    if (label) label->text = _text + "|";
    if (onValueChanged) onValueChanged(_text);
}

bool NameInputText(engine::Engine& engine, std::string_view utf8) {
    NameInputField* field = ActiveField(engine);
    // The result tells that a field was open, not that the text was taken.
    if (field) field->Insert(utf8);
    return field != nullptr;
}

bool NameInputBackspace(engine::Engine& engine) {
    NameInputField* field = ActiveField(engine);
    if (field) field->Backspace();
    return field != nullptr;
}

bool NameInputActive(engine::Engine& engine) {
    return ActiveField(engine) != nullptr;
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const platform::Utf8Char c = platform::DecodeUtf8OrReplacement(utf8, i);
        units += c.codePoint > 0xFFFF ? 2 : 1;  // beyond the basic plane: a surrogate pair
        i += c.length;
    }
    return units;
}

bool IsAcceptableName(std::string_view name) {
    return !name.empty() && services::IsAcceptableText(name, NameInputField::kMaxCharacters);
}

}  // namespace tenfold
