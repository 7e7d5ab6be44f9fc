#include <gtest/gtest.h>

#include <cstring>

#include "loggerplugin/core/path_text.h"

namespace QuorvelLogger {
namespace {

// "表" is 0x95 0x5C in code page 932: its trail byte looks like a backslash.
const std::string kHyou = "\x95\x5C";

TEST(PathText, TrailingSeparatorIsAwareOfDoubleByteCharacters) {
  EXPECT_TRUE(EndsWithSeparator("C:\\a\\"));
  EXPECT_FALSE(EndsWithSeparator("C:\\a"));
  EXPECT_FALSE(EndsWithSeparator("C:\\" + kHyou));
  EXPECT_TRUE(EndsWithSeparator("C:\\" + kHyou + "\\"));
  EXPECT_FALSE(EndsWithSeparator(""));
  EXPECT_EQ(JoinPath("C:\\" + kHyou, "HalcyraProLogger"), "C:\\" + kHyou + "\\HalcyraProLogger");
  EXPECT_EQ(JoinPath("C:\\dir\\", "HalcyraProLogger"), "C:\\dir\\HalcyraProLogger");
}

struct DirectoryCase {
  std::string text;
  bool usable;
};

TEST(PathText, SettingDirectoryMustBeAnAbsolutePath) {
  const DirectoryCase cases[] = {
      {"C:\\ALog", true}, {"\\\\server\\share", true}, {"", false},     {"ALog", false},
      {"\\ALog", false},  {"C:ALog", false},          {"C:", false},   {"\\\\\\x", false},
  };
  for (const auto& c : cases) {
    char buffer[512] = {};
    std::memcpy(buffer, c.text.data(), c.text.size());
    EXPECT_EQ(SettingDirectoryFromBuffer(buffer, sizeof buffer).has_value(), c.usable) << c.text;
  }
  char full[512];
  std::memset(full, 'a', sizeof full);
  std::memcpy(full, "C:\\", 3);
  EXPECT_FALSE(SettingDirectoryFromBuffer(full, sizeof full)) << "no terminator within the buffer";
  EXPECT_FALSE(SettingDirectoryFromBuffer(nullptr, 512));
}

TEST(PathText, SiblingPathCutsAtTheLastRealSeparator) {
  const std::string module = "C:\\" + kHyou + "\\HalcyraLogger.dll";
  EXPECT_EQ(SiblingPath(module.c_str(), module.size(), 512, "HalcyraAPI.dll"), "C:\\" + kHyou + "\\HalcyraAPI.dll");
  const std::string inDoubleByteFolder = "C:\\x" + kHyou + "y.dll";
  EXPECT_EQ(SiblingPath(inDoubleByteFolder.c_str(), inDoubleByteFolder.size(), 512, "HalcyraAPI.dll"),
            "C:\\HalcyraAPI.dll");
}

TEST(PathText, SiblingPathRefusesTruncatedOrEmptyModulePaths) {
  std::string filled(511, 'a');
  filled.replace(0, 3, "C:\\");
  EXPECT_FALSE(SiblingPath(filled.c_str(), 512, 512, "HalcyraAPI.dll")) << "a path that filled the buffer";
  EXPECT_TRUE(SiblingPath(filled.c_str(), 511, 512, "HalcyraAPI.dll"));
  EXPECT_FALSE(SiblingPath("", 0, 512, "HalcyraAPI.dll"));
  EXPECT_FALSE(SiblingPath("HalcyraLogger.dll", 17, 512, "HalcyraAPI.dll"));
}

}  // namespace
}  // namespace QuorvelLogger
