#pragma once

namespace karvo {

/// Which of the standard streams the program was started without.
struct ClosedStreams {
  bool input = false;
  bool output = false;
  bool errors = false;
};

/// Readies the process of a console program, before the program opens
/// anything: each standard stream that is closed gets the null device, so
/// that no file the program opens can take the stream's place and receive
/// what is meant for the console (writes to the null device succeed and go
/// nowhere); a write that fails ends no process (on POSIX SIGPIPE and SIGXFSZ
/// are ignored); and the signals that end a console program remove the file
/// named by RemoveOnSignal first. Returns which streams were closed.
ClosedStreams StartConsoleProgram();

}  // namespace karvo
