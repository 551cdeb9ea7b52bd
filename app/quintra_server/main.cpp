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
#include "server/rooms/room_front.h"
#include "server/rooms/room_identity.h"
#include "server/server_files.h"
#include "server/storage/sqlite_storage.h"

// Reads the flags, opens storage and ports, then serves until a stop signal. Flag values the
// checks below refuse give 2; a failed bind or an exception gives 1.
int main(int argc, char** argv) {
  CLI::App app{"The Quintra game backend over HTTP+JSON."};
  std::string db;
  std::string title_data;
  std::string banned_words;
  std::string admin_key_file;
  std::string cost = "interactive";
  bool quiet = false;
  // The flags write straight into these structs, so their own defaults hold for flags not given,
  // and capture_default_str shows those defaults in the help.
  server::HttpOptions http;
  server::ServiceOptions service;
  app.add_option("--db", db, "SQLite file of the accounts (made when missing)")->required();
  app.add_option("--port", http.port, "TCP port; 0 takes a free one")->required();
  app.add_option("--bind", http.bind, "address to listen on")->capture_default_str();
  app.add_option("--title-data", title_data, "JSON object of texts every login receives");
  app.add_option("--banned-words", banned_words, "file of words display names may not contain, one a line");
  app.add_option("--admin-key-file", admin_key_file, "owner-only file of the key the admin ops take; none: no admin ops");
  app.add_option("--hash-cost", cost, "argon2id cost of passwords: min (tests), interactive, moderate")
      ->capture_default_str();
  app.add_option("--workers", http.workers, "worker threads; each keep-alive connection and open poll holds one")
      ->capture_default_str();
  app.add_option("--title-id", service.title_id, "the title id logins must name")->capture_default_str();
  app.add_flag("--quiet", quiet, "log warnings and errors only");
  // Below zero means no room service. Zero cannot say that, because it asks for a free port.
  int rooms_port = -1;
  server::rooms::RoomLimits rooms;
  app.add_option("--rooms-port", rooms_port, "TCP port of the room service; 0 takes a free one; none: no rooms");
  int rooms_io_threads = 0;
  app.add_option("--rooms-io-threads", rooms_io_threads, "threads that read and write room links; 0: cores - 1, at most 8")
      ->check(CLI::Range(0, 64))
      ->capture_default_str();
  app.add_option("--rooms-max-connections", rooms.max_connections, "room service connections at most")
      ->capture_default_str();
  app.add_option("--rooms-max-rooms", rooms.max_rooms, "rooms at most")->capture_default_str();
  app.add_option("--rooms-max-name", rooms.max_name_bytes, "bytes of a room name, app id or version")
      ->capture_default_str();
  app.add_option("--rooms-max-properties", rooms.max_properties, "properties per room and per player")
      ->capture_default_str();
  app.add_option("--rooms-request-rate", rooms.requests_per_second, "room requests per connection and second")
      ->capture_default_str();
  app.add_option("--rooms-relay-rate", rooms.relay_frames_per_second, "relay frames per connection and second")
      ->capture_default_str();
  app.add_option("--rooms-send-queue", rooms.max_send_queue_bytes, "bytes queued for one slow reader before it is dropped")
      ->capture_default_str();
  app.add_option("--rooms-silence-ms", rooms.silence_ms, "a link silent this long is dropped")->capture_default_str();
  app.add_option("--rooms-join-deadline", rooms.relay_join_deadline_seconds,
                 "seconds a started room's relay waits for every member")
      ->capture_default_str();
  // Returns from main by itself after --help or a parse error.
  CLI11_PARSE(app, argc, argv);

  const auto hash_cost = server::ParseHashCost(cost);
  if (!hash_cost) {
    std::cerr << "--hash-cost: min, interactive or moderate\n";
    return 2;
  }
  service.hash_cost = *hash_cost;
  // A file a flag names, read into its setting; false (said why) when it does not read.
  const auto read_file = [](const std::string& file, auto reader, auto& setting) {
    // A flag not given leaves the setting at its default and counts as success.
    if (file.empty()) return true;
    std::string error;
    auto value = reader(file, error);
    if (!value) {
      std::cerr << error << "\n";
      return false;
    }
    setting = std::move(*value);
    return true;
  };
  // Stops at the first file that fails, so one message is printed. The key file is read last.
  if (!read_file(title_data, server::ReadTitleData, service.title_data) ||
      !read_file(banned_words, server::ReadBannedWords, service.banned_words) ||
      !read_file(admin_key_file, server::ReadAdminKey, service.admin_key)) {
    return 2;
  }
  core::log::SetChannel("server", !quiet);

  // SIGTERM and SIGINT are taken by one thread of ours, so the stop is an ordinary call.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  // Blocked before a thread is started, because new threads inherit the mask. A thread with these
  // signals unblocked could take one by its default action and end the process without the orderly
  // stop below.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // Writing to a connection the other side has closed then gives an error for that write instead
  // of ending the whole server.
  std::signal(SIGPIPE, SIG_IGN);

  try {
    // The order matters: the backend is built on storage and clock, and the front on the backend,
    // so they are destroyed in reverse with the users going first.
    server::SqliteStorage storage(db);
    server::SystemClock clock;
    server::BackendService backend(storage, clock, service);
    server::HttpFront front(backend, http);
    // Bound before Run, so a port in use is reported at once, and port 0 is already replaced by
    // the real one for the announcement.
    const int port = front.Bind();
    if (port < 0) {
      std::cerr << "cannot listen on " << http.bind << ":" << http.port << "\n";
      return 1;
    }
    // Declared before its thread, since the thread runs a method of this object.
    std::unique_ptr<server::rooms::RoomFront> room_front;
    std::thread room_thread;
    if (rooms_port >= 0) {
      room_front = std::make_unique<server::rooms::RoomFront>(
          rooms, server::rooms::BackendSessions(backend, storage), server::rooms::DisplayNameOwners(storage),
          server::rooms::RoomFrontOptions{.bind = http.bind, .port = rooms_port, .io_threads = rooms_io_threads});
      // Binding happens on this thread, before room_thread exists, so a failure can return with no
      // thread left to join.
      const int bound = room_front->Bind();
      if (bound < 0) {
        std::cerr << "cannot listen for rooms on " << http.bind << ":" << rooms_port << "\n";
        return 1;
      }
      // Replaces a requested 0 by the port taken, which the announcement prints.
      rooms_port = bound;
      room_thread = std::thread([&] { room_front->Run(); });
    }
    // Sleeps until one of the blocked signals arrives, then stops the front, which lets Run return
    // on the main thread. As this is a normal thread and not a signal handler, it may log and take
    // locks.
    std::thread stopper([&] {
      int signal = 0;
      sigwait(&stop_signals, &signal);
      core::log::Info("server", "stopping");
      front.Stop();
    });
    // The backend's line stays first: scripts read it for the HTTP port.
    std::string announced = "listening on " + http.bind + ":" + std::to_string(port) + "\n";
    if (room_front) announced += "rooms listening on " + http.bind + ":" + std::to_string(rooms_port) + "\n";
    // Both lines go out together, and the flush is needed because output to a pipe is held in a
    // buffer: a script waiting for the port would otherwise see nothing while the server runs.
    std::fputs(announced.c_str(), stdout);
    std::fflush(stdout);
    // Holds the main thread until the front is stopped or fails.
    front.Run();
    // The room service ends after the HTTP front has returned. Its thread must be joined before
    // the thread object is destroyed, as destroying a joinable std::thread ends the process.
    if (room_front) {
      room_front->Stop();
      room_thread.join();
    }
    // Run also returns when listening fails; wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    // After a normal stop the stopper has already taken its signal and this returns soon; the
    // extra SIGTERM is blocked and does no harm to the exit.
    stopper.join();
    core::log::Info("server", "stopped");
  } catch (const std::exception& e) {
    // Such as a storage file that cannot be opened, if the storage reports it by throwing.
    std::cerr << "quintra-server: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
