#include "shell/users/admin_password.h"

#include <crypt.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "records/shell/paths.h"

namespace orb::shell {
namespace pf = orb::platform;
namespace {

TAdminPasswordSettings& Settings() {
  static TAdminPasswordSettings s;
  return s;
}

struct TStoredPassword {
  int kind = apMissing;
  std::string text;  // the crypt hash, or the plain password of width 6
};

// The record of the file: apMissing when there is no file, apUnusable when
// it exists but cannot be opened or read or is not one whole record.
int ReadRecord(uint8_t (&rec)[kAdminPasswordRecordSize]) {
  pf::TFileHandle h{};
  const pf::TDosError opened = pf::OpenFile(AdminPasswordFileName(), /*readOnly=*/true, /*shared=*/true, h);
  if (opened == pf::deFileNotFound || opened == pf::dePathNotFound) return apMissing;
  if (opened != pf::deNone) return apUnusable;
  size_t done = 0;
  uint64_t size = 0;
  const pf::TDosError e = pf::ReadAt(h, 0, rec, sizeof rec, done);
  const pf::TDosError es = pf::GetFileSize(h, size);
  pf::CloseFile(h);
  if (e != pf::deNone || es != pf::deNone || done != sizeof rec || size != sizeof rec) return apUnusable;
  return apHashed;  // read; the layout is told by the caller
}

TStoredPassword ReadStored() {
  uint8_t rec[kAdminPasswordRecordSize] = {};
  TStoredPassword s;
  s.kind = ReadRecord(rec);
  if (s.kind != apHashed) return s;
  if (std::memcmp(rec, kAdminHashSignature, 4) == 0) {
    const size_t len = rec[4];
    s.text.assign(reinterpret_cast<const char*>(rec + 5), std::min<size_t>(len, kAdminPasswordRecordSize - 5));
    // A hash is a crypt text; anything else is damage, never "no password".
    if (len == 0 || len > kAdminPasswordRecordSize - 5 || s.text[0] != '$' || s.text.find('\0') != std::string::npos)
      s = TStoredPassword{apUnusable, {}};
    return s;
  }
  // The older layout holds a password of at most six digits.
  const int32_t number = int32_t(GetLE32(rec));
  if (number < 0 || number > 999999) return TStoredPassword{apUnusable, {}};
  s.kind = apPlain;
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
  // Written into a new file that then takes the old one's place, so that a
  // failed write never leaves a half record, and readable by the owner and
  // the group only.
  pf::TCreateModeScope secret(kSecretFileMode);
  return pf::ReplaceFileContents(AdminPasswordFileName(),
                                 std::string_view(reinterpret_cast<const char*>(rec), sizeof rec)) == pf::deNone;
}

int AdminPasswordFileKind() { return ReadStored().kind; }

void LogAdminPasswordFileState() {
  switch (AdminPasswordFileKind()) {
    case apMissing:
      WriteProgramLogLine(std::string("Soubor hesla správce chybí, platí výchozí heslo : "_kam) +
                          AdminPasswordFileName());
      break;
    case apUnusable:
      WriteProgramLogLine(std::string("Soubor hesla správce je poškozen nebo nečitelný, heslo správce "
                                      "nelze použít : "_kam) +
                          AdminPasswordFileName());
      break;
    default: break;
  }
}

bool IsAdminPassword(std::string_view typed) {
  const std::string t = NormalisePassword(typed);
  const TStoredPassword s = ReadStored();
  switch (s.kind) {
    case 1: return VerifyPasswordHash(t, s.text);
    case 2: {
      const bool ok = ConstantTimeEqual(t, s.text);
      WriteAdminPassword(s.text);  // the plain value is read this once
      return ok;
    }
    case apMissing: return ConstantTimeEqual(t, NormalisePassword(Settings().DefaultAdminPassword));
    default:  // a file that is there but unusable lets nobody in
      return false;
  }
}

}  // namespace orb::shell
