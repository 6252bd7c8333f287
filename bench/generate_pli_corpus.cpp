// karvo_pli_corpus SEED FILES BYTES_PER_FILE DIRECTORY MEMBER_DIRECTORY
//
// Writes FILES generated PL/I sources of about BYTES_PER_FILE bytes each
// into DIRECTORY, a thousand to a folder: 000/P000000.pl1, 000/P000001.pli,
// ..., 001/P001000.pl1, ...; even-numbered sources are in fixed format
// (.pl1), odd-numbered ones in free format (.pli). Writes the members the
// sources include into MEMBER_DIRECTORY, as NAME.inc. Both directories must
// exist. The same arguments give the same bytes on every platform.

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "pli_corpus.h"

namespace {

constexpr int kBadUse = 2;
constexpr int kWriteFailed = 2;

// Six digits in a name.
constexpr std::uint64_t kMostFiles = 1'000'000;
constexpr std::uint32_t kFilesPerFolder = 1000;
// A file is built in memory before it is written.
constexpr std::uint64_t kMostBytesPerFile = 1'000'000'000;
// Members get seeds of their own, apart from the sources'.
constexpr std::uint64_t kMemberSeedMask = 0x6D656D62657273u;

struct Arguments {
  std::uint64_t seed = 0;
  std::uint64_t files = 0;
  std::uint64_t bytesPerFile = 0;
  std::filesystem::path directory;
  std::filesystem::path memberDirectory;
};

// A decimal number and nothing else: no sign, no blanks, no suffix.
bool ParseNumber(std::string_view text, std::uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc{} && stop == end;
}

bool ParseArguments(int argc, char** argv, Arguments& arguments) {
  if (argc != 6) return false;
  if (!ParseNumber(argv[1], arguments.seed)) return false;
  if (!ParseNumber(argv[2], arguments.files)) return false;
  if (!ParseNumber(argv[3], arguments.bytesPerFile)) return false;
  arguments.directory = argv[4];
  arguments.memberDirectory = argv[5];
  return arguments.files >= 1 && arguments.files <= kMostFiles && arguments.bytesPerFile >= 1 &&
         arguments.bytesPerFile <= kMostBytesPerFile;
}

void AppendNumber(std::string& out, std::uint32_t value, int digits) {
  const std::string text = std::to_string(value);
  out.append(static_cast<std::size_t>(digits) - std::min<std::size_t>(digits, text.size()), '0');
  out += text;
}

// The folder of a source, relative to DIRECTORY.
std::filesystem::path FolderOf(std::uint32_t file) {
  std::string folder;
  AppendNumber(folder, file / kFilesPerFolder, 3);
  return folder;
}

std::string FileName(std::uint32_t file, karvo::bench::PliFormat format) {
  std::string name = "P";
  AppendNumber(name, file, 6);
  name += format == karvo::bench::PliFormat::kFixed ? ".pl1" : ".pli";
  return name;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out.fail()) std::cerr << "karvo_pli_corpus: cannot write " << path.string() << '\n';
  return !out.fail();
}

bool WriteSources(const Arguments& arguments) {
  using karvo::bench::PliFormat;
  const auto files = static_cast<std::uint32_t>(arguments.files);
  std::string text;
  text.reserve(arguments.bytesPerFile + 4096);  // the last procedure's end goes past the target
  for (std::uint32_t file = 0; file < files; ++file) {
    const std::filesystem::path folder = arguments.directory / FolderOf(file);
    std::error_code error;
    if (file % kFilesPerFolder == 0 && !std::filesystem::create_directory(folder, error) && error) {
      std::cerr << "karvo_pli_corpus: cannot make " << folder.string() << '\n';
      return false;
    }
    const PliFormat format = file % 2 == 0 ? PliFormat::kFixed : PliFormat::kFree;
    karvo::bench::Random random(karvo::bench::FileSeed(arguments.seed, file));
    text.clear();
    karvo::bench::AppendPliSource(text, random, {format, file, files}, arguments.bytesPerFile);
    if (!WriteFile(folder / FileName(file, format), text)) return false;
  }
  return true;
}

bool WriteMembers(const Arguments& arguments) {
  using karvo::bench::PliFormat;
  std::string text;
  for (std::uint32_t member = 0; member < karvo::bench::PliMemberCount(); ++member) {
    karvo::bench::Random random(karvo::bench::FileSeed(arguments.seed ^ kMemberSeedMask, member));
    text.clear();
    karvo::bench::AppendPliMember(text, random,
                                  member % 2 == 0 ? PliFormat::kFixed : PliFormat::kFree, member);
    const std::string name(karvo::bench::PliMemberName(member));
    if (!WriteFile(arguments.memberDirectory / (name + ".inc"), text)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments;
  if (!ParseArguments(argc, argv, arguments)) {
    std::cerr << "usage: karvo_pli_corpus SEED FILES(1-" << kMostFiles << ") BYTES_PER_FILE(1-"
              << kMostBytesPerFile << ") DIRECTORY MEMBER_DIRECTORY\n";
    return kBadUse;
  }
  for (const std::filesystem::path& directory : {arguments.directory, arguments.memberDirectory}) {
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) {
      std::cerr << "karvo_pli_corpus: " << directory.string() << " is not a directory\n";
      return kBadUse;
    }
  }
  if (!WriteMembers(arguments) || !WriteSources(arguments)) return kWriteFailed;
  return 0;
}
