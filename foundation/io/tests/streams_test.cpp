#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/io/copy_stream.h"
#include "foundation/io/memory_reader.h"
#include "foundation/io/serializer.h"
#include "foundation/secure/wiping_containers.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Sequence(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(i * 7 + 1);
  return b;
}

// Remembers the size of every write, to show how a copy was chunked.
class CRecordingWriter : public Object::CObjectWindowsImpl<IO::IStreamWriter> {
 public:
  std::uint32_t Write(const void* bytes, std::uint32_t length) override {
    sizes.push_back(length);
    const auto* b = static_cast<const unsigned char*>(bytes);
    data.insert(data.end(), b, b + length);
    return length;
  }
  std::vector<std::uint32_t> sizes;
  Bytes data;
};

TEST(MemoryReader, DeliversWhatIsLeftThenNothing) {
  const Bytes data = Sequence(10);
  IO::CStreamReaderMemoryImpl reader(data.data(), data.size());
  unsigned char buffer[4];
  Bytes got;
  for (const std::uint32_t expected : {4u, 4u, 2u, 0u}) {
    EXPECT_TRUE(reader.IsOpen() || expected == 0);
    const std::uint32_t n = reader.Read(buffer, 4);
    EXPECT_EQ(n, expected);
    got.insert(got.end(), buffer, buffer + n);
  }
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(got, data);
}

TEST(MemoryReader, ResetAfterTheEndReadsTheNewWindowFromItsStart) {
  const Bytes first = Sequence(3);
  const Bytes second = {9, 8, 7, 6};
  IO::CStreamReaderMemoryImpl reader(first.data(), first.size());
  unsigned char buffer[8];
  EXPECT_EQ(reader.Read(buffer, 8), 3u);
  EXPECT_EQ(reader.Read(buffer, 8), 0u);
  reader.Reset(second.data(), second.size());
  EXPECT_TRUE(reader.IsOpen());
  ASSERT_EQ(reader.Read(buffer, 8), 4u);
  EXPECT_EQ(Bytes(buffer, buffer + 4), second);
}

TEST(MemoryReader, WithoutDataItIsClosedAndDeliversNothing) {
  IO::CStreamReaderMemoryImpl reader;
  unsigned char byte = 0;
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.Read(&byte, 1), 0u);
}

TEST(ContainerWriter, AppendsToItsTargetAndIsClosedWithoutOne) {
  IO::CStreamWriterSTLContainerImpl<Bytes> writer;
  EXPECT_FALSE(writer.IsOpen());
  const unsigned char a[] = {1, 2, 3};
  EXPECT_EQ(writer.Write(a, 3), 0u);
  Bytes target = {0};
  writer.SetTarget(&target);
  EXPECT_TRUE(writer.IsOpen());
  EXPECT_EQ(writer.Write(a, 3), 3u);
  EXPECT_EQ(writer.Write(a, 2), 2u);
  EXPECT_EQ(target, (Bytes{0, 1, 2, 3, 1, 2}));
}

// The three targets the system writes into: plain bytes, wiping bytes and wiping UTF-16 text.
template <class C>
class ContainerWriterTargets : public ::testing::Test {};
using Targets = ::testing::Types<Bytes, Secure::STL::ByteVector, Secure::STL::WString>;
TYPED_TEST_SUITE(ContainerWriterTargets, Targets);

TYPED_TEST(ContainerWriterTargets, GrowAcrossManyWritesKeepingEveryByte) {
  TypeParam target;
  Object::CObject<IO::CStreamWriterSTLContainerImpl<TypeParam>> writer;
  writer.Create();
  EXPECT_FALSE(writer->IsOpen());
  writer->SetTarget(&target);
  const Bytes data = Sequence(6000);
  for (std::size_t at = 0; at < data.size(); at += 100) {
    ASSERT_EQ(writer->Write(data.data() + at, 100), 100u);
  }
  ASSERT_EQ(target.size() * sizeof(target[0]), data.size());
  EXPECT_EQ(std::memcmp(target.data(), data.data(), data.size()), 0);
}

TEST(ContainerWriter, AWideTargetTakesWholeCodeUnitsOnly) {
  std::u16string target;
  IO::CStreamWriterSTLContainerImpl<std::u16string> writer(&target);
  const unsigned char bytes[] = {0x41, 0x00, 0xdf, 0x30, 0x7f};
  EXPECT_EQ(writer.Write(bytes, 5), 4u);  // the odd byte is refused, and the answer says so
  EXPECT_EQ(target, u"A\u30df");
}

TEST(CopyStream, CopiesInChunksOfTheGivenSizeUntilTheReaderIsDry) {
  const Bytes data = Sequence(10000);
  IO::CStreamReaderMemoryImpl reader(data.data(), data.size());
  CRecordingWriter writer;
  IO::ReadStreamToWriter(reader, writer, 4096);
  EXPECT_EQ(writer.sizes, (std::vector<std::uint32_t>{4096, 4096, 1808}));
  EXPECT_EQ(writer.data, data);
}

TEST(CopyStream, AWriterThatTakesLessThrows) {
  class CHalfWriter : public Object::CObjectWindowsImpl<IO::IStreamWriter> {
   public:
    std::uint32_t Write(const void*, std::uint32_t length) override { return length / 2; }
  } writer;
  const Bytes data = Sequence(10);
  IO::CStreamReaderMemoryImpl reader(data.data(), data.size());
  EXPECT_THROW(IO::ReadStreamToWriter(reader, writer, 4096), IO::CShortWriteException);
}

TEST(AtEndOfStream, ConsumesOneByteAndAnswersWhetherNoneCame) {
  const Bytes data = Sequence(2);
  IO::CStreamReaderMemoryImpl reader(data.data(), data.size());
  unsigned char byte = 0;
  ASSERT_EQ(reader.Read(&byte, 1), 1u);
  EXPECT_FALSE(IO::AtEndOfStream(reader));  // one byte before the end
  EXPECT_FALSE(reader.IsOpen());            // ... and that byte is gone
  EXPECT_TRUE(IO::AtEndOfStream(reader));
}

}  // namespace
