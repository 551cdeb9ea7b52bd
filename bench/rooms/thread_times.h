#pragma once
// Per-thread time from /proc: how long a thread ran and how long it waited, runnable, for
// a core. The wait shows when a shared machine, not the code, holds a thread back.
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace room_bench {

struct ThreadTimes {
  double run_s = 0;
  double wait_s = 0;
};

inline pid_t CurrentThreadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

inline ThreadTimes ReadThreadTimes(pid_t tid) {
  std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/schedstat");
  long long run_ns = 0;
  long long wait_ns = 0;
  in >> run_ns >> wait_ns;
  return {static_cast<double>(run_ns) * 1e-9, static_cast<double>(wait_ns) * 1e-9};
}

// This process's threads of that name (as pthread_setname_np gave it).
inline std::vector<pid_t> ThreadsNamed(std::string_view name) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream in(entry.path() / "comm");
    std::string comm;
    std::getline(in, comm);
    if (comm == name) found.push_back(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
  }
  return found;
}

// The core that was idle longest over a short look: the room thread goes there, on a
// machine other work shares.
inline int IdlestCore() {
  auto idle = [] {
    std::vector<long long> times;
    std::ifstream in("/proc/stat");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] == ' ') continue;
      std::istringstream fields(line.substr(line.find(' ')));
      long long value = 0;
      long long idle_ticks = 0;
      for (int i = 0; fields >> value; ++i) {
        if (i == 3 || i == 4) idle_ticks += value;  // idle, iowait
      }
      times.push_back(idle_ticks);
    }
    return times;
  };
  const auto before = idle();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto after = idle();
  int best = 1;
  for (size_t c = 0; c < std::min(before.size(), after.size()); ++c) {
    if (after[c] - before[c] > after[static_cast<size_t>(best)] - before[static_cast<size_t>(best)]) best = static_cast<int>(c);
  }
  return best;
}

inline void PinThread(pid_t tid, int core) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(static_cast<size_t>(core % static_cast<int>(std::thread::hardware_concurrency())), &set);
  ::sched_setaffinity(tid, sizeof set, &set);
}

// Any core but that one: the scheduler spreads the thread over what is free.
inline void KeepOffCore(pid_t tid, int core) {
  cpu_set_t set;
  CPU_ZERO(&set);
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  for (int c = 0; c < cores; ++c) {
    if (c != core) CPU_SET(static_cast<size_t>(c), &set);
  }
  ::sched_setaffinity(tid, sizeof set, &set);
}

}  // namespace room_bench
