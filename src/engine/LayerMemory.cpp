#include "engine/LayerMemory.h"

#include <algorithm>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__

LayerMemory::~LayerMemory() = default;

std::shared_ptr<uint32_t[]> LayerMemory::take(size_t pixels, size_t& capacity) {
  capacity = pixels;
  return std::shared_ptr<uint32_t[]>(new uint32_t[pixels]);
}

bool LayerMemory::warm(size_t, size_t) { return false; }

void LayerMemory::_release(size_t) {}

#else

namespace {

size_t _pageBytes() {
  static const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  return page;
}

size_t _pages(size_t bytes) {
  const size_t page = _pageBytes();
  return (bytes + page - 1) / page * page;
}

std::shared_ptr<uint32_t[]> _mapped(void* at, size_t bytes) {
  return std::shared_ptr<uint32_t[]>(static_cast<uint32_t*>(at), [bytes](uint32_t* p) { munmap(p, bytes); });
}

}  // namespace

LayerMemory::~LayerMemory() { _release(0); }

std::shared_ptr<uint32_t[]> LayerMemory::take(size_t pixels, size_t& capacity) {
  const size_t bytes = _pages(std::max<size_t>(pixels, 1) * 4);
  capacity = bytes / 4;
  if (_base && bytes > _size) {
    // Too small: the whole reserve, grown to size, so that its written pages still serve.
    void* at = mremap(_base, _size, bytes, MREMAP_MAYMOVE);
    if (at != MAP_FAILED) _base = static_cast<uint8_t*>(at), _size = bytes;
  }
  if (_base && bytes <= _size) {
    // The front pages are split off as a mapping of their own; the rest stays ready.
    uint8_t* front = _base;
    _base += bytes;
    _size -= bytes;
    _warmed -= std::min(_warmed, bytes);
    if (_size == 0) _base = nullptr;
    return _mapped(front, bytes);
  }
  void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (at == MAP_FAILED) throw std::bad_alloc();
  return _mapped(at, bytes);
}

bool LayerMemory::warm(size_t bytes, size_t slice) {
  bytes = _pages(bytes);
  if (bytes < _size) _release(bytes);
  if (bytes == 0) return false;
  if (!_base) {
    void* at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) return false;
    _base = static_cast<uint8_t*>(at);
    _size = bytes;
    _warmed = 0;
  } else if (_size < bytes) {
    // Cut down by a take: grown again, its written pages kept.
    void* at = mremap(_base, _size, bytes, MREMAP_MAYMOVE);
    if (at != MAP_FAILED) _base = static_cast<uint8_t*>(at), _size = bytes;
  }
  const size_t n = std::min(_pages(slice), _size - _warmed);
  // A written page is the process's own; one only read would still be the system's shared zero page.
  const size_t page = _pageBytes();
  for (size_t at = _warmed; at < _warmed + n; at += page) _base[at] = 0;
  _warmed += n;
  return _warmed < _size;
}

// Gives back the reserve's pages from `from` on.
void LayerMemory::_release(size_t from) {
  if (!_base || from >= _size) return;
  munmap(_base + from, _size - from);
  _size = from;
  _warmed = std::min(_warmed, from);
  if (_size == 0) _base = nullptr;
}

#endif

}  // namespace engine
