// Exhausted memory on demand: the test binary's operator new counts the
// allocations and, once armed, lets only a given number more succeed.
// From then on memory is exhausted: an allocation succeeds only within
// what the program has freed since, as on a machine whose memory is full.
// A failed allocation asks the new-handler, as operator new does.
#pragma once

#include <cstddef>

namespace pixmora::test {

// After `allowed` more allocations, memory is exhausted. With
// freed_comes_back false what is freed from then on never serves another
// allocation, as when the rest of the process (or another one) takes it
// first: only what was put aside beforehand is left to use.
void exhaust_memory_after(long allowed, bool freed_comes_back = true);
// Memory is plentiful again.
void restore_memory();
// How many allocations failed since the last exhaust_memory_after.
long failed_allocations();

} // namespace pixmora::test
