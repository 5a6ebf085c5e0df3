/*
 * Keeps the country list as a record file with four keys: it normalises records, builds their
 * keys, connects the list to the code-list browser, and fills or imports entries. The fill and the
 * import both store through StoreCountry, which looks the code up in key 1 and then updates or
 * adds. CountryFile() is the one shared state, and the lookups and the fill overwrite its Record
 * buffer. A record has to be normalised before it is stored or compared, because the key builder
 * takes the fields as they stand.
 */
#include "partners/core/countries.h"

#include <fstream>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "recfile/engine_status.h"
#include "records/codelists/intrastat_lists.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "partners/core/price_corrections.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "common/document_services.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

uint8_t* Bytes(TCountryRecord& r) { return RecordBytes(r); }
const TCountryRecord& Rec(const uint8_t* p) { return RecordAt<TCountryRecord>(p); }

// A blank or zero code counts as no code. Such a record gets an empty text for keys 1 and 2 and
// cannot be found by code.
bool HasCode(const TCountryRecord& r) { return !common::IsBlankOrZero(r.Kod.view()); }

// One country of the fill. numberA and numberB are alternatives for the same field Cislo;
// FillEuCountries picks one of the two columns for a whole run.
struct TEuRow {
  const char* code;
  const char* numberA;
  const char* numberB;
  std::string_view name1;
  const char* name2;
  const char* currency;
  double limit;
};

// The member states as the fill stores them, in this order.
const TEuRow kEuRows[kEuCountryRows] = {
    {"AT", "040", "038", "Rakousko", "AUSTRIA", "EUR", 100000},
    {"BE", "056", "017", "Belgie", "BELGIUM", "EUR", 35000},
    {"CY", "196", "600", "Kypr", "CYPRUS", "CYP", 34220},
    {"CZ", "203", "061", "Česká republika"_kam, "CZECH REPUBLIC", "CZK", 35000},
    {"DE", "276", "004", "Německo"_kam, "GERMANY", "EUR", 100000},
    {"DK", "208", "008", "Dánsko"_kam, "DENMARK", "DKK", 35000},
    {"EE", "233", "053", "Estonsko", "ESTONIA", "EEK", 35151},
    {"GR", "300", "009", "Řecko"_kam, "GREECE", "EUR", 35000},
    {"ES", "724", "011", "Španělsko"_kam, "SPAIN", "EUR", 35000},
    {"FI", "246", "032", "Finsko", "FINLAND", "EUR", 35000},
    {"FR", "250", "001", "Francie", "FRANCE", "EUR", 100000},
    {"HU", "348", "064", "Maďarsko"_kam, "HUNGARY", "HUF", 0},
    {"IE", "372", "007", "Irsko", "IRELAND", "EUR", 35000},
    {"IT", "380", "005", "Itálie"_kam, "ITALY", "EUR", 0},
    {"LT", "440", "055", "Litva", "LITHUANIA", "LTL", 36207},
    {"LU", "442", "018", "Lucembursko", "LUXEMBOURG", "EUR", 100000},
    {"LV", "428", "054", "Lotyšsko"_kam, "LATVIA", "LVL", 36952},
    {"MT", "470", "046", "Malta", "MALTA", "MTL", 35000},
    {"NL", "528", "003", "Nizozemsko", "THE NETHERLANDS", "EUR", 100000},
    {"PT", "620", "010", "Portugalsko", "PORTUGAL", "EUR", 0},
    {"SE", "752", "030", "Švédsko"_kam, "SWEDEN", "SEK", 35000},
    {"SI", "705", "091", "Slovinsko", "SLOVENIA", "SIT", 35000},
    {"SK", "703", "063", "Slovenská republika"_kam, "SLOVAKIA", "SKK", 35000},
    {"PL", "616", "060", "Polsko", "POLAND", "PLN", 35000},
    {"GB", "826", "006", "Velká Británie"_kam, "UNITED KINGDOM", "GBP", 100000},
};

// The record stored under the code (key 1), read into stored; false when
// there is none (the status reset).
bool FindByCode(recfile::TRecordFile* file, std::string_view code, TCountryRecord& stored, int32_t& number) {
  std::string key;
  // The probe passes through the same normaliser and key builder as the stored records, so the
  // searched text has the form the key entries have.
  TCountryRecord probe{};
  probe.Kod = code;
  NormalizeCountryRecord(probe);
  BuildCountryKey(key, Bytes(probe), 1);
  // A blank or zero code builds an empty key. It is not searched for, and the caller simply learns
  // that nothing was found.
  if (!key.empty() && recfile::FindKeyExact(file, key, number, 1) && recfile::ReadRecordAt(file, Bytes(stored), number))
    return true;
  recfile::ResetEngineStatus();
  return false;
}

// Rewrites the stored record of the same code, or adds the record.
void StoreCountry(recfile::TRecordFile* file, const TCountryRecord& r) {
  TCountryRecord stored{};
  int32_t number = 0;
  // The update receives the stored image beside the new one, which is why the lookup reads the
  // whole record and not just its number. The new record must already be normalised.
  if (FindByCode(file, r.Kod.view(), stored, number))
    recfile::UpdateRecord(file, Bytes(stored), reinterpret_cast<const uint8_t*>(&r), number);
  else recfile::AddRecordWithKeys(file, reinterpret_cast<const uint8_t*>(&r));
  recfile::ResetEngineStatus();
}

bool AnyCountryCode(recfile::TRecordFile* file) {
  // Clearing the position makes the next call return the first entry of key 1, and one entry is
  // enough for the answer. Records without a code have no entry there, so a file holding only
  // those still counts as empty.
  recfile::ClearKeyPosition(file, 1);
  std::string key;
  int32_t n = 0;
  const bool any = recfile::NextKeyEntry(file, key, n, 1);
  recfile::ResetEngineStatus();
  return any;
}

// Counts by steps of one, so it stays right only while each marking and unmarking is reported
// once. Dropping the whole selection goes through OnCountrySelectionReset instead.
void OnCountryMarked(bool marked) {
  TCountryFileState& s = CountryFile();
  s.MarkCount += marked ? 1 : -1;
  codelists::ShowBrowseFrameInfo(s.File, MarkedRecordsFrameText(s.MarkCount), s.MarkCount > 0);
}
void OnCountrySelectionReset() { CountryFile().MarkCount = 0; }

}  // namespace

// Created at the first call and shared from then on. A lookup replaces Record, so a caller must
// copy what it needs before the next lookup.
TCountryFileState& CountryFile() {
  static TCountryFileState s;
  return s;
}

// Brings the fields to the fixed form that keys and comparisons rely on. A number "4" becomes
// "004", which makes the text order of key 3 equal to the numeric order.
void NormalizeCountryRecord(TCountryRecord& r) {
  r.Mena = common::KamUpCaseText(Pad(r.Mena.view(), 3));
  r.Cislo = common::ZeroPadNumber(r.Cislo.view(), 3);
  r.Nazev1 = Pad(r.Nazev1.view(), 30);
  r.Nazev2 = Pad(r.Nazev2.view(), 30);
  common::TwoLetterCodeOrZero(r.Kod);
}

// An empty result stands for no key entry. Key 2 is a filtered copy of key 1 that holds only
// records with Eu set, so a walk along it meets just the member states.
void BuildCountryKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TCountryRecord& r = Rec(record);
  result.clear();
  switch (keyNumber) {
    case 1:
      if (HasCode(r)) result = common::KamUpCaseText(r.Kod.view());
      break;
    case 2:
      if (HasCode(r) && r.Eu != 0) result = common::KamUpCaseText(r.Kod.view());
      break;
    case 3: result = common::KamUpCaseText(r.Cislo.view()); break;
    case 4: result = common::MakeSortKey(r.Nazev1.view()); break;
    default: break;
  }
}

// The first value is the key's length and has to agree with BuildCountryKey: 2 for the code, 3 for
// the number, 31 for the sort key made from the 30-character name.
void DescribeCountryKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {2, 0, 0, 0};
  keys[2] = {2, 0, 0, 0};
  keys[3] = {3, 1, 1, 0};
  keys[4] = {31, 1, 1, 0};
}

bool ConvertCountryRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kCountryRecordLength)) return false;
  // The copied image may hold fields in another form, so it is normalised before any key is built
  // from it.
  NormalizeCountryRecord(*reinterpret_cast<TCountryRecord*>(newImage));
  return true;
}

void SetupCountryFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = "Země"_kam;
  c.fileName = shell::GetFileName(kCountryFileCode);
  c.initialOrder = 2;
  c.keyCount = 4;
  c.recordLength = kCountryRecordLength;
  c.keyBuilder = BuildCountryKey;
  c.describeKeys = DescribeCountryKeys;
  c.markCounter = OnCountryMarked;
  c.markCounterReset = OnCountrySelectionReset;
  c.printHeader = PrintCountryHeader;
  c.printLine = PrintCountryLine;
  c.convert = ConvertCountryRecord;
  c.f11 = FillEuCountries;
  c.f11Caption = "Doplnit země EU"_kam;
  c.accessCommand = kCountryAccessCommand;
  codelists::SetupCodeListFile(file, c);
  // Set after SetupCodeListFile, which takes the file pointer by reference; the two members belong
  // to the object as that call leaves it.
  file->Procedure51 = ImportCountriesTxt;
  file->Caption51 = "Import v TXT tvaru";
}

bool IsCountryFileOpen() { return IsListFileOpen(CountryFile()); }

void OpenCountryFile() {
  if (!OpenListFile(CountryFile(), SetupCountryFile)) return;
  // The fill asks its own question first, so opening an empty list changes nothing when the user
  // declines.
  if (!AnyCountryCode(CountryFile().File)) FillEuCountries(CountryFile().File);
}

void CloseCountryFile() { CloseListFile(CountryFile()); }

// Text zeros stand for fields not filled in. HasCode treats "00" as no code, so a new record stays
// out of keys 1 and 2 until a code is entered.
void NewCountryRecord() {
  TCountryFileState& s = CountryFile();
  s.Record = TCountryRecord{};
  s.Record.Cislo = "0  ";
  s.Record.Mena = "0  ";
  s.Record.Kod = "00";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// The callback puts the code into the search record and key 1 is searched. The result has 25
// characters in either case, blanks when the code is not found, so callers can print it in a fixed
// column.
std::string GetCountryName(std::string_view code) {
  const bool found = LookUpIntoBuffer(CountryFile(), 1, [&](TCountryRecord& r) {
    r.Kod = Cut(code, 2);
    NormalizeCountryRecord(r);
  });
  return found ? Pad(Cut(CountryFile().Record.Nazev1.view(), 25), 25) : std::string(25, ' ');
}

// Searches key 3; the normaliser pads the number first, so "4" finds the country stored under
// "004".
std::string GetCountryCodeByNumber(std::string_view number) {
  const bool found = LookUpIntoBuffer(CountryFile(), 3, [&](TCountryRecord& r) {
    r.Cislo = Cut(number, 3);
    NormalizeCountryRecord(r);
  });
  return found ? Pad(CountryFile().Record.Kod.view(), 2) : std::string(2, ' ');
}

void FillEuCountries(recfile::TRecordFile* file) {
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return;
  const std::string question =
      BoxedLineHook("Číselník zemí"_kam) +
      std::string("Program provede automatické doplnění nebo opravu záznamů zemí Evropské unie."_kam) + "~\x02" +
      std::string("Pokračovat v akci?"_kam) + "\x02";
  if (!WarningQuestionHook(question)) return;
  int16_t day = 0, month = 0, year = 0;
  common::DateToDMY(common::WorkingDate(), day, month, year);
  // Year, month and day form one number that compares like a date: 30 June 2005 gives 20050000 +
  // 600 + 30 = 20050630 and still takes numbers A, while 1 July gives 20050701 and takes numbers
  // B.
  const bool numbersA = int32_t(year) * 10000 + month * 100 + day <= 20050630;
  TCountryFileState& s = CountryFile();
  for (const TEuRow& row : kEuRows) {
    // Each row starts from a fresh record, so nothing carries over from the previous country. A
    // country already stored is therefore replaced as a whole, not merged.
    NewCountryRecord();
    TCountryRecord& r = s.Record;
    r.Cislo = numbersA ? row.numberA : row.numberB;
    r.Nazev1 = row.name1;
    r.Nazev2 = row.name2;
    r.Mena = row.currency;
    r.Kod = row.code;
    r.Eu = 1;
    r.Limit = row.limit;
    NormalizeCountryRecord(r);
    s.Saved = r;
    StoreCountry(file, r);
  }
}

bool ImportCountryLine(std::string_view line, std::string_view from, std::string_view to) {
  TCountryFileState& s = CountryFile();
  std::vector<std::string> words;
  std::string word;
  // The added bar closes the last field. "203|CZ|Name" gives three words; without it "Name" would
  // never be pushed.
  for (char c : std::string(line) + "|") {
    if (c == '|') {
      words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  while (words.size() < 3) words.emplace_back();
  TCountryRecord probe{};
  probe.Kod = Cut(words[1], 2);
  NormalizeCountryRecord(probe);
  const std::string code = probe.Kod.str();
  // Compares bytes with both bounds included: from "AA" to "CZ" accepts CZ and refuses DE.
  if (code < std::string(from) || code > std::string(to)) return false;
  TCountryRecord r{};
  int32_t number = 0;
  // A known country is changed on top of its stored record, so its currency, EU flag and limit
  // survive the import. An unknown code starts from an empty record.
  if (!FindByCode(s.File, code, r, number)) {
    r = TCountryRecord{};
    r.Kod = code;
  }
  r.Nazev1 = Cut(words[2], 30);
  r.Cislo = Cut(words[0], 3);
  NormalizeCountryRecord(r);
  StoreCountry(s.File, r);
  return true;
}

void ImportCountriesTxt(recfile::TRecordFile* file) {
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return;
  std::string path, from = " ", to = "ZZ";
  common::TCodePage codePage = common::cpWindows;
  // CIS_ZEME.TXT is taken in unattended (from the temporary folder in the
  // Windows code page, without the window) while the on-line update of the
  // Intrastat code lists runs.
  if (codelists::UnattendedCodeListImport) {
    path = shell::GetTempFolder() + "CIS_ZEME.TXT";
  } else {
    std::string name = "CIS_ZEME.TXT", lines, folder = shell::GetIntrastatFolder();
    exchange::TImportMode mode = exchange::imUpdate;
    if (!exchange::EditDbfExchangeSettings(file->Description, "země"_kam, from, to, "AA", name, lines, folder, mode,
                                           false, false))
      return;
    path = folder + common::TrimText(name);
    codePage = exchange::ExchangeCodePage();
  }
  // An empty upper bound would sort below the codes and refuse them, so it is taken as no limit.
  if (common::TrimText(to).empty()) to = "ZZ";
  std::ifstream in(shell::NativePath(path), std::ios::binary);
  if (!in) {
    common::SmallDialogSources().reportFileError("Výstup sestav"_kam, path, 2);
    return;
  }
  std::string line;
  while (std::getline(in, line)) {
    // The stream is binary, so a line ended by CR LF still carries its CR, which would otherwise
    // become part of the country name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The line is converted before it is split, so the name is cut to 30 characters in the list's
    // own code page. The answer is not used: a line outside the range is skipped and the import
    // goes on.
    ImportCountryLine(common::ConvertForFileOutput(line, codePage, false), from, to);
  }
}

// The layout must agree with CountryListHeader for the same order. Orders 1 and 2 both show the
// code first.
std::string CountryListRow(const TCountryRecord& r, int order) {
  if (order == 3) return " " + r.Cislo.str() + "  " + r.Nazev1.str();
  if (order == 4) return " " + r.Nazev1.str() + "  " + r.Cislo.str();
  return " " + r.Kod.str() + "  " + r.Nazev1.str();
}

std::string CountryListHeader(int order) {
  if (order == 3) return std::string(" KÓD  NÁZEV ZEMĚ                    "_kam);
  if (order == 4) return std::string(" NÁZEV ZEMĚ                      KÓD"_kam);
  return std::string(" KD  NÁZEV ZEMĚ                     "_kam);
}

int CountryListOrder(const recfile::TRecordFile* file) {
  return file != nullptr && file->CurrentKey >= 1 && file->CurrentKey <= 4 ? file->CurrentKey : 1;
}

void PrintCountryHeader() {
  common::PrintPageHeader("Země"_kam, "", "", 70);
  // The heading takes its order from the shared state, the rows from the file passed to
  // PrintCountryLine. They match as long as both are the same file.
  common::WriteReportTitleLine(CountryListHeader(CountryListOrder(CountryFile().File)));
}

bool PrintCountryLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(CountryListRow(Rec(record), CountryListOrder(file)));
  return true;
}

}  // namespace orb::partners
