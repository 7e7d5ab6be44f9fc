// The envelopes that make_envelope_vectors.py sealed from the layout alone, as a table.
#pragma once

#include <string>

#include "envelope_vectors.inc"

namespace EnvelopeTest {

struct SealedCase {
  const char* name;
  std::string header;
  std::string payload;
  std::string envelope;
};
inline const SealedCase kSealed[] = {SEALED_CASES};

}  // namespace EnvelopeTest
