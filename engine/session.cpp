#include "engine/session.h"

#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"

namespace engine {

Session::~Session() {
    // Newest first: a part made later may refer to an earlier one.
    while (!_parts.empty()) {
        std::unique_ptr<PartBase> last = std::move(_parts.back().part);
        _parts.pop_back();
        last.reset();
    }
}

void* Session::Find(const void* key) const {
    for (const Entry& e : _parts)
        if (e.key == key) return e.part->Value();
    return nullptr;
}

Session& Session::Current() {
    Engine* live = Engine::Live();
    if (!live) {
        std::fputs("engine: the game's state was reached with no engine alive\n", stderr);
        std::abort();
    }
    return live->GetSession();
}

}  // namespace engine
