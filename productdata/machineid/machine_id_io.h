// Reading the machine record: the sealed registry value is opened with the provisioned sealing
// key and parsed as exactly sixteen bytes.
#pragma once

#include "productdata/machineid/machine_id.h"
#include "productdata/machineid/machine_record_store.h"

namespace Quorvel::MachineID {

class CIO {
 public:
  explicit CIO(IMachineRecordStore& store) : m_store(store) {}

  // Throws the store's error code, the envelope's error, or the parser's _EXCEPTION. A missing
  // or malformed sealing key fails like a missing record.
  void Read(CParser& parser);

 private:
  IMachineRecordStore& m_store;
};

class CManager {
 public:
  // The registry of this PC (64-bit view). Off Windows there is none and Read answers 0.
  CManager();
  explicit CManager(IMachineRecordStore& store) : m_store(&store) {}
  virtual ~CManager() = default;

  // 1 when the record was read and parsed; `out` is only trustworthy then.
  int Read(CData& out);

 private:
  IMachineRecordStore* m_store;
};

// The product's store: the registry on Windows, nothing elsewhere (every read throws 2).
IMachineRecordStore& SystemMachineRecordStore();

}  // namespace Quorvel::MachineID
