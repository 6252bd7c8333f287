// The Windows system's return of freed memory: its heap gives back what is
// freed as it goes, and nothing is asked of it.

#include "scan/freed_memory.h"

namespace karvo::scan {

void ReturnFreedMemory() {}

void ReturnLargeBlocksWhenFreed() {}

}  // namespace karvo::scan
