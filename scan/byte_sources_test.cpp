/*
 * Checks that both byte sources give back a text whole, whatever the size of the reads. ReadAll
 * drains a source until a read gives 0 bytes, and the tests compare the joined text with what was
 * put in. The file tests write into the fixture's temporary directory and cover replay from
 * memory, a second reading, and files that cannot be opened or read.
 */
#include "scan/byte_sources.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "scoped_temp_dir.h"

namespace karvo::scan {
namespace {

/// Reads the source to its end in reads of capacity bytes, noting how many
/// bytes each read gave.
std::string ReadAll(ByteSource& source, std::size_t capacity, std::vector<std::size_t>* counts) {
  std::string text;
  std::string buffer(capacity, '\0');
  while (const std::size_t count = source.Read(buffer.data(), capacity)) {
    text.append(buffer.data(), count);
    if (counts) counts->push_back(count);
  }
  return text;
}

TEST(TextBytesTest, HandsOutPiecesOfTheChosenSize) {
  TextBytes bytes("ABCDEFG", 3);
  std::vector<std::size_t> counts;
  EXPECT_EQ(ReadAll(bytes, 100, &counts), "ABCDEFG");
  // Each read gives the least of the capacity, the piece size and the bytes left: 3, 3, then 1.
  // The read of 0 that ends ReadAll is not noted.
  EXPECT_EQ(counts, (std::vector<std::size_t>{3, 3, 1}));
  TextBytes small("ABCDEFG", 3);
  counts.clear();
  EXPECT_EQ(ReadAll(small, 2, &counts), "ABCDEFG") << "never more than the reader asks";
  EXPECT_EQ(counts, (std::vector<std::size_t>{2, 2, 2, 1}));
  EXPECT_FALSE(small.Failed());
}

class FileBytesTest : public ::testing::Test {
 protected:
  std::string Write(const char* name, const std::string& text) const {
    return directory.Write(name, text);
  }

  karvo::testing::ScopedTempDir directory;
};

TEST_F(FileBytesTest, ReadsEveryByteAndAgainAfterRewind) {
  // A small file is handed out again from memory, a large one read again.
  for (const std::size_t size : {std::size_t{0}, std::size_t{20000}, std::size_t{200000}}) {
    SCOPED_TRACE(std::to_string(size) + " bytes");
    std::string text;
    // The literal has 11 bytes with its written \0, so the text also holds line ends, a byte above
    // 0x7F and NULs, which must come through unchanged.
    for (std::size_t i = 0; i < size; ++i) text += "CALL X;\r\n\xAC\0"[i % 11];
    FileBytes bytes(Write("a.pli", text));
    ASSERT_TRUE(bytes.Opened());
    EXPECT_EQ(ReadAll(bytes, 4096, nullptr), text);
    ASSERT_TRUE(bytes.Rewind());
    EXPECT_EQ(ReadAll(bytes, 65536, nullptr), text);
    ASSERT_TRUE(bytes.Rewind());
    EXPECT_EQ(ReadAll(bytes, 7, nullptr), text);
    EXPECT_FALSE(bytes.Failed());
    EXPECT_EQ(bytes.Reason(), "");
  }
}

TEST_F(FileBytesTest, RewindsAfterAPartOfTheFile) {
  const std::string text = "ABCDEFGHIJ";
  FileBytes bytes(Write("part.pli", text));
  char buffer[4];
  ASSERT_EQ(bytes.Read(buffer, sizeof buffer), 4U);
  // Only 4 of 10 bytes are read, so the end is not known and Rewind has to go back in the file
  // itself instead of replaying what it kept.
  ASSERT_TRUE(bytes.Rewind());
  EXPECT_EQ(ReadAll(bytes, 3, nullptr), text);
}

TEST_F(FileBytesTest, TellsWhyAFileCannotBeOpened) {
  FileBytes bytes(directory.PathOf("missing.pli"));
  EXPECT_FALSE(bytes.Opened());
  EXPECT_EQ(bytes.Reason(), std::strerror(ENOENT));
  char buffer[16];
  EXPECT_EQ(bytes.Read(buffer, sizeof buffer), 0U);
}

TEST_F(FileBytesTest, ADirectoryFailsToOpenOrToRead) {
  FileBytes bytes(directory.Path().string());
  // A directory may open on one platform and not on another; where it opens, the first read has to
  // report the failure.
  if (bytes.Opened()) {
    char buffer[16];
    EXPECT_EQ(bytes.Read(buffer, sizeof buffer), 0U);
    EXPECT_TRUE(bytes.Failed());
  }
  EXPECT_NE(bytes.Reason(), "");
}

}  // namespace
}  // namespace karvo::scan
