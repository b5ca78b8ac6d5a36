#include "runtime/TopLevel.h"

#include <cstdio>

#include "runtime/EndingOnSignals.h"
#include "runtime/Exception.h"
#include "runtime/TextCut.h"
#include "runtime/Warning.h"

namespace runtime {

namespace {
FatalReporter& reporter() {
  static FatalReporter installed;
  return installed;
}
} // namespace

void setFatalReporter(FatalReporter installed) { reporter() = std::move(installed); }

void reportFatal(const std::string& message) {
  // The process is ending with the fatal status: a SIGTERM from the line on, while the box is made
  // and while it waits for its click, ends it with that status too, not as the signal would.
  const EndingOnSignals ending({"", fatalExitCode}, {"", fatalExitCode});
  // The game's folder is part of many a message: standard error gets one line, the box the text as it is.
  std::fprintf(stderr, "%s\n", fatalLine(message).c_str());
  std::fflush(stderr);
  if (reporter()) reporter()("Error", message);
}

std::string fatalLine(const std::string& message) {
  return "Error: " + oneLine(cutInTheMiddle(message, mostFatalBytes));
}

int runTopLevel(const std::function<int()>& body) {
  try {
    return body();
  } catch (const Exception& error) {
    reportFatal(error.value().toString());
  } catch (const std::exception& error) {
    reportFatal(error.what());
  } catch (...) {
    reportFatal("null");
  }
  return fatalExitCode;
}

} // namespace runtime
