// Reads "signIn.dat" back as the lock program does: the account and the keys of the last
// sign-in with a key.
#pragma once

#include "productdata/machineid/machine_id.h"
#include "productdata/signin/last_signin.h"

namespace Demo {

// False when the file is missing or does not open under the machine record.
bool ReadLastSignIn(const Quorvel::MachineID::CData& machineRecord, Quorvel::LastSignIn::CRecord& record);

}  // namespace Demo
