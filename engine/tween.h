#pragma once
// The tween facility. Tweens are created through Engine::Tweens(), start playing at once and are
// advanced once per frame (after routines, before triggers) with scaled time. The value each
// tween starts from is read when it starts (after its delay; inside a sequence when the sequence
// reaches it). A tween whose target node is destroyed is killed without callbacks, and so is one
// linked to a component (SetLink) when that component is destroyed: its callbacks may use the
// component freely. A scene unload kills the tweens of that scene.
//
//   auto t = engine.Tweens().Scale(panel, 1.0f, 0.5f).SetEase(Ease::InOutBack);
//   t.OnStart([&] { panel.SetActive(true); });
//   auto s = engine.Tweens().NewSequence();
//   s.Append(tweens.LocalMoveY(label, 50, 1).SetRelative())
//    .Join(tweens.Fade(text, 1, 0.5f))
//    .Insert(0.6f, tweens.Fade(text, 0, 0.5f))
//    .OnComplete([&] { label.Destroy(); });

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/ease.h"
#include "engine/math.h"

namespace engine {

class Node;
class Component;
class Graphic;
class Image;
class Slider;
class TweenManager;

enum class LoopType { Restart, Yoyo };

/// A handle to a tween or sequence; stays safe to use after the tween ended (then does nothing).
class Tween {
public:
    Tween() = default;

    /// Still running or waiting (not completed, not killed).
    bool IsActive() const;
    /// The ease of the whole tween (default out-quad; sequences are linear in time).
    Tween& SetEase(Ease ease);
    /// Seconds to wait before starting; inside a sequence it shifts the tween's place.
    Tween& SetDelay(float seconds);
    /// Number of cycles; -1 repeats without end.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    /// Advance with unscaled time.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    /// Binds the tween to the component that started it: the tween (or the sequence holding it)
    /// is killed without callbacks when the component is destroyed.
    Tween& SetLink(const Component& owner);
    /// Called when the tween starts (after its delay).
    Tween& OnStart(std::function<void()> callback);
    /// Called when the tween completes (never for killed tweens or endless loops).
    Tween& OnComplete(std::function<void()> callback);
    /// Stops the tween; with complete, it first jumps to its end and completes (not for
    /// endless loops, which are just killed).
    void Kill(bool complete = false);
    /// Seconds of one cycle, without the delay.
    float Duration() const;

    friend bool operator==(const Tween&, const Tween&) = default;

protected:
    friend class TweenManager;
    Tween(TweenManager* m, std::uint32_t slot, std::uint32_t gen) : _m(m), _slot(slot), _gen(gen) {}
    TweenManager* _m = nullptr;
    std::uint32_t _slot = 0;
    std::uint32_t _gen = 0;
};

/// Tweens placed on one timeline. The added tweens belong to the sequence from then on.
class Sequence : public Tween {
public:
    Sequence() = default;
    /// Adds a tween after everything so far.
    Sequence& Append(Tween tween);
    /// Adds a tween starting with the previously appended, joined or inserted one.
    Sequence& Join(Tween tween);
    /// Adds a tween at a time from the sequence's start.
    Sequence& Insert(float at, Tween tween);
    /// Adds an empty stretch at the end.
    Sequence& AppendInterval(float seconds);
    /// Moves everything later by an empty stretch at the start.
    Sequence& PrependInterval(float seconds);
    /// SetLink, keeping the sequence's type for the calls that follow.
    Sequence& SetLink(const Component& owner) {
        Tween::SetLink(owner);
        return *this;
    }
    /// Adds a callback at the end.
    Sequence& AppendCallback(std::function<void()> callback);
    /// Adds a callback at a time from the sequence's start.
    Sequence& InsertCallback(float at, std::function<void()> callback);

private:
    friend class TweenManager;
    using Tween::Tween;
};

/// Creates, advances and kills tweens; reached through Engine::Tweens().
class TweenManager {
public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    /// Local scale to a value.
    Tween Scale(Node& node, Vec3 to, float duration);
    /// Local scale to the same value on every axis.
    Tween Scale(Node& node, float to, float duration) {
        return Scale(node, Vec3{to, to, to}, duration);
    }
    /// Local position to a value.
    Tween LocalMove(Node& node, Vec3 to, float duration);
    /// Local x to a value.
    Tween LocalMoveX(Node& node, float to, float duration);
    /// Local y to a value.
    Tween LocalMoveY(Node& node, float to, float duration);
    /// Canvas-space position to a value.
    Tween Move(Node& node, Vec3 to, float duration);
    /// Local rotation (degrees) to a value, turning through the plain difference (may pass 360).
    Tween LocalRotate(Node& node, float degrees, float duration);
    /// Canvas-space rotation (degrees) to a value.
    Tween Rotate(Node& node, float degrees, float duration);
    /// Image or text colour to a value.
    Tween ColorTo(Graphic& graphic, Color to, float duration);
    /// Image or text alpha to a value.
    Tween Fade(Graphic& graphic, float alpha, float duration);
    /// Image fill amount to a value.
    Tween FillAmount(Image& image, float to, float duration);
    /// Slider value to a value.
    Tween SliderValue(Slider& slider, float to, float duration);
    /// Scale oscillates around its start with shrinking amplitude: `vibrato` oscillations, each
    /// swing back beyond the start reaching `elasticity` (0..1) of the forward swing; it ends
    /// exactly at the start value. Not eased.
    Tween PunchScale(Node& node, Vec3 punch, float duration, int vibrato = 10,
                     float elasticity = 1);
    /// The same punch on the local position.
    Tween PunchPosition(Node& node, Vec3 punch, float duration, int vibrato = 10,
                        float elasticity = 1);
    /// A float from one value to another, handed to a setter each step.
    Tween Value(float from, float to, float duration, std::function<void(float)> setter);
    /// A callback after a delay (a tween with nothing to animate).
    Tween DelayedCall(float delay, std::function<void()> callback);
    /// An empty sequence.
    Sequence NewSequence();

    /// Whether any tween (also inside a sequence, also still delayed) targets the node's
    /// transform.
    bool IsTweening(const Node& node) const;
    /// Whether any tween targets the image or text.
    bool IsTweening(const Graphic& graphic) const;
    /// Kills every tween (or sequence holding one) that targets the node's transform.
    void Kill(const Node& node, bool complete = false);
    /// Kills every tween (or sequence holding one) that targets the graphic.
    void Kill(const Graphic& graphic, bool complete = false);
    /// Kills everything without callbacks.
    void KillAll();
    /// Number of running top-level tweens and sequences.
    std::size_t ActiveCount() const;

    /// Advances every tween; called by the engine once per frame.
    void Advance(float scaledDt, float unscaledDt);
    /// Kills, without callbacks, every tween that touches the node (node teardown).
    void KillTargetsOf(Node& node);
    /// Kills, without callbacks, every tween linked to the component (its destruction).
    void KillLinkedTo(const Component& owner);
    /// Kills, without callbacks, every tween not bound only to nodes kept across loads.
    void KillSceneTweens();

private:
    friend class Tween;
    friend class Sequence;
    enum class Kind : std::uint8_t {
        Scale,
        LocalMove,
        Move,
        LocalRotate,
        Rotate,
        Color,
        FillAmount,
        SliderValue,
        PunchScale,
        PunchPosition,
        Value,
        Delay,
        Sequence
    };
    struct Child {
        std::uint32_t slot = 0;  // tween slot, unused for callbacks
        float at = 0;
        bool isCallback = false;
        bool done = false;
        std::function<void()> callback;
    };
    struct Data {
        std::uint32_t gen = 1;
        bool alive = false;
        bool started = false;
        bool inSequence = false;
        bool pooled = false;  // the slot waits in the free list
        bool relative = false;
        bool ignoreTimeScale = false;
        Kind kind = Kind::Delay;
        Ease ease = kDefaultEase;
        LoopType loopType = LoopType::Restart;
        std::uint8_t mask = 0xF;  // which components the tween writes
        int loops = 1;
        int vibrato = 10;
        float elasticity = 1;
        float duration = 0;
        float delay = 0;
        float position = 0;
        float lastInsert = 0;
        int cycle = 0;
        Node* node = nullptr;
        const Component* link = nullptr;  // the component whose destruction kills the tween
        void* target = nullptr;           // the graphic or slider, or the node for transform tweens
        float from[4] = {};
        float to[4] = {};
        std::uint32_t parent = UINT32_MAX;
        std::function<void()> onStart;
        std::function<void()> onComplete;
        std::function<void(float)> setter;
        std::vector<Child> children;
    };

    Tween Make(Kind kind, Node* node, void* target, const float* to, int count, float duration);
    Data* Get(std::uint32_t slot, std::uint32_t gen);
    const Data* Get(std::uint32_t slot, std::uint32_t gen) const;
    std::uint32_t RootOf(std::uint32_t slot) const;
    float TotalLength(std::uint32_t slot) const;
    bool Goto(std::uint32_t slot, float time);
    bool GotoSequence(std::uint32_t slot, float time);
    void Startup(Data& d);
    void Apply(Data& d, float eased, float rawFraction);
    void Read(const Data& d, float out[4]) const;
    void Write(Data& d, const float v[4]);
    void MarkDead(std::uint32_t slot);
    void Complete(std::uint32_t slot);
    void AddChild(std::uint32_t seq, Tween child, float at, bool isJoin);
    void KillWhere(const void* target, bool complete);
    bool Fire(std::uint32_t slot, std::uint32_t gen, bool start);
    void Collect();

    std::deque<Data> _slots;  // a deque keeps references stable while callbacks add tweens
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _active;  // top-level tweens, in creation order
    bool _advancing = false;
};

}  // namespace engine
