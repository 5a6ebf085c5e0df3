/*
 * Moves stock items between the record file and a DBF file, in full or for a marked selection. One
 * column table drives both directions: stored columns are copied by field offset, while computed
 * ones are filled in by the writer and ignored by the reader. The full export and import hand
 * small callbacks to the exchange engine, which calls them for its rows. The marked export works
 * in steps that must keep their order: open the mark file, mark items, export, close. The last
 * function registers these steps as hooks, so that the document exchange can call them.
 */
#include "stock/core/stock_item_dbf.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "records/stock/stock_files.h"
#include "base/kamenicky.h"
#include "codelists/core/units.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "exchange/core/dbf_columns.h"
#include "exchange/core/dbf_exchange.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_measures.h"
#include "trade/core/document_dbf.h"
#include "trade/core/record_helpers.h"
#include "stock/core/document_stock.h"
#include "trade/core/stock_services.h"

namespace orb::stock {

namespace {

using exchange::TRecordColumn;
using K = exchange::TRecordColumnKind;

// One name serves as both the DBF column and the record member, so renaming a member also renames
// its column in the file.
#define F(name, type, width, dec, kind) \
  { #name, type, width, dec, offsetof(TStockItem, name), kind }
// Pasting a 1 in front of the number keeps 08 and 09 from being read as invalid octal constants.
// P(01) gives 101 - 101 = 0 and P(10) gives 110 - 101 = 9, so CENA10 lies 9 * 6 = 54 bytes after
// the start of the price array.
#define P(i) \
  { "CENA" #i, 'N', 12, 2, offsetof(TStockItem, CENA) + 6 * (1##i - 101), K::Real }
// The offset of 0 is only a filler. It would point at the start of the record, so a computed
// column must keep the kind Own, which the generic writer skips.
#define X(name, type, width, dec) \
  { #name, type, width, dec, 0, K::Own }

// MAT.DBF in file order. The columns of a numeric code stored as text are
// read without their blanks (the normaliser aligns them); the export-only
// columns (Own) are computed by the writer and never read.
constexpr TRecordColumn kColumns[] = {
    F(SKLAD, 'N', 5, 0, K::TrimmedText),
    F(MATSKUP, 'N', 2, 0, K::TrimmedText),
    F(SKLPOL, 'C', 15, 0, K::Text),
    X(SKLDSKLPOL, 'C', 20, 0),
    F(KOD_ZEME, 'N', 3, 0, K::TrimmedText),
    F(KOD_ZEME_P, 'C', 2, 0, K::Text),
    F(KOD_PLU, 'N', 4, 0, K::TrimmedText),
    F(CENSKUPZAS, 'N', 4, 0, K::Byte),
    F(CISMERJED, 'N', 2, 0, K::TrimmedText),
    F(NAZEVPOL, 'C', 35, 0, K::Text),
    F(UPOZORNENI, 'C', 80, 0, K::Text),
    F(POCMNOZS, 'N', 14, 3, K::Real),
    F(POCCENA, 'N', 12, 2, K::Real),
    F(POCHODNOTA, 'N', 14, 2, K::Real),
    F(AKTUMNOZS, 'N', 14, 3, K::Real),
    F(AKTUCENA, 'N', 12, 2, K::Real),
    F(AKTUHODNOT, 'N', 14, 2, K::Real),
    F(JEDNCENA, 'N', 12, 2, K::Real),
    F(ODBYTOVAPR, 'N', 7, 2, K::Real),
    F(KCPRIRAZKY, 'N', 12, 2, K::Real),
    F(UPRJEDCENA, 'N', 12, 2, K::Real),
    X(XMARZEH, 'N', 10, 2),
    F(CENA_S_DPH, 'N', 12, 2, K::Real),
    F(EAN13, 'C', 13, 0, K::Text),
    F(UCTSKUP, 'N', 6, 0, K::TrimmedText),
    F(SAZBADPH, 'N', 3, 0, K::Real),
    F(SAZBA2DPH, 'N', 3, 0, K::Real),
    F(PRIZNAKPLN, 'N', 1, 0, K::Byte),
    F(CELNISAZEB, 'C', 10, 0, K::Text),
    F(INVENTCISL, 'C', 12, 0, K::Text),
    F(UMISTENI, 'C', 8, 0, K::Text),
    F(REZERVACE, 'N', 14, 3, K::Real),
    F(SAZBASPD, 'N', 12, 3, K::Real),
    F(MINIMUM, 'N', 14, 3, K::Real),
    F(MAXIMUM, 'N', 14, 3, K::Real),
    F(HMOTNOSTMJ, 'N', 15, 4, K::Real),
    F(OBJEMMJ, 'N', 15, 4, K::Real),
    F(KUSUNABALI, 'N', 14, 3, K::Real),
    F(DATPOSLPOH, 'D', 8, 0, K::Date),
    F(INDEX, 'C', 10, 0, K::Text),
    F(ICO, 'C', 8, 0, K::Text),
    F(CISDRUHX, 'C', 15, 0, K::Text),
    F(W_CISDRUHX, 'C', 15, 0, K::Text),
    F(ZIVOTNOST, 'N', 6, 0, K::Long),
    F(EXPIRACE, 'D', 8, 0, K::Date),
    F(SARZE, 'C', 20, 0, K::Text),
    F(KRAJ, 'N', 2, 0, K::TrimmedText),
    F(POZNAMKA, 'C', 35, 0, K::Text),
    F(POCETDOKL, 'N', 8, 0, K::Long),
    P(01),
    P(02),
    P(03),
    P(04),
    P(05),
    P(06),
    P(07),
    P(08),
    P(09),
    P(10),
    F(CISKALK, 'N', 6, 0, K::Long),
    F(SKUPINA, 'N', 6, 0, K::Long),
    F(OBJE_DODAV, 'N', 14, 3, K::Real),
    F(OBJE_ODBER, 'N', 14, 3, K::Real),
    F(BLOKACEVN, 'L', 1, 0, K::Bool),
    F(ZAKAZSLEVY, 'L', 1, 0, K::Bool),
    F(STANICE, 'N', 2, 0, K::Byte),
    F(TRIDA, 'C', 1, 0, K::Own),
    F(PRUMCENA, 'N', 14, 2, K::Real),
    F(PRUMMNOZS, 'N', 14, 3, K::Real),
    F(SUMPRIJEM, 'N', 14, 3, K::Real),
    F(SUMVYDEJ, 'N', 14, 2, K::Real),
    F(DATUMOD, 'D', 8, 0, K::Date),
    X(XDATUMDO, 'D', 8, 0),
    F(CELKEMDNU, 'N', 6, 0, K::Long),
    F(DOKPRIJEM, 'N', 6, 0, K::Long),
    F(DOKVYDEJ, 'N', 6, 0, K::Long),
    F(ABC_OK, 'L', 1, 0, K::Bool),
    F(STOP, 'L', 1, 0, K::Bool),
    F(PRIVAT, 'L', 1, 0, K::Bool),
    F(DELKACYKLU, 'N', 5, 0, K::Word),
    F(DATUMOBJED, 'D', 8, 0, K::Date),
    F(PODILPROD, 'N', 14, 4, K::Real),
    F(CHYBAAKTU, 'L', 1, 0, K::Bool),
    X(XPRUMSTAVH, 'N', 14, 4),
    X(XPRUMPRIJ, 'N', 14, 4),
    X(XPRUMPRIJH, 'N', 14, 4),
    X(XCELKPRIJH, 'N', 14, 4),
    X(XPRUMVYDJ, 'N', 14, 4),
    X(XPRUMVYDJH, 'N', 14, 4),
    X(XCELKVYDJH, 'N', 14, 4),
    X(XPOBRATEK, 'N', 14, 4),
    X(XPOBRATEKH, 'N', 14, 4),
    X(XDOBAOBRA, 'N', 14, 4),
    X(XDOBAOBRAH, 'N', 14, 4),
    X(XNAKUPPROD, 'N', 14, 4),
    X(XSTAVPRODH, 'N', 14, 4),
    X(XPRODEJABC, 'N', 14, 4),
    X(XDNYZASOBY, 'N', 14, 4),
    X(XPREDPPOPT, 'N', 14, 4),
    X(XPOJISTZAS, 'N', 14, 4),
    X(XOBJEDNAT, 'N', 14, 4),
    X(XOBJEDNATH, 'N', 14, 2),
    X(XDATUMOBJE, 'D', 8, 0),
    X(XOBJEDNBA, 'N', 14, 2),
    X(XOBJEDNBAH, 'N', 14, 2),
    X(XOBJEDNMJZ, 'N', 14, 2),
    X(XOBJEMOBJZ, 'N', 14, 2),
    X(XHMOTNOBJZ, 'N', 14, 2),
    X(XOBJEMSTAV, 'N', 14, 2),
    X(XHMOTNSTAV, 'N', 14, 2),
    X(XOBJEDDNYZ, 'N', 14, 4),
    X(XOBJEDDNYC, 'N', 14, 4),
    F(CISMJBAL, 'N', 2, 0, K::TrimmedText),
    X(XNAZMJBAL, 'C', 10, 0),
    F(CISVMJ, 'N', 2, 0, K::TrimmedText),
    F(VMJNASOHMJ, 'L', 1, 0, K::Bool),
    F(POMOCMNOZS, 'N', 14, 4, K::Real),
    X(XNAZVMJ, 'C', 10, 0),
    F(VMJKOEF, 'N', 14, 4, K::Real),
    F(POCMNOZSP, 'N', 14, 4, K::Real),
    F(POCMNOZSV, 'N', 14, 4, K::Real),
    F(AKTUMNOZSP, 'N', 14, 4, K::Real),
    F(AKTUMNOZSV, 'N', 14, 4, K::Real),
    F(POPISPOLOZ, 'C', 80, 0, K::Text),
    X(XHODPOCMNP, 'N', 14, 4),
    X(XHODPOCMNV, 'N', 14, 4),
    X(XHODAKTMNP, 'N', 14, 4),
    X(XHODAKTMNV, 'N', 14, 4),
    X(XVMJPOCMNP, 'N', 14, 4),
    X(XVMJPOCMNV, 'N', 14, 4),
    X(XVMJAKTMNP, 'N', 14, 4),
    X(XVMJAKTMNV, 'N', 14, 4),
    X(XBALPOCMNP, 'N', 14, 4),
    X(XBALPOCMNV, 'N', 14, 4),
    X(XBALAKTMNP, 'N', 14, 4),
    X(XBALAKTMNV, 'N', 14, 4),
    X(XAMNOZVMJ, 'N', 14, 4),
    X(XAMNOZBAL, 'N', 14, 4),
    F(NESOUCTMNO, 'L', 1, 0, K::Bool),
    F(NEPOCITPCN, 'L', 1, 0, K::Bool),
    F(A_STOP, 'L', 1, 0, K::Bool),
    F(A_PMNOZ, 'N', 14, 2, K::Real),
    F(A_PCENA, 'N', 14, 2, K::Real),
    F(A_PHODN, 'N', 14, 2, K::Real),
    F(A_AMNOZ, 'N', 14, 2, K::Real),
    F(A_ACENA, 'N', 14, 2, K::Real),
    F(A_AHODN, 'N', 14, 2, K::Real),
    F(STORMNOZPO, 'N', 14, 4, K::Real),
    F(STORHODNPO, 'N', 14, 4, K::Real),
    F(STORMNOZVO, 'N', 14, 4, K::Real),
    F(STORHODNVO, 'N', 14, 4, K::Real),
    F(SUMPRODEH, 'N', 14, 2, K::Real),
    F(SUMNAKUPH, 'N', 14, 2, K::Real),
    X(XPRUMMARZE, 'N', 14, 4),
    X(XPRUMMARZH, 'N', 14, 4),
    F(W_SHOPXPOL, 'L', 1, 0, K::Bool),
    F(W_MNOZSPOL, 'N', 13, 3, K::Real),
    F(W_MODELPOL, 'C', 12, 0, K::Text),
    F(W_OBRAZPOL, 'C', 20, 0, K::Text),
    F(W_CENA_POL, 'N', 12, 2, K::Real),
    F(W_DATNPPOL, 'D', 8, 0, K::Date),
    F(W_CASNPPOL, 'N', 5, 0, K::Long),
    F(W_DATOPPOL, 'D', 8, 0, K::Date),
    F(W_CASOPPOL, 'N', 5, 0, K::Long),
    F(W_DATDSPOL, 'D', 8, 0, K::Date),
    F(W_CASDSPOL, 'N', 5, 0, K::Long),
    F(W_HMOTNPOL, 'N', 12, 3, K::Real),
    F(W_ZAKAZPOL, 'L', 1, 0, K::Bool),
    F(W_DPHSAPOL, 'N', 7, 0, K::Long),
    F(W_VYROBCEI, 'N', 4, 0, K::Long),
    F(W_ObjedPol, 'N', 4, 0, K::Real),
    F(W_IDENTPOL, 'N', 4, 0, K::Long),
    F(W_IDENTKAT, 'N', 4, 0, K::Long),
    F(W_POPISPO1, 'C', 30, 0, K::Text),
    F(W_POPISPO2, 'C', 30, 0, K::Text),
    F(W_POPISPO3, 'C', 30, 0, K::Text),
    F(W_ZOBRAPOL, 'N', 4, 0, K::Long),
};
// The count is kept apart from the table, so adding or removing a column means changing both, or
// the build stops here.
static_assert(std::size(kColumns) == kStockItemDbfColumns);

#undef F
#undef P
#undef X

// The analysis values of the export-only columns.
struct TMeasureColumn {
  const char* name;
  // Each function needs nothing but the item, so the writer can run through the table without
  // knowing what a measure stands for.
  double (*value)(const TStockItem&);
};
// Each name must also be in kColumns, because WriteStockItemToDbf takes the width and decimals
// from there and uses the search result without testing it.
constexpr TMeasureColumn kMeasures[] = {
    {"XPRUMSTAVH", StockAnalysisMeasure18},
    {"XPRUMPRIJ", StockAnalysisMeasure19},
    {"XPRUMPRIJH", StockAnalysisMeasure20},
    {"XCELKPRIJH", StockTotalReceiptsValue},
    {"XPRUMVYDJ", StockAnalysisMeasure21},
    {"XPRUMVYDJH", StockAnalysisMeasure22},
    {"XCELKVYDJH", StockTotalIssuesValue},
    {"XPOBRATEK", StockAnalysisMeasure23},
    {"XPOBRATEKH", StockTurnoverCountByValue},
    {"XDOBAOBRA", StockAnalysisMeasure24},
    {"XDOBAOBRAH", StockTurnoverPeriodByValue},
    {"XNAKUPPROD", StockAnalysisMeasure28},
    {"XSTAVPRODH", StockAnalysisMeasure25},
    {"XPRODEJABC", StockAnalysisMeasure26},
    {"XDNYZASOBY", StockAnalysisMeasure27},
    {"XPREDPPOPT", StockExpectedDemand},
    {"XPOJISTZAS", StockSafetyStock},
    {"XOBJEDNAT", StockQuantityToOrder},
    {"XOBJEDNATH", StockQuantityToOrderValue},
    {"XOBJEDNBA", StockPackagesToOrder},
    {"XOBJEDNBAH", StockPackagesToOrderValue},
    {"XOBJEDNMJZ", StockQuantityToOrderInPackages},
    {"XOBJEMOBJZ", StockOrderVolume},
    {"XHMOTNOBJZ", StockOrderWeight},
    {"XOBJEMSTAV", StockVolume},
    {"XHMOTNSTAV", StockWeight},
    {"XOBJEDDNYZ", StockOrderCoverDays},
    {"XOBJEDDNYC", StockOrderCoverDaysWithStock},
    {"XHODPOCMNP", StockOpeningReceiptsValue},
    {"XHODPOCMNV", StockOpeningIssuesValue},
    {"XHODAKTMNP", StockReceiptsValue},
    {"XHODAKTMNV", StockIssuesValue},
    {"XVMJPOCMNP", StockOpeningReceiptsInSecondaryUnits},
    {"XVMJPOCMNV", StockOpeningIssuesInSecondaryUnits},
    {"XVMJAKTMNP", StockReceiptsInSecondaryUnits},
    {"XVMJAKTMNV", StockIssuesInSecondaryUnits},
    {"XBALPOCMNP", StockOpeningReceiptsInPackages},
    {"XBALPOCMNV", StockOpeningIssuesInPackages},
    {"XBALAKTMNP", StockReceiptsInPackages},
    {"XBALAKTMNV", StockIssuesInPackages},
    {"XAMNOZVMJ", StockQuantityInSecondaryUnits},
    {"XAMNOZBAL", StockQuantityInPackages},
    {"XPRUMMARZE", StockAnalysisMeasure15},
    {"XPRUMMARZH", StockAnalysisMeasure16},
};

// The position in this list is the index that StockItemColumnName accepts, so inserting a name
// shifts the meaning of all later indexes. The order is not that of kColumns: index 0 is PRUMCENA
// and index 47 is CISMJBAL. The array size must match the number of names, since surplus places
// would hold null pointers.
constexpr std::array<const char*, 126> kIndexedNames = {
    "PRUMCENA",   "PRUMMNOZS",  "SUMPRIJEM",  "SUMVYDEJ",   "DATUMOD",    "XDATUMDO",   "CELKEMDNU",  "DOKPRIJEM",
    "DOKVYDEJ",   "ABC_OK",     "STOP",       "PRIVAT",     "DELKACYKLU", "DATUMOBJED", "PODILPROD",  "CHYBAAKTU",
    "XPRUMSTAVH", "XPRUMPRIJ",  "XPRUMPRIJH", "XCELKPRIJH", "XPRUMVYDJ",  "XPRUMVYDJH", "XCELKVYDJH", "XPRUMMARZE",
    "XPRUMMARZH", "XPOBRATEK",  "XPOBRATEKH", "XDOBAOBRA",  "XDOBAOBRAH", "XNAKUPPROD", "XSTAVPRODH", "XPRODEJABC",
    "XDNYZASOBY", "XPREDPPOPT", "XPOJISTZAS", "XOBJEDNAT",  "XDATUMOBJE", "XOBJEDNATH", "XOBJEDNBA",  "XOBJEDNBAH",
    "XOBJEDNMJZ", "XOBJEMOBJZ", "XHMOTNOBJZ", "XOBJEMSTAV", "XHMOTNSTAV", "XOBJEDDNYZ", "XOBJEDDNYC", "CISMJBAL",
    "XNAZMJBAL",  "CISVMJ",     "VMJNASOHMJ", "POMOCMNOZS", "XNAZVMJ",    "VMJKOEF",    "POCMNOZSP",  "POCMNOZSV",
    "AKTUMNOZSP", "AKTUMNOZSV", "POPISPOLOZ", "XHODPOCMNP", "XHODPOCMNV", "XHODAKTMNP", "XHODAKTMNV", "XVMJPOCMNP",
    "XVMJPOCMNV", "XVMJAKTMNP", "XVMJAKTMNV", "XBALPOCMNP", "XBALPOCMNV", "XBALAKTMNP", "XBALAKTMNV", "XAMNOZVMJ",
    "XAMNOZBAL",  "XMNOZHMJ",   "XMNOZVMJ",   "XMNOZBAL",   "XHMOTHMJ",   "XOBJEHMJ",   "XHODNHMJ",   "NESOUCTMNO",
    "NEPOCITPCN", "A_STOP",     "A_PMNOZ",    "A_PCENA",    "A_PHODN",    "A_AMNOZ",    "A_ACENA",    "A_AHODN",
    "KOD_PLU",    "CENSKUPZAS", "STORMNOZPO", "STORHODNPO", "STORMNOZVO", "STORHODNVO", "XMARZEH",    "KOD_ZEME",
    "KOD_ZEME_P", "UPOZORNENI", "SUMPRODEH",  "SUMNAKUPH",  "ZIVOTNOST",  "EXPIRACE",   "SARZE",      "KRAJ",
    "W_SHOPXPOL", "W_MNOZSPOL", "W_MODELPOL", "W_OBRAZPOL", "W_CENA_POL", "W_DATNPPOL", "W_CASNPPOL", "W_DATOPPOL",
    "W_CASOPPOL", "W_DATDSPOL", "W_CASDSPOL", "W_HMOTNPOL", "W_ZAKAZPOL", "W_DPHSAPOL", "W_VYROBCEI", "W_ObjedPol",
    "W_IDENTPOL", "W_IDENTKAT", "W_POPISPO1", "W_POPISPO2", "W_POPISPO3", "W_ZOBRAPOL",
};

// The column routines address fields by byte offset, so they need the record as plain bytes. The
// const overload serves the export and the other one the import.
const uint8_t* Bytes(const TStockItem& i) { return reinterpret_cast<const uint8_t*>(&i); }
uint8_t* Bytes(TStockItem& i) { return reinterpret_cast<uint8_t*>(&i); }

// Without an open unit list the name stays empty and the export goes on.
std::string UnitName(std::string_view code) {
  return codelists::IsUnitListOpen() ? codelists::GetUnitName(code) : std::string();
}

}  // namespace

// An index outside 0 to 125 gives an empty name.
std::string StockItemColumnName(int index) {
  return index >= 0 && index < int(kIndexedNames.size()) ? kIndexedNames[size_t(index)] : "";
}

void DefineStockItemColumns(exchange::TDbfFile& dbf) { exchange::DefineRecordColumns(dbf, kColumns); }

// Works on any record whose layout the columns describe, as it sees only bytes and offsets. The
// pointer must therefore lead to a record of the type the offsets were taken from.
void WriteStockRecordColumns(exchange::TDbfFile& dbf, std::span<const TRecordColumn> columns, const uint8_t* record) {
  for (const TRecordColumn& c : columns) {
    // Computed columns have no field of their own to read; the caller fills them in afterwards.
    if (c.kind == K::Own) continue;
    std::string text = exchange::RecordColumnText(c, record, exchange::kDbfDatePicture);
    // Codes kept as text but declared numeric in the DBF are right-aligned to the column width:
    // store 12 in a column of width 5 becomes three blanks and 12.
    if (c.type == 'N' && (c.kind == K::Text || c.kind == K::TrimmedText))
      text = common::RightAlignNumber(common::TrimText(text), c.width);
    dbf.DbfSetFieldText(c.name, text);
  }
}

void WriteStockItemToDbf(exchange::TDbfFile& dbf, const TStockItem& item) {
  WriteStockRecordColumns(dbf, kColumns, Bytes(item));
  // A zero byte would end up as a character in the file, so a class that was never set is written
  // as a blank.
  dbf.DbfSetFieldText("TRIDA", std::string(1, item.TRIDA == 0 ? ' ' : item.TRIDA));
  // Store and item number make one 20-character code: store 5 becomes 00005 and the item number
  // follows. MarkStockItemForExport takes apart a code of this form.
  dbf.DbfSetFieldText("SKLDSKLPOL", common::ZeroPadNumber(common::TrimText(item.SKLAD.view()), 5) + item.SKLPOL.str());
  // The margin per unit is the sale price less the current stock price: 125.50 against 100.00
  // gives 25.50.
  dbf.DbfSetFieldText("XMARZEH", common::RealToDecimalText(double(item.UPRJEDCENA) - double(item.AKTUCENA), 10, 2));
  dbf.DbfSetFieldText("XNAZMJBAL", UnitName(item.CISMJBAL.view()));
  dbf.DbfSetFieldText("XNAZVMJ", UnitName(item.CISVMJ.view()));
  dbf.DbfSetFieldText("XDATUMDO", exchange::DbfDateText(StockAnalysisEndDate(item)));
  dbf.DbfSetFieldText("XDATUMOBJE", exchange::DbfDateText(StockNextOrderDate(item)));
  for (const TMeasureColumn& m : kMeasures) {
    // The layout is looked up by name, so a measure is formatted to the width and decimals its
    // column was declared with.
    const auto c = std::find_if(std::begin(kColumns), std::end(kColumns),
                                [&](const TRecordColumn& k) { return std::strcmp(k.name, m.name) == 0; });
    // A measure that could not be computed is 0 now (never "-0").
    dbf.DbfSetFieldText(m.name, common::RealToDecimalText(m.value(item) + 0.0, c->width, c->decimals));
  }
}

void ReadStockItemFromDbf(const exchange::TDbfFile& dbf, TStockItem& item) {
  item = TStockItem{};
  // The name list is built on the first call and shared by all later rows.
  static const auto names = exchange::RecordColumnNames(kColumns);
  exchange::ReadRecordColumns(dbf, kColumns, Bytes(item), exchange::kDbfDatePicture, names);
  // The item number keeps the characters the configured length allows.
  std::string number = dbf.DbfGetFieldText("SKLPOL");
  // The generic reader has filled SKLPOL already; it is set again here from the raw text. With a
  // configured length of 8, ABC1234567 becomes ABC12345, and trailing blanks are then dropped.
  number = number.substr(0, std::min(number.size(), size_t(StockItemNumberLength())));
  while (!number.empty() && number.back() == ' ') number.pop_back();
  item.SKLPOL = number;
  const std::string trida = dbf.DbfGetFieldText("TRIDA");
  // The column is of kind Own, so the generic reader leaves it out and it has to be fetched here.
  item.TRIDA = trida.empty() ? ' ' : trida[0];
  // Normalising comes last because it works on the complete record, including the item number and
  // class set just above.
  NormalizeStockItemRecord(item);
}

// Merges an imported item into a stored one. Store, item number, opening and current quantities
// and values, reservations and ordered quantities are not copied, so an import cannot alter the
// stock levels of an existing item. A new column in kColumns reaches existing items only when it
// is added here as well.
void UpdateStockItemFromDbf(const TStockItem& a, TStockItem& s) {
  s.CISMERJED = a.CISMERJED;
  s.NAZEVPOL = a.NAZEVPOL;
  s.JEDNCENA = a.JEDNCENA;
  s.ODBYTOVAPR = a.ODBYTOVAPR;
  s.KCPRIRAZKY = a.KCPRIRAZKY;
  s.UPRJEDCENA = a.UPRJEDCENA;
  s.UCTSKUP = a.UCTSKUP;
  s.SAZBADPH = a.SAZBADPH;
  s.SAZBA2DPH = a.SAZBA2DPH;
  s.PRIZNAKPLN = a.PRIZNAKPLN;
  s.CELNISAZEB = a.CELNISAZEB;
  s.INVENTCISL = a.INVENTCISL;
  s.UMISTENI = a.UMISTENI;
  s.SAZBASPD = a.SAZBASPD;
  s.MINIMUM = a.MINIMUM;
  s.KUSUNABALI = a.KUSUNABALI;
  s.BLOKACEVN = a.BLOKACEVN;
  s.INDEX = a.INDEX;
  s.ZIVOTNOST = a.ZIVOTNOST;
  s.EXPIRACE = a.EXPIRACE;
  s.SARZE = a.SARZE;
  s.KRAJ = a.KRAJ;
  s.POZNAMKA = a.POZNAMKA;
  // All the prices of the array are taken over together, zeros included.
  std::copy(std::begin(a.CENA), std::end(a.CENA), std::begin(s.CENA));
  s.CISKALK = a.CISKALK;
  s.ZAKAZSLEVY = a.ZAKAZSLEVY;
  s.STANICE = a.STANICE;
  s.CENA_S_DPH = a.CENA_S_DPH;
  s.EAN13 = a.EAN13;
  s.MAXIMUM = a.MAXIMUM;
  s.HMOTNOSTMJ = a.HMOTNOSTMJ;
  s.OBJEMMJ = a.OBJEMMJ;
  s.PRUMCENA = a.PRUMCENA;
  s.PRUMMNOZS = a.PRUMMNOZS;
  s.SUMPRIJEM = a.SUMPRIJEM;
  s.SUMVYDEJ = a.SUMVYDEJ;
  s.DATUMOD = a.DATUMOD;
  s.CELKEMDNU = a.CELKEMDNU;
  s.DOKPRIJEM = a.DOKPRIJEM;
  s.DOKVYDEJ = a.DOKVYDEJ;
  s.TRIDA = a.TRIDA;
  s.ICO = a.ICO;
  s.CISDRUHX = a.CISDRUHX;
  s.W_CISDRUHX = a.W_CISDRUHX;
  s.STOP = a.STOP;
  s.PRIVAT = a.PRIVAT;
  s.DELKACYKLU = a.DELKACYKLU;
  s.DATUMOBJED = a.DATUMOBJED;
  s.CISMJBAL = a.CISMJBAL;
  s.CISVMJ = a.CISVMJ;
  s.VMJKOEF = a.VMJKOEF;
  s.POPISPOLOZ = a.POPISPOLOZ;
  s.VMJNASOHMJ = a.VMJNASOHMJ;
  s.POMOCMNOZS = a.POMOCMNOZS;
  s.NESOUCTMNO = a.NESOUCTMNO;
  s.NEPOCITPCN = a.NEPOCITPCN;
}

// The store is right-aligned with blanks, so that text order equals number order: store 5 sorts
// before store 12, which it would not do unpadded.
std::string StockItemStoreKeyText(const TStockItem& item) {
  return common::RightAlignNumber(common::TrimText(item.SKLAD.view()), 5);
}

// The marker is a shared setting, so its value is kept here and put back by the destructor. The
// object must live as long as the measures are being computed.
TStockMeasureMarkerOff::TStockMeasureMarkerOff() : kept_(StockMeasureSettings().StockMeasureMarker) {
  StockMeasureSettings().StockMeasureMarker = 0;
}
// Restoring in the destructor covers early returns too, and nested objects put the values back in
// reverse order.
TStockMeasureMarkerOff::~TStockMeasureMarkerOff() { StockMeasureSettings().StockMeasureMarker = kept_; }

namespace {

// The engine knows records only as bytes, so this callback and the ones below turn them back into
// stock items. They may be passed only together with the stock item file.
void FillRow(exchange::TDbfFile& dbf, const uint8_t* r) {
  WriteStockItemToDbf(dbf, *reinterpret_cast<const TStockItem*>(r));
}
void ReadRow(exchange::TDbfFile& dbf, uint8_t* r) { ReadStockItemFromDbf(dbf, *reinterpret_cast<TStockItem*>(r)); }
// Both the export and the import pass this function, so they form the store text in the same way.
void StoreKey(const uint8_t* r, std::string& text) {
  text = StockItemStoreKeyText(*reinterpret_cast<const TStockItem*>(r));
}
// The engine hands the imported record and a copy of the stored one.
void MergeRow(const uint8_t* imported, uint8_t* copy, uint16_t) {
  // Only the copy is changed here; the imported record is read and stays as it was.
  UpdateStockItemFromDbf(*reinterpret_cast<const TStockItem*>(imported), *reinterpret_cast<TStockItem*>(copy));
}

}  // namespace

void ExportStockItemsDbf() {
  recfile::TRecordFile* file = StockItems().File;
  if (file == nullptr) return;
  // The guard has to be declared before the export call, because FillRow computes the measures
  // while that call is running.
  TStockMeasureMarkerOff marker;
  exchange::ExportToDbfEx(file, 2, 2, kStockItemDbfName, "skladu", "99999", DefineStockItemColumns, FillRow, StoreKey);
}

void ImportStockItemsDbf() {
  recfile::TRecordFile* file = StockItems().File;
  // Without an open item file the import ends quietly. No marker guard is needed, as reading does
  // not compute any measures.
  if (file == nullptr) return;
  exchange::ImportFromDbfEx(file, 2, kStockItemDbfName, "skladu", "99999", ReadRow, StoreKey, MergeRow,
                            DefineStockItemColumns);
}

// Returns a reference so that opening and dropping the selection can set the pointer itself. A
// null pointer means that no selection is open.
recfile::PRecordFile& StockCardsExportFile() {
  static recfile::PRecordFile file = nullptr;
  return file;
}

// The station suffix in the name keeps two stations that share a temporary folder from using the
// same selection file.
std::string StockCardsExportFileName() { return shell::GetTempFolder() + "KARTY_" + shell::StationSuffix(); }

void OpenStockCardsExportFile() { recfile::OpenWorkSelectionFile(StockCardsExportFile(), StockCardsExportFileName()); }

void CloseStockCardsExportFile() { recfile::DropWorkSelectionFile(StockCardsExportFile()); }

// Marks one item, given as five characters of store followed by the item number. Codes that are
// too short, have no numeric store or match no item are ignored without a message.
void MarkStockItemForExport(std::string_view storeAndItem) {
  recfile::TRecordFile* file = StockItems().File;
  recfile::PRecordFile& marks = StockCardsExportFile();
  if (file == nullptr || marks == nullptr || storeAndItem.size() < 5) return;
  TStockItem r{};
  // The store comes zero-padded ("00005"); the key holds it right-aligned.
  long store = 0;
  // Going through a number removes the leading zeros: 00005 becomes 5 and then four blanks and 5,
  // the form the key needs.
  if (!exchange::ParseWholeText(storeAndItem.substr(0, 5), store)) return;
  r.SKLAD = common::RightAlignNumber(std::to_string(store), 5);
  // The number must take the same form as in the stored items, or the exact search below would
  // miss it.
  r.SKLPOL = NormalizeStockItemNumber(storeAndItem.substr(5));
  std::string key;
  BuildStockItemKey(key, Bytes(r), 2);
  int32_t number = 0;
  // Marking is a toggle, so an item named by two documents would lose its mark the second time.
  // The test keeps it marked however often it is named.
  if (recfile::FindKeyExact(file, key, number, 2) && !recfile::IsRecordMarked(marks, number)) {
    // The list's sum of the marked items is no business of an export.
    auto* const afterMark = file->AfterMark;
    // The callback is taken off only for this one call and put back straight after it, so marking
    // by hand behaves as before.
    file->AfterMark = nullptr;
    recfile::ToggleRecordMark(file, number, marks);
    file->AfterMark = afterMark;
  }
  recfile::ResetEngineStatus();
}

namespace {
// The walk takes a plain function, which cannot capture variables, so the target list is passed
// through this pointer. It is set only while ExportMarkedStockItems collects and is null
// otherwise, which means two collections cannot run at once.
std::vector<std::pair<std::string, int32_t>>* g_markedOrder = nullptr;
// Keeps the sort key and record number instead of the record itself, so the list stays small; the
// records are read again when they are written.
bool CollectMarkedItem(recfile::TRecordFile* file, uint8_t* record) {
  std::string key;
  BuildStockItemKey(key, record, 2);
  g_markedOrder->emplace_back(key, file->CurrentRecord);
  return true;
}
}  // namespace

// Writes the marked items into a DBF in the given folder, which is joined directly to the file
// name and so must end with its separator. Returns false only after a DBF error, which has then
// been reported; a closed item file counts as success.
bool ExportMarkedStockItems(std::string_view folder) {
  recfile::TRecordFile* file = StockItems().File;
  recfile::TRecordFile* marks = StockCardsExportFile();
  if (file == nullptr) return true;
  // Store and item order: key 2 of each marked record.
  std::vector<std::pair<std::string, int32_t>> order;
  TStockItem r{};
  // With nothing marked the list stays empty, and a DBF with its columns but no rows is still
  // created.
  if (recfile::SelectedRecordCount(marks) > 0) {
    g_markedOrder = &order;
    recfile::ForEachSelectedRecord(marks, "", file, Bytes(r), CollectMarkedItem);
    g_markedOrder = nullptr;
  }
  recfile::ResetEngineStatus();
  // Pairs compare by key first and by record number second, which gives store and item order and a
  // fixed order for equal keys.
  std::sort(order.begin(), order.end());
  TStockMeasureMarkerOff marker;
  exchange::TDbfFile dbf(std::string(folder) + std::string(kStockItemDbfName));
  DefineStockItemColumns(dbf);
  dbf.DbfCreate();
  int32_t e = dbf.DbfTakeError();
  // The first error ends the loop, and an error from creating the file keeps it from starting.
  for (auto it = order.begin(); e == 0 && it != order.end(); ++it) {
    // A record that can no longer be read is left out and the export continues.
    if (!recfile::ReadRecordAt(file, Bytes(r), it->second)) continue;
    WriteStockItemToDbf(dbf, r);
    dbf.DbfAppendRecord();
    e = dbf.DbfTakeError();
  }
  recfile::ResetEngineStatus();
  // The file is finished even after an error, so it is not left open.
  dbf.DbfDone();
  // Finishing the file can fail too, but an earlier error is the one reported.
  if (e == 0) e = dbf.DbfTakeError();
  if (e != 0) {
    exchange::ReportExchangeError("Export souboru"_kam, kStockItemDbfName, folder, e);
    return false;
  }
  return true;
}

// Hands the stock functions to the document exchange as hooks, so this has to run before the
// exchange relies on them.
void StoreDocumentExchangeStockRoutines() {
  trade::TDocumentExchangeStockHooks& h = trade::DocumentExchangeStockHooks();
  // The null test must come first, as HasRecords is then only called with an open file.
  h.ItemsAvailable.Set([] { return StockItems().File != nullptr && recfile::HasRecords(StockItems().File); });
  h.OpenMarks.Set(OpenStockCardsExportFile);
  h.CloseMarks.Set(CloseStockCardsExportFile);
  h.MarkItem.Set(MarkStockItemForExport);
  h.ExportMarkedItems.Set(ExportMarkedStockItems);
  // An imported order line reserves (received orders) or expects (issued
  // orders) its quantity on the stock item, as an order line saved in the
  // editor does: an added line adds, a changed one replaces the old line's.
  h.OrderLineStored.Set([](int action, const invoices::TDocumentLine* line, const invoices::TDocumentLine* stored) {
    // Returning false tells the caller that no reservation was made, either for want of a line or
    // because the stock files are closed.
    if (line == nullptr || !stock::StockFilesOpen()) return false;
    const invoices::TDocumentLine none{};
    // Action 1 is passed on as an added line and any other as a changed one. Without a stored line
    // an empty one takes its place, so there is no old quantity to replace.
    trade::OrderLineReservationHook(action == 1 ? 1 : 2, *line, stored != nullptr ? *stored : none, true,
                                    trade::CurrentTradeModuleCode());
    return true;
  });
}

}  // namespace orb::stock
