#pragma once

// The system of the platform the program is built for, as NativeSystem.
#ifdef _WIN32
#include "platform/windows_system.h"
namespace karvo {
using NativeSystem = WindowsSystem;
}  // namespace karvo
#else
#include "platform/posix_system.h"
namespace karvo {
using NativeSystem = PosixSystem;
}  // namespace karvo
#endif
