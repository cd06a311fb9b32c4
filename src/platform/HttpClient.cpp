/*
 * Matches answers to callbacks by request id. _pending is used without the mutex and so belongs to
 * the game thread, while _answers is shared with the workers and touched only under the lock.
 */
#include "platform/HttpClient.h"

#include "engine/Errors.h"
#include "engine/Log.h"

namespace platform {

HttpClient& HttpClient::getInstance() {
  static HttpClient client;
  return client;
}

HttpClient::Id HttpClient::answerNow(const std::string& url, const void* owner, HttpAnswer answer,
                                     Callback callback) {
  Id id = _nextId++;
  _pending.emplace(id, Pending{url, owner, std::move(callback)});
  std::lock_guard lock(_mutex);
  _answers.push_back(Finished{id, url, std::move(answer)});
  return id;
}

void HttpClient::cancel(const void* owner) {
  // Only the callback goes; an answer that still arrives is traced by deliver() and then skipped.
  std::erase_if(_pending, [owner](const auto& entry) { return entry.second.owner == owner; });
}

size_t HttpClient::deliver() {
  std::vector<Finished> batch;
  {
    std::lock_guard lock(_mutex);
    // Answers queued by a callback land in the emptied list and wait for the next deliver().
    batch.swap(_answers);
  }
  size_t ran = 0;
  for (auto& finished : batch) {
    engine::trace("http", {finished.url, "status=" + std::to_string(finished.answer.status)});
    auto it = _pending.find(finished.id);
    if (it == _pending.end()) continue;  // its requester was released
    // Out of the table before the call: the callback may release its requester or start new requests.
    Callback callback = std::move(it->second.callback);
    _pending.erase(it);
    if (callback) engine::guard([&] { callback(finished.answer); });
    ++ran;
  }
  return ran;
}

}  // namespace platform
