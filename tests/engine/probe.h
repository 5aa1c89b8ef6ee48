#pragma once
// A component that writes each lifecycle call into a shared journal.

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace enginetest {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& line) { lines.push_back(line); }
    /// Lines containing the text, in order.
    std::vector<std::string> With(const std::string& text) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) out.push_back(l);
        return out;
    }
    void Clear() { lines.clear(); }
};

class Probe : public engine::Component {
public:
    Probe(Journal& journal, std::string tag) : _j(&journal), _tag(std::move(tag)) {}
    /// Runs inside Update after it is journaled.
    std::function<void()> onUpdate;

    void Awake() override { _j->Add(_tag + ":Awake"); }
    void OnEnable() override { _j->Add(_tag + ":OnEnable"); }
    void Start() override { _j->Add(_tag + ":Start"); }
    void Update(float) override {
        _j->Add(_tag + ":Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { _j->Add(_tag + ":OnDisable"); }
    void OnDestroy() override { _j->Add(_tag + ":OnDestroy"); }

private:
    Journal* _j;
    std::string _tag;
};

}  // namespace enginetest
