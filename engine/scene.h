#pragma once
// A scene: named root nodes built by a registered builder function. Prefabs are functions that
// build a node tree under a parent, the way a template is copied in an editor.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Node;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return _name; }
    /// Position in the build list.
    int BuildIndex() const { return _buildIndex; }
    /// Creates a root node, drawn after the other roots.
    Node& CreateRoot(std::string name);
    /// The roots in drawing order.
    const std::vector<std::unique_ptr<Node>>& Roots() const { return _roots; }
    /// A node by path from a root ("Canvas/Board/Cell3"), or null.
    Node* Find(std::string_view path) const;
    Engine& GetEngine() const { return *_engine; }

private:
    friend class Engine;
    friend class Node;
    Engine* _engine;
    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<Node>> _roots;
};

/// Fills a freshly loaded scene with its nodes and components.
using SceneBuilder = std::function<void(Scene& scene)>;

/// A template: a name and a function that fills in a fresh node (the copy's root).
struct Prefab {
    std::string name;
    std::function<void(Node& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
