/*
 * Prepares, confirms and stores the choices a dBASE transfer starts from. EditDbfExchangeSettings
 * fills one TDbfExchangeSettings from its arguments, lays the remembered section over it and
 * repeats the dialog until names, import mode and target are accepted. Range ends pass through
 * ApplyRangeDefaults after each source of values, since the settings file holds them trimmed and
 * the user may retype them. The switches in g_settings and the exchange code page are
 * program-wide, so reading a section changes more than the record.
 */
#include "exchange/core/dbf_settings.h"

#include <algorithm>
#include <cctype>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_file.h"
#include "records/shell/paths.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/typed_file_names.h"

namespace orb::exchange {
namespace {

// Shared by the reading, writing and dialog functions; DbfSettings hands out a reference, so a
// switch set by a caller counts from the next call here.
TDbfSettingsState g_settings;

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

// Changes nothing in the record: the proposal is either taken as it stands or refused. The import
// mode is shown only when there is a key picture.
bool DefaultDialog(TDbfExchangeSettings& s) {
  std::string text = HighlightedLineHook(s.title);
  text += std::string("Jméno souboru : "_kam) + s.fileName;
  if (s.HasLinesFile()) text += ", " + s.linesFileName;
  text += std::string("~Adresář       : "_kam) + s.folder;
  text += "~" + s.codeLabel + "  : " + common::CodePageName(ExchangeCodePage());
  if (!s.isExport && !s.keyPicture.empty()) text += std::string("~Typ importu   : "_kam) + ImportModeText(s.importMode);
  text += s.isExport ? "~Export ?" : "~Import ?";
  return QuestionHook(text);
}

std::string WorkingFolder() { return shell::ProgramDirectory(); }

}  // namespace

THook<bool(TDbfExchangeSettings&)> DbfExchangeDialogHook(DefaultDialog);
THook<bool(std::string_view)> PrepareTargetDiskHook([](std::string_view) { return true; });

TDbfSettingsState& DbfSettings() { return g_settings; }
void ResetDbfSettings() {
  g_settings = TDbfSettingsState{};
  DbfExchangeDialogHook.Reset();
  PrepareTargetDiskHook.Reset();
}

std::string ImportModeText(TImportMode mode) {
  switch (mode) {
    case imUpdate: return std::string("Aktualizovat staré záznamy"_kam);
    case imAddNew: return std::string("Přidávat pouze nové záznamy"_kam);
    case imRenumber: return std::string("Přečíslovat a přidat na konec"_kam);
    case imAddAll: return std::string("Všechny záznamy přidat"_kam);
  }
  return {};
}

// These texts are also the values of the Import key in the settings file, and ImportModeFromText
// compares them exactly; rewording one makes sections already stored with it read back as
// imUpdate.
std::string ImportModeShortText(TImportMode mode) {
  switch (mode) {
    case imUpdate: return std::string("Aktualizovat"_kam);
    case imAddNew: return std::string("Přidávat"_kam);
    case imRenumber: return std::string("Přečíslovat"_kam);
    case imAddAll: return std::string("Všechny"_kam);
  }
  return {};
}

// "Všechny" also gives imUpdate; EditDbfExchangeSettings sets imAddAll itself when that is the one
// mode allowed.
TImportMode ImportModeFromText(std::string_view text) {
  if (text == ImportModeShortText(imAddNew)) return imAddNew;
  if (text == ImportModeShortText(imRenumber)) return imRenumber;
  return imUpdate;
}

// The last recognised character decides and others are passed over: "AA000" gives kkZeroPadded,
// "00XX" kkText, and an empty picture kkNumeric.
TKeyKind KeyKindOfPicture(std::string_view picture) {
  TKeyKind kind = kkNumeric;
  for (char c : picture) {
    if (c == '#' || c == '9') kind = kkNumeric;
    else if (c == '0') kind = kkZeroPadded;
    else if (std::string_view("!ABLXYal").find(c) != std::string_view::npos) kind = kkText;
  }
  return kind;
}

// Needs keyPicture and keyKind set beforehand. With picture "0000", empty ends become "0000" and
// "9999", and a typed "25" becomes "0025".
void ApplyRangeDefaults(TDbfExchangeSettings& s) {
  if (s.fileName.empty()) s.fileName = s.defaultFileName;
  if (s.linesFileName.empty()) s.linesFileName = s.defaultLinesFileName;
  int width = int(s.keyPicture.size());
  bool text = s.keyKind == kkText;
  if (s.from.empty()) s.from = text ? std::string(width, ' ') : "0";
  // A text range ends in bytes of 254, above the letters of the one-byte code.
  if (s.to.empty()) s.to = std::string(width, text ? char(254) : '9');
  auto normalise = [&](std::string& v) {
    switch (s.keyKind) {
      case kkNumeric: v = common::RightAlignNumber(v, width); break;
      case kkZeroPadded: {
        std::string t = common::TrimText(v);
        // Only short values are filled up; one longer than the picture keeps its length.
        if (int(t.size()) < width) t.insert(0, width - t.size(), '0');
        v = t;
        break;
      }
      case kkText: {
        std::string t = common::TrimText(v);
        if (int(t.size()) < width) t.resize(width, ' ');
        v = t;
        break;
      }
    }
  };
  normalise(s.from);
  normalise(s.to);
}

std::string DbfExchangeSectionName(std::string_view title, bool isExport) {
  return std::string(title) + (isExport ? "-Export" : "-Import");
}

// Expects keyCaption and isExport to be set, since they pick the keys that are read. Besides
// filling the record it sets ExchangeCodePage and, for exports, DbfExtendedStructure.
void ReadDbfExchangeSettings(std::string_view section, TDbfExchangeSettings& s, std::string_view defaultFileName,
                             std::string_view defaultLinesFileName, std::string_view defaultFolder,
                             std::string_view defaultFrom, std::string_view defaultTo) {
  common::TIniFile ini;
  common::LoadIniFile(ini, kDbfExchangeIniName);
  s.folder = common::ReadIniValue(ini, section, "Adresář"_kam, defaultFolder);
  if (g_settings.DbfExchangeUsesIniFileNames) {
    // A stored name is a file of the exchange folder: one with a folder in
    // it, "..", or a device name keeps the caller's name.
    auto stored = [&](std::string_view key, std::string_view def) {
      // The cut comes before the check, so the name tested is the one that will be used.
      std::string name = Cut(common::ReadIniValue(ini, section, key, def), 12);
      return common::TrimText(name).empty() || common::IsPlainFileName(name) ? name : Cut(def, 12);
    };
    if (!defaultLinesFileName.empty()) {
      s.fileName = stored("Soubor hlaviček"_kam, defaultFileName);
      s.linesFileName = stored("Soubor řádků"_kam, defaultLinesFileName);
    } else {
      s.fileName = stored("Soubor", defaultFileName);
    }
  } else {
    s.fileName = Cut(defaultFileName, 12);
    s.linesFileName = Cut(defaultLinesFileName, 12);
  }
  s.from = Cut(common::ReadIniValue(ini, section, "Od " + s.keyCaption, defaultFrom), 16);
  s.to = Cut(common::ReadIniValue(ini, section, "Do " + s.keyCaption, defaultTo), 16);
  common::TCodePage cp =
      common::CodePageByName(common::ReadIniValue(ini, section, "Kód"_kam, common::CodePageName(ExchangeCodePage())));
  // A code page name that is not recognised falls back to Latin 2, so cpNone is not stored here.
  ExchangeCodePage() = cp == common::cpNone ? common::cpLatin2 : cp;
  if (s.isExport) {
    // When the export type is not offered the flag is cleared, so a choice left from an earlier
    // exchange does not carry over.
    if (g_settings.DbfOfferExportType)
      g_settings.DbfExtendedStructure = common::ReadIniValue(ini, section, "RozsirenaStruktura", "0") == "1";
    else g_settings.DbfExtendedStructure = false;
  } else {
    s.importMode = ImportModeFromText(common::ReadIniValue(ini, section, "Import", ImportModeShortText(imUpdate)));
  }
  common::SaveIniFile(ini);
}

// The file is loaded first because SaveIniFile gets the whole TIniFile, other sections included.
void WriteDbfExchangeSettings(std::string_view section, const TDbfExchangeSettings& s) {
  common::TIniFile ini;
  common::LoadIniFile(ini, kDbfExchangeIniName);
  common::WriteIniValue(ini, section, "Adresář"_kam, common::TrimText(s.folder));
  if (s.HasLinesFile()) {
    common::WriteIniValue(ini, section, "Soubor hlaviček"_kam, common::TrimText(s.fileName));
    common::WriteIniValue(ini, section, "Soubor řádků"_kam, common::TrimText(s.linesFileName));
  } else {
    common::WriteIniValue(ini, section, "Soubor", common::TrimText(s.fileName));
  }
  common::WriteIniValue(ini, section, "Od " + s.keyCaption, common::TrimText(s.from));
  common::WriteIniValue(ini, section, "Do " + s.keyCaption, common::TrimText(s.to));
  common::WriteIniValue(ini, section, "Kód"_kam, common::CodePageName(ExchangeCodePage()));
  if (!s.isExport) common::WriteIniValue(ini, section, "Import", ImportModeShortText(s.importMode));
  else if (g_settings.DbfOfferExportType)
    common::WriteIniValue(ini, section, "RozsirenaStruktura", g_settings.DbfExtendedStructure ? "1" : "0");
  common::SaveIniFile(ini);
}

bool EditDbfExchangeSettings(std::string_view title, std::string_view keyCaption, std::string& from, std::string& to,
                             std::string_view keyPicture, std::string& fileName, std::string& linesFileName,
                             std::string& folder, TImportMode& importMode, bool isExport, bool allRecordsOnly) {
  // 1. The working record from the arguments.
  TDbfExchangeSettings s;
  s.title = Cut(title, 50);
  s.keyCaption = Cut(keyCaption, 20);
  s.keyPicture = Cut(keyPicture, 16);
  s.keyKind = KeyKindOfPicture(s.keyPicture);
  s.defaultFileName = Cut(fileName, 12);
  s.defaultLinesFileName = Cut(linesFileName, 12);
  s.fileName = s.defaultFileName;
  s.linesFileName = s.defaultLinesFileName;
  s.from = Cut(from, 16);
  s.to = Cut(to, 16);
  s.isExport = isExport;
  s.allRecordsOnly = allRecordsOnly;
  s.importMode = importMode;
  s.importChoiceSet = allRecordsOnly ? 1 : g_settings.DbfOfferRenumber ? 3 : 2;
  s.codeLabel = isExport ? std::string("Výstupní kód"_kam) : std::string("Vstupní kód "_kam);
  // 2. Range defaults; the caller's empty ends take them.
  ApplyRangeDefaults(s);
  // 3. The remembered choices, the caller's values as defaults.
  ReadDbfExchangeSettings(DbfExchangeSectionName(s.title, isExport), s, s.defaultFileName, s.defaultLinesFileName,
                          folder, s.from, s.to);
  // Stored ends come back without their padding: "25" for picture "0000" has to become "0025"
  // again before the dialog shows it.
  ApplyRangeDefaults(s);
  // 4. The folder.
  if (s.folder == "\\") s.folder.clear();
  if (s.folder.empty()) s.folder = WorkingFolder();
  // 5. The import mode within the choice set.
  if (s.importChoiceSet == 3 && s.importMode >= imAddAll) s.importMode = imUpdate;
  if (s.importChoiceSet == 2 && s.importMode >= imRenumber) s.importMode = imUpdate;
  if (s.importChoiceSet == 1) s.importMode = imAddAll;
  // 6..9. The dialog, and the removable-disk check of the target.
  for (;;) {
    // A refusal leaves the caller's arguments untouched, as they are assigned only after the loop.
    if (!DbfExchangeDialogHook(s)) return false;
    // The dialog may have changed any field, so the range, mode and folder rules are applied again
    // to what it returned.
    ApplyRangeDefaults(s);
    // The typed names are files of the chosen folder: one that would leave
    // it (a folder part, "..", a drive) or name a device keeps the dialog.
    if (!common::AcceptTypedFileName(s.title, s.fileName)) continue;
    if (s.HasLinesFile() && !common::AcceptTypedFileName(s.title, s.linesFileName)) continue;
    if (s.importChoiceSet == 1) s.importMode = imAddAll;
    if (s.importChoiceSet == 2 && s.importMode >= imRenumber) s.importMode = imUpdate;
    if (s.importChoiceSet == 3 && s.importMode >= imAddAll) s.importMode = imUpdate;
    if (s.folder == "\\") s.folder.clear();
    // The path is built in a local string, so that an empty folder, meaning the working folder,
    // stays empty in the record.
    std::string dir = s.folder.empty() ? WorkingFolder() : s.folder;
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    // A refused target shows the dialog again with the values as edited.
    if (PrepareTargetDiskHook(dir + s.fileName)) break;
  }
  // 10. The choices back to the caller and into the settings file.
  fileName = s.fileName;
  linesFileName = s.linesFileName;
  while (!s.folder.empty() && (s.folder.back() == '\\' || s.folder.back() == '/')) s.folder.pop_back();
  // Trailing separators are gone here, so "D:\OUT" and "D:\OUT\" both come back with one
  // backslash. The working folder is passed on and stored as empty rather than as a path.
  if (s.folder.empty() || s.folder == WorkingFolder()) s.folder.clear();
  else s.folder += '\\';
  folder = s.folder;
  WriteDbfExchangeSettings(DbfExchangeSectionName(s.title, isExport), s);
  from = s.from;
  to = s.to;
  importMode = s.importMode;
  return true;
}

}  // namespace orb::exchange
