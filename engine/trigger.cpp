/*
 * Finds overlapping boxes in each step and tells the components of both nodes when a contact
 * begins, goes on or ends. Enabled boxes register themselves in a list; Step turns it into bounds,
 * sweeps them for pairs and compares those with the pairs of the previous step. The notices are
 * gathered before the first is sent, because handlers may enable or disable boxes and so change
 * the list. Disabling a box ends its contacts without waiting for a step.
 */
#include "engine/trigger.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/trigger_world.h"

namespace engine {

void BoxTrigger2D::WorldBounds(float out[4]) const {
    BoundsUnder(GetNode().WorldMatrix(), out);
}

void BoxTrigger2D::BoundsUnder(const Affine& m, float out[4]) const {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    // Bounds of the mapped box: centre plus the absolute extents of the mapped half-axes.
    const Vec2 c = m.Apply(offset);
    // A box with half sizes 50 and 20 turned by 90 degrees has a = d = 0, b = 1 and c = -1, which
    // gives ex = 20 and ey = 50.
    const float ex = std::fabs(m.a * hx) + std::fabs(m.c * hy);
    const float ey = std::fabs(m.b * hx) + std::fabs(m.d * hy);
    out[0] = c.x - ex;
    out[1] = c.y - ey;
    out[2] = c.x + ex;
    out[3] = c.y + ey;
}

void BoxTrigger2D::OnEnable() {
    // The id is drawn once and kept when the box is enabled again; 0 means none yet, as NewId
    // starts at 1.
    if (_id == 0) _id = GetEngine().Triggers().NewId();
    GetEngine().Triggers().Register(*this);
}

void BoxTrigger2D::OnDisable() {
    GetEngine().Triggers().Unregister(*this);
}

void TriggerWorld::Register(BoxTrigger2D& box) {
    if (box._registered) return;
    box._registered = true;
    box._slot = static_cast<std::uint32_t>(_boxes.size());
    _boxes.push_back(&box);
}

void TriggerWorld::Unregister(BoxTrigger2D& box) {
    if (!box._registered) return;
    box._registered = false;
    // Moving the last box into the gap avoids shifting the list, and its _slot has to follow. This
    // also holds when the box is itself the last.
    BoxTrigger2D* last = _boxes.back();
    _boxes[box._slot] = last;
    last->_slot = box._slot;
    _boxes.pop_back();

    _ending.clear();
    // The pairs leave _prev before any notice goes out, so a handler that disables the other box
    // can't end the same contact twice.
    std::erase_if(_prev, [&](const Pair& p) {
        if (p.a != &box && p.b != &box) return false;
        _ending.push_back(p);
        return true;
    });
    // Copy: a notice may end further contacts and reuse _ending.
    const std::vector<Pair> ending = _ending;
    for (const Pair& p : ending) Deliver(Notice::Exit, *p.a, *p.b);
}

void TriggerWorld::Deliver(Notice kind, BoxTrigger2D& a, BoxTrigger2D& b) {
    auto tell = [kind](Node& node, BoxTrigger2D& other) {
        // Components may be added by a handler: index, and read the size each time.
        for (std::size_t i = 0; i < node.Components().size(); ++i) {
            Component& c = *node.Components()[i];
            switch (kind) {
                case Notice::Enter:
                    c.OnTriggerEnter2D(other);
                    break;
                case Notice::Stay:
                    c.OnTriggerStay2D(other);
                    break;
                case Notice::Exit:
                    c.OnTriggerExit2D(other);
                    break;
            }
        }
    };
    tell(a.GetNode(), b);
    tell(b.GetNode(), a);
}

void TriggerWorld::Step() {
    _bounds.clear();
    // Siblings sit next to each other in the list: their parent's matrix is computed once.
    const Node* lastParent = nullptr;
    Affine parentMatrix;
    for (BoxTrigger2D* box : _boxes) {
        const Node& node = box->GetNode();
        if (node.Parent() != lastParent || !lastParent) {
            lastParent = node.Parent();
            parentMatrix = lastParent ? lastParent->WorldMatrix() : Affine{};
        }
        float b[4];
        box->BoundsUnder(parentMatrix * node.LocalMatrix(), b);
        _bounds.push_back({b[0], b[1], b[2], b[3], box});
    }
    std::sort(_bounds.begin(), _bounds.end(),
              [](const Bounds& l, const Bounds& r) { return l.minX < r.minX; });

    _cur.clear();
    const std::size_t n = _bounds.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The bounds are sorted by minX, so the first box starting at or beyond p.maxX ends the
        // inner loop: no later one can overlap p.
        const Bounds& p = _bounds[i];
        // Strict comparisons: boxes whose edges only touch do not overlap.
        for (std::size_t j = i + 1; j < n && _bounds[j].minX < p.maxX; ++j) {
            const Bounds& q = _bounds[j];
            if (q.minY >= p.maxY || p.minY >= q.maxY) continue;
            if (&p.box->GetNode() == &q.box->GetNode()) continue;
            BoxTrigger2D* a = p.box;
            BoxTrigger2D* b = q.box;
            // Putting the smaller id first gives a pair the same key in each step: ids 7 and 3
            // become 3 * 2^32 + 7.
            if (a->Id() > b->Id()) std::swap(a, b);
            _cur.push_back({(std::uint64_t{a->Id()} << 32) | b->Id(), a, b});
        }
    }
    std::sort(_cur.begin(), _cur.end(), [](const Pair& l, const Pair& r) { return l.key < r.key; });

    _pending.clear();
    std::size_t i = 0, j = 0;
    while (i < _prev.size() || j < _cur.size()) {
        // Both lists are sorted by key: old {1, 2} against new {2, 3} gives Exit 1, Stay 2, Enter
        // 3.
        if (j == _cur.size() || (i < _prev.size() && _prev[i].key < _cur[j].key)) {
            _pending.push_back({Notice::Exit, _prev[i].a, _prev[i].b});
            ++i;
        } else if (i == _prev.size() || _cur[j].key < _prev[i].key) {
            _pending.push_back({Notice::Enter, _cur[j].a, _cur[j].b});
            ++j;
        } else {
            _pending.push_back({Notice::Stay, _cur[j].a, _cur[j].b});
            ++i;
            ++j;
        }
    }
    // Swapped before delivery, so that an Unregister called by a handler finds this step's
    // contacts in _prev.
    _prev.swap(_cur);

    // Handlers may disable boxes: such a box has already sent its ends, so skip its notices.
    for (std::size_t k = 0; k < _pending.size(); ++k) {
        const Pending p = _pending[k];
        if (p.kind != Notice::Exit && (!p.a->_registered || !p.b->_registered)) continue;
        Deliver(p.kind, *p.a, *p.b);
    }
}

}  // namespace engine
