#include "productdata/machineid/machine_id.h"

namespace Quorvel::MachineID {

void CSerializer::Serialize() {
  if (m_data == nullptr || !Output()) {
    throw kNoRecordOrStream;
  }
  for (std::uint16_t word : m_data->words) {
    const unsigned char bytes[2] = {static_cast<unsigned char>(word & 0xFF), static_cast<unsigned char>(word >> 8)};
    if (Output()->Write(bytes, 2) != 2) {
      throw kBadLength;
    }
  }
}

void CParser::Parse(bool expectEnd) {
  if (m_data == nullptr || !Input()) {
    throw kNoRecordOrStream;
  }
  CData read;
  for (std::uint16_t& word : read.words) {
    unsigned char bytes[2] = {};
    std::uint32_t got = 0;
    while (got < 2) {
      const std::uint32_t delivered = Input()->Read(bytes + got, 2 - got);
      if (delivered == 0 || delivered > 2 - got) {
        throw kBadLength;
      }
      got += delivered;
    }
    word = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
  }
  if (expectEnd && !IO::AtEndOfStream(*Input())) {
    throw kBadLength;
  }
  *m_data = read;
}

}  // namespace Quorvel::MachineID
