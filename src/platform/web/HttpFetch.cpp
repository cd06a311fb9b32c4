// HttpClient's transport in the browser: emscripten's fetch, on the game's own thread (no workers
// there). Its callbacks run between frames and only queue the answer, which deliver() hands out at
// the next frame as on the desktop. Without a browser (node) every request fails at once.

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/HttpClient.h"

namespace platform {

namespace {

EM_JS(int, _canFetch, (), { return typeof XMLHttpRequest !== 'undefined'; });
EM_JS(int, _canSleep, (), { return typeof Asyncify !== 'undefined'; });

bool _isWebAddress(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

struct FetchJob {
  HttpClient* client;
  HttpClient::Id id;
  HttpRequest request;
};

// Only a complete 200 answer becomes the file: a cache must never hold an error page.
void _keepAsFile(const HttpRequest& request, HttpAnswer& answer) {
  if (answer.status != 200) {
    answer.body.clear();
    return;
  }
  const std::string part = request.filePath + ".part";
  std::error_code ec;
  {
    std::ofstream out(part, std::ios::binary);
    out.write(answer.body.data(), static_cast<std::streamsize>(answer.body.size()));
    if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) std::filesystem::rename(part, request.filePath, ec);
  if (ec) {
    std::filesystem::remove(part, ec);
    answer = HttpAnswer{0, "", "", "cannot keep " + request.filePath};
    return;
  }
  answer.body = request.filePath;
}

}  // namespace

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

void HttpClient::ensureWorkers() {}

HttpClient::Id HttpClient::start(HttpRequest request, const void* owner, Callback callback) {
  if (!_isWebAddress(request.url) || !_canFetch()) {
    HttpAnswer refused;
    refused.error = _isWebAddress(request.url) ? "no fetch here" : "not a web address";
    std::fprintf(stderr, "salon: GET %s failed: %s\n", request.url.c_str(), refused.error.c_str());
    return answerNow(request.url, owner, std::move(refused), std::move(callback));
  }
  const Id id = _nextId++;
  _pending.emplace(id, Pending{request.url, owner, std::move(callback)});
  auto* job = new FetchJob{this, id, std::move(request)};
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned>(std::max(1L, std::lround(job->request.timeoutSeconds * 1000)));
  attr.userData = job;
  attr.onsuccess = attr.onerror = [](emscripten_fetch_t* fetch) {
    auto* job = static_cast<FetchJob*>(fetch->userData);
    HttpAnswer answer;
    answer.status = fetch->status;
    if (fetch->numBytes > job->request.maxBodyBytes) {
      answer = HttpAnswer{0, "", "", "body over " + std::to_string(job->request.maxBodyBytes) + " bytes"};
    } else if (answer.status > 0) {
      answer.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
      // The browser gives the header fields without curl's status line: it is put back.
      answer.header = "HTTP/1.1 " + std::to_string(fetch->status) + " " + fetch->statusText + "\r\n";
      if (size_t n = emscripten_fetch_get_response_headers_length(fetch); n > 0) {
        std::string fields(n + 1, '\0');
        emscripten_fetch_get_response_headers(fetch, fields.data(), n + 1);
        answer.header.append(fields.c_str());
      }
    } else {
      answer.error = fetch->statusText[0] ? fetch->statusText : "no answer";
    }
    emscripten_fetch_close(fetch);
    if (!job->request.filePath.empty()) _keepAsFile(job->request, answer);
    if (!answer.error.empty())
      std::fprintf(stderr, "salon: GET %s failed: %s\n", job->request.url.c_str(), answer.error.c_str());
    {
      HttpClient& client = *job->client;
      std::lock_guard lock(client._mutex);
      --client._running;
      client._answers.push_back(Finished{job->id, job->request.url, std::move(answer)});
    }
    delete job;
  };
  ++_running;
  emscripten_fetch(&attr, job->request.url.c_str());
  return id;
}

bool HttpClient::hasRequestsInFlight() const { return _running > 0; }

// Fetch answers arrive only while the page has the turn: a build that can sleep gives it.
void HttpClient::waitForRequests(double maxSeconds) {
  if (!_canSleep()) return;
  for (double waited = 0; _running > 0 && waited < maxSeconds; waited += 0.005) emscripten_sleep(5);
}

void HttpClient::shutdown() {
  std::lock_guard lock(_mutex);
  _answers.clear();
  _pending.clear();
}

}  // namespace platform
