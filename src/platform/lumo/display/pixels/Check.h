#pragma once
// The pixel store's invariants, checked where they can break in builds without NDEBUG (the
// sanitizer build among them) and compiled out of Release. The condition is compiled either way,
// so a check cannot rot, but it is evaluated only when checks are on. A broken one stops the
// program at once, naming the rule.

namespace lumo::display::pixels {

#ifdef NDEBUG
inline constexpr bool kChecksOn = false;
#else
inline constexpr bool kChecksOn = true;
#endif

[[noreturn]] void brokenInvariant(const char* rule, const char* file, int line);

} // namespace lumo::display::pixels

#define PIXELS_CHECK(condition, rule)                                                                              \
  ((::lumo::display::pixels::kChecksOn && !(condition))                                                            \
       ? ::lumo::display::pixels::brokenInvariant(rule, __FILE__, __LINE__)                                        \
       : (void)0)
