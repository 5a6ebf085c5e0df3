/*
 * Writes a fixed set of values below the services key, and on a run without the backup marker
 * first copies the keys of kCopiedKeys below the backup key. One TRun carries the key store and
 * the protocol flag through all steps, so a value and its protocol line are written side by side.
 * The key store's current key is shared state: a key is opened before its values are written and
 * closed after the last. The copies must precede the writes, or they would hold the new values. A
 * refused write ends the run by an exception, with the values written before it left in place.
 */
#include "internet/core/network_registry.h"

#include <cstdio>

#include "base/kamenicky.h"
#include "common/page_header.h"
#include "platform/key_store.h"
#include "print/core/report_output.h"
#include "records/shell/folders.h"

namespace orb::internet {

namespace {

using platform::TNTRegistry;

constexpr std::string_view kRoot = "HKEY_LOCAL_MACHINE\\";
constexpr std::string_view kCopiedKeys[] = {"LanmanWorkstation\\Parameters", "MRxSmb\\Parameters", "VxD\\VREDIR"};

struct TValueRow {
  std::string_view name;
  uint32_t data;
};
constexpr TValueRow kMrxSmb[] = {{"OplocksDisabled", 1}, {"InfoCacheLevel", 10}};
constexpr TValueRow kLanmanServer[] = {{"EnableOpLocks", 0},           {"EnableOplockForceClose", 1},
                                       {"CachedOpenLimit", 0},         {"AutoDisconnect", 0xFFFFFFFFu},
                                       {"SharingViolationRetries", 0}, {"SharingViolationDelay", 0}};
constexpr TValueRow kLanmanWorkstation[] = {
    {"UseOpportunisticLocking", 0}, {"UseLockReadUnlock", 0}, {"UseUnlockBehind", 0}, {"CacheFileTimeout", 1}};

// Holds the key store by reference, so the registry object has to outlive it. The line methods
// drop their text when no protocol was asked for, which spares the callers the test.
struct TRun {
  TNTRegistry& registry;
  bool protocol;
  void Line(std::string_view text) const {
    if (protocol) print::WriteReportLine(text);
  }
  void Emphasized(std::string_view text) const {
    if (protocol) print::WriteReportLineEmphasized(text);
  }
  void ValueLine(std::string_view name, uint32_t data) const {
    Line("\"" + std::string(name) + "\"=dword:" + RegistryDwordDigits(data));
  }
};

// Copies one service key below the backup key (MoveKey leaves an existing
// copy and a missing source alone) and writes the copy's lines.
void BackupServiceKey(const TRun& run, std::string_view key) {
  const std::string from = std::string(kServicesKey) + std::string(key);
  const std::string to = std::string(kNetworkBackupKey) + "\\" + std::string(key);
  run.registry.MoveKey("\\" + from, "\\" + to, false);
  run.Line(std::string("Odkud: ") + std::string(kRoot) + from);
  run.Line(std::string("  Kam: ") + std::string(kRoot) + to);
  run.Line("------ ");
}

// Leaves the key open for the writes that follow. A refused opening is not reported here; it shows
// at the first write, where HasCurrentKey is tested.
void OpenServiceKey(const TRun& run, std::string_view key) {
  run.registry.CloseKey();
  run.registry.OpenKey("\\" + std::string(kServicesKey) + std::string(key), true);
  run.Line("");
  run.Emphasized("[" + std::string(kRoot) + std::string(kServicesKey) + std::string(key) + "]");
}

// A write with no key open is refused as a write the system refuses.
void WriteServiceValue(const TRun& run, std::string_view name, uint32_t data) {
  if (!run.registry.HasCurrentKey()) throw platform::ERegistryException("SRegSetDataFailed");
  // The cast keeps the bits: 0xFFFFFFFF goes in as -1 and stands in the protocol as
  // "dword:ffffffff".
  run.registry.WriteInteger(name, int32_t(data));
  run.ValueLine(name, data);
}

template <size_t N>
void WriteServiceKey(const TRun& run, std::string_view key, const TValueRow (&rows)[N]) {
  OpenServiceKey(run, key);
  for (const TValueRow& r : rows) WriteServiceValue(run, r.name, r.data);
  run.registry.CloseKey();
}

void ApplyValues(const TRun& run) {
  TNTRegistry& r = run.registry;
  r.SetRootKey(platform::kHkeyLocalMachine);
  r.OpenKey("\\" + std::string(kNetworkBackupKey), true);
  // Only the presence of the marker counts, its value is dropped; a missing value shows itself by
  // the exception.
  bool marked = true;
  try {
    (void)r.ReadInteger("BackupIsOk");
  } catch (const platform::ERegistryException&) {
    marked = false;
  }
  if (!marked) {
    WriteServiceValue(run, "BackupIsOk", 1);
    run.Emphasized("Záloha upravovaných položek registru:"_kam);
  }
  r.CloseKey();
  if (!marked)
    for (std::string_view key : kCopiedKeys) BackupServiceKey(run, key);

  OpenServiceKey(run, "VxD\\VREDIR");
  // The binary write does not pass through WriteServiceValue, so the test for an open key is
  // repeated here.
  if (!r.HasCurrentKey()) throw platform::ERegistryException("SRegSetDataFailed");
  static constexpr uint8_t kDiscard[4] = {1, 0, 0, 0};
  r.WriteBinaryData("DiscardCacheOnOpen", kDiscard, sizeof kDiscard);
  // The protocol text is a literal of its own and has to change together with the bytes of
  // kDiscard.
  run.Line("\"DiscardCacheOnOpen\"=hex:01,00,00,00");
  r.CloseKey();

  WriteServiceKey(run, "MRxSmb\\Parameters", kMrxSmb);
  WriteServiceKey(run, "LanmanServer\\Parameters", kLanmanServer);
  WriteServiceKey(run, "LanmanWorkstation\\Parameters", kLanmanWorkstation);
}

}  // namespace

// Each half is padded to four digits, so 10 gives "0000000a". The buffer holds eight digits and
// the closing zero.
std::string RegistryDwordDigits(uint32_t value) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%04x%04x", unsigned(value >> 16), unsigned(value & 0xFFFFu));
  return digits;
}

std::string NetworkRegistryProtocolName() { return shell::GetListFolder() + "SETNET.LST"; }

bool ApplyNetworkRegistrySettings(bool protocol) {
  if (protocol) {
    // A true result means the output was not opened; leaving here, before the key store is
    // touched, keeps the registry unchanged.
    if (print::OpenReportOutputFile(NetworkRegistryProtocolName(), print::EmptyProcedure)) return false;
    common::PrintPageHeaderWide("Nastavení registru"_kam, "", "");
  }
  TNTRegistry registry;
  const TRun run{registry, protocol};
  try {
    ApplyValues(run);
  } catch (const platform::ERegistryException&) {
    if (protocol) print::CloseReportOutput();
    throw;
  }
  if (protocol) print::CloseReportOutput();
  return true;
}

}  // namespace orb::internet
