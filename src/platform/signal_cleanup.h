#pragma once

namespace karvo {

/// Has SIGINT, SIGTERM and SIGHUP remove the temporary file named by
/// RemoveOnSignal, if there is one, before the program ends as the signal
/// would have ended it. A signal that the process was started ignoring stays
/// ignored.
void InstallSignalCleanup();

/// The temporary file a signal is to remove from now on; path is copied.
void RemoveOnSignal(const char* path);

/// No file is to be removed any more.
void ForgetRemoveOnSignal();

}  // namespace karvo
