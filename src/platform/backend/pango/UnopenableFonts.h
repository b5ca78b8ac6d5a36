#pragma once
// The fonts fontconfig offers for a text that cannot be drawn from: for each character the own
// font lacks, the faces that claim it, in fontconfig's order for the request, are opened with
// FreeType up to the first that opens, maps it and loads its glyph, with ink unless the character
// is a blank; those before it that do not (a stale cache's, an unreadable or broken file, glyph
// data that is broken or gone) are named, for a configuration that leaves them out.
#include <fontconfig/fontconfig.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace backend::pango {

// A face of a font file: the file's name as fontconfig has it (FC_FILE) and its index (FC_INDEX).
using FontFace = std::pair<std::string, int>;

// The face a font pattern is of; an empty name where it has none.
FontFace faceOf(const FcPattern& font);

// `request` has been substituted; `own` is the own font's character set.
std::set<FontFace> unopenableFonts(FcConfig* config, FcPattern* request, const FcCharSet* own, std::string_view text);

} // namespace backend::pango
