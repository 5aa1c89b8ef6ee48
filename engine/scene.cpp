/*
 * Creates a scene's root nodes and looks nodes up by slash-separated paths.
 */
#include "engine/scene.h"

#include "engine/node.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : _engine(&engine), _name(std::move(name)), _buildIndex(buildIndex) {}

// Defined here because destroying the roots needs the complete Node type.
Scene::~Scene() = default;

Node& Scene::CreateRoot(std::string name) {
    auto owned = std::unique_ptr<Node>(new Node(*_engine, std::move(name)));
    Node& root = *owned;
    root._owner = &_roots;
    root._activeInHierarchy = true;
    _roots.push_back(std::move(owned));
    return root;
}

Node* Scene::Find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& r : _roots) {
        if (r->Name() != first) continue;
        if (slash == std::string_view::npos) return r.get();
        // Several roots may share a name, so a miss under one goes on to the next.
        if (Node* n = r->Find(path.substr(slash + 1))) return n;
    }
    return nullptr;
}

}  // namespace engine
