#pragma once

// Marks a function of plain loops over arrays, which the compiler vectorises, to be compiled
// twice where the processor may have AVX2: once for it, in vectors twice as wide, and once for
// any x86-64. The program picks one when it starts.
#if defined(__x86_64__) && defined(__GNUC__)
#define WIDER_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define WIDER_VECTORS
#endif
