// quintra-server: the game backend (accounts, friends, statistics, leaderboards, player
// data, title data, invitation pushes) over HTTP+JSON, kept in one SQLite file.
#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "platform/core/log.h"
#include "server/backend_service.h"
#include "server/clock.h"
#include "server/http_front.h"
#include "server/server_files.h"
#include "server/storage/sqlite_storage.h"

int main(int argc, char** argv) {
  CLI::App app{"The Quintra game backend over HTTP+JSON."};
  std::string db;
  std::string title_data;
  std::string banned_words;
  std::string cost = "interactive";
  bool quiet = false;
  server::HttpOptions http;
  server::ServiceOptions service;
  app.add_option("--db", db, "SQLite file of the accounts (made when missing)")->required();
  app.add_option("--port", http.port, "TCP port; 0 takes a free one")->required();
  app.add_option("--bind", http.bind, "address to listen on")->capture_default_str();
  app.add_option("--title-data", title_data, "JSON object of texts every login receives");
  app.add_option("--banned-words", banned_words, "file of words display names may not contain, one a line");
  app.add_option("--hash-cost", cost, "argon2id cost of passwords: min (tests), interactive, moderate")
      ->capture_default_str();
  app.add_option("--workers", http.workers, "worker threads; each keep-alive connection and open poll holds one")
      ->capture_default_str();
  app.add_option("--title-id", service.title_id, "the title id logins must name")->capture_default_str();
  app.add_flag("--quiet", quiet, "log warnings and errors only");
  CLI11_PARSE(app, argc, argv);

  const auto hash_cost = server::ParseHashCost(cost);
  if (!hash_cost) {
    std::cerr << "--hash-cost: min, interactive or moderate\n";
    return 2;
  }
  service.hash_cost = *hash_cost;
  std::string error;
  if (!title_data.empty()) {
    auto data = server::ReadTitleData(title_data, error);
    if (!data) {
      std::cerr << error << "\n";
      return 2;
    }
    service.title_data = std::move(*data);
  }
  if (!banned_words.empty()) {
    auto words = server::ReadBannedWords(banned_words, error);
    if (!words) {
      std::cerr << error << "\n";
      return 2;
    }
    service.banned_words = std::move(*words);
  }
  core::log::SetChannel("server", !quiet);

  // SIGTERM and SIGINT are taken by one thread of ours, so the stop is an ordinary call.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  try {
    server::SqliteStorage storage(db);
    server::SystemClock clock;
    server::BackendService backend(storage, clock, service);
    server::HttpFront front(backend, http);
    const int port = front.Bind();
    if (port < 0) {
      std::cerr << "cannot listen on " << http.bind << ":" << http.port << "\n";
      return 1;
    }
    std::thread stopper([&] {
      int signal = 0;
      sigwait(&stop_signals, &signal);
      core::log::Info("server", "stopping");
      front.Stop();
    });
    std::printf("listening on %s:%d\n", http.bind.c_str(), port);
    std::fflush(stdout);
    front.Run();
    // Run also returns when listening fails; wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    core::log::Info("server", "stopped");
  } catch (const std::exception& e) {
    std::cerr << "quintra-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
