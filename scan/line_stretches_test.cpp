#include "scan/line_stretches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scoped_temp_dir.h"

namespace karvo::scan {
namespace {

using karvo::testing::ScopedTempDir;

/// INDEX:BYTES/LENGTH for each stretch read.
std::vector<std::string> Read(const std::string& path, const std::vector<LineStretch>& stretches) {
  std::vector<std::string> read;
  ReadLineStretches(path, stretches,
                    [&](std::size_t stretch, std::string_view bytes, std::size_t length) {
                      read.push_back(std::to_string(stretch) + ":" + std::string(bytes) + "/" +
                                     std::to_string(length));
                    });
  return read;
}

TEST(LineStretches, GivesTheWantedBytesOfEachLineWithItsLength) {
  ScopedTempDir directory;
  // A line longer than the pieces the file is read in, a CR LF line end, and
  // a last line without a line end.
  const std::string longLine = std::string(70000, 'a') + "XYZ" + std::string(10, 'b');
  const std::string path = directory.Write("a.pli", "one\n" + longLine + "\ntwo\r\n\nlast");
  EXPECT_EQ(Read(path, {{1, 0, 2}, {2, 70000, 3}, {3, 0, 10}, {4, 0, 5}, {5, 1, 10}}),
            (std::vector<std::string>{"0:on/3", "1:XYZ/70013", "2:two\r/4", "3:/0", "4:ast/4"}));
  // Lines past the end give nothing; a stretch past its line's end is empty.
  EXPECT_EQ(Read(path, {{3, 9, 4}, {9, 0, 4}}), (std::vector<std::string>{"0:/4"}));
}

TEST(LineStretches, AFileThatCannotBeOpenedGivesNothing) {
  ScopedTempDir directory;
  EXPECT_TRUE(Read(directory.PathOf("gone.pli"), {{1, 0, 4}}).empty());
}

}  // namespace
}  // namespace karvo::scan
