// Marks a loop-heavy free function to be built twice, for AVX2 and for any
// x86-64, the processor choosing at run time (member functions cannot be:
// not every compiler builds clones of them). Not under ThreadSanitizer:
// the loader calls the clones' resolver before its runtime has started.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define COUNTERPOINT_WIDE_WORDS __attribute__((target_clones("avx2", "default")))
#else
#define COUNTERPOINT_WIDE_WORDS
#endif
