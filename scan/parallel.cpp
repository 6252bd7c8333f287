#include "scan/parallel.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace karvo::scan {

namespace {

/// One call of ForEachIndex: its work and the indexes not yet taken, with
/// the helpers that take part in it (counted under the helpers' lock).
struct Job {
  Job(const std::function<void(std::size_t)>& work, std::size_t count, unsigned helpersWanted)
      : work(work), count(count), helpersWanted(helpersWanted) {}

  void TakeIndexes() {
    for (std::size_t i; (i = next++) < count;) work(i);
  }

  const std::function<void(std::size_t)>& work;
  const std::size_t count;
  const unsigned helpersWanted;
  std::atomic<std::size_t> next{0};
  unsigned helpersJoined = 0;
  unsigned helpersDone = 0;
  bool closed = false;  ///< no helper joins it any more
};

/// The threads that help the calls of ForEachIndex, one call at a time:
/// started by the first call that asks for them and kept, waiting, for the
/// next. Starting and ending 14 threads took a call 0.96 ms (now 0.012 to
/// 0.03 ms), and a scan of a tree of 100,000 files makes 123 calls. A call
/// made while another has the helpers (from another thread, or from within
/// its work) runs on its own thread.
class Helpers {
 public:
  /// Hands the job to up to its wanted helpers, starting those not yet
  /// started; false when another job has them or none could be started.
  bool Offer(Job& job) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (job_ != nullptr) return false;
    for (; started_ < job.helpersWanted; ++started_) {
      try {
        std::thread([this] { Serve(); }).detach();
      } catch (const std::system_error&) {
        break;
      }
    }
    if (started_ == 0) return false;
    job_ = &job;
    ++jobNumber_;
    offered_.notify_all();
    return true;
  }

  /// Waits until each helper that took part in the job is done with it;
  /// called once the caller has found no index left to take.
  void Close(Job& job) {
    std::unique_lock<std::mutex> lock(mutex_);
    job.closed = true;
    finished_.wait(lock, [&] { return job.helpersDone == job.helpersJoined; });
    job_ = nullptr;
  }

 private:
  void Serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::uint64_t served = 0;
    for (;;) {
      offered_.wait(lock, [&] {
        return job_ != nullptr && jobNumber_ != served && !job_->closed &&
               job_->helpersJoined < job_->helpersWanted;
      });
      Job& job = *job_;
      served = jobNumber_;
      ++job.helpersJoined;
      lock.unlock();
      job.TakeIndexes();
      lock.lock();
      ++job.helpersDone;
      finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable offered_;
  std::condition_variable finished_;
  Job* job_ = nullptr;
  std::uint64_t jobNumber_ = 0;
  unsigned started_ = 0;
};

/// Closes a job that helpers took, whether its work ends or throws.
class ClosedAtEnd {
 public:
  ClosedAtEnd(Helpers& helpers, Job& job, bool helped)
      : helpers_(helpers), job_(job), helped_(helped) {}
  ClosedAtEnd(const ClosedAtEnd&) = delete;
  ClosedAtEnd& operator=(const ClosedAtEnd&) = delete;
  ~ClosedAtEnd() {
    if (helped_) helpers_.Close(job_);
  }

 private:
  Helpers& helpers_;
  Job& job_;
  bool helped_;
};

}  // namespace

void ForEachIndex(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t)>& work) {
  // Never ended: its threads wait for work until the process ends.
  static Helpers& helpers = *new Helpers;
  const std::size_t most = std::min<std::size_t>(threads, count);
  Job job(work, count, most > 1 ? static_cast<unsigned>(most - 1) : 0);
  const ClosedAtEnd closed(helpers, job, job.helpersWanted > 0 && helpers.Offer(job));
  job.TakeIndexes();
}

void WriteInOrder(std::size_t count, unsigned threads,
                  const std::function<void(std::size_t, std::string&)>& make, std::ostream& out) {
  constexpr std::size_t kStretch = 4096;
  const std::size_t stretches = std::max(1U, threads);
  const std::size_t round = kStretch * stretches;
  // Two rounds of texts: the one made before is written while the next is
  // made, by whichever thread takes that one more task. Written between
  // rounds, the calls of ten files of 70 MB took 0.28 s to write, the
  // threads waiting on the writing for most of it.
  std::array<std::vector<std::string>, 2> texts{std::vector<std::string>(stretches),
                                                std::vector<std::string>(stretches)};
  const auto write = [&out](const std::vector<std::string>& roundTexts) {
    for (const std::string& text : roundTexts) {
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
  };
  std::size_t made = 0;  ///< rounds made so far
  for (std::size_t first = 0; first < count; first += round, ++made) {
    std::vector<std::string>& making = texts[made % 2];
    const std::vector<std::string>& writing = texts[(made + 1) % 2];
    // Task 0, handed out first, writes; each other one makes a stretch.
    ForEachIndex(stretches + 1, threads, [&](std::size_t task) {
      if (task == 0) {
        if (made > 0) write(writing);
        return;
      }
      std::string& text = making[task - 1];
      text.clear();
      const std::size_t begin = std::min(count, first + (task - 1) * kStretch);
      const std::size_t end = std::min(count, begin + kStretch);
      for (std::size_t i = begin; i < end; ++i) make(i, text);
    });
  }
  if (made > 0) write(texts[(made - 1) % 2]);
}

}  // namespace karvo::scan
