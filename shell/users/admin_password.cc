#include "shell/users/admin_password.h"

#include <crypt.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/le.h"
#include "platform/file.h"
#include "shell/startup/paths.h"

namespace orb::shell {
namespace pf = orb::platform;
namespace {

TAdminPasswordSettings& Settings() {
  static TAdminPasswordSettings s;
  return s;
}

struct TStoredPassword {
  int kind = 0;      // 0 none, 1 hash, 2 plain (older layout)
  std::string text;  // the crypt hash, or the plain password of width 6
};

bool ReadRecord(uint8_t (&rec)[kAdminPasswordRecordSize]) {
  pf::TFileHandle h{};
  if (pf::OpenFile(AdminPasswordFileName(), /*readOnly=*/true, /*shared=*/true, h) != 0) return false;
  size_t done = 0;
  const pf::TDosError e = pf::ReadAt(h, 0, rec, sizeof rec, done);
  pf::CloseFile(h);
  return e == 0 && done == sizeof rec;
}

TStoredPassword ReadStored() {
  uint8_t rec[kAdminPasswordRecordSize] = {};
  TStoredPassword s;
  if (!ReadRecord(rec)) return s;
  if (std::memcmp(rec, kAdminHashSignature, 4) == 0) {
    const size_t len = std::min<size_t>(rec[4], kAdminPasswordRecordSize - 5);
    s.text.assign(reinterpret_cast<const char*>(rec + 5), len);
    s.kind = s.text.empty() ? 0 : 1;
    return s;
  }
  const int32_t number = int32_t(GetLE32(rec));
  s.kind = 2;
  s.text = NormalisePassword(std::to_string(number));
  return s;
}

}  // namespace

TAdminPasswordSettings& AdminPasswordSettings() { return Settings(); }
void ResetAdminPasswordSettings() { Settings() = TAdminPasswordSettings{}; }

std::string AdminPasswordFileName() { return ProgramDirectory() + "\\LOCK_DAT.INS"; }

std::string NormalisePassword(std::string_view typed) {
  size_t a = 0, b = typed.size();
  while (a < b && typed[a] == ' ') ++a;
  while (b > a && typed[b - 1] == ' ') --b;
  std::string t(typed.substr(a, b - a));
  if (t.size() < 6) t.insert(0, 6 - t.size(), ' ');
  return t;
}

bool ConstantTimeEqual(std::string_view a, std::string_view b) {
  const size_t n = std::max(a.size(), b.size());
  unsigned diff = unsigned(a.size() ^ b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0;
    const unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
    diff |= unsigned(x ^ y);
  }
  return diff == 0;
}

std::string HashPassword(std::string_view password) {
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn("$y$", Settings().HashCost, nullptr, 0, salt, sizeof salt)) return {};
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  const std::string phrase(password);
  const char* out = crypt_r(phrase.c_str(), salt, data.get());
  if (!out || out[0] != '$') return {};
  return out;
}

bool VerifyPasswordHash(std::string_view password, std::string_view hash) {
  if (hash.empty() || hash[0] != '$') return false;
  auto data = std::make_unique<crypt_data>();
  std::memset(data.get(), 0, sizeof(crypt_data));
  const std::string phrase(password), setting(hash);
  const char* out = crypt_r(phrase.c_str(), setting.c_str(), data.get());
  if (!out || out[0] != '$') return false;
  return ConstantTimeEqual(out, hash);
}

bool WriteAdminPassword(std::string_view password) {
  const std::string hash = HashPassword(NormalisePassword(password));
  if (hash.empty() || hash.size() > kAdminPasswordRecordSize - 5) return false;
  uint8_t rec[kAdminPasswordRecordSize] = {};
  std::memcpy(rec, kAdminHashSignature, 4);
  rec[4] = uint8_t(hash.size());
  std::memcpy(rec + 5, hash.data(), hash.size());
  // Written beside the old file and renamed over it, so that a failed write
  // never leaves a half record that would let the default password in.
  const std::string name = AdminPasswordFileName();
  const std::string temp = ProgramDirectory() + "\\LOCK_DAT.$$$";
  pf::TFileHandle h{};
  if (pf::CreateFile(temp, h) != 0) return false;
  size_t done = 0;
  bool ok = pf::WriteAt(h, 0, rec, sizeof rec, done) == 0 && done == sizeof rec && pf::CommitFile(h) == 0;
  pf::CloseFile(h);
  if (ok) ok = std::rename(NativePath(temp).c_str(), NativePath(name).c_str()) == 0;
  if (!ok) pf::DeleteFile(temp);
  return ok;
}

int AdminPasswordFileKind() { return ReadStored().kind; }

bool IsAdminPassword(std::string_view typed) {
  const std::string t = NormalisePassword(typed);
  const TStoredPassword s = ReadStored();
  switch (s.kind) {
    case 1:
      return VerifyPasswordHash(t, s.text);
    case 2: {
      const bool ok = ConstantTimeEqual(t, s.text);
      WriteAdminPassword(s.text);  // the plain value is read this once
      return ok;
    }
    default:
      return ConstantTimeEqual(t, NormalisePassword(Settings().DefaultAdminPassword));
  }
}

}  // namespace orb::shell
