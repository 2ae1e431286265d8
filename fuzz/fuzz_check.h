#pragma once

// What every fuzz target shares: a broken invariant stops the run with a
// message, and libFuzzer keeps the input that broke it.

#include <cstdio>
#include <cstdlib>

#define KELDA_FUZZ_CHECK(condition)                                                              \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)
