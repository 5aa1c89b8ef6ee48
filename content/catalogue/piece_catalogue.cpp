/*
 * Parses the JSON compiled into the program into the shape catalogue, either returning a bad one
 * with its error set or logging that error and exiting.
 */
#include "content/catalogue/piece_catalogue.h"

#include <cstdlib>

#include "content/catalogue/pieces_json.h"
#include "platform/platform.h"

namespace tenfold::content {

ShapeCatalogue LoadPieceCatalogue() {
    return ParseShapeCatalogue(kPiecesJson);
}

ShapeCatalogue LoadPieceCatalogueOrExit() {
    ShapeCatalogue catalogue = LoadPieceCatalogue();
    if (!catalogue.IsValid()) {
        platform::GetLog().Error(catalogue.error);
        std::exit(EXIT_FAILURE);
    }
    return catalogue;
}

}  // namespace tenfold::content
