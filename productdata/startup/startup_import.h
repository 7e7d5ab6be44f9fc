// The start-up import, written once for its two callers: migrate the settings to version 3,
// apply and delete "installSetting.dat", and with the network share allowed apply
// "downLoadSetting.dat" when it is newer than the last applied file, then delete it.
//
// A converted file is only adopted, its time stamps recorded and the file deleted once the
// settings are saved; when the save fails, the file stays for the next start and the sequence
// ends, so that no later step can save over it.
#pragma once

#include <functional>

#include "productdata/handover/handover_manager.h"
#include "productdata/importtime/imported_manager.h"
#include "productdata/machineid/machine_id.h"
#include "productdata/machineid/machine_id_io.h"
#include "productdata/settings/settings_manager.h"

namespace Quorvel::Startup {

// The managers the sequence works through; the caller's.
struct CStartupParts {
  Setting::CManager& settings;
  InstallSetting::CManager& handOver;
  ExportTime::CImportedManager& imported;
};

// True when some session has a signed-in user: the core then leaves the settings alone.
using SignedInCheck = std::function<bool()>;

// The credential provider's core: `machine` was read at its initialisation, `current` is its
// settings record. Exceptions pass to the caller.
void RunCoreStartupImport(const MachineID::CData& machine, Setting::V3::CData& current, CStartupParts& parts,
                          const SignedInCheck& someoneSignedIn);

// The service, once at its start: reads the machine record (nothing more without it) and runs the
// sequence. Any exception ends the sequence at once, later steps and deletions included. 1 when
// the sequence ran to its end, else 0. Never throws.
int RunServiceStartupImport(MachineID::CManager& machineRecords, CStartupParts& parts) noexcept;

// The same on this PC's registry, data folder, clock and computer name.
int RunServiceStartupImport() noexcept;

// The product's session check: a session with a signed-in user exists (never off Windows).
bool SomeSessionHasSignedInUser();

}  // namespace Quorvel::Startup
