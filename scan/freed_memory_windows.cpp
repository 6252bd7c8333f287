// The Windows system's return of freed memory: its heap gives back what is
// freed as it goes, and nothing is asked of it; nor is memory asked for
// ahead of its first use, nor given back before its block is freed.

#include "scan/freed_memory.h"

namespace karvo::scan {

void ReturnFreedMemory() {}

void ReturnLargeBlocksWhenFreed() {}

void ProvidePages(void* /*begin*/, std::size_t /*bytes*/) {}

void ReturnPages(void* /*begin*/, std::size_t /*bytes*/) {}

}  // namespace karvo::scan
