/*
 * Keeps one shared list of movement kinds and serves it to the browse, the printed report and the
 * DBF exchange. SetupMovementKindFile hands the code-list family a table of callbacks, and
 * OpenMovementKinds must succeed before a lookup can find anything. Lookups go through
 * FindMovementKind, which builds the main key in a record buffer and reads into that same buffer.
 * Two tables of flags drive the rest: one gives the default access by movement type, the other
 * ties the DBF logical fields to the record's flags for defining, reading and writing alike.
 */
#include "codelists/core/movement_kinds.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/material_groups.h"
#include "common/report_hooks.h"
#include "common/table_passes.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "common/codepage.h"
#include "common/number_text.h"

namespace orb::codelists {

namespace {

constexpr int kOpenFailedHalt = 501;

// The record engine and its callbacks pass records as raw bytes, so these two casts need a pointer
// to a complete record image.
uint8_t* Bytes(TMovementKindRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TMovementKindRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TMovementKindRecord*>(p); }

// The default of a flag by type 1 / 2 / 3; `shared`: types 0 and 4 set it too.
struct TFlagDefault {
  TMovementKindFlag flag;
  uint8_t byType[3];
  bool shared;
};
// A row marked shared holds the same value for all three types, which lets SetDefaultFieldAccess
// take the first column for a type outside 1..3. Keep that equality when adding a shared row.
constexpr TFlagDefault kFlagDefaults[] = {
    {mkHObdobi, {0, 0, 0}, true},    {mkHDatUza, {0, 0, 0}, true},   {mkHCisDrPoh, {1, 1, 1}, true},
    {mkHNazDrPoh, {0, 0, 0}, true},  {mkHDoklad, {1, 1, 1}, true},   {mkHDatPohyb, {1, 1, 1}, true},
    {mkHFaktura, {1, 1, 1}, false},  {mkHPartner, {1, 0, 1}, false}, {mkHDodavka, {1, 0, 1}, false},
    {mkHSumCena, {1, 0, 1}, false},  {mkHSumVedlN, {0, 0, 0}, true}, {mkHEvDokla, {0, 0, 0}, false},
    {mkHPrevod, {0, 0, 0}, false},   {mkRSklad, {1, 1, 1}, false},   {mkRSklPol, {1, 1, 1}, false},
    {mkRNazevPol, {0, 0, 0}, true},  {mkRNSklad, {0, 0, 0}, false},  {mkRNSklPol, {0, 0, 0}, false},
    {mkRMnozS, {1, 1, 0}, false},    {mkRCena, {1, 0, 0}, false},    {mkRHodnota, {1, 0, 0}, false},
    {mkRVedlNakl, {1, 0, 1}, false}, {mkRBlokace, {0, 0, 0}, true},  {mkRZavStred, {0, 1, 0}, false},
    {mkRVykon, {0, 1, 0}, false},    {mkRZakazka, {0, 1, 0}, false}, {mkRStroj, {0, 1, 0}, false},
    {mkRPozem, {0, 1, 0}, false},    {mkROj2, {0, 1, 0}, false},     {mkROj2X, {0, 1, 0}, false},
};

// The logical fields of SK_DRPOH.DBF in the file's order, after CISDRPOH,
// NAZDRPOH and TYPPOHYBU and before CISDRPOHPR, NAZDRPOHPR and EXPORTPREV.
struct TDbfFlag {
  std::string_view name;
  TMovementKindFlag flag;
};
// One table serves definition, import and export, so a flag added here reaches all three.
// MovementKindDbfFieldName has its own list and must be extended separately.
constexpr TDbfFlag kDbfFlags[] = {
    {"H_OBDOBI", mkHObdobi},    {"H_DATUZA", mkHDatUza},     {"H_CISDRPOH", mkHCisDrPoh}, {"H_NAZDRPOH", mkHNazDrPoh},
    {"H_PREVOD", mkHPrevod},    {"H_DOKLAD", mkHDoklad},     {"H_DATPOHYB", mkHDatPohyb}, {"H_FAKTURA", mkHFaktura},
    {"H_PARTNER", mkHPartner},  {"H_DODAVKA", mkHDodavka},   {"H_SUMCENA", mkHSumCena},   {"H_SUMVEDLN", mkHSumVedlN},
    {"H_EV_DOKLA", mkHEvDokla}, {"R_SKLAD", mkRSklad},       {"R_SKLPOL", mkRSklPol},     {"R_NAZEVPOL", mkRNazevPol},
    {"R_NSKLAD", mkRNSklad},    {"R_NSKLPOL", mkRNSklPol},   {"R_MNOZS", mkRMnozS},       {"R_CENA", mkRCena},
    {"R_HODNOTA", mkRHodnota},  {"R_VEDLNAKL", mkRVedlNakl}, {"R_BLOKACE", mkRBlokace},   {"R_ZAVSTRED", mkRZavStred},
    {"R_VYKON", mkRVykon},      {"R_ZAKAZKA", mkRZakazka},   {"R_STROJ", mkRStroj},       {"R_POZEM", mkRPozem},
    {"R_OJ2", mkROj2},          {"R_OJ2_X", mkROj2X},
};

}  // namespace

TMovementKindListState& MovementKindList() {
  static TMovementKindListState s;
  return s;
}

// Flag values other than 0 and 1 are possible in a byte; exactly 1 counts as allowed here, as it
// does in the DBF export.
bool IsTransferKind(const TMovementKindRecord& r) {
  return MovementKindFlag(r, mkRNSklad) == 1 || MovementKindFlag(r, mkRNSklPol) == 1;
}

// Types 1 to 3 overwrite all the flags in the table. For example, type 2 picks byType[1], so
// mkHPartner becomes 0 and mkRStroj 1. Type 4 sets mkHDoklad to 1 because that row is shared, but
// leaves mkHPartner as it was, so the caller's earlier value survives.
void SetDefaultFieldAccess(TMovementKindRecord& r, uint8_t type) {
  const bool full = type >= 1 && type <= 3;
  for (const TFlagDefault& d : kFlagDefaults) {
    if (!full && !d.shared) continue;
    MovementKindFlag(r, d.flag) = full ? d.byType[type - 1] : d.byType[0];
  }
}

namespace {
// The count is kept by increments and is never recounted from the file, so it stays right as long
// as each mark and unmark is reported once and a reset goes through OnMovementKindSelectionReset.
void OnMovementKindMarked(bool marked) {
  TMovementKindListState& s = MovementKindList();
  s.MarkCount += marked ? 1 : -1;
  ShowBrowseFrameInfo(s.File, MaterialGroupMarkFrameText(s.MarkCount), s.MarkCount > 0);
}
void OnMovementKindSelectionReset() { MovementKindList().MarkCount = 0; }
}  // namespace

// Prepares the descriptor without opening it. The keys are numbered from 1, and the list starts in
// order 1, by number. The key builder, the record length and the key count describe the same
// record layout and must change together.
void SetupMovementKindFile(recfile::PRecordFile& file) {
  TCodeListSetup c;
  c.title = std::string("Druhy pohybu");
  c.fileName = shell::GetFileName(kMovementKindFileCode);
  c.initialOrder = 1;
  c.keyCount = 2;
  c.recordLength = kMovementKindRecordLength;
  c.keyBuilder = BuildMovementKindKey;
  c.describeKeys = DescribeMovementKindKeys;
  c.markCounter = OnMovementKindMarked;
  c.markCounterReset = OnMovementKindSelectionReset;
  c.printHeader = PrintMovementKindListHeader;
  c.printLine = PrintMovementKindListLine;
  c.rowFilter = MovementKindMatchesFilter;
  c.convert = ConvertMovementKindRecord;
  c.dbfImport = ImportMovementKindDbf;
  c.dbfExport = ExportMovementKindDbf;
  c.accessCommand = kMovementKindAccessCommand;
  SetupCodeListFile(file, c);
}

// A descriptor can exist without being open, so the pointer is tested first and the magic value
// second.
bool IsMovementKindListOpen() {
  const TMovementKindListState& s = MovementKindList();
  return s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic;
}

// Calling this on an open list changes nothing and keeps its current record. Otherwise the buffers
// start out zeroed, and a failed open ends the program instead of returning an error.
void OpenMovementKinds() {
  TMovementKindListState& s = MovementKindList();
  if (IsMovementKindListOpen()) return;
  // A descriptor that was set up but is not open is released first, since the setup below starts
  // from a new one.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TMovementKindRecord{};
  s.Saved = TMovementKindRecord{};
  SetupMovementKindFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
}

// Closing comes before disposal, and a descriptor that is already closed is only disposed. Both
// record buffers are cleared so that no kind from the old list stays readable.
void CloseMovementKinds() {
  TMovementKindListState& s = MovementKindList();
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
  s.Record = TMovementKindRecord{};
  s.Saved = TMovementKindRecord{};
}

// The buffer carries the key in and the record out. It is cleared and given the number before the
// open check, so the caller's former contents are lost even when the list is closed.
bool FindMovementKind(std::string_view number, TMovementKindRecord& buffer) {
  buffer = TMovementKindRecord{};
  buffer.CisDrPoh = common::RightAlignNumberOrZero(Cut(number, 2), 2);
  if (!IsMovementKindListOpen()) return false;
  if (recfile::ReadRecordByMainKey(MovementKindList().File, Bytes(buffer))) return true;
  // A missing number is an ordinary answer here, so the engine's status is reset to keep it from
  // being taken for a failure of a later operation.
  recfile::ResetEngineStatus();
  return false;
}

// Reads into the list's shared Record and so replaces the kind held there. Use
// LookupMovementKindName where that record must survive.
std::string GetMovementKindName(std::string_view number) {
  TMovementKindListState& s = MovementKindList();
  // A closed list answers like a missing kind.
  if (!FindMovementKind(number, s.Record)) return std::string(30, ' ');
  return Pad(s.Record.NazDrPoh.view(), 30);
}

// Returns the name unpadded, so a missing kind is an empty string here and 30 blanks in
// GetMovementKindName.
std::string LookupMovementKindName(std::string_view number) {
  TMovementKindRecord r{};
  return FindMovementKind(number, r) ? r.NazDrPoh.str() : std::string();
}

// Type 0 and unknown types come out as 30 blanks, so the column keeps its width.
std::string MovementTypeText(uint8_t type) {
  std::string_view text;
  switch (type) {
    case 1: text = "Příjem"_kam; break;
    case 2: text = "Výdej"_kam; break;
    case 3: text = "Změna ceny "_kam; break;
    case 4: text = "Zákaz změny stavu"_kam; break;
    default: break;
  }
  return Pad(text, 30);
}

// Order 1 puts the number first, any other order the name. With a two-character number both forms
// are 39 columns wide: 5 + 2 + 2 + 30 and 2 + 30 + 5 + 2. In order 1 the name starts in column 10,
// under its heading, so the spacing here and in MovementKindListHeaderText belongs together.
std::string FormatMovementKindListLine(const TMovementKindRecord& r, int order) {
  const std::string name = Pad(Cut(r.NazDrPoh.view(), 35), 30);
  if (order == 1) return std::string(5, ' ') + r.CisDrPoh.str() + "  " + name;
  return "  " + name + std::string(5, ' ') + r.CisDrPoh.str();
}

std::string MovementKindListHeaderText(int order) {
  if (order == 1) return std::string("  ČÍSLO  DRUH POHYBU                       "_kam);
  return std::string("  DRUH POHYBU                        ČÍSLO "_kam);
}

std::string MovementKindDbfFieldName(int n) {
  // The stock exchange's numbering: H_PREVOD and R_OJ2_X come last.
  static constexpr std::string_view kNames[36] = {
      "CISDRPOH",   "NAZDRPOH",   "TYPPOHYBU", "H_OBDOBI",  "H_DATUZA",  "H_CISDRPOH", "H_NAZDRPOH", "H_DOKLAD",
      "H_DATPOHYB", "H_FAKTURA",  "H_PARTNER", "H_DODAVKA", "H_SUMCENA", "H_SUMVEDLN", "H_EV_DOKLA", "R_SKLAD",
      "R_SKLPOL",   "R_NAZEVPOL", "R_NSKLAD",  "R_NSKLPOL", "R_MNOZS",   "R_CENA",     "R_HODNOTA",  "R_VEDLNAKL",
      "R_BLOKACE",  "R_ZAVSTRED", "R_VYKON",   "R_ZAKAZKA", "R_STROJ",   "R_POZEM",    "R_OJ2",      "CISDRPOHPR",
      "NAZDRPOHPR", "EXPORTPREV", "H_PREVOD",  "R_OJ2_X"};
  // Numbers outside 0..35 give an empty name. H_PREVOD shows the difference in order: it is number
  // 34 here, but position 7, counted from 0, among the fields DefineMovementKindDbfFields adds.
  return n >= 0 && n < 36 ? std::string(kNames[n]) : std::string();
}

// The order of these calls is the order in which the fields are added: three leading fields, the
// 30 flags and three closing ones, 36 in all.
void DefineMovementKindDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISDRPOH", 'N', 2, 0);
  dbf.DbfAddField("NAZDRPOH", 'C', 30, 0);
  dbf.DbfAddField("TYPPOHYBU", 'N', 1, 0);
  for (const TDbfFlag& f : kDbfFlags) dbf.DbfAddField(f.name, 'L', 1, 0);
  dbf.DbfAddField("CISDRPOHPR", 'N', 2, 0);
  dbf.DbfAddField("NAZDRPOHPR", 'C', 30, 0);
  dbf.DbfAddField("EXPORTPREV", 'L', 1, 0);
}

void ReadMovementKindFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TMovementKindRecord*>(record);
  r.CisDrPoh = Cut(dbf.DbfGetFieldText("CISDRPOH"), 2);
  r.NazDrPoh = Cut(dbf.DbfGetFieldText("NAZDRPOH"), 30);
  const std::string type = common::TrimText(dbf.DbfGetFieldText("TYPPOHYBU"));
  // Just a single digit is accepted after trimming: "3" gives 3, while an empty text or "12" gives
  // 0.
  r.TypPohybu = type.size() == 1 && type[0] >= '0' && type[0] <= '9' ? uint8_t(type[0] - '0') : 0;
  // A flag is set by exactly "T"; any other text, a blank included, clears it.
  for (const TDbfFlag& f : kDbfFlags) MovementKindFlag(r, f.flag) = dbf.DbfGetFieldText(f.name) == "T" ? 1 : 0;
  r.CisDrPohPr = Cut(dbf.DbfGetFieldText("CISDRPOHPR"), 2);
  r.NazDrPohPr = Cut(dbf.DbfGetFieldText("NAZDRPOHPR"), 30);
  r.ExportPrev = dbf.DbfGetFieldText("EXPORTPREV") == "T" ? 1 : 0;
  // Normalising comes last so that it works on a record with all the imported fields in place.
  NormalizeMovementKindRecord(r);
}

void WriteMovementKindToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const TMovementKindRecord& r = Rec(record);
  auto logical = [](uint8_t v) { return std::string_view(v == 1 ? "T" : "F"); };
  dbf.DbfSetFieldText("CISDRPOH", r.CisDrPoh.view());
  dbf.DbfSetFieldText("NAZDRPOH", r.NazDrPoh.view());
  // The field is one digit wide, so only the last digit of the type is written; 3 becomes "3".
  dbf.DbfSetFieldText("TYPPOHYBU", std::string(1, char('0' + r.TypPohybu % 10)));
  for (const TDbfFlag& f : kDbfFlags) dbf.DbfSetFieldText(f.name, logical(MovementKindFlag(r, f.flag)));
  dbf.DbfSetFieldText("CISDRPOHPR", r.CisDrPohPr.view());
  dbf.DbfSetFieldText("NAZDRPOHPR", r.NazDrPohPr.view());
  dbf.DbfSetFieldText("EXPORTPREV", logical(r.ExportPrev));
}

// Import and export name the same file and share the field definition. The import takes the reader
// before the definition, the export the definition before the writer.
void ImportMovementKindDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "SK_DRPOH.DBF", "DP", "99", ReadMovementKindFromDbf, DefineMovementKindDbfFields);
}

void ExportMovementKindDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "SK_DRPOH.DBF", "DP", "99", DefineMovementKindDbfFields, WriteMovementKindToDbf);
}

// No file is passed in, so the order comes from the shared list, whereas PrintMovementKindListLine
// asks the file it is given.
void PrintMovementKindListHeader() {
  PrintListHeader("DRUHY POHYBU", 70, MovementKindListHeaderText(ListOrder(MovementKindList().File)));
}

bool PrintMovementKindListLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(FormatMovementKindListLine(Rec(record), ListOrder(file)));
  return true;
}

// The search runs over the full record length, not over the formatted list line, so the match is
// not limited to the columns shown.
bool MovementKindMatchesFilter(const uint8_t* record) {
  return RecordImageHasBrowseText(record, kMovementKindRecordLength);
}

}  // namespace orb::codelists
