/*
 * Turns each call into one trace entry, so managers given the same trace also show their order
 * among themselves. A manager named "a" that is reset adds "a.reset".
 */
#pragma once
// An input manager that writes each call into a trace as "<name>.<call>".
#include <string>

#include "corvexa/support/Trace.h"
#include "corvexa/input/ICvxInputManager.h"
#include "runtime/Object.h"

namespace corvexa::test {

class RecordingInputManager : public runtime::Object, public input::ICvxInputManager {
public:
  TracePtr trace;
  std::string name;

  void init(TracePtr trace, std::string name) {
    this->trace = std::move(trace);
    this->name = std::move(name);
  }
  void reset() override { record("reset"); }
  void update() override { record("update"); }
  void onFocus() override { record("onFocus"); }
  void onFocusLost() override { record("onFocusLost"); }
  void destroy() override { record("destroy"); }

private:
  // Until init has supplied a trace, calls are dropped without a record.
  void record(const char* call) {
    if (trace) trace->add(name + "." + call);
  }
};

} // namespace corvexa::test
