#include "foundation/io/stream_errors.h"

namespace IO {

void ThrowMalformedRecord() { throw CMalformedRecordException(); }

}  // namespace IO
