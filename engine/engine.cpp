#include "engine/engine.h"

#include <algorithm>
#include <cstdio>

#include "engine/graphic.h"
#include "engine/node.h"
#include "engine/pointer_router.h"
#include "engine/routine_state.h"
#include "engine/screen_anchor.h"
#include "engine/trigger_world.h"

namespace engine {

// The smaller ratio makes the whole canvas fit. A window twice the canvas width and three times
// its height gives 2. A zero or negative size gives 1, so the divisions elsewhere stay valid.
float ScreenMapping::Scale() const {
    const float s = std::min(windowWidth / kCanvasWidth, windowHeight / kCanvasHeight);
    return s > 0 ? s : 1;
}

// The axis with room to spare grows beyond the design size. In that 2 by 3 example the width stays
// kCanvasWidth and the height becomes 1.5 times kCanvasHeight.
Vec2 ScreenMapping::CanvasSize() const {
    const float s = Scale();
    return {std::max(kCanvasWidth, windowWidth / s), std::max(kCanvasHeight, windowHeight / s)};
}

// Canvas y runs up from the centre, so the top edge is at plus half the height. The inset is in
// window pixels, hence the division; a negative inset counts as zero.
float ScreenMapping::SafeTopY() const {
    return CanvasSize().y / 2 - std::max(0.0f, safeTop) / Scale();
}

float ScreenMapping::SafeBottomY() const {
    return -CanvasSize().y / 2 + std::max(0.0f, safeBottom) / Scale();
}

// Window coordinates start at the top left with y down, canvas ones at the centre with y up. The
// window's centre maps to (0, 0), and its top left corner to negative x and positive y.
Vec2 ScreenMapping::ScreenToCanvas(Vec2 screen) const {
    const float s = Scale();
    return {(screen.x - windowWidth / 2) / s, (windowHeight / 2 - screen.y) / s};
}

Vec2 ScreenMapping::CanvasToScreen(Vec2 canvas) const {
    const float s = Scale();
    return {windowWidth / 2 + canvas.x * s, windowHeight / 2 - canvas.y * s};
}

void Engine::SetScreenMapping(ScreenMapping mapping) {
    _mapping = mapping;
    for (ScreenAnchor* a : _screenAnchors) a->Apply(_mapping);
}

void Engine::ReportError(std::string_view line) {
    if (_errorSink)
        _errorSink(line);
    else
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

namespace {
thread_local Engine* tLive = nullptr;
}  // namespace

Engine::LiveLink::LiveLink(Engine& self) : _self(self), _previous(tLive) {
    tLive = &self;
}

Engine::LiveLink::~LiveLink() {
    if (tLive == &_self) {
        tLive = _previous;
        return;
    }
    // Engines ending out of order: unlink this one from the chain.
    for (Engine* e = tLive; e; e = e->_live._previous)
        if (e->_live._previous == &_self) {
            e->_live._previous = _previous;
            return;
        }
}

Engine* Engine::Live() {
    return tLive;
}

Engine::Engine(AudioBackend* audio)
    : _live(*this),
      _triggers(std::make_unique<TriggerWorld>()),
      _pointers(std::make_unique<PointerRouter>(*this)),
      _ownAudio(audio ? nullptr : std::make_unique<HeadlessAudio>()),
      _audio(audio ? audio : _ownAudio.get()) {
    _scene = std::make_unique<Scene>(*this, "", -1);
}

Engine::~Engine() {
    _delivery->Close();
    UnloadScene();
    while (!_kept.empty()) Teardown(*_kept.front());
    _tweens.KillAll();
    for (auto& r : _routines)
        if (!r->finished) FinishRoutine(*r);
}

// ---------------------------------------------------------------- frame loop

void Engine::Step(float dt) {
    ++_frame;
    _unscaledDt = dt < 0 ? 0 : dt;
    _dt = _unscaledDt * _timeScale;
    _time += _dt;
    _unscaledTime += _unscaledDt;
    _backThisFrame = false;
    _inFrame = true;

    CompleteLoad();
    _delivery->Drain();
    DispatchInput();
    RunStarts();
    RunUpdates();
    ResumeRoutines(false);
    _tweens.Advance(_dt, _unscaledDt);
    _triggers->Step();
    ResumeRoutines(true);
    RunDestroys();
    CollectRoutines();
    _audio->Advance(_unscaledDt);
    _inFrame = false;
}

std::function<void(std::function<void()>)> Engine::Poster() const {
    return [queue = _delivery](std::function<void()> work) { queue->Post(std::move(work)); };
}

void Engine::RunStarts() {
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i];
        // Null entries come from Teardown. A component disabled before its start is dropped here
        // and queued again when next enabled; one queued twice is stopped by _started, which is
        // set before Start runs.
        if (!c || c->_started || !c->_live) continue;
        c->_started = true;
        c->Start();
    }
    _pendingStart.clear();
}

void Engine::RunUpdates() {
    if (_updatersDirty) {
        // Closes the gaps left by Teardown. Slots must be renumbered with it, since Teardown
        // clears an updater through its stored slot.
        std::erase(_updaters, nullptr);
        for (std::size_t i = 0; i < _updaters.size(); ++i)
            _updaters[i]->_updateSlot = static_cast<std::uint32_t>(i);
        _updatersDirty = false;
    }
    // The size is read again on each turn because an Update may attach components. Those have not
    // started yet, so their first Update comes in a later frame.
    for (std::size_t i = 0; i < _updaters.size(); ++i) {
        Component* c = _updaters[i];
        if (c && c->_live && c->_started) c->Update(_dt);
    }
}

void Engine::ComponentAttached(Component& c) {
    if (!c._wantsUpdate) return;
    c._updateSlot = static_cast<std::uint32_t>(_updaters.size());
    _updaters.push_back(&c);
}

void Engine::ComponentEnabled(Component& c) {
    if (!c._started) _pendingStart.push_back(&c);
}

// Disabling ends the component's routines for good; enabling it again does not bring them back.
void Engine::ComponentDisabled(Component& c) {
    StopRoutines(c);
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
    for (SceneEntry& e : _registry)
        if (e.name == name) {
            // A known name is overwritten in place, so an index already held in _pendingLoad keeps
            // pointing at the same scene.
            e.buildIndex = buildIndex;
            e.builder = std::move(builder);
            return;
        }
    _registry.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool Engine::LoadScene(std::string_view name) {
    for (std::size_t i = 0; i < _registry.size(); ++i)
        if (_registry[i].name == name) {
            _pendingLoad = static_cast<int>(i);
            return true;
        }
    ReportError("Scene not found: " + std::string(name));
    return false;
}

bool Engine::LoadScene(int buildIndex) {
    for (std::size_t i = 0; i < _registry.size(); ++i)
        if (_registry[i].buildIndex == buildIndex) {
            _pendingLoad = static_cast<int>(i);
            return true;
        }
    ReportError("Scene not found: build index " + std::to_string(buildIndex));
    return false;
}

bool Engine::ReloadActiveScene() {
    return LoadScene(_scene->Name());
}

const std::string& Engine::ActiveSceneName() const {
    return _scene->Name();
}

int Engine::ActiveSceneBuildIndex() const {
    return _scene->BuildIndex();
}

void Engine::CompleteLoad() {
    if (_pendingLoad < 0) return;
    const SceneEntry& entry = _registry[static_cast<std::size_t>(_pendingLoad)];
    // Cleared before hooks and the builder run, so a load they request is kept for the next step.
    _pendingLoad = -1;
    UnloadScene();
    _scene = std::make_unique<Scene>(*this, entry.name, entry.buildIndex);
    // While the counter is above zero no hooks run on what is built. They follow through Activate
    // once the tree is complete, so an Awake can find nodes built after its own. A counter rather
    // than a flag lets Instantiate nest inside a builder.
    ++_building;
    if (entry.builder) entry.builder(*_scene);
    --_building;
    // A root may move itself to the kept list in Awake, so walk a snapshot of the roots.
    std::vector<Node*> roots;
    roots.reserve(_scene->_roots.size());
    for (const auto& root : _scene->_roots) roots.push_back(root.get());
    for (Node* root : roots) Activate(*root);
}

void Engine::UnloadScene() {
    // Queued destroys inside the old scene go with it.
    std::erase_if(_destroyQueue, [](Node* n) { return !n->IsKeptAcrossLoads(); });
    while (!_scene->_roots.empty()) Teardown(*_scene->_roots.front());
    // Tweens not tied to the scene carry on, as kept nodes may still be using them.
    _tweens.KillSceneTweens();
    _pointers->Reset();
}

void Engine::KeepAcrossLoads(Node& root) {
    // Does nothing for a node already kept or one with a parent: only a root has an entry in a
    // root list that can be moved.
    if (root._kept || root._parent) return;
    auto& list = *root._owner;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &root) {
            // The owning pointer moves between lists while the node stays at its address, so
            // pointers to it remain valid.
            auto owned = std::move(list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            root._owner = &_kept;
            root._kept = true;
            _kept.push_back(std::move(owned));
            return;
        }
}

std::vector<std::unique_ptr<Node>>& Engine::RootListOf(Node&) {
    return _scene->_roots;
}

Node& Engine::Instantiate(const Prefab& prefab, Node& parent) {
    ++_building;
    Node& node = parent.AddChild(prefab.name);
    if (prefab.build) prefab.build(node);
    --_building;
    // Inside a running build the node is left inactive, and the outermost build activates the
    // complete tree.
    if (!IsBuilding()) Activate(node);
    return node;
}

// Goes parents first. The active flag is tested again before each component because an earlier
// hook may have hidden the node, in which case the rest are left alone.
void Engine::Activate(Node& node) {
    if (!node._activeInHierarchy) return;
    for (std::size_t i = 0; i < node._components.size(); ++i) {
        if (!node._activeInHierarchy) return;
        node.EnableComponent(*node._components[i]);
    }
    for (std::size_t i = 0; i < node._children.size(); ++i) Activate(*node._children[i]);
}

// For "A/B" it looks depth first for a node named A and then for B below it. An A without a B does
// not end the search. The scene is searched before the kept nodes, and inactive nodes are found
// too.
Node* Engine::Find(std::string_view nameOrPath) const {
    const std::size_t slash = nameOrPath.find('/');
    const std::string_view first = nameOrPath.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
    Node* found = nullptr;
    auto visit = [&](auto& self, Node& n) -> bool {
        if (n.Name() == first) {
            Node* hit = rest.empty() ? &n : n.Find(rest);
            if (hit) {
                found = hit;
                return true;
            }
        }
        for (std::size_t i = 0; i < n.ChildCount(); ++i)
            if (self(self, n.Child(i))) return true;
        return false;
    };
    for (const auto& r : _scene->Roots())
        if (visit(visit, *r)) return found;
    for (const auto& r : _kept)
        if (visit(visit, *r)) return found;
    return nullptr;
}

// ---------------------------------------------------------------- destroy

void Engine::QueueDestroy(Node& node) {
    _destroyQueue.push_back(&node);
}

void Engine::RunDestroys() {
    std::vector<Node*> batch;
    // Teardown runs hooks that may queue more nodes; the loop takes those in the same frame, batch
    // by batch.
    while (!_destroyQueue.empty()) {
        batch.swap(_destroyQueue);
        _destroyQueue.clear();
        // A node below another queued node goes with that one.
        std::erase_if(batch, [](Node* n) { return n->_parent && n->_parent->IsDestroying(); });
        for (Node* n : batch) Teardown(*n);
        batch.clear();
    }
}

void Engine::Teardown(Node& node) {
    node._destroying = true;
    node.RefreshHierarchy(false);  // OnDisable below, parents first
    // OnDestroy and bookkeeping for every component of the subtree.
    auto finish = [&](auto& self, Node& n) -> void {
        for (std::size_t i = 0; i < n._components.size(); ++i) {
            Component& c = *n._components[i];
            if (c._destroyed) continue;
            c._destroyed = true;
            c._liveness.Clear();
            if (c._awake) c.OnDestroy();
            if (c._routineCount) StopRoutines(c);
            if (c._tweenLinks) _tweens.KillLinkedTo(c);
            if (c._wantsUpdate) {
                _updaters[c._updateSlot] = nullptr;
                _updatersDirty = true;
            }
            if (!c._started)
                std::replace(_pendingStart.begin(), _pendingStart.end(), &c,
                             static_cast<Component*>(nullptr));
        }
        if (n._tweenRefs) _tweens.KillTargetsOf(n);
        for (std::size_t i = 0; i < n._children.size(); ++i) self(self, *n._children[i]);
    };
    finish(finish, node);
    _pointers->Forget(node);
    std::erase_if(_destroyQueue, [&](Node* n) { return n->IsChildOf(node); });
    auto& list = *node._owner;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &node) {
            auto owned = std::move(list[i]);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;  // `owned` deletes the subtree here
        }
}

// ---------------------------------------------------------------- routines

RoutineId Engine::StartRoutine(Component& owner, Routine routine) {
    if (!owner._live) {
        ReportError("Routine not started: its component is inactive");
        return {};
    }
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto state = std::make_unique<RoutineState>();
    state->handle = h;
    state->owner = &owner;
    state->engine = this;
    state->id = ++_lastRoutineId;
    h.promise().state = state.get();
    ++owner._routineCount;
    RoutineState* s = state.get();
    _routines.push_back(std::move(state));
    const RoutineId id{s->id};
    Resume(*s);
    return id;
}

void Engine::SuspendRoutine(RoutineState& state, WaitKind kind, double seconds,
                            std::function<bool()> predicate) {
    state.kind = kind;
    state.frame = _frame;
    state.tick = ++_tick;
    // The deadline is on the clock of the wait: 2 game seconds begun at time 5 end at 7, which
    // takes 4 real seconds at a time scale of 0.5.
    state.deadline = (kind == WaitKind::RealSeconds ? _unscaledTime : _time) + seconds;
    state.predicate = std::move(predicate);
}

void Engine::Resume(RoutineState& state) {
    // A coroutine frame must not be destroyed while it executes. A stop during this call sets the
    // stopped flag, and the frame is finished after control returns.
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.stopped || state.handle.done()) FinishRoutine(state);
}

void Engine::FinishRoutine(RoutineState& state) {
    if (state.finished) return;
    // Set before the frame is destroyed, so a guard that stops this routine again finds it
    // finished. The state object stays in the list because a loop may still hold it.
    state.finished = true;
    _routinesDirty = true;
    --state.owner->_routineCount;
    state.predicate = nullptr;
    // Destroying the frame runs its guards, which may start or stop other routines.
    if (auto h = std::exchange(state.handle, {})) h.destroy();
}

void Engine::StopRoutine(Component& owner, RoutineId id) {
    if (!id) return;
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RoutineState* s = _routines[i].get();
        // The owner must match as well, so a component cannot stop another's routine with its id.
        if (s->id != id.value || s->owner != &owner || s->finished) continue;
        if (s->running)
            s->stopped = true;
        else
            FinishRoutine(*s);
        return;
    }
}

void Engine::StopRoutines(Component& owner) {
    // Ends early once the owner's count is zero. A routine stopped while running keeps its count
    // until it returns.
    for (std::size_t i = 0; i < _routines.size() && owner._routineCount > 0; ++i) {
        RoutineState* s = _routines[i].get();
        if (s->owner != &owner || s->finished) continue;
        if (s->running)
            s->stopped = true;
        else
            FinishRoutine(*s);
    }
}

void Engine::ResumeRoutines(bool endOfFrame) {
    constexpr double kEpsilon = 1e-6;  // frame times summed in floats land just short
    const std::uint64_t pass = ++_tick;
    for (std::size_t i = 0; i < _routines.size(); ++i) {
        RoutineState* s = _routines[i].get();
        if (s->finished || s->running || s->stopped) continue;
        bool ready = false;
        if (endOfFrame) {
            // The tick comparison leaves out a routine that began its wait during this pass, for
            // example one started by another routine; it waits for the end of the next frame.
            ready = s->kind == WaitKind::EndOfFrame && s->tick < pass;
        } else if (s->kind != WaitKind::EndOfFrame && s->frame < _frame) {
            // Reached when the wait began in an earlier frame, so even a wait of zero seconds
            // lasts until the next step.
            switch (s->kind) {
                case WaitKind::NextFrame:
                    ready = true;
                    break;
                case WaitKind::GameSeconds:
                    ready = _time + kEpsilon >= s->deadline;
                    break;
                case WaitKind::RealSeconds:
                    ready = _unscaledTime + kEpsilon >= s->deadline;
                    break;
                case WaitKind::Until:
                    ready = !s->predicate || s->predicate();
                    break;
                case WaitKind::EndOfFrame:
                    break;
            }
        }
        // The predicate is game code and may have stopped this very routine, so finished is tested
        // again.
        if (ready && !s->finished) Resume(*s);
    }
}

// Runs after both resume passes, when no loop over the routines is under way and erasing cannot
// disturb one.
void Engine::CollectRoutines() {
    if (!_routinesDirty) return;
    std::erase_if(_routines, [](const std::unique_ptr<RoutineState>& r) { return r->finished; });
    _routinesDirty = false;
}

// ---------------------------------------------------------------- input

void Engine::QueueInput(InputEvent e) {
    _input.push_back(e);
}

void Engine::PointerDown(int id, Vec2 screen) {
    // The canvas point is computed when the event is queued, so a mapping change before dispatch
    // does not move it.
    QueueInput({InputEvent::Kind::Down, id, ScreenToCanvas(screen), screen});
}
void Engine::PointerMove(int id, Vec2 screen) {
    QueueInput({InputEvent::Kind::Move, id, ScreenToCanvas(screen), screen});
}
void Engine::PointerUp(int id, Vec2 screen) {
    QueueInput({InputEvent::Kind::Up, id, ScreenToCanvas(screen), screen});
}
void Engine::PointerDownCanvas(int id, Vec2 canvas) {
    QueueInput({InputEvent::Kind::Down, id, canvas, _mapping.CanvasToScreen(canvas)});
}
void Engine::PointerMoveCanvas(int id, Vec2 canvas) {
    QueueInput({InputEvent::Kind::Move, id, canvas, _mapping.CanvasToScreen(canvas)});
}
void Engine::PointerUpCanvas(int id, Vec2 canvas) {
    QueueInput({InputEvent::Kind::Up, id, canvas, _mapping.CanvasToScreen(canvas)});
}
void Engine::PressBack() {
    QueueInput({InputEvent::Kind::Back, 0, {}, {}});
}
void Engine::NotifyBackground(bool paused) {
    QueueInput({paused ? InputEvent::Kind::Pause : InputEvent::Kind::Resume, 0, {}, {}});
}

Vec2 Engine::ScreenToLocal(const Node& node, Vec2 screen) const {
    return node.CanvasToLocal(ScreenToCanvas(screen));
}

void Engine::DispatchInput() {
    // Input queued by a handler goes into the other vector and is dispatched in the next step.
    _inputRun.swap(_input);
    for (const InputEvent& e : _inputRun) {
        if (_inputObserver) _inputObserver(e, _frame);
        switch (e.kind) {
            case InputEvent::Kind::Down:
                _pointers->Down(e.pointer, e.canvas, e.screen);
                break;
            case InputEvent::Kind::Move:
                _pointers->Move(e.pointer, e.canvas, e.screen);
                break;
            case InputEvent::Kind::Up:
                _pointers->Up(e.pointer, e.canvas, e.screen);
                break;
            case InputEvent::Kind::Back:
                _backThisFrame = true;
                break;
            case InputEvent::Kind::Pause:
            case InputEvent::Kind::Resume: {
                // Live components are collected before any is told, since a handler may change the
                // tree. The second test skips those an earlier handler has disabled.
                std::vector<Component*> live;
                auto collect = [&](auto& self, Node& n) -> void {
                    for (const auto& c : n.Components())
                        if (c->IsActiveAndEnabled()) live.push_back(c.get());
                    for (std::size_t i = 0; i < n.ChildCount(); ++i) self(self, n.Child(i));
                };
                ForEachRoot([&](Node& r) { collect(collect, r); });
                for (Component* c : live)
                    if (c->IsActiveAndEnabled())
                        c->OnApplicationPause(e.kind == InputEvent::Kind::Pause);
                break;
            }
        }
    }
    _inputRun.clear();
}

// Walks children from last to first and before their parent, so of two overlapping siblings the
// later one is hit. Kept roots are tried before scene roots, and an inactive node hides its whole
// subtree from the test.
Node* Engine::HitTest(Vec2 canvas) const {
    auto hit = [&](auto& self, Node& n, const Affine& parent) -> Node* {
        if (!n.ActiveInHierarchy()) return nullptr;
        const Affine m = parent * n.LocalMatrix();
        for (std::size_t i = n.ChildCount(); i-- > 0;)
            if (Node* h = self(self, n.Child(i), m)) return h;
        const Graphic* g = n.GetGraphic();
        // The point is taken back through the inverse of the accumulated matrix, so the plain
        // local rectangle also serves for turned or scaled nodes.
        if (g && g->raycastTarget && g->IsActiveAndEnabled() &&
            n.LocalRect().Contains(m.Inverse().Apply(canvas)))
            return &n;
        return nullptr;
    };
    for (std::size_t i = _kept.size(); i-- > 0;)
        if (Node* h = hit(hit, *_kept[i], Affine{})) return h;
    const auto& roots = _scene->Roots();
    for (std::size_t i = roots.size(); i-- > 0;)
        if (Node* h = hit(hit, *roots[i], Affine{})) return h;
    return nullptr;
}

}  // namespace engine
