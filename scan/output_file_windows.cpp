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

// The reason writing the bytes to a new file failed, or nothing.
std::optional<std::string> WriteNewFile(const std::string& temporary, std::string_view bytes) {
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) return std::strerror(errno);
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
  const int error = errno;
  if (std::fclose(file) != 0 || !written) return std::strerror(written ? errno : error);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReplaceOutputFile(const std::string& path, std::string_view bytes) {
  const std::string temporary = TemporaryBeside(path);
  // An interrupt from here on removes the new file.
  RemoveOnSignal(temporary.c_str());
  std::optional<std::string> problem = WriteNewFile(temporary, bytes);
  std::error_code error;
  if (!problem) std::filesystem::rename(temporary, path, error);
  if (error) problem = error.message();
  if (problem) std::filesystem::remove(temporary, error);
  ForgetRemoveOnSignal();
  return problem;
}

}  // namespace karvo::scan
