/*
 * Builds the names of the small-asset files from folder, year, period and report number, and keeps
 * the two flag files that mark a period as updated or closed. Names follow the current accounting
 * period at the moment of the call, so a name kept across a change of period points to the old
 * file. The closing flag works by its presence: the period test looks for the file and does not
 * read it. Amount formatting and the copying of data and index pairs are helpers for the module's
 * other code.
 */
#include "smallassets/core/small_asset_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/periods.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"

namespace orb::smallassets {

namespace {

// Nothing is put between folder and name, so the folder must already end with its separator.
std::string Folder(std::string_view name) { return shell::GetSmallAssetExchangeFolder() + std::string(name); }
std::string List(std::string_view stem) {
  return shell::GetListFolder() + "DM_" + std::string(stem) + shell::GetPeriodListExt();
}
std::string Year2() { return shell::GetPeriodYear2(); }
std::string Suffix() { return shell::GetPeriodFileSuffix(); }
std::string PeriodText() { return shell::Naming().UcetniObdobi; }

// The suffix is read while the scope holds the other period, so the caller's own period is back in
// force once this returns.
std::string SuffixOf(std::string_view period) {
  shell::TPeriodScope scope(period);
  return shell::GetPeriodFileSuffix();
}

// The four lines of a flag file, written anew; the first failure ends it.
bool WriteFlagFile(const std::string& name, const std::string& firstLine, std::string_view lastLine) {
  const std::string_view caption = "Příznak aktualizace"_kam;
  platform::TFileHandle h = platform::InvalidFileHandle;
  int e = platform::CreateFile(name, h);
  if (exchange::ReportFileError(caption, name, e)) return false;
  // The third line is empty; the period on the second is the current one.
  const std::string text = firstLine + "\r\n" + PeriodText() + "\r\n\r\n" + std::string(lastLine) + "\r\n";
  size_t done = 0;
  e = platform::WriteAt(h, 0, text.data(), text.size(), done);
  if (e == platform::deNone && done != text.size()) e = platform::deDiskFull;
  if (exchange::ReportFileError(caption, name, e)) {
    // The first error has been reported already, so the result of this close is ignored.
    platform::CloseFile(h);
    return false;
  }
  return !exchange::ReportFileError(caption, name, platform::CloseFile(h));
}

bool FileThere(const std::string& name) {
  platform::TDosError e{};
  return platform::FileExists(name, e);
}

}  // namespace

// Shared state behind names 6 and 7. The posting report sets it before asking for its output name;
// until then the names carry 00.
uint8_t& SmallAssetReportMonthType() {
  static uint8_t n = 0;
  return n;
}

std::string SmallAssetFileName(int code) {
  char nn[4];
  // The remainder keeps the number to two digits, which with the final zero fits the buffer.
  std::snprintf(nn, sizeof nn, "%02u", unsigned(SmallAssetReportMonthType() % 100));
  std::string t = shell::GetPeriodListExt();  // ".L" + the year and month letters
  // Turns the list extension ".L…" into ".T…" for name 3 and leaves the other letters alone. The
  // extension must have at least two characters.
  t[1] = 'T';
  switch (code) {
    case 0: return shell::GetIniFolder() + "PODM_DKP.INI";
    case 1: return shell::GetTempFolder() + "DM_MAT" + Year2();
    case 2: return shell::GetTempFolder() + "DM_POH" + Year2();
    case 3: return Folder("DKP_ZH" + t);
    case 4: return Folder("AKT_" + Suffix() + ".TXT");
    case 5: return Folder("UZA_" + Suffix() + ".TXT");
    // Both codes give the same file; what tells the outputs apart is the month type in the name.
    case 6:
    case 7: return List(std::string("UCT") + nn);
    case 8: return List("STAV");
    case 9: return List("HLKN");
    case 10: return List("INV");
    case 11: return List("POHY");
    case 12: return Folder("DM_DRPO");
    case 13: return Folder("DM_UMIS1");
    case 14: return Folder("DM_UMIS2");
    case 15: return Folder("DM_UMIS3");
    case 16: return Folder("DM_TYP");
    case 17: return "DM_GSTAV";
    case 18: return "DM_GPOHY";
    case 19: return Folder("DM_POZN");
    case 20: return Folder("DM_ARC" + Year2());
    case 21: return List("VYRA");
    case 22: return List("KONT");
    case 23: return Folder("DKP.INS");
    default: break;
  }
  // An unknown code is a fault of the program: it ends with a failure code
  // after the box says why.
  WarningHook(BoxedLineHook("GetFN") + std::string("Neznámý kód jména souboru"_kam));
  // No value is returned after this, so Halt must not come back.
  Halt(kSmallAssetHaltCode);
}

// The same file name as code 1, but in the small-asset folder and not in the temporary one; the
// movement file and code 2 are paired likewise.
std::string SmallAssetStateFileName() { return Folder("DM_MAT" + Year2()); }
std::string SmallAssetMovementFileName() { return Folder("DM_POH" + Year2()); }
std::string SmallAssetPeriodStateName() { return Folder("DM_M" + Suffix()); }
std::string SmallAssetNextPeriodStateName() {
  return Folder("DM_M" + SuffixOf(common::NextPeriodToMonth14(PeriodText())));
}
std::string SmallAssetWorkStateName() { return Folder("DM_POM" + Year2()); }
std::string SmallAssetRulesFileName() {
  return Folder(std::string("DM_UC") + (shell::UsesYearlyCodeLists() ? Year2() : std::string("TO")));
}

// The test is made by creating the path, so asking can leave a new folder behind.
bool SmallAssetLinkFolderExists() { return shell::CreateDirectoryPath(shell::GetPeriodDataFolder()); }

std::string SmallAssetLinkFileName() {
  // An empty name tells the caller that the folder could not be had.
  if (!SmallAssetLinkFolderExists()) return {};
  return shell::GetPeriodDataFolder() + "\\DKP_" + Suffix();
}

bool WriteSmallAssetUpdateFlag() {
  return WriteFlagFile(SmallAssetFileName(4),
                       common::DateToTextWorking("dd.mm.rr") + "  " + common::CurrentTimeText("hh:mm:ss"),
                       "Tento soubor označuje udělanou aktualizaci v období."_kam);
}

void DeleteSmallAssetUpdateFlag() {
  const std::string name = SmallAssetFileName(4);
  if (FileThere(name)) platform::DeleteFile(name);
}

bool SmallAssetUpdateFlagExists() { return FileThere(SmallAssetFileName(4)); }

bool WriteSmallAssetClosingFlag() {
  return WriteFlagFile(SmallAssetFileName(5),
                       common::DateToTextWorking("dd.mm.rrrr") + " " + common::CurrentTimeText("hh:mm:ss"),
                       "Tento soubor blokuje pořizování dat do již uzavřeného období."_kam);
}

void DeleteSmallAssetClosingFlag() {
  const std::string name = SmallAssetFileName(5);
  if (FileThere(name)) platform::DeleteFile(name);
}

bool SmallAssetPeriodClosed() { return exchange::FileMaskHasMatch(SmallAssetFileName(5)); }

// True means the warning has been shown and the caller must not go on with the entry.
bool RefuseClosedSmallAssetPeriod() {
  if (!SmallAssetPeriodClosed()) return false;
  WarningHook(BoxedLineHook(std::string("Období ["_kam) + PeriodText() + std::string("] je uzavřeno."_kam)) +
              std::string("Do uzavřeného období nelze už pořizovat žádné záznamy !"_kam));
  return true;
}

std::string FormatAmountWithFill(char fill, double amount, int width) {
  char b[64];
  std::snprintf(b, sizeof b, "%*.2f", std::clamp(width, 0, 40), amount);
  std::string t = b;
  std::replace(t.begin(), t.end(), '.', ',');
  // A blank is filled when another blank follows, so one always stays before the number: 12.5 with
  // '-' and width 13 gives "------- 12,50". An amount longer than the width is not cut and gets no
  // fill.
  for (size_t i = 0; i + 1 < t.size() && int(i) < width; ++i)
    if (t[i] == ' ' && t[i + 1] == ' ') t[i] = fill;
  return t;
}

std::string AmountPictureOfWidth(int width) {
  const int w = std::clamp(width, 4, 15);
  // Takes the tail of the entry picture, counted as 15 characters: width 9 drops the first 6. The
  // first place then becomes '#', whatever sign the cut landed on.
  std::string p = common::AmountEntryPicture().substr(size_t(15 - w));
  p[0] = '#';
  return p;
}

std::string DisposedMark(bool zeroQuantity) { return zeroQuantity ? "!" : " "; }

bool CopySmallAssetFilePair(std::string_view source, std::string_view target) {
  const std::string s(source), t(target);
  // When the index cannot be copied, an old index at the target is deleted, so that it does not
  // stand beside new data. The result reports the data file alone.
  if (!exchange::CopyFileTo(s + ".IX", t + ".IX", false) && FileThere(t + ".IX")) platform::DeleteFile(t + ".IX");
  return exchange::CopyFileTo(s + ".DAT", t + ".DAT", false);
}

}  // namespace orb::smallassets
