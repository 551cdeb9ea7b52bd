/*
 * Fetches web addresses on a single worker thread and hands the results over on the thread that
 * calls Deliver. Get queues a job and returns a reply that is not done yet; Loop takes jobs in
 * order, Fetch runs each one, and the result waits in a second queue until Deliver copies it into
 * the caller's reply. One mutex guards both queues, the stop flag and the pointer to the running
 * client. The recording form keeps the same two steps without a thread or a network.
 */
#include "platform/services/web_requests.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>

namespace services {
namespace {

bool IsHostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-'; }

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

void SetTimeouts(httplib::Client& client, const WebRequestOptions& options) {
  // Splits seconds into whole seconds and leftover microseconds: 2.5 becomes 2 and 500000.
  const auto split = [](double seconds, auto&& set) {
    const auto micros = static_cast<long long>(seconds * 1e6);
    set(static_cast<time_t>(micros / 1000000), static_cast<time_t>(micros % 1000000));
  };
  split(options.connect_seconds, [&](time_t s, time_t us) { client.set_connection_timeout(s, us); });
  split(options.read_seconds, [&](time_t s, time_t us) { client.set_read_timeout(s, us); });
  split(options.read_seconds, [&](time_t s, time_t us) { client.set_write_timeout(s, us); });
}

// An unreadable length counts as too long: the server said nothing it could keep to.
size_t DeclaredLength(std::string_view text) {
  size_t value = 0;
  // Eighteen digits stay below 10^18, so the sum cannot overflow a 64-bit size_t.
  if (text.empty() || text.size() > 18) return SIZE_MAX;
  for (char c : text) {
    if (c < '0' || c > '9') return SIZE_MAX;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  return value;
}

WebReply Failed(int status, std::string error) { return WebReply{true, status, {}, std::move(error)}; }

}  // namespace

std::optional<WebAddress> ParseWebAddress(std::string_view url) {
  if (url.size() > 8192) return std::nullopt;
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f || c == '#') return std::nullopt;
  }
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string scheme = Lower(url.substr(0, colon));
  if (scheme != "http" && scheme != "https") return std::nullopt;
  std::string_view rest = url.substr(colon + 3);
  const size_t path_at = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, path_at);
  std::string path = path_at == std::string_view::npos ? "/" : std::string(rest.substr(path_at));
  if (path.front() == '?') path.insert(path.begin(), '/');
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    const size_t close = authority.find(']');
    // The shortest literal accepted is "[::]", whose closing bracket is at index 3.
    if (close == std::string_view::npos || close < 3) return std::nullopt;
    for (char c : authority.substr(1, close - 1)) {
      if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.') return std::nullopt;
    }
    host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else {
    const size_t port_at = authority.find(':');
    if (port_at != std::string_view::npos) {
      host = authority.substr(0, port_at);
      port = authority.substr(port_at + 1);
      if (port.empty()) return std::nullopt;
    }
    // A second colon outside brackets ends up in the port text and fails the digit check below.
    if (host.empty() || !std::all_of(host.begin(), host.end(), IsHostChar)) return std::nullopt;
  }
  if (!port.empty()) {
    // Checking length and digits first means stoi can neither throw nor overflow.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    const int number = std::stoi(std::string(port));
    if (number < 1 || number > 65535) return std::nullopt;
  }
  std::string scheme_host_port = scheme + "://" + std::string(host);
  if (!port.empty()) scheme_host_port += ":" + std::string(port);
  return WebAddress{std::move(scheme_host_port), std::move(path)};
}

HttpWebRequests::HttpWebRequests(WebRequestOptions options) : options_(options) {
  worker_ = std::thread([this] { Loop(); });
}

// Stopping the client under the mutex ends a blocked transfer, so join need not wait for its
// timeouts. The pointer is valid here because Fetch clears it under the same mutex before its
// client is destroyed.
HttpWebRequests::~HttpWebRequests() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
    if (running_ != nullptr) running_->stop();
  }
  wake_.notify_all();
  worker_.join();
}

std::shared_ptr<const WebReply> HttpWebRequests::Get(std::string_view url, size_t max_bytes) {
  auto reply = std::make_shared<WebReply>();
  {
    std::lock_guard<std::mutex> guard(mutex_);
    jobs_.push_back({std::string(url), max_bytes, reply});
  }
  wake_.notify_one();
  return reply;
}

void HttpWebRequests::Deliver() {
  std::deque<Finished> ready;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    ready.swap(finished_);
  }
  // Replies are written outside the lock and on the calling thread only, so their readers there
  // need no lock.
  for (Finished& f : ready) *f.reply = std::move(f.result);
}

void HttpWebRequests::Loop() {
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // Runs without the mutex, so Get and Deliver do not wait for the network.
    WebReply result = Fetch(job);
    std::lock_guard<std::mutex> guard(mutex_);
    if (stopping_) return;
    finished_.push_back({std::move(job.reply), std::move(result)});
  }
}

WebReply HttpWebRequests::Fetch(const Job& job) {
  const std::optional<WebAddress> address = ParseWebAddress(job.url);
  if (!address) return Failed(0, "not an http or https address");
  httplib::Client client(address->scheme_host_port);
  if (!client.is_valid()) return Failed(0, "no client for " + address->scheme_host_port);
  SetTimeouts(client, options_);
  client.set_follow_location(false);
  {
    // Testing the flag and publishing the client in one locked step leaves no gap: the destructor
    // either set the flag before this, or finds a client to stop.
    std::lock_guard<std::mutex> guard(mutex_);
    if (stopping_) return Failed(0, "stopped");
    running_ = &client;
  }
  // The deadline is looked at when body data arrives; silence, connecting and the wait for headers
  // are bounded by the client's own timeouts.
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::microseconds(static_cast<long long>(options_.total_seconds * 1e6));
  std::string body;
  std::string refusal;
  int status = 0;
  const httplib::Result result = client.Get(
      address->path,
      [&](const httplib::Response& response) {
        // Kept here because a transfer that a callback refuses leaves no response in the result.
        status = response.status;
        if (response.has_header("Content-Length")) {
          if (DeclaredLength(response.get_header_value("Content-Length")) > job.max_bytes) {
            refusal = "larger than " + std::to_string(job.max_bytes) + " bytes";
            return false;
          }
        }
        return true;
      },
      [&](const char* data, size_t length) {
        // Catches bodies with no declared length. With a limit of 10 and 8 bytes held, 2 more pass
        // and 3 are refused.
        if (body.size() + length > job.max_bytes) {
          refusal = "larger than " + std::to_string(job.max_bytes) + " bytes";
          return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
          refusal = "took longer than the request may";
          return false;
        }
        body.append(data, length);
        return true;
      });
  {
    std::lock_guard<std::mutex> guard(mutex_);
    running_ = nullptr;
  }
  // Tested before the result, whose own error would say only that the transfer was cancelled.
  if (!refusal.empty()) return Failed(status, refusal);
  if (!result) return Failed(status, httplib::to_string(result.error()));
  status = result->status;
  if (status >= 300 && status < 400) return Failed(status, "redirect not followed (status " + std::to_string(status) + ")");
  if (status < 200 || status >= 300) return Failed(status, "HTTP status " + std::to_string(status));
  return WebReply{true, status, std::move(body), {}};
}

std::shared_ptr<const WebReply> RecordingWebRequests::Get(std::string_view url, size_t max_bytes) {
  requested.emplace_back(url);
  auto reply = std::make_shared<WebReply>();
  auto canned = replies.find(std::string(url));
  WebReply result = canned == replies.end() ? Failed(404, "HTTP status 404") : canned->second;
  if (result.error.empty() && result.bytes.size() > max_bytes) {
    result = Failed(result.status, "larger than " + std::to_string(max_bytes) + " bytes");
  }
  // Entries put straight into the table may lack the flag, and a delivered reply must have it.
  result.done = true;
  waiting_.emplace_back(reply, std::move(result));
  return reply;
}

void RecordingWebRequests::Deliver() {
  auto ready = std::move(waiting_);
  waiting_.clear();
  for (auto& [reply, result] : ready) *reply = std::move(result);
}

}  // namespace services
