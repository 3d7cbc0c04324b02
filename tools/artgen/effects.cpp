// Effect animations: bursts, flashes, stripes and rings, each a few frames long.
#include <cmath>

#include "draw.h"
#include "palette.h"
#include "pieces.h"
#include "picture.h"

namespace artgen {
namespace {

// Particles flying out from the centre with a little gravity, shrinking and fading.
struct Burst {
    int count;
    double reach;    // px travelled by the fastest particle
    double size;     // px radius of a particle at the start
    // Negative values lift the particles instead, as the puff burst does with -20.
    double gravity;  // px fallen by the end
    // Kept the same over the frames of one animation, or the particles would jump to new
    // directions between frames.
    unsigned seed;
};

// Draws one frame from t alone, with nothing carried over from the frame before. Reseeding gives
// particle i the same random numbers in each frame, so it follows one smooth track. The callback
// draws around the origin, because the context is already moved and turned for it, and gets the
// current radius and the particle index.
template <typename DrawParticle>
void DrawBurst(cairo_t* cr, double cx, double cy, double t, const Burst& b, DrawParticle particle) {
    Random rnd(b.seed);
    // Full strength until t = 0.45, then a straight fade to 0 at t = 1; t = 0.725 gives 0.5.
    const double fade = 1 - Clamp01((t - 0.45) / 0.55);
    for (int i = 0; i < b.count; ++i) {
        // The order and number of random draws fix the look: one more draw here shifts the values
        // of the particles that follow.
        double a = rnd.Range(0, 2 * kPi), speed = rnd.Range(0.45, 1.0), spin = rnd.Range(-3, 3);
        double scale = rnd.Range(0.6, 1.2);
        // Flight slows down while the fall speeds up: at t = 0.5 a full-speed particle with reach
        // 160 is 120 px out, but gravity 50 has pulled it down just 12.5 px.
        double d = b.reach * speed * EaseOut(t);
        double x = cx + d * std::cos(a), y = cy + d * std::sin(a) + b.gravity * t * t;
        double r = b.size * scale * (1 - 0.6 * t);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, a + spin * t);
        // The particle is painted into a group so that its overlapping layers fade as one image.
        // Fading each layer by itself would let the lower ones show through.
        cairo_push_group(cr);
        particle(cr, r, i);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, fade);
        cairo_restore(cr);
    }
}

// Both glows grow with t while k takes their strength to 0 at t = 0.5, so the second half of an
// effect gets no light from here. At t = 0.25 and r = 150 the coloured glow has radius 105 and
// alpha 0.45.
void Flash(cairo_t* cr, double cx, double cy, double t, double r, Rgb colour) {
    double k = 1 - Clamp01(t / 0.5);
    Glow(cr, cx, cy, r * (0.5 + 0.8 * t), Lighter(colour, 0.5), 0.9 * k);
    Glow(cr, cx, cy, r * 0.35 * (1 + t), Hex(0xffffff), k);
}

// Two strokes of one circle: a wide faint one as the halo, then a narrow lighter one on top.
// Callers fade with 1 - t, so the early return covers the end of the animation.
void Ring(cairo_t* cr, double cx, double cy, double radius, double width, Rgb colour, double alpha) {
    if (alpha <= 0) return;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
    cairo_set_line_width(cr, width * 2.2);
    SetColour(cr, colour, alpha * 0.3);
    // Keeps the path, which the second stroke needs.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, width);
    SetColour(cr, Lighter(colour, 0.5), alpha);
    cairo_stroke(cr);
}

// Coordinates assume the 384 px picture set in AddEffects, with its centre at 192; change both
// together.
void CookieExplosion(cairo_t* cr, double t, int k) {
    Rgb c = CookieColour(k);
    Flash(cr, 192, 192, t, 150, c);
    Ring(cr, 192, 192, 40 + 120 * EaseOut(t), 10 * (1 - t), c, 1 - t);
    // The colour number is the seed, so each colour scatters differently. Particles 0, 3, 6, 9 and
    // 12 are small copies of the piece, the other nine are five-cornered crumbs.
    DrawBurst(cr, 192, 192, t, {14, 160, 18, 50, unsigned(k)}, [&](cairo_t* g, double r, int i) {
        Shape crumb = i % 3 ? RoundedPolygon(0, 0, r, 5, 0, 0.3) : CookieShape(k, 0, 0, r);
        Glossy(g, crumb, c, 0, 0, r);
    });
}

void BombExplosion(cairo_t* cr, double t, int k) {
    Rgb c = CookieColour(k);
    // Half of the 576 px picture size given in AddEffects.
    const double m = 288;
    Glow(cr, m, m, 280 * (0.4 + 0.6 * EaseOut(t)), c, 0.8 * (1 - t));
    Flash(cr, m, m, t, 260, c);
    // Fading with t squared keeps the coloured ring visible longer than the white one: at t = 0.5
    // their alphas are 0.75 and 0.5.
    Ring(cr, m, m, 60 + 210 * EaseOut(t), 22 * (1 - t), c, 1 - t * t);
    Ring(cr, m, m, 30 + 150 * EaseOut(t), 12 * (1 - t), Hex(0xffffff), 1 - t);
    DrawBurst(cr, m, m, t, {22, 260, 12, 30, 40u + k}, [&](cairo_t* g, double r, int) {
        Shape spark = Star(0, 0, r * 1.6, r * 0.5, 4, 0, 0.1);
        Glossy(g, spark, Lighter(c, 0.3), 0, 0, r);
    });
}

void StripedFlash(cairo_t* cr, double t, int k) {
    Rgb c = CookieColour(k);
    // The beams are gone at t = 0.8, later than the flash, which ends at 0.5.
    double k1 = 1 - Clamp01(t / 0.8);
    // The same upright beam is drawn twice, the second time a quarter turn round, which makes a
    // cross.
    for (double a : {0.0, kPi / 2}) {
        cairo_save(cr);
        cairo_translate(cr, 192, 192);
        cairo_rotate(cr, a);
        double len = 60 + 140 * EaseOut(t), w = 26 * k1 + 4;
        // Created in the rotated space, so the gradient runs across the beam in both passes. Its
        // ends have alpha 0 and the beam gets soft sides.
        cairo_pattern_t* p = cairo_pattern_create_linear(-w, 0, w, 0);
        AddStop(p, 0, c, 0);
        AddStop(p, 0.35, Lighter(c, 0.4), 0.8 * k1);
        AddStop(p, 0.5, Hex(0xffffff), k1);
        AddStop(p, 0.65, Lighter(c, 0.4), 0.8 * k1);
        AddStop(p, 1, c, 0);
        cairo_new_path(cr);
        RoundedRect(-w, -len, 2 * w, 2 * len, w)(cr);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // Drops just this function's reference; the context holds its own while the pattern is its
        // source.
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    Flash(cr, 192, 192, t, 110, c);
}

// A beam along a column, its bright head at the top and the tail fading downwards; `cells`
// is its width in cells. Frames shimmer, the engine moves it.
void Stripe(cairo_t* cr, double t, int k, int cells, double height) {
    Rgb c = CookieColour(k);
    const double w = 192.0 * cells, cx = w / 2;
    // One whole sine period over t = 0 to 1, so the width of the looping beam matches where the
    // last frame meets the first. The factor stays within 0.6 and 1.0, which makes a one-cell beam
    // 22.8 to 38 px to each side.
    const double pulse = 0.8 + 0.2 * std::sin(t * 2 * kPi);
    const double half = (cells == 1 ? 38 : 120) * pulse;
    cairo_pattern_t* across = cairo_pattern_create_linear(cx - half, 0, cx + half, 0);
    AddStop(across, 0, c, 0);
    AddStop(across, 0.3, c, 0.75);
    AddStop(across, 0.5, Hex(0xffffff), 1);
    AddStop(across, 0.7, c, 0.75);
    AddStop(across, 1, c, 0);
    // The beam goes into a group because it needs two gradients: one across as its colour, and one
    // along as the mask applied when the group is painted.
    cairo_push_group(cr);
    cairo_rectangle(cr, cx - half, half, 2 * half, height - half);
    cairo_set_source(cr, across);
    cairo_fill(cr);
    cairo_pattern_destroy(across);
    // The tail fades out along the beam.
    cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, 0, height);
    // The mask uses just the alpha of these stops, so their black never shows.
    cairo_pattern_add_color_stop_rgba(along, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(along, 1, 0, 0, 0, 0);
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, along);
    cairo_pattern_destroy(along);
    // The head is drawn after the masking, so the tail's fade doesn't dim it.
    Glow(cr, cx, half * 1.2, half * 2.0, c, 0.9);
    Glow(cr, cx, half * 1.2, half * 0.9, Hex(0xffffff), 1);
    Random rnd(7u + k + 10u * cells);
    for (int i = 0; i < 10 * cells; ++i) {
        // Sparks drift down 180 px over t = 0 to 1 and wrap at the bottom: a start at 700 with t =
        // 0.5 gives 790, which becomes 22 for height 768. Their alpha nears 0 at the bottom, so
        // they leave unseen.
        double y = std::fmod(rnd.Range(0, height) + t * 180, height);
        double x = cx + rnd.Range(-half, half) * 0.9;
        Glow(cr, x, y, rnd.Range(6, 14), Hex(0xffffff), 0.8 * (1 - y / height));
    }
}

void RainbowBurst(cairo_t* cr, double t) {
    for (int k = 1; k <= kColours; ++k) {
        double r = 40 + 140 * EaseOut(Clamp01(t * 1.2 - (k - 1) * 0.04));
        Ring(cr, 192, 192, r - k * 9, 8 * (1 - t), CookieColour(k), 1 - t);
    }
    Flash(cr, 192, 192, t, 140, Hex(0xffffff));
    // The 24 stars cycle through the six colours, four of each.
    DrawBurst(cr, 192, 192, t, {24, 170, 10, 20, 3}, [](cairo_t* g, double r, int i) {
        Shape s = Star(0, 0, r * 1.5, r * 0.6, 5, 0, 0.2);
        Glossy(g, s, CookieColour(1 + i % kColours), 0, 0, r);
    });
}

// Chunks are 16 small angular pieces that fall 60 px; puffs are 12 larger discs that rise 20 px.
void PuffBurst(cairo_t* cr, double t, Rgb colour, unsigned seed, bool chunks) {
    Flash(cr, 192, 192, t, 130, colour);
    DrawBurst(cr, 192, 192, t, {chunks ? 16 : 12, 150, chunks ? 16.0 : 26.0, chunks ? 60.0 : -20.0, seed},
              [&](cairo_t* g, double r, int i) {
                  // Corner counts cycle through 4, 5 and 6.
                  Shape s = chunks ? RoundedPolygon(0, 0, r, 4 + i % 3, 0, 0.15) : Circle(0, 0, r);
                  Glossy(g, s, colour, 0, 0, r);
              });
}

void MovesRing(cairo_t* cr, double t) {
    Ring(cr, 128, 128, 30 + 90 * EaseOut(t), 14 * (1 - t) + 2, Hex(0xffd86b), 1 - t);
    Ring(cr, 128, 128, 20 + 60 * EaseOut(t), 6 * (1 - t) + 1, Hex(0xffffff), 1 - t);
}

void BoosterActive(cairo_t* cr, double t) {
    double pulse = 0.5 + 0.5 * std::sin(t * 2 * kPi);
    Shape frame = RoundedRect(10, 10, 172, 172, 26);
    cairo_new_path(cr);
    frame(cr);
    SetColour(cr, Hex(0xfff8d8), 0.1 + 0.12 * pulse);
    cairo_fill(cr);
    Outline(cr, frame, Hex(0xffb400), 16, 0.35 + 0.3 * pulse);
    Outline(cr, frame, Hex(0xfff4c0), 6, 0.7 + 0.3 * pulse);
    // Four lights a quarter turn apart make one full turn per loop, so the last frame leads back
    // into the first.
    for (int i = 0; i < 4; ++i) {
        double a = t * 2 * kPi + i * kPi / 2;
        Glow(cr, 96 + 80 * std::cos(a), 96 + 80 * std::sin(a), 16, Hex(0xffffff), 0.9);
    }
}

// Offsets scale with r, since this serves both the small burst particles and the 128 px still.
void DrawStarGold(cairo_t* cr, double cx, double cy, double r) {
    Shape s = Star(cx, cy + 0.05 * r, r, r * 0.48, 5, 0, 0.18);
    DropShadow(cr, s, 0, 0.06 * r, 0.3);
    Glossy(cr, s, Hex(0xffc21a), cx, cy, r);
}

void StarExplode(cairo_t* cr, double t) {
    Glow(cr, 256, 256, 200 * (0.5 + 0.5 * t), Hex(0xffd24a), 0.8 * (1 - t));
    Ring(cr, 256, 256, 50 + 180 * EaseOut(t), 12 * (1 - t), Hex(0xffe27a), 1 - t);
    DrawBurst(cr, 256, 256, t, {16, 220, 22, 40, 11}, [](cairo_t* g, double r, int) { DrawStarGold(g, 0, 0, r); });
}

// Builds a square animation that plays once; loop and stillTime keep their defaults, so the still
// shows t = 0.3 unless the caller changes it.
Picture Effect(std::string path, int size, int frames, int fps, std::string note, DrawFunction draw) {
    return Picture{.path = std::move(path), .width = size, .height = size, .draw = std::move(draw), .frames = frames,
                   .fps = fps, .note = std::move(note)};
}

}  // namespace

void AddEffects(Catalogue& out) {
    for (int k = 1; k <= kColours; ++k) {
        const std::string w = kEffectWords[k - 1];
        // The lambdas capture k by value because they run after this loop has ended.
        out.push_back(Effect("Effects/Cookie Explosion (" + w + ")", 384, 8, 24, "burst of a " + w + " piece",
                             [k](cairo_t* cr, double t) { CookieExplosion(cr, t, k); }));
        out.push_back(Effect("Effects/Explosion (" + w + ")", 576, 10, 24, "bomb breaker explosion, " + w,
                             [k](cairo_t* cr, double t) { BombExplosion(cr, t, k); }));
        out.push_back(Effect("Effects/Striped (" + w + ")", 384, 8, 24, "flash of a line breaker, " + w,
                             [k](cairo_t* cr, double t) { StripedFlash(cr, t, k); }));
        Picture stripe{.path = "StripeAnim/StripeAnim" + std::to_string(k), .width = 192, .height = 768,
                       .draw = [k](cairo_t* cr, double t) { Stripe(cr, t, k, 1, 768); }, .frames = 8, .fps = 16,
                       .loop = true, .stillTime = 0, .note = "stripe sweeping along a line (head at the top), " + w};
        // The catalogue gets a copy, so the same object can be altered below for the wide version,
        // which keeps the height, frame count and loop settings.
        out.push_back(stripe);
        stripe.path = "StripeAnim/BigStripeAnim" + std::to_string(k);
        stripe.width = 576;
        stripe.draw = [k](cairo_t* cr, double t) { Stripe(cr, t, k, 3, 768); };
        stripe.note = "three-cell stripe of a big breaker, " + w;
        out.push_back(stripe);
    }
    out.push_back(Effect("Effects/Rainbow", 384, 10, 24, "rainbow burst (also the beam to each piece)",
                         [](cairo_t* cr, double t) { RainbowBurst(cr, t); }));
    out.push_back(Effect("Effects/Marshmallow Explosion", 384, 8, 24, "marshmallow burst (puffs)",
                         [](cairo_t* cr, double t) { PuffBurst(cr, t, Hex(0xfbe3ee), 21, false); }));
    out.push_back(Effect("Effects/Chocolate Explosion", 384, 8, 24, "chocolate burst (chunks)",
                         [](cairo_t* cr, double t) { PuffBurst(cr, t, Hex(0x7a4020), 22, true); }));
    out.push_back(Effect("Effects/Moves Ring", 256, 8, 20, "ring on the moves label",
                         [](cairo_t* cr, double t) { MovesRing(cr, t); }));
    Picture active = Effect("Effects/Booster Active", 192, 8, 12, "pulsing marker on a cell chosen for the oven",
                            [](cairo_t* cr, double t) { BoosterActive(cr, t); });
    active.loop = true;
    // The sine peaks at a quarter of the loop, so the still shows the marker at its brightest.
    active.stillTime = 0.25;
    out.push_back(active);
    out.push_back(Effect("Effects/StarExplode", 512, 10, 24, "star burst of the win popup",
                         [](cairo_t* cr, double t) { StarExplode(cr, t); }));
    // Frames stays 0, which makes this a still, and the drawing ignores the time.
    out.push_back(Picture{.path = "Prefabs/PlayScene/UI/StarGold", .width = 128, .height = 128,
                          .draw = [](cairo_t* cr, double) { DrawStarGold(cr, 64, 64, 58); },
                          .note = "gold star (progress bar, win popup)"});
}

}  // namespace artgen
