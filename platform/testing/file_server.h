#pragma once
// A real HTTP server on 127.0.0.1 (a free port) that serves the files of one folder,
// for tests of downloads. It counts the requests per path and can be told to answer a
// path with an error status, to stall before answering, to send more bytes than the
// file holds, to redirect, or to stop listening altogether (connections refused).
#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testkit {

class FileServer {
 public:
  explicit FileServer(std::filesystem::path folder);
  ~FileServer();
  FileServer(const FileServer&) = delete;
  FileServer& operator=(const FileServer&) = delete;

  // "http://127.0.0.1:PORT/"
  std::string Url() const;
  int port() const { return port_; }
  const std::filesystem::path& folder() const { return folder_; }

  // Requests of a path ("/hints/a.json"), answered or not.
  int Requests(std::string_view path) const;
  int TotalRequests() const;
  // Every requested path, in the order the requests came.
  std::vector<std::string> Order() const;

  void Fail(std::string path, int status);
  void Stall(std::string path, double seconds);
  void SendTooMuch(std::string path, size_t bytes);
  void Redirect(std::string path, std::string to);
  // Back to serving the file as it is.
  void Plain(const std::string& path);
  // Stops listening; later requests find the port closed.
  void Down();

 private:
  struct Behaviour {
    int status = 0;
    double stall_seconds = 0;
    size_t too_much = 0;
    std::string redirect;
  };
  Behaviour Find(const std::string& path) const;

  std::filesystem::path folder_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, int> counts_;
  std::vector<std::string> order_;
  std::map<std::string, Behaviour> behaviours_;
  std::atomic<bool> stopping_{false};
};

}  // namespace testkit
