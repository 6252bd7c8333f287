#pragma once

namespace karvo {

/// Has the signals that end a console program (on POSIX SIGINT, SIGTERM and
/// SIGHUP; on Windows Ctrl+C, Ctrl+Break and the closing of the console)
/// remove the temporary file named by RemoveOnSignal, if there is one, before
/// the program ends as the signal would have ended it. A signal that the
/// process was started ignoring stays ignored.
void InstallSignalCleanup();

/// The temporary file a signal is to remove from now on; path is copied.
void RemoveOnSignal(const char* path);

/// No file is to be removed any more.
void ForgetRemoveOnSignal();

/// For the handlers: the file to remove, or null. Safe to call while a
/// signal is handled.
const char* PathToRemoveOnSignal();

}  // namespace karvo
