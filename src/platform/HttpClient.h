#pragma once
// GET requests on worker threads with libcurl (in the browser: its fetch). Callbacks never leave the game thread: the worker knows a
// request by its id only, and the game side keeps each id's callback until it delivers the answer at
// the next frame (deliver(), from platform::deliverPendingCallbacks). Every request has a timeout and a
// cap on the body; a transport failure answers status 0.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace platform {

struct HttpRequest {
  std::string url;
  double timeoutSeconds = 10.0;
  size_t maxBodyBytes = 8u << 20;
  // Set for raw requests: the body goes into this file (kept only for a complete 200 answer).
  std::string filePath;
};

struct HttpAnswer {
  int status = 0;
  std::string header;
  std::string body;   // the file's full path for raw requests
  std::string error;  // why status is 0
};

class HttpClient {
 public:
  using Id = uint64_t;
  using Callback = std::function<void(const HttpAnswer& answer)>;

  static HttpClient& getInstance();

  // Game thread. `owner` tags the request so that cancel(owner) can drop its callbacks.
  Id start(HttpRequest request, const void* owner, Callback callback);
  // An answer without a request (refused before sending), delivered at the next frame like any other.
  Id answerNow(const std::string& url, const void* owner, HttpAnswer answer, Callback callback);
  void cancel(const void* owner);
  // Game thread: runs the callbacks of the answers that have arrived; returns how many ran.
  size_t deliver();

  // Requests that the workers have not finished yet.
  bool hasRequestsInFlight() const;
  void waitForRequests(double maxSeconds);
  // Stops the workers (in-flight transfers abort) and drops every callback.
  void shutdown();

  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

 private:
  struct Job {
    Id id;
    HttpRequest request;
  };
  struct Pending {
    std::string url;
    const void* owner;
    Callback callback;
  };
  void workerLoop();
  void ensureWorkers();
  HttpAnswer perform(const HttpRequest& request);

  // Game-thread side.
  std::unordered_map<Id, Pending> _pending;
  Id _nextId = 1;

  // Shared with the workers.
  mutable std::mutex _mutex;
  std::condition_variable _wake;      // jobs for the workers
  std::condition_variable _finished;  // answers for waitForRequests
  std::deque<Job> _jobs;
  struct Finished {
    Id id;
    std::string url;
    HttpAnswer answer;
  };
  std::vector<Finished> _answers;
  size_t _running = 0;
  std::atomic<bool> _stopping{false};  // also read by transfers in progress, to abort them
  std::vector<std::thread> _workers;
};

}  // namespace platform
