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

}  // namespace karvo::scan
