#pragma once
// The game's piece catalogue, embedded at build time from pieces.json.

#include "board/shape_catalogue.h"

namespace tenfold::content {

/// Parses and checks the embedded catalogue (see ShapeCatalogue::error for a bad one).
ShapeCatalogue LoadPieceCatalogue();

/// The embedded catalogue; a bad one logs the fault naming the entry and ends the program,
/// since no game can be dealt from it.
ShapeCatalogue LoadPieceCatalogueOrExit();

}  // namespace tenfold::content
