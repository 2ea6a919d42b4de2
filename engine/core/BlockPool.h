// A recycling allocator for memory that comes and goes in the frame path (routine frames, the
// physics library's pairs and manifolds): blocks are sorted into power-of-two size classes and a
// freed block waits on its class's list for the next request of that size, so once a scene has
// seen its busiest moment its frames no longer call malloc. Memory is kept until exit.
#pragma once

#include <cstddef>

namespace kb::pool {

// At least `size` bytes aligned to 16; never null (throws std::bad_alloc like operator new).
void* allocate(std::size_t size);
// A block from allocate, or null.
void release(void* p);

}  // namespace kb::pool
