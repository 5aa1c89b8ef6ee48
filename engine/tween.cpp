/*
 * Plays timed changes of node transforms, colours, fill amounts, slider values and plain floats,
 * alone or placed on a sequence's timeline. Each tween is a record in a slot, and handles find it
 * by slot number plus generation, so a handle to an ended tween finds nothing. Once per frame
 * Advance moves the position of every top-level tween and calls Goto, which reads the start values
 * on the first run, then computes and writes the current ones; a sequence calls Goto for its
 * children with their own local times. Killing only marks a record dead, and Collect recycles the
 * slots after the pass, so callbacks may create or kill tweens while it runs.
 */
#include "engine/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/component.h"
#include "engine/graphic.h"
#include "engine/image.h"
#include "engine/node.h"
#include "engine/slider.h"

namespace engine {
namespace {

// Matches the default of Data::parent, which marks a tween that no sequence holds.
constexpr std::uint32_t kNone = UINT32_MAX;

// Offset of a punch at time fraction t: `vibrato` oscillations under a linearly shrinking
// envelope; the backward half of each is scaled by elasticity. Zero at both ends.
float PunchCurve(float t, int vibrato, float elasticity) {
    // Returns exactly 0 at both ends, so no rounding residue of the sine stays in the final value.
    // With vibrato 2 and elasticity 0.5, t = 0.125 gives 1 * 0.875 = 0.875, and t = 0.375 gives -1
    // * 0.5 * 0.625 = -0.3125.
    if (t <= 0 || t >= 1) return 0;
    const float n = static_cast<float>(std::max(1, vibrato));
    float s = std::sin(2 * 3.14159265358979f * n * t);
    if (s < 0) s *= std::clamp(elasticity, 0.0f, 1.0f);
    return s * (1 - t);
}

}  // namespace

// ---------------------------------------------------------------- handles

bool Tween::IsActive() const {
    // A default-made handle has no manager and counts as inactive; the setters below use the same
    // test and do nothing on such a handle.
    return _m && _m->Get(_slot, _gen);
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr) d->ease = ease;
    return *this;
}

// Has no effect inside a sequence: AddChild has already folded the delay into the child's place on
// the timeline.
Tween& Tween::SetDelay(float seconds) {
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr)
        if (!d->inSequence) d->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr) {
        // Any negative count becomes -1 (endless) and 0 becomes 1, so the count is either -1 or at
        // least 1.
        d->loops = loops < 0 ? -1 : std::max(1, loops);
        d->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr) d->relative = relative;
    return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr) d->ignoreTimeScale = ignore;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr) d->onStart = std::move(callback);
    return *this;
}

Tween& Tween::SetLink(const Component& owner) {
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr) {
        // A tween has one link at a time, so the former owner gives up its count before the new
        // one gains it. KillLinkedTo relies on these counts to know when it can stop searching.
        if (d->link) --d->link->_tweenLinks;
        d->link = &owner;
        ++owner._tweenLinks;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr) d->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    auto* d = _m ? _m->Get(_slot, _gen) : nullptr;
    if (!d || d->inSequence) return;  // a sequence's tweens go with the sequence
    // An endless tween has no end to jump to, so it is killed even when completion is asked for.
    if (complete && d->loops >= 0)
        _m->Complete(_slot);
    else
        _m->MarkDead(_slot);
}

float Tween::Duration() const {
    auto* d = _m ? _m->Get(_slot, _gen) : nullptr;
    return d ? d->duration : 0;
}

Sequence& Sequence::Append(Tween tween) {
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr) {
        // The current end of the timeline is the new tween's place; its own delay is added to that
        // in AddChild.
        const float at = d->duration;
        _m->AddChild(_slot, tween, at, false);
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    // Passing true leaves lastInsert alone, so several joins in a row share one start. After
    // appending two tweens of 1 second, a joined one starts at 1, beside the second.
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr)
        _m->AddChild(_slot, tween, d->lastInsert, true);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    // Insert also moves lastInsert, so a following Join lines up with the inserted tween.
    if (_m && _m->Get(_slot, _gen)) _m->AddChild(_slot, tween, std::max(0.0f, at), false);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Only the end moves. A Join after the interval still starts with the previous tween, while an
    // Append starts after the gap.
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr)
        if (!d->started) d->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    auto* d = _m ? _m->Get(_slot, _gen) : nullptr;
    if (!d || d->started) return *this;
    seconds = std::max(0.0f, seconds);
    // Children, total length and lastInsert must shift by the same amount, or later Append and
    // Join calls would land at the wrong place.
    for (auto& c : d->children) c.at += seconds;
    d->duration += seconds;
    d->lastInsert += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    // The callback sits at the current end without lengthening the sequence or moving lastInsert,
    // so a tween appended next starts at the same time.
    if (auto* d = _m ? _m->Get(_slot, _gen) : nullptr)
        if (!d->started) d->children.push_back({0, d->duration, true, false, std::move(callback)});
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    auto* d = _m ? _m->Get(_slot, _gen) : nullptr;
    if (!d || d->started) return *this;
    at = std::max(0.0f, at);
    d->children.push_back({0, at, true, false, std::move(callback)});
    // A callback past the end stretches the sequence, since the playhead stops at the duration and
    // would not reach it.
    d->duration = std::max(d->duration, at);
    return *this;
}

// ---------------------------------------------------------------- creation

TweenManager::~TweenManager() {
    // Gives back the counts held on nodes and components that may outlive the manager.
    KillAll();
}

Tween TweenManager::Make(Kind kind, Node* node, void* target, const float* to, int count,
                         float duration) {
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Data& d = _slots[slot];
    // The generation survives the reset. Collect raised it when the slot was freed, so handles to
    // the previous tween in this slot no longer match.
    const std::uint32_t gen = d.gen;
    d = Data{};
    d.gen = gen;
    d.alive = true;
    d.kind = kind;
    d.node = node;
    d.target = target;
    // Components that are not given stay 0. The callers that give fewer set a mask where the kind
    // has more components than they mean to change.
    for (int i = 0; i < count && i < 4; ++i) d.to[i] = to[i];
    d.duration = std::max(0.0f, duration);
    // Counted here and given back in MarkDead; KillTargetsOf stops scanning once the count reaches
    // 0.
    if (node) ++node->_tweenRefs;
    _active.push_back(slot);
    return Tween(this, slot, gen);
}

Tween TweenManager::Scale(Node& node, Vec3 to, float duration) {
    const float v[3] = {to.x, to.y, to.z};
    return Make(Kind::Scale, &node, &node, v, 3, duration);
}

Tween TweenManager::LocalMove(Node& node, Vec3 to, float duration) {
    const float v[3] = {to.x, to.y, to.z};
    return Make(Kind::LocalMove, &node, &node, v, 3, duration);
}

Tween TweenManager::LocalMoveX(Node& node, float to, float duration) {
    const float v[1] = {to};
    Tween t = Make(Kind::LocalMove, &node, &node, v, 1, duration);
    // Bit i of the mask stands for component i, so 1 writes only x and leaves y and z to whatever
    // else moves the node.
    _slots[t._slot].mask = 1;
    return t;
}

Tween TweenManager::LocalMoveY(Node& node, float to, float duration) {
    // The value must sit at index 1 to match mask 2 (y); the leading 0 is masked out.
    const float v[2] = {0, to};
    Tween t = Make(Kind::LocalMove, &node, &node, v, 2, duration);
    _slots[t._slot].mask = 2;
    return t;
}

Tween TweenManager::Move(Node& node, Vec3 to, float duration) {
    const float v[3] = {to.x, to.y, to.z};
    return Make(Kind::Move, &node, &node, v, 3, duration);
}

Tween TweenManager::LocalRotate(Node& node, float degrees, float duration) {
    return Make(Kind::LocalRotate, &node, &node, &degrees, 1, duration);
}

Tween TweenManager::Rotate(Node& node, float degrees, float duration) {
    return Make(Kind::Rotate, &node, &node, &degrees, 1, duration);
}

Tween TweenManager::ColorTo(Graphic& graphic, Color to, float duration) {
    const float v[4] = {to.r, to.g, to.b, to.a};
    // The node ties the tween to the node's lifetime, while the target is the graphic itself. Kill
    // and IsTweening compare targets, so asking by node does not find colour tweens.
    return Make(Kind::Color, &graphic.GetNode(), &graphic, v, 4, duration);
}

Tween TweenManager::Fade(Graphic& graphic, float alpha, float duration) {
    const float v[4] = {0, 0, 0, alpha};
    Tween t = Make(Kind::Color, &graphic.GetNode(), &graphic, v, 4, duration);
    // Mask 8 is bit 3, alpha alone; the three zeros before it are not written.
    _slots[t._slot].mask = 8;
    return t;
}

Tween TweenManager::FillAmount(Image& image, float to, float duration) {
    return Make(Kind::FillAmount, &image.GetNode(), &image, &to, 1, duration);
}

Tween TweenManager::SliderValue(Slider& slider, float to, float duration) {
    return Make(Kind::SliderValue, &slider.GetNode(), &slider, &to, 1, duration);
}

Tween TweenManager::PunchScale(Node& node, Vec3 punch, float duration, int vibrato,
                               float elasticity) {
    const float v[3] = {punch.x, punch.y, punch.z};
    Tween t = Make(Kind::PunchScale, &node, &node, v, 3, duration);
    _slots[t._slot].vibrato = vibrato;
    _slots[t._slot].elasticity = elasticity;
    return t;
}

Tween TweenManager::PunchPosition(Node& node, Vec3 punch, float duration, int vibrato,
                                  float elasticity) {
    const float v[3] = {punch.x, punch.y, punch.z};
    Tween t = Make(Kind::PunchPosition, &node, &node, v, 3, duration);
    _slots[t._slot].vibrato = vibrato;
    _slots[t._slot].elasticity = elasticity;
    return t;
}

Tween TweenManager::Value(float from, float to, float duration, std::function<void(float)> setter) {
    Tween t = Make(Kind::Value, nullptr, nullptr, &to, 1, duration);
    // The start is given up front, and Startup skips this kind, so it is not overwritten. For the
    // same reason SetRelative does not change a Value tween.
    _slots[t._slot].from[0] = from;
    _slots[t._slot].setter = std::move(setter);
    return t;
}

Tween TweenManager::DelayedCall(float delay, std::function<void()> callback) {
    // With a duration of 0 the tween finishes in the step in which its delay runs out, and the
    // callback runs as its onComplete.
    Tween t = Make(Kind::Delay, nullptr, nullptr, nullptr, 0, 0);
    _slots[t._slot].delay = std::max(0.0f, delay);
    _slots[t._slot].ease = Ease::Linear;
    _slots[t._slot].onComplete = std::move(callback);
    return t;
}

Sequence TweenManager::NewSequence() {
    Tween t = Make(Kind::Sequence, nullptr, nullptr, nullptr, 0, 0);
    _slots[t._slot].ease = Ease::Linear;
    return Sequence(this, t._slot, t._gen);
}

void TweenManager::AddChild(std::uint32_t seq, Tween child, float at, bool isJoin) {
    Data* s = Get(seq, _slots[seq].gen);
    // A handle from another manager is refused, as its slot number would point at an unrelated
    // record here.
    Data* c = child._m == this ? Get(child._slot, child._gen) : nullptr;
    // A tween joins one sequence, before either has started playing.
    if (!s || !c || c == s || c->inSequence || c->started || s->started) return;
    // From here on Advance skips the child and only the sequence moves it; Collect drops it from
    // the active list.
    c->inSequence = true;
    c->parent = seq;
    if (c->loops < 0) c->loops = 1;  // an endless tween plays once inside a sequence
    // A child with delay 0.5, duration 1 and 2 loops, appended at 1, is placed at 1.5 and ends the
    // sequence at 3.5. The delay is then cleared, or Goto would wait for it a second time.
    const float place = at + c->delay;
    c->delay = 0;
    const float length = TotalLength(child._slot);
    s->children.push_back({child._slot, place, false, false, {}});
    s->duration = std::max(s->duration, place + length);
    // Stores the place before the child's delay, so a joined tween does not inherit that delay.
    if (!isJoin) s->lastInsert = at;
}

// ---------------------------------------------------------------- queries

TweenManager::Data* TweenManager::Get(std::uint32_t slot, std::uint32_t gen) {
    // Finds the record only while the slot still holds the same tween and it has not been killed
    // or completed.
    if (slot >= _slots.size()) return nullptr;
    Data& d = _slots[slot];
    return d.gen == gen && d.alive ? &d : nullptr;
}

const TweenManager::Data* TweenManager::Get(std::uint32_t slot, std::uint32_t gen) const {
    return const_cast<TweenManager*>(this)->Get(slot, gen);
}

// The parent stays set after a sequence dies, so the root returned here may already be dead;
// callers have to allow for that.
std::uint32_t TweenManager::RootOf(std::uint32_t slot) const {
    while (_slots[slot].parent != kNone) slot = _slots[slot].parent;
    return slot;
}

float TweenManager::TotalLength(std::uint32_t slot) const {
    const Data& d = _slots[slot];
    // An endless tween counts as one cycle. The delay is not included.
    return d.duration * static_cast<float>(std::max(1, d.loops));
}

bool TweenManager::IsTweening(const Node& node) const {
    // Scans the slots and not the active list, because children of sequences leave that list at
    // the next Collect.
    for (const Data& d : _slots)
        if (d.alive && d.target == &node) return true;
    return false;
}

bool TweenManager::IsTweening(const Graphic& graphic) const {
    for (const Data& d : _slots)
        if (d.alive && d.target == &graphic) return true;
    return false;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    // Until the next Collect the active list may still hold dead tweens and ones that have joined
    // a sequence, so both are left out.
    for (std::uint32_t slot : _active) n += _slots[slot].alive && !_slots[slot].inSequence;
    return n;
}

// ---------------------------------------------------------------- killing

void TweenManager::MarkDead(std::uint32_t slot) {
    // Marks without freeing: the record, its callbacks and its child list stay in place until
    // Collect, because a Goto further up the call stack may still be using them. The early return
    // keeps the node and link counts from being lowered twice.
    Data& d = _slots[slot];
    if (!d.alive) return;
    d.alive = false;
    if (d.node) {
        --d.node->_tweenRefs;
        d.node = nullptr;
    }
    if (d.link) {
        --d.link->_tweenLinks;
        d.link = nullptr;
    }
    d.target = nullptr;
    for (const Child& c : d.children)
        if (!c.isCallback) MarkDead(c.slot);
}

void TweenManager::Complete(std::uint32_t slot) {
    const std::uint32_t gen = _slots[slot].gen;
    // A time beyond any ordinary length makes Goto play through to the last cycle. Callers keep
    // endless tweens out, since they have no last cycle to stop at. Each later step looks the
    // tween up again, because the callbacks may have killed it.
    Goto(slot, 1e30f);
    if (Get(slot, gen)) Fire(slot, gen, false);
    if (Get(slot, gen)) MarkDead(slot);
}

void TweenManager::KillWhere(const void* target, bool complete) {
    // Roots are gathered before anything is completed, since completion callbacks may add or kill
    // tweens during the scan. A sequence with several matching children is listed more than once,
    // and the alive test below handles it a single time.
    std::vector<std::uint32_t> roots;
    for (std::uint32_t i = 0; i < _slots.size(); ++i)
        if (_slots[i].alive && _slots[i].target == target) roots.push_back(RootOf(i));
    for (std::uint32_t root : roots) {
        if (!_slots[root].alive) continue;
        if (complete && _slots[root].loops >= 0)
            Complete(root);
        else
            MarkDead(root);
    }
}

void TweenManager::Kill(const Node& node, bool complete) {
    KillWhere(&node, complete);
}

void TweenManager::Kill(const Graphic& graphic, bool complete) {
    KillWhere(&graphic, complete);
}

void TweenManager::KillAll() {
    for (std::uint32_t i = 0; i < _slots.size(); ++i) MarkDead(i);
}

void TweenManager::KillTargetsOf(Node& node) {
    for (std::uint32_t i = 0; i < _slots.size() && node._tweenRefs > 0; ++i)
        if (_slots[i].alive && _slots[i].node == &node) {
            // One child on the node takes its whole sequence down, including children that target
            // other nodes.
            MarkDead(RootOf(i));
            MarkDead(i);  // also when its sequence had died already
        }
}

void TweenManager::KillLinkedTo(const Component& owner) {
    // The link may sit on a sequence or on a single child; either way the whole sequence goes.
    for (std::uint32_t i = 0; i < _slots.size() && owner._tweenLinks > 0; ++i)
        if (_slots[i].alive && _slots[i].link == &owner) {
            MarkDead(RootOf(i));
            MarkDead(i);
        }
}

void TweenManager::KillSceneTweens() {
    // Tweens on scene nodes died with their nodes; what is left either targets a kept node
    // or nothing. Those that target nothing belong to the scene that made them.
    auto targetsSomething = [&](auto& self, std::uint32_t slot) -> bool {
        // A sequence counts as having a target if any child, at any depth, has a node; it is then
        // kept whole, with its callbacks.
        const Data& d = _slots[slot];
        if (d.node) return true;
        for (const Child& c : d.children)
            if (!c.isCallback && self(self, c.slot)) return true;
        return false;
    };
    for (std::uint32_t slot : _active)
        if (_slots[slot].alive && !_slots[slot].inSequence &&
            !targetsSomething(targetsSomething, slot))
            MarkDead(slot);
}

// ---------------------------------------------------------------- playing

bool TweenManager::Fire(std::uint32_t slot, std::uint32_t gen, bool start) {
    // Returns whether the tween is still alive after the callback. On false the caller must not go
    // on playing it.
    Data* d = Get(slot, gen);
    if (!d) return false;
    // A copy: the callback may replace or kill its own tween.
    std::function<void()> cb = start ? d->onStart : d->onComplete;
    if (cb) cb();
    return Get(slot, gen) != nullptr;
}

void TweenManager::Read(const Data& d, float out[4]) const {
    // Null for the Value, Delay and Sequence kinds, whose cases do not touch it. Components that a
    // kind lacks are left as they were in the output.
    const Node* n = d.node;
    switch (d.kind) {
        case Kind::Scale:
        case Kind::PunchScale:
            out[0] = n->transform.localScale.x;
            out[1] = n->transform.localScale.y;
            out[2] = n->transform.localScale.z;
            break;
        case Kind::LocalMove:
        case Kind::PunchPosition:
            out[0] = n->transform.localPosition.x;
            out[1] = n->transform.localPosition.y;
            out[2] = n->transform.localPosition.z;
            break;
        case Kind::Move: {
            const Vec3 p = n->WorldPosition();
            out[0] = p.x;
            out[1] = p.y;
            out[2] = p.z;
            break;
        }
        case Kind::LocalRotate:
            out[0] = n->transform.localRotation;
            break;
        case Kind::Rotate:
            out[0] = n->WorldRotation();
            break;
        case Kind::Color: {
            const Color c = static_cast<const Graphic*>(d.target)->color;
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
            break;
        }
        case Kind::FillAmount:
            out[0] = static_cast<const Image*>(d.target)->fillAmount;
            break;
        case Kind::SliderValue:
            out[0] = static_cast<const Slider*>(d.target)->Value();
            break;
        case Kind::Value:
        case Kind::Delay:
        case Kind::Sequence:
            break;
    }
}

void TweenManager::Write(Data& d, const float v[4]) {
    Node* n = d.node;
    // Masked-out components are written back with their current value, read at each write, so an x
    // tween and a y tween can run on one node together.
    auto pick = [&](int i, float current) { return (d.mask >> i) & 1 ? v[i] : current; };
    switch (d.kind) {
        case Kind::Scale:
        case Kind::PunchScale: {
            Vec3& s = n->transform.localScale;
            s = {pick(0, s.x), pick(1, s.y), pick(2, s.z)};
            break;
        }
        case Kind::LocalMove:
        case Kind::PunchPosition: {
            Vec3& p = n->transform.localPosition;
            p = {pick(0, p.x), pick(1, p.y), pick(2, p.z)};
            break;
        }
        case Kind::Move:
            n->SetWorldPosition({v[0], v[1], v[2]});
            break;
        case Kind::LocalRotate:
            n->transform.localRotation = v[0];
            break;
        case Kind::Rotate:
            // Only the local rotation can be stored, so the parent's rotation is taken off at each
            // step: a target of 90 under a parent at 30 writes 60. A parent that turns meanwhile
            // is compensated for.
            n->transform.localRotation = v[0] - (n->Parent() ? n->Parent()->WorldRotation() : 0.0f);
            break;
        case Kind::Color: {
            Color& c = static_cast<Graphic*>(d.target)->color;
            c = {pick(0, c.r), pick(1, c.g), pick(2, c.b), pick(3, c.a)};
            break;
        }
        case Kind::FillAmount:
            static_cast<Image*>(d.target)->fillAmount = v[0];
            break;
        case Kind::SliderValue:
            // Going through SetValue clamps the value, updates the fill and raises onValueChanged
            // during the animation.
            static_cast<Slider*>(d.target)->SetValue(v[0]);
            break;
        case Kind::Value:
            // The setter runs from the record itself, not from a copy. It may kill its own tween,
            // because MarkDead leaves the function in place until Collect.
            if (d.setter) d.setter(v[0]);
            break;
        case Kind::Delay:
        case Kind::Sequence:
            break;
    }
}

void TweenManager::Startup(Data& d) {
    if (d.kind == Kind::Value || d.kind == Kind::Delay || d.kind == Kind::Sequence) return;
    // Runs once per tween, so a relative end value is made absolute a single time and loops do not
    // add up: from 20 with an offset of 50 the end stays 70. Punches are left out, as their end
    // value is already an amplitude around the start.
    Read(d, d.from);
    if (d.relative && d.kind != Kind::PunchScale && d.kind != Kind::PunchPosition)
        for (int i = 0; i < 4; ++i)
            if ((d.mask >> i) & 1) d.to[i] += d.from[i];
}

void TweenManager::Apply(Data& d, float eased, float raw) {
    float v[4];
    if (d.kind == Kind::PunchScale || d.kind == Kind::PunchPosition) {
        // Uses the raw time fraction, so the ease has no influence on a punch.
        const float k = PunchCurve(raw, d.vibrato, d.elasticity);
        for (int i = 0; i < 4; ++i) v[i] = d.from[i] + d.to[i] * k;
    } else {
        // At exactly 0 and 1 the stored values are used without interpolation, so a tween lands on
        // its end with no rounding error.
        for (int i = 0; i < 4; ++i)
            v[i] = eased == 1 ? d.to[i] : eased == 0 ? d.from[i] : Lerp(d.from[i], d.to[i], eased);
        // A back ease swings behind its start: growing from a speck, that turns the node inside
        // out for a few frames (a mirrored popup). A growing scale waits at its start instead,
        // and no scale swings through zero; the overshoot at the end stays.
        if (d.kind == Kind::Scale)
            for (int i = 0; i < 3; ++i) {
                // Axes that start or end at zero or below are not limited. Otherwise, growing from
                // 0.1 to 1 with an eased value of -0.1 gives 0.01, which is raised to 0.1;
                // shrinking from 1 to 0.1 with 1.2 gives -0.08, which is raised to 0.
                if (d.from[i] <= 0 || d.to[i] <= 0) continue;
                if (d.to[i] > d.from[i]) v[i] = std::max(v[i], d.from[i]);
                v[i] = std::max(v[i], 0.0f);
            }
    }
    Write(d, v);
}

// Takes the absolute time since the tween began waiting, delay included, not a step. True means
// finished or killed by its own start callback, so callers must look the tween up again before
// firing completion.
bool TweenManager::Goto(std::uint32_t slot, float time) {
    if (_slots[slot].kind == Kind::Sequence) return GotoSequence(slot, time);
    Data* d = &_slots[slot];
    const std::uint32_t gen = d->gen;
    if (!d->started) {
        if (time < d->delay) return false;
        d->started = true;
        // The start values are read before onStart runs, so changes that callback makes to the
        // animated property do not alter them.
        Startup(*d);
        if (!Fire(slot, gen, true)) return true;
        d = &_slots[slot];
    }
    const float local = time - d->delay;
    // Jumps straight to the end value and avoids the division by the duration below; loops have no
    // effect here.
    if (d->duration <= 0) {
        Apply(*d, 1, 1);
        return true;
    }
    const bool yoyo = d->loopType == LoopType::Yoyo;
    if (d->loops > 0 && local >= d->duration * static_cast<float>(d->loops)) {
        // A yoyo with an even number of loops ends back at its start, any other tween at its end
        // value.
        const float raw = yoyo && d->loops % 2 == 0 ? 0.0f : 1.0f;
        Apply(*d, raw, raw);
        return true;
    }
    // With duration 2 and local time 3.5, one cycle has passed and raw is 0.75; a yoyo mirrors the
    // odd cycle to 0.25. The ease is applied after mirroring, so the way back retraces the same
    // curve.
    const float cycles = std::floor(local / d->duration);
    float raw = (local - cycles * d->duration) / d->duration;
    if (yoyo && static_cast<long long>(cycles) % 2 == 1) raw = 1 - raw;
    Apply(*d, Evaluate(d->ease, raw), raw);
    return false;
}

bool TweenManager::GotoSequence(std::uint32_t slot, float time) {
    // Keeps the same contract as Goto: true when finished or killed, false while waiting or
    // playing.
    Data* d = &_slots[slot];
    const std::uint32_t gen = d->gen;
    if (!d->started) {
        if (time < d->delay) return false;
        d->started = true;
        if (!Fire(slot, gen, true)) return true;
    }
    // Runs the children up to time t of the current cycle; false when the sequence was killed.
    auto run = [&](float t) -> bool {
        // Children are visited in the order they were added, not by time, so when one step passes
        // several callbacks they fire in that order. The sequence is looked up on each turn
        // because the previous child may have killed it.
        for (std::size_t i = 0;; ++i) {
            Data* s = Get(slot, gen);
            if (!s) return false;
            if (i >= s->children.size()) return true;
            Child& c = s->children[i];
            if (c.done || t < c.at) continue;
            if (c.isCallback) {
                // Set before the call, so a callback that completes its own sequence is not run
                // again from within.
                c.done = true;
                std::function<void()> cb = c.callback;
                cb();
                continue;
            }
            const std::uint32_t child = c.slot;
            const std::uint32_t childGen = _slots[child].gen;
            const bool finished = Goto(child, t - c.at);
            if (!Get(slot, gen)) return false;
            if (finished) {
                // A finished child is not applied again in this cycle, so it does not keep
                // overwriting what later children do to the same target.
                _slots[slot].children[i].done = true;
                Fire(child, childGen, false);
            }
        }
    };
    d = &_slots[slot];
    const float local = time - d->delay;
    // A sequence without length plays what sits at time 0 once, whatever its loop count, and
    // avoids dividing by zero.
    if (d->duration <= 0) {
        run(0);
        return true;
    }
    for (;;) {
        d = Get(slot, gen);
        if (!d) return true;
        // A long frame plays each passed cycle to its end instead of skipping it, so no callback
        // is lost. With duration 1, 3 loops and local time 2.5, cycles 0 and 1 are run to their
        // end and cycle 2 is run to 0.5.
        const float cycle = std::floor(local / d->duration);
        if (cycle <= static_cast<float>(d->cycle))
            return !run(local - static_cast<float>(d->cycle) * d->duration);
        // The current cycle is over: finish it, then end or start the next one.
        if (!run(d->duration)) return true;
        d = &_slots[slot];
        if (d->loops > 0 && d->cycle >= d->loops - 1) return true;
        ++d->cycle;
        // Only the progress marks are cleared. Children keep their started flag, so they replay
        // from the start values read in the first cycle and do not fire onStart again.
        for (Child& c : d->children) {
            c.done = false;
            if (!c.isCallback) _slots[c.slot].cycle = 0;
        }
    }
}

void TweenManager::Advance(float scaledDt, float unscaledDt) {
    _advancing = true;
    // The count is fixed before the loop, so tweens created by callbacks during this pass first
    // advance in the next frame.
    const std::size_t n = _active.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t slot = _active[i];
        Data& d = _slots[slot];
        if (!d.alive || d.inSequence) continue;
        const std::uint32_t gen = d.gen;
        d.position += d.ignoreTimeScale ? unscaledDt : scaledDt;
        const bool done = Goto(slot, _slots[slot].position);
        // Goto also returns true for a tween that was killed on the way; looking it up first keeps
        // onComplete from firing for it. The tween is still alive during onComplete and is marked
        // dead afterwards.
        if (done && Get(slot, gen) && Fire(slot, gen, false)) MarkDead(slot);
        if (done && Get(slot, gen)) MarkDead(slot);
    }
    _advancing = false;
    // Slots are recycled only after the loop, so no slot changes its tween while Goto calls are
    // using it.
    Collect();
}

void TweenManager::Collect() {
    auto free = [&](auto& self, std::uint32_t slot) -> void {
        Data& d = _slots[slot];
        // Keeps a slot from entering the free list twice, which would hand it to two tweens.
        if (d.pooled) return;
        // Children are freed before the reset below, which clears the list that names them.
        for (const Child& c : d.children)
            if (!c.isCallback) self(self, c.slot);
        // Raising the generation makes every handle to the old tween stale before the slot is
        // reused. The reset also releases the callbacks and whatever they captured.
        const std::uint32_t gen = d.gen + 1;
        d = Data{};
        d.gen = gen;
        d.pooled = true;
        _free.push_back(slot);
    };
    std::size_t w = 0;
    for (std::size_t r = 0; r < _active.size(); ++r) {
        const std::uint32_t slot = _active[r];
        Data& d = _slots[slot];
        // A child freed with its sequence earlier in this pass is pooled already; one still in
        // a sequence is owned by it.
        if (d.pooled || d.inSequence) continue;
        if (!d.alive) {
            free(free, slot);
            continue;
        }
        // Compacts the list in place and in order, so the remaining tweens keep advancing in
        // creation order.
        _active[w++] = slot;
    }
    _active.resize(w);
}

}  // namespace engine
