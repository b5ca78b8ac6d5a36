#pragma once
// The box's text back end, loaded from the module beside the program the first time a box is about
// to show, so that a start that shows none maps none of Pango, cairo, HarfBuzz or fontconfig.
// Found by the program's own file (/proc/self/exe), never by the environment or working folder.
#include "render/BoxText.h"

namespace kiln::system::errorbox {

// Null, said in one line, when the module is missing, broken or of another build: the box then
// cannot show.
const render::BoxText* loadedBoxText();

} // namespace kiln::system::errorbox
