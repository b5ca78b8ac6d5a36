#pragma once
// The fonts fontconfig offers for a text that cannot be drawn from: for each character the own
// font lacks, the fonts that claim it, in fontconfig's order for the request, are opened with
// FreeType up to the first that opens, maps it and loads its glyph, with ink unless the character
// is a blank; those before it that do not (a stale cache's, an unreadable or broken file, glyph
// data that is broken or gone) are named, for a configuration that leaves them out.
#include <fontconfig/fontconfig.h>

#include <string>
#include <string_view>
#include <vector>

namespace backend::pango {

// The files, each once. `request` has been substituted; `own` is the own font's character set.
std::vector<std::string> unopenableFonts(FcConfig* config, FcPattern* request, const FcCharSet* own,
                                         std::string_view text);

} // namespace backend::pango
