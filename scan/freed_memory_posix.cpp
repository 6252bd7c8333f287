// The POSIX system's return of freed memory: the GNU C library keeps it in
// the heap of each thread until malloc_trim gives it back. Linux provides
// pages ahead of their first use, and takes them back before their block
// is freed, when asked.

#include "scan/freed_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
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

namespace {

/// Asks advice of the system for the whole pages among the bytes from
/// begin: a page the bytes hold only in part may hold another block too.
void AdviseWholePages(void* begin, std::size_t bytes, int advice) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  char* const at = static_cast<char*>(begin);
  const std::size_t lead = (page - reinterpret_cast<std::uintptr_t>(at) % page) % page;
  if (bytes <= lead) return;
  const std::size_t whole = (bytes - lead) / page * page;
  if (whole > 0) madvise(at + lead, whole, advice);
}

}  // namespace

void ProvidePages(void* begin, std::size_t bytes) {
#if defined(MADV_POPULATE_WRITE)
  // A system that cannot (before Linux 5.14) provides each page as it is
  // first written, as without this.
  AdviseWholePages(begin, bytes, MADV_POPULATE_WRITE);
#else
  static_cast<void>(begin);
  static_cast<void>(bytes);
#endif
}

void ReturnPages(void* begin, std::size_t bytes) { AdviseWholePages(begin, bytes, MADV_DONTNEED); }

}  // namespace karvo::scan
