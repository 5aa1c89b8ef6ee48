#pragma once
// The engine: scene registry, frame loop, time, input, tweens, triggers and audio.
//
// Frame order of Step(dt): complete a pending scene load; run work posted from other threads;
// dispatch queued input; Start for new components; Update; resume routines whose waits are
// over; advance tweens; the trigger step; end-of-frame routines and deferred destroys.
// Rendering is the frontend's, after Step. Everything runs on the thread that calls Step.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio.h"
#include "engine/delivery_queue.h"
#include "engine/handle.h"
#include "engine/math.h"
#include "engine/pointer.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/session.h"
#include "engine/tween.h"

namespace engine {

class Node;
class Component;
class TriggerWorld;
class ScreenAnchor;
class PointerRouter;
struct RoutineState;

/// Canvas size in reference units.
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;

/// How window pixels map to the canvas: the reference canvas is scaled to fit and centred, and the
/// window's extra width or height extends the canvas on both sides (screen anchors fill it).
struct ScreenMapping {
    float windowWidth = kCanvasWidth;
    float windowHeight = kCanvasHeight;
    /// Window pixels at the top and bottom that system bars or a notch cover (0: none reported).
    float safeTop = 0;
    float safeBottom = 0;
    /// Pixels per canvas unit.
    float Scale() const;
    /// The whole window in canvas units (at least the reference canvas on one axis).
    Vec2 CanvasSize() const;
    /// The canvas y of the safe area's top and bottom edges (origin at the centre, y up).
    float SafeTopY() const;
    float SafeBottomY() const;
    /// A window pixel (origin top-left, y down) in canvas space (origin centre, y up).
    Vec2 ScreenToCanvas(Vec2 screen) const;
    /// A canvas point in window pixels.
    Vec2 CanvasToScreen(Vec2 canvas) const;
};

class Engine {
public:
    /// With no backend the engine records audio requests in its own HeadlessAudio.
    explicit Engine(AudioBackend* audio = nullptr);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // --- frame loop and time ---
    /// Runs one frame that lasts dt unscaled seconds.
    void Step(float dt);
    /// Scaled seconds since the engine started.
    double Time() const { return _time; }
    /// Scaled seconds of the current frame.
    float DeltaTime() const { return _dt; }
    /// Unscaled seconds since the engine started.
    double UnscaledTime() const { return _unscaledTime; }
    /// Unscaled seconds of the current frame.
    float UnscaledDeltaTime() const { return _unscaledDt; }
    /// Frames begun so far (the first frame is 1).
    std::uint64_t FrameCount() const { return _frame; }
    /// True while Step runs a frame (false for calls made between frames).
    bool InFrame() const { return _inFrame; }
    /// Multiplier of game time (0 pauses scaled time).
    void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
    float TimeScale() const { return _timeScale; }

    // --- scenes ---
    /// Registers a scene by name and build position.
    void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
    /// Starts loading a scene; it replaces the active one at the start of the next frame.
    /// Unknown names are logged and ignored (returns false).
    bool LoadScene(std::string_view name);
    /// Starts loading the scene at a build position.
    bool LoadScene(int buildIndex);
    /// Starts loading the active scene again.
    bool ReloadActiveScene();
    /// The active scene's name ("" before the first load).
    const std::string& ActiveSceneName() const;
    /// The active scene's build position (-1 before the first load).
    int ActiveSceneBuildIndex() const;
    /// The active scene, or null.
    Scene* ActiveScene() const { return _scene.get(); }
    /// A load has been asked for and not completed yet.
    bool IsLoadPending() const { return _pendingLoad >= 0; }
    /// Roots kept across loads, in drawing order (drawn after the scene's roots).
    const std::vector<std::unique_ptr<Node>>& KeptRoots() const { return _kept; }
    /// Calls f(Node&) for every root to draw: the scene's, then the kept ones.
    template <class F>
    void ForEachRoot(F&& f) const {
        if (_scene)
            for (const auto& r : _scene->Roots()) f(*r);
        for (const auto& r : _kept) f(*r);
    }
    /// A node by name or path in the active scene or the kept roots (depth first), or null.
    Node* Find(std::string_view nameOrPath) const;
    /// Runs a prefab under a parent, then the lifecycle of the new nodes.
    Node& Instantiate(const Prefab& prefab, Node& parent);

    // --- input (queued, dispatched at the next frame) ---
    /// Sets the window size used to map screen points and lays out the screen anchors again.
    void SetScreenMapping(ScreenMapping mapping);
    const ScreenMapping& Mapping() const { return _mapping; }
    /// A window pixel in canvas space.
    Vec2 ScreenToCanvas(Vec2 screen) const { return _mapping.ScreenToCanvas(screen); }
    /// A window pixel in a node's local space (relative to its pivot).
    Vec2 ScreenToLocal(const Node& node, Vec2 screen) const;
    /// Pointer down at a window pixel.
    void PointerDown(int pointerId, Vec2 screen);
    /// Pointer moved to a window pixel.
    void PointerMove(int pointerId, Vec2 screen);
    /// Pointer up at a window pixel.
    void PointerUp(int pointerId, Vec2 screen);
    /// Pointer down at a canvas point.
    void PointerDownCanvas(int pointerId, Vec2 canvas);
    /// Pointer moved to a canvas point.
    void PointerMoveCanvas(int pointerId, Vec2 canvas);
    /// Pointer up at a canvas point.
    void PointerUpCanvas(int pointerId, Vec2 canvas);
    /// The platform back key (Escape) went down.
    void PressBack();
    /// The back key went down during this frame.
    bool BackPressed() const { return _backThisFrame; }
    /// The app went to the background (true) or came back (false); components hear
    /// OnApplicationPause at the next frame.
    void NotifyBackground(bool paused);
    /// The topmost active raycast target at a canvas point, or null.
    Node* HitTest(Vec2 canvas) const;

    // --- app ---
    /// Asks the frontend to end the app.
    void Quit() { _quit = true; }
    bool QuitRequested() const { return _quit; }
    /// Queues work for the start of the next frame; safe from any thread.
    void Post(std::function<void()> work) { _delivery->Post(std::move(work)); }
    /// Queues work for an object at the start of the next frame; dropped if the object is gone
    /// by then. Safe from any thread.
    template <class T, class F>
    void PostTo(Handle<T> target, F work) {
        Post([target, work = std::move(work)]() mutable {
            if (T* object = target.Get()) work(*object);
        });
    }
    /// True while posted work waits for the next frame.
    bool WorkPosted() const { return _delivery->Pending(); }
    /// A poster onto this engine's queue for services and workers; it may outlive the engine,
    /// whose destruction closes the queue (later work is dropped).
    std::function<void(std::function<void()>)> Poster() const;

    // --- services ---
    TweenManager& Tweens() { return _tweens; }
    AudioBackend& Audio() { return *_audio; }

    // --- the game's state ---
    /// The state the game keeps for this engine; destroyed with it, after its scenes.
    Session& GetSession() { return _session; }
    /// The newest engine alive on this thread, or null.
    static Engine* Live();

    // --- errors ---
    /// Where the engine's own error lines go (a scene not found, a routine that failed); stderr
    /// until set. The engine knows no log of its own: its owner passes the game's.
    void SetErrorSink(std::function<void(std::string_view)> sink) { _errorSink = std::move(sink); }
    void ReportError(std::string_view line);
    /// The built-in recorder when no backend was given, else null.
    HeadlessAudio* Headless() { return _ownAudio.get(); }
    /// A fresh player id for an audio source.
    PlayerId NewPlayerId() { return ++_lastPlayer; }

    // --- used by nodes and components ---
    /// True while a scene or prefab is being built (lifecycle waits for the end).
    bool IsBuilding() const { return _building > 0; }
    void QueueDestroy(Node& node);
    void ComponentAttached(Component& c);
    void ComponentEnabled(Component& c);
    void ComponentDisabled(Component& c);
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(Component& owner, RoutineId id);
    void StopRoutines(Component& owner);
    void SuspendRoutine(RoutineState& state, WaitKind kind, double seconds,
                        std::function<bool()> predicate);
    TriggerWorld& Triggers() { return *_triggers; }
    void KeepAcrossLoads(Node& root);
    std::vector<std::unique_ptr<Node>>& RootListOf(Node& root);
    /// Runs Awake / OnEnable for a subtree that just became active.
    void Activate(Node& node);

    /// One input event as the frame loop dispatches it.
    struct InputEvent {
        enum class Kind : std::uint8_t { Down, Move, Up, Back, Pause, Resume } kind;
        int pointer = 0;
        Vec2 canvas{};
        Vec2 screen{};
    };
    /// Hears every input event as it is dispatched, with the frame it is dispatched in
    /// (recordings of a session); empty to stop.
    void SetInputObserver(std::function<void(const InputEvent&, std::uint64_t frame)> observer) {
        _inputObserver = std::move(observer);
    }

private:
    void CompleteLoad();
    void UnloadScene();
    void DispatchInput();
    void RunStarts();
    void RunUpdates();
    void ResumeRoutines(bool endOfFrame);
    void RunDestroys();
    void Teardown(Node& node);
    void Resume(RoutineState& state);
    void FinishRoutine(RoutineState& state);
    void CollectRoutines();
    void QueueInput(InputEvent e);

    // Keeps Live() pointing at the newest engine alive; first member, so it goes last.
    class LiveLink {
    public:
        explicit LiveLink(Engine& self);
        LiveLink(const LiveLink&) = delete;
        LiveLink& operator=(const LiveLink&) = delete;
        ~LiveLink();

    private:
        Engine& _self;
        Engine* _previous;
    };
    LiveLink _live;
    // Outlives the scenes and everything else the engine tears down.
    Session _session;

    struct SceneEntry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> _registry;
    std::unique_ptr<Scene> _scene;
    std::vector<std::unique_ptr<Node>> _kept;
    int _pendingLoad = -1;  // index into _registry

    double _time = 0, _unscaledTime = 0;
    float _dt = 0, _unscaledDt = 0, _timeScale = 1;
    std::uint64_t _frame = 0;
    std::uint64_t _tick = 0;  // ordering of routine waits within a frame
    int _building = 0;
    bool _quit = false;
    bool _backThisFrame = false;
    bool _inFrame = false;

    std::vector<Component*> _updaters;  // slots go null when a component is destroyed
    bool _updatersDirty = false;
    std::vector<Component*> _pendingStart;
    std::vector<Node*> _destroyQueue;
    std::vector<std::unique_ptr<RoutineState>> _routines;
    std::uint64_t _lastRoutineId = 0;
    bool _routinesDirty = false;

    std::shared_ptr<DeliveryQueue> _delivery = std::make_shared<DeliveryQueue>();
    std::vector<InputEvent> _input, _inputRun;
    ScreenMapping _mapping;
    std::vector<ScreenAnchor*> _screenAnchors;
    std::function<void(const InputEvent&, std::uint64_t)> _inputObserver;

    TweenManager _tweens;
    std::unique_ptr<TriggerWorld> _triggers;
    std::unique_ptr<PointerRouter> _pointers;
    std::unique_ptr<HeadlessAudio> _ownAudio;
    AudioBackend* _audio;
    std::function<void(std::string_view)> _errorSink;
    PlayerId _lastPlayer = 0;
    friend class PointerRouter;
    friend class ScreenAnchor;
};

}  // namespace engine
