/*
 * Keeps a sorted vector of owned readings and finds places in it by binary search; lookup,
 * insertion and removal all start from PlaceOf and confirm the hit with IsOf.
 */
#include "lsp/readings.h"

#include <algorithm>

namespace karvo::lsp {

std::vector<std::unique_ptr<Reading>>::iterator Readings::PlaceOf(std::string_view path) {
  return std::lower_bound(readings_.begin(), readings_.end(), path,
                          [](const std::unique_ptr<Reading>& reading, std::string_view p) {
                            return reading->Path() < p;
                          });
}

// The search gives the first path not below the one asked for, which may be another path or the
// end, so the end is tested before the place is dereferenced.
bool Readings::IsOf(std::vector<std::unique_ptr<Reading>>::iterator place,
                    std::string_view path) const {
  return place != readings_.end() && (*place)->Path() == path;
}

Reading* Readings::Find(std::string_view path) {
  const auto place = PlaceOf(path);
  return IsOf(place, path) ? place->get() : nullptr;
}

Reading& Readings::Get(const std::string& path) {
  const auto place = PlaceOf(path);
  if (IsOf(place, path)) return **place;
  auto reading = std::make_unique<Reading>();
  // The path must be in the scan before the reading joins the list, since Path() reads the first
  // file and every search calls it.
  reading->scan.files.push_back({path, 0, scan::Margins{}});
  // Insertion shifts pointers only, so references to other readings stay valid.
  return **readings_.insert(place, std::move(reading));
}

void Readings::Erase(std::string_view path) {
  const auto place = PlaceOf(path);
  if (IsOf(place, path)) readings_.erase(place);
}

}  // namespace karvo::lsp
