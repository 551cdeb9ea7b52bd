/*
 * Serves a folder over HTTP from a background thread, while the test thread scripts and counts
 * requests. A request is counted first, then its path's behaviour is looked up, any stall is
 * waited out, and a redirect, an error status, filler bytes or the file is sent, in that order of
 * precedence. One mutex guards the counts, the order and the behaviours; the stop flag is atomic
 * because stalled handlers poll it without the lock.
 */
#include "platform/testing/file_server.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace testkit {

FileServer::FileServer(std::filesystem::path folder) : folder_(std::move(folder)), server_(std::make_unique<httplib::Server>()) {
  server_->Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& response) {
    {
      // The lock ends with this block: Find takes the same non-recursive mutex, and a stall must
      // not hold up the test's own calls.
      std::lock_guard<std::mutex> guard(mutex_);
      ++counts_[request.path];
      order_.push_back(request.path);
    }
    // This is a copy, so a change made during a stall affects later requests only.
    const Behaviour behaviour = Find(request.path);
    // Stalls wake up early when the server is told to stop, so tests end quickly.
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<long long>(behaviour.stall_seconds * 1000));
    while (!stopping_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!behaviour.redirect.empty()) {
      response.set_redirect(behaviour.redirect);
      return;
    }
    if (behaviour.status != 0) {
      response.status = behaviour.status;
      response.set_content("error", "text/plain");
      return;
    }
    if (behaviour.too_much != 0) {
      response.set_content(std::string(behaviour.too_much, 'x'), "application/octet-stream");
      return;
    }
    // The route ensures a leading slash, which is dropped so the path joins under the folder.
    // "/a/../b.json" becomes b.json, while "/../x" comes out relative as "../x" and gets a 404.
    const std::filesystem::path file = (folder_ / request.path.substr(1)).lexically_normal();
    const std::string relative = file.lexically_relative(folder_).string();
    std::ifstream in(file, std::ios::binary);
    if (relative.empty() || relative.rfind("..", 0) == 0 || !std::filesystem::is_regular_file(file) || !in) {
      response.status = 404;
      response.set_content("not found", "text/plain");
      return;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    response.set_content(bytes.str(), "application/octet-stream");
  });
  // Binding before the thread starts makes the port known to Url() once construction ends.
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FileServer::~FileServer() { Down(); }

// The flag goes up first so stalled handlers leave their wait, then the listener stops and is
// joined. The joinable check lets the destructor call this again after an explicit Down.
void FileServer::Down() {
  stopping_ = true;
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string FileServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

int FileServer::Requests(std::string_view path) const {
  std::lock_guard<std::mutex> guard(mutex_);
  auto it = counts_.find(std::string(path));
  return it == counts_.end() ? 0 : it->second;
}

int FileServer::TotalRequests() const {
  std::lock_guard<std::mutex> guard(mutex_);
  int total = 0;
  for (const auto& [path, count] : counts_) total += count;
  return total;
}

std::vector<std::string> FileServer::Order() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return order_;
}

// Replaces the path's whole entry, as the other setters do, so an earlier stall or redirect is
// dropped.
void FileServer::Fail(std::string path, int status) {
  std::lock_guard<std::mutex> guard(mutex_);
  behaviours_[std::move(path)] = Behaviour{status, 0, 0, {}};
}

// Kept to whole milliseconds, so 0.25 waits 250 ms; the file is then served as usual.
void FileServer::Stall(std::string path, double seconds) {
  std::lock_guard<std::mutex> guard(mutex_);
  behaviours_[std::move(path)] = Behaviour{0, seconds, 0, {}};
}

void FileServer::SendTooMuch(std::string path, size_t bytes) {
  std::lock_guard<std::mutex> guard(mutex_);
  behaviours_[std::move(path)] = Behaviour{0, 0, bytes, {}};
}

void FileServer::Redirect(std::string path, std::string to) {
  std::lock_guard<std::mutex> guard(mutex_);
  behaviours_[std::move(path)] = Behaviour{0, 0, 0, std::move(to)};
}

void FileServer::Plain(const std::string& path) {
  std::lock_guard<std::mutex> guard(mutex_);
  behaviours_.erase(path);
}

// An unlisted path yields the default entry, whose zeros and empty redirect lead the handler on to
// the file.
FileServer::Behaviour FileServer::Find(const std::string& path) const {
  std::lock_guard<std::mutex> guard(mutex_);
  auto it = behaviours_.find(path);
  return it == behaviours_.end() ? Behaviour{} : it->second;
}

}  // namespace testkit
