// Decimal numbers in the settings files. Reading saturates instead of relying on atoi, whose
// overflow behaviour is undefined and differs between C libraries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QuorvelLogger {

// Leading blanks, an optional sign, then digits up to the first non-digit; no digits give 0;
// values beyond the 32-bit range become INT32_MIN or INT32_MAX.
int32_t ParseDecimal(std::string_view text);
std::string FormatDecimal(int32_t number);

}  // namespace QuorvelLogger
