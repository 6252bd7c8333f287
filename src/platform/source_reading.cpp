/*
 * Picks the reading mode at build time; KARVO_SINGLE_THREAD must expand to a value.
 */
#include "platform/source_reading.h"

namespace karvo {

SourceReading BuiltSourceReading() {
  return KARVO_SINGLE_THREAD ? SourceReading::kOneAfterTheOther : SourceReading::kConcurrent;
}

}  // namespace karvo
