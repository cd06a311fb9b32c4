// HttpClient's transport on the desktop: libcurl on worker threads. The browser has its own
// (web/HttpFetch.cpp); the game-side half is shared (HttpClient.cpp).

#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace platform {

namespace {

constexpr int WORKERS = 4;
constexpr long MAX_REDIRECTS = 5;
// A transfer that moves less than this for that long has stalled (a server silent after connecting, or
// dripping a byte a second): it fails then rather than holding its answer, and a headless clock, for
// the whole timeout.
constexpr long STALL_BYTES_PER_SECOND = 100;
constexpr long STALL_SECONDS = 3;

struct Transfer {
  const HttpRequest* request = nullptr;
  const std::atomic<bool>* stopping = nullptr;
  std::string header;
  std::string body;
  std::FILE* file = nullptr;
  size_t received = 0;
  bool overCap = false;
};

size_t _onBody(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t.received + n > t.request->maxBodyBytes) {
    t.overCap = true;
    return 0;  // aborts the transfer
  }
  t.received += n;
  if (t.file) return std::fwrite(data, 1, n, t.file);
  t.body.append(data, n);
  return n;
}

size_t _onHeader(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  size_t n = size * count;
  // After a redirect only the last answer's header block is kept.
  if (n >= 5 && std::string_view(data, 5) == "HTTP/") t.header.clear();
  t.header.append(data, n);
  return n;
}

int _onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& t = *static_cast<Transfer*>(user);
  return *t.stopping ? 1 : 0;
}

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
  }
  _wake.notify_all();
  for (auto& worker : _workers) worker.join();
}

void HttpClient::ensureWorkers() {
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (!_workers.empty()) return;
  for (int i = 0; i < WORKERS; ++i) _workers.emplace_back([this] { workerLoop(); });
}

HttpClient::Id HttpClient::start(HttpRequest request, const void* owner, Callback callback) {
  ensureWorkers();
  Id id = _nextId++;
  _pending.emplace(id, Pending{request.url, owner, std::move(callback)});
  {
    std::lock_guard lock(_mutex);
    _jobs.push_back(Job{id, std::move(request)});
  }
  _wake.notify_one();
  return id;
}

bool HttpClient::hasRequestsInFlight() const {
  std::lock_guard lock(_mutex);
  return !_jobs.empty() || _running > 0;
}

void HttpClient::waitForRequests(double maxSeconds) {
  std::unique_lock lock(_mutex);
  _finished.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                     [this] { return _jobs.empty() && _running == 0; });
}

void HttpClient::shutdown() {
  {
    std::lock_guard lock(_mutex);
    _stopping = true;
    _jobs.clear();
  }
  _wake.notify_all();
  for (auto& worker : _workers) worker.join();
  _workers.clear();
  std::lock_guard lock(_mutex);
  _stopping = false;
  _answers.clear();
  _pending.clear();
}

void HttpClient::workerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(_mutex);
      _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      if (_stopping) return;
      job = std::move(_jobs.front());
      _jobs.pop_front();
      ++_running;
    }
    HttpAnswer answer = perform(job.request);
    {
      std::lock_guard lock(_mutex);
      --_running;
      _answers.push_back(Finished{job.id, job.request.url, std::move(answer)});
    }
    _finished.notify_all();
  }
}

HttpAnswer HttpClient::perform(const HttpRequest& request) {
  HttpAnswer answer;
  Transfer t;
  t.request = &request;
  t.stopping = &_stopping;
  std::string partPath;
  if (!request.filePath.empty()) {
    partPath = request.filePath + ".part";
    t.file = std::fopen(partPath.c_str(), "wb");
    if (!t.file) {
      answer.error = "cannot write " + partPath;
      return answer;
    }
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    if (t.file) {
      std::fclose(t.file);
      std::filesystem::remove(partPath);
    }
    answer.error = "cannot start a transfer";
    return answer;
  }
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Only web addresses, also after redirects: never file:// or other schemes from a catalogue.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // signals and worker threads do not mix
  // curl takes 0 for no timeout at all: every request keeps one of at least a millisecond.
  const long timeoutMs = std::max(1L, std::lround(request.timeoutSeconds * 1000));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, STALL_BYTES_PER_SECOND);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, STALL_SECONDS);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "salon");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, _onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, _onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, _onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  if (code == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);

  if (code == CURLE_OK) {
    answer.status = static_cast<int>(status);
    answer.header = std::move(t.header);
    answer.body = std::move(t.body);
  } else {
    answer.error =
        t.overCap ? "body over " + std::to_string(request.maxBodyBytes) + " bytes" : curl_easy_strerror(code);
  }
  if (t.file) {
    bool written = std::fclose(t.file) == 0;
    std::error_code ignored;
    // Only a complete 200 answer becomes the file: a cache must never hold an error page.
    std::error_code renamed;
    if (answer.status == 200 && written) std::filesystem::rename(partPath, request.filePath, renamed);
    if (answer.status == 200 && written && !renamed) {
      answer.body = request.filePath;
    } else {
      std::filesystem::remove(partPath, ignored);
      answer.body.clear();
      // A 200 promises the file: one that could not be kept is a failure.
      if (answer.status == 200) {
        answer.status = 0;
        answer.error = "cannot keep " + request.filePath;
      }
    }
  }
  if (!answer.error.empty())
    std::fprintf(stderr, "salon: GET %s failed: %s\n", request.url.c_str(), answer.error.c_str());
  return answer;
}

}  // namespace platform
