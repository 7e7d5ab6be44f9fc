// The sign-in records on the real file system: "oneTime.dat" round trips, refuses other versions
// and damaged files, never keeps a carried password of a kind-0 value and is protected;
// "signIn.dat" is written and deleted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "foundation/io/container_writer.h"
#include "foundation/io/memory_reader.h"
#include "productdata/datafolder/path_mgr.h"
#include "productdata/exceptions/exceptions.h"
#include "productdata/recordfile/encrypted_record_file.h"
#include "productdata/recordfile/tests/fake_file_system.h"
#include "productdata/signin/last_signin.h"
#include "productdata/signin/onetime_manager.h"

#ifndef _WIN32
#include <stdlib.h>
#include <sys/stat.h>
#include "productdata/datafolder/native_path.h"
#endif

namespace {

using namespace Quorvel::SignIn::OneTimeAuth;
using Quorvel::RecordFile::SystemFileSystem;
using Bytes = std::vector<unsigned char>;

std::u16string PasswordOf(const V1::CData& data) {
  Secure::STL::WString password;
  data.password.Get(password);
  return std::u16string(password.begin(), password.end());
}

Bytes Serialize(const V1::CData& data) {
  Bytes out;
  Object::CObject<V1::CSerializer> serializer(new V1::CSerializer(&data));
  serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<Bytes>(&out));
  serializer->Serialize();
  return out;
}

void Parse(const Bytes& bytes, V1::CData& data) {
  Object::CObject<V1::CParser> parser(new V1::CParser(&data));
  parser->Input().Reset(new IO::CStreamReaderMemoryImpl(bytes.data(), bytes.size()));
  parser->Parse(true);
}

// Written from the file layout, byte for byte.
Bytes Expected(const std::u16string& account, const std::u16string& password, std::int32_t kind) {
  Bytes bytes;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  auto wide = [&](const std::u16string& text) {
    u32(static_cast<std::uint32_t>(text.size() * 2));
    for (char16_t unit : text) {
      bytes.push_back(static_cast<unsigned char>(unit));
      bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
  };
  u32(0x00010000);
  wide(account);
  wide(password);
  u32(static_cast<std::uint32_t>(kind));
  u32(1);
  bytes.insert(bytes.end(), {0x34, 0x12, 0x78, 0x56, 3, 0, 0, 0, 'S', 'N', '1'});
  return bytes;
}

V1::CData Sample(std::int32_t kind, const std::u16string& password) {
  V1::CData data;
  data.account = u"\u5c71\u7530";
  if (!password.empty()) data.password.Set(password);
  data.valueKind = kind;
  data.keys.AddTail(CUsbInfoData(0x1234, 0x5678, "SN1"));
  return data;
}

TEST(OneTimeRecord, LayoutPerValueKind) {
  struct Case {
    std::int32_t kind;
    std::u16string password;
    std::u16string written;
  };
  const Case cases[] = {
      {1, u"pw", u"pw"},
      {2, u"pw", u"pw"},
      {3, u"", u""},
      // The kind-0 tile takes the stored password; a carried one never reaches the disk.
      {0, u"pw", u""},
  };
  for (const Case& c : cases) {
    const V1::CData data = Sample(c.kind, c.password);
    EXPECT_EQ(Serialize(data), Expected(data.account, c.written, c.kind)) << "kind " << c.kind;
    V1::CData back;
    Parse(Serialize(data), back);
    EXPECT_EQ(back.account, data.account);
    EXPECT_EQ(PasswordOf(back), c.written);
    EXPECT_EQ(back.valueKind, c.kind);
    ASSERT_EQ(back.keys.GetCount(), 1u);
    EXPECT_EQ(back.keys.begin()->GetSerial(), "SN1");
  }
}

TEST(OneTimeRecord, RefusedRecordsLeaveTheTargetAlone) {
  Bytes other = Expected(u"a", u"b", 1);
  other[2] = 2;  // version 0x00020000
  Bytes longer = Expected(u"a", u"b", 1);
  longer.push_back(0);
  Bytes shorter = Expected(u"a", u"b", 1);
  shorter.pop_back();
  Bytes forged = Expected(u"a", u"b", 1);
  forged[4] = 0xFF;  // an account byte count far beyond the record
  forged[7] = 0x7F;
  struct Case {
    const char* what;
    Bytes bytes;
    std::uint32_t value;
  } const cases[] = {
      {"version 2", other, Quorvel::SignIn::OneTimeAuth::CException::kCategory},
      {"a byte after", longer, Quorvel::CException::kMalformed},
      {"a byte short", shorter, Quorvel::CException::kMalformed},
      {"forged count", forged, Quorvel::CException::kMalformed},
  };
  for (const Case& c : cases) {
    V1::CData data;
    data.account = u"kept";
    try {
      Parse(c.bytes, data);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const Quorvel::CException& e) {
      EXPECT_EQ(e.Value(), c.value) << c.what;
    }
    EXPECT_EQ(data.account, u"kept") << c.what;
  }
}

// A serial is a byte string as in the settings: written up to its first NUL, read back up to it.
TEST(SignInRecords, SerialsFollowTheSettingsStringRule) {
  const std::string withNul("SN1\0X", 5);
  V1::CData data = Sample(1, u"pw");
  data.keys.RemoveAll();
  data.keys.AddTail(CUsbInfoData(0x1234, 0x5678, withNul));
  EXPECT_EQ(Serialize(data), Expected(data.account, u"pw", 1));

  Bytes stored = Expected(u"a", u"b", 1);
  stored.resize(stored.size() - 7);  // the serial's count and bytes
  stored.insert(stored.end(), {5, 0, 0, 0, 'S', 'N', '1', 0, 'X'});
  V1::CData back;
  Parse(stored, back);
  ASSERT_EQ(back.keys.GetCount(), 1u);
  EXPECT_EQ(back.keys.begin()->GetSerial(), "SN1");

  Quorvel::LastSignIn::CRecord record;
  record.keys.AddTail(CUsbInfoData(0x1234, 0x5678, withNul));
  Bytes written;
  Object::CObject<Quorvel::LastSignIn::V1::CSerializer> serializer(new Quorvel::LastSignIn::V1::CSerializer(&record));
  serializer->Output().Reset(new IO::CStreamWriterSTLContainerImpl<Bytes>(&written));
  serializer->Serialize();
  const Bytes expected = {0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x34, 0x12, 0x78, 0x56, 3, 0, 0, 0, 'S', 'N', '1'};
  EXPECT_EQ(written, expected);
}

class SignInFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
#ifndef _WIN32
    static char folder[] = "/tmp/signin_records_test_XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    ::setenv("PRODUCT_COMMON_APPDATA", folder, 1);
#endif
  }
  void SetUp() override {
    machine.words = {1, 3, 5, 7, 9, 11, 13, 15};
    manager.SetMachineID(machine);
    Remove();
  }
  void TearDown() override { Remove(); }
  void Remove() {
    SystemFileSystem().Delete(paths.GetOneTimeFilePath());
    SystemFileSystem().Delete(paths.GetSignInFilePath());
  }
  bool Exists(const std::string& path) { return SystemFileSystem().Query(path).exists; }

  CQuorvelPathMgr paths;
  Quorvel::MachineID::CData machine;
  CIOManager manager;
};

TEST_F(SignInFiles, OneTimeRoundTripAndDelete) {
  ASSERT_EQ(manager.Write(Sample(2, u"secret")), 1);
  V1::CData back;
  ASSERT_EQ(manager.Read(back), 1);
  EXPECT_EQ(PasswordOf(back), u"secret");
  EXPECT_EQ(back.valueKind, 2);
  EXPECT_NE(manager.Delete(), 0);
  EXPECT_FALSE(Exists(paths.GetOneTimeFilePath()));
  EXPECT_EQ(manager.Delete(), 0);
  EXPECT_EQ(manager.Read(back), 0);
}

TEST_F(SignInFiles, OneTimeFileOfAnotherMachineDoesNotRead) {
  ASSERT_EQ(manager.Write(Sample(1, u"x")), 1);
  CIOManager other;
  Quorvel::MachineID::CData otherRecord = machine;
  otherRecord.words[7] = 0;
  other.SetMachineID(otherRecord);
  V1::CData back;
  EXPECT_EQ(other.Read(back), 0);
}

TEST_F(SignInFiles, OneTimeFailedProtectionLeavesNoFile) {
  struct : Quorvel::SignIn::IFileProtection {
    bool Protect(const std::string&) override { return false; }
  } refusing;
  ASSERT_EQ(manager.Write(Sample(1, u"old")), 1);
  CIOManager failing(Quorvel::RecordFile::CDataFiles(), refusing);
  failing.SetMachineID(machine);
  EXPECT_EQ(failing.Write(Sample(1, u"new")), 0);
  EXPECT_FALSE(Exists(paths.GetOneTimeFilePath())) << "a failed update must not leave the old sign-in behind";
}

TEST_F(SignInFiles, OneTimeNewFileIsProtectedBeforeItReplacesTheOld) {
  // Records what exists when protection is asked for: the new file beside the target, not yet
  // holding the record, and the target not yet replaced.
  struct CRecorder : Quorvel::SignIn::IFileProtection {
    std::vector<std::string> paths;
    std::vector<bool> targetExisted;
    std::string target;
    bool Protect(const std::string& path) override {
      paths.push_back(path);
      targetExisted.push_back(SystemFileSystem().Query(target).exists);
      return Quorvel::SignIn::SystemFileProtection().Protect(path);
    }
  } recorder;
  recorder.target = paths.GetOneTimeFilePath();
  CIOManager recorded(Quorvel::RecordFile::CDataFiles(), recorder);
  recorded.SetMachineID(machine);
  ASSERT_EQ(recorded.Write(Sample(1, u"secret")), 1);
  ASSERT_EQ(recorder.paths.size(), 1u);
  EXPECT_NE(recorder.paths[0], recorder.target);
  EXPECT_EQ(recorder.paths[0].compare(0, recorder.target.size(), recorder.target), 0);
  EXPECT_FALSE(recorder.targetExisted[0]);
  V1::CData back;
  EXPECT_EQ(manager.Read(back), 1);
#ifndef _WIN32
  // Under Wine a file's access list is not kept, so only the native mode can be looked at.
  struct stat facts {};
  ASSERT_EQ(::stat(Quorvel::DataFolder::ToNativePath(paths.GetOneTimeFilePath()).c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0600u);
#endif
}

TEST_F(SignInFiles, LastSignInIsWrittenSealedAndDeleted) {
  Quorvel::LastSignIn::CRecord record;
  record.account = "";
  record.keys.AddTail(CUsbInfoData(0x1234, 0x5678, "SN1"));
  ASSERT_EQ(Quorvel::LastSignIn::Save(machine, record), 1);
  ASSERT_TRUE(Exists(paths.GetSignInFilePath()));

  // Opened as a one-time record would be: same identity list, no password field.
  struct CCheck : Object::CObjectWindowsImpl<IO::CDeserializerStreamReaderImpl> {
    Bytes payload;
    void Parse(bool) override {
      unsigned char byte;
      while (m_input->Read(&byte, 1) == 1) payload.push_back(byte);
    }
  };
  Object::CObject<CCheck> check(new CCheck);
  Quorvel::RecordFile::CEncryptedRecordFile(paths.GetSignInFilePath(), machine).Read(*check);
  const Bytes expected = {0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x34, 0x12, 0x78, 0x56, 3, 0, 0, 0, 'S', 'N', '1'};
  EXPECT_EQ(check->payload, expected);

  EXPECT_NE(Quorvel::LastSignIn::Delete(), 0);
  EXPECT_FALSE(Exists(paths.GetSignInFilePath()));
  EXPECT_EQ(Quorvel::LastSignIn::Delete(), 0);
}

// Over a file system that can plant links: the sign-in records hold their folders as every data
// file does, and are never deleted through a link.
class SignInLinks : public ::testing::Test {
 protected:
  SignInLinks() {
    fs.folders = {root, paths.GetMakerFolderPath(), paths.GetDataFolderPath()};
    manager.SetMachineID(machine);
  }
  struct : Quorvel::SignIn::IFileProtection {
    bool Protect(const std::string&) override { return true; }
  } protection;
  CQuorvelPathMgr paths;
  const std::string root = paths.GetCommonAppDataFolderPath();
  RecordFileTest::CFakeFileSystem fs;
  Quorvel::MachineID::CData machine;
  CIOManager manager{fs.Files(root), protection};
};

TEST_F(SignInLinks, OneTimeSaveHoldsTheMakerAndDataFoldersUntilTheReplace) {
  ASSERT_EQ(manager.Write(Sample(2, u"secret")), 1);
  EXPECT_EQ(fs.pinnedWhileReplacing,
            (std::multiset<std::string>{paths.GetMakerFolderPath(), paths.GetDataFolderPath()}));
  EXPECT_TRUE(fs.pinnedNow.empty());
}

TEST_F(SignInLinks, NeitherRecordIsDeletedThroughALink) {
  for (const RecordFileTest::CLinkCase& c : RecordFileTest::LinkCases(paths.GetMakerFolderPath(), paths.GetDataFolderPath())) {
    SCOPED_TRACE(c.what);
    fs.Put(paths.GetOneTimeFilePath(), {1});
    fs.Put(paths.GetSignInFilePath(), {1});
    fs.Link(c.linked);
    EXPECT_EQ(manager.Delete(), 0);
    EXPECT_EQ(Quorvel::LastSignIn::Delete(fs.Files(root)), 0);
    EXPECT_TRUE(fs.Has(paths.GetOneTimeFilePath()));
    EXPECT_TRUE(fs.Has(paths.GetSignInFilePath()));
    // A refused save of either record deletes nothing there either.
    EXPECT_EQ(manager.Write(Sample(1, u"x")), 0);
    Quorvel::LastSignIn::CRecord record;
    EXPECT_EQ(Quorvel::LastSignIn::Write(machine, record, fs.Files(root)), 0);
    EXPECT_TRUE(fs.Has(paths.GetOneTimeFilePath()));
    EXPECT_TRUE(fs.Has(paths.GetSignInFilePath()));
    fs.Unlink(c.linked);
  }
  EXPECT_NE(manager.Delete(), 0);
  EXPECT_NE(Quorvel::LastSignIn::Delete(fs.Files(root)), 0);
  EXPECT_TRUE(fs.files.empty());
}

}  // namespace
