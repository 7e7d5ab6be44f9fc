// Whole-file reads and writes of the settings files, with the sharing the files are used
// with: others may read but not write while the plug-in has a file open.
#pragma once

#include <optional>
#include <string>

namespace QuorvelLogger {

std::optional<std::string> ReadWholeFile(const std::string& path);
// Creates the file or empties an existing one.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace QuorvelLogger
