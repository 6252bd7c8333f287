#pragma once

#include <cstddef>
#include <functional>

namespace karvo::scan {

/// Calls work(i) once for every i below count, on up to threads threads,
/// the calling one among them, each taking the next index not yet taken.
/// A thread that cannot be started (the process is at its limit of threads
/// or of memory) leaves its share to those that run.
void ForEachIndex(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t)>& work);

}  // namespace karvo::scan
