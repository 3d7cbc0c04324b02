/*
 * Picks a font file by letting fontconfig rank the installed fonts against a sans-serif,
 * Chinese-language pattern and walking the ranking from the top. What fontconfig hands out is
 * borrowed from its own objects, so the result is copied into a FontFile before those are
 * released.
 */
#include "engine/sdl/font_finder.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <optional>

namespace engine {

namespace {

const FcChar8* const kChinese = reinterpret_cast<const FcChar8*>("zh-cn");

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;
using FontSetPtr = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

// A font that doesn't state the property counts as not scalable.
bool IsScalable(FcPattern* font) {
    FcBool scalable = FcFalse;
    return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

// Only an exact match counts: a font that lists Chinese for another territory alone gives a
// different result and is refused. The language set belongs to the pattern and must not be freed
// here.
bool CoversChinese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, kChinese) == FcLangEqual;
}

// `file` points into the pattern, and the path in FontFile copies it. Without an index property
// the face stays 0; without a file name there is nothing to open, hence no result.
std::optional<FontFile> ToFontFile(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontFile{reinterpret_cast<const char*>(file), index, CoversChinese(font)};
}

}  // namespace

Result<FontFile> FindCjkFont() {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return Fail("fontconfig could not load its configuration");
    // Declared before the pattern and the font set, so it is destroyed after both.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> configHolder(config, FcConfigDestroy);

    PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=zh-cn")),
                       FcPatternDestroy);
    if (!pattern) return Fail("fontconfig could not parse the font pattern");
    // Both substitutions must precede the sort: the first applies the configuration's rules, the
    // second fills in properties still unset.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off, so fonts that add no new characters to those ranked above them
    // stay in the list.
    FontSetPtr sorted(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
    if (!sorted) return Fail("fontconfig found no fonts; install fonts-wqy-microhei");

    // Best match first: the first scalable font covering Chinese, else the first scalable one.
    std::optional<FontFile> fallback;
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        if (!IsScalable(font)) continue;
        auto file = ToFontFile(font);
        if (!file) continue;
        if (file->coversCjk) return *file;
        if (!fallback) fallback = file;
    }
    // Succeeds with coversCjk false, which lets the caller tell this from a full match.
    if (fallback) return *fallback;
    return Fail("no scalable font found through fontconfig; install fonts-wqy-microhei");
}

}  // namespace engine
