#pragma once

namespace karvo {

/// How a native system has the sources of a run read: on threads of their
/// own, found and opened ahead of their turn, or one after the other on the
/// run's thread.
enum class SourceReading { kConcurrent, kOneAfterTheOther };

/// The way this build reads them: one after the other where it was built
/// with KARVO_SINGLE_THREAD.
SourceReading BuiltSourceReading();

}  // namespace karvo
