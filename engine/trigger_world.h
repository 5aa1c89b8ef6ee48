#pragma once
// The trigger step: sort-and-sweep over the enabled boxes, then a merge of this step's contact
// pairs with the last step's to find starts, stays and ends (internal to the engine).

#include <cstdint>
#include <vector>

namespace engine {

class BoxTrigger2D;

class TriggerWorld {
public:
    /// A box became enabled and active.
    void Register(BoxTrigger2D& box);
    /// A box was disabled, hidden or is being destroyed: its contacts end now.
    void Unregister(BoxTrigger2D& box);
    /// Finds the overlaps and sends the notices.
    void Step();
    /// A fresh box id.
    std::uint32_t NewId() { return ++_lastId; }
    /// Boxes taking part.
    std::size_t Count() const { return _boxes.size(); }

private:
    struct Bounds {
        float minX, minY, maxX, maxY;
        BoxTrigger2D* box;
    };
    struct Pair {
        std::uint64_t key;
        BoxTrigger2D* a;
        BoxTrigger2D* b;
    };
    enum class Notice : std::uint8_t { Enter, Stay, Exit };
    struct Pending {
        Notice kind;
        BoxTrigger2D* a;
        BoxTrigger2D* b;
    };
    static void Deliver(Notice kind, BoxTrigger2D& a, BoxTrigger2D& b);

    std::vector<BoxTrigger2D*> _boxes;
    std::vector<Bounds> _bounds;
    std::vector<Pair> _prev, _cur;
    std::vector<Pending> _pending;
    std::vector<Pair> _ending;
    std::uint32_t _lastId = 0;
};

}  // namespace engine
