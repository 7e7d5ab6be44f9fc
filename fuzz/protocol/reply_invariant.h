// What every reply of either command server must look like: one write, and either exactly
// four bytes holding 1, 2 or 3, or a success (code 0) of a length the command allows.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "productdata/protocol/tests/protocol_test_support.h"

namespace ProtocolFuzz {

inline std::uint32_t Word(const std::vector<std::uint8_t>& b) {
  return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

// `successLengthOk` decides which success replies longer than 4 bytes the command may give.
template <class SuccessLengthOk>
void CheckReply(const ProtocolTest::CRecordingChannel& channel, SuccessLengthOk successLengthOk) {
  if (channel.writes.size() != 1) std::abort();
  const auto& reply = channel.writes[0];
  if (reply.size() < 4) std::abort();
  const std::uint32_t code = Word(reply);
  if (reply.size() == 4) {
    if (code > 3) std::abort();
    return;
  }
  if (code != 0 || !successLengthOk(reply.size())) std::abort();
}

}  // namespace ProtocolFuzz
