/*
 * Keeps three small code lists, of workers, postal codes and plants, as keyed record files with
 * list rows, printing and dBASE exchange. Each list has one static state holding its file, its
 * current record and its mark count, and the functions here reach that state through its accessor.
 * Opening a list passes a set-up routine that gathers the key builder, key lengths, converter,
 * print and exchange callbacks into one structure for the shared code-list layer, which then works
 * through these callbacks. The normalising functions define the stored form of a record.
 * Conversion and import end with them, and number lookups pad the same way, so a searched key
 * matches a stored one.
 */
#include "partners/screens/small_lists.h"

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/dimension_texts.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/codepage.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"

namespace orb::partners {

namespace {

// Halt code used when a new plant record is started while the plant list is not open.
constexpr int kListClosedHalt = 502;

using codelists::Cut;
using codelists::Pad;

template <class R>
const R& Rec(const uint8_t* p) {
  return RecordAt<R>(p);
}

// Reduces the file's current key to one of the two row layouts: key 2 gives 2, while a null file
// or any other key gives 1.
int Order(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 2 ? 2 : 1; }

// Counts a mark and draws the count on the list's frame in the list's own
// form, the same text the browse draws.
template <class R>
void CountMark(TListState<R>& s, bool marked, std::string (*text)(int32_t)) {
  // The count must change before the frame is drawn, since both the text and the flag that marks
  // remain are taken from the new value. Unmarking the last record passes a count of 0 and false.
  s.MarkCount += marked ? 1 : -1;
  codelists::ShowBrowseFrameInfo(s.File, text(s.MarkCount), s.MarkCount > 0);
}

// The common part of the three set-ups.
codelists::TCodeListSetup ListSetup(std::string_view title, std::string_view fileName, uint16_t order, uint16_t length,
                                    uint16_t access) {
  codelists::TCodeListSetup c;
  c.title = std::string(title);
  c.fileName = std::string(fileName);
  c.initialOrder = order;
  // Fixed at two because the key builders and key descriptions of these lists handle exactly keys
  // 1 and 2. A third key needs all three places changed.
  c.keyCount = 2;
  c.recordLength = length;
  c.accessCommand = access;
  return c;
}

// Used both for storing a number and for looking it up, so the two forms of the key cannot drift
// apart. The text is cut to six characters before it is aligned to that width.
std::string WorkerNumber(std::string_view number) { return common::RightAlignNumber(Cut(number, 6), 6); }
std::string PlantNumber(std::string_view number) { return common::RightAlignNumberOrZero(Cut(number, 2), 2); }

// A name lookup through key 1: blanks of the width when not found.
template <class R, class F>
std::string NameByNumber(TListState<R>& s, F fill, size_t width) {
  // On success the name is read from the list's shared Record, so a lookup by number replaces what
  // that buffer held. Callers get text padded to the width in either case and cannot tell a
  // missing record from one with a blank name.
  return LookUpIntoBuffer(s, 1, fill) ? Pad(s.Record.Nazev.view(), width) : std::string(width, ' ');
}

}  // namespace

// The state is created on the first call and lives until the program ends. Every caller gets the
// same object by reference, so a change to its record or mark count is seen everywhere.
TListState<TWorkerRecord>& WorkerList() {
  static TListState<TWorkerRecord> s;
  return s;
}
TListState<TPostalCodeRecord>& PostalCodeList() {
  static TListState<TPostalCodeRecord> s;
  return s;
}
TListState<TPlantRecord>& PlantList() {
  static TListState<TPlantRecord> s;
  return s;
}

// ---- Normalisation and keys -----------------------------------------------------

void NormalizeWorkerRecord(TWorkerRecord& r) {
  r.Cislo = WorkerNumber(r.Cislo.view());
  r.Nazev = Pad(r.Nazev.view(), 20);
}

// Blanks inside the code are dropped before padding, so "1 23" becomes "123" and is then filled
// with zeros to five digits. A code that is empty or all blanks becomes "99999", not zeros.
// Running the function again on its own result changes nothing.
void NormalizePostalCodeRecord(TPostalCodeRecord& r) {
  r.Obec = Pad(r.Obec.view(), 30);
  std::string code;
  for (char c : r.Psc.view())
    if (c != ' ') code += c;
  if (code.empty()) code = "99999";
  r.Psc = common::ZeroPadNumber(code, 5);
}

void NormalizePlantRecord(TPlantRecord& r) {
  r.Cislo = PlantNumber(r.Cislo.view());
  r.Nazev = Pad(r.Nazev.view(), 30);
}

// The result is cleared first, so an unknown key number yields an empty key. A blank name also
// leaves key 2 empty, unlike the other two lists, which build key 2 whatever the name holds.
void BuildWorkerKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = Rec<TWorkerRecord>(record);
  result.clear();
  if (keyNumber == 1) result = r.Cislo.str();
  else if (keyNumber == 2 && !common::TrimText(r.Nazev.view()).empty()) result = common::KamUpCaseText(r.Nazev.view());
}

void BuildPostalCodeKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = Rec<TPostalCodeRecord>(record);
  result.clear();
  // The town field is 30 wide but only its first 15 characters enter the key, which is the length
  // declared for key 2. Towns that differ only after the fifteenth character therefore share a
  // key.
  if (keyNumber == 1) result = r.Psc.str();
  else if (keyNumber == 2) result = common::MakeSortKey(Cut(r.Obec.view(), 15));
}

void BuildPlantKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = Rec<TPlantRecord>(record);
  result.clear();
  if (keyNumber == 1) result = common::KamUpCaseText(r.Cislo.view());
  else if (keyNumber == 2) result = common::MakeSortKey(r.Nazev.view());
}

// The first number of each entry is the key length and has to agree with what the key builder
// returns: 6 for the number and 20 for the name, the widths that normalising gives these fields.
void DescribeWorkerKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {20, 1, 0, 0};
}
void DescribePostalCodeKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {5, 1, 1, 0};
  keys[2] = {15, 1, 1, 0};
}
void DescribePlantKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {2, 0, 1, 0};
  keys[2] = {30, 1, 1, 0};
}

// Copies the old image into the new one, then normalises it in place, so converted records carry
// the same number and name form as the rest. False means the copy was refused, and normalising is
// skipped.
bool ConvertWorkerRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, sizeof(TWorkerRecord))) return false;
  NormalizeWorkerRecord(*reinterpret_cast<TWorkerRecord*>(newImage));
  return true;
}

bool ConvertPostalCodeRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, sizeof(TPostalCodeRecord))) return false;
  auto& r = *reinterpret_cast<TPostalCodeRecord*>(newImage);
  // The length has to be tested before normalising, which would hide a bad code: an empty one
  // would turn into "99999" and pass. When this returns false the new image has already been
  // written to.
  if (r.Psc.size() != 5) return false;
  NormalizePostalCodeRecord(r);
  return true;
}

bool ConvertPlantRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, sizeof(TPlantRecord))) return false;
  NormalizePlantRecord(*reinterpret_cast<TPlantRecord*>(newImage));
  return true;
}

// ---- Files ----------------------------------------------------------------------

void SetupWorkerFile(recfile::PRecordFile& file) {
  // Workers start in order 2, by name. The record length is taken from the structure itself, so a
  // changed layout changes the length given to the file.
  codelists::TCodeListSetup c =
      ListSetup("Pracovníci"_kam, shell::GetFileName(kWorkerFileCode), 2, sizeof(TWorkerRecord), kWorkerAccessCommand);
  c.keyBuilder = BuildWorkerKey;
  c.describeKeys = DescribeWorkerKeys;
  // The callback captures nothing and finds the list through its accessor, so it counts in the one
  // shared state no matter which code calls it.
  c.markCounter = [](bool marked) { CountMark(WorkerList(), marked, common::BracketedCountText); };
  c.markCounterReset = [] { WorkerList().MarkCount = 0; };
  c.printHeader = PrintWorkerHeader;
  c.printLine = PrintWorkerLine;
  c.convert = ConvertWorkerRecord;
  c.dbfImport = ImportWorkerDbf;
  c.dbfExport = ExportWorkerDbf;
  codelists::SetupCodeListFile(file, c);
}

void SetupPostalCodeFile(recfile::PRecordFile& file) {
  // Unlike the other two lists, this one takes its path from the working folder plus a fixed name
  // instead of a file code, and starts in order 1, by code.
  codelists::TCodeListSetup c = ListSetup("PSČ"_kam, shell::GetWorkingFolderBackslash() + "PSC", 1,
                                          sizeof(TPostalCodeRecord), kPostalCodeAccessCommand);
  c.keyBuilder = BuildPostalCodeKey;
  c.describeKeys = DescribePostalCodeKeys;
  c.markCounter = [](bool marked) { CountMark(PostalCodeList(), marked, common::BracketedCountText); };
  c.markCounterReset = [] { PostalCodeList().MarkCount = 0; };
  c.printHeader = PrintPostalCodeHeader;
  c.printLine = PrintPostalCodeLine;
  c.convert = ConvertPostalCodeRecord;
  c.dbfImport = ImportPostalCodeDbf;
  c.dbfExport = ExportPostalCodeDbf;
  codelists::SetupCodeListFile(file, c);
}

void SetupPlantFile(recfile::PRecordFile& file) {
  // The title comes from the plural text of dimension 1 at the time of set-up, so the list is
  // headed by whatever that text says then instead of a fixed word.
  codelists::TCodeListSetup c =
      ListSetup(codelists::CapitalizeFirst(codelists::GetDimensionPlural(1)), shell::GetFileName(kPlantFileCode), 2,
                sizeof(TPlantRecord), kPlantAccessCommand);
  c.keyBuilder = BuildPlantKey;
  c.describeKeys = DescribePlantKeys;
  c.markCounter = [](bool marked) { CountMark(PlantList(), marked, codelists::MarkCountText); };
  c.markCounterReset = [] { PlantList().MarkCount = 0; };
  c.printHeader = PrintPlantHeader;
  c.printLine = PrintPlantLine;
  c.convert = ConvertPlantRecord;
  c.dbfImport = ImportPlantDbf;
  c.dbfExport = ExportPlantDbf;
  codelists::SetupCodeListFile(file, c);
}

void OpenWorkerFile() { OpenListFile(WorkerList(), SetupWorkerFile); }
void OpenPostalCodeFile() { OpenListFile(PostalCodeList(), SetupPostalCodeFile); }
void OpenPlantFile() {
  // The import from the previous year runs only if OpenListFile returned true and the company
  // keeps its code lists by year. It receives the same set-up routine, so both steps describe the
  // file identically.
  if (OpenListFile(PlantList(), SetupPlantFile) && shell::UsesYearlyCompanyCodeLists())
    codelists::ImportFromPreviousYear(PlantList().File, SetupPlantFile);
}
void CloseWorkerFile() { CloseListFile(WorkerList()); }
void ClosePostalCodeFile() { CloseListFile(PostalCodeList()); }
void ClosePlantFile() { CloseListFile(PlantList()); }
bool IsWorkerFileOpen() { return IsListFileOpen(WorkerList()); }
bool IsPostalCodeFileOpen() { return IsListFileOpen(PostalCodeList()); }
bool IsPlantFileOpen() { return IsListFileOpen(PlantList()); }

// Works without an open file: the record is reset in any case, and the update mode only when a
// file exists. The number stays a bare "0" here, and normalising pads it later.
void NewWorkerRecord() {
  TListState<TWorkerRecord>& s = WorkerList();
  s.Record = TWorkerRecord{};
  s.Record.Cislo = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

void NewPostalCodeRecord() {
  TListState<TPostalCodeRecord>& s = PostalCodeList();
  s.Record = TPostalCodeRecord{};
  s.Record.Psc = "0";
  if (s.File != nullptr) s.File->UpdateMode = 0;
  // Normalising at once gives the new record its stored form: the code "0" is filled to five
  // digits and the empty town becomes 30 blanks.
  NormalizePostalCodeRecord(s.Record);
}

void NewPlantRecord() {
  TListState<TPlantRecord>& s = PlantList();
  // Stops the program if the list is closed, because the file is used below without a null test.
  // The worker and postal code versions tolerate a missing file instead.
  if (!IsPlantFileOpen()) Halt(kListClosedHalt);
  s.Record = TPlantRecord{};
  s.Record.Cislo = "0";
  s.File->UpdateMode = 0;
}

// Returns the name at a width of 20, or 20 blanks for an unknown number. The number may come
// unpadded, as it is brought to the stored form before the search.
std::string GetWorkerName(std::string_view number) {
  return NameByNumber(
      WorkerList(), [&](TWorkerRecord& r) { r.Cislo = WorkerNumber(number); }, 20);
}

std::string GetPlantName(std::string_view number) {
  return NameByNumber(
      PlantList(), [&](TPlantRecord& r) { r.Cislo = PlantNumber(number); }, 30);
}

// ---- Rows and print -------------------------------------------------------------

std::string SpacedPostalCode(std::string_view code) {
  // Padding to five guarantees that the split after the third character is within the text, even
  // for a short or empty code. "11000" becomes "110 00".
  const std::string c = Pad(code, 5);
  return c.substr(0, 3) + " " + c.substr(3);
}

// Columns line up only because the fields were padded when normalised. In order 2 the number
// follows 1 + 20 + 4 = 25 characters, so a record with an unpadded name would shift it left.
std::string WorkerListRow(const TWorkerRecord& r, int order) {
  if (order == 2) return " " + r.Nazev.str() + "    " + r.Cislo.str();
  return "  " + r.Cislo.str() + "  " + r.Nazev.str();
}

// The spaced code takes six characters, so in order 1 the town begins after 1 + 6 + 1 = 8
// characters, where the list header places its caption.
std::string PostalCodeListRow(const TPostalCodeRecord& r, int order) {
  if (order == 2) return " " + r.Obec.str() + " " + SpacedPostalCode(r.Psc.view());
  return " " + SpacedPostalCode(r.Psc.view()) + " " + r.Obec.str();
}

std::string PlantListRow(const TPlantRecord& r, int order) {
  if (order == 2) return " " + r.Nazev.str() + "    " + r.Cislo.str();
  return "    " + r.Cislo.str() + " " + r.Nazev.str();
}

std::string WorkerListHeader(int order) {
  return order == 2 ? std::string(" NÁZEV                  ČÍSLO"_kam) : std::string(" ČÍSLO  NÁZEV"_kam);
}
std::string PostalCodeListHeader(int order) {
  return order == 2 ? std::string(" OBEC                           PSČ"_kam) : std::string(" PSČ    OBEC"_kam);
}
std::string PlantListHeader(int order) {
  return order == 2 ? std::string(" NÁZEV                          ČÍSLO "_kam)
                    : std::string(" ČÍSLO NÁZEV                          "_kam);
}

void PrintWorkerHeader() { common::PrintPageHeaderNarrow("Pracovníci"_kam, "", ""); }

bool PrintWorkerLine(recfile::TRecordFile* file, const uint8_t* record) {
  const int key = file != nullptr ? file->CurrentKey : 1;
  common::WriteReportLine(key == 1 || key == 2 ? WorkerListRow(Rec<TWorkerRecord>(record), key) : std::string("???"));
  return true;
}

void PrintPostalCodeHeader() {
  common::PrintPageHeaderNarrow("", "", "");
  common::WriteReportTitleLine("PSČ"_kam);
}

// Does not reuse the list row: the report shows the code without the inner blank, so in order 1
// the town starts one character further left than on the screen.
bool PrintPostalCodeLine(recfile::TRecordFile* file, const uint8_t* record) {
  const auto& r = Rec<TPostalCodeRecord>(record);
  common::WriteReportLine(Order(file) == 2 ? " " + r.Obec.str() + " " + r.Psc.str()
                                           : " " + r.Psc.str() + " " + r.Obec.str());
  return true;
}

void PrintPlantHeader() {
  const recfile::TRecordFile* file = PlantList().File;
  common::PrintPageHeaderNarrow(file != nullptr ? file->Description : std::string(), "", "");
  // The column captions use the same order rule as the printed lines, so captions and columns
  // agree as long as the current key stays the same during the report.
  common::WriteReportTitleLine(PlantListHeader(Order(file)));
}

bool PrintPlantLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(PlantListRow(Rec<TPlantRecord>(record), Order(file)));
  return true;
}

// ---- dBASE exchange -------------------------------------------------------------

namespace {

// The two fields of a list's DBF file: a number and a text, as the record's
// code and name.
struct TTwoFieldDbf {
  const char* file;
  std::string_view keyCaption;
  const char* keyPicture;
  const char* codeField;
  uint8_t codeWidth;
  const char* nameField;
  uint8_t nameWidth;
};

// Field names must stay within the ten characters that dBASE allows. Changing a width here also
// means changing the matching record field and the accessors further down.
const TTwoFieldDbf kWorkerDbf{"PRACOVNI.DBF", "pracovníka"_kam, "999999", "CISPRAC", 6, "NAZPRAC", 20};
const TTwoFieldDbf kPostalCodeDbf{"PSC.DBF", "PSČ"_kam, "00000", "CISPSC", 5, "NAZPSC", 30};
const TTwoFieldDbf kPlantDbf{"ZAVOD.DBF", "závodu"_kam, "99", "CISZAVOD", 2, "NAZZAVOD", 30};

// Export and import of a list whose record has a code and a name, reached
// through the two accessors.
exchange::TDbfDefineFieldsProc TwoFieldLayout(const TTwoFieldDbf& d) {
  // The description is captured by reference, which works because the descriptions are constants
  // at namespace scope. A temporary one would be gone by the time the callback runs.
  return [&d](exchange::TDbfFile& dbf) {
    // The code is a numeric field, so its padding is not part of the value. Import relies on
    // normalising to restore leading blanks or zeros.
    dbf.DbfAddField(d.codeField, 'N', d.codeWidth, 0);
    dbf.DbfAddField(d.nameField, 'C', d.nameWidth, 0);
  };
}

template <class R, class Code, class Name>
void ExportTwoFields(recfile::TRecordFile* file, const TTwoFieldDbf& d, Code code, Name name) {
  exchange::ExportToDbf(file, 1, d.file, d.keyCaption, d.keyPicture, TwoFieldLayout(d),
                        [&d, code, name](exchange::TDbfFile& dbf, const uint8_t* record) {
                          // Works on a copy because the accessors take a non-const reference while
                          // the record arrives as const. The views passed on refer to this copy
                          // and are used before it goes out of scope.
                          R r = Rec<R>(record);
                          dbf.DbfSetFieldText(d.codeField, code(r).view());
                          dbf.DbfSetFieldText(d.nameField, name(r).view());
                        });
}

template <class R, class Code, class Name, class Normalise>
void ImportTwoFields(recfile::TRecordFile* file, const TTwoFieldDbf& d, Code code, Name name, Normalise normalise) {
  exchange::ImportFromDbf(
      file, 1, d.file, d.keyCaption, d.keyPicture,
      [&d, code, name, normalise](exchange::TDbfFile& dbf, uint8_t* record) {
        R& r = *reinterpret_cast<R*>(record);
        // The code is trimmed before it is stored and normalising then pads it, so a postal code
        // read as " 1234" ends as "01234". Both fields must be set before the last call, which
        // rewrites them in their stored form.
        code(r) = common::TrimText(dbf.DbfGetFieldText(d.codeField));
        name(r) = dbf.DbfGetFieldText(d.nameField);
        normalise(r);
      },
      TwoFieldLayout(d));
}

}  // namespace

// The return type of the accessors is spelled out because a lambda would otherwise return a copy
// of the field. Export only reads through them, but import assigns through the same kind of
// accessor and needs the real field.
void ExportWorkerDbf(recfile::TRecordFile* file) {
  ExportTwoFields<TWorkerRecord>(
      file, kWorkerDbf, [](TWorkerRecord& r) -> TStr<6>& { return r.Cislo; },
      [](TWorkerRecord& r) -> TStr<20>& { return r.Nazev; });
}
void ImportWorkerDbf(recfile::TRecordFile* file) {
  ImportTwoFields<TWorkerRecord>(
      file, kWorkerDbf, [](TWorkerRecord& r) -> TStr<6>& { return r.Cislo; },
      [](TWorkerRecord& r) -> TStr<20>& { return r.Nazev; }, NormalizeWorkerRecord);
}
void ExportPostalCodeDbf(recfile::TRecordFile* file) {
  ExportTwoFields<TPostalCodeRecord>(
      file, kPostalCodeDbf, [](TPostalCodeRecord& r) -> TStr<5>& { return r.Psc; },
      [](TPostalCodeRecord& r) -> TStr<30>& { return r.Obec; });
}
// Rows with a blank code are not skipped here: normalising gives them "99999", so several such
// rows arrive with the same code.
void ImportPostalCodeDbf(recfile::TRecordFile* file) {
  ImportTwoFields<TPostalCodeRecord>(
      file, kPostalCodeDbf, [](TPostalCodeRecord& r) -> TStr<5>& { return r.Psc; },
      [](TPostalCodeRecord& r) -> TStr<30>& { return r.Obec; }, NormalizePostalCodeRecord);
}
void ExportPlantDbf(recfile::TRecordFile* file) {
  ExportTwoFields<TPlantRecord>(
      file, kPlantDbf, [](TPlantRecord& r) -> TStr<2>& { return r.Cislo; },
      [](TPlantRecord& r) -> TStr<30>& { return r.Nazev; });
}
// The normaliser passed last must belong to the same record type as the accessors. It brings the
// number to two characters and the name to 30, the widths the plant keys are declared with.
void ImportPlantDbf(recfile::TRecordFile* file) {
  ImportTwoFields<TPlantRecord>(
      file, kPlantDbf, [](TPlantRecord& r) -> TStr<2>& { return r.Cislo; },
      [](TPlantRecord& r) -> TStr<30>& { return r.Nazev; }, NormalizePlantRecord);
}

}  // namespace orb::partners
