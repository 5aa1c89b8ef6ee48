/*
 * Keeps the scene tree: holds nodes in sibling lists, passes activity down to their components and
 * derives canvas-space geometry from chained local transforms. Each node is owned by one list, its
 * parent's children or a root list, and _owner points at that list so that reordering and moving
 * treat both alike. SetActive, SetParent and Attach lead to the enable and disable helpers, which
 * run the callbacks and then tell the engine. Geometry is recomputed on every call by walking up
 * the parents, whereas the combined activity is stored and must be refreshed after a change.
 */
#include "engine/node.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/graphic.h"

namespace engine {

Node::Node(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}

Node::~Node() = default;

// The cast needs the full Graphic type, which the header only forward-declares, so it is done
// here.
Graphic* Node::GraphicOf(Component* c) {
    return dynamic_cast<Graphic*>(c);
}

Node& Node::Root() {
    Node* n = this;
    while (n->_parent) n = n->_parent;
    return *n;
}

Node& Node::AddChild(std::string name) {
    // The constructor is private, so std::make_unique could not call it.
    auto owned = std::unique_ptr<Node>(new Node(*_engine, std::move(name)));
    Node& child = *owned;
    child._parent = this;
    // The address stays valid: nodes live on the heap and cannot be copied or moved.
    child._owner = &_children;
    child._activeInHierarchy = _activeInHierarchy;  // no components yet: nothing to call
    _children.push_back(std::move(owned));
    return child;
}

std::vector<std::unique_ptr<Node>>& Node::Siblings() const {
    return *_owner;
}

std::size_t Node::SiblingIndex() const {
    const auto& list = Siblings();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void Node::SetSiblingIndex(std::size_t index) {
    auto& list = Siblings();
    const std::size_t from = SiblingIndex();
    index = std::min(index, list.size() - 1);
    if (from == index) return;
    auto owned = std::move(list[from]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
    // The index counts positions after the removal: in A B C D, moving A to 2 leaves B C D, then
    // gives B C A D, with A at 2.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

void Node::SetAsLastSibling() {
    SetSiblingIndex(Siblings().size() - 1);
}
void Node::SetAsFirstSibling() {
    SetSiblingIndex(0);
}

void Node::SetParent(Node* parent, bool keepWorld) {
    // A root given null again is not skipped: it is appended anew and loses its kept mark.
    if (parent == _parent && parent) return;
    for (Node* p = parent; p; p = p->_parent)
        if (p == this) return;  // would make a cycle
    // The world values must be read before the move, because they are computed through the old
    // parent.
    const Vec3 worldPos = WorldPosition();
    const float worldRot = WorldRotation();
    const Vec3 worldScale = LossyScale();

    auto& from = Siblings();
    const std::size_t at = SiblingIndex();
    // Holding the pointer here keeps the node alive between leaving one list and joining the
    // other.
    auto owned = std::move(from[at]);
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
    auto& to = parent ? parent->_children : _engine->RootListOf(*this);
    _parent = parent;
    _owner = &to;
    _kept = false;
    to.push_back(std::move(owned));

    if (keepWorld) {
        const Vec3 ps = parent ? parent->LossyScale() : Vec3{1, 1, 1};
        // A zero parent scale cannot be divided out, so that axis takes the world scale as its
        // local one. Otherwise a world scale of 2 under a parent scale of 4 becomes 0.5.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        transform.localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                                safeDiv(worldScale.z, ps.z)};
        transform.localRotation = worldRot - (parent ? parent->WorldRotation() : 0.0f);
        // _parent is already the new one, so this solves for the local position in the new
        // parent's space.
        SetWorldPosition(worldPos);
    }
    // Comes last so that OnEnable and OnDisable see the node in its new place.
    RefreshHierarchy(parent ? parent->_activeInHierarchy : true);
}

Node* Node::FindChild(std::string_view name) const {
    for (const auto& c : _children)
        if (c->_name == name) return c.get();
    return nullptr;
}

Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        // Empty parts are skipped, so "Panel//Title" finds the same node as "Panel/Title", and an
        // empty path returns this node.
        n = part.empty() ? n : n->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

Node* Node::FindDeep(std::string_view name) const {
    for (const auto& c : _children) {
        if (c->_name == name) return c.get();
        if (Node* n = c->FindDeep(name)) return n;
    }
    return nullptr;
}

std::string Node::Path() const {
    std::string path = _name;
    for (const Node* p = _parent; p; p = p->_parent) path = p->_name + "/" + path;
    return path;
}

bool Node::IsChildOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->_parent)
        if (n == &ancestor) return true;
    return false;
}

void Node::SetActive(bool active) {
    if (_active == active) return;
    _active = active;
    RefreshHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void Node::RefreshHierarchy(bool parentActive) {
    const bool now = _active && parentActive;
    // An unchanged result ends the walk, since the descendants depend on this node only through
    // this flag.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    const bool building = _engine->IsBuilding();
    // Walks by index and rereads the size, because a callback may add components and reallocate
    // the vector.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (_activeInHierarchy != now) return;  // a callback flipped this node again
        Component& c = *_components[i];
        // During a build only the flag is set and the enabling is left out; disabling is never
        // held back.
        if (now && !building)
            EnableComponent(c);
        else if (!now)
            DisableComponent(c);
    }
    for (std::size_t i = 0; i < _children.size(); ++i) {
        // The nested call has already brought the subtree to the newer state, so going on would
        // undo it.
        if (_activeInHierarchy != now) return;
        _children[i]->RefreshHierarchy(_activeInHierarchy);
    }
}

void Node::EnableComponent(Component& c) {
    if (c._destroyed) return;
    if (!c._awake) {
        // Set before the call so that Awake runs once, even if it causes this function to be
        // entered again.
        c._awake = true;
        c.Awake();
        // Awake may have deactivated the node, and then OnEnable must not follow.
        if (!_activeInHierarchy) return;
    }
    if (c._enabled && !c._live) {
        // _live pairs the callbacks: OnEnable runs only when it is false, OnDisable only when it
        // is true.
        c._live = true;
        c.OnEnable();
        _engine->ComponentEnabled(c);
    }
}

void Node::DisableComponent(Component& c) {
    if (!c._live) return;
    c._live = false;
    c.OnDisable();
    _engine->ComponentDisabled(c);
}

void Node::Destroy() {
    if (_destroying) return;
    // The flag keeps a second call from queueing the node twice.
    _destroying = true;
    _engine->QueueDestroy(*this);
}

bool Node::IsDestroying() const {
    for (const Node* n = this; n; n = n->_parent)
        if (n->_destroying) return true;
    return false;
}

void Node::DontDestroyOnLoad() {
    _engine->KeepAcrossLoads(Root());
}

bool Node::IsKeptAcrossLoads() const {
    const Node* n = this;
    while (n->_parent) n = n->_parent;
    return n->_kept;
}

void Node::Attach(std::unique_ptr<Component> component, bool wantsUpdate, Graphic* graphic) {
    Component& c = *component;
    // The back pointer must be set before Awake or OnEnable can run; the component's constructor
    // runs before it is set.
    c._node = this;
    c._wantsUpdate = wantsUpdate;
    // The first graphic stays the drawn one; later ones are attached but not recorded here.
    if (graphic && !_graphic) _graphic = graphic;
    _components.push_back(std::move(component));
    _engine->ComponentAttached(c);
    if (_activeInHierarchy && !_engine->IsBuilding()) EnableComponent(c);
}

Rect Node::LocalRect() const {
    float w = transform.size.x, h = transform.size.y;
    if (_parent && (transform.anchorMin.x != transform.anchorMax.x ||
                    transform.anchorMin.y != transform.anchorMax.y)) {
        const Rect pr = _parent->LocalRect();
        // On a stretched axis the size is added to the anchored span: anchors 0 to 1 in a parent
        // 200 wide with size -20 give a width of 180, and a pivot of 0.5 puts it at -90 to 90.
        if (transform.anchorMin.x != transform.anchorMax.x)
            w += pr.Width() * (transform.anchorMax.x - transform.anchorMin.x);
        if (transform.anchorMin.y != transform.anchorMax.y)
            h += pr.Height() * (transform.anchorMax.y - transform.anchorMin.y);
    }
    return {-transform.pivot.x * w, -transform.pivot.y * h, (1 - transform.pivot.x) * w,
            (1 - transform.pivot.y) * h};
}

Vec3 Node::EffectiveLocalPosition() const {
    Vec3 p = transform.localPosition;
    const RectTransform& t = transform;
    if (!_parent || (t.anchorMin.x == t.anchorMax.x && t.anchorMin.y == t.anchorMax.y)) return p;
    const Rect pr = _parent->LocalRect();
    // The offset is measured from the pivot's share of the anchored span. With a parent from -100
    // to 100, anchors 0 to 0.5 and pivot 0.5, the added shift is -100 + 200 * 0.25 = -50.
    if (t.anchorMin.x != t.anchorMax.x)
        p.x += pr.xMin + pr.Width() * (t.anchorMin.x + (t.anchorMax.x - t.anchorMin.x) * t.pivot.x);
    if (t.anchorMin.y != t.anchorMax.y)
        p.y +=
            pr.yMin + pr.Height() * (t.anchorMin.y + (t.anchorMax.y - t.anchorMin.y) * t.pivot.y);
    return p;
}

Affine Node::LocalMatrix() const {
    return Affine::Compose(EffectiveLocalPosition(), transform.localRotation, transform.localScale);
}

Affine Node::WorldMatrix() const {
    const Affine local = LocalMatrix();
    return _parent ? _parent->WorldMatrix() * local : local;
}

Vec3 Node::WorldPosition() const {
    const Affine m = WorldMatrix();
    return {m.tx, m.ty, m.tz};
}

void Node::SetWorldPosition(Vec3 position) {
    // The part that comes from the anchors is taken off again at the end, since only the remainder
    // is stored in localPosition.
    const Vec3 anchorShift = EffectiveLocalPosition() - transform.localPosition;
    Vec3 local = position;
    if (_parent) {
        const Affine pm = _parent->WorldMatrix();
        const Vec2 p = pm.Inverse().Apply(position.XY());
        local = {p.x, p.y, position.z - pm.tz};
    }
    transform.localPosition = local - anchorShift;
}

float Node::WorldRotation() const {
    float r = 0;
    // The sum is not wrapped, so 270 under 180 gives 450.
    for (const Node* n = this; n; n = n->_parent) r += n->transform.localRotation;
    return r;
}

Vec3 Node::LossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Node* n = this; n; n = n->_parent) {
        // Factors are multiplied per axis without regard to rotations in between; WorldMatrix does
        // account for them.
        s.x *= n->transform.localScale.x;
        s.y *= n->transform.localScale.y;
        s.z *= n->transform.localScale.z;
    }
    return s;
}

std::array<Vec2, 4> Node::WorldCorners() const {
    const Affine m = WorldMatrix();
    const Rect r = LocalRect();
    // The corner names hold in local space; on a turned node, bottom-left need not be lowest on
    // the canvas.
    return {m.Apply({r.xMin, r.yMin}), m.Apply({r.xMin, r.yMax}), m.Apply({r.xMax, r.yMax}),
            m.Apply({r.xMax, r.yMin})};
}

Vec2 Node::CanvasToLocal(Vec2 canvasPoint) const {
    return WorldMatrix().Inverse().Apply(canvasPoint);
}

Vec2 Node::LocalToCanvas(Vec2 localPoint) const {
    return WorldMatrix().Apply(localPoint);
}

}  // namespace engine
