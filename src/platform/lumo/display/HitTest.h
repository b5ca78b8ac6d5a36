#pragma once
// Which display object the pointer is over: the topmost visible object whose own content (a
// sprite's graphics, a bitmap's rectangle, a text field's box) contains the point. Objects with
// mouseEnabled false are not targets but their children still are; a container with
// mouseChildren false takes the hits of its whole subtree itself.
#include <memory>

#include "lumo/display/DisplayObject.h"

namespace lumo::display {

class DisplayObjectContainer;

// The object under (stageX, stageY) below root, or null when nothing there takes the pointer.
std::shared_ptr<DisplayObject> hitTarget(const DisplayObjectContainer& root, double stageX, double stageY);

} // namespace lumo::display
