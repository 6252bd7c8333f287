#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace karvo::scan {

/// Calls work(i) once for every i below count, on up to threads threads,
/// the calling one among them, each taking the next index not yet taken.
/// The other threads are kept from one call to the next, and serve one
/// call at a time: a call made meanwhile, from within the work or from
/// another thread, runs on its calling thread alone. A thread that cannot
/// be started (the process is at its limit of threads or of memory) leaves
/// its share to those that run.
void ForEachIndex(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t)>& work);

/// Calls work(i) once for every i below count, as ForEachIndex does, a
/// stretch of indexes at a time: for work of a few reads each, taken one
/// index at a time, the threads would wait on each other for the next.
template <typename Work>
void ForEachInStretches(std::size_t count, unsigned threads, const Work& work,
                        std::size_t stretch = 4096) {
  ForEachIndex((count + stretch - 1) / stretch, threads, [&](std::size_t s) {
    const std::size_t end = std::min(count, (s + 1) * stretch);
    for (std::size_t i = s * stretch; i < end; ++i) work(i);
  });
}

/// Writes to out the text of count items, in their order, each item's text
/// appended by make(i, text): the texts are made side by side on up to
/// threads threads, a stretch of items each, and written a round of
/// stretches at a time, so that the text held at once stays a few MB
/// whatever the count.
void WriteInOrder(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t, std::string&)>& make, std::ostream& out);

}  // namespace karvo::scan
