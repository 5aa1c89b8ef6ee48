/*
 * Registers the scenes with the engine and returns their names, a list kept by hand that must
 * follow what is registered.
 */
#include "scenes.h"

#include "content/gallery/gallery.h"
#include "content/scenes/register_scenes.h"

namespace tenfold::app {

std::vector<std::string> RegisterAllScenes(engine::Engine& engine) {
    content::RegisterScenes(engine);
    content::gallery::RegisterGallery(engine);
    return {"Home", "Game", std::string(content::gallery::kSceneName)};
}

}  // namespace tenfold::app
