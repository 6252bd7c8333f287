// The POSIX system's return of freed memory: the GNU C library keeps it in
// the heap of each thread until malloc_trim gives it back.

#include "scan/freed_memory.h"

#include <cstdlib>  // defines __GLIBC__ with the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace karvo::scan {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedBlockBytes));
  // Setting that size also holds the one at which a heap gives back its
  // top at its first value, 128 KiB: the heaps then gave back and took again
  // their top at every turn, and the tree of 100,000 files took 0.1 s more.
  // It is set as high as the library would raise it.
  constexpr int kHeldTop = 64 * 1024 * 1024;
  mallopt(M_TRIM_THRESHOLD, kHeldTop);
#endif
}

}  // namespace karvo::scan
