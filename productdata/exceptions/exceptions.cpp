#include "productdata/exceptions/exceptions.h"

namespace Quorvel {

void ThrowMalformed() { throw CException(CException::kMalformed); }

}  // namespace Quorvel
