// karvo_corpus SEED FILES BYTES_PER_FILE DIRECTORY
//
// Writes FILES generated sources, GEN00.PL1, GEN01.PL1, ..., of about
// BYTES_PER_FILE bytes each into DIRECTORY, which must exist. The same
// arguments give the same bytes on every platform.

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "corpus.h"

namespace {

constexpr int kBadUse = 2;
constexpr int kWriteFailed = 2;

// Two digits in an 8.3 name: GEN00 to GEN99.
constexpr std::uint64_t kMostFiles = 100;
// A file is built in memory before it is written.
constexpr std::uint64_t kMostBytesPerFile = 1'000'000'000;

struct Arguments {
  std::uint64_t seed = 0;
  std::uint64_t files = 0;
  std::uint64_t bytesPerFile = 0;
  std::filesystem::path directory;
};

// A decimal number and nothing else: no sign, no blanks, no suffix.
bool ParseNumber(std::string_view text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc{} && stop == end;
}

bool ParseArguments(int argc, char** argv, Arguments& arguments) {
  if (argc != 5) return false;
  if (!ParseNumber(argv[1], arguments.seed)) return false;
  if (!ParseNumber(argv[2], arguments.files)) return false;
  if (!ParseNumber(argv[3], arguments.bytesPerFile)) return false;
  arguments.directory = argv[4];
  return arguments.files >= 1 && arguments.files <= kMostFiles && arguments.bytesPerFile >= 1 &&
         arguments.bytesPerFile <= kMostBytesPerFile;
}

std::string FileName(std::uint64_t file) {
  std::string name = "GEN";
  name += static_cast<char>('0' + file / 10);
  name += static_cast<char>('0' + file % 10);
  name += ".PL1";
  return name;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ParseArguments(argc, argv, arguments)) {
    std::cerr << "usage: karvo_corpus SEED FILES(1-" << kMostFiles << ") BYTES_PER_FILE(1-"
              << kMostBytesPerFile << ") DIRECTORY\n";
    return kBadUse;
  }
  std::error_code error;
  if (!std::filesystem::is_directory(arguments.directory, error)) {
    std::cerr << "karvo_corpus: " << arguments.directory.string() << " is not a directory\n";
    return kBadUse;
  }

  std::string text;
  text.reserve(arguments.bytesPerFile + 256);  // one line past the target at most
  for (std::uint64_t file = 0; file < arguments.files; ++file) {
    karvo::bench::Random random(
        karvo::bench::FileSeed(arguments.seed, static_cast<std::uint32_t>(file)));
    text.clear();
    karvo::bench::AppendSource(text, random, arguments.bytesPerFile);
    const std::filesystem::path path = arguments.directory / FileName(file);
    if (!WriteFile(path, text)) {
      std::cerr << "karvo_corpus: cannot write " << path.string() << '\n';
      return kWriteFailed;
    }
  }
  return 0;
}
