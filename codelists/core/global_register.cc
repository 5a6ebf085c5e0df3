/*
 * Keeps program settings in a record file, each found by section and key and holding a text value.
 * A write builds a normalised record, searches for it by the main key, and then updates the entry
 * found or adds a new one; the INI import uses the same path. The shared state behind
 * GlobalRegister() holds the file, the record buffers and the mark count, and writes overwrite its
 * Record buffer even when another register file is passed. The rest supplies the keys, list lines
 * and DBF exchange that the file setup plugs in.
 */
#include "codelists/core/global_register.h"

#include <cstring>
#include <fstream>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "common/shared_texts.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "records/shell/print_forms.h"

namespace orb::codelists {

namespace {

constexpr int32_t kOpenFailedHalt = 503;

uint8_t* Bytes(TGlobalRegisterRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TGlobalRegisterRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TGlobalRegisterRecord*>(p); }

// A missing file or an order outside 1 to 3 is treated as order 1, so headings and lines have a
// column order to use.
int CurrentIndex(const recfile::TRecordFile* file) {
  return file != nullptr && file->CurrentKey >= 1 && file->CurrentKey <= 3 ? file->CurrentKey : 1;
}

// A handle can exist without being open, between setup and opening for example, so the mark inside
// it is tested as well as the pointer.
bool IsOpen(const recfile::TRecordFile* file) { return file != nullptr && file->Magic == recfile::RecordFileOpenMagic; }

}  // namespace

void PutGlobalRegisterValue(TStr<100>& field, std::string_view value) {
  // The value is copied before the field is cleared, because NormalizeGlobalRegisterRecord passes
  // a view of this very field.
  const std::string v = Cut(common::TrimText(value), 100);
  field.len = uint8_t(v.size());
  // The length counts only the trimmed value, while the rest of the field is filled with blanks.
  // Equal values thus give equal record bytes, whatever the field held before.
  std::memset(field.s, ' ', sizeof field.s);
  std::memcpy(field.s, v.data(), v.size());
}

namespace {

// Cuts each text to its field width and normalises the result, so that the record can be used at
// once as a search key or as a new entry.
TGlobalRegisterRecord BuildRecord(uint8_t type, std::string_view section, std::string_view key, std::string_view value,
                                  std::string_view description) {
  TGlobalRegisterRecord r{};
  r.Typ = type;
  r.Sekce = Cut(section, 30);
  r.Klic = Cut(key, 35);
  r.Hodnota = Cut(value, 100);
  r.Popis = Cut(description, 100);
  NormalizeGlobalRegisterRecord(r);
  return r;
}

void AfterMark(bool marked) {
  TGlobalRegisterState& g = GlobalRegister();
  g.MarkCount += marked ? 1 : -1;
  ShowMarkCount(g.File, g.MarkCount);
}

void SelectionReset() {
  GlobalRegister().MarkCount = 0;
  ShowMarkCount(GlobalRegister().File, 0);
}

// The heading takes its order from the shared register file, the lines from the table being
// printed.
void ListPageHeader() {
  common::PrintPageHeader(GlobalRegisterDescription(), "", "", 132);
  common::SetEmphasis(true);
  common::WriteReportLine(GlobalRegisterColumnHeader(CurrentIndex(GlobalRegister().File)));
  common::SetEmphasis(false);
}

bool ListPrintRecord(recfile::TRecordFile* table, const uint8_t* record) {
  common::WriteReportLine(GlobalRegisterListLine(Rec(record), CurrentIndex(table)));
  return true;
}

void ImportIniProc(recfile::TRecordFile* file) { ImportGlobalRegisterIniDialog(file); }

// Moves a file into a folder under its own name (a rename, or a copy and a
// delete across file systems).
bool MoveFileInto(std::string_view name, std::string_view folder) {
  // The folder is joined directly with the file name, so it must already end with a separator.
  const std::string target = std::string(folder) + shell::FileNamePart(name);
  // Compares the native paths first: a move onto itself would otherwise end in copying the file
  // over itself.
  if (shell::NativePath(target) == shell::NativePath(name)) {
    WarningHook(std::string("Ve stejném adresáři nelze kopírovat soubory se stejným názvem."_kam));
    return false;
  }
  // If the rename fails, the file is copied and then deleted. False after a failed deletion means
  // that the copy exists but the original is still there.
  if (platform::RenameFile(name, target) == 0) return true;
  if (platform::CopyFile(name, target, false) != 0) return false;
  return platform::DeleteFile(name) == 0;
}

}  // namespace

TGlobalRegisterState& GlobalRegister() {
  static TGlobalRegisterState s;
  return s;
}

std::string GlobalRegisterDescription() { return std::string("Globální registr programu Orbanex"_kam); }

// Carries no extension; the INI and DBF names are made by adding one to the register's own name.
std::string GetGlobalRegisterFileName() { return shell::ProgramDirectory() + "\\F_GLOBAL"; }

// Section, key and description are filled up to their full width, but the value keeps its true
// length. Records must pass through here before they are stored.
void NormalizeGlobalRegisterRecord(TGlobalRegisterRecord& r) {
  r.Sekce = Pad(r.Sekce.view(), 30);
  r.Klic = Pad(r.Klic.view(), 35);
  PutGlobalRegisterValue(r.Hodnota, r.Hodnota.view());
  r.Popis = Pad(r.Popis.view(), 100);
}

// Section and key are upper-cased, so "FGlobal" and "FGLOBAL" lead to the same entry while the
// record keeps its own spelling. Key 2 is the same pair turned round. Key 3 sorts by value as
// written and is empty for an entry without one.
void BuildGlobalRegisterKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TGlobalRegisterRecord& r = Rec(record);
  const std::string section = common::KamUpCaseText(Pad(r.Sekce.view(), 30));
  const std::string key = common::KamUpCaseText(Pad(r.Klic.view(), 35));
  result.clear();
  if (keyNumber == 1) {
    result = section + key;
  } else if (keyNumber == 2) {
    result = key + section;
  } else if (keyNumber == 3) {
    const std::string value = common::TrimText(r.Hodnota.view());
    if (!value.empty()) result = Pad(value, 30);
  }
}

// The first number is the length and must match the key builder: 30 + 35 = 65 for the section and
// key pair, 30 for the value.
void DescribeGlobalRegisterKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {65, 0, 1, 0};
  keys[2] = {65, 0, 0, 0};
  keys[3] = {30, 1, 0, 0};
}

// Older images are brought to the present length and then normalised, so that the keys are built
// from full-width fields.
bool ConvertGlobalRegisterRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!CopyListRecord(oldImage, newImage, length, kGlobalRegisterRecordLength)) return false;
  NormalizeGlobalRegisterRecord(*reinterpret_cast<TGlobalRegisterRecord*>(newImage));
  return true;
}

// The file name is a parameter, so another register of the same layout can be opened; the mark
// counter and the page heading still use the shared state.
void SetupGlobalRegisterFile(recfile::PRecordFile& file, std::string_view name) {
  TCodeListSetup c;
  c.title = GlobalRegisterDescription();
  c.fileName = std::string(name);
  c.keyCount = 3;
  c.recordLength = kGlobalRegisterRecordLength;
  c.keyBuilder = BuildGlobalRegisterKey;
  c.describeKeys = DescribeGlobalRegisterKeys;
  c.markCounter = AfterMark;
  c.markCounterReset = SelectionReset;
  c.rowFilter = GlobalRegisterMatchesFilter;
  c.printHeader = ListPageHeader;
  c.printLine = ListPrintRecord;
  c.convert = ConvertGlobalRegisterRecord;
  c.dbfImport = ImportGlobalRegisterDbf;
  c.dbfExport = ExportGlobalRegisterDbf;
  c.f11 = ImportIniProc;
  c.f11Caption = "Import z INI souboru";
  SetupCodeListFile(file, c);
}

// Opens a register under the given name and empties both shared buffers. A failure to open stops
// the program, so the caller gets an open file back.
void OpenGlobalRegister(recfile::PRecordFile& file, std::string_view name) {
  file = nullptr;
  TGlobalRegisterState& g = GlobalRegister();
  g.Record = TGlobalRegisterRecord{};
  g.Saved = TGlobalRegisterRecord{};
  SetupGlobalRegisterFile(file, name);
  if (!recfile::OpenRecordFile(file)) Halt(kOpenFailedHalt);
  const std::string ini = file->Name + ".INI";
  // An empty register is filled from an INI file lying beside it. The range runs from blanks up to
  // characters 0xFF, so it sets no practical limit. The import then moves the INI file to the
  // archive folder.
  if (recfile::UsedRecordCount(file) == 0 && shell::FileMaskHasMatch(ini))
    ImportGlobalRegisterIni(file, ini, "", std::string(30, '\xFF'));
}

// Accepts a null handle or one that was never opened, and sets the handle to null, so a second
// call does nothing.
void CloseGlobalRegister(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  if (IsOpen(file)) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
  file = nullptr;
}

void OpenGlobalRegister() {
  TGlobalRegisterState& g = GlobalRegister();
  if (IsOpen(g.File)) return;
  // A handle left over that is not open is disposed of first, because the opening below replaces
  // it.
  if (g.File != nullptr) recfile::DisposeRecordFile(g.File);
  OpenGlobalRegister(g.File, GetGlobalRegisterFileName());
}

void CloseGlobalRegister() { CloseGlobalRegister(GlobalRegister().File); }

// Makes sure that an entry exists and returns the value in force. If the register holds "50" and
// the default is "60", the result is "50". Type and description are refreshed from the call.
std::string WriteGlobalRegisterEntry(recfile::PRecordFile& file, uint8_t type, std::string_view section,
                                     std::string_view key, std::string_view defaultValue,
                                     std::string_view description) {
  TGlobalRegisterRecord built = BuildRecord(type, section, key, defaultValue, description);
  TGlobalRegisterRecord& buffer = GlobalRegister().Record;
  buffer = built;
  // Without an open register the caller still gets the default, trimmed and cut like a stored
  // value.
  if (!IsOpen(file)) return common::TrimText(built.Hodnota.view());
  int32_t number = 0;
  if (recfile::ReadRecordByMainKeyRef(file, Bytes(buffer), number)) {
    // The old image is kept because the update needs the record both before and after the change.
    const TGlobalRegisterRecord stored = buffer;
    buffer.Popis = built.Popis;
    buffer.Typ = type;
    NormalizeGlobalRegisterRecord(buffer);
    recfile::UpdateRecord(file, reinterpret_cast<const uint8_t*>(&stored), Bytes(buffer), number);
  } else {
    recfile::ResetEngineStatus();
    // The buffer was handed to the failed read, so it is filled again before the new entry is
    // added.
    buffer = built;
    recfile::AddRecordWithKeys(file, Bytes(buffer));
  }
  return common::TrimText(buffer.Hodnota.view());
}

// The counterpart of WriteGlobalRegisterEntry: here the value is replaced, while the type and
// description of an existing entry stay. A new entry gets type 0 and an empty description, and a
// closed register leaves the value unwritten.
void WriteGlobalRegisterValue(recfile::PRecordFile& file, std::string_view section, std::string_view key,
                              std::string_view value) {
  if (!IsOpen(file)) return;
  TGlobalRegisterRecord& buffer = GlobalRegister().Record;
  buffer = BuildRecord(0, section, key, value, "");
  int32_t number = 0;
  if (recfile::ReadRecordByMainKeyRef(file, Bytes(buffer), number)) {
    const TGlobalRegisterRecord stored = buffer;
    PutGlobalRegisterValue(buffer.Hodnota, Cut(value, 100));
    NormalizeGlobalRegisterRecord(buffer);
    recfile::UpdateRecord(file, reinterpret_cast<const uint8_t*>(&stored), Bytes(buffer), number);
  } else {
    recfile::ResetEngineStatus();
    buffer = BuildRecord(0, section, key, value, "");
    recfile::AddRecordWithKeys(file, Bytes(buffer));
  }
}

// Section names from INI files are turned into the names used in the register, so "Podnik" becomes
// "ATxt1_Podnik". The comparison is exact, including case, and other names pass through unchanged.
std::string MapIniSection(std::string_view section) {
  static constexpr std::string_view kFrom[] = {"Podnik", "Zavod", "SkStred", "ZavStred", "Vykon",
                                               "Stroj",  "Zakaz", "Pozem",   "Oj2"};
  static constexpr std::string_view kTo[] = {"ATxt1_Podnik",   "ATxt2_Zavod", "ATxt3_SkStred",
                                             "ATxt4_ZavStred", "ATxt5_Vykon", "ATxt6_Stroj",
                                             "ATxt7_Zakaz",    "ATxt8_Pozem", "ATxt9_Oj2"};
  for (size_t i = 0; i < std::size(kFrom); ++i)
    if (section == kFrom[i]) return std::string(kTo[i]);
  return std::string(section);
}

// Reads the INI file line by line and writes each accepted pair over the stored value, so for a
// repeated key the last line wins.
bool ImportGlobalRegisterIni(recfile::PRecordFile& file, std::string_view iniName, std::string_view from,
                             std::string_view to) {
  const std::string lower = Pad(from, 30), upper = Pad(to, 30);
  std::ifstream in(shell::NativePath(iniName), std::ios::binary);
  if (!in) {
    exchange::ReportExchangeError(GlobalRegisterDescription(), shell::FileNamePart(iniName), "", 2);
    return false;
  }
  static constexpr std::string_view kSkipped[] = {"Zasoby_PohybVybrZasob", "Zasoby_AnalyzaPohybuZasob", "Housenka",
                                                  "Globalni_Druh"};
  std::string section, line;
  int32_t count = 0;
  while (std::getline(in, line)) {
    line = common::TrimText(line);
    // Binary reading leaves the carriage return and the DOS end-of-file character in the line. The
    // trimming is repeated, since blanks may stand before them.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\x1A'))
      line = common::TrimText(line.substr(0, line.size() - 1));
    if (line.empty()) continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      // The section is mapped here, so the skip list and the range are compared with register
      // names, not INI names. It stays in force until the next complete heading.
      if (close != std::string::npos) section = MapIniSection(Cut(line.substr(1, close - 1), 30));
      continue;
    }
    // Lines starting with a semicolon are comments, and a line without "=" holds no pair.
    if (line[0] == ';' || line.find('=') == std::string::npos) continue;
    // Pairs before the first heading, or under an empty one, have no section to be stored in.
    if (section.empty()) continue;
    bool skipped = false;
    for (std::string_view s : kSkipped) skipped = skipped || section == s;
    if (skipped || section < lower || section > upper) continue;
    std::string key, value;
    common::SplitKeyValue(line, key, value);
    if (common::IsBlankOrZero(key)) continue;
    WriteGlobalRegisterValue(file, section, key, value);
    ++count;
  }
  // The file is closed before it is moved, because Windows may refuse to rename or delete a file
  // that is still open.
  in.close();
  WriteProgramLogLine(GlobalRegisterDescription() + std::string(": import z "_kam) + std::string(iniName) + " - " +
                      std::to_string(count) + std::string(" položek"_kam));
  // The result tells whether the file was moved. The entries have been written by then, even when
  // it is false.
  return MoveFileInto(iniName, shell::GetArchiveFolder());
}

// Offers the register's own name with ".INI", lets the user change name, folder and section range,
// and imports. Cancelling the dialog changes nothing.
void ImportGlobalRegisterIniDialog(recfile::TRecordFile* file) {
  if (!IsOpen(file)) return;
  std::string from, to, lines, folder;
  std::string name = shell::FileNamePart(file->Name) + ".INI";
  exchange::TImportMode mode = exchange::imUpdate;
  if (!exchange::EditDbfExchangeSettings("Import z INI souboru", "Sekce", from, to, std::string(30, 'X'), name, lines,
                                         folder, mode, false, false))
    return;
  // A blank upper limit means no limit, so it is replaced by characters that sort after ordinary
  // section names.
  if (common::TrimText(to).empty()) to = std::string(30, '\xFF');
  // An empty folder means the working folder. The name is appended directly, so the folder has to
  // end with a separator.
  const std::string path = (folder.empty() ? shell::GetWorkingFolder() : folder) + common::TrimText(name);
  recfile::PRecordFile f = file;
  ImportGlobalRegisterIni(f, path, common::TrimText(from), common::TrimText(to));
}

namespace {

// The widths go with the contents: 35 is the width of the key and 100 that of the value.
void DefineDbfFields(exchange::TDbfFile& d) {
  d.DbfAddField("TYP", 'C', 1, 0);
  d.DbfAddField("SEKCE", 'C', 30, 0);
  d.DbfAddField("HODNOTA", 'C', 35, 0);
  d.DbfAddField("KLIC", 'C', 100, 0);
  d.DbfAddField("POPIS", 'C', 100, 0);
}

// The field named HODNOTA carries the key and KLIC the value, both ways.
void WriteToDbf(exchange::TDbfFile& d, const uint8_t* record) {
  const TGlobalRegisterRecord& r = Rec(record);
  // The column holds one character, so only the last digit of the type is written; type 12 would
  // go out as "2".
  d.DbfSetFieldText("TYP", std::to_string(r.Typ % 10));
  d.DbfSetFieldText("SEKCE", r.Sekce.view());
  d.DbfSetFieldText("HODNOTA", r.Klic.view());
  d.DbfSetFieldText("KLIC", r.Hodnota.view());
  d.DbfSetFieldText("POPIS", r.Popis.view());
}

void ReadFromDbf(exchange::TDbfFile& d, uint8_t* record) {
  auto& r = *reinterpret_cast<TGlobalRegisterRecord*>(record);
  r.Typ = uint8_t(common::ShortTextToInt(common::TrimText(d.DbfGetFieldText("TYP"))));
  r.Sekce = Cut(common::TrimText(d.DbfGetFieldText("SEKCE")), 30);
  r.Klic = Cut(common::TrimText(d.DbfGetFieldText("HODNOTA")), 35);
  r.Hodnota = Cut(d.DbfGetFieldText("KLIC"), 100);
  r.Popis = Cut(d.DbfGetFieldText("POPIS"), 100);
  // Pads the trimmed texts again, so that imported entries get the same keys as entries written by
  // the program.
  NormalizeGlobalRegisterRecord(r);
}

std::string DbfName(const recfile::TRecordFile* file) { return shell::FileNamePart(file->Name) + ".DBF"; }

}  // namespace

void ImportGlobalRegisterDbf(recfile::TRecordFile* file) {
  if (!IsOpen(file)) return;
  exchange::ImportFromDbf(file, 1, DbfName(file), "Sekce", std::string(30, 'X'), ReadFromDbf, DefineDbfFields);
}

void ExportGlobalRegisterDbf(recfile::TRecordFile* file) {
  if (!IsOpen(file)) return;
  exchange::ExportToDbf(file, 1, DbfName(file), "Sekce", std::string(30, 'X'), DefineDbfFields, WriteToDbf);
}

// Puts the column of the current sort order first. The line is 78 characters wide: the mark,
// columns of 20, 25 and 30, and two blanks. Long texts are meant for the form, and entries with a
// nonzero type carry the mark.
std::string GlobalRegisterListLine(const TGlobalRegisterRecord& r, int index) {
  const std::string mark(1, r.Typ != 0 ? '\xFF' : ' ');
  const std::string section = Pad(r.Sekce.view(), 20), key = Pad(r.Klic.view(), 25), value = Pad(r.Hodnota.view(), 30);
  if (index == 2) return mark + key + " " + section + " " + value;
  if (index == 3) return mark + value + " " + section + " " + key;
  return mark + section + " " + key + " " + value;
}

// Has to keep the widths and the order of GlobalRegisterListLine; the leading blank stands over
// the mark.
std::string GlobalRegisterColumnHeader(int index) {
  const std::string section = Pad("SEKCE", 20), key = Pad("KLÍČ"_kam, 25), value = Pad("HODNOTA", 30);
  if (index == 2) return " " + key + " " + section + " " + value;
  if (index == 3) return " " + value + " " + section + " " + key;
  return " " + section + " " + key + " " + value;
}

// The description takes part in the search although the list line does not show it, so a row may
// match without a visible reason.
bool GlobalRegisterMatchesFilter(const uint8_t* record) {
  const TGlobalRegisterRecord& r = Rec(record);
  return TextsHaveBrowseText({r.Klic.view(), r.Hodnota.view(), r.Popis.view(), r.Sekce.view()});
}

// Prepares the register without the shared file handle. Unlike OpenGlobalRegister, it reports a
// failed opening by its result instead of stopping the program, and it does not look for an INI
// file.
bool PrepareInstalledRegister() {
  const bool started = recfile::EngineStarted();
  // The engine is started only if it is not running yet, and only then is it shut down at the end,
  // so a caller's open files are not disturbed.
  if (!started && recfile::EngineInit(0, 16) < 8) return false;
  recfile::PRecordFile file = nullptr;
  SetupGlobalRegisterFile(file, GetGlobalRegisterFileName());
  const bool opened = recfile::OpenRecordFile(file);
  // Only an empty register gets the version entry and the default print forms; a later call finds
  // records and leaves them alone.
  if (opened && recfile::UsedRecordCount(file) == 0) {
    // The division drops the last digit of the version number, so 1234 would be stored as "123".
    WriteGlobalRegisterEntry(file, 1, "FGlobal", "CisloVerze", std::to_string(common::ProgramVersionNumber() / 10),
                             std::string("Číslo verze programu"_kam));
    shell::WriteDefaultPrintForms();
  }
  // The order matters: the file is closed, its handle disposed of, and the engine ended last. A
  // file that failed to open is only disposed of.
  if (opened) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
  if (!started) recfile::EngineDone();
  return opened;
}

}  // namespace orb::codelists
