/*
 * Builds the path names of the asset files from the shell's folders and the current accounting
 * period, and uses them to keep the period's flag files, copy table pairs and report file errors.
 * Names are put together anew on each call, so a change of period or of the shared report number
 * changes what the next call returns. A flag's state is nothing but the presence of its file.
 * Writing a flag passes each step's result through the one error box, whose return value tells the
 * writer whether to stop.
 */
#include "assets/core/asset_files.h"

#include <cstdio>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/periods.h"
#include "platform/file.h"
#include "recfile/error_texts.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

namespace orb::assets {

namespace {

std::string Year2() { return shell::GetPeriodYear2(); }
std::string Suffix() { return shell::GetPeriodFileSuffix(); }
std::string Asset(std::string_view name) { return shell::GetAssetExchangeFolder() + std::string(name); }
std::string List(std::string_view stem) {
  return shell::GetListFolder() + std::string(stem) + shell::GetPeriodListExt();
}

// The file suffix of another period, as its own files name it.
std::string SuffixOf(std::string_view period) {
  // GetPeriodFileSuffix takes no period of its own, so the suffix has to be built while the scope
  // is alive.
  shell::TPeriodScope scope(period);
  return shell::GetPeriodFileSuffix();
}

// Writing, testing and deleting the flag all take the name from here, so they agree on the file as
// long as the period is the same.
std::string UpdateFlagName() { return AssetFileName(5); }
// The asset folder is made only by the module's own work: a test for a flag
// file leaves a unit without one as it is.
bool AssetFolderExists() { return shell::FolderExists(shell::ExpandPath("\\MAJ")); }
std::string ClosedFlagName() { return AssetFileName(6); }

std::string TimeText() {
  uint8_t h = 0, m = 0, s = 0;
  common::TimeToHMS(common::CurrentTime(), h, m, s);
  char b[16];
  // Each part is a byte and so has three digits at most; with the two colons and the terminator
  // that is 12 characters, within the buffer of 16.
  std::snprintf(b, sizeof b, "%02u:%02u:%02u", unsigned(h), unsigned(m), unsigned(s));
  return b;
}

// The four lines of a flag file, created anew; the first failure ends it.
bool WriteFlagFile(const std::string& name, const std::string& firstLine, std::string_view lastLine) {
  const std::string_view caption = "Příznak aktualizace"_kam;
  platform::TFileHandle h = platform::InvalidFileHandle;
  int e = platform::CreateFile(name, h);
  if (ReportAssetFileError(caption, name, e)) return false;
  // First line, period, blank line, explanation. The tests in this code ask only whether the file
  // exists and do not read this text back.
  const std::string text =
      firstLine + "\r\n" + shell::Naming().UcetniObdobi + "\r\n\r\n" + std::string(lastLine) + "\r\n";
  size_t done = 0;
  e = platform::WriteAt(h, 0, text.data(), text.size(), done);
  // A write that reports no error but stores fewer bytes than asked counts as a full disk, so a
  // short file is reported like any other failure.
  if (e == platform::deNone && done != text.size()) e = platform::deDiskFull;
  if (ReportAssetFileError(caption, name, e)) {
    platform::CloseFile(h);
    return false;
  }
  // Closing can fail too, so success is returned only after its result has been looked at.
  e = platform::CloseFile(h);
  return !ReportAssetFileError(caption, name, e);
}

}  // namespace

uint8_t& AssetReportNumber() {
  static uint8_t n = 0;
  return n;
}

// Shared by the whole program: once a caller sets it, AssetStateTableName follows it until it is
// set again. AssetStateFileName does not look at it and keeps naming the live state.
TAssetStateTable& AssetStateTable() {
  static TAssetStateTable t = TAssetStateTable::Live;
  return t;
}

std::string AssetStateTableName() {
  switch (AssetStateTable()) {
    case TAssetStateTable::ClosingSnapshot: return AssetClosingSnapshotName();
    case TAssetStateTable::Recomputed: return AssetRecomputedStateFileName();
    case TAssetStateTable::PeriodSnapshot: return AssetPeriodSnapshotName();
    case TAssetStateTable::Live: break;
  }
  return AssetStateFileName();
}

std::string AssetFileName(int code) {
  char nn[4];
  // The remainder keeps the number to two digits and within the four-byte buffer: 7 gives "07",
  // 123 gives "23".
  std::snprintf(nn, sizeof nn, "%02u", unsigned(AssetReportNumber() % 100));
  switch (code) {
    case 0: return shell::GetIniFolder() + "PODM_MAJ.INI";
    // Codes 1 and 2 carry the same base names as AssetStateFileName and AssetMovementFileName but
    // lie in the temporary folder, so the two ways of naming are not interchangeable.
    case 1: return shell::GetTempFolder() + "MA_MAT" + Year2();
    case 2: return shell::GetTempFolder() + "MA_POH" + Year2();
    case 3: return shell::GetTempFolder() + "MA_POM";
    case 4: return Asset("EMA00020");
    case 5: return Asset("AKT_" + Suffix() + ".TXT");
    case 6: return Asset("UZA_" + Suffix() + ".TXT");
    case 7:
    case 8: return List(std::string("MAJET") + nn);
    case 9: return List("MA_STAV");
    case 10: return List("MA_HLKN");
    case 11: return List("MA_INV");
    case 12: return List("MA_POHY");
    case 13: return List("MA_ODPI");
    case 14: return Asset("MA_SKP");
    case 15: return Asset("MA_SKP" + Year2());
    case 16: return Asset("MA_DRPO");
    case 17: return Asset("MA_HARM");
    case 18: return Asset("MA_UMIS");
    case 19: return Asset("MA_NABY");
    case 20: return Asset("MA_DVYR");
    case 21: return Asset("MA_ODSK");
    case 22: return Asset("MA_OS" + Year2());
    // Codes 23 and 24 are bare names without a folder, unlike the other codes.
    case 23: return "MA_GSTAV";
    case 24: return "MA_GPOHY";
    case 25: return Asset("MA_POZN");
    case 26: return Asset("MA_ARC" + Year2());
    case 27: return List("MA_VYRA");
    case 28: return List("MA_KONT");
    case 29: return Asset("MAJETEK.INS");
    case 30: return Asset("MAJ_" + Suffix() + ".INS");
    // The following period is counted here with 12 months, while the closing snapshot goes on to
    // month 14, so the two can name different periods after month 12.
    case 31: return Asset("MAJ_" + SuffixOf(common::NextPeriod(shell::Naming().UcetniObdobi, 12)) + ".INS");
    case 32: return Asset("MA_EVP" + Year2());
    default: break;
  }
  // An unknown code is a fault of the program: it ends with a failure code
  // (the box says why), not with the code of a normal end.
  WarningHook(BoxedLineHook("GetFN") + std::string("Neznámý kód jména souboru"_kam));
  Halt(kAssetFileNameHaltCode);
  return {};
}

std::string AssetStateFileName() { return Asset("MA_MAT" + Year2()); }
std::string AssetMovementFileName() { return Asset("MA_POH" + Year2()); }
std::string AssetRecomputedStateFileName() { return Asset("MA_POM" + Year2()); }
std::string AssetPeriodSnapshotName() { return Asset("MA_M" + Suffix()); }
std::string AssetClosingSnapshotName() {
  // Has the same prefix as the period snapshot on purpose of the name: in period 05-24 this gives
  // MA_M0624, which is what AssetPeriodSnapshotName returns once 06-24 is current.
  return Asset("MA_M" + SuffixOf(common::NextPeriodToMonth14(shell::Naming().UcetniObdobi)));
}

bool AssetLinkFolderExists() { return shell::CreateDirectoryPath(shell::GetPeriodDataFolder()); }

// The parent folder is created first if need be, but the MAJ_ folder itself is only named here. A
// caller has to test for the empty result before using it as a path.
std::string AssetLinkFolder() {
  if (!AssetLinkFolderExists()) return {};
  return shell::GetPeriodDataFolder() + "\\MAJ_" + Suffix();
}

std::string AssetPostingFileName() {
  const shell::TNamingState& n = shell::Naming();
  // Both conditions are needed: with yearly accounts on from 1998, a 1997 period still gets
  // MA_UCTO and a 1998 one gets MA_UC98.
  const bool yearly = n.RocniUcty && shell::PeriodYear4() >= n.RocniUctyOd;
  return Asset(std::string("MA_UC") + (yearly ? Year2() : std::string("TO")));
}

std::string ReplaceYearSuffix(std::string_view name, std::string_view suffix) {
  const std::string_view two = suffix.substr(0, 2);
  if (two == "00" || name.size() < 2) return std::string(name);
  std::string out(name);
  // "MA_MAT24" with suffix "23" becomes "MA_MAT23". A suffix shorter than two characters is filled
  // with a blank, so the name keeps its length.
  for (size_t i = 0; i < 2; ++i) out[out.size() - 2 + i] = i < two.size() ? two[i] : ' ';
  return out;
}

std::string TempFileName() { return "ORB_" + shell::StationSuffix() + ".TMP"; }

bool WriteAssetUpdateFlag() {
  return WriteFlagFile(UpdateFlagName(), common::DateToText("dd.mm.rr", common::WorkingDate()) + "  " + TimeText(),
                       "Tento soubor označuje udělanou aktualizaci v období."_kam);
}

void DeleteAssetUpdateFlag() { platform::DeleteFile(UpdateFlagName()); }
// The folder test has to stand first: when it fails, the flag's name is not built and the exchange
// folder is not asked for.
bool AssetUpdateFlagExists() { return AssetFolderExists() && shell::FileExists(UpdateFlagName()); }

bool WriteAssetClosedFlag() {
  return WriteFlagFile(ClosedFlagName(), common::DateToText("dd.mm.rrrr", common::WorkingDate()) + " " + TimeText(),
                       "Tento soubor blokuje pořizování dat do již uzavřeného období."_kam);
}

void DeleteAssetClosedFlag() {
  // The old protocol is considered only when no flag file exists; a flag that is found is deleted
  // and ends the work.
  if (AssetPeriodClosed()) {
    const std::string name = ClosedFlagName();
    platform::DeleteFile(name);
    return;
  }
  // Before 04-90 the closing left its protocol in the period data folder.
  if (common::PeriodNumber(shell::Naming().UcetniObdobi) < common::PeriodNumber("04-90")) {
    const std::string protocol = shell::GetPeriodClosingProtocolName();
    if (shell::FileExists(protocol)) platform::DeleteFile(protocol);
  }
}

bool AssetPeriodClosed() { return AssetFolderExists() && shell::FileExists(ClosedFlagName()); }

// True means locked, so a caller about to change data gives up on true; the user has then already
// been told why.
bool AssetClosedPeriodLock() {
  if (!AssetPeriodClosed()) return false;
  WarningHook(
      BoxedLineHook(std::string("Období ["_kam) + shell::Naming().UcetniObdobi + std::string("] je uzavřeno."_kam)) +
      std::string("V uzavřeném období nelze provádět žádné změny."_kam));
  return true;
}

bool CopyAssetTablePair(std::string_view source, std::string_view target) {
  const std::string from(source), to(target);
  // An index left from the target's former contents, or one copied in part, would not match the
  // new data, so it is removed. The data file is copied either way, and a true result therefore
  // does not promise an index.
  if (platform::CopyFile(from + ".IX", to + ".IX", false) != platform::deNone) platform::DeleteFile(to + ".IX");
  return platform::CopyFile(from + ".DAT", to + ".DAT", false) == platform::deNone;
}

bool ReportAssetFileError(std::string_view title, std::string_view fileName, int ioResult) {
  if (ioResult == 0) return false;
  std::string text = BoxedLineHook(title);
  text += "Soubor  : \x01" + shell::FileNamePart(fileName) + "\x01~";
  // Cutting off the length of the file name leaves the folder with its closing backslash:
  // "C:\MAJ\MA_SKP" gives "C:\MAJ\".
  std::string folder(fileName.substr(0, fileName.size() - shell::FileNamePart(fileName).size()));
  text += std::string("Adresář : "_kam) + platform::ShownPath(folder) + "~";
  text += "Chyba   : [" + std::to_string(ioResult) + "] " + recfile::DosErrorText(ioResult);
  WarningHook(text);
  return true;
}

}  // namespace orb::assets
