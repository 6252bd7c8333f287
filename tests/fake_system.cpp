/*
 * Plays the console, the file search, the source reads and the report in memory. One sorted map of
 * paths to bytes links them: searches walk it, open slots point into it, and a committed report
 * becomes an entry of it. StartSearch sets the state that ContinueSearch goes on from, and a slot
 * must be open before ReadSource follows its pointer.
 */
#include "fake_system.h"

#include <algorithm>

#include "platform/search_path.h"
#include "platform/wildcard.h"

namespace karvo {

void FakeSystem::Show(std::string_view text) { console.append(text); }

void FakeSystem::ShowLine(std::string_view text) {
  console.append(text);
  console.push_back('\n');
}

SearchStep FakeSystem::StartSearch(std::string_view pattern, std::string_view* found) {
  searchDirectory_ = std::string(SearchDirectory(pattern));
  searchPattern_ = std::string(pattern.substr(searchDirectory_.size()));
  return FindFrom(files.lower_bound(searchDirectory_), found);
}

SearchStep FakeSystem::ContinueSearch(std::string_view* found) {
  if (AtOpenSourcesLimit()) return SearchStep::kFailed;
  // The last path returned is the cursor, so no iterator has to stay valid between calls.
  return FindFrom(files.upper_bound(searchDirectory_ + lastFound_), found);
}

SearchStep FakeSystem::FindFrom(std::map<std::string, std::string>::const_iterator from,
                                std::string_view* found) {
  for (auto it = from; it != files.end(); ++it) {
    const std::string& path = it->first;
    // Keys are sorted, so paths that begin with this directory stand together and the first other
    // one ends the search.
    if (path.compare(0, searchDirectory_.size(), searchDirectory_) != 0) break;
    const std::string name = path.substr(searchDirectory_.size());
    if (name.empty() || name.front() == '.' || name.find('/') != std::string::npos) continue;
    if (!MatchesShortName(searchPattern_, name)) continue;
    // The caller's view points into lastFound_, so it holds only until the next name is found.
    lastFound_ = name;
    *found = lastFound_;
    return SearchStep::kFound;
  }
  return SearchStep::kNoMore;
}

FileStatus FakeSystem::OpenSource(std::size_t slot, std::string_view path) {
  const std::string name(path);
  if (const auto failure = openFailures.find(name); failure != openFailures.end()) {
    return FileStatus(failure->second);
  }
  const auto file = files.find(name);
  if (file == files.end()) return FileStatus("35");
  if (AtOpenSourcesLimit()) return FileStatus("30");
  sourcesOpened.insert(name);
  sources_[slot] = {&file->second, 0, endlessSources.count(name) > 0};
  return FileStatus("00");
}

ReadStep FakeSystem::ReadSource(std::size_t slot, char* buffer, std::size_t capacity,
                                std::size_t* length) {
  OpenSourceFile& source = sources_[slot];
  const std::size_t size = source.bytes->size();
  if (source.position >= readFailsAfter) return ReadStep::kFailed;
  if (source.endless && source.position == size) source.position = 0;
  if (source.position == size) return ReadStep::kEnd;
  std::size_t take = std::min({capacity, readChunk, size - source.position});
  // The read is cut to end exactly at the failure point: with chunks of 4 and a failure after 10,
  // a longer source gives 4, 4 and 2 bytes, and the next read fails.
  if (readFailsAfter != std::string::npos) take = std::min(take, readFailsAfter - source.position);
  std::copy_n(source.bytes->data() + source.position, take, buffer);
  source.position += take;
  *length = take;
  return ReadStep::kData;
}

void FakeSystem::CloseSource(std::size_t slot) { sources_[slot] = {}; }

bool FakeSystem::AtOpenSourcesLimit() const {
  const auto open =
      std::count_if(sources_.begin(), sources_.end(),
                    [](const OpenSourceFile& source) { return source.bytes != nullptr; });
  return static_cast<std::size_t>(open) >= openSourcesLimit;
}

bool FakeSystem::CreateReport(std::string_view path) {
  ++reportsCreated;
  if (createFails) return false;
  reportPath_ = std::string(path);
  reportBytes_.clear();
  temporaryReportOpen = true;
  return true;
}

bool FakeSystem::WriteReport(std::string_view bytes) {
  if (writesBeforeFailure == 0) return false;
  // From 2, two writes succeed and the third fails; npos means no limit and is not counted down.
  if (writesBeforeFailure != std::string::npos) --writesBeforeFailure;
  reportBytes_.append(bytes);
  return true;
}

bool FakeSystem::CommitReport() {
  temporaryReportOpen = false;
  if (commitFails) return false;
  // The report reaches files only here, so a failed commit or a discard leaves an earlier report
  // under that path as it was.
  files[reportPath_] = reportBytes_;
  return true;
}

void FakeSystem::DiscardReport() { temporaryReportOpen = false; }

}  // namespace karvo
