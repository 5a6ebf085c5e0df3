// The program's key store: the few machine-wide settings (console values,
// version, start counter) kept as keys and values, as the other build keeps
// them in the system registry. One text file per root key in the user's
// configuration folder ($XDG_CONFIG_HOME/orbanex, else ~/.config/orbanex),
// in the form of a registry export:
//
//   [Console\C:_ORB_ORB_32.EXE]
//   "!_Orb_PocetSpusteni"=dword:00000002
//   "FaceName"="Lucida Console"
//   "DiscardCacheOnOpen"=hex:01,00,00,00
//
// Every change reads the file, changes it and writes it anew through a
// temporary file and a rename, under a lock of the file, so that two stations
// never lose each other's writes. Key paths are separated by "\" and compared
// without regard to case; a key holds values and subkeys.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orb::platform {

// The predefined root keys.
inline constexpr uint32_t kHkeyCurrentUser = 0x80000001u;
inline constexpr uint32_t kHkeyLocalMachine = 0x80000002u;

// The data kinds a value is read or written as.
enum TRegDataKind : uint8_t { rdUnknown = 0, rdString = 1, rdExpandString = 2, rdInteger = 3, rdBinary = 4 };

struct TRegKeyInfo {
  uint32_t numSubKeys = 0;
  uint32_t maxSubKeyLen = 0;
  uint32_t numValues = 0;
  uint32_t maxValueLen = 0;
  uint32_t maxDataLen = 0;
  uint64_t lastWriteTime = 0;
};

struct TRegDataInfo {
  TRegDataKind kind = rdUnknown;
  int32_t size = 0;
};

// Raised by a failed create, read or write; the text is the message's
// identifier ("SRegCreateFailed", "SRegSetDataFailed", "SRegGetDataFailed",
// "SInvalidRegType").
class ERegistryException : public std::runtime_error {
 public:
  explicit ERegistryException(const std::string& id) : std::runtime_error(id) {}
};

// The folder of the store's files; "" puts back the default. Tests point it
// at a folder of their own.
void SetKeyStoreFolder(const std::string& folder);
std::string KeyStoreFolder();

class TNTRegistry {
 public:
  TNTRegistry();
  ~TNTRegistry();
  TNTRegistry(const TNTRegistry&) = delete;
  TNTRegistry& operator=(const TNTRegistry&) = delete;

  void SetRootKey(uint32_t root);
  uint32_t RootKey() const { return root_; }
  bool LazyWrite = true;

  // Opens (with create, and a path not empty: creates) the key and makes it
  // current. A relative path goes below the open key; one beginning with
  // "\" starts from the root.
  bool OpenKey(std::string_view path, bool create);
  // Creates the key (and the keys above it); the current key stays.
  bool CreateKey(std::string_view path);
  // Deletes the key with all its subkeys and values.
  bool DeleteKey(std::string_view path);
  bool KeyExists(std::string_view path);
  // Copies the old key's values and subkeys to the new path (which must not
  // exist), deleting the old key with deleteOld.
  void MoveKey(std::string_view oldPath, std::string_view newPath, bool deleteOld);
  void CloseKey();
  bool HasCurrentKey() const { return open_; }
  const std::string& CurrentPath() const { return currentPath_; }

  int32_t ReadInteger(std::string_view name);
  std::string ReadString(std::string_view name);
  void WriteInteger(std::string_view name, int32_t value);
  void WriteString(std::string_view name, std::string_view value);
  void WriteBinaryData(std::string_view name, const void* data, size_t size);
  // The size of the value's data in bytes, -1 when it cannot be queried.
  int32_t GetDataSize(std::string_view name);
  bool GetDataInfo(std::string_view name, TRegDataInfo& info);
  bool GetKeyInfo(TRegKeyInfo& info);
  // Between these two, the writes of values go to the store together, in
  // one change of its file, at the commit (as they would one by one).
  void BeginBatch();
  void CommitBatch();
  // The names of the current key's subkeys and values.
  std::vector<std::string> SubKeyNames();
  std::vector<std::string> ValueNames();

 private:
  std::string Resolve(std::string_view path) const;
  void Put(std::string_view name, uint8_t kind, std::string data);

  struct TPending {
    std::string name;
    uint8_t kind;
    std::string data;
  };
  bool batch_ = false;
  std::vector<TPending> pending_;

  uint32_t root_ = kHkeyCurrentUser;
  bool open_ = false;
  std::string currentPath_;
};

}  // namespace orb::platform
