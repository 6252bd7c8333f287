/*
 * Exercises Readings from a sorted start through additions at the front, middle and end, lookups
 * that hit and miss, and removals, checking the order of paths after each group of changes.
 */
#include "lsp/readings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace karvo::lsp {
namespace {

std::vector<std::string> PathsOf(const Readings& readings) {
  std::vector<std::string> paths;
  readings.ForEach([&](const Reading& reading) { paths.push_back(reading.Path()); });
  return paths;
}

// The 7 lines and the listed flag tell these readings from those Get makes, which have 0 lines and
// are not listed.
std::unique_ptr<Reading> ListedReading(const std::string& path) {
  auto reading = std::make_unique<Reading>();
  reading->scan.files.push_back({path, 7, scan::Margins{}});
  reading->listed = true;
  return reading;
}

TEST(ReadingsTest, FindsEachReadingByItsScansPathAndKeepsThemInByteOrder) {
  std::vector<std::unique_ptr<Reading>> listed;
  // Already in byte order, as the constructor requires: it does not sort.
  for (const char* path : {"w/a-b.pli", "w/a/x.pli", "w/b.pli"})
    listed.push_back(ListedReading(path));
  Readings readings(std::move(listed));

  // '-' sorts before '/', and an upper-case letter before a lower-case one.
  readings.Get("w/a.pli");
  readings.Get("w/B.pli");
  readings.Get("w/c.pli");
  EXPECT_EQ(PathsOf(readings), (std::vector<std::string>{"w/B.pli", "w/a-b.pli", "w/a.pli",
                                                         "w/a/x.pli", "w/b.pli", "w/c.pli"}));
  ASSERT_NE(readings.Find("w/a/x.pli"), nullptr);
  EXPECT_TRUE(readings.Find("w/a/x.pli")->listed);
  EXPECT_EQ(readings.Find("w/a/x.pli")->scan.files[0].lines, 7u);
  // The search for w/a stops at w/a-b.pli, the first path not below it, and must not take that for
  // a match; the one for w/d.pli runs to the end.
  EXPECT_EQ(readings.Find("w/a"), nullptr);
  EXPECT_EQ(readings.Find("w/d.pli"), nullptr);

  // A reading made for a path is not listed and holds its path alone;
  // asked again, it is the same reading.
  Reading& made = readings.Get("w/a.pli");
  EXPECT_FALSE(made.listed);
  EXPECT_EQ(made.scan.files.size(), 1u);
  EXPECT_TRUE(made.scan.calls.empty());
  // Comparing addresses shows that Get returned the stored reading and added nothing, as the size
  // of 6 confirms.
  EXPECT_EQ(&readings.Get("w/b.pli"), readings.Find("w/b.pli"));
  EXPECT_EQ(readings.size(), 6u);

  readings.Erase("w/a-b.pli");
  // Erasing a path that has no reading leaves the list as it was.
  readings.Erase("w/none.pli");
  readings.Erase("w/c.pli");
  EXPECT_EQ(PathsOf(readings),
            (std::vector<std::string>{"w/B.pli", "w/a.pli", "w/a/x.pli", "w/b.pli"}));
  EXPECT_EQ(readings.Find("w/a-b.pli"), nullptr);
}

}  // namespace
}  // namespace karvo::lsp
