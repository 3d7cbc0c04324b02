/*
 * Passes one catalogue through nine Add functions in turn and returns the filled result.
 */
#include "picture.h"

namespace artgen {

Catalogue FullCatalogue() {
    Catalogue all;
    AddPieces(all);
    AddTiles(all);
    AddEffects(all);
    AddCakes(all);
    AddUi(all);
    AddMap(all);
    AddBackgrounds(all);
    AddMapUi(all);
    AddTutorial(all);
    return all;
}

}  // namespace artgen
