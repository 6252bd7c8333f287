#include "scan/resolver.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "scan/external_names.h"
#include "scan/freed_memory.h"
#include "scan/merge_runs.h"
#include "scan/parallel.h"
#include "scan/rules.h"

namespace karvo::scan {

namespace {

/// The item i of a scan's own stretch of a list, from first, size long.
template <typename T>
T& InStretch(T* first, std::size_t size, std::size_t i) {
  if (i >= size) throw std::out_of_range("no such item in the scan's stretch");
  return first[i];
}

/// What making the graph reads of a scan once its files, includes and
/// findings are in the graph: views of its packed lists, and the store
/// they stand in (the scan's, taken from a scan the graph owns, which can
/// then go, or shared with one it leaves as it is).
struct ScanReading {
  PackedView<Blocks> blocks;
  PackedView<RawCalls> calls;
  PackedView<CallNames> callNames;
  PackedView<Decidings> deciding;
  std::shared_ptr<PackedStore> store;

  static ScanReading Of(const FileScan& scan, std::shared_ptr<PackedStore> store) {
    return {PackedView(scan.blocks), PackedView(scan.calls), PackedView(scan.callNames),
            PackedView(scan.deciding), std::move(store)};
  }
};

/// A file scan that the graph takes in, with where its files and its
/// procedure blocks stand in the graph: its own stretch of each of two
/// lists that hold the same for every scan, one scan after the other (a
/// list of its own for each of the 100,000 scans of a tree took a block of
/// the heap each). 80 bytes a scan: with a pointer to its scan, and a
/// stretch as a pointer and a size each, 96.
struct KeptScan {
  /// Its place among the scans given.
  std::uint32_t given = 0;
  std::uint32_t files = 0;   ///< its records of files
  std::uint32_t blocks = 0;  ///< its blocks
  std::uint32_t* fileIndexes = nullptr;
  OptionalIndex* procedureOfBlocks = nullptr;
  ScanReading reading;

  /// By the scan's own file index: the file's in the graph.
  std::uint32_t& FileIndex(std::size_t file) const { return InStretch(fileIndexes, files, file); }
  /// By block: the procedure it stands in, its own or the nearest around it.
  OptionalIndex& ProcedureOf(std::size_t block) const {
    return InStretch(procedureOfBlocks, blocks, block);
  }
};
static_assert(sizeof(KeptScan) == 80);

/// By path, what visit(i, add) adds with add(path, value) for every i below
/// count, each path's values in the order of i and of the adds. Gathered
/// side by side, a stretch of indexes into a map of its own, then joined in
/// order: the paths of the members read in a tree of 100,000 files, written
/// by the threads that read them, kept one thread waiting on the memory of
/// each (grouping the 24,789 records of the members took 0.008 to 0.015 s,
/// now 0.003 to 0.004 s).
template <typename Value, typename Visit>
std::map<std::string_view, std::vector<Value>> GroupByPath(std::size_t count, unsigned threads,
                                                           const Visit& visit) {
  using Groups = std::map<std::string_view, std::vector<Value>>;
  constexpr std::size_t kStretch = 1024;
  std::vector<Groups> groupsOf((count + kStretch - 1) / kStretch);
  ForEachIndex(groupsOf.size(), threads, [&](std::size_t s) {
    Groups& groups = groupsOf[s];
    const auto add = [&](std::string_view path, const Value& value) {
      groups[path].push_back(value);
    };
    for (std::size_t i = s * kStretch; i < std::min(count, (s + 1) * kStretch); ++i) visit(i, add);
  });
  Groups joined;
  for (const Groups& groups : groupsOf) {
    for (const auto& [path, values] : groups) {
      std::vector<Value>& all = joined[path];
      all.insert(all.end(), values.begin(), values.end());
    }
  }
  return joined;
}

/// Which scans make files of their own: a scan is left out when a scan that
/// is kept read its file in place as a member. The scans are decided last
/// path first, so that of files that include each other the first path is
/// the one kept.
std::vector<bool> ScansToKeep(const std::vector<const FileScan*>& scans, unsigned threads) {
  const std::map<std::string_view, std::vector<std::size_t>> readersOf =
      GroupByPath<std::size_t>(scans.size(), threads, [&](std::size_t i, const auto& add) {
        for (std::size_t f = 1; f < scans[i]->files.size(); ++f) add(scans[i]->files[f].path, i);
      });
  // The readers of each scan's file are looked up side by side: each
  // lookup waits on the memory of the scan's path (0.017 to 0.029 s over
  // the 100,000 scans of a tree, one after the other).
  std::vector<const std::vector<std::size_t>*> readersOfScan(scans.size(), nullptr);
  if (!readersOf.empty()) {
    ForEachInStretches(scans.size(), threads, [&](std::size_t i) {
      if (scans[i]->files.empty()) return;
      const auto readers = readersOf.find(scans[i]->files[0].path);
      if (readers != readersOf.end()) readersOfScan[i] = &readers->second;
    });
  }
  std::vector<bool> kept(scans.size(), true);
  for (std::size_t i = scans.size(); i-- > 0;) {
    if (scans[i]->files.empty()) {
      kept[i] = false;
    } else if (const std::vector<std::size_t>* readers = readersOfScan[i]) {
      kept[i] = std::none_of(readers->begin(), readers->end(),
                             [&](std::size_t j) { return j != i && kept[j]; });
    }
  }
  return kept;
}

std::string PathAndLine(const Location& at, const std::vector<FileRecord>& files) {
  return files.at(at.file).path + ":" + std::to_string(at.line);
}

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

/// By procedure, the procedures it calls (or that call it), each once, in
/// id order. They stand in one list, those of a procedure from first_[id]
/// to first_[id + 1]: a list per procedure took 166,586 of them, for a tree
/// of 100,000 files, and as many again for the callers.
class Adjacency {
 public:
  /// The procedures one procedure is joined to.
  class Row {
   public:
    Row(const std::uint32_t* begin, const std::uint32_t* end) : begin_(begin), end_(end) {}
    const std::uint32_t* begin() const { return begin_; }
    const std::uint32_t* end() const { return end_; }
    std::size_t size() const { return static_cast<std::size_t>(end_ - begin_); }
    std::uint32_t operator[](std::size_t i) const { return begin_[i]; }

   private:
    const std::uint32_t* begin_;
    const std::uint32_t* end_;
  };

  /// The edges given as (from, to), in any order and any number of times.
  Adjacency(std::size_t procedures,
            const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges)
      : first_(procedures + 1, 0), to_(edges.size()) {
    for (const auto& edge : edges) ++first_[edge.first + 1];
    std::partial_sum(first_.begin(), first_.end(), first_.begin());
    std::vector<std::size_t> next(first_.begin(), first_.end() - 1);
    for (const auto& edge : edges) to_[next[edge.first]++] = edge.second;
    KeepEachOnceInOrder();
  }

  std::size_t size() const { return first_.size() - 1; }
  Row operator[](std::uint32_t id) const {
    return Row(to_.data() + first_[id], to_.data() + first_[id + 1]);
  }

  /// The same edges the other way round.
  Adjacency Reversed() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    edges.reserve(to_.size());
    for (std::uint32_t from = 0; from < size(); ++from) {
      for (const std::uint32_t to : (*this)[from]) edges.emplace_back(to, from);
    }
    return Adjacency(size(), edges);
  }

 private:
  /// Sorts each row and leaves each procedure in it once.
  void KeepEachOnceInOrder() {
    std::size_t kept = 0;
    for (std::size_t id = 0; id < size(); ++id) {
      const auto begin = to_.begin() + static_cast<std::ptrdiff_t>(first_[id]);
      const auto end = to_.begin() + static_cast<std::ptrdiff_t>(first_[id + 1]);
      std::sort(begin, end);
      first_[id] = kept;
      kept = static_cast<std::size_t>(
          std::unique_copy(begin, end, to_.begin() + static_cast<std::ptrdiff_t>(kept)) -
          to_.begin());
    }
    first_.back() = kept;
    to_.resize(kept);
  }

  std::vector<std::size_t> first_;
  std::vector<std::uint32_t> to_;
};

/// A cycle of calls through each procedure of a strongly connected component
/// of the call graph, found through the component's hub, its first
/// procedure: the shortest way from the procedure to the hub, then from the
/// hub back, with every loop on that way cut out. Two breadth-first walks
/// per component make it, then each cycle costs its length: 100,000
/// procedures calling each other at random resolve in under a second, where
/// a shortest cycle for each, one walk of the component each, took over
/// five minutes.
class CycleWays {
 public:
  CycleWays(const Adjacency& callees, const std::vector<std::uint32_t>& component)
      : callees_(callees),
        component_(component),
        hub_(callees.size(), kNone),
        fromHub_(callees.size(), kNone),
        towardHub_(callees.size(), kNone),
        closingCaller_(callees.size(), kNone),
        placeOnWay_(callees.size(), kNone) {
    const Adjacency callers = callees.Reversed();
    std::vector<std::uint32_t> hubOfComponent(callees.size(), kNone);
    std::vector<std::uint32_t> sizeOf(callees.size(), 0);
    for (const std::uint32_t c : component) ++sizeOf[c];
    for (std::uint32_t id = 0; id < callees.size(); ++id) {
      // A procedure alone in its component is on no cycle: most are, and
      // their walks took most of the time of a tree of 100,000 files.
      if (sizeOf[component[id]] == 1) continue;
      std::uint32_t& hub = hubOfComponent[component[id]];
      if (hub == kNone) {
        hub = id;
        const std::vector<std::uint32_t> reached = BreadthFirst(hub, callees, fromHub_);
        BreadthFirst(hub, callers, towardHub_);
        closingCaller_[hub] = NearestCaller(hub, reached);
      }
      hub_[id] = hub;
    }
  }

  /// The procedures of a cycle from the procedure back to it, the first and
  /// the last being the procedure; empty when it is on none.
  std::vector<std::uint32_t> CycleThrough(std::uint32_t procedure) {
    const std::uint32_t hub = hub_[procedure];
    if (hub == kNone) return {};
    std::vector<std::uint32_t> way;
    if (procedure == hub) {
      if (closingCaller_[hub] == kNone) return {};
      way = WayFromHub(closingCaller_[hub]);
    } else {
      for (std::uint32_t node = procedure; node != hub; node = towardHub_[node]) {
        way.push_back(node);
      }
      const std::vector<std::uint32_t> back = WayFromHub(procedure);
      way.insert(way.end(), back.begin(), back.end() - 1);
    }
    CutLoops(way);
    way.push_back(procedure);
    return way;
  }

 private:
  /// Walks the edges breadth first from the hub within its component,
  /// noting for each procedure reached the one it was reached from; the
  /// procedures in the order reached.
  std::vector<std::uint32_t> BreadthFirst(std::uint32_t hub, const Adjacency& edges,
                                          std::vector<std::uint32_t>& reachedFrom) const {
    std::vector<std::uint32_t> reached{hub};
    for (std::size_t next = 0; next < reached.size(); ++next) {
      for (const std::uint32_t to : edges[reached[next]]) {
        if (to == hub || component_[to] != component_[hub] || reachedFrom[to] != kNone) continue;
        reachedFrom[to] = reached[next];
        reached.push_back(to);
      }
    }
    return reached;
  }

  /// Of the procedures that call the hub, the one the hub reaches soonest.
  std::uint32_t NearestCaller(std::uint32_t hub, const std::vector<std::uint32_t>& reached) const {
    for (const std::uint32_t node : reached) {
      const Adjacency::Row calls = callees_[node];
      if (std::binary_search(calls.begin(), calls.end(), hub)) return node;
    }
    return kNone;
  }

  /// The shortest way from the procedure's hub to it, both included.
  std::vector<std::uint32_t> WayFromHub(std::uint32_t procedure) const {
    std::vector<std::uint32_t> way;
    for (std::uint32_t node = procedure; node != hub_[procedure]; node = fromHub_[node]) {
      way.push_back(node);
    }
    way.push_back(hub_[procedure]);
    std::reverse(way.begin(), way.end());
    return way;
  }

  /// Where a procedure comes again, what lies between its two places goes.
  /// The places are kept by procedure in a list of them all, left empty
  /// again after each way: the 20,451 cycles of a tree of 100,000 files, of
  /// a hundred procedures each, took 0.2 s with a hash map per way.
  void CutLoops(std::vector<std::uint32_t>& way) {
    std::size_t kept = 0;
    for (const std::uint32_t node : way) {
      const std::uint32_t place = placeOnWay_[node];
      if (place != kNone) {
        for (std::size_t k = place + 1; k < kept; ++k) placeOnWay_[way[k]] = kNone;
        kept = place + 1;
        continue;
      }
      placeOnWay_[node] = static_cast<std::uint32_t>(kept);
      way[kept++] = node;
    }
    way.resize(kept);
    for (const std::uint32_t node : way) placeOnWay_[node] = kNone;
  }

  const Adjacency& callees_;
  const std::vector<std::uint32_t>& component_;
  std::vector<std::uint32_t> hub_;
  std::vector<std::uint32_t> fromHub_;
  std::vector<std::uint32_t> towardHub_;
  /// For a hub: the caller of it that closes its shortest cycle.
  std::vector<std::uint32_t> closingCaller_;
  /// For CutLoops: by procedure, its place on the way being cut, or kNone.
  std::vector<std::uint32_t> placeOnWay_;
};

/// Lets go of the scans side by side: one after the other, the 100,000
/// scans of a tree took 0.1 s. Each gives up every block it holds here:
/// assigned an empty scan, each kept the text of its call names, which went
/// one after the other with the list (0.02 to 0.03 s).
void LetGoOfScanList(std::vector<FileScan>& scans, unsigned threads) {
  ForEachInStretches(
      scans.size(), threads, [&](std::size_t i) { LetGo(scans[i]); },
      FilesAStretch(scans.size(), threads));
  LetGoOfRoom(scans, threads);
}

/// Builds the graph from the kept scans, one step after the other, each
/// reading what the ones before it made.
class GraphBuilder {
 public:
  /// With owned, the scans given are those it holds: each is let go once
  /// its files, includes and findings are in the graph, its reading taken
  /// by its kept scan, and that once its calls are resolved, so that the
  /// scans, their reading and the graph are not all held at once.
  GraphBuilder(const std::vector<const FileScan*>& scans, unsigned threads,
               std::vector<FileScan>* owned, GraphFindings findings)
      : given_(scans), owned_(owned), threads_(threads), findings_(findings) {
    const std::vector<bool> kept = ScansToKeep(scans, threads);
    ReserveProvided(scans_, static_cast<std::size_t>(std::count(kept.begin(), kept.end(), true)),
                    threads);
    for (std::size_t i = 0; i < scans.size(); ++i) {
      if (!kept[i]) continue;
      scans_.emplace_back();
      scans_.back().given = static_cast<std::uint32_t>(i);
    }
  }

  Graph Build() {
    MergeFiles();
    TakeReadings();
    MergeIncludes();
    if (findings_ == GraphFindings::kMade) MergeReadingFindings();
    LetGoOfGivenScans();
    MakeProcedures();
    CollectExternalNames();
    ResolveCalls();
    LetGoOfScans();
    if (findings_ == GraphFindings::kMade) AddGraphFindings();
    return std::move(graph_);
  }

 private:
  /// Nothing reads the scans and the tables made of them once their calls,
  /// includes and findings are in the graph. Let go before the graph's own
  /// findings are made, when the graph holds the most: the language
  /// server's index of 100,000 files peaked 8 MiB higher with them.
  void LetGoOfScans() {
    scans_ = std::vector<KeptScan>();
    fileIndexes_ = std::vector<std::uint32_t>();
    procedureOfBlocks_ = std::vector<OptionalIndex>();
    externalNames_ = ExternalNames(0);
  }

  /// The findings of the calls and the procedures, and those of reading
  /// merged before them, in order. The cycles come first: the tables that
  /// find them, 4.8 MiB for 100,000 files, are let go before the other
  /// findings are made (the language server's index of them peaked 2 to 3
  /// MiB higher when the cycles came last).
  void AddGraphFindings() {
    ReserveGraphFindings();
    AddCycleFindings(graph_.findings);
    AddCallFindings();
    AddUnusedProcedureFindings(graph_.findings);
    SortFindings();
  }

  /// Each kept scan takes the reading of its scan: moved out of one the
  /// graph owns, shared with one it does not.
  void TakeReadings() {
    ForEachInStretches(
        scans_.size(), threads_,
        [&](std::size_t k) {
          KeptScan& kept = scans_[k];
          if (owned_ != nullptr) {
            FileScan& scan = (*owned_)[kept.given];
            kept.reading = ScanReading::Of(scan, std::move(scan.store));
          } else {
            kept.reading = ScanReading::Of(ScanOf(kept), ScanOf(kept).store);
          }
        },
        FilesAStretch(scans_.size(), threads_));
  }

  /// The scans the graph owns go once their files, includes and findings
  /// are in the graph and their readings taken, before the procedures are
  /// made: held to the end, their list alone (192 bytes a scan) stood in
  /// the peak, and a tree of 100,000 files peaked at 109.7 MiB, not 96.7.
  void LetGoOfGivenScans() {
    if (owned_ == nullptr) return;
    given_ = std::vector<const FileScan*>();
    LetGoOfScanList(*owned_, threads_);
  }

  /// The scan given of a kept scan, until the scans the graph owns go.
  const FileScan& ScanOf(const KeptScan& kept) const { return *given_.at(kept.given); }

  /// A procedure block of a scan, at its place in the graph.
  struct Reading {
    Location at;
    const KeptScan* kept = nullptr;
    std::uint32_t block = 0;
    OptionalIndex* id = nullptr;  ///< the block's in KeptScan::procedureOfBlocks
  };

  /// One list of files in byte order of their paths, each path once, its
  /// first record kept. The files named for the scan come in that order
  /// already: only the members read in place are sorted, then merged with
  /// them, and each record learns its file's index from the merge rather
  /// than from a search. The records of scans the graph owns are moved
  /// into it, not copied: a path each, for the 100,000 files of a tree.
  /// The records are gathered, and the files put in their places, side by
  /// side: one after the other, waiting on the memory of each scan and each
  /// path, that took 0.018 s of the 0.032 s of a tree, now 0.010 to 0.012 s.
  void MergeFiles() {
    struct Record {
      const FileRecord* file = nullptr;
      std::uint32_t* index = nullptr;  ///< its place in KeptScan::fileIndexes
      std::size_t order = 0;           ///< among the records of all scans, in turn
      FileRecord* owned = nullptr;     ///< the same record, where the graph owns its scan
    };
    const std::size_t stretches = StretchesOfScans();
    std::vector<std::size_t> firstFileOf(stretches + 1, 0);
    ForEachIndex(stretches, threads_, [&](std::size_t s) {
      for (auto [k, end] = StretchOfScans(s); k < end; ++k) {
        firstFileOf[s + 1] += ScanOf(scans_[k]).files.size();
      }
    });
    std::partial_sum(firstFileOf.begin(), firstFileOf.end(), firstFileOf.begin());
    fileIndexes_.resize(firstFileOf.back());
    // Every scan kept has its file (ScansToKeep leaves out one without),
    // first among its records; the others are members read in place.
    std::vector<Record> named(scans_.size());
    std::vector<Record> members(firstFileOf.back() - scans_.size());
    ForEachIndex(stretches, threads_, [&](std::size_t s) {
      auto [k, end] = StretchOfScans(s);
      std::size_t order = firstFileOf[s];
      std::size_t member = order - k;
      for (; k < end; ++k) {
        KeptScan& kept = scans_[k];
        const std::vector<FileRecord>& files = ScanOf(kept).files;
        kept.fileIndexes = fileIndexes_.data() + order;
        kept.files = static_cast<std::uint32_t>(files.size());
        std::vector<FileRecord>* owned = owned_ != nullptr ? &(*owned_)[kept.given].files : nullptr;
        for (std::size_t f = 0; f < files.size(); ++f, ++order) {
          const Record record{&files[f], &kept.FileIndex(f), order,
                              owned != nullptr ? &(*owned)[f] : nullptr};
          (f == 0 ? named[k] : members[member++]) = record;
        }
      }
    });
    const auto before = [](const Record& a, const Record& b) {
      return std::tie(a.file->path, a.order) < std::tie(b.file->path, b.order);
    };
    if (!IsSortedSideBySide(named, before)) std::sort(named.begin(), named.end(), before);
    // A few members are read by many files: grouped by path, in turn, their
    // records come in order without sorting thousands of copies of a few
    // paths (24,789 records of 10 members in a tree took 0.009 to 0.017 s).
    const std::map<std::string_view, std::vector<Record>> membersByPath = GroupByPath<Record>(
        members.size(), threads_,
        [&](std::size_t i, const auto& add) { add(members[i].file->path, members[i]); });
    members.clear();
    for (const auto& [path, group] : membersByPath) {
      members.insert(members.end(), group.begin(), group.end());
    }
    std::vector<Record> records(named.size() + members.size());
    std::merge(named.begin(), named.end(), members.begin(), members.end(), records.begin(), before);
    // By record: how many files there are up to it, its own among them
    // where its path is new. Told for every record before one is moved.
    std::vector<std::uint32_t> filesTo(records.size());
    ForEachInStretches(records.size(), threads_, [&](std::size_t i) {
      filesTo[i] = i == 0 || records[i].file->path != records[i - 1].file->path;
    });
    std::partial_sum(filesTo.begin(), filesTo.end(), filesTo.begin());
    ResizeProvided(graph_.files, filesTo.empty() ? 0 : filesTo.back(), threads_);
    ForEachInStretches(records.size(), threads_, [&](std::size_t i) {
      const Record& record = records[i];
      const std::uint32_t index = filesTo[i] - 1;
      *record.index = index;
      if (i > 0 && filesTo[i - 1] == filesTo[i]) return;
      if (record.owned != nullptr) {
        graph_.files[index] = std::move(*record.owned);
      } else {
        graph_.files[index] = *record.file;
      }
    });
  }

  /// The scans are gathered side by side in stretches of this many.
  static constexpr std::size_t kScansAStretch = 1024;
  std::size_t StretchesOfScans() const {
    return (scans_.size() + kScansAStretch - 1) / kScansAStretch;
  }
  /// The scans of stretch s: from the first to the end.
  std::pair<std::size_t, std::size_t> StretchOfScans(std::size_t s) const {
    return {s * kScansAStretch, std::min(scans_.size(), (s + 1) * kScansAStretch)};
  }

  static Location InGraph(const KeptScan& kept, Location at) {
    at.file = kept.FileIndex(at.file);
    return at;
  }

  /// A procedure per procedure block, in the order of their places; a member
  /// read in several places gives its procedures once, from its first
  /// reading. Each block then knows the procedure it stands in, its own or
  /// the nearest around it (KeptScan::ProcedureOf), for the calls in it.
  void MakeProcedures() {
    std::size_t blockCount = 0;
    for (const KeptScan& kept : scans_) blockCount += kept.reading.blocks.List().size();
    ResizeProvided(procedureOfBlocks_, blockCount, threads_);
    blockCount = 0;
    for (KeptScan& kept : scans_) {
      kept.procedureOfBlocks = procedureOfBlocks_.data() + blockCount;
      kept.blocks = static_cast<std::uint32_t>(kept.reading.blocks.List().size());
      blockCount += kept.blocks;
    }
    // The procedure blocks are gathered side by side, in stretches of the
    // scans: one after the other, the 166,586 of a tree took 0.015 s.
    std::vector<Reading> readings;
    AppendInParallel(
        readings, StretchesOfScans(),
        [&](std::size_t i) {
          std::size_t count = 0;
          for (auto [k, end] = StretchOfScans(i); k < end; ++k) {
            for (const Block& block : scans_[k].reading.blocks.List()) {
              count += block.kind == BlockKind::kProcedure ? 1 : 0;
            }
          }
          return count;
        },
        [&](std::size_t i, auto out) {
          for (auto [k, end] = StretchOfScans(i); k < end; ++k) {
            KeptScan& kept = scans_[k];
            std::uint32_t b = 0;
            for (const Block& block : kept.reading.blocks.List()) {
              if (block.kind == BlockKind::kProcedure) {
                *out++ = {InGraph(kept, block.at), &kept, b, &kept.ProcedureOf(b)};
              }
              ++b;
            }
          }
        });
    const auto byPlace = [](const Reading& a, const Reading& b) { return a.at < b.at; };
    if (!IsSortedSideBySide(readings, byPlace)) {
      std::stable_sort(readings.begin(), readings.end(), byPlace);
    }
    std::vector<const Reading*> firsts;
    for (const Reading& reading : readings) {
      if (firsts.empty() || !(firsts.back()->at == reading.at)) firsts.push_back(&reading);
      *reading.id = static_cast<std::uint32_t>(firsts.size() - 1);
    }
    // Made side by side: reading the blocks of 100,000 scans, one after the
    // other, took 0.04 s.
    ResizeProvided(graph_.procedures, firsts.size(), threads_);
    ForEachIndex(StretchesOfScans(), threads_, [&](std::size_t s) {
      std::vector<BlockKind> kinds;
      for (auto [k, end] = StretchOfScans(s); k < end; ++k) {
        MakeProceduresOf(scans_[k], firsts, kinds);
      }
    });
    AddNamesOfLaterReadings(readings, firsts);
  }

  /// Whether the reading is the first of its procedure: the one that makes it.
  static bool FirstReading(const std::vector<const Reading*>& firsts, const KeptScan& kept,
                           std::uint32_t block) {
    const Reading& first = *firsts.at(*kept.ProcedureOf(block));
    return first.kept == &kept && first.block == block;
  }

  /// Makes the procedures whose first reading is in the scan, and notes in
  /// each block of the scan the procedure it stands in. The blocks are read
  /// in turn, each after its parent; kinds holds those read.
  void MakeProceduresOf(KeptScan& kept, const std::vector<const Reading*>& firsts,
                        std::vector<BlockKind>& kinds) {
    kinds.clear();
    std::uint32_t b = 0;
    for (const Block& block : kept.reading.blocks.List()) {
      kinds.push_back(block.kind);
      const std::optional<std::uint32_t> around = ProcedureAround(kept, block.parent);
      if (block.kind != BlockKind::kProcedure) {
        kept.ProcedureOf(b) = around;
      } else if (FirstReading(firsts, kept, b)) {
        const bool external = !block.parent || kinds.at(*block.parent) == BlockKind::kPackage;
        graph_.procedures[*kept.ProcedureOf(b)] = MakeProcedure(kept, block, around, external);
      }
      ++b;
    }
  }

  /// A member's text is joined in place wherever it is included, so an
  /// ENTRY read after a later reading of a procedure names that reading:
  /// the procedure carries the names every reading of it gave it, so that
  /// each call resolved to it names one of its names. Only a later reading
  /// can give a name the first did not: only the scans that hold one are
  /// read again, in their order, so that each procedure takes the names of
  /// its readings in the order of the readings.
  void AddNamesOfLaterReadings(const std::vector<Reading>& readings,
                               const std::vector<const Reading*>& firsts) {
    std::vector<const KeptScan*> readAgain;
    for (const Reading& reading : readings) {
      if (firsts[**reading.id] != &reading) readAgain.push_back(reading.kept);
    }
    // The scans stand in their order in one list.
    std::sort(readAgain.begin(), readAgain.end());
    readAgain.erase(std::unique(readAgain.begin(), readAgain.end()), readAgain.end());
    for (const KeptScan* kept : readAgain) {
      std::uint32_t b = 0;
      for (const Block& block : kept->reading.blocks.List()) {
        if (block.kind == BlockKind::kProcedure && !FirstReading(firsts, *kept, b)) {
          AddNamesOfReading(*kept, block, graph_.procedures[*kept->ProcedureOf(b)]);
        }
        ++b;
      }
    }
  }

  static void AddNamesOfReading(const KeptScan& kept, const Block& block, Procedure& procedure) {
    for (std::size_t n = 1; n < block.names.size(); ++n) {
      const Entry entry{block.names[n].name, InGraph(kept, block.names[n].at)};
      const bool known =
          std::any_of(procedure.entries.begin(), procedure.entries.end(),
                      [&](const Entry& e) { return e.name == entry.name && e.at == entry.at; });
      if (!known) procedure.entries.push_back(entry);
    }
  }

  static Procedure MakeProcedure(const KeptScan& kept, const Block& block,
                                 std::optional<std::uint32_t> parent, bool external) {
    Procedure procedure;
    if (!block.names.empty()) procedure.name = block.names.front().name;
    for (std::size_t n = 1; n < block.names.size(); ++n) {
      procedure.entries.push_back(Entry{block.names[n].name, InGraph(kept, block.names[n].at)});
    }
    procedure.at = InGraph(kept, block.at);
    procedure.endLine = block.endLine;
    procedure.parent = parent;
    procedure.external = external;
    procedure.main = block.main;
    procedure.form = block.form;
    procedure.form.keyword = InGraph(kept, block.form.keyword);
    return procedure;
  }

  /// The procedure the block stands in, its own or the nearest around it,
  /// once MakeProcedures has noted it; none outside every procedure.
  static std::optional<std::uint32_t> ProcedureAround(const KeptScan& kept,
                                                      std::optional<std::uint32_t> block) {
    if (!block) return std::nullopt;
    return kept.ProcedureOf(*block);
  }

  /// The names of the external procedures and their entries; the first
  /// declaration of a name, in file then text order, is the one calls reach.
  void CollectExternalNames() {
    std::vector<std::tuple<Location, std::string_view, std::uint32_t>> declarations;
    for (std::uint32_t id = 0; id < graph_.procedures.size(); ++id) {
      const Procedure& procedure = graph_.procedures[id];
      if (!procedure.external) continue;
      declarations.emplace_back(procedure.at, procedure.name, id);
      for (const Entry& entry : procedure.entries) {
        declarations.emplace_back(entry.at, entry.name, id);
      }
    }
    // The procedures come in the order of their places, each with its
    // entries after it: most lists are in order already (sorting the
    // 100,282 of a tree of 100,000 files again took 0.007 to 0.011 s).
    if (!std::is_sorted(declarations.begin(), declarations.end())) {
      std::sort(declarations.begin(), declarations.end());
    }
    externalNames_ = ExternalNames(declarations.size());
    for (auto& [at, name, id] : declarations) {
      const auto [first, inserted] = externalNames_.TryAdd(name, ExternalName{id, at});
      if (inserted || first->procedure == id || findings_ == GraphFindings::kLeftOut) {
        continue;
      }
      graph_.findings.push_back(MakeFinding(RuleId::kDuplicateExternal, at,
                                            "external name " + std::string(name) +
                                                " is declared again; calls reach the one at " +
                                                PathAndLine(first->at, graph_.files),
                                            std::string(name)));
    }
  }

  /// The scans' calls are resolved side by side, each part of the scans
  /// into a list of its own, then joined in order. A scan the graph owns
  /// gives up its raw calls once resolved, and its reading after, so that
  /// they and its call sites are not all held at once: over ten files of 70
  /// MB, the 184 MB of call sites once came on top of 119 MB of raw calls
  /// and 52 MB of blocks, read and not yet packed.
  void ResolveCalls() {
    std::size_t rawCalls = 0;
    for (const KeptScan& kept : scans_) rawCalls += kept.reading.calls.List().size();
    const std::vector<std::size_t> firstOf = PartsOfScans();
    std::vector<std::vector<CallSite>> sitesOf(firstOf.size() - 1);
    std::vector<NameList> namesOf(sitesOf.size());
    ForEachIndex(sitesOf.size(), threads_, [&](std::size_t part) {
      std::vector<CallSite>& sites = sitesOf[part];
      PartResolution resolution;
      const std::size_t first = firstOf[part];
      const std::size_t end = firstOf[part + 1];
      // Room for every raw call, made at once: half of them give no call
      // site, and the room they leave is never written, so that a block
      // the system maps on its own takes no memory for it. Counting the
      // call sites first resolved every call twice.
      std::size_t rawCallsOfPart = 0;
      for (std::size_t i = first; i < end; ++i)
        rawCallsOfPart += scans_[i].reading.calls.List().size();
      sites.reserve(rawCallsOfPart);
      for (std::size_t i = first; i < end; ++i) ResolveInto(scans_[i], sites, resolution);
      namesOf[part] = std::move(resolution.names).TakeNames();
      namesOf[part].ShrinkToFit();
    });
    // Giving the memory back walks the heaps: over the 100,000 small files
    // of a tree, whose 1.24 million raw calls took 26 MB as they were read,
    // that took 0.025 s and gave 3 MiB.
    constexpr std::size_t kWorthReturning = std::size_t{64} << 20;
    if (owned_ != nullptr && rawCalls * sizeof(RawCall) >= kWorthReturning) ReturnFreedMemory();
    JoinNames(namesOf, sitesOf);
    JoinInOrder(sitesOf, graph_.calls);
    const auto key = [&](const CallSite& c) {
      return std::make_tuple(c.at, c.caller, graph_.NameOf(c), c.kind, c.resolution, c.basis,
                             c.target, c.targetAt);
    };
    SortUnique(graph_.calls, key);
  }

  /// By call name of a scan: the external name of the set it names, or null.
  using InSet = std::vector<const ExternalName*>;

  /// What resolving a part of the scans holds: the names of the part's
  /// call sites as they are placed, each once, numbered in the part (held
  /// by every part until they are joined, a name for each file that calls
  /// it took 9.6 MB over a tree of 100,000 files), and, by call name of the
  /// scan being resolved, what each name is, looked up once for all the
  /// calls of that name (a name is called again and again: the 2.29 million
  /// call sites of ten files of 70 MB, by a few thousand names).
  struct PartResolution {
    NameTable names;
    /// The scan's call name, read once.
    std::vector<std::string_view> ofScan;
    /// Its number among names, kNone until a call site takes it.
    std::vector<std::uint32_t> numberOf;
    /// What it names in the set.
    InSet inSet;
    /// The scan's deciding declarations, read once.
    std::vector<Declaration> deciding;

    void Begin(const ScanReading& reading, const ExternalNames& externalNames) {
      const CallNames names = reading.callNames.List();
      ofScan.assign(names.begin(), names.end());
      numberOf.assign(ofScan.size(), kNone);
      inSet.clear();
      for (const std::string_view name : ofScan) inSet.push_back(externalNames.Find(name));
      const Decidings declarations = reading.deciding.List();
      deciding.assign(declarations.begin(), declarations.end());
    }
    std::uint32_t NumberOf(std::uint32_t name) {
      std::uint32_t& number = numberOf.at(name);
      if (number == kNone) number = names.Add(ofScan[name]).first;
      return number;
    }
  };

  /// The names of the parts, each once, as the graph's: the call sites of
  /// each part are renumbered to them side by side. Most names are called
  /// from many files: over a tree of 100,000 files, the 332,774 names of
  /// the files' call sites are 78,579 names.
  void JoinNames(std::vector<NameList>& namesOf, std::vector<std::vector<CallSite>>& sitesOf) {
    NameTable names;
    std::vector<std::vector<std::uint32_t>> numberOf(namesOf.size());
    for (std::size_t part = 0; part < namesOf.size(); ++part) {
      numberOf[part].resize(namesOf[part].size());
      for (std::size_t n = 0; n < namesOf[part].size(); ++n) {
        numberOf[part][n] = names.Add(namesOf[part][n]).first;
      }
      LetGo(namesOf[part]);
    }
    ForEachIndex(sitesOf.size(), threads_, [&](std::size_t part) {
      for (CallSite& site : sitesOf[part]) site.name = numberOf[part][site.name];
    });
    graph_.callNames = std::move(names).TakeNames();
  }

  /// Where each part of the scans begins, and where the last ends: runs of
  /// scans of at least kPartRawCalls raw calls, so that a large scan is a
  /// part of its own and thousands of small ones are not a list each. The
  /// call sites of such a part (a third to a half of its raw calls, of 80
  /// bytes) take a block the system maps on its own and takes back once
  /// they are joined; those of the 100,000 files of a tree, in parts of
  /// 4,096 raw calls, stayed in the heaps beside the graph's (291 MiB at the
  /// peak, against 264 MiB).
  std::vector<std::size_t> PartsOfScans() const {
    constexpr std::size_t kPartRawCalls = 16384;
    std::vector<std::size_t> firstOf{0};
    std::size_t rawCalls = 0;
    for (std::size_t i = 0; i < scans_.size(); ++i) {
      rawCalls += scans_[i].reading.calls.List().size();
      if (rawCalls >= kPartRawCalls || i + 1 == scans_.size()) {
        firstOf.push_back(i + 1);
        rawCalls = 0;
      }
    }
    return firstOf;
  }

  /// Appends the call sites of the scan's raw calls to sites. A scan the
  /// graph owns gives up its reading as it goes.
  void ResolveInto(KeptScan& kept, std::vector<CallSite>& sites, PartResolution& resolution) const {
    resolution.Begin(kept.reading, externalNames_);
    const auto place = [&](const RawCall& raw) {
      if (auto resolved = Resolve(kept, resolution, raw)) {
        sites.push_back(Placed(kept, raw, *resolved, resolution.NumberOf(raw.name)));
      }
    };
    for (const RawCall& raw : kept.reading.calls.List()) place(raw);
    if (owned_ != nullptr) ReleaseReading(kept.reading);
  }

  /// Appends the parts to list in their order, letting each go once moved,
  /// so that the list grows into the room they leave; the room of each is
  /// provided side by side just before it is moved there, and its own given
  /// back side by side once moved (joining the 2.29 million call sites of
  /// ten files of 70 MB took 0.15 to 0.19 s, most of it the system's
  /// providing and taking back the pages one after the other; provided,
  /// 0.07 to 0.085 s; given back too, some 0.02 s less in runs in turn).
  template <typename T>
  void JoinInOrder(std::vector<std::vector<T>>& parts, std::vector<T>& list) const {
    std::size_t size = list.size();
    for (const std::vector<T>& part : parts) size += part.size();
    list.reserve(size);
    for (std::vector<T>& part : parts) {
      ProvideMemory(list.data() + list.size(), part.size() * sizeof(T), threads_);
      std::move(part.begin(), part.end(), std::back_inserter(list));
      LetGoOfRoom(part, threads_);
    }
  }

  /// Nothing reads a scan's reading again once its raw calls are taken.
  /// Its store goes with the last reading that holds it, and with it the
  /// memory of their packed lists, back to the system: the scans of a
  /// stretch of files, read one after the other, are resolved so too.
  static void ReleaseReading(ScanReading& reading) { LetGo(reading); }

  /// Whether pair(list[i], list[i + 1]) holds for some i, looked at side by
  /// side: comparing the paths of 100,000 files waits on the memory of each.
  template <typename T, typename Pair>
  bool SomeNeighbours(const std::vector<T>& list, const Pair& pair) const {
    std::atomic<bool> found{false};
    ForEachInStretches(list.empty() ? 0 : list.size() - 1, threads_, [&](std::size_t i) {
      if (pair(list[i], list[i + 1])) found.store(true, std::memory_order_relaxed);
    });
    return found;
  }

  /// Whether the list is in the order of before, looked at side by side.
  template <typename T, typename Before>
  bool IsSortedSideBySide(const std::vector<T>& list, const Before& before) const {
    return !SomeNeighbours(list, [&](const T& a, const T& b) { return before(b, a); });
  }

  /// Appends to list, in the order of the parts, what each part gives: the
  /// parts are counted side by side, so that the list grows once to its
  /// size (half of a scan's raw calls give no call site), then filled side
  /// by side, each part into its own stretch.
  template <typename T, typename Count, typename Fill>
  void AppendInParallel(std::vector<T>& list, std::size_t parts, const Count& count,
                        const Fill& fill) const {
    std::vector<std::size_t> firstOf(parts + 1, 0);
    ForEachIndex(parts, threads_, [&](std::size_t i) { firstOf[i + 1] = count(i); });
    std::partial_sum(firstOf.begin(), firstOf.end(), firstOf.begin());
    const std::size_t base = list.size();
    ResizeProvided(list, base + firstOf.back(), threads_);
    ForEachIndex(parts, threads_, [&](std::size_t i) {
      fill(i, list.begin() + static_cast<std::ptrdiff_t>(base + firstOf[i]));
    });
  }

  /// How a raw call resolves, as a call site that holds its resolution,
  /// basis and target and no more (Placed makes the rest), or none for a
  /// function candidate that names no procedure and no declared entry; it
  /// makes no copy of a name.
  std::optional<CallSite> Resolve(const KeptScan& kept, const PartResolution& resolution,
                                  const RawCall& raw) const {
    const InSet& inSet = resolution.inSet;
    const bool candidate = raw.kind == CallKind::kFunction;
    CallSite site;
    if (raw.DynamicForm()) {
      if (candidate) return std::nullopt;
      site.resolution = Resolution::kDynamic;
      return site;
    }
    const Declaration* declaration = InnermostDeclaration(resolution.deciding, raw);
    if (declaration == nullptr) return ResolveInSet(inSet, raw, ExternalBasis::kUndeclared);
    switch (declaration->what) {
      case Declared::kProcedure:
        if (const auto target = kept.ProcedureOf(declaration->block)) {
          site.resolution = Resolution::kInternal;
          site.target = target;
          site.targetAt = InGraph(kept, declaration->at);
          return site;
        }
        return ResolveInSet(inSet, raw, ExternalBasis::kUndeclared);
      case Declared::kEntry:
        return ResolveInSet(inSet, raw, ExternalBasis::kDeclaredEntry);
      case Declared::kBuiltin:
        if (candidate) return std::nullopt;
        site.resolution = Resolution::kExternal;
        site.basis = ExternalBasis::kBuiltin;
        return site;
      case Declared::kEntryVariable:
      case Declared::kVariable:
        break;
    }
    // A name declared as data, or as an entry variable: what it calls is
    // chosen at run time.
    if (candidate) return std::nullopt;
    site.resolution = Resolution::kDynamic;
    return site;
  }

  /// The raw call resolved to the external name of the set it calls, else
  /// external on the basis given; a function candidate that calls nothing of
  /// the set is no call unless it is a declared entry.
  static std::optional<CallSite> ResolveInSet(const InSet& inSet, const RawCall& raw,
                                              ExternalBasis basis) {
    CallSite site;
    if (const ExternalName* external = inSet.at(raw.name)) {
      site.resolution = Resolution::kSet;
      site.target = external->procedure;
      site.targetAt = external->at;
      return site;
    }
    if (raw.kind == CallKind::kFunction && basis != ExternalBasis::kDeclaredEntry) {
      return std::nullopt;
    }
    site.resolution = Resolution::kExternal;
    site.basis = basis;
    return site;
  }

  /// The call site resolved, with the caller, kind and place of the raw
  /// call, and the number of its name.
  static CallSite Placed(const KeptScan& kept, const RawCall& raw, CallSite site,
                         std::uint32_t name) {
    site.caller = ProcedureAround(kept, raw.block);
    site.name = name;
    site.kind = raw.kind;
    site.at = InGraph(kept, raw.At());
    site.form = raw.form;
    return site;
  }

  void MergeIncludes() {
    AppendOfScans(
        graph_.includes, [](auto& scan) -> auto& { return scan.includes; },
        [](const KeptScan& kept, Include include) {
          include.at = InGraph(kept, include.at);
          if (include.file) include.file = kept.FileIndex(*include.file);
          return include;
        });
    const auto key = [](const Include& i) { return std::tie(i.at, i.member, i.kind, i.file); };
    SortUnique(graph_.includes, key);
  }

  void MergeReadingFindings() {
    AppendOfScans(
        graph_.findings, [](auto& scan) -> auto& { return scan.findings; },
        [](const KeptScan& kept, Finding finding) {
          finding.at = InGraph(kept, finding.at);
          return finding;
        });
  }

  /// Appends to list, in the order of the scans, each item of listOf(scan)
  /// of every scan kept, as place(kept, item) places it in the graph:
  /// moved out of a scan the graph owns, copied from one it does not;
  /// gathered side by side in stretches of the scans (one after the other,
  /// the 24,789 includes of a tree took 0.005 to 0.009 s).
  template <typename T, typename ListOf, typename Place>
  void AppendOfScans(std::vector<T>& list, const ListOf& listOf, const Place& place) const {
    AppendInParallel(
        list, StretchesOfScans(),
        [&](std::size_t s) {
          std::size_t count = 0;
          for (auto [k, end] = StretchOfScans(s); k < end; ++k) {
            count += listOf(ScanOf(scans_[k])).size();
          }
          return count;
        },
        [&](std::size_t s, auto out) {
          for (auto [k, end] = StretchOfScans(s); k < end; ++k) {
            const KeptScan& kept = scans_[k];
            if (owned_ != nullptr) {
              for (T& item : listOf((*owned_)[kept.given])) *out++ = place(kept, std::move(item));
            } else {
              for (const T& item : listOf(ScanOf(kept))) *out++ = place(kept, item);
            }
          }
        });
  }

  /// Room for the findings of the graph, one per external or dynamic call
  /// and at most two a procedure (not called, on a cycle), so that the list
  /// is never moved: grown by doubling, it took 22 MB at the peak of a run
  /// over a 70 MB file, for 15 MB of findings. The room the procedures do
  /// not fill is never written, and takes no memory; their findings made
  /// in a list of their own first and moved over took 5 MB beside the
  /// graph at the peak of the language server's index of 100,000 files.
  void ReserveGraphFindings() {
    const auto callFindings = std::count_if(graph_.calls.begin(), graph_.calls.end(), GivesFinding);
    graph_.findings.reserve(graph_.findings.size() + static_cast<std::size_t>(callFindings) +
                            2 * graph_.procedures.size());
  }

  /// A finding per external or dynamic call, in the calls' order, made
  /// side by side in stretches of the calls.
  void AddCallFindings() {
    constexpr std::size_t kStretch = std::size_t{1} << 14;
    const std::size_t calls = graph_.calls.size();
    const auto stretch = [&](std::size_t i) {
      const auto begin = graph_.calls.begin() + static_cast<std::ptrdiff_t>(i * kStretch);
      return std::make_pair(
          begin, begin + static_cast<std::ptrdiff_t>(std::min(kStretch, calls - i * kStretch)));
    };
    callFindings_.first = graph_.findings.size();
    AppendInParallel(
        graph_.findings, (calls + kStretch - 1) / kStretch,
        [&](std::size_t i) {
          const auto [begin, end] = stretch(i);
          return static_cast<std::size_t>(std::count_if(begin, end, GivesFinding));
        },
        [&](std::size_t i, std::vector<Finding>::iterator finding) {
          const auto [begin, end] = stretch(i);
          for (auto call = begin; call != end; ++call) {
            if (GivesFinding(*call)) *finding++ = CallFinding(*call);
          }
        });
    callFindings_.second = graph_.findings.size();
  }

  static bool GivesFinding(const CallSite& call) {
    return call.resolution == Resolution::kExternal || call.resolution == Resolution::kDynamic;
  }

  Finding CallFinding(const CallSite& call) const {
    const std::string name(graph_.NameOf(call));
    if (call.resolution == Resolution::kExternal) {
      return MakeFinding(RuleId::kExternalCall, call.at, ExternalCallMessage(call, name), name);
    }
    return MakeFinding(RuleId::kDynamicCall, call.at,
                       "the target of " + name + " is chosen at run time", name);
  }

  static std::string ExternalCallMessage(const CallSite& call, const std::string& name) {
    switch (call.basis) {
      case ExternalBasis::kDeclaredEntry:
        return name + " is declared ENTRY but defined in no scanned file";
      case ExternalBasis::kBuiltin:
        return name + " is a built-in, defined in no scanned file";
      case ExternalBasis::kNotExternal:
      case ExternalBasis::kUndeclared:
        break;
    }
    return name + " is defined in no scanned file";
  }

  /// A procedure counts as called when code other than its own calls it.
  /// External procedures are judged only when some call reaches the set:
  /// without one, the scan holds separate programs, not one that calls them.
  void AddUnusedProcedureFindings(std::vector<Finding>& findings) const {
    std::vector<bool> called(graph_.procedures.size(), false);
    bool setCalled = false;
    for (const CallSite& call : graph_.calls) {
      if (call.target && call.target != call.caller) called[*call.target] = true;
      setCalled = setCalled || call.resolution == Resolution::kSet;
    }
    for (std::uint32_t id = 0; id < graph_.procedures.size(); ++id) {
      const Procedure& procedure = graph_.procedures[id];
      if (called[id] || procedure.main || (procedure.external && !setCalled)) continue;
      findings.push_back(MakeFinding(
          RuleId::kUnusedProcedure, procedure.at,
          "procedure " + procedure.name + " is not called by any scanned code", procedure.name));
    }
  }

  /// Each procedure of a cycle of calls through others (a component of
  /// more than one procedure) gets one note, with a cycle through it.
  void AddCycleFindings(std::vector<Finding>& findings) const {
    const Adjacency callees = Callees();
    const std::vector<std::uint32_t> component = StrongComponents(callees);
    CycleWays ways(callees, component);
    for (std::uint32_t id = 0; id < graph_.procedures.size(); ++id) {
      const std::vector<std::uint32_t> cycle = ways.CycleThrough(id);
      if (cycle.empty()) continue;
      const std::string& name = graph_.procedures[id].name;
      constexpr std::string_view kOnCycle = " is on a cycle of calls: ";
      constexpr std::string_view kCalls = " calls ";
      // Made to its length: grown as it is written, a message of a long
      // cycle held up to twice its bytes (the 2,245 cycle notes of 10,000
      // files took 2.1 MB).
      std::size_t length = 2 * name.size() + kOnCycle.size();
      for (std::size_t k = 1; k < cycle.size(); ++k) {
        length += kCalls.size() + graph_.procedures[cycle[k]].name.size();
      }
      std::string message;
      message.reserve(length);
      message += name;
      message += kOnCycle;
      message += name;
      for (std::size_t k = 1; k < cycle.size(); ++k) {
        message += kCalls;
        message += graph_.procedures[cycle[k]].name;
      }
      findings.push_back(
          MakeFinding(RuleId::kCallCycle, graph_.procedures[id].at, std::move(message), name));
    }
  }

  /// By procedure, the other procedures it calls, in id order.
  Adjacency Callees() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    for (const CallSite& call : graph_.calls) {
      if (call.caller && call.target && call.caller != call.target) {
        edges.emplace_back(*call.caller, *call.target);
      }
    }
    return Adjacency(graph_.procedures.size(), edges);
  }

  /// By procedure, the strongly connected component it belongs to, by
  /// Tarjan's algorithm, kept iterative so that long chains of calls do not
  /// exhaust the stack.
  static std::vector<std::uint32_t> StrongComponents(const Adjacency& callees) {
    const std::size_t count = callees.size();
    std::vector<std::uint32_t> order(count, kNone);
    std::vector<std::uint32_t> low(count, 0);
    std::vector<std::uint32_t> component(count, 0);
    std::vector<bool> onStack(count, false);
    std::vector<std::uint32_t> stack;
    std::vector<std::pair<std::uint32_t, std::size_t>> path;  // a node and its next callee
    std::uint32_t visited = 0;
    std::uint32_t components = 0;
    const auto visit = [&](std::uint32_t node) {
      order[node] = low[node] = visited++;
      stack.push_back(node);
      onStack[node] = true;
      path.emplace_back(node, 0);
    };
    for (std::uint32_t root = 0; root < count; ++root) {
      if (order[root] != kNone) continue;
      visit(root);
      while (!path.empty()) {
        const std::uint32_t node = path.back().first;
        const std::size_t next = path.back().second++;
        if (next < callees[node].size()) {
          const std::uint32_t callee = callees[node][next];
          if (order[callee] == kNone) {
            visit(callee);
          } else if (onStack[callee]) {
            low[node] = std::min(low[node], order[callee]);
          }
          continue;
        }
        path.pop_back();
        if (!path.empty()) low[path.back().first] = std::min(low[path.back().first], low[node]);
        if (low[node] != order[node]) continue;
        std::uint32_t member = 0;
        do {
          member = stack.back();
          stack.pop_back();
          onStack[member] = false;
          component[member] = components;
        } while (member != node);
        ++components;
      }
    }
    return component;
  }

  /// The findings of the calls come in the calls' order: only those before
  /// them (of reading, and the cycles) and after them (the procedures not
  /// called) are sorted, and the three runs merged (sorting all the
  /// findings of ten 70 MB files took 0.2 s).
  void SortFindings() {
    const auto key = [](const Finding& f) {
      return std::tie(f.at, RuleOf(f.rule).id, f.message, f.subject, f.level);
    };
    const auto before = [&](const Finding& a, const Finding& b) { return key(a) < key(b); };
    std::vector<Finding>& findings = graph_.findings;
    const auto callsBegin = findings.begin() + static_cast<std::ptrdiff_t>(callFindings_.first);
    const auto callsEnd = findings.begin() + static_cast<std::ptrdiff_t>(callFindings_.second);
    std::sort(findings.begin(), callsBegin, before);
    if (!std::is_sorted(callsBegin, callsEnd, before)) std::sort(callsBegin, callsEnd, before);
    std::sort(callsEnd, findings.end(), before);
    // Merged in place by their order: a merge took a copy of the shorter
    // run, 6.6 MB at the language server's peak for the 83,000 notes of
    // the procedures of 100,000 files.
    MergeRuns(findings, callFindings_.first, callFindings_.second, before);
    MergeRuns(findings, callFindings_.second, findings.size(), before);
    SortUnique(findings, key);
  }

  /// Sorted by key, each key once: what a member read in several places
  /// gives again is the same, and is kept once. The key holds every field,
  /// so no order is left to chance, and an in-place sort spares the copy of
  /// the list a stable one would take (176 MB at 2 million calls).
  /// Most lists come in order already, each key once: the calls of files
  /// that read no member twice. Both are looked at side by side first (one
  /// after the other, over the 2.29 million calls of ten files of 70 MB,
  /// that took 0.034 to 0.052 s; sorting them again took 0.07 s).
  template <typename T, typename Key>
  void SortUnique(std::vector<T>& list, const Key& key) const {
    const auto before = [&](const T& a, const T& b) { return key(a) < key(b); };
    const auto same = [&](const T& a, const T& b) { return key(a) == key(b); };
    if (!IsSortedSideBySide(list, before)) std::sort(list.begin(), list.end(), before);
    if (SomeNeighbours(list, same)) {
      list.erase(std::unique(list.begin(), list.end(), same), list.end());
    }
  }

  /// The scans given, until those the graph owns go.
  std::vector<const FileScan*> given_;
  std::vector<FileScan>* owned_;
  std::vector<KeptScan> scans_;
  /// The stretches of the scans: KeptScan::fileIndexes and procedureOfBlocks.
  std::vector<std::uint32_t> fileIndexes_;
  std::vector<OptionalIndex> procedureOfBlocks_;
  unsigned threads_;
  GraphFindings findings_;
  /// Where the findings of the calls stand among the graph's findings.
  std::pair<std::size_t, std::size_t> callFindings_;
  /// By name: the names are those of the graph's procedures, which stay
  /// where they are once made, rather than copies (of the names of the
  /// 100,282 external procedures of a tree of 100,000 files).
  ExternalNames externalNames_{0};
  Graph graph_;
};

}  // namespace

Graph ResolveGraph(std::vector<FileScan> scans, unsigned threads, GraphFindings findings) {
  std::vector<const FileScan*> given;
  given.reserve(scans.size());
  for (const FileScan& scan : scans) given.push_back(&scan);
  return GraphBuilder(given, threads, &scans, findings).Build();
}

Graph ResolveGraph(const std::vector<const FileScan*>& scans, unsigned threads) {
  return GraphBuilder(scans, threads, nullptr, GraphFindings::kMade).Build();
}

void LetGoOfGraph(Graph& graph, unsigned threads) {
  LetGoOfList(graph.calls, threads);
  LetGoOfList(graph.procedures, threads);
  LetGoOfList(graph.files, threads);
  LetGoOfList(graph.includes, threads);
  LetGoOfList(graph.findings, threads);
  LetGo(graph.callNames);
}

}  // namespace karvo::scan
