#include "scenes.h"

#include "content/gallery/gallery.h"

namespace tenfold::app {

void RegisterAllScenes(engine::Engine& engine) {
    tenfold::content::gallery::RegisterGallery(engine);
}

}  // namespace tenfold::app
