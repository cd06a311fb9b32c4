#pragma once
// Images decoded ahead of need, off the game thread: a scene names the images that a tap will show, a
// worker decodes them, and the texture cache takes them from here instead of decoding on the tap.
// Decoded images stay, the most recently used first, up to a byte cap, also after the texture cache
// has dropped them, so a category shown again is not decoded again. Without threads (the web build)
// nothing is decoded ahead and the texture cache decodes as before.
//
// With a core of its own the worker decodes at its own pace, behind the game. When it shares the game's
// only core it decodes only while the game thread gives way (giveWay(), in frames with time to spare, or
// a tap waiting for its image), so that it never cuts into a frame. Frames with time to spare give way to
// a worker of its own core too, waiting for it: frames that follow each other without a pause (headless,
// drawn on several threads) otherwise leave it a fraction of the time a tap's image is asked ahead.

#include <memory>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace engine {

class DecodeAhead {
 public:
  static DecodeAhead& getInstance();
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  // Queues the image files (full paths) that are neither decoded nor queued yet. At the cap, images
  // queued `firstToGo` make room before the others (a category's garments before every category's
  // icons), each kind the least recently used first.
  void prefetch(const std::vector<std::string>& fullPaths, bool firstToGo = false);
  // The image decoded ahead from that file; nullptr when it was not asked for, could not be decoded,
  // has been written into since, or is still queued (it is then no longer decoded ahead, since the caller
  // decodes it now). An image the worker is decoding is waited for: what is left of it costs less than
  // decoding it again, and there is one copy.
  TexturePtr take(const std::string& fullPath);
  // Lets the worker decode for up to that long, or until nothing is left to decode, the game thread
  // waiting meanwhile.
  void giveWay(int64_t microseconds);
  // Decodes everything queued before it returns (tests).
  void finish();
  // Whether the texture is one of those kept here (a reference to it that is no one's use).
  bool holds(const Texture* texture) const;
  // Forgets what is decoded and queued (an image being decoded is dropped when done).
  void clear();
  // Decoded pixels held, in bytes; and files waiting or being decoded.
  size_t bytes() const;
  size_t pending() const;
  // The file the worker has in hand, if any (tests).
  std::string inHand() const;

  // Every dress category's icons come to some 10 MB, a category's first garments as much again.
  static constexpr size_t BYTE_CAP = size_t{32} << 20;
  void setByteCap(size_t bytes);  // for tests
  // Whether the worker shares the game's only core: found from the cores the process may run on when
  // the worker starts; tests set it.
  void setSharedCore(bool shared);
  bool sharedCore() const;

 private:
  DecodeAhead();
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace engine
