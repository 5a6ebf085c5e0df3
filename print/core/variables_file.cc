/*
 * Keeps named text values in two record files, the user's and the distribution one, and looks them
 * up, translates, imports and exports them. A name is stripped of its prefix and turned into a
 * normalised record before a read, so the key built from it matches the one built when the record
 * was stored. The files and work buffers live in the state behind VariablesFiles(); between
 * opening and closing they are usable, and on a closed file reads and stores just answer false.
 * VariablesFileMenu hands the key, conversion, import and export functions to the record layer,
 * which calls them back. INI import stores one section at a time, while INI export collects all
 * its lines before writing.
 */
#include "print/core/variables_file.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "print/core/variables_text_io.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "common/level_names.h"
#include "common/currency.h"
#include "common/number_text.h"
#include "common/document_services.h"

namespace orb::print {
namespace {

constexpr int kOpenFailedHalt = 503;

struct TTypeEntry {
  std::string_view name, caption;
};
// The position in the table is the number stored in TYP, so the order must follow TVariableType:
// kTypes[6] is DATUM, vtDATUM. The names are also the words of the INI lines "TYP=", so renaming
// one makes files exported earlier unreadable.
const TTypeEntry kTypes[11] = {
    {"SLOVO", "Slovo"_kam},
    {"TEXT", "Text"_kam},
    {"MEMO", "Memo"_kam},
    {"VYBER_TEXT", "Výběr z možností"_kam},
    {"VYBER_PORADI", "Výběr z pořadí"_kam},
    {"ANO_NE", "Ano-Ne"_kam},
    {"DATUM", "Datum"_kam},
    {"CISLO", "Celé číslo"_kam},
    {"RCISLO", "Reálné číslo"_kam},
    {"CAS", "Čas"_kam},
    {"TABULKA", "Tabulka hodnot"_kam},
};

std::string Pad(std::string_view s, size_t n) { return PadToWidth(s, n); }
std::string TrimRight(std::string_view s) { return TrimTrailing(s); }

// The record layer works on raw bytes; the packed struct has exactly the 373-byte layout of the
// stored record, so a cast is enough in both directions.
uint8_t* Bytes(TVariableRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TVariableRecord& AsRecord(const uint8_t* p) { return *reinterpret_cast<const TVariableRecord*>(p); }

// The first number of each descriptor is the key length and has to agree with VariableKeyBuilder:
// 20 for the padded KLIC, 30 for the texts that are cut or padded to 30.
void DescribeVariableKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {uint8_t(kVariableKeyLength), 0, 1, 0};
  keys[2] = {30, 1, 1, 0};
  keys[3] = {30, 1, 1, 0};
}

// The full-text filter: the filter's text anywhere in the record's bytes.
bool VariableMatchesFilterText(const uint8_t* record) {
  // The image is built with its length, so zero bytes inside the record do not end the search
  // early. Both sides are put in upper case, which makes the match independent of case; an empty
  // search text is found at position 0 and matches.
  if (record == nullptr) return false;
  const std::string image(reinterpret_cast<const char*>(record), kVariableRecordLength);
  const std::string search = VariablesSources().FilterSearchText();
  return common::KamUpCaseText(image).find(common::KamUpCaseText(search)) != std::string::npos;
}

// A table that was set up but not opened has a pointer without the open mark, so a null test alone
// would not do.
bool IsOpen(const recfile::TRecordFile* f) { return f != nullptr && f->Magic == recfile::RecordFileOpenMagic; }

std::string ForeignLanguageName() {
  return std::string(common::DocumentLanguageName(shell::Naming().ForeignLanguageCode));
}

// The export's lines of the walk over the marked records.
std::vector<std::string>* g_exportLines = nullptr;
// Set with g_exportLines by WriteVariablesIni just before the walk, since the callback
// CollectMarkedRecord has no parameter to receive them.
common::TCodePage g_exportCodePage = common::cpKamenicky;

// Works on a copy, so normalising does not alter the walk's buffer. It writes through
// g_exportLines unchecked and may therefore run only inside the walk started by WriteVariablesIni.
bool CollectMarkedRecord(recfile::TRecordFile*, uint8_t* record) {
  TVariableRecord r = AsRecord(record);
  NormaliseVariableRecord(r);
  for (std::string& l : VariableIniLines(r, g_exportCodePage)) g_exportLines->push_back(std::move(l));
  return true;
}

void ReportOutputFileError(std::string_view path, int error) {
  common::SmallDialogSources().reportFileError("Výstup sestav"_kam, path, error);
}

}  // namespace

int32_t VariableWidth(const TVariableRecord& r) { return GetLEI32(r.DELKA); }
// The cast to unsigned keeps the bit pattern, so a negative width comes back unchanged from
// VariableWidth.
void SetVariableWidth(TVariableRecord& r, int32_t width) { PutLE32(r.DELKA, uint32_t(width)); }

// The TYP byte of a record can hold up to 255, hence the range test before the table is indexed.
// "UNDEF" is no entry of the table, so VariableTypeFromName answers -1 for it.
std::string VariableTypeName(int number) {
  if (number < 0 || number > kLastVariableType) return "UNDEF";
  return std::string(kTypes[number].name);
}

int VariableTypeFromName(std::string_view text) {
  for (int i = 0; i <= kLastVariableType; ++i)
    if (kTypes[i].name == text) return i;
  return -1;
}

std::string VariableTypeCaption(int number) {
  if (number < 0 || number > kLastVariableType) return std::string("Nedefinováno"_kam);
  return std::string(kTypes[number].caption);
}

// The order matters: an empty KLIC is filled from the short key first, and only then is the short
// key derived again from KLIC. Reversed, a record that has only a short key would lose its name.
// Running it twice changes nothing.
void NormaliseVariableRecord(TVariableRecord& r) {
  if (common::TrimText(r.KLIC.view()).empty()) r.KLIC = r.ShortKey.view();
  r.KLIC = Pad(r.KLIC.view(), kVariableKeyLength);
  r.ShortKey = r.KLIC.view().substr(0, 10);
  r.POPIS = Pad(r.POPIS.view(), 80);
  r.HODNOTA = Pad(r.HODNOTA.view(), 250);
}

// Names that agree in their first 20 characters give the same record key, as the rest is cut off.
// The other fields start at zero, so the type is SLOVO and the width 0.
TVariableRecord MakeVariableRecord(std::string_view key) {
  TVariableRecord r{};
  r.KLIC = key.substr(0, kVariableKeyLength);
  NormaliseVariableRecord(r);
  return r;
}

// A key number other than 1 to 3 gives an empty key.
void VariableKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  const TVariableRecord& r = AsRecord(record);
  result.clear();
  if (keyNumber == 1) result = VariableKeyText(r.KLIC.view());
  else if (keyNumber == 2) result = common::MakeSortKey(Pad(r.POPIS.view(), 30));
  else if (keyNumber == 3) result = common::MakeSortKey(Pad(r.HODNOTA.view(), 30));
}

// Anything compared with a stored key 1 has to go through here: "abc" becomes "ABC" and 17 blanks.
std::string VariableKeyText(std::string_view name) { return common::KamUpCaseText(Pad(name, kVariableKeyLength)); }

// The order of the two tests decides what is removed: "@&SLEVA" and "&SLEVA" both give "SLEVA",
// but "&@SLEVA" gives "@SLEVA".
std::string StripVariablePrefix(std::string_view name) {
  if (!name.empty() && name[0] == '@') name.remove_prefix(1);
  if (!name.empty() && name[0] == '&') name.remove_prefix(1);
  return std::string(name);
}

TVariablesFilesState& VariablesFiles() {
  static TVariablesFilesState s;
  return s;
}

// One open file is not enough; OpenVariablesFiles then opens just the one that is not.
bool VariablesFilesOpen() {
  const TVariablesFilesState& s = VariablesFiles();
  return IsOpen(s.UserVariablesFile) && IsOpen(s.DistributionVariablesFile);
}

TVariablesSources& VariablesSources() {
  static TVariablesSources s;
  return s;
}

// InitRecordFile comes first because the assignments below go through the table pointer it sets
// up. The table is only described here; OpenRecordFile must follow before it can be read.
void VariablesFileMenu(recfile::PRecordFile& table, int which) {
  recfile::InitRecordFile(table);
  const bool foreign = shell::Naming().ForeignLanguageMode;
  table->Name = shell::GetFileName(uint8_t(which == 1 ? kUserVariablesFileCode : kDistributionVariablesFileCode));
  if (which == 0)
    table->Description =
        foreign ? std::string("Definice textů "_kam) + ForeignLanguageName() : std::string("Distribuční proměnné"_kam);
  else if (which == 1)
    table->Description =
        foreign ? std::string("Opravy textů "_kam) + ForeignLanguageName() : std::string("Opravy proměnných"_kam);
  table->AccessArea = which == 1 ? 430 : 675;
  table->RecordLength = kVariableRecordLength;
  table->IndexCount = 3;
  table->CurrentKey = 1;
  table->KeyBuilder = VariableKeyBuilder;
  table->DescribeKeys = DescribeVariableKeys;
  table->MarkTest = VariableMatchesFilterText;
  table->ConvertRecord = ConvertVariableRecord;
  table->Procedure48 = ImportVariablesDbf;
  table->Procedure49 = ExportVariablesDbf;
  // An import from the menu keeps the stored values. The name and folder stay empty because the
  // exchange window asks for them, and the line limits 0, 0 mean the whole file.
  table->Procedure50 = [](recfile::TRecordFile* t) { ImportVariablesIni(true, t, true, "", "", 0, 0); };
  table->Caption50 = std::string("Import  z INI souboru"_kam);
  table->Procedure51 = ExportVariablesIni;
  table->Caption51 = std::string("Export do INI souboru"_kam);
}

// Since a failed open halts the program, the answer is always true, and callers may go on without
// testing it.
bool OpenVariablesFiles() {
  TVariablesFilesState& s = VariablesFiles();
  if (VariablesFilesOpen()) return true;
  if (s.Edited == nullptr) s.Edited = new TVariableRecord{};
  if (s.UpperBound == nullptr) s.UpperBound = new TVariableRecord{};
  if (!IsOpen(s.UserVariablesFile)) {
    // A table left over without being open is disposed of before VariablesFileMenu sets up a new
    // one in the same pointer.
    if (s.UserVariablesFile != nullptr) recfile::DisposeRecordFile(s.UserVariablesFile);
    VariablesFileMenu(s.UserVariablesFile, 1);
    if (!recfile::OpenRecordFile(s.UserVariablesFile)) Halt(kOpenFailedHalt);
  }
  if (!IsOpen(s.DistributionVariablesFile)) {
    if (s.DistributionVariablesFile != nullptr) recfile::DisposeRecordFile(s.DistributionVariablesFile);
    VariablesFileMenu(s.DistributionVariablesFile, 0);
    if (!recfile::OpenRecordFile(s.DistributionVariablesFile)) Halt(kOpenFailedHalt);
  }
  return true;
}

// Can be called in any state: null files are skipped, tables that were never opened are only
// disposed of, and deleting a null buffer does nothing.
void CloseVariablesFiles() {
  TVariablesFilesState& s = VariablesFiles();
  for (recfile::PRecordFile* f : {&s.UserVariablesFile, &s.DistributionVariablesFile}) {
    if (*f == nullptr) continue;
    if (IsOpen(*f)) recfile::CloseRecordFile(*f);
    recfile::DisposeRecordFile(*f);
  }
  delete s.Edited;
  delete s.UpperBound;
  s.Edited = nullptr;
  s.UpperBound = nullptr;
  // Browsed may point to one of the tables just disposed of; WriteVariablesIni compares it with
  // its file, so no old address may stay behind.
  s.Browsed = nullptr;
}

void ResetVariablesFiles() {
  // Closing comes before the state is overwritten, as the pointers needed for it would be lost.
  CloseVariablesFiles();
  VariablesFiles() = TVariablesFilesState{};
  VariableLookupHook.Reset();
}

// On entry length is the old record's length, on exit the new one; newImage needs room for 373
// bytes. An old record of 352 bytes ends before KLIC, which then stays empty and is filled from
// the short key by NormaliseVariableRecord.
bool ConvertVariableRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (GetLE32(oldImage) != 0) return false;
  TVariableRecord r{};
  std::memcpy(&r, oldImage, std::min<size_t>(length, kVariableRecordLength));
  // A text whose length byte runs past its field is cut to the field.
  r.ShortKey = std::string_view(r.ShortKey.s, r.ShortKey.size());
  NormaliseVariableRecord(r);
  std::memcpy(newImage, &r, kVariableRecordLength);
  length = kVariableRecordLength;
  return true;
}

// With a closed file or a blank name r is left as it was. After a failed search r is a cleared
// record that carries the key, so a caller can fill it in and store it.
bool ReadVariable(recfile::TRecordFile* file, std::string_view name, TVariableRecord& r) {
  const std::string key = StripVariablePrefix(name);
  if (!IsOpen(file) || common::TrimText(key).empty()) return false;
  r = MakeVariableRecord(key);
  int32_t number = 0;
  if (recfile::ReadRecordByMainKeyRef(file, Bytes(r), number)) return true;
  // A name that is not found is an ordinary outcome here, so the engine's status is cleared and
  // does not stand as an error for the next operation.
  recfile::ResetEngineStatus();
  r = MakeVariableRecord(key);
  return false;
}

// The record comes by value, so normalising leaves the caller's copy alone. The match is by KLIC:
// storing a record under a changed name adds a second one and leaves the old one in the file.
bool StoreVariable(recfile::TRecordFile* file, TVariableRecord r) {
  if (!IsOpen(file)) return false;
  NormaliseVariableRecord(r);
  // The copy supplies the key for the read and then receives the stored image, which UpdateRecord
  // takes along with the new one.
  TVariableRecord old = r;
  int32_t number = 0;
  if (recfile::ReadRecordByMainKeyRef(file, Bytes(old), number))
    return recfile::UpdateRecord(file, Bytes(old), Bytes(r), number);
  recfile::ResetEngineStatus();
  return recfile::AddRecordWithKeys(file, Bytes(r));
}

std::string LookupVariableValue(std::string_view name) {
  TVariablesFilesState& s = VariablesFiles();
  TVariableRecord r{};
  // The distribution file is asked only when the user file has no such record. A user record with
  // a blank HODNOTA still counts as found, so it hides the distribution value and the result is
  // empty.
  if (ReadVariable(s.UserVariablesFile, name, r) || ReadVariable(s.DistributionVariablesFile, name, r))
    return TrimRight(r.HODNOTA.view());
  return {};
}

std::string TranslateText(std::string_view name, std::string_view defaultText) {
  recfile::TRecordFile* file = VariablesFiles().DistributionVariablesFile;
  TVariableRecord r{};
  // After a miss the text is taken from the record built here, not read back, so the caller gets a
  // text even when nothing could be stored.
  if (!ReadVariable(file, name, r)) {
    r = MakeVariableRecord(StripVariablePrefix(name));
    r.POPIS = defaultText.substr(0, 80);
    // The foreign-language texts' setting SlovnikOtazniky: "???" for a new one.
    r.HODNOTA =
        shell::GlobalSwitch("FGlobal", "SlovnikOtazniky") ? std::string_view("???") : defaultText.substr(0, 250);
    NormaliseVariableRecord(r);
    StoreVariable(file, r);
  }
  // The padding to 250 has to go first, otherwise blanks would stand behind the closing quote when
  // the quotes are stripped.
  std::string value = TrimRight(r.HODNOTA.view());
  common::StripQuotes(value);
  return value;
}

void SetVariableValue(std::string& out, std::string_view name, std::string_view defaultText, uint8_t width,
                      uint8_t alignment) {
  // Keys of report texts are limited to 10 characters, although KLIC holds 20; longer names with
  // the same first 10 share one text.
  name = name.substr(0, 10);
  defaultText = defaultText.substr(0, 250);
  std::string text;
  if (shell::Naming().ForeignLanguageMode) {
    // Files opened by a caller stay open; they are opened and closed here only when they were not
    // both open before.
    const bool wasOpen = VariablesFilesOpen();
    if (!wasOpen) OpenVariablesFiles();
    text = TranslateText(name, defaultText);
    if (!wasOpen) CloseVariablesFiles();
  } else {
    text = std::string(defaultText);
  }
  text = common::TrimText(text);
  if (width != 0) {
    if (text.size() > width) text.resize(width);
    // The text was cut to the width just above, so this unsigned difference cannot wrap. Five
    // characters in a width of 10 leave 5 blanks: right alignment puts all in front, centring puts
    // 2 in front and 3 behind.
    const size_t room = width - text.size();
    switch (alignment) {
      case 0: text = std::string(room, ' ') + text; break;
      case 1: text = std::string(room / 2, ' ') + text + std::string(room - room / 2, ' '); break;
      case 2: text += std::string(room, ' '); break;
      default: break;
    }
  }
  out = text;
}

std::string PjVariableName(int level) {
  // The index is the level. The strings are keys of stored records, so they must keep their
  // spelling: a changed one would miss its translation and add a new record.
  static constexpr std::string_view kNames[16] = {
      "PjPodnik  ", "PjZavod   ", "PjSkStred ", "PjSdtred  ", "PjVykon   ", "PjStredVyk", "PjZakazka ", "PjStredZak",
      "PjStrVykZa", "PjStroj   ", "PjStredStr", "PjStrVyStr", "PjPozemek ", "PjStredPoz", "PjStrPozVy", "PjOj2     "};
  const std::string_view name = level >= 0 && level < 16 ? kNames[level] : std::string_view("??????????");
  std::string caption = common::DimensionTextHook(level);
  if (!caption.empty()) caption[0] = common::KamUpCase(caption[0]);
  std::string out;
  // Width 0 switches off cutting and aligning, so the alignment argument has no effect here; the
  // result is cut to 50 characters below.
  SetVariableValue(out, name, caption, 0, 2);
  return out.substr(0, 50);
}

THook<void(std::string&, std::string_view, int)> VariableLookupHook{DefaultVariableText};

// Problems come back as a text beginning with "[!]" in place of the value, so they show up where
// the value would. Only the user file is searched, unlike LookupVariableValue.
void DefaultVariableText(std::string& out, std::string_view name, int mode) {
  out.clear();
  if (common::TrimText(name).empty()) return;
  recfile::TRecordFile* file = VariablesFiles().UserVariablesFile;
  if (!IsOpen(file)) {
    out = std::string("[!] Soubor proměnných není otevřen ..."_kam);
    return;
  }
  TVariableRecord r{};
  if (!ReadVariable(file, name, r)) {
    out = "[!] {" + std::string(name) + std::string("} není definováno ..."_kam);
    return;
  }
  if (mode != 0) {
    out = TrimRight(r.POPIS.view());
    return;
  }
  const std::string value(r.HODNOTA.view());
  // "12=dvanact" gives "12". Without "=" find answers npos and substr takes the whole value.
  out = common::TrimText(value.substr(0, value.find('=')));
}

void InitVariablesUnit() { VariableLookupHook.Set(DefaultVariableText); }

std::string VariablesFileBaseName(const recfile::TRecordFile* file) {
  if (file == nullptr) return {};
  std::string name = file->Name;
  // The folder is removed before the dot is looked for, so a dot in a folder name does no harm:
  // "DATA.1\TEXTY.DAT" gives "TEXTY".
  const size_t slash = name.find_last_of("\\/:");
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

// Reads all lines first, then collects the fields of a section in one record and stores it when
// the next section or the end is reached. The first error stops the reading: sections completed
// before it stay stored, the one with the error is not.
bool ImportVariablesIni(bool keepValues, recfile::TRecordFile* file, bool ask, std::string_view fileName,
                        std::string_view folder, int firstLine, int lastLine) {
  if (!IsOpen(file)) return false;
  std::string name, dir;
  common::TCodePage codePage = common::cpKamenicky;
  if (ask) {
    std::string from, to, linesName;
    name = VariablesFileBaseName(file) + ".TXT";
    exchange::TImportMode mode = exchange::imUpdate;
    if (!exchange::EditDbfExchangeSettings(file->Description, "", from, to, "", name, linesName, dir, mode, false,
                                           true))
      return false;
    codePage = exchange::ExchangeCodePage();
  } else {
    name = std::string(fileName);
    dir = std::string(folder);
  }
  // Without a folder the shell's working folder is used.
  const std::string path = JoinFolderAndName(dir.empty() ? shell::GetWorkingFolder() : dir, name);
  std::vector<std::string> lines;
  if (const int e = ReadTextFileLines(path, lines); e != 0) {
    ReportOutputFileError(path, e);
    return false;
  }

  TVariableRecord current{};
  std::string section;  // the name of the section being read
  int fields = 0;       // fields read since the last store
  std::string error, errorValue;
  int errorLine = 0;
  auto store = [&] {
    // A section header with no lines below it stores nothing. The count is reset at once, so the
    // same fields are not stored twice.
    if (fields == 0) return;
    fields = 0;
    NormaliseVariableRecord(current);
    if (common::TrimText(current.KLIC.view()).empty()) return;  // key lines before any section
    TVariableRecord stored = current;
    int32_t number = 0;
    if (recfile::ReadRecordByMainKeyRef(file, Bytes(stored), number)) {
      TVariableRecord replaced = current;
      // Only HODNOTA is kept; type, width and description come from the INI file. A section that
      // leaves out POPIS or TYP therefore resets them in the stored record, because the record was
      // cleared at its header.
      if (keepValues) replaced.HODNOTA = stored.HODNOTA;
      recfile::UpdateRecord(file, Bytes(stored), Bytes(replaced), number);
    } else {
      recfile::ResetEngineStatus();
      recfile::AddRecordWithKeys(file, Bytes(current));
    }
  };
  const bool limited = firstLine > 0 && lastLine >= firstLine;
  for (size_t i = 0; i < lines.size() && error.empty(); ++i) {
    const int lineNumber = int(i) + 1;
    if (limited && lineNumber < firstLine) continue;
    if (limited && lineNumber > lastLine) break;
    const std::string line = common::TrimText(lines[i]);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // The previous variable is complete at this point and is stored before the new name is
      // checked, so a name that is too long does not cost it.
      store();
      const size_t close = line.find(']');
      // Text after "]" is ignored; when "]" is missing, the rest of the line is the name.
      const std::string sectionName = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
      if (sectionName.size() > kVariableKeyLength) {
        errorLine = lineNumber;
        error = std::string("Překročení délky klíče ["_kam) + "\x03" + sectionName + "\x03]";
        errorValue = std::string("délka: "_kam) + "\x03" + std::to_string(sectionName.size()) + "\x03" +
                     ", maximum: " + std::to_string(kVariableKeyLength) + std::string(" znaků"_kam);
        break;
      }
      // A header repeating the current name, in any case, goes on with the fields already
      // collected instead of clearing them.
      if (common::KamUpCaseText(sectionName) != common::KamUpCaseText(section)) {
        current = TVariableRecord{};
        current.KLIC = sectionName;
      }
      section = sectionName;
      continue;
    }
    // Split at the first "=": the value is taken whole (a ";" in it is part
    // of the value, as the choices of a description may be separated by it).
    const size_t equals = line.find('=');
    // A line without "=" is taken as a key with an empty value, so "POPIS" alone blanks the
    // description.
    std::string key = common::KamUpCaseText(common::TrimText(line.substr(0, equals)));
    const std::string value = equals == std::string::npos ? std::string() : common::TrimText(line.substr(equals + 1));
    if (key == "POPIS") {
      // The conversion runs before the cut, so the limit of 80 counts characters as they are
      // stored. The last argument is false for reading and true for writing in VariableIniLines.
      current.POPIS = common::ConvertForFileOutput(value, codePage, false).substr(0, 80);
    } else if (key == "HODNOTA") {
      current.HODNOTA = common::ConvertForFileOutput(value, codePage, false).substr(0, 250);
    } else if (key == "DELKA") {
      int32_t width = common::TextToLongInt(value);
      // No width may exceed the 250 characters HODNOTA can hold: "DELKA=400" is stored as 250.
      if (width > 250) width = 250;
      SetVariableWidth(current, width);
    } else if (key == "TYP") {
      // The key before "=" may be in any case, but the type name must match exactly: "TYP=DATUM"
      // is accepted, "TYP=datum" ends the import.
      const int type = value.size() <= 20 ? VariableTypeFromName(value) : -1;
      if (type < 0) {
        errorLine = lineNumber;
        error = std::string("Neznámá hodnota"_kam);
        errorValue = key;
        break;
      }
      current.TYP = uint8_t(type);
    } else {
      errorLine = lineNumber;
      error = std::string("Neznámá proměnná"_kam);
      errorValue = key;
      break;
    }
    ++fields;
  }
  if (error.empty()) {
    // The last section has no header after it to trigger its storing.
    store();
  } else {
    std::string text = HighlightedLineHook(std::string("Soubor: ") + name);
    text += std::string("Řádek : "_kam) + "\x01" + std::to_string(errorLine) + "\x01\n";
    text += std::string("Chyba : \x01") + error + "\x01\n";
    if (!errorValue.empty()) text += std::string("Hodnota: \x01") + errorValue + "\x01 ...\n";
    text += std::string("\x03Import ukončen.\x03"_kam);
    WarningHook(text);
  }
  // Runs after an error too, since earlier sections may already have been written to the file.
  recfile::FlushRecordFile(file);
  return error.empty();
}

// The empty last line separates the sections, and the import skips it.
std::vector<std::string> VariableIniLines(const TVariableRecord& r, common::TCodePage codePage) {
  return {"[" + TrimRight(r.KLIC.view()) + "]",
          "TYP=" + VariableTypeName(r.TYP),
          "DELKA=" + std::to_string(VariableWidth(r)),
          "POPIS=" + common::ConvertForFileOutput(common::TrimText(r.POPIS.view()), codePage, true),
          "HODNOTA=" + common::ConvertForFileOutput(common::TrimText(r.HODNOTA.view()), codePage, true),
          ""};
}

bool WriteVariablesIni(recfile::TRecordFile* file, std::string_view path, std::string_view from, std::string_view to,
                       common::TCodePage codePage) {
  if (!IsOpen(file)) return false;
  std::vector<std::string> lines;
  recfile::TSelectionState& marks = recfile::SelectionState;
  TVariablesFilesState& s = VariablesFiles();
  // The marks count only if they belong to this file, which Browsed tells. With no marked record
  // the key range applies instead.
  const bool marked = marks.SelectionOpen && marks.Selection != nullptr && s.Browsed == file &&
                      recfile::SelectedRecordCount(marks.Selection) > 0;
  if (marked) {
    g_exportLines = &lines;
    g_exportCodePage = codePage;
    TVariableRecord buffer{};
    recfile::ForEachSelectedRecord(marks.Selection, "Export do textového souboru"_kam, file, Bytes(buffer),
                                   CollectMarkedRecord);
    // The pointer refers to a local vector and must not outlive this call.
    g_exportLines = nullptr;
  } else {
    // The bounds get the same form as key 1, so plain text comparison follows the file's order. A
    // blank bound stays empty and is not tested.
    const std::string low = common::TrimText(from).empty() ? std::string() : VariableKeyText(from);
    const std::string high = common::TrimText(to).empty() ? std::string() : VariableKeyText(to);
    recfile::ClearKeyPosition(file, 1);
    TVariableRecord r{};
    std::string key;
    int32_t number = 0;
    while (recfile::ReadNextByKey(file, Bytes(r), 1, number, key)) {
      const std::string k = VariableKeyText(r.KLIC.view());
      if (!low.empty() && k < low) continue;
      // The walk runs in key order, so the first key above the bound ends it. The bound is padded
      // with blanks, not a prefix: an upper bound "D" includes "D" but leaves out "DPH".
      if (!high.empty() && k > high) break;
      for (std::string& l : VariableIniLines(r, codePage)) lines.push_back(std::move(l));
    }
    // The walk also ends by running out of records, and the status this leaves is cleared.
    recfile::ResetEngineStatus();
  }
  if (const int e = WriteTextFileLines(path, lines); e != 0) {
    ReportOutputFileError(path, e);
    return false;
  }
  return true;
}

void ExportVariablesIni(recfile::TRecordFile* file) {
  if (!IsOpen(file)) return;
  std::string from, to, linesName, dir;
  std::string name = VariablesFileBaseName(file) + ".INI";
  exchange::TImportMode mode = exchange::imUpdate;
  if (!exchange::EditDbfExchangeSettings(file->Description, "klíče"_kam, from, to, std::string(kVariableKeyLength, 'X'),
                                         name, linesName, dir, mode, true, false))
    return;
  const std::string path = JoinFolderAndName(dir.empty() ? shell::GetWorkingFolder() : dir, name);
  recfile::ProgressHooks.Open("Export do textového souboru"_kam);
  recfile::ProgressHooks.SetLine(1, path);
  // The result is not needed here: a write error has already been reported, and the progress
  // window has to be closed either way.
  WriteVariablesIni(file, path, from, to, exchange::ExchangeCodePage());
  recfile::ProgressHooks.Close();
}

namespace {

// The widths equal those of KLIC, POPIS and HODNOTA, so nothing is cut on export. HODNOTA travels
// as TEXT; the type and width are not part of the DBF. The names must match those used in the two
// functions below.
void DefineVariableDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("KLIC", 'C', 20, 0);
  dbf.DbfAddField("POPIS", 'C', 80, 0);
  dbf.DbfAddField("TEXT", 'C', 250, 0);
}

void FillVariableDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TVariableRecord& r = AsRecord(record);
  dbf.DbfSetFieldText("KLIC", TrimRight(r.KLIC.view()));
  dbf.DbfSetFieldText("POPIS", TrimRight(r.POPIS.view()));
  dbf.DbfSetFieldText("TEXT", TrimRight(r.HODNOTA.view()));
}

void ReadVariableDbfRecord(exchange::TDbfFile& dbf, uint8_t* record) {
  TVariableRecord r{};
  std::memcpy(&r, record, sizeof r);  // keeps the type and the width of a stored record
  r.KLIC = TrimRight(dbf.DbfGetFieldText("KLIC")).substr(0, kVariableKeyLength);
  r.POPIS = TrimRight(dbf.DbfGetFieldText("POPIS")).substr(0, 80);
  r.HODNOTA = TrimRight(dbf.DbfGetFieldText("TEXT")).substr(0, 250);
  NormaliseVariableRecord(r);
  // The first 4 bytes are the status word, which belongs to the record layer and is left as it
  // stands in the buffer.
  std::memcpy(record + 4, reinterpret_cast<const uint8_t*>(&r) + 4, sizeof r - 4);
}

}  // namespace

void ExportVariablesDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, VariablesFileBaseName(file) + ".DBF", "klíče"_kam,
                        std::string(kVariableKeyLength, 'X'), DefineVariableDbfFields, FillVariableDbfRecord);
}

// Uses the same field definition as the export, so both directions agree on the layout.
void ImportVariablesDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, VariablesFileBaseName(file) + ".DBF", "klíče"_kam,
                          std::string(kVariableKeyLength, 'X'), ReadVariableDbfRecord, DefineVariableDbfFields);
}

}  // namespace orb::print
