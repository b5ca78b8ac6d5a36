#pragma once
// What the whole-program benchmarks read of themselves: CPU time of this thread (the engine's
// work runs on it) and of the whole process (every thread, the driver's too), and resident memory.
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace bench {

inline double cpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}
inline double threadCpuMs() { return cpuMs(CLOCK_THREAD_CPUTIME_ID); }
inline double processCpuMs() { return cpuMs(CLOCK_PROCESS_CPUTIME_ID); }

// Resident memory now (VmRSS) and the most ever resident (VmHWM), in MiB, read in one go so that
// the peak is never below the present.
struct Resident {
  double nowMb = 0, peakMb = 0;
};
inline Resident resident() {
  Resident figures;
  if (FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, status)) {
      if (std::sscanf(line, "VmRSS: %lf", &kb) == 1) figures.nowMb = kb / 1024.0;
      else if (std::sscanf(line, "VmHWM: %lf", &kb) == 1) figures.peakMb = kb / 1024.0;
    }
    std::fclose(status);
  }
  return figures;
}
inline double residentMb() { return resident().nowMb; }

} // namespace bench
