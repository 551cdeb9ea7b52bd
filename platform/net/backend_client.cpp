/*
 * Posts JSON to a backend from two threads and hands the results over on whichever thread calls
 * Deliver. Enqueue fills a queue that the request thread works through one job at a time, while
 * the poll thread repeats a long request for pushed messages as long as a token is set. Both
 * threads leave closures in finished_, and callbacks run only from there. One mutex guards the
 * queues, session, poll token and socket pointers; it is not held during network calls or
 * callbacks.
 */
#include "platform/net/backend_client.h"

#include <httplib.h>

#include <chrono>

namespace net {
namespace {

// Splits each limit into whole seconds and leftover microseconds: 2.5 becomes 2 and 500000. Writes
// share the read limit.
void SetTimeouts(httplib::Client& client, double connect, double read) {
  const auto micros = [](double seconds) { return static_cast<time_t>(seconds * 1e6); };
  client.set_connection_timeout(micros(connect) / 1000000, micros(connect) % 1000000);
  client.set_read_timeout(micros(read) / 1000000, micros(read) % 1000000);
  client.set_write_timeout(micros(read) / 1000000, micros(read) % 1000000);
}

}  // namespace

std::optional<BackendClientOptions> BackendClient::ParseAddress(const std::string& address) {
  const size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= address.size()) return std::nullopt;
  int port = 0;
  for (size_t i = colon + 1; i < address.size(); ++i) {
    // Testing port before it is multiplied keeps it at 655359 or less, so a long run of digits
    // cannot overflow the int.
    if (address[i] < '0' || address[i] > '9' || port > 65535) return std::nullopt;
    port = port * 10 + (address[i] - '0');
  }
  if (port < 1 || port > 65535) return std::nullopt;
  BackendClientOptions options;
  options.host = address.substr(0, colon);
  options.port = port;
  return options;
}

BackendError BackendClient::TransportError(std::string what) {
  return BackendError{static_cast<int32_t>(BackendCode::TransportFailure), "TransportFailure",
                      "The service cannot be reached: " + what, {}};
}

BackendClient::BackendClient(BackendClientOptions options) : options_(std::move(options)) {
  requests_ = std::thread([this] { RequestLoop(); });
  poller_ = std::thread([this] { PollLoop(); });
}

// Stopping the sockets breaks off a blocked call, so the joins need not wait out a long poll. Jobs
// still queued are not sent, and undelivered callbacks do not run.
BackendClient::~BackendClient() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    stopping_ = true;
    if (request_socket_) request_socket_->stop();
    if (poll_socket_) poll_socket_->stop();
  }
  wake_.notify_all();
  requests_.join();
  poller_.join();
}

void BackendClient::SetSession(std::string session) {
  std::lock_guard<std::mutex> guard(mutex_);
  session_ = std::move(session);
}

void BackendClient::ForgetCredentials() {
  std::lock_guard<std::mutex> guard(mutex_);
  session_.clear();
}

std::string BackendClient::Session() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return session_;
}

bool BackendClient::HasSession() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return !session_.empty();
}

void BackendClient::Enqueue(const char* op, std::string body, std::function<void(const Raw&)> done) {
  ++pending_;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    jobs_.push_back(Job{op, std::move(body), std::move(done)});
  }
  wake_.notify_all();
}

void BackendClient::Finished(std::function<void()> delivery) {
  std::lock_guard<std::mutex> guard(mutex_);
  finished_.push_back(std::move(delivery));
}

void BackendClient::Deliver() {
  std::deque<std::function<void()>> ready;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // The swap empties the queue under the mutex, so the callbacks run without it and may call
    // back into the client.
    ready.swap(finished_);
  }
  // A callback may send the next request; it lands in the queue for a later frame.
  for (auto& delivery : ready) delivery();
}

void BackendClient::MarkUnreachable() {
  // Only the change from reachable to unreachable wakes the request thread, which then leaves its
  // untimed wait and starts probing.
  if (reachable_.exchange(false)) wake_.notify_all();
}

BackendClient::Raw BackendClient::Post(httplib::Client& client, const std::string& op, const std::string& body,
                                       double read_seconds) {
  std::string session;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    session = session_;
  }
  SetTimeouts(client, options_.connect_seconds, read_seconds);
  httplib::Headers headers;
  if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
  auto result = client.Post(("/v1/" + op).c_str(), headers, body, "application/json");
  if (!result) {
    MarkUnreachable();
    return Raw{{}, TransportError(httplib::to_string(result.error()))};
  }
  // Any HTTP answer counts as reachable, even an error status.
  reachable_ = true;
  if (result->status == 200) return Raw{result->body, std::nullopt};
  wire::ErrorBody error;
  // Parse gives a true value on failure, so this branch handles a body that does not read; a
  // readable one passes on the service's own code and details.
  if (wire::Parse(result->body, error)) return Raw{{}, TransportError("unreadable error " + std::to_string(result->status))};
  return Raw{{}, BackendError{error.code, error.error, error.message, error.details}};
}

void BackendClient::RequestLoop() {
  httplib::Client client(options_.host, options_.port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  {
    std::lock_guard<std::mutex> guard(mutex_);
    request_socket_ = &client;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (jobs_.empty()) {
      if (reachable_) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty() || !reachable_; });
      } else {
        // Out of reach and idle: probe now and then, so HasInternet comes back by itself.
        wake_.wait_for(lock, std::chrono::duration<double>(options_.probe_seconds),
                       [&] { return stopping_ || !jobs_.empty(); });
        // A waiting job replaces the probe, because its own Post updates reachable_ just as well.
        if (stopping_ || !jobs_.empty()) continue;
        lock.unlock();
        Post(client, "probe/ping", "{}", options_.connect_seconds);
        lock.lock();
      }
      continue;
    }
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    Raw raw = Post(client, job.op, job.body, options_.read_seconds);
    Finished([this, done = std::move(job.done), raw = std::move(raw)] {
      // The count drops at delivery, not when the answer arrives, and before done runs, so done no
      // longer sees its own request as pending.
      --pending_;
      done(raw);
    });
    lock.lock();
  }
  request_socket_ = nullptr;
}

void BackendClient::PollLoop() {
  int64_t after = 0;
  uint64_t generation = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopping_) {
    if (poll_token_.empty()) {
      wake_.wait(lock, [&] { return stopping_ || !poll_token_.empty(); });
      continue;
    }
    // A new generation means another token or a restart, so the message position starts again from
    // 0.
    if (generation != poll_generation_) {
      generation = poll_generation_;
      after = 0;
    }
    wire::PollRequest request{poll_token_, after, options_.poll_wait_seconds};
    lock.unlock();
    Raw raw;
    {
      httplib::Client client(options_.host, options_.port);
      {
        std::lock_guard<std::mutex> guard(mutex_);
        if (stopping_) break;
        poll_socket_ = &client;
      }
      // The read limit covers the server's wait plus the normal allowance: a wait of 20 and a
      // limit of 10 give 30, so a quiet poll does not time out.
      raw = Post(client, wire::PollRequest::kOp, wire::Serialize(request), options_.poll_wait_seconds + options_.read_seconds);
      std::lock_guard<std::mutex> guard(mutex_);
      // Cleared under the mutex before client goes out of scope, so other threads never stop a
      // destroyed client.
      poll_socket_ = nullptr;
    }
    wire::PollAnswer answer;
    const bool read = !raw.error && !wire::Parse(raw.body, answer);
    lock.lock();
    if (stopping_) break;
    if (!read) {
      // Out of reach, or refused (no session yet): try again a little later.
      wake_.wait_for(lock, std::chrono::duration<double>(options_.probe_seconds), [&] { return stopping_; });
      continue;
    }
    if (generation != poll_generation_) continue;  // the token changed meanwhile
    for (wire::PushMessage& message : answer.messages) {
      // The highest id seen goes out with the next poll, whatever order the messages came in.
      after = std::max(after, message.id);
      finished_.push_back([this, generation, message = std::move(message)] {
        std::function<void(const wire::PushMessage&)> handler;
        {
          std::lock_guard<std::mutex> guard(mutex_);
          // Checked again at delivery, since StartPolling or StopPolling may have run while the
          // message was queued. The handler is copied so that it runs unlocked.
          if (generation != poll_generation_) return;
          handler = on_message_;
        }
        if (handler) handler(message);
      });
    }
  }
}

void BackendClient::StartPolling(std::string token, std::function<void(const wire::PushMessage&)> on_message) {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // The same token keeps the open poll and its position; only the handler changes, and messages
    // already queued go to the new one.
    if (token == poll_token_) {
      on_message_ = std::move(on_message);
      return;
    }
    poll_token_ = std::move(token);
    on_message_ = std::move(on_message);
    ++poll_generation_;
    // Breaks off the poll still waiting under the old token.
    if (poll_socket_) poll_socket_->stop();
  }
  wake_.notify_all();
}

void BackendClient::StopPolling() {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    poll_token_.clear();
    on_message_ = nullptr;
    ++poll_generation_;
    if (poll_socket_) poll_socket_->stop();
  }
  wake_.notify_all();
}

}  // namespace net
