// The parts of the test runner that ask the Windows system.

#include <windows.h>

#include <mutex>
#include <thread>

#include "program_run.h"

namespace karvo::testing {

const std::string_view kLineEnd = "\r\n";
const bool kFileNamesKeepTrailingBlanks = false;

namespace {

// One word of a command line as the C runtime of the started program splits
// it again: quoted when it is empty or holds blanks or quotes, with each run
// of backslashes doubled where a quote follows it.
void AppendQuoted(const std::string& word, std::string* line) {
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) {
    *line += word;
    return;
  }
  *line += '"';
  std::size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    const std::size_t doubled = c == '"' ? 2 * backslashes + 1 : backslashes;
    line->append(doubled, '\\');
    backslashes = 0;
    *line += c;
  }
  line->append(2 * backslashes, '\\');
  *line += '"';
}

std::string CommandLine(const std::vector<std::string>& command) {
  std::string line;
  for (const std::string& word : command) {
    if (!line.empty()) line += ' ';
    AppendQuoted(word, &line);
  }
  return line;
}

void ReadToEnd(HANDLE pipe, std::string* bytes) {
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) != 0 && got > 0) {
    bytes->append(buffer, got);
  }
  CloseHandle(pipe);
}

// A pipe whose write end a child inherits.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  Pipe() {
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (CreatePipe(&read, &write, &inherited, 0) == 0) std::abort();
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  }
};

// Children inherit every inheritable handle there is when they start: the
// starts are taken one at a time, each closing its child's write ends before
// the next, so that no run holds another run's pipe open.
std::mutex startingChildren;

}  // namespace

ProgramResult RunProgram(const std::filesystem::path& directory,
                         const std::vector<std::string>& command, std::string* errors) {
  std::string line = CommandLine(command);
  const std::string workingDirectory = directory.string();
  PROCESS_INFORMATION child{};
  Pipe output;
  Pipe error;
  {
    const std::lock_guard<std::mutex> starting(startingChildren);
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    const HANDLE input =
        CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ, &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output.write;
    startup.hStdError = errors != nullptr ? error.write : GetStdHandle(STD_ERROR_HANDLE);
    const BOOL started =
        CreateProcessA(command.front().c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       workingDirectory.c_str(), &startup, &child);
    CloseHandle(input);
    CloseHandle(output.write);
    CloseHandle(error.write);
    if (started == 0) {
      CloseHandle(output.read);
      CloseHandle(error.read);
      return {};
    }
  }
  std::string ignored;
  std::thread errorReader(ReadToEnd, error.read, errors != nullptr ? errors : &ignored);
  ProgramResult result;
  ReadToEnd(output.read, &result.output);
  errorReader.join();
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  result.exitStatus = static_cast<int>(status);
  return result;
}

std::string TodayYymmdd() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  char digits[7];
  std::snprintf(digits, sizeof digits, "%02u%02u%02u", local.wYear % 100U,
                static_cast<unsigned>(local.wMonth), static_cast<unsigned>(local.wDay));
  return digits;
}

}  // namespace karvo::testing
