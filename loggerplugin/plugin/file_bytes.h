// Whole-file reads and writes of the settings files: others may read but not write while the
// plug-in reads a file, and a file is only ever replaced by a complete new one.
#pragma once

#include <optional>
#include <string>

namespace QuorvelLogger {

std::optional<std::string> ReadWholeFile(const std::string& path);
// Replaces the file, or creates it, with a complete new one; on failure the old file stays.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace QuorvelLogger
