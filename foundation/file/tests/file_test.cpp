#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/file/file.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

using IO::File::CFile;
using IO::File::CFileException;

constexpr std::uint32_t kReadDataFile = CFile::modeRead | CFile::shareDenyWrite;                        // 0x20
constexpr std::uint32_t kWriteDataFile = CFile::modeCreate | CFile::shareDenyWrite | CFile::modeWrite;  // 0x1021

// Names unique to this program and process: the Wine prefix is shared by tests running at once.
std::string TempPath(const std::string& leaf) {
  return ::testing::TempDir() + "foundation_file_tests-" + std::to_string(getpid()) + "-" + leaf;
}

void WriteFile(const std::string& path, const std::string& content) {
  CFile file;
  ASSERT_TRUE(file.Open(path, kWriteDataFile));
  file.Write(content.data(), static_cast<std::uint32_t>(content.size()));
}

std::string ReadFile(const std::string& path) {
  CFile file;
  CFileException error(CFileException::none, 0, "");
  if (!file.Open(path, kReadDataFile, &error)) {
    ADD_FAILURE() << "open failed with system error " << error.GetOsError();
    return {};
  }
  std::string content;
  char buffer[7];
  while (const std::uint32_t n = file.Read(buffer, sizeof buffer)) {
    content.append(buffer, n);
  }
  return content;
}

TEST(File, WritesAndReadsBackWholeAndCreateTruncates) {
  const std::string path = TempPath("roundtrip.dat");
  WriteFile(path, "first content, rather long");
  EXPECT_EQ(ReadFile(path), "first content, rather long");
  WriteFile(path, "short");
  EXPECT_EQ(ReadFile(path), "short");
  std::remove(path.c_str());
}

TEST(File, TakesCodePage932Names) {
  const std::string path = TempPath("\x83\x65\x83\x58\x83\x67\x95\x5c.dat");  // テスト表
  WriteFile(path, "x");
  EXPECT_EQ(ReadFile(path), "x");
  std::remove(path.c_str());
}

struct OpenFailure {
  const char* name;
  std::string path;
  std::uint32_t flags;
  CFileException::Cause cause;
  std::int32_t osError;
};

class FileOpenFailure : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(FileOpenFailure, ReportsCauseSystemErrorAndPath) {
  const OpenFailure& c = GetParam();
  CFile file;
  CFileException error(CFileException::none, 0, "");
  EXPECT_FALSE(file.Open(c.path, c.flags, &error));
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(error.GetCause(), c.cause);
  EXPECT_EQ(error.GetOsError(), c.osError);
  EXPECT_EQ(error.GetFileName(), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileOpenFailure,
    ::testing::Values(
        OpenFailure{"missingFile", TempPath("missing.dat"), kReadDataFile, CFileException::fileNotFound, 2},
        OpenFailure{"missingFolder", TempPath("no-such-folder/x.dat"), kReadDataFile, CFileException::badPath, 3},
        OpenFailure{"folder", ::testing::TempDir(), kReadDataFile, CFileException::accessDenied, 5},
        OpenFailure{"accessThree", TempPath("x.dat"), 3, CFileException::genericException, 87},
        OpenFailure{"unknownShare", TempPath("x.dat"), 0x50, CFileException::genericException, 87},
        OpenFailure{"unknownBit", TempPath("x.dat"), 0x8000 | CFile::modeCreate | CFile::modeWrite, CFileException::genericException, 87}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(File, ReadAndWriteOnAClosedFileThrow) {
  CFile file;
  char byte = 0;
  EXPECT_THROW(file.Read(&byte, 1), CFileException);
  EXPECT_THROW(file.Write(&byte, 1), CFileException);
}

TEST(File, AWriteThatCannotCompleteThrowsDiskFull) {
  CFile file;
#ifdef _WIN32
  const std::string full = "Z:\\dev\\full";
#else
  const std::string full = "/dev/full";
#endif
  ASSERT_TRUE(file.Open(full, CFile::modeWrite | CFile::shareDenyNone));
  const std::vector<char> data(100, 'x');
  try {
    file.Write(data.data(), static_cast<std::uint32_t>(data.size()));
    FAIL() << "a write to a full device was reported as done";
  } catch (const CFileException& e) {
    EXPECT_EQ(e.GetCause(), CFileException::diskFull);
    EXPECT_EQ(e.GetFileName(), full);
  }
}

TEST(File, MovingHandsOverTheHandle) {
  const std::string path = TempPath("moved.dat");
  CFile first;
  ASSERT_TRUE(first.Open(path, kWriteDataFile));
  CFile second(std::move(first));
  EXPECT_FALSE(first.IsOpen());
  EXPECT_TRUE(second.IsOpen());
  EXPECT_EQ(second.GetFilePath(), path);
  second.Write("ab", 2);
  second.Close();
  EXPECT_EQ(ReadFile(path), "ab");
  std::remove(path.c_str());
}

#ifdef _WIN32
// Sharing is a Windows matter: the native stand-in has none.
struct SharingCase {
  const char* name;
  std::uint32_t held;
  std::uint32_t second;
  bool opens;
};

class FileSharing : public ::testing::TestWithParam<SharingCase> {};

TEST_P(FileSharing, ASecondOpenHonoursTheFirstOnesShareMode) {
  const SharingCase& c = GetParam();
  const std::string path = TempPath(std::string("share-") + c.name + ".dat");
  WriteFile(path, "data");
  {
    CFile held;
    ASSERT_TRUE(held.Open(path, c.held));
    CFile second;
    CFileException error(CFileException::none, 0, "");
    EXPECT_EQ(second.Open(path, c.second, &error), c.opens);
    if (!c.opens) {
      EXPECT_EQ(error.GetOsError(), 32);
      EXPECT_EQ(error.GetCause(), CFileException::sharingViolation);
    }
  }
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileSharing,
    ::testing::Values(SharingCase{"readersShare", kReadDataFile, kReadDataFile, true},
                      SharingCase{"writerWhileReading", kReadDataFile, kWriteDataFile, false},
                      SharingCase{"readerWhileWriting", kWriteDataFile, kReadDataFile, false},
                      SharingCase{"exclusiveRefusesReaders", CFile::modeRead | CFile::shareExclusive, kReadDataFile, false},
                      SharingCase{"denyNoneLetsAWriterIn", CFile::modeRead | CFile::shareDenyNone,
                                  CFile::modeWrite | CFile::shareDenyNone, true}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

}  // namespace
