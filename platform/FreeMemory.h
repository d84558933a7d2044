#pragma once

namespace platform {

// Hands the memory that the allocator keeps free back to the system. The C library keeps what a
// thread frees for that thread's later allocations, and once a buffer of many megabytes has been
// freed it serves buffers up to that size from those pools instead of mapping them afresh, so
// the pictures a worker decodes one after another leave the process ever larger.
void ReleaseFreeMemory();

} // namespace platform
