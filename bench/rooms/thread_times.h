#pragma once
// Per-thread time from /proc: how long a thread ran and how long it waited, runnable, for
// a core. The wait shows when a shared machine, not the code, holds a thread back.
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
