#pragma once

namespace karvo::scan {

/// Hands the memory freed so far back to the system where the allocator
/// keeps it for later use. The raw calls of the scans are let go in the
/// memory of each scanning thread, which the large lists of the graph made
/// next do not reuse: over ten files of 70 MB, giving it back took the peak
/// from 829 MiB to 692 MiB.
void ReturnFreedMemory();

}  // namespace karvo::scan
