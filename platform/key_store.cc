#include "platform/key_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace orb::platform {
namespace {

struct TValue {
  std::string name;
  TRegDataKind kind = rdUnknown;
  std::string data;  // the value's bytes as stored (a string with its terminating null)
};

struct TKey {
  std::string path;
  std::vector<TValue> values;
};

struct TStore {
  std::vector<TKey> keys;  // in the order they were made; the root key is path ""
};

std::string& FolderOverride() {
  static std::string folder;
  return folder;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

bool SamePath(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

// Whether path lies below (or is) the key base.
bool Below(std::string_view path, std::string_view base) {
  if (base.empty()) return true;
  if (path.size() < base.size() || !SamePath(path.substr(0, base.size()), base)) return false;
  return path.size() == base.size() || path[base.size()] == '\\';
}

std::string FileOf(uint32_t root) {
  const char* name = root == kHkeyLocalMachine ? "local_machine.reg" : "current_user.reg";
  return KeyStoreFolder() + "/" + name;
}

// ---------------------------------------------------------------- the file

std::string Hex2(uint8_t b) {
  static const char* digits = "0123456789abcdef";
  return std::string{digits[b >> 4], digits[b & 15]};
}

std::string Quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Format(const TStore& store) {
  std::string out = "Orbanex key store 1\n";
  for (const TKey& k : store.keys) {
    out += "\n[" + k.path + "]\n";
    for (const TValue& v : k.values) {
      out += v.name.empty() ? std::string("@") : Quoted(v.name);
      out += '=';
      if (v.kind == rdInteger && v.data.size() == 4) {
        uint32_t n = 0;
        std::memcpy(&n, v.data.data(), 4);
        char buf[16];
        std::snprintf(buf, sizeof buf, "dword:%08x", n);
        out += buf;
      } else if (v.kind == rdString && !v.data.empty() && v.data.back() == '\0' &&
                 v.data.find('\n') == std::string::npos) {
        out += Quoted(std::string_view(v.data).substr(0, v.data.size() - 1));
      } else {
        out += v.kind == rdBinary ? "hex:" : "hex(" + std::to_string(int(v.kind)) + "):";
        for (size_t i = 0; i < v.data.size(); ++i) out += (i ? "," : "") + Hex2(uint8_t(v.data[i]));
      }
      out += '\n';
    }
  }
  return out;
}

bool Unquote(std::string_view s, size_t& at, std::string& out) {
  if (at >= s.size() || s[at] != '"') return false;
  out.clear();
  for (++at; at < s.size(); ++at) {
    if (s[at] == '\\' && at + 1 < s.size()) {
      out += s[++at];
    } else if (s[at] == '"') {
      ++at;
      return true;
    } else {
      out += s[at];
    }
  }
  return false;
}

std::string HexBytes(std::string_view s) {
  std::string out;
  size_t at = 0;
  while (at < s.size()) {
    size_t comma = s.find(',', at);
    if (comma == std::string_view::npos) comma = s.size();
    const std::string two(s.substr(at, comma - at));
    if (!two.empty()) out += char(std::strtoul(two.c_str(), nullptr, 16));
    at = comma + 1;
  }
  return out;
}

TStore Parse(const std::string& text) {
  TStore store;
  store.keys.push_back(TKey{});
  TKey* key = &store.keys.back();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      const std::string path(line.substr(1, line.size() - 2));
      auto it =
          std::find_if(store.keys.begin(), store.keys.end(), [&](const TKey& k) { return SamePath(k.path, path); });
      if (it == store.keys.end()) {
        store.keys.push_back(TKey{path, {}});
        key = &store.keys.back();
      } else {
        key = &*it;
      }
      continue;
    }
    TValue v;
    size_t at = 0;
    if (line.rfind("@=", 0) == 0) {
      at = 1;
    } else if (!Unquote(line, at, v.name)) {
      continue;
    }
    if (at >= line.size() || line[at] != '=') continue;
    const std::string_view data = line.substr(at + 1);
    if (data.rfind("dword:", 0) == 0) {
      const uint32_t n = uint32_t(std::strtoul(std::string(data.substr(6)).c_str(), nullptr, 16));
      v.kind = rdInteger;
      v.data.assign(reinterpret_cast<const char*>(&n), 4);
    } else if (!data.empty() && data[0] == '"') {
      size_t q = 0;
      std::string s;
      if (!Unquote(data, q, s)) continue;
      v.kind = rdString;
      v.data = s + '\0';
    } else if (data.rfind("hex:", 0) == 0) {
      v.kind = rdBinary;
      v.data = HexBytes(data.substr(4));
    } else if (data.rfind("hex(", 0) == 0) {
      const size_t close = data.find("):");
      if (close == std::string_view::npos) continue;
      v.kind = TRegDataKind(std::atoi(std::string(data.substr(4, close - 4)).c_str()));
      v.data = HexBytes(data.substr(close + 2));
    } else {
      continue;
    }
    key->values.push_back(std::move(v));
  }
  return store;
}

bool MakeFolder(const std::string& folder) {
  std::string path;
  size_t at = 0;
  while (at != std::string::npos) {
    at = folder.find('/', at + 1);
    path = folder.substr(0, at);
    if (path.empty()) continue;
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st;
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ReadAll(const std::string& file) {
  std::string text;
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return text;
  char buf[8192];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  close(fd);
  return text;
}

bool WriteAll(const std::string& file, const std::string& text) {
  const std::string temp = file + ".new" + std::to_string(getpid());
  unlink(temp.c_str());
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      close(fd);
      unlink(temp.c_str());
      return false;
    }
    done += size_t(n);
  }
  const bool synced = fdatasync(fd) == 0;
  close(fd);
  if (!synced || rename(temp.c_str(), file.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

// Runs fn over the root's store under the file's lock; a change (fn answers
// true with write set) is written back. False when the store could not be
// read or written.
bool WithStore(uint32_t root, bool write, const std::function<bool(TStore&)>& fn) {
  const std::string folder = KeyStoreFolder();
  if (write && !MakeFolder(folder)) return false;
  const std::string file = FileOf(root);
  const std::string lockName = file + ".lock";
  int lock = open(lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (lock >= 0) {
    int r;
    do r = flock(lock, write ? LOCK_EX : LOCK_SH);
    while (r != 0 && errno == EINTR);
  } else if (write) {
    return false;
  }
  TStore store = Parse(ReadAll(file));
  bool ok = fn(store);
  if (ok && write) ok = WriteAll(file, Format(store));
  if (lock >= 0) close(lock);  // the lock goes with the descriptor
  return ok;
}

TKey* FindKey(TStore& s, std::string_view path) {
  for (TKey& k : s.keys)
    if (SamePath(k.path, path)) return &k;
  return nullptr;
}

bool Exists(TStore& s, std::string_view path) { return path.empty() || FindKey(s, path) != nullptr; }

// Makes the key and every key above it.
void MakeKey(TStore& s, std::string_view path) {
  size_t at = 0;
  while (true) {
    at = path.find('\\', at);
    const std::string_view prefix = path.substr(0, at);
    if (!prefix.empty() && !FindKey(s, prefix)) s.keys.push_back(TKey{std::string(prefix), {}});
    if (at == std::string_view::npos) break;
    ++at;
  }
}

TValue* FindValue(TKey& k, std::string_view name) {
  for (TValue& v : k.values)
    if (SamePath(v.name, name)) return &v;
  return nullptr;
}

// The direct subkeys of a key.
std::vector<std::string> Children(TStore& s, std::string_view path) {
  std::vector<std::string> out;
  for (const TKey& k : s.keys) {
    if (k.path.empty() || !Below(k.path, path) || SamePath(k.path, path)) continue;
    const std::string_view rest = std::string_view(k.path).substr(path.empty() ? 0 : path.size() + 1);
    if (rest.find('\\') == std::string_view::npos) out.emplace_back(rest);
  }
  return out;
}

bool ValidPath(std::string_view path) {
  return path.find("\\\\") == std::string_view::npos && (path.empty() || path.back() != '\\') &&
         path.find('\n') == std::string_view::npos && path.find(']') == std::string_view::npos;
}

}  // namespace

void SetKeyStoreFolder(const std::string& folder) { FolderOverride() = folder; }

std::string KeyStoreFolder() {
  if (!FolderOverride().empty()) return FolderOverride();
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/orbanex";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.config/orbanex";
}

TNTRegistry::TNTRegistry() = default;
TNTRegistry::~TNTRegistry() { CloseKey(); }

void TNTRegistry::SetRootKey(uint32_t root) {
  if (root == root_) return;
  root_ = root;
  CloseKey();
}

std::string TNTRegistry::Resolve(std::string_view path) const {
  if (!path.empty() && path[0] == '\\') return std::string(path.substr(1));
  if (!open_ || currentPath_.empty()) return std::string(path);
  if (path.empty()) return currentPath_;
  return currentPath_ + "\\" + std::string(path);
}

bool TNTRegistry::OpenKey(std::string_view path, bool create) {
  const std::string full = Resolve(path);
  if (!ValidPath(full)) return false;
  const bool make = create && !path.empty();
  bool found = false;
  const bool ok = WithStore(root_, make, [&](TStore& s) {
    if (make) {
      MakeKey(s, full);
      found = true;
      return true;
    }
    found = Exists(s, full);
    return found;
  });
  if (!ok || !found) return false;
  open_ = true;
  currentPath_ = full;
  return true;
}

bool TNTRegistry::CreateKey(std::string_view path) {
  const std::string full = Resolve(path);
  if (!ValidPath(full) || !WithStore(root_, true, [&](TStore& s) {
        MakeKey(s, full);
        return true;
      }))
    throw ERegistryException("SRegCreateFailed");
  return true;
}

bool TNTRegistry::DeleteKey(std::string_view path) {
  const std::string full = Resolve(path);
  if (full.empty()) return false;  // the root key stays
  bool found = false;
  WithStore(root_, true, [&](TStore& s) {
    const size_t before = s.keys.size();
    s.keys.erase(std::remove_if(s.keys.begin(), s.keys.end(),
                                [&](const TKey& k) { return !k.path.empty() && Below(k.path, full); }),
                 s.keys.end());
    found = s.keys.size() != before;
    return found;
  });
  return found;
}

bool TNTRegistry::KeyExists(std::string_view path) {
  const std::string full = Resolve(path);
  bool found = false;
  WithStore(root_, false, [&](TStore& s) {
    found = Exists(s, full);
    return true;
  });
  return found;
}

void TNTRegistry::MoveKey(std::string_view oldPath, std::string_view newPath, bool deleteOld) {
  const std::string from = Resolve(oldPath);
  const std::string to = Resolve(newPath);
  if (from.empty() || !ValidPath(to) || to.empty() || Below(to, from)) return;
  WithStore(root_, true, [&](TStore& s) {
    if (!FindKey(s, from) || Exists(s, to)) return false;
    std::vector<TKey> copies;
    for (const TKey& k : s.keys)
      if (!k.path.empty() && Below(k.path, from)) copies.push_back(TKey{to + k.path.substr(from.size()), k.values});
    MakeKey(s, to);
    for (TKey& c : copies) {
      MakeKey(s, c.path);
      FindKey(s, c.path)->values = std::move(c.values);
    }
    if (deleteOld)
      s.keys.erase(std::remove_if(s.keys.begin(), s.keys.end(),
                                  [&](const TKey& k) { return !k.path.empty() && Below(k.path, from); }),
                   s.keys.end());
    return true;
  });
}

void TNTRegistry::CloseKey() {
  open_ = false;
  currentPath_.clear();
}

namespace {

// Reads a value of the current key; false when the key or value is missing.
bool ReadValue(uint32_t root, const std::string& path, std::string_view name, TValue& out) {
  bool found = false;
  WithStore(root, false, [&](TStore& s) {
    TKey* k = FindKey(s, path);
    if (!k && path.empty()) return true;
    TValue* v = k ? FindValue(*k, name) : nullptr;
    if (v) {
      out = *v;
      found = true;
    }
    return true;
  });
  return found;
}

struct TWrite {
  std::string_view name;
  TRegDataKind kind;
  const std::string* data;
};

void PutValues(uint32_t root, const std::string& path, const std::vector<TWrite>& writes) {
  const bool ok = WithStore(root, true, [&](TStore& s) {
    TKey* k = FindKey(s, path);
    if (!k && path.empty()) {
      s.keys.insert(s.keys.begin(), TKey{});
      k = &s.keys.front();
    }
    if (!k) return false;  // the key was deleted meanwhile
    for (const TWrite& w : writes) {
      TValue* v = FindValue(*k, w.name);
      if (!v) {
        k->values.push_back(TValue{std::string(w.name), w.kind, {}});
        v = &k->values.back();
      }
      v->kind = w.kind;
      v->data = *w.data;
    }
    return true;
  });
  if (!ok) throw ERegistryException("SRegSetDataFailed");
}

}  // namespace

int32_t TNTRegistry::ReadInteger(std::string_view name) {
  TValue v;
  if (!ReadValue(root_, currentPath_, name, v)) throw ERegistryException("SRegGetDataFailed");
  if (v.kind != rdInteger || v.data.size() != 4) throw ERegistryException("SInvalidRegType");
  int32_t n = 0;
  std::memcpy(&n, v.data.data(), 4);
  return n;
}

std::string TNTRegistry::ReadString(std::string_view name) {
  TValue v;
  if (!ReadValue(root_, currentPath_, name, v)) throw ERegistryException("SRegGetDataFailed");
  if (v.kind != rdString && v.kind != rdExpandString) throw ERegistryException("SInvalidRegType");
  std::string s = v.data;
  if (!s.empty() && s.back() == '\0') s.pop_back();
  return s;
}

void TNTRegistry::Put(std::string_view name, uint8_t kind, std::string data) {
  if (batch_) {
    pending_.push_back(TPending{std::string(name), kind, std::move(data)});
    return;
  }
  PutValues(root_, currentPath_, {TWrite{name, TRegDataKind(kind), &data}});
}

void TNTRegistry::BeginBatch() {
  batch_ = true;
  pending_.clear();
}

void TNTRegistry::CommitBatch() {
  batch_ = false;
  std::vector<TWrite> writes;
  for (const TPending& p : pending_) writes.push_back(TWrite{p.name, TRegDataKind(p.kind), &p.data});
  if (!writes.empty()) PutValues(root_, currentPath_, writes);
  pending_.clear();
}

void TNTRegistry::WriteInteger(std::string_view name, int32_t value) {
  Put(name, rdInteger, std::string(reinterpret_cast<const char*>(&value), 4));
}

void TNTRegistry::WriteString(std::string_view name, std::string_view value) {
  Put(name, rdString, std::string(value) + '\0');
}

void TNTRegistry::WriteBinaryData(std::string_view name, const void* data, size_t size) {
  Put(name, rdBinary, std::string(static_cast<const char*>(data), size));
}

int32_t TNTRegistry::GetDataSize(std::string_view name) {
  TValue v;
  if (!ReadValue(root_, currentPath_, name, v)) return -1;
  return int32_t(v.data.size());
}

bool TNTRegistry::GetDataInfo(std::string_view name, TRegDataInfo& info) {
  info = TRegDataInfo{};
  TValue v;
  if (!ReadValue(root_, currentPath_, name, v)) return false;
  info.kind = v.kind <= rdBinary ? v.kind : rdUnknown;
  info.size = int32_t(v.data.size());
  return true;
}

bool TNTRegistry::GetKeyInfo(TRegKeyInfo& info) {
  info = TRegKeyInfo{};
  bool found = false;
  WithStore(root_, false, [&](TStore& s) {
    TKey* k = FindKey(s, currentPath_);
    if (!k && !currentPath_.empty()) return true;
    found = true;
    for (const std::string& c : Children(s, currentPath_)) {
      ++info.numSubKeys;
      info.maxSubKeyLen = std::max(info.maxSubKeyLen, uint32_t(c.size()));
    }
    if (k)
      for (const TValue& v : k->values) {
        ++info.numValues;
        info.maxValueLen = std::max(info.maxValueLen, uint32_t(v.name.size()));
        info.maxDataLen = std::max(info.maxDataLen, uint32_t(v.data.size()));
      }
    return true;
  });
  return found;
}

std::vector<std::string> TNTRegistry::SubKeyNames() {
  std::vector<std::string> out;
  WithStore(root_, false, [&](TStore& s) {
    out = Children(s, currentPath_);
    return true;
  });
  return out;
}

std::vector<std::string> TNTRegistry::ValueNames() {
  std::vector<std::string> out;
  WithStore(root_, false, [&](TStore& s) {
    if (TKey* k = FindKey(s, currentPath_))
      for (const TValue& v : k->values) out.push_back(v.name);
    return true;
  });
  return out;
}

}  // namespace orb::platform
