#pragma once
// A node of the scene tree: a name, an active flag, a rectangle transform, owned children (their
// order is the drawing order) and owned components. World space is canvas space: 1080 x 1920
// reference units, origin at the centre, y up.

#include <array>
#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Engine;
class Graphic;

/// The rectangle transform. The local position is the pivot's place in the parent's space,
/// whose origin is the parent's pivot. Anchors only matter on an axis where min and max differ
/// (stretch): there the rectangle spans that part of the parent's rectangle plus `size`, and the
/// local position on that axis is an offset from the anchored place.
struct RectTransform {
    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // degrees about the screen normal, counter-clockwise
    Vec2 size{100, 100};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
};

/// An axis-aligned rectangle.
struct Rect {
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    float Width() const { return xMax - xMin; }
    float Height() const { return yMax - yMin; }
    /// Inside or on the border.
    bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax; }
};

class Node {
public:
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node();

    RectTransform transform;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// The engine running this node.
    Engine& GetEngine() const { return *_engine; }

    // --- tree ---
    /// The parent, or null for a root.
    Node* Parent() const { return _parent; }
    /// The topmost ancestor (this node for a root).
    Node& Root();
    std::size_t ChildCount() const { return _children.size(); }
    /// The i-th child in drawing order.
    Node& Child(std::size_t i) const { return *_children[i]; }
    /// Creates a child, drawn after its siblings. Lifecycle runs at once unless a scene or
    /// prefab is being built (then it runs when the build ends).
    Node& AddChild(std::string name);
    /// Moves this node under another parent (null: a root of its scene), drawn last.
    /// With keepWorld the world position, rotation and scale are kept.
    void SetParent(Node* parent, bool keepWorld = true);
    /// Index among the siblings (drawing order).
    std::size_t SiblingIndex() const;
    /// Moves to a sibling index (clamped).
    void SetSiblingIndex(std::size_t index);
    /// Drawn in front of its siblings.
    void SetAsLastSibling();
    /// Drawn behind its siblings.
    void SetAsFirstSibling();
    /// A direct child by name, or null.
    Node* FindChild(std::string_view name) const;
    /// A descendant by path of child names ("Panel/Title"), or null; inactive nodes count.
    Node* Find(std::string_view path) const;
    /// The first descendant (depth first, this node excluded) with that name, or null.
    Node* FindDeep(std::string_view name) const;
    /// The names from the root down to this node, joined with '/'.
    std::string Path() const;
    /// True when `ancestor` is this node or above it.
    bool IsChildOf(const Node& ancestor) const;

    // --- activity ---
    bool ActiveSelf() const { return _active; }
    /// Active with all ancestors.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    /// Shows or hides the node; components below hear OnEnable / OnDisable.
    void SetActive(bool active);

    // --- lifetime ---
    /// Destroys the node with its subtree at the end of the frame.
    void Destroy();
    /// Destroy was called on it or an ancestor.
    bool IsDestroying() const;
    /// Keeps this node's root across scene loads.
    void DontDestroyOnLoad();
    /// Whether the node's root is kept across scene loads.
    bool IsKeptAcrossLoads() const;

    // --- components ---
    /// Creates and attaches a component; Awake / OnEnable follow the lifecycle rules.
    template <std::derived_from<Component> T, class... A>
    T& AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), DeclaresUpdate<T>(), GraphicOf(&ref));
        return ref;
    }
    /// The first component of that type, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// The first component of that type on this node or an ancestor, or null.
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->_parent)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    /// The first component of that type on this node or a descendant (depth first), or null.
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    /// Every component, in the order added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
    /// The image or text drawn for this node (at most one), or null.
    Graphic* GetGraphic() const { return _graphic; }

    // --- geometry ---
    /// The rectangle in local space (relative to the pivot).
    Rect LocalRect() const;
    /// Local space -> canvas space.
    Affine WorldMatrix() const;
    /// The pivot in canvas space (z: the sum of local z).
    Vec3 WorldPosition() const;
    /// Moves the pivot to a canvas-space point.
    void SetWorldPosition(Vec3 position);
    /// Rotation in canvas space, degrees.
    float WorldRotation() const;
    /// Product of the scales up the tree.
    Vec3 LossyScale() const;
    /// The rectangle's corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> WorldCorners() const;
    /// A canvas-space point in this node's local space (relative to its pivot).
    Vec2 CanvasToLocal(Vec2 canvasPoint) const;
    /// A local point in canvas space.
    Vec2 LocalToCanvas(Vec2 localPoint) const;
    /// Local space -> parent space.
    Affine LocalMatrix() const;

private:
    friend class Engine;
    friend class Scene;
    friend class TweenManager;
    friend class Component;
    Node(Engine& engine, std::string name);

    template <class T>
    static constexpr bool DeclaresUpdate() {
        // A class that only inherits Component::Update yields its member pointer type.
        if constexpr (requires { &T::Update; })
            return !std::is_same_v<decltype(&T::Update), void (Component::*)(float)>;
        else
            return true;  // declared but not accessible: assume it does
    }
    static Graphic* GraphicOf(Component* c);
    void Attach(std::unique_ptr<Component> component, bool wantsUpdate, Graphic* graphic);
    std::vector<std::unique_ptr<Node>>& Siblings() const;
    void RefreshHierarchy(bool parentActive);
    Vec3 EffectiveLocalPosition() const;
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);

    Engine* _engine;
    std::string _name;
    Node* _parent = nullptr;
    std::vector<std::unique_ptr<Node>>* _owner = nullptr;  // the list holding this node
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    Graphic* _graphic = nullptr;
    bool _active = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
    bool _kept = false;            // root kept across loads
    std::uint32_t _tweenRefs = 0;  // tweens that target this node
};

}  // namespace engine
