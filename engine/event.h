#pragma once
// Multicast callbacks with the semantics of a C# event: handlers run synchronously in the order
// they were added, and the handler list is fixed when a raise starts. A handler added during a
// raise first runs at the next raise; one removed during a raise still runs in that raise (the
// owner is only hidden, its memory lives until the end of the frame), unless its subscription was
// destroyed, which always stops it.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// Identifies one added handler of one event; 0 is none.
using HandlerId = std::uint64_t;

namespace detail {

// A handler list shared with subscriptions, so a subscription may outlive its event.
class EventCore {
public:
    virtual ~EventCore() = default;
    /// Removes a handler; `dead` also stops it within a raise in progress.
    void Remove(HandlerId id, bool dead);

protected:
    struct Entry {
        HandlerId id = 0;
        std::uint64_t added = 0;
        std::uint64_t removed = 0;  // serial of the removal, 0 while present
        bool dead = false;
    };
    std::uint64_t NextSerial() { return ++_serial; }
    void Compact();
    std::vector<Entry> _entries;
    std::uint64_t _serial = 0;
    HandlerId _nextId = 0;
    int _raising = 0;
    bool _dirty = false;
    virtual void EraseHandlers(const std::vector<bool>& keep) = 0;
};

}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : _core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a handler at the end of the list.
    HandlerId Add(Handler handler) { return _core->Add(std::move(handler)); }
    /// Removes a handler; unknown ids are ignored.
    void Remove(HandlerId id) { _core->Remove(id, false); }
    /// Calls every handler present when the raise starts, in the order added.
    void Raise(Args... args) const { _core->Raise(args...); }
    /// Same as Raise.
    void operator()(Args... args) const { _core->Raise(args...); }
    /// Number of handlers present.
    std::size_t HandlerCount() const { return _core->Count(); }
    /// Removes every handler.
    void Clear() { _core->Clear(); }

    /// The shared handler list (for Subscriptions).
    std::weak_ptr<detail::EventCore> Core_() const { return _core; }

private:
    class Core final : public detail::EventCore {
    public:
        HandlerId Add(Handler h) {
            Entry e;
            e.id = ++_nextId;
            e.added = NextSerial();
            _entries.push_back(e);
            _handlers.push_back(std::make_shared<Handler>(std::move(h)));
            return e.id;
        }
        void Raise(Args... args) {
            const std::uint64_t at = _serial;
            ++_raising;
            // Entries added during the raise sit past `n` or have a later serial.
            const std::size_t n = _entries.size();
            for (std::size_t i = 0; i < n && i < _entries.size(); ++i) {
                const Entry& e = _entries[i];
                if (e.dead || e.added > at || (e.removed != 0 && e.removed <= at)) continue;
                // A handler may remove itself: keep its callable alive while it runs.
                std::shared_ptr<Handler> h = _handlers[i];
                (*h)(args...);
            }
            if (--_raising == 0 && _dirty) Compact();
        }
        std::size_t Count() const {
            std::size_t c = 0;
            for (const Entry& e : _entries) c += e.removed == 0 ? 1 : 0;
            return c;
        }
        void Clear() {
            for (const Entry& e : std::vector<Entry>(_entries)) Remove(e.id, false);
        }

    private:
        void EraseHandlers(const std::vector<bool>& keep) override {
            std::size_t w = 0;
            for (std::size_t r = 0; r < _handlers.size(); ++r)
                if (keep[r]) _handlers[w++] = std::move(_handlers[r]);
            _handlers.resize(w);
        }
        std::vector<std::shared_ptr<Handler>> _handlers;
    };
    std::shared_ptr<Core> _core;
};

/// The handlers one component added, removed together. Call Clear in OnDisable to undo exactly
/// what OnEnable added; the destructor removes whatever is left.
class Subscriptions {
public:
    Subscriptions() = default;
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;
    ~Subscriptions();

    /// Adds a handler to an event and remembers it.
    template <class... Args, class F>
    void Add(Event<Args...>& event, F&& handler) {
        _links.push_back({event.Core_(), event.Add(std::forward<F>(handler))});
    }
    /// Adds a handler to an event reached through a facade (a static event of the game).
    template <class Facade, class F>
    requires requires(const Facade& f) { f.Get().Core_(); }
    void Add(const Facade& facade, F&& handler) { Add(facade.Get(), std::forward<F>(handler)); }
    /// Removes every remembered handler from its event.
    void Clear();
    /// Number of remembered handlers.
    std::size_t Count() const { return _links.size(); }

private:
    struct Link {
        std::weak_ptr<detail::EventCore> event;
        HandlerId id;
    };
    std::vector<Link> _links;
};

}  // namespace engine
