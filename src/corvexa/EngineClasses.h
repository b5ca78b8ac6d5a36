#pragma once

namespace corvexa {

// Enters the engine's classes into runtime::ClassRegistry under their full
// dotted names, bases before subclasses. Start-up runs it once, from
// CvxG::initStatics; running it again changes nothing.
void registerEngineClasses();

} // namespace corvexa
