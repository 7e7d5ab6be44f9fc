// An in-memory file system that can plant links and hard links and hold a file open for reading,
// for the decisions that Wine's file system cannot show (it has no junctions). It creates the
// data folder's levels too, so that one planted link is seen by every path.
#pragma once

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "productdata/datafolder/folder_chain.h"
#include "productdata/recordfile/data_files.h"
#include "productdata/recordfile/file_system.h"

namespace RecordFileTest {

using namespace Quorvel::RecordFile;

class CFakeFileSystem : public IFileSystem, public Quorvel::DataFolder::IFolderCreator {
 public:
  struct Node {
    std::vector<unsigned char> bytes;
    bool reparsePoint = false;
    std::uint32_t linkCount = 1;
    std::uint64_t reportedSize = 0;  // 0: the real size
    int readers = 0;
    bool exclusive = false;  // a new file while its creator has it open
  };

  std::map<std::string, std::shared_ptr<Node>> files;
  std::set<std::string> folders;
  std::set<std::string> linkedFolders;
  std::vector<std::string> created;  // every CreateNew path, in order
  unsigned waited = 0;
  // Readers that let go after this many waits (-1: never).
  int readersLeaveAfterWaits = -1;
  bool failWrites = false;
  std::multiset<std::string> pinnedWhileReplacing;
  // Links that a new file has, as if someone had linked to it at once.
  std::uint32_t newFileLinks = 1;

  // Turns a folder into a link, as a user who may change its parent could; and back.
  void Link(const std::string& folder) {
    folders.erase(folder);
    linkedFolders = {folder};
  }
  void Unlink(const std::string& folder) {
    linkedFolders.erase(folder);
    folders.insert(folder);
  }

  // The data files below `guardRoot` as this fake holds them.
  CDataFiles Files(const std::string& guardRoot) { return CDataFiles(*this, guardRoot, *this); }

  // Folder creation: every folder made, in order, and whether it got the data folder's list.
  std::vector<std::pair<std::string, bool>> foldersCreated;
  bool Exists(const std::string& path) override { return Query(path).exists; }
  bool Create(const std::string& path, bool withDataFolderSecurity) override {
    foldersCreated.emplace_back(path, withDataFolderSecurity);
    if (Query(path).exists) return false;
    folders.insert(path);
    return true;
  }

  void Put(const std::string& path, std::vector<unsigned char> bytes) {
    auto node = std::make_shared<Node>();
    node->bytes = std::move(bytes);
    files[path] = node;
  }
  bool Has(const std::string& path) const { return files.count(path) != 0; }
  const std::vector<unsigned char>& Bytes(const std::string& path) const { return files.at(path)->bytes; }

  // Folders held at this moment, and every folder ever held, in order.
  std::multiset<std::string> pinnedNow;
  std::vector<std::string> pinOrder;

  class CPin : public IPinnedFolder {
   public:
    CPin(CFakeFileSystem& fs, std::string path) : m_fs(fs), m_path(std::move(path)) { m_fs.pinnedNow.insert(m_path); }
    ~CPin() override { m_fs.pinnedNow.erase(m_fs.pinnedNow.find(m_path)); }

   private:
    CFakeFileSystem& m_fs;
    std::string m_path;
  };

  PathInfo Query(const std::string& path) override {
    PathInfo info;
    if (folders.count(path) || linkedFolders.count(path)) {
      info.exists = true;
      info.directory = true;
      info.reparsePoint = linkedFolders.count(path) != 0;
    } else if (files.count(path)) {
      info.exists = true;
      info.reparsePoint = files[path]->reparsePoint;
    }
    return info;
  }

  std::unique_ptr<IPinnedFolder> PinFolder(const std::string& path, PathInfo& info) override {
    info = Query(path);
    if (!info.directory) return nullptr;
    pinOrder.push_back(path);
    return std::make_unique<CPin>(*this, path);
  }

  class CFile : public IFile {
   public:
    CFile(CFakeFileSystem& fs, std::string path, std::shared_ptr<Node> node, bool reader)
        : m_fs(fs), m_path(std::move(path)), m_node(std::move(node)), m_reader(reader) {
      if (m_reader) ++m_node->readers;
      m_node->exclusive = !m_reader;
    }
    ~CFile() override {
      if (m_reader) --m_node->readers;
      if (!m_reader) m_node->exclusive = false;
      if (m_deleteOnClose && m_fs.files.count(m_path) && m_fs.files[m_path] == m_node) m_fs.files.erase(m_path);
    }
    bool Facts(FileFacts& out) override {
      out.reparsePoint = m_node->reparsePoint;
      out.linkCount = m_node->linkCount;
      out.size = m_node->reportedSize != 0 ? m_node->reportedSize : m_node->bytes.size();
      return true;
    }
    std::uint32_t Read(void* buffer, std::uint32_t length) override {
      const std::size_t left = m_node->bytes.size() - m_position;
      const std::uint32_t count = static_cast<std::uint32_t>(left < length ? left : length);
      if (count > 0) std::memcpy(buffer, m_node->bytes.data() + m_position, count);
      m_position += count;
      return count;
    }
    bool Write(const void* bytes, std::size_t length) override {
      if (m_fs.failWrites) return false;
      const auto* at = static_cast<const unsigned char*>(bytes);
      m_node->bytes.insert(m_node->bytes.end(), at, at + length);
      return true;
    }
    bool Flush() override { return true; }
    FsError ReplaceTarget(const std::string& target) override {
      m_fs.pinnedWhileReplacing = m_fs.pinnedNow;
      auto existing = m_fs.files.find(target);
      if (existing != m_fs.files.end() && existing->second->readers > 0) return FsError::kSharing;
      m_fs.files.erase(m_path);
      m_fs.files[target] = m_node;
      m_path = target;
      return FsError::kNone;
    }
    void DeleteOnClose() noexcept override { m_deleteOnClose = true; }

   private:
    CFakeFileSystem& m_fs;
    std::string m_path;
    std::shared_ptr<Node> m_node;
    bool m_reader;
    std::size_t m_position = 0;
    bool m_deleteOnClose = false;
  };

  std::unique_ptr<IFile> OpenForRead(const std::string& path, FsError& error) override {
    auto found = files.find(path);
    if (found == files.end()) {
      error = FsError::kNotFound;
      return nullptr;
    }
    error = FsError::kNone;
    return std::make_unique<CFile>(*this, path, found->second, true);
  }

  // Holds the file open like another reader would.
  std::unique_ptr<IFile> HoldOpen(const std::string& path) {
    FsError error;
    return OpenForRead(path, error);
  }

  std::unique_ptr<IFile> CreateNew(const std::string& path, FsError& error) override {
    created.push_back(path);
    if (files.count(path)) {
      error = FsError::kExists;
      return nullptr;
    }
    auto node = std::make_shared<Node>();
    node->linkCount = newFileLinks;
    files[path] = node;
    error = FsError::kNone;
    return std::make_unique<CFile>(*this, path, node, false);
  }

  FsError Delete(const std::string& path) override {
    auto found = files.find(path);
    if (found == files.end()) return FsError::kNotFound;
    // Held by a writer that did not share it.
    if (found->second->exclusive) return FsError::kSharing;
    files.erase(found);
    return FsError::kNone;
  }

  std::vector<std::string> ListNames(const std::string& folder) override {
    std::vector<std::string> names;
    const std::string prefix = folder + "\\";
    for (const auto& file : files) {
      if (file.first.compare(0, prefix.size(), prefix) == 0 && file.first.find('\\', prefix.size()) == std::string::npos) {
        names.push_back(file.first.substr(prefix.size()));
      }
    }
    return names;
  }

  void Wait(unsigned milliseconds) override {
    waited += milliseconds;
    if (readersLeaveAfterWaits > 0 && --readersLeaveAfterWaits == 0) {
      for (auto& file : files) file.second->readers = 0;
    }
  }
};

// The levels below the root that a user may turn into links, as a table of cases.
struct CLinkCase {
  const char* what;
  std::string linked;
};
inline std::vector<CLinkCase> LinkCases(const std::string& makerFolder, const std::string& dataFolder) {
  return {{"maker folder", makerFolder}, {"data folder", dataFolder}};
}

}  // namespace RecordFileTest
