#pragma once
// The top of the main thread: an error that reaches it is shown in a box
// titled "Error" with the value's text and ends the process with -1.
#include <cstddef>
#include <functional>
#include <string>

namespace runtime {

// What a process ended by a fatal error exits with (255 as a POSIX status).
constexpr int fatalExitCode = -1;
// The most bytes of a fatal message shown, on the line and in the box: a longer one keeps its
// start and its end (the reason) around "…".
constexpr size_t mostFatalBytes = 8192;

using FatalReporter = std::function<void(const std::string& title, const std::string& message)>;

// The platform installs its message box here; until then only standard error shows it.
void setFatalReporter(FatalReporter reporter);
// Runs body; an escaping error is reported and turned into the exit code -1.
int runTopLevel(const std::function<int()>& body);
// Reports one fatal message the same way (standard error and the box). From the line until the
// reporter returns, SIGTERM and SIGINT end the process at once with fatalExitCode: a box waits
// for a click, and SDL's own handlers would only queue a quit that nobody reads.
void reportFatal(const std::string& message);
// The line a fatal message puts on standard error, without its newline: "Error: " and the
// message, cut as the box cuts it, escaped onto one line.
std::string fatalLine(const std::string& message);

} // namespace runtime
