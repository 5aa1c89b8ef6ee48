/*
 * Removal marks an entry first and erases it only when no raise is running; subscriptions reach
 * their events through weak pointers, so either may die first.
 */
#include "engine/event.h"

namespace engine {
namespace detail {

void EventCore::Remove(HandlerId id, bool dead) {
    for (Entry& e : _entries) {
        if (e.id != id) continue;
        // Keeps the first serial, so a nested raise begun after the removal still skips the entry.
        if (e.removed == 0) e.removed = NextSerial();
        e.dead = e.dead || dead;
        _dirty = true;
        break;
    }
    if (_raising == 0 && _dirty) Compact();
}

void EventCore::Compact() {
    std::vector<bool> keep(_entries.size());
    std::size_t w = 0;
    for (std::size_t r = 0; r < _entries.size(); ++r) {
        keep[r] = _entries[r].removed == 0;
        if (keep[r]) _entries[w++] = _entries[r];
    }
    _entries.resize(w);
    // Handlers match entries by index: with the second of three removed, the third moves to slot 1
    // in both.
    EraseHandlers(keep);
    _dirty = false;
}

}  // namespace detail

Subscriptions::~Subscriptions() {
    for (Link& l : _links)
        if (auto core = l.event.lock()) core->Remove(l.id, true);
}

void Subscriptions::Clear() {
    for (Link& l : _links)
        if (auto core = l.event.lock()) core->Remove(l.id, false);
    _links.clear();
}

}  // namespace engine
