#include "productdata/machineid/machine_id_io.h"

namespace Quorvel::MachineID {

namespace {

// The native build has no registry; every caller then takes its missing-record path.
class CNoRecordStore : public IMachineRecordStore {
 public:
  void ReadSealedRecord(Secure::STL::ByteVector&) override { throw 2L; }
  void ReadSealingKey(Secure::STL::ByteVector&) override { throw 2L; }
};

}  // namespace

IMachineRecordStore& SystemMachineRecordStore() {
  static CNoRecordStore store;
  return store;
}

}  // namespace Quorvel::MachineID
