// The machine record planted where the product reads it (HKLM, 64-bit view): a random sealing
// key of the test's own and the record sealed with it. Tests that plant it hold the ctest
// resource lock product_data_folder, since the record keys every file of the data folder.
#pragma once

#include "productdata/machineid/machine_id.h"

namespace Testing {

bool PlantMachineRecord(const Quorvel::MachineID::CData& record);
// Removes the record and its sealing key; reading the machine record then fails.
void RemoveMachineRecord();

}  // namespace Testing
