#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/io/copy_stream.h"
#include "foundation/io/file_reader_writer.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace {

using IO::File::CFile;
using IO::File::CReaderWriterMFCFileImpl;

std::string TempPath(const std::string& leaf) {
  return ::testing::TempDir() + "foundation_io_tests-" + std::to_string(getpid()) + "-" + leaf;
}

struct FlagsCase {
  std::uint32_t flags;
  bool readable;
  bool writable;
};

class FileReaderWriterFlags : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(FileReaderWriterFlags, OpenSetsTheReadingAndWritingSides) {
  const std::string path = TempPath("flags-" + std::to_string(GetParam().flags) + ".dat");
  {
    CReaderWriterMFCFileImpl create;
    create.Open(path, CFile::modeCreate | CFile::modeWrite);
  }
  CReaderWriterMFCFileImpl file;
  IO::IStreamReader& reader = file;
  IO::IStreamWriter& writer = file;
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_FALSE(writer.IsOpen());
  file.Open(path, GetParam().flags);
  EXPECT_TRUE(file.IsHandleValid());
  EXPECT_EQ(reader.IsOpen(), GetParam().readable);
  EXPECT_EQ(writer.IsOpen(), GetParam().writable);
  file.Close();
  EXPECT_FALSE(file.IsHandleValid());
  EXPECT_FALSE(reader.IsOpen());
  std::remove(path.c_str());
}

INSTANTIATE_TEST_SUITE_P(DataFileFlags, FileReaderWriterFlags,
                         ::testing::Values(FlagsCase{0x20, true, false}, FlagsCase{0x1021, false, true},
                                           FlagsCase{0x2, true, true}));

TEST(FileReaderWriter, EverySeekPositionAndLengthThrowsMinusOne) {
  const std::string path = TempPath("seek.dat");
  CReaderWriterMFCFileImpl file;
  file.Open(path, 0x1022);
  IO::IReader& reader = file;
  IO::IWriter& writer = file;
  for (IO::ISeeker* seeker : {static_cast<IO::ISeeker*>(&reader), static_cast<IO::ISeeker*>(&writer)}) {
    EXPECT_THROW(seeker->GetLength(), int);
    EXPECT_THROW(seeker->GetPosition(), int);
    EXPECT_THROW(seeker->SeekToEnd(), int);
    try {
      seeker->SeekToBegin();
    } catch (int value) {
      EXPECT_EQ(value, -1);
    }
  }
  file.Close();
  std::remove(path.c_str());
}

TEST(FileReaderWriter, CopiesAFileThroughTheStreamsAndReportsOpenFailures) {
  const std::string path = TempPath("copy.dat");
  std::vector<unsigned char> data(10000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 31);
  {
    CReaderWriterMFCFileImpl out;
    out.Open(path, 0x1021);
    EXPECT_EQ(out.Write(data.data(), static_cast<std::uint32_t>(data.size())), data.size());
  }
  CReaderWriterMFCFileImpl in;
  in.Open(path, 0x20);
  std::vector<unsigned char> back;
  IO::CStreamWriterSTLContainerImpl<std::vector<unsigned char>> sink(&back);
  IO::ReadStreamToWriter(in, sink, 4096);
  EXPECT_EQ(back, data);
  in.Close();
  std::remove(path.c_str());

  CReaderWriterMFCFileImpl missing;
  try {
    missing.Open(path, 0x20);
    FAIL() << "opening a missing file succeeded";
  } catch (const IO::File::CFileException& e) {
    EXPECT_EQ(e.GetCause(), IO::File::CFileException::fileNotFound);
    EXPECT_EQ(e.GetFileName(), path);
  }
}

TEST(FileReaderWriter, IsReleasedThroughAHolderOfEitherSide) {
  Object::CObject<IO::IStreamWriter> writer(new CReaderWriterMFCFileImpl);
  Object::CObject<IO::IStreamReader> reader(new CReaderWriterMFCFileImpl);
  EXPECT_FALSE(writer->IsOpen());
  EXPECT_FALSE(reader->IsOpen());
}

}  // namespace
