#pragma once
// The state a game keeps for one engine: one object per type, made on first use and destroyed
// with the engine after its scenes, newest first. The game's static facades (SessionValue,
// SessionEvent) reach the session of the live engine, so each new engine (each test) starts
// from fresh state. Main thread only.

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/event.h"

namespace engine {

class Session {
public:
    Session() = default;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    /// The session's T, value-initialised on first use.
    template <class T>
    T& Get() {
        if (void* found = Find(&Key<T>::id)) return *static_cast<T*>(found);
        auto part = std::make_unique<Part<T>>();
        T& value = part->value;
        _parts.push_back({&Key<T>::id, std::move(part)});
        return value;
    }

    /// The session of the live engine (Engine::Live). None alive is a bug in the caller: the
    /// process stops with a message.
    static Session& Current();

private:
    // One address per type, the same in every translation unit.
    template <class T>
    struct Key {
        static constexpr char id = 0;
    };
    struct PartBase {
        virtual ~PartBase() = default;
        virtual void* Value() = 0;
    };
    template <class T>
    struct Part final : PartBase {
        T value{};
        void* Value() override { return &value; }
    };
    struct Entry {
        const void* key;
        std::unique_ptr<PartBase> part;
    };
    void* Find(const void* key) const;

    std::vector<Entry> _parts;
};

/// A static member whose value lives in the live engine's session, value-initialised in each:
/// `static inline engine::SessionValue<bool, struct ReadyTag> ready;` (the tag names the slot).
template <class T, class Tag>
class SessionValue {
public:
    T& Get() const { return Session::Current().Get<Slot>().value; }
    operator T&() const { return Get(); }
    const SessionValue& operator=(T value) const {
        Get() = std::move(value);
        return *this;
    }
    /// For pointer values: the object pointed at.
    decltype(auto) operator->() const { return Get(); }

private:
    struct Slot {
        T value{};
    };
};

/// A static event whose handlers live in the live engine's session (the tag names the slot).
template <class Tag, class... Args>
class SessionEvent {
public:
    Event<Args...>& Get() const { return Session::Current().Get<Slot>().event; }
    operator Event<Args...>&() const { return Get(); }
    /// Same as Event::Add, Remove, Raise, HandlerCount and Clear on the session's event.
    HandlerId Add(typename Event<Args...>::Handler handler) const {
        return Get().Add(std::move(handler));
    }
    void Remove(HandlerId id) const { Get().Remove(id); }
    void Raise(Args... args) const { Get().Raise(args...); }
    void operator()(Args... args) const { Get().Raise(args...); }
    std::size_t HandlerCount() const { return Get().HandlerCount(); }
    void Clear() const { Get().Clear(); }

private:
    struct Slot {
        Event<Args...> event;
    };
};

}  // namespace engine
