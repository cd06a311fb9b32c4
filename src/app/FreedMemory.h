#pragma once
// Heap memory the program has freed, handed back to the system. The allocator keeps freed blocks for
// reuse and gives back only what lies at the top of its heap, so the big pictures a scene frees in the
// middle stay resident, and the next scene's pictures, sized otherwise, go above them: without this the
// peak grows from scene to scene. A scene change frees a scene's worth at once, in a frame that may be
// long, so the host hands it back there (app/FrameStep: once the next scene is built).

#include <cstdint>

namespace app {

// Gives the freed pages of every heap back to the system, where the allocator can (glibc); the blocks
// stay free for reuse.
void returnFreedMemory();
// How many times that was done (tests).
uint64_t freedMemoryReturns();

}  // namespace app
