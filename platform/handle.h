#pragma once
// A weak handle to an object whose work may arrive after it is gone (a completion from another
// thread, a delayed call): it resolves to null once the object has been destroyed. Handles are
// copied freely on any thread; they are resolved on the main thread, where objects die.
//
//   auto self = anchor.HandleTo(*this);   // a component: engine::HandleOf(*this)
//   service.FetchAsync([self](Result r) { if (auto* me = self.Get()) me->Done(r); });

#include <memory>
#include <utility>

namespace platform {

template <class T>
class Handle;

/// The liveness an object hands its handles: cleared when the object goes (at the latest by its
/// destructor), after which every handle to it resolves to null.
class HandleAnchor {
public:
    HandleAnchor() = default;
    HandleAnchor(const HandleAnchor&) = delete;
    HandleAnchor& operator=(const HandleAnchor&) = delete;
    ~HandleAnchor() = default;

    /// A handle to `object`, which owns this anchor.
    template <class T>
    Handle<T> HandleTo(T& object) {
        if (!_alive && !_cleared) _alive = std::make_shared<bool>(true);
        return Handle<T>(_alive, &object);
    }
    /// Handles taken so far and later resolve to null.
    void Clear() {
        _cleared = true;
        _alive.reset();
    }

private:
    std::shared_ptr<bool> _alive;  // made on the first handle: most objects never hand one out
    bool _cleared = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    /// The object, or null once it is gone.
    T* Get() const { return _alive.expired() ? nullptr : _object; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    friend class HandleAnchor;
    Handle(const std::shared_ptr<bool>& alive, T* object) : _alive(alive), _object(object) {}
    std::weak_ptr<bool> _alive;
    T* _object = nullptr;
};

/// `work` as a callable that runs work(object, args...) while the object lives and does nothing
/// once it is gone: the form of a completion bound to its object.
template <class T, class F>
auto WhileAlive(Handle<T> target, F work) {
    return [target, work = std::move(work)](auto&&... args) mutable {
        if (T* object = target.Get()) work(*object, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace platform
