#pragma once
// One baked picture: its resource path, pixel size and the code that draws it.
#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

namespace artgen {

// Draws one picture, or one animation frame at time t (0 … 1), into a context whose user
// space is the picture's nominal pixel size (scaled when a smaller copy is wanted).
using DrawFunction = std::function<void(cairo_t*, double t)>;

struct Picture {
    std::string path;  // resource path without ".png"
    int width = 0;
    int height = 0;
    DrawFunction draw;
    int frames = 0;         // 0: a still; else frames <path>_0 … and <path>.json
    int fps = 0;
    bool loop = false;       // frames wrap around: frame n is drawn at t = n / frames
    double stillTime = 0.3;  // time of the frame written as <path>.png
    std::string note;        // what it shows (docs and contact sheet)
};

using Catalogue = std::vector<Picture>;

// Each area appends its pictures.
void AddPieces(Catalogue& out);
void AddTiles(Catalogue& out);
void AddEffects(Catalogue& out);
void AddCakes(Catalogue& out);
void AddUi(Catalogue& out);
void AddMap(Catalogue& out);
void AddBackgrounds(Catalogue& out);
void AddMapUi(Catalogue& out);
void AddTutorial(Catalogue& out);

// Every picture of the game, in a stable order.
Catalogue FullCatalogue();

}  // namespace artgen
