// Where the key that seals the machine record is kept. It is the same key as that of the program
// that writes the record; the installer provisions it (16 bytes, REG_BINARY). The key's own
// access list lets only SYSTEM and Administrators read it. Hand-over sealing keys live beside it.
#pragma once

namespace Quorvel::MachineID {

// Under HKEY_LOCAL_MACHINE, 64-bit view.
inline constexpr char kSecurityKeyPath[] = "SOFTWARE\\{0527A353-82F7-46b7-B423-DCD5B67AB0C3}\\Security";
inline constexpr char kMachineRecordKeyValue[] = "MachineRecordKey";
inline constexpr unsigned kSealingKeySize = 16;

// The sealed machine record itself.
inline constexpr char kRecordKeyPath[] =
    "SOFTWARE\\{0527A353-82F7-46b7-B423-DCD5B67AB0C3}\\{F207E6A0-9F61-46c4-852C-FB4AB24DF04E}";
inline constexpr char kRecordValue[] = "{2E6009EE-361C-4b9b-8C06-407642786A9A}";

}  // namespace Quorvel::MachineID
