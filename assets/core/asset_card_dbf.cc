/*
 * Moves asset cards between the card file and DBF files in two layouts: an own one that mirrors
 * the card's fields, driven by one table, and a general one whose columns are mapped by hand. An
 * own export asks for its conditions, then sends each card through a fill procedure and appends it
 * to the DBF if the chosen export type admits it. An own import lets the exchange engine store the
 * cards, notes which ones it is expected to store, and afterwards writes an opening movement for
 * those found stored as read. The callbacks take no context argument, so the run in progress, the
 * export type and the list of noted cards live in file-level variables that are set before a run
 * and reset after it. FinishAssetCardImport is a separate closing step for the caller.
 */
#include "assets/core/asset_card_dbf.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "assets/core/asset_card_check.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_periods.h"
#include "assets/core/asset_state.h"
#include "assets/core/depreciation.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amounts.h"
#include "common/typed_file_names.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "exchange/core/dbf_columns.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "platform/file.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"

namespace orb::assets {

namespace {

using exchange::TDbfFile;

// Gives the raw bytes the record engine works on; it is a view of the card, not a copy, so writing
// through it changes the card.
uint8_t* Bytes(TAssetCard& c) { return reinterpret_cast<uint8_t*>(&c); }

// The export type of the run in progress (FillOwnCardDbfRecord reads it).
uint8_t gExportType = etAllCards;

// The \x01 bytes on both sides switch the highlighting in message texts, so they must stay in
// pairs.
std::string Highlight(std::string_view text) { return "\x01" + std::string(text) + "\x01"; }

// ---- Field values -------------------------------------------------------------------

long WholeNumber(const TDbfFile& dbf, std::string_view name) {
  // Text that does not parse as a whole number, a blank column for instance, counts as 0 and
  // raises no error.
  long v = 0;
  return exchange::ParseWholeText(dbf.DbfGetFieldText(name), v) ? v : 0;
}
uint8_t ByteNumber(const TDbfFile& dbf, std::string_view name) {
  // Held to the range of a byte before the cast, which would otherwise wrap: 300 gives 255 and not
  // 44, and -1 gives 0.
  return uint8_t(std::clamp(WholeNumber(dbf, name), 0L, 255L));
}
std::string Whole(long v, int width) { return common::RealToDecimalText(double(v), width, 0); }
// Width 13 with two decimals matches the 'N', 13, 2 columns of both layouts; the two must change
// together.
std::string Amount(double v) { return common::RealToDecimalText(v, 13, 2); }
// Only the first character decides, and it must be one of the given letters; an empty column reads
// as false.
bool FlagOf(const TDbfFile& dbf, std::string_view name, std::string_view letters) {
  const std::string t = dbf.DbfGetFieldText(name);
  return !t.empty() && letters.find(t[0]) != std::string_view::npos;
}

// A text field into a card text of N characters, cut to N.
template <size_t N>
void TakeText(TStr<N>& field, std::string_view text) {
  // Cutting here keeps the text within the N characters the card field can hold.
  field = text.substr(0, std::min(text.size(), N));
}
template <size_t N>
void TakeField(TStr<N>& field, const TDbfFile& dbf, std::string_view name) {
  TakeText(field, dbf.DbfGetFieldText(name));
}

// ---- The own layout -----------------------------------------------------------------

enum class TOwnKind : uint8_t { Text, Bool, Date, Amount, Percent, Digit, Number, Residual, Reod };

// One column of the own layout and where its value sits in the card. The name is a std::string
// because the month columns get theirs at run time. A Residual column has no card field: its
// offset is 0 and unused, and its size carries 'D' for the tax or 'U' for the accounting residual
// price.
struct TOwnField {
  std::string name;
  char type;
  uint8_t length, decimals;
  TOwnKind kind;
  size_t offset;  // in the card
  uint8_t size;   // bytes of a Number or Digit field; width of a Text field in the card
};

// A field of the card by its name: the column of the same name, the field's
// offset and size as the card's declaration gives them.
#define CARD_FIELD(F) #F, offsetof(TAssetCard, F), sizeof(TAssetCard::F)
// Month n (1..12) of a card's array of monthly sums: column F + n.
#define CARD_MONTH(F, n) \
#F + std::to_string(n), offsetof(TAssetCard, F) + sizeof(TReal48) * size_t((n)-1), sizeof(TReal48)

// Builds the table that defining, filling and reading all walk, so the three cannot drift apart.
// The order of the entries is the order of the columns in the DBF.
std::vector<TOwnField> BuildOwnLayout() {
  using K = TOwnKind;
  std::vector<TOwnField> f;
  // Text columns of len characters; the card text's width is its size less
  // the length byte.
  auto text = [&](const char* n, size_t off, size_t size, uint8_t len) {
    // The column length and the card width are kept apart: the first goes to the DBF, while the
    // second limits what StoreText may write into the card on import.
    f.push_back({n, 'C', len, 0, K::Text, off, uint8_t(size - 1)});
  };
  auto flag = [&](const char* n, size_t off, size_t) { f.push_back({n, 'C', 1, 0, K::Bool, off, 1}); };
  auto date = [&](const char* n, size_t off, size_t size) { f.push_back({n, 'D', 8, 0, K::Date, off, uint8_t(size)}); };
  auto amount = [&](const std::string& n, size_t off, size_t size) {
    f.push_back({n, 'N', 13, 2, K::Amount, off, uint8_t(size)});
  };
  // A one-character text column for a value that the card holds as a number; it is converted like
  // a Number field.
  auto digit = [&](const char* n, size_t off, size_t size) {
    f.push_back({n, 'C', 1, 0, K::Digit, off, uint8_t(size)});
  };
  auto number = [&](const char* n, size_t off, size_t size, uint8_t len) {
    f.push_back({n, 'N', len, 0, K::Number, off, uint8_t(size)});
  };
  flag(CARD_FIELD(MAZRUSEN));
  text(CARD_FIELD(MAINVCIS), 8);
  text(CARD_FIELD(MASKP), 8);
  text(CARD_FIELD(MACZCC), 6);
  text(CARD_FIELD(MAOS), 4);
  text(CARD_FIELD(MANAZEV), 35);
  text(CARD_FIELD(MAUMISTENI), 6);
  text(CARD_FIELD(MAROKVYR), 4);
  text(CARD_FIELD(MAVYRCISLO), 14);
  text(CARD_FIELD(MAODPMISTO), 6);
  text(CARD_FIELD(MAVYROBCE), 6);
  date(CARD_FIELD(MADZARAZEN));
  date(CARD_FIELD(MADNAKUPU));
  amount(CARD_FIELD(MADPORICEN));
  amount(CARD_FIELD(MAUPORICEN));
  text(CARD_FIELD(MANABYTI), 2);
  f.push_back({"MAPROCVYU", 'N', 6, 2, K::Percent, offsetof(TAssetCard, MAPROCVYU), sizeof(TAssetCard::MAPROCVYU)});
  date(CARD_FIELD(MADZVYSENI));
  amount(CARD_FIELD(MAKCZVYSEN));
  amount(CARD_FIELD(MACELKDCEN));
  amount(CARD_FIELD(MACELKUCEN));
  date(CARD_FIELD(MADVYRAZEN));
  text(CARD_FIELD(MADUVODVYR), 2);
  amount(CARD_FIELD(MAVYSTCENA));
  digit(CARD_FIELD(MATYPDANO));
  flag(CARD_FIELD(MADANOPRER));
  flag(CARD_FIELD(MADANOZAST));
  number(CARD_FIELD(MAROKYDANO), 2);
  amount(CARD_FIELD(MAPDODPIS));
  amount(CARD_FIELD(MADOKPR));
  // Gives MADOOPR1 to MADOOPR12. Each sum takes six bytes, so month 3 lies 12 bytes behind the
  // start of the array.
  for (int n = 1; n <= 12; ++n) amount(CARD_MONTH(MADOOPR, n));
  // Computed at export from the whole card; on import the column is skipped.
  f.push_back({"MADZUSTCEN", 'N', 13, 2, K::Residual, 0, 'D'});
  digit(CARD_FIELD(MATYPUCTO));
  flag(CARD_FIELD(MAUCTOPRER));
  flag(CARD_FIELD(MAUCTOZAST));
  text(CARD_FIELD(MAHARMON), 3);
  number(CARD_FIELD(MAROKYUCTO), 2);
  amount(CARD_FIELD(MAPUODPIS));
  amount(CARD_FIELD(MAUOKPR));
  for (int n = 1; n <= 12; ++n) amount(CARD_MONTH(MAUOOPR, n));
  f.push_back({"MAUZUSTCEN", 'N', 13, 2, K::Residual, 0, 'U'});
  text(CARD_FIELD(MASTREDISK), 5);
  text(CARD_FIELD(MAOJ2), 6);
  text(CARD_FIELD(MAVYKON), 4);
  text(CARD_FIELD(MASTROJ), 4);
  text(CARD_FIELD(MAZAKAZ), 4);
  text(CARD_FIELD(MAPOZEM), 5);
  date(CARD_FIELD(MADPORIZEN));
  date(CARD_FIELD(MADODPISU));
  date(CARD_FIELD(MADUCTOVAN));
  number(CARD_FIELD(MAPOCETODP), 5);
  date(CARD_FIELD(MADPRVZVYS));
  number(CARD_FIELD(MAPOCETDOK), 2);
  number(CARD_FIELD(MASTANICE), 2);
  number(CARD_FIELD(MAOBDOBIOD), 6);
  number(CARD_FIELD(MAOBDOBIDO), 6);
  amount(CARD_FIELD(MANAVYSENO));
  digit(CARD_FIELD(MATYPMAJET));
  text(CARD_FIELD(MAUCETST), 6);
  text(CARD_FIELD(MAUCETOP), 6);
  text(CARD_FIELD(MAUCETKST), 6);
  text(CARD_FIELD(MAUCETKOP), 6);
  f.push_back({"MAREOD", 'C', 2, 0, K::Reod, offsetof(TAssetCard, MAREOD), uint8_t(sizeof(TAssetCard::MAREOD) - 1)});
  return f;
}
#undef CARD_MONTH
#undef CARD_FIELD

// The table is built on first use and then left unchanged, so references to it and views of its
// names stay valid for the rest of the program.
const std::vector<TOwnField>& OwnLayout() {
  static const std::vector<TOwnField> layout = BuildOwnLayout();
  return layout;
}

// The field's size picks its type: one byte is unsigned, two bytes are a signed 16-bit number, and
// any other size is read as a signed 32-bit one. The bytes are copied out with memcpy because an
// offset in the record need not be aligned for the number.
long StoredNumber(const uint8_t* p, uint8_t size) {
  switch (size) {
    case 1: return p[0];
    case 2: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return v;
    }
    default: {
      int32_t v;
      std::memcpy(&v, p, 4);
      return v;
    }
  }
}
// The counterpart of StoredNumber. Values too large for the one- and two-byte fields stop at the
// limit instead of wrapping: 300 in a byte becomes 255, and 40000 in two bytes becomes 32767. The
// four-byte case has no such limit.
void StoreNumber(uint8_t* p, uint8_t size, long v) {
  switch (size) {
    case 1: p[0] = uint8_t(std::clamp(v, 0L, 255L)); break;
    case 2: {
      const int16_t w = int16_t(std::clamp(v, -32768L, 32767L));
      std::memcpy(p, &w, 2);
      break;
    }
    default: {
      const int32_t w = int32_t(v);
      std::memcpy(p, &w, 4);
      break;
    }
  }
}
// The first byte holds the length and the characters follow it; there is no closing null to rely
// on.
std::string StoredText(const uint8_t* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }
// The field takes width + 1 bytes in the record. The unused rest is zeroed so that nothing of a
// longer earlier text stays behind the new one, which matters wherever card bytes are compared or
// saved as a block.
void StoreText(uint8_t* p, uint8_t width, std::string_view text) {
  const std::string_view t = text.substr(0, std::min<size_t>(text.size(), width));
  p[0] = uint8_t(t.size());
  std::memset(p + 1, 0, width);
  std::memcpy(p + 1, t.data(), t.size());
}
// The card keeps its amounts as six-byte reals, so they pass through TReal48 and cannot be copied
// straight into a double.
double StoredReal(const uint8_t* p) {
  TReal48 v;
  std::memcpy(v.b.data(), p, 6);
  return double(v);
}
void StoreReal(uint8_t* p, double value) {
  const TReal48 v(value);
  std::memcpy(p, v.b.data(), 6);
}
int32_t StoredDay(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// ---- The export run ------------------------------------------------------------------

std::string WithBackslash(std::string folder) {
  // An empty folder stays empty: a lone backslash would turn it into the root of the drive. A
  // closing forward slash is accepted as well.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

// A blank folder means the program's own directory. The result ends with a separator unless it is
// empty, so a file name can be appended directly.
std::string FolderOf(const TAssetExportConditions& c) {
  const std::string f = common::TrimText(c.folder);
  return WithBackslash(f.empty() ? shell::ProgramDirectory() : f);
}

// The stand-by for AssetExportDialogHook: it shows the conditions and asks yes or no, changes none
// of them and ignores whether cards are marked.
bool DefaultExportDialog(TAssetExportConditions& c, bool) {
  return QuestionHook(HighlightedLineHook("Podmínky pro export stavu"_kam) + std::string("Jméno souboru : "_kam) +
                      c.fileName + std::string("~Adresář       : "_kam) + c.folder +
                      std::string("~Typ exportu   : "_kam) + AssetExportTypeName(c.exportType) + "~Export ?");
}

// What one export run hands to its per-card callbacks. The pointers are borrowed from
// ExportAssetCardsToDbf and its caller, so the struct is valid only while that call runs. The card
// buffer is the one the engine reads into.
struct TExportRun {
  recfile::TRecordFile* file = nullptr;
  TDbfFile* dbf = nullptr;
  const exchange::TDbfFillRecordProc* fill = nullptr;
  std::vector<uint8_t> card;
  uint32_t counter = 0;
  std::string fileName, folder;
};
TExportRun* gRun = nullptr;

void ReportAssetExportError(std::string_view fileName, std::string_view folder, int32_t code) {
  WarningHook(HighlightedLineHook("Export souboru"_kam) + std::string("Soubor  : ["_kam) + Highlight(fileName) + "]~" +
              std::string("Adresář : ["_kam) + Highlight(folder) + "]~" + std::string("Chyba   : ["_kam) +
              Highlight(exchange::DbfErrorText(code)) + "]");
}

// Decides by the card as stored. The successor export takes just the cards whose retirement reason
// is "99", whether or not the retired flag is set; any type other than the two named lets every
// card through.
bool Admitted(const TAssetCard& card) {
  switch (gExportType) {
    case etWithoutRetired: return card.MAZRUSEN == 0;
    case etSuccessor: return common::TrimText(card.MADUVODVYR.view()) == "99";
    default: return true;
  }
}

// One card: filled, appended when the export type admits it, counted.
bool ExportOneAssetCard() {
  // gRun must be set before this is called; both the path over marked cards and the path over a
  // key do so through ExportAssetCardsToDbf.
  TExportRun& r = *gRun;
  (*r.fill)(*r.dbf, r.card.data());
  if (Admitted(CardOf(r.card.data()))) r.dbf->DbfAppendRecord();
  // One check after both steps catches an error of the fill as well as one of the append. It is
  // reported here, where the cause is known, and the false result stops the run.
  if (int32_t e = r.dbf->DbfTakeError(); e != 0) {
    ReportAssetExportError(r.fileName, r.folder, e);
    exchange::DbfExchange().DbfExchangeStatus = exchange::kExchangeFailed;
    return false;
  }
  ++r.counter;
  // The same buffer takes the next card, so it is cleared to keep leftovers of this one out of it.
  std::fill(r.card.begin(), r.card.end(), uint8_t(0));
  return true;
}

// Called for each marked card; false ends the walk. The status is set to cancelled before
// returning, because the caller turns a walk that ended early with the status still at done into a
// failure.
bool ExportSelectedCard(recfile::TRecordFile*, uint8_t*) {
  if (recfile::ProgressHooks.Interrupted()) {
    exchange::DbfExchange().DbfExchangeStatus = exchange::kExchangeCancelled;
    return false;
  }
  recfile::ProgressHooks.Step();
  return ExportOneAssetCard();
}

// ---- The own import's opening documents -------------------------------------------

// The cards of the run that the engine is to store, as they were read.
std::vector<TAssetCard>* gPending = nullptr;

// Used as the engine's accept hook to watch and not to filter: it returns true for every card. It
// predicts from the import mode whether the card will be stored, and WriteImportReceipts later
// checks that prediction against the file.
bool AcceptImportedCard(TDbfFile&, const uint8_t* record, TDbfFile*, int32_t, int32_t) {
  if (gPending == nullptr) return true;
  const TAssetCard& card = CardOf(record);
  std::string key;
  BuildAssetCardKey(key, record, 1);
  int32_t found = 0;
  recfile::TRecordFile* file = AssetState().File;
  const bool exists = recfile::FindKeyExact(file, key, found, 1);
  // A key that is not found is an ordinary outcome here, so the status of the lookup is cleared
  // before the engine goes on.
  recfile::ResetEngineStatus();
  // Updating and adding all note every card; adding new ones notes a card only when its number is
  // not in the file yet. Under imAddNew a card 125 that already exists therefore gets no opening
  // document.
  const exchange::TImportMode mode = exchange::DbfExchange().RunImportMode;
  if (mode == exchange::imUpdate || mode == exchange::imAddAll || (mode == exchange::imAddNew && !exists))
    gPending->push_back(card);
  return true;
}

// The opening documents of the cards that were stored as they were read.
void WriteImportReceipts(const std::vector<TAssetCard>& pending) {
  // Each noted card is looked up again by its number. One that cannot be found or read is passed
  // over, and the status is cleared so that the next lookup starts afresh.
  recfile::TRecordFile* file = AssetState().File;
  for (const TAssetCard& card : pending) {
    std::string key;
    BuildAssetCardKey(key, reinterpret_cast<const uint8_t*>(&card), 1);
    int32_t number = 0;
    TAssetCard stored{};
    if (!recfile::FindKeyExact(file, key, number, 1) || !recfile::ReadRecordAt(file, Bytes(stored), number)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // Only the card block is compared, so bytes outside it, such as those at the head of the
    // record, do not count. If a later row of the same number overwrote this one with other
    // values, the block differs and the earlier reading gets no document.
    const uint8_t* a = reinterpret_cast<const uint8_t*>(&card) + kCardBlockOffset;
    if (std::memcmp(a, Bytes(stored) + kCardBlockOffset, kCardBlockLength) != 0) continue;
    // A movement that cannot be added ends the loop, so the remaining cards get no document
    // either; this includes the case of movement files that are not open.
    if (!AddImportReceiptMovement(stored)) break;
  }
}

// ---- The general layout -------------------------------------------------------------

const exchange::TDbfColumnSpec kGeneralLayout[] = {
    {"INVCTYP", 'C', 1, 0},   {"INVCDRUH", 'C', 3, 0},  {"INVCISLO", 'C', 8, 0},  {"NAZEV", 'C', 35, 0},
    {"SKPODDIL", 'C', 2, 0},  {"SKPSPEC", 'C', 6, 0},   {"ODPSKUP", 'C', 1, 0},   {"MISTO1", 'C', 2, 0},
    {"MISTO2", 'C', 3, 0},    {"MISTO3", 'C', 6, 0},    {"MISTO4", 'C', 1, 0},    {"CICESA", 'C', 9, 0},
    {"DODAVAT", 'C', 9, 0},   {"VYROBCE", 'C', 9, 0},   {"VYRCISLO", 'C', 15, 0}, {"ROKVYR", 'C', 4, 0},
    {"ODPPRAC", 'C', 5, 0},   {"JEDNOTKA", 'C', 2, 0},  {"DATZARAZ", 'D', 8, 0},  {"DATUCODP", 'D', 8, 0},
    {"ZPUSNAB", 'C', 2, 0},   {"JDVSTCEN", 'N', 13, 2}, {"JUVSTCEN", 'N', 13, 2}, {"MNOZSTVI", 'N', 13, 2},
    {"CDVSTCEN", 'N', 13, 2}, {"CUVSTCEN", 'N', 13, 2}, {"DATVYRAZ", 'D', 8, 0},  {"DUVVYRAZ", 'C', 2, 0},
    {"VYSTCENA", 'N', 13, 2}, {"DATPOSLZ", 'D', 8, 0},  {"DATZVYS", 'D', 8, 0},   {"ZVYSCENY", 'N', 13, 2},
    {"TDANODP", 'C', 1, 0},   {"DODPSTOP", 'C', 1, 0},  {"ROKYDODP", 'C', 2, 0},  {"ROKYZVDO", 'C', 2, 0},
    {"DOBAODP", 'C', 4, 0},   {"PROCVYUZ", 'N', 13, 2}, {"DODPKPR", 'N', 13, 2},  {"DODPOPR", 'N', 13, 2},
    {"DUCODP", 'C', 1, 0},    {"UODPSTOP", 'C', 1, 0},  {"ROKYUODP", 'C', 2, 0},  {"ROKYZVUO", 'C', 2, 0},
    {"TYPPOLYN", 'C', 3, 0},  {"JEDNZIV", 'C', 2, 0},   {"UCZIVOTN", 'N', 13, 2}, {"UCOPOTR", 'N', 13, 2},
    {"UODPKPR", 'N', 13, 2},  {"UODPOPR", 'N', 13, 2},  {"DATODPIS", 'D', 8, 0},  {"DATZAUCT", 'D', 8, 0},
    {"DATPOHYB", 'D', 8, 0},  {"ZAVOD", 'C', 2, 0},     {"STRED", 'C', 3, 0},     {"OJ2", 'C', 6, 0},
    {"VYKON", 'C', 3, 0},     {"STROJ", 'C', 4, 0},     {"ZAKAZKA", 'C', 8, 0},   {"POZSTAJ", 'C', 5, 0},
    {"DODPPREP", 'C', 1, 0},  {"DOP_PROC", 'N', 13, 2}, {"UODPPREP", 'C', 1, 0},  {"UOP_PROC", 'N', 13, 2},
    {"TYPOFADD", 'C', 2, 0},  {"PRGRF_DO", 'C', 2, 0},  {"CENASDPH", 'C', 1, 0},  {"DPHODPOC", 'C', 1, 0},
    {"ODECETDP", 'C', 1, 0},  {"PDRODPIS", 'N', 13, 2}, {"PURODPIS", 'N', 13, 2},
};
// Guards the table against a column lost or added by accident; a deliberate change has to change
// this number too.
static_assert(std::size(kGeneralLayout) == 71);

// Positions count from 0. A start at or behind the end gives an empty text, where substr alone
// would throw for a start behind the end: Chars("12345", 2, 3) gives "345" and Chars("1", 2, 3)
// gives nothing.
std::string Chars(std::string_view text, size_t from, size_t count) {
  return from >= text.size() ? std::string() : std::string(text.substr(from, count));
}

void SetDate(TDbfFile& dbf, std::string_view name, int32_t day) {
  dbf.DbfSetFieldText(name, exchange::DbfDateText(day));
}
int32_t DateOf(const TDbfFile& dbf, std::string_view name) { return exchange::DbfDateValue(dbf.DbfGetFieldText(name)); }

// The month slot of the imported year-to-date sums: the current period's
// month as it stands (13 and 14 included); 0 for none.
int ImportMonthSlot() {
  // The result counts from 1, so callers subtract 1 for the array index and must test for 0 first.
  const int m = common::PeriodMonth(shell::Naming().UcetniObdobi);
  return m >= 1 && m <= 24 ? m : 0;
}

}  // namespace

// Lets the user interface put in its own dialog. It may change the conditions in place; false
// means the user gave up, and the second argument tells whether cards are marked.
THook<bool(TAssetExportConditions&, bool)> AssetExportDialogHook(DefaultExportDialog);

// ---- The own layout -----------------------------------------------------------------

void DefineOwnCardDbfFields(TDbfFile& dbf) {
  for (const TOwnField& f : OwnLayout()) dbf.DbfAddField(f.name, f.type, f.length, f.decimals);
}

// Turns one stored card into the DBF's current record by walking the own layout; appending it is
// left to the caller.
void FillOwnCardDbfRecord(TDbfFile& dbf, const uint8_t* record) {
  // The work is done on a copy, because a successor export reopens the card: the retired flag,
  // date and sale price are cleared and its last period becomes the open end. The caller's buffer
  // keeps the card as stored, and Admitted tests that buffer afterwards.
  TAssetCard card = CardOf(record);
  if (gExportType == etSuccessor && common::TrimText(card.MADUVODVYR.view()) == "99") {
    card.MAZRUSEN = 0;
    card.MADVYRAZEN = 0;
    card.MAVYSTCENA = 0.0;
    card.MAOBDOBIDO = kOpenEndPeriod;
    card.MAPOCETDOK = 0;
  }
  const uint8_t* c = reinterpret_cast<const uint8_t*>(&card);
  // Fixes the month to which both residual prices of this card are computed.
  const int month = CurrentPeriodMonth();
  for (const TOwnField& f : OwnLayout()) {
    const uint8_t* p = c + f.offset;
    std::string text;
    switch (f.kind) {
      case TOwnKind::Text:
      case TOwnKind::Reod: text = StoredText(p); break;
      case TOwnKind::Bool: text = *p ? "T" : "F"; break;
      case TOwnKind::Date: text = exchange::DbfDateText(StoredDay(p)); break;
      case TOwnKind::Amount: text = Amount(StoredReal(p)); break;
      case TOwnKind::Percent: text = Whole(std::lround(StoredReal(p)), 6); break;
      case TOwnKind::Digit:
      case TOwnKind::Number: text = Whole(StoredNumber(p, f.size), f.length); break;
      case TOwnKind::Residual:
        // Computed from the copy, thus after the successor changes above have been made.
        text = Amount(f.size == 'D' ? TaxResidualPrice(card, month) : AccountingResidualPrice(card, month));
        break;
    }
    dbf.DbfSetFieldText(f.name, text);
  }
}

// The reverse of the fill: writes each column into the record at the offset given by the layout,
// then has the whole card normalized.
void ReadOwnCardDbfRecord(TDbfFile& dbf, uint8_t* record) {
  // The first four bytes of the record are not card data from the DBF and start at zero; the fifth
  // marks the layout version of the card that is being built.
  std::memset(record, 0, 4);
  record[4] = kAssetCardLayoutVersion;
  // The views point into the names of the static layout, which stays in place, so the list can be
  // built once and used for every row.
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const TOwnField& f : OwnLayout()) n.push_back(f.name);
    return n;
  }();
  // The columns come back in the order of the names asked for, so the same index serves the column
  // list and the layout.
  const std::vector<const exchange::TDbfField*>& columns = dbf.DbfColumns(names);
  const std::vector<TOwnField>& layout = OwnLayout();
  for (size_t i = 0; i < layout.size(); ++i) {
    const TOwnField& f = layout[i];
    // A residual price has no place in the card. Its offset is 0, so storing it would overwrite
    // the head of the record.
    if (f.kind == TOwnKind::Residual) continue;
    const std::string text = dbf.DbfGetFieldText(columns[i]);
    uint8_t* p = record + f.offset;
    long whole = 0;
    switch (f.kind) {
      case TOwnKind::Text: StoreText(p, f.size, text); break;
      // A blank code becomes "00", the same value that the general import gives a card without
      // one.
      case TOwnKind::Reod: StoreText(p, f.size, common::TrimText(text).empty() ? std::string("00") : text); break;
      // Anything but a leading T or t, an empty column included, reads as false.
      case TOwnKind::Bool: *p = !text.empty() && (text[0] == 'T' || text[0] == 't') ? 1 : 0; break;
      case TOwnKind::Date: {
        const int32_t day = exchange::DbfDateValue(text);
        std::memcpy(p, &day, 4);
        break;
      }
      case TOwnKind::Amount:
      case TOwnKind::Percent: StoreReal(p, common::DecimalTextToReal(common::TrimText(text))); break;
      case TOwnKind::Digit:
      case TOwnKind::Number:
        // Unreadable text is stored as 0, whatever the failed parse left in the variable.
        if (!exchange::ParseWholeText(text, whole)) whole = 0;
        StoreNumber(p, f.size, whole);
        break;
      case TOwnKind::Residual: break;
    }
  }
  // Runs last because it needs all fields of the card in place.
  NormalizeAssetCard(CardOf(record));
}

// Drops the folder and the last three characters of the table's name and adds the extension:
// "C:\DATA\MAJET001" gives "MAJET.DBF". A name of three characters or fewer leaves just ".DBF".
// Export and import both use it, so they propose the same file.
std::string DefaultCardDbfName(std::string_view tableName) {
  std::string name(tableName);
  const size_t at = name.find_last_of("\\/:");
  if (at != std::string::npos) name.erase(0, at + 1);
  name.resize(name.size() > 3 ? name.size() - 3 : 0);
  return name + ".DBF";
}

std::string AssetExportTypeName(uint8_t type) {
  switch (type) {
    case etWithoutRetired: return std::string("Bez vyřazených karet"_kam);
    case etSuccessor: return std::string("Pro nástupnickou organizaci"_kam);
    default: return std::string("Všechny karty majetku"_kam);
  }
}

// Overwrites only what the INI file usefully holds: a missing or unacceptable file name and a
// blank folder leave the caller's values standing.
void LoadAssetExportConditions(TAssetExportConditions& c) {
  common::TIniFile ini;
  common::LoadIniFile(ini, exchange::kDbfExchangeIniName);
  const std::string file =
      common::TrimText(common::ReadIniValue(ini, kAssetExportSection, "JmenoSouboruProExport", ""));
  // The name comes from a file that can be edited by hand, so it must pass as a plain name without
  // a folder; it is then cut to the 12 characters of an 8.3 name.
  if (common::IsPlainFileName(file)) c.fileName = file.substr(0, 12);
  const std::string folder = common::ReadIniValue(ini, kAssetExportSection, "CestaSouboruProExport", "");
  if (!common::TrimText(folder).empty()) c.folder = folder;
  const std::string type = common::TrimText(common::ReadIniValue(ini, kAssetExportSection, "TypExportu", "0"));
  char* end = nullptr;
  const long v = type.empty() ? 0 : std::strtol(type.c_str(), &end, 0);
  // The INI file counts the types from 0, the program from 1: "0" gives 1 and "2" gives 3. Numbers
  // outside are held to the ends, so "7" also gives 3, while text with a remainder such as "1x"
  // means all cards.
  c.exportType = type.empty() || *end != 0 ? uint8_t(etAllCards) : uint8_t(std::clamp(v + 1, 1L, 3L));
  common::SaveIniFile(ini);
}

void SaveAssetExportConditions(const TAssetExportConditions& c) {
  common::TIniFile ini;
  common::LoadIniFile(ini, exchange::kDbfExchangeIniName);
  common::WriteIniValue(ini, kAssetExportSection, "JmenoSouboruProExport", common::TrimText(c.fileName));
  common::WriteIniValue(ini, kAssetExportSection, "CestaSouboruProExport", common::TrimText(c.folder));
  // The reverse of the mapping in LoadAssetExportConditions; an unknown type is saved as all
  // cards.
  const char* type = c.exportType == etWithoutRetired ? "1" : c.exportType == etSuccessor ? "2" : "0";
  common::WriteIniValue(ini, kAssetExportSection, "TypExportu", type);
  common::SaveIniFile(ini);
}

// Fills in the last used conditions, asks until they are acceptable and saves them. On success
// fullPath is set and folder ends with its separator; on false nothing has been saved and the
// export must not start.
bool EditAssetExportConditions(TAssetExportConditions& c) {
  LoadAssetExportConditions(c);
  // The number range is not remembered between runs: it starts out as the full eight-digit range
  // each time.
  c.from = common::RightAlignNumber("0", 8);
  c.to = "99999999";
  const bool marked = recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0;
  for (;;) {
    if (!AssetExportDialogHook(c, marked)) return false;
    // The limits are compared with the keys as text, character by character, so a typed "125" must
    // first be brought to the key's eight places.
    c.from = common::RightAlignNumber(c.from, 8);
    c.to = common::RightAlignNumber(c.to, 8);
    // The dialog can be replaced through the hook, so its type is brought back into the valid
    // range before it is used.
    c.exportType = uint8_t(std::clamp<int>(c.exportType, etAllCards, etSuccessor));
    c.fileName = common::TrimText(c.fileName);
    // The file is one of the chosen folder: a name with a folder, a drive
    // or ".." in it, or a device name, is refused and the dialog stays.
    if (!common::AcceptTypedFileName("Export", c.fileName)) continue;
    c.fullPath = FolderOf(c) + c.fileName;
    // A target that cannot be made ready leads back to the dialog with the entered values kept,
    // not to a cancelled export.
    if (!exchange::PrepareTargetDiskHook(c.fullPath)) continue;
    // The folder is taken back from the full path with its closing separator: "C:\OUT" and
    // "KARTY.DBF" give "C:\OUT\". If the path has no separator at all, npos + 1 wraps to 0 and the
    // folder becomes empty.
    const size_t at = c.fullPath.find_last_of("\\/");
    c.folder = c.fullPath.substr(0, at + 1);
    break;
  }
  // Reached only with accepted conditions, so a refused name is not proposed again next time.
  SaveAssetExportConditions(c);
  return true;
}

// Runs one export from dialog to closing message. Marked cards take precedence: when there are
// any, the number range and the keys play no part. Otherwise the cards are read in the order of
// each key from firstKey to lastKey. The outcome is left in DbfExchangeStatus, and each return
// after the dialog resets DbfFileNameHook so that a name set for this run does not reach the next
// one.
void ExportAssetCardsToDbf(recfile::TRecordFile* file, int firstKey, int lastKey, std::string_view dbfName,
                           std::string_view keyCaption, std::string_view keyPicture,
                           const exchange::TDbfKeyTextProc& keyText, const exchange::TDbfDefineFieldsProc& defineFields,
                           const exchange::TDbfFillRecordProc& fillRecord) {
  // The dialog of these callers asks for the inventory-number range itself
  // ("majetku", eight digits).
  (void)keyCaption;
  (void)keyPicture;
  // Missing procedures are a programming error and stop the program before any file is touched.
  if (!defineFields || !fillRecord) Halt(exchange::kMissingProcedureHalt);
  exchange::TDbfExchangeState& state = exchange::DbfExchange();
  state.DbfExchangeStatus = exchange::kExchangeDone;
  auto c = std::make_unique<TAssetExportConditions>();
  c->fileName = std::string(dbfName.substr(0, 12));
  if (!EditAssetExportConditions(*c)) {
    exchange::DbfFileNameHook.Reset();
    return;
  }
  TExportRun run;
  run.file = file;
  run.fill = &fillRecord;
  run.folder = c->folder;
  // The hook may still change the name, so the path is put together from its result, and the
  // question about an existing file is asked for the file that will really be written.
  run.fileName = exchange::DbfFileNameHook(c->fileName);
  const std::string path = run.folder + run.fileName;
  // An existing file is replaced only when the user says so.
  platform::TDosError err = platform::deNone;
  if (platform::FileExists(path, err) &&
      !QuestionHook(HighlightedLineHook("Export souboru"_kam) + std::string("Soubor  : "_kam) + run.fileName + "~" +
                    std::string("Soubor stejného jména už existuje, chcete jej nahradit?"_kam))) {
    exchange::DbfFileNameHook.Reset();
    state.DbfExchangeStatus = exchange::kExchangeCancelled;
    return;
  }
  auto dbf = std::make_unique<TDbfFile>(path);
  // The columns must be known before the file is created, since the DBF header describes them.
  defineFields(*dbf);
  dbf->DbfCreate();
  if (int32_t e = dbf->DbfTakeError(); e != 0) {
    // The DBF object is given up before the message appears, so nothing holds the file while the
    // user reads it.
    dbf.reset();
    ReportAssetExportError(run.fileName, run.folder, e);
    state.DbfExchangeStatus = exchange::kExchangeFailed;
    exchange::DbfFileNameHook.Reset();
    return;
  }
  run.dbf = dbf.get();
  run.card.assign(file->RecordLength, 0);
  // Set just before the run, because Admitted and FillOwnCardDbfRecord read it for each card.
  gExportType = c->exportType;
  gRun = &run;
  const std::string title = std::string("Export souboru : "_kam) + path;

  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    recfile::ProgressHooks.Open(title);
    recfile::ProgressHooks.SetLine(3, file->Description);
    // False comes back both when the callback stopped and when the walk itself failed. The
    // callback has set its own status by then, so a status still at done means the walk failed.
    if (!recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", file, run.card.data(),
                                        ExportSelectedCard) &&
        state.DbfExchangeStatus == exchange::kExchangeDone)
      state.DbfExchangeStatus = exchange::kExchangeFailed;
    recfile::ProgressHooks.Close();
  } else {
    // A lastKey below firstKey means a single key: 3 and 0 export by key 3 alone. With several
    // keys a card is written once for each key under which it falls in the range.
    const int last = std::max(lastKey, firstKey);
    bool stop = false;
    for (int k = firstKey; k <= last && !stop; ++k) {
      recfile::ProgressHooks.Open(title);
      recfile::ProgressHooks.SetLine(3, last > firstKey
                                            ? file->Description + std::string(" -> klíč : "_kam) + std::to_string(k)
                                            : file->Description);
      // Puts the key back to its beginning; without it the reading would go on from wherever the
      // file was last left.
      recfile::ClearKeyPosition(file, k);
      std::string key;
      int32_t number = 0;
      while (!stop) {
        if (recfile::ProgressHooks.Interrupted()) {
          state.DbfExchangeStatus = exchange::kExchangeCancelled;
          stop = true;
          break;
        }
        // No further record ends this key but not the run; the outer loop goes on to the next one.
        if (!recfile::ReadNextByKey(file, run.card.data(), k, number, key)) break;
        recfile::ProgressHooks.Step();
        // The range is tested on the key itself unless the caller supplies a procedure that makes
        // another text from the card. At most 68 characters of it are compared.
        std::string text = key;
        if (keyText) keyText(run.card.data(), text);
        if (text.size() > 68) text.resize(68);
        if (!common::TextBetween(c->from, text, c->to)) continue;
        if (!ExportOneAssetCard()) stop = true;
      }
      recfile::ProgressHooks.Close();
    }
  }
  // The run is a local variable, so the pointer must not outlive it. The export type goes back to
  // all cards so that a later fill outside this function does not reopen cards for a successor.
  gRun = nullptr;
  gExportType = etAllCards;
  exchange::DbfFileNameHook.Reset();
  dbf->DbfDone();
  // Closing can still fail, for instance when the last data is written. The error counts only if
  // the run was good so far, so an earlier failure or cancellation keeps its status and is not
  // reported over.
  if (int32_t e = dbf->DbfTakeError(); e != 0 && state.DbfExchangeStatus == exchange::kExchangeDone) {
    ReportAssetExportError(run.fileName, run.folder, e);
    state.DbfExchangeStatus = exchange::kExchangeFailed;
  }
  dbf.reset();
  recfile::FlushRecordFile(file);

  const std::string fileLine = std::string("Soubor  : ["_kam) + Highlight(run.fileName) + "]~";
  const std::string folderLine = std::string("Adresář : ["_kam) + Highlight(run.folder) + "]";
  if (state.DbfExchangeStatus == exchange::kExchangeDone) {
    // The installation setting silences only the message of success; a cancelled or failed export
    // is announced in any case.
    if (shell::InstallationRecord().dbx_Message != 0)
      ReportHook(HighlightedLineHook("Export souboru - hotovo"_kam) + fileLine + folderLine + "~" +
                 std::string("Záznamů : ["_kam) + Highlight(std::to_string(run.counter)) + "]");
  } else {
    WarningHook(HighlightedLineHook("Export souboru přerušen"_kam) + fileLine + folderLine);
  }
}

// Writes the movement that opens the history of an imported card: a receipt, first in sequence,
// with no predecessor and marked as imported. It builds the movement in the shared Current buffer,
// so whatever the caller had there is lost.
bool AddImportReceiptMovement(const TAssetCard& card) {
  TAssetMovementFiles& mv = AssetMovements();
  if (!AssetMovementsOpen()) return false;
  TAssetMovement& m = mv.Current;
  ClearAssetMovement(m);
  // Done while After still holds what the clearing left, so Before describes the state without a
  // card. After BlockOfCard it would copy the new card's values instead.
  std::memcpy(m.Before, m.After, kCardBlockLength);
  m.Kind = "01";
  m.Type = mtReceipt;
  m.Sequence = 1;
  m.Previous = 0;
  m.Imported = 1;
  BlockOfCard(card, m.After);
  NormalizeAssetMovement(m, m.After);
  return recfile::AddRecordWithKeys(mv.File, reinterpret_cast<const uint8_t*>(&m));
}

void ExportAssetCardsOwnDbf() {
  recfile::TRecordFile* file = AssetState().File;
  if (file == nullptr) return;
  const std::string name = DefaultCardDbfName(file->Name);
  // Key 1 is the inventory number; with no key text procedure the range is tested on the key as it
  // stands.
  ExportAssetCardsToDbf(file, 1, 1, name, "majetku", "99999999", nullptr, DefineOwnCardDbfFields, FillOwnCardDbfRecord);
}

// Collects during the import and writes the opening documents after it, because only then can the
// file show which cards were really stored.
void ImportAssetCardsOwnDbf() {
  recfile::TRecordFile* file = AssetState().File;
  if (file == nullptr) return;
  // Remembered so that movement files which the caller already had open are left open at the end.
  const bool openedHere = !AssetMovementsOpen();
  if (openedHere) OpenAssetMovements();
  std::vector<TAssetCard> pending;
  gPending = &pending;
  {
    // The hook is in force just for this block, so other imports do not run through
    // AcceptImportedCard.
    THookScope<bool(TDbfFile&, const uint8_t*, TDbfFile*, int32_t, int32_t)> accept(exchange::DbfImportAcceptHook,
                                                                                    AcceptImportedCard);
    exchange::ImportFromDbf(file, 1, DefaultCardDbfName(file->Name), "majetku", "99999999", ReadOwnCardDbfRecord,
                            DefineOwnCardDbfFields);
  }
  // Cleared as soon as the engine is done, since the list is a local variable.
  gPending = nullptr;
  WriteImportReceipts(pending);
  recfile::FlushRecordFile(AssetMovements().File);
  if (openedHere) CloseAssetMovements();
}

// ---- The general layout -------------------------------------------------------------

std::string ZeroPadded(std::string_view text, size_t width) {
  // Pads but does not cut: "42" at width 8 gives "00000042", a text longer than the width comes
  // back whole, and an empty one becomes all zeros.
  std::string t = common::TrimText(text);
  if (t.size() < width) t.insert(0, width - t.size(), '0');
  return t;
}

// Characters 1 and 2 are the section, the next four become two pairs with a dot: "123456" gives
// "12" and "34.56". Trailing zeros, blanks and dots are then removed, so "123400" gives "34" and a
// code of two characters an empty text.
void SplitSkpCode(std::string_view skp, std::string& section, std::string& special) {
  section = Chars(skp, 0, 2);
  const std::string rest = Chars(skp, 2, 4);
  special = Chars(rest, 0, 2) + "." + Chars(rest, 2, 2);
  while (!special.empty() && (special.back() == ' ' || special.back() == '0' || special.back() == '.'))
    special.pop_back();
}

// Skips the dot at position 2: "12" and "34.56" give "123456" again. Zeros that SplitSkpCode
// removed do not come back, so "123400" returns as "1234".
std::string JoinSkpCode(std::string_view section, std::string_view special) {
  return (std::string(section) + Chars(special, 0, 2) + Chars(special, 3, 2)).substr(0, 6);
}

// Each of the methods 1 to 4 gets a code that AccountingMethodFromGeneral maps back to it: 3
// becomes '2', and 2 is read as 3. Other methods go out as '0'.
char AccountingMethodToGeneral(uint8_t method) {
  switch (method) {
    case 1: return '5';
    case 2: return '7';
    case 3: return '2';
    case 4: return '1';
    default: return '0';
  }
}

// The general layout tells more methods apart than the card does, so codes 2, 3, 4 and 6 all
// become method 3; a file that held code 6 would go out again with 2. Unknown codes give 0.
uint8_t AccountingMethodFromGeneral(long code) {
  switch (code) {
    case 1: return 4;
    case 2:
    case 3:
    case 4:
    case 6: return 3;
    case 5: return 1;
    case 7: return 2;
    default: return 0;
  }
}

// Codes 0 to 2 are the same on both sides, 3 to 6 fall together into method 3, and anything else,
// negative numbers included, becomes 0.
uint8_t TaxMethodFromGeneral(long code) {
  if (code >= 0 && code <= 2) return uint8_t(code);
  if (code >= 3 && code <= 6) return 3;
  return 0;
}

void DefineGeneralCardDbfFields(TDbfFile& dbf) { exchange::DefineDbfColumns(dbf, kGeneralLayout); }

void FillGeneralCardDbfRecord(TDbfFile& dbf, const uint8_t* record) {
  // Columns for which the card has no value get fixed ones, zeros or "N" as a rule, and codes are
  // padded with zeros to the column width. Changes to the split or padding here have to be matched
  // in ReadGeneralCardDbfRecord.
  const TAssetCard& c = CardOf(record);
  auto set = [&dbf](std::string_view name, std::string_view text) { dbf.DbfSetFieldText(name, text); };
  auto amount = [&dbf](std::string_view name, double v) { dbf.DbfSetFieldText(name, Amount(v)); };
  set("INVCTYP", c.MATYPMAJET == 3 ? "9" : "0");
  set("INVCDRUH", "000");
  set("INVCISLO", ZeroPadded(c.MAINVCIS.view(), 8));
  set("NAZEV", c.MANAZEV.view());
  std::string section, special;
  // The two parts go into separate columns, and the import puts them together with JoinSkpCode.
  SplitSkpCode(c.MASKP.view(), section, special);
  set("SKPODDIL", section);
  set("SKPSPEC", special);
  set("ODPSKUP", Chars(c.MAOS.view(), 0, 1));
  set("MISTO1", "00");
  set("MISTO2", "000");
  set("MISTO3", ZeroPadded(c.MAUMISTENI.view(), 6));
  set("MISTO4", "0");
  set("CICESA", "000000000");
  set("DODAVAT", ZeroPadded(c.MAVYROBCE.view(), 9));
  set("VYROBCE", ZeroPadded(c.MAVYROBCE.view(), 9));
  set("VYRCISLO", c.MAVYRCISLO.view());
  set("ROKVYR", c.MAROKVYR.view());
  set("ODPPRAC", ZeroPadded(c.MAODPMISTO.view(), 5));
  set("JEDNOTKA", "00");
  SetDate(dbf, "DATZARAZ", c.MADZARAZEN);
  SetDate(dbf, "DATUCODP", c.MADNAKUPU);
  set("ZPUSNAB", ZeroPadded(c.MANABYTI.view(), 2));
  amount("JDVSTCEN", c.MADPORICEN.ToDouble());
  amount("JUVSTCEN", c.MAUPORICEN.ToDouble());
  amount("MNOZSTVI", 1.0);
  amount("CDVSTCEN", c.MACELKDCEN.ToDouble());
  amount("CUVSTCEN", c.MACELKUCEN.ToDouble());
  SetDate(dbf, "DATVYRAZ", c.MADVYRAZEN);
  set("DUVVYRAZ", ZeroPadded(c.MADUVODVYR.view(), 2));
  amount("VYSTCENA", c.MAVYSTCENA.ToDouble());
  SetDate(dbf, "DATZVYS", c.MADZVYSENI);
  amount("ZVYSCENY", c.MAKCZVYSEN.ToDouble());
  set("TDANODP", std::string(1, c.MATYPDANO <= 3 ? char('0' + c.MATYPDANO) : '0'));
  set("DODPSTOP", c.MADANOPRER ? "A" : "N");
  set("ROKYDODP", Whole(c.MAROKYDANO, 2));
  set("ROKYZVDO", Whole(c.MAROKYDANO, 2));
  set("DOBAODP", Whole(c.MAPOCETODP, 4));
  amount("PROCVYUZ", 100.0);
  amount("DODPKPR", c.MADOKPR.ToDouble());
  // One month serves both sums, tax with 'D' and accounting with 'U', so the two columns describe
  // the same point of the year.
  const int month = CurrentPeriodMonth();
  amount("DODPOPR", AssetMonthlySum(c, month, false, 'D'));
  set("DUCODP", std::string(1, AccountingMethodToGeneral(c.MATYPUCTO)));
  set("UODPSTOP", c.MAUCTOPRER ? "A" : "N");
  set("ROKYUODP", Whole(c.MAROKYUCTO, 2));
  set("ROKYZVUO", Whole(c.MAROKYUCTO, 2));
  set("TYPPOLYN", ZeroPadded(c.MAHARMON.view(), 3));
  set("JEDNZIV", "00");
  amount("UCZIVOTN", 0.0);
  amount("UCOPOTR", 0.0);
  amount("UODPKPR", c.MAUOKPR.ToDouble());
  amount("UODPOPR", AssetMonthlySum(c, month, false, 'U'));
  SetDate(dbf, "DATODPIS", c.MADODPISU);
  SetDate(dbf, "DATZAUCT", c.MADUCTOVAN);
  SetDate(dbf, "DATPOHYB", c.MADPORIZEN);
  set("ZAVOD", ZeroPadded(Chars(c.MASTREDISK.view(), 0, 2), 2));
  set("STRED", ZeroPadded(Chars(c.MASTREDISK.view(), 2, 3), 3));
  set("OJ2", ZeroPadded(c.MAOJ2.view(), 6));
  set("VYKON", ZeroPadded(Chars(c.MAVYKON.view(), 1, 3), 3));
  set("STROJ", ZeroPadded(c.MASTROJ.view(), 4));
  set("ZAKAZKA", ZeroPadded(c.MAZAKAZ.view(), 8));
  set("POZSTAJ", ZeroPadded(c.MAPOZEM.view(), 5));
  set("DODPPREP", "N");
  amount("DOP_PROC", 0.0);
  set("UODPPREP", "N");
  amount("UOP_PROC", 0.0);
  set("TYPOFADD", "0 ");
  set("PRGRF_DO", "0 ");
  set("CENASDPH", "0");
  set("DPHODPOC", "0");
  set("ODECETDP", "N");
  amount("PDRODPIS", 0.0);
  amount("PURODPIS", 0.0);
}

// Builds a card from one general row. The order matters in places: the fallback between the dates
// comes before the first period is derived, and the monthly depreciation is computed after the
// values it rests on have been read.
void ReadGeneralCardDbfRecord(TDbfFile& dbf, uint8_t* record) {
  std::memset(record, 0, 4);
  record[4] = kAssetCardLayoutVersion;
  TAssetCard& c = CardOf(record);
  auto text = [&dbf](std::string_view name) { return dbf.DbfGetFieldText(name); };
  auto amount = [&dbf](std::string_view name) { return exchange::DbfNumber(dbf, name); };
  // The retirement date decides the flag and the last period.
  const std::string retired = text("DATVYRAZ");
  if (common::IsBlankOrZero(retired)) {
    // A card without a retirement date is live, so its last period is the open end; otherwise the
    // date gives the last period and the flag is set with it, which keeps the two in agreement.
    c.MAZRUSEN = 0;
    c.MAOBDOBIDO = kOpenEndPeriod;
  } else {
    c.MAOBDOBIDO = DateToYearMonth(exchange::DbfDateValue(retired));
    c.MAZRUSEN = 1;
  }
  TakeField(c.MAINVCIS, dbf, "INVCISLO");
  TakeField(c.MANAZEV, dbf, "NAZEV");
  TakeText(c.MASKP, JoinSkpCode(text("SKPODDIL"), text("SKPSPEC")));
  TakeField(c.MAOS, dbf, "ODPSKUP");
  TakeField(c.MAUMISTENI, dbf, "MISTO3");
  const std::string maker = text("VYROBCE");
  TakeText(c.MAVYROBCE, Chars(maker, 1, 6));
  TakeText(c.Code105, Chars(maker, 0, 8));
  TakeField(c.MAVYRCISLO, dbf, "VYRCISLO");
  TakeField(c.MAROKVYR, dbf, "ROKVYR");
  TakeField(c.MAODPMISTO, dbf, "ODPPRAC");
  c.MADZARAZEN = DateOf(dbf, "DATZARAZ");
  c.MADNAKUPU = DateOf(dbf, "DATUCODP");
  // Each of the two dates stands in for the other when one is missing; if both are missing they
  // stay 0. MAOBDOBIOD is derived only afterwards, so it gets a real date whenever the row has
  // one.
  if (c.MADZARAZEN == 0) c.MADZARAZEN = c.MADNAKUPU;
  if (c.MADNAKUPU == 0) c.MADNAKUPU = c.MADZARAZEN;
  c.MAOBDOBIOD = DateToYearMonth(c.MADNAKUPU);
  TakeField(c.MANABYTI, dbf, "ZPUSNAB");
  c.MADPORICEN = amount("JDVSTCEN");
  c.MAUPORICEN = amount("JUVSTCEN");
  c.MACELKDCEN = amount("CDVSTCEN");
  c.MACELKUCEN = amount("CUVSTCEN");
  c.MADVYRAZEN = exchange::DbfDateValue(retired);
  TakeField(c.MADUVODVYR, dbf, "DUVVYRAZ");
  c.MAVYSTCENA = amount("VYSTCENA");
  c.MADZVYSENI = DateOf(dbf, "DATZVYS");
  c.MAKCZVYSEN = amount("ZVYSCENY");
  c.MATYPDANO = TaxMethodFromGeneral(WholeNumber(dbf, "TDANODP"));
  c.MAPOCETODP = 0;
  // "A" is what the general export writes for yes; "T" is taken as well, in either case.
  c.MADANOPRER = FlagOf(dbf, "DODPSTOP", "ATat") ? 1 : 0;
  c.MAROKYDANO = ByteNumber(dbf, "ROKYDODP");
  c.MAPROCVYU = amount("PROCVYUZ");
  c.MADOKPR = amount("DODPKPR");
  // The year-to-date sums go into the month slot of the current period; a
  // period without a month has no slot, and they are not stored.
  const int slot = ImportMonthSlot();
  if (slot > 0) c.MADOOPR[slot - 1] = amount("DODPOPR");
  c.MATYPUCTO = AccountingMethodFromGeneral(WholeNumber(dbf, "DUCODP"));
  c.MAUCTOPRER = FlagOf(dbf, "UODPSTOP", "ATat") ? 1 : 0;
  c.MAROKYUCTO = ByteNumber(dbf, "ROKYUODP");
  TakeField(c.MAHARMON, dbf, "TYPPOLYN");
  c.MAUOKPR = amount("UODPKPR");
  if (slot > 0) c.MAUOOPR[slot - 1] = amount("UODPOPR");
  // Accounting values that follow the tax ones cannot hold a different
  // start of the year: the switch is turned off once, and said so.
  TAssetPeriodSettings& settings = AssetPeriodSettings();
  // Compared exactly, so any difference counts. Both start-of-year sums must have been read by
  // now.
  if (settings.SuppressAccountingDepreciation == 0 && c.MAUOKPR.ToDouble() != c.MADOKPR.ToDouble()) {
    ReportHook(HighlightedLineHook("Import") +
               std::string(" Daňové odpisy k počátku roku jsou různé od účetních odpisů k počátku roku, proto "
                           "nastavuji přepínač"_kam) +
               " \x02" + std::string("Potlačit účetní odpisy"_kam) + "\x02" + std::string(" na hodnotu "_kam) +
               "\x01NE\x01.");
    // Changed in the shared settings and saved at once: the following rows no longer meet the
    // condition and the message appears once per import. The change also stays if the import is
    // cancelled later.
    settings.SuppressAccountingDepreciation = 1;
    WriteAssetConfiguration();
  }
  c.MADODPISU = DateOf(dbf, "DATODPIS");
  c.MADUCTOVAN = DateOf(dbf, "DATZAUCT");
  c.MADPORIZEN = DateOf(dbf, "DATPOHYB");
  // The export splits this code after two characters, "12345" into "12" and "345", and here the
  // parts are joined again.
  TakeText(c.MASTREDISK, text("ZAVOD") + text("STRED"));
  TakeField(c.MAOJ2, dbf, "OJ2");
  TakeField(c.MAVYKON, dbf, "VYKON");
  TakeField(c.MASTROJ, dbf, "STROJ");
  TakeText(c.MAZAKAZ, Chars(text("ZAKAZKA"), 0, 4));
  TakeField(c.MAPOZEM, dbf, "POZSTAJ");
  // Undoes the padding of an empty code: "000000" or blanks become a single "0", while a code with
  // any other character is left as read.
  auto zeroWhenEmpty = [](auto& field) {
    if (common::IsBlankOrZero(field.view())) field = "0";
  };
  zeroWhenEmpty(c.MASTREDISK);
  zeroWhenEmpty(c.MAOJ2);
  zeroWhenEmpty(c.MAVYKON);
  zeroWhenEmpty(c.MASTROJ);
  zeroWhenEmpty(c.MAZAKAZ);
  zeroWhenEmpty(c.MAPOZEM);
  // Not taken from the file but computed from the card, so both lines must stay below the prices,
  // methods and sums read above.
  c.MAPDODPIS = MonthlyTaxDepreciation(c);
  c.MAPUODPIS = MonthlyAccountingDepreciation(c);
  if (common::TrimText(c.MAREOD.view()).empty()) c.MAREOD = "00";
  NormalizeAssetCard(c);
}

// Goes through the exchange engine's own export and not through ExportAssetCardsToDbf, so the
// export types and remembered conditions of this unit do not apply.
void ExportAssetCardsGeneralDbf() {
  recfile::TRecordFile* file = AssetState().File;
  if (file == nullptr) return;
  exchange::ExportToDbf(file, 1, kGeneralCardDbfName, "majetku", "99999999", DefineGeneralCardDbfFields,
                        FillGeneralCardDbfRecord);
}

// Unlike the own import it sets no accept hook and writes no opening movements.
void ImportAssetCardsGeneralDbf() {
  recfile::TRecordFile* file = AssetState().File;
  if (file == nullptr) return;
  exchange::ImportFromDbf(file, 1, kGeneralCardDbfName, "majetku", "99999999", ReadGeneralCardDbfRecord,
                          DefineGeneralCardDbfFields);
}

// To be called after an import, which does not call it itself. A cancelled or failed exchange
// returns at once, leaving the opening snapshot and the update flag as they were.
void FinishAssetCardImport() {
  if (exchange::DbfExchangeStatus() != exchange::kExchangeDone) return;
  EnsurePeriodOpeningSnapshot();
  WriteAssetUpdateFlag();
}

}  // namespace orb::assets
