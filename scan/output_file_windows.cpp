#include "scan/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/signal_cleanup.h"

namespace karvo::scan {
namespace {

// A name beside path that no other run is likely to pick at the same time.
std::string TemporaryBeside(const std::string& path) {
  std::random_device random;
  return path + '.' + std::to_string(random()) + ".tmp";
}

// The reason writing the pieces to a new file failed, or nothing.
std::optional<std::string> WriteNewFile(const std::string& temporary,
                                        const std::function<void(const OutputPieces&)>& fill) {
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return std::strerror(errno);
  bool written = true;
  int error = 0;
  fill([&](std::string_view piece) {
    if (written && std::fwrite(piece.data(), 1, piece.size(), file) != piece.size()) {
      written = false;
      error = errno;
    }
  });
  if (written && std::fflush(file) != 0) {
    written = false;
    error = errno;
  }
  if (std::fclose(file) != 0 || !written) return std::strerror(written ? errno : error);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReplaceOutputFile(const std::string& path,
                                             const std::function<void(const OutputPieces&)>& fill) {
  const std::string temporary = TemporaryBeside(path);
  // An interrupt from here on removes the new file.
  RemoveOnSignal(temporary.c_str());
  std::optional<std::string> problem = WriteNewFile(temporary, fill);
  std::error_code error;
  if (!problem) std::filesystem::rename(temporary, path, error);
  if (error) problem = error.message();
  if (problem) std::filesystem::remove(temporary, error);
  ForgetRemoveOnSignal();
  return problem;
}

}  // namespace karvo::scan
