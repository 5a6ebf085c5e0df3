/*
 * Keeps the price corrections agreed with customers, each for a price-list item, a stock item, a
 * store or a price group, and applies them to document lines. PriceCorrections() holds the one
 * work record and its display values; the lookups, the row printing and the form share it, so a
 * lookup replaces what it held. Records must pass through NormalizePriceCorrectionRecord before a
 * key is built from them, because the keys are plain joins of fixed-width parts.
 * SetupPriceCorrectionFile hands the key, conversion, print and dBASE routines to the list file,
 * and ApplyPriceCorrection needs that file open.
 */
#include "partners/core/price_corrections.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "partners/core/customers.h"
#include "partners/core/price_list.h"
#include "records/stock/stock_item.h"
#include "recfile/key_encoders.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

const TPriceCorrectionRecord& Rec(const uint8_t* p) { return RecordAt<TPriceCorrectionRecord>(p); }

std::string Code(std::string_view text, int width) { return StoredCode(text, width); }
std::string KeyStockItem(const TPriceCorrectionRecord& r) { return StockItemKeyText(r.SklPol.view()); }

// The picture allows two decimals and thousands separators; the same form serves prices and the
// surcharge percentage, so the report columns stay equally wide.
std::string Amount(double x) { return common::FormatRealByPicture("##,###,###.##", "", x); }

}  // namespace

TPriceCorrectionState& PriceCorrections() {
  static TPriceCorrectionState s;
  return s;
}

// Brings the text fields to their stored widths: 6 for customer and item, 5 for the store, 20 for
// the alias and 35 for the note. A code left at another width would shift the parts behind it in
// the joined keys, and the lookup would miss the record.
void NormalizePriceCorrectionRecord(TPriceCorrectionRecord& r) {
  r.CisOdber = Code(r.CisOdber.view(), 6);
  r.CisPol = Code(r.CisPol.view(), 6);
  r.Sklad = Code(r.Sklad.view(), 5);
  r.SklPol = StoredStockItem(r.SklPol.view());
  r.AliasSklPo = Pad(r.AliasSklPo.view(), 20);
  r.Poznamka = Pad(r.Poznamka.view(), 35);
}

// All keys join the same five parts and differ in their order, so the leading part decides the
// sorting: item, stock item, store, customer or price group. Expects a normalised record, as
// nothing is padded here apart from the stock item's own key text.
void BuildPriceCorrectionKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TPriceCorrectionRecord& r = Rec(record);
  const std::string item = r.CisPol.str(), customer = r.CisOdber.str(), store = r.Sklad.str();
  const std::string stock = KeyStockItem(r), group = recfile::LongKey(r.CenSkZas);
  switch (keyNumber) {
    case 1: result = item + store + stock + customer + group; break;
    case 2: result = stock + store + item + customer + group; break;
    case 3: result = store + stock + item + customer + group; break;
    case 4: result = customer + item + store + stock + group; break;
    // A correction without a price group gets an empty key 5, so the order by group has content
    // just for the group corrections.
    case 5: result = r.CenSkZas != 0 ? group + customer + item + store + stock : std::string(); break;
    default: result.clear(); break;
  }
}

void DescribePriceCorrectionKeys(recfile::TKeyDescriptors& keys) {
  // The length 36 must equal the joined parts: item 6, store 5 and customer 6 make 17, which
  // leaves 19 for the stock item and the encoded price group. Changing a width in the normaliser
  // or the key builder means changing it here too.
  for (int k = 1; k <= 5; ++k) keys[k] = {36, 0, uint8_t(k <= 3 ? 1 : 0), 0};
}

bool ConvertPriceCorrectionRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // The stored length is kept before the copy routine receives the variable, because the test for
  // the change flag below needs the length of the old image.
  const uint16_t stored = length;
  if (!codelists::CopyListRecord(oldImage, newImage, length, kPriceCorrectionRecordLength)) return false;
  TPriceCorrectionRecord& r = *reinterpret_cast<TPriceCorrectionRecord*>(newImage);
  // Blank codes become zero, the form in which FindCorrection asks for "no store" and "no stock
  // item"; a blank would give a different key.
  if (common::TrimText(r.Sklad.view()).empty()) r.Sklad = "    0";
  if (common::TrimText(r.SklPol.view()).empty()) r.SklPol = StoredStockItem("0");
  // Images from before the change flag carry no value for it. They get 1, since 0 would make
  // ApplyPriceCorrection leave the line's price alone.
  if (stored < kPriceCorrectionLengthBeforeChangeFlag) r.UpravCenu = 1;
  NormalizePriceCorrectionRecord(r);
  return true;
}

// The column order for each key must follow PriceCorrectionRow, which has the same cases; a column
// moved in one has to be moved in the other.
std::string PriceCorrectionHeader(int key) {
  const std::string stock = StockItemColumnHeading();
  const std::string tail(" KOREKCE   Základ.cena  Odběrat.cena Sleva-Přirážka "_kam);
  const std::string fromName = std::string("POPIS             ") + " " + "CS" + " " + std::string("ODBĚRA"_kam) + " " +
                               std::string("NÁZEV ODBĚRATELE  "_kam) + " " + tail;
  switch (key) {
    case 2: return " " + stock + " " + "SKLAD" + " " + std::string(" CENÍK"_kam) + fromName;
    case 3: return " SKLAD " + stock + " " + std::string(" CENÍK"_kam) + fromName;
    case 4:
      return std::string(" ODBĚRA  CENÍK SKLAD "_kam) + stock + " " + "POPIS             " + " " + "CS" + " " +
             std::string("NÁZEV ODBĚRATELE  "_kam) + " " + tail;
    case 5: return std::string(" CS ODBĚRA NÁZEV ODBĚRATELE         KOREKCE POZNÁMKA"_kam) + std::string(30, ' ');
    default: return std::string("  CENÍK SKLAD "_kam) + stock + " " + fromName;
  }
}

// LoadPriceCorrectionDisplay works on the shared state, so the row is put there for the
// computation and the previous record and display are restored afterwards. The restoring comes
// before r is read again, so r may be the work record itself and still prints its own codes.
std::string PriceCorrectionRow(const TPriceCorrectionRecord& r, int key) {
  TPriceCorrectionState& s = PriceCorrections();
  const TPriceCorrectionRecord kept = s.Record;
  const TPriceCorrectionDisplay keptDisplay = s.Display;
  s.Record = r;
  LoadPriceCorrectionDisplay();
  const TPriceCorrectionDisplay d = s.Display;
  s.Record = kept;
  s.Display = keptDisplay;
  const std::string itemName = Cut(Pad(d.itemName, 20), 18), customerName = Cut(Pad(d.customerName, 20), 18);
  const std::string group = common::FormatIntegerByPicture("##", "", r.CenSkZas);
  const std::string stock = KeyStockItem(r);
  const std::string tail = " " + common::FormatRealByPicture("#####.##", "", r.CKorekce) + " " + Amount(d.basePrice) +
                           " " + Amount(d.customerPrice) + "  " + Amount(r.Prirazka);
  switch (key) {
    case 2:
      return " " + stock + " " + r.Sklad.str() + " " + r.CisPol.str() + " " + itemName + " " + group + " " +
             r.CisOdber.str() + " " + customerName + tail;
    case 3:
      return " " + r.Sklad.str() + " " + stock + " " + r.CisPol.str() + " " + itemName + " " + group + " " +
             r.CisOdber.str() + " " + customerName + tail;
    case 4:
      return " " + r.CisOdber.str() + " " + r.CisPol.str() + " " + r.Sklad.str() + " " + stock + " " + itemName + " " +
             group + " " + customerName + tail;
    case 5:
      return " " + group + " " + r.CisOdber.str() + " " + customerName + " " + Amount(r.Prirazka) + " " +
             r.Poznamka.str();
    default:
      return " " + r.CisPol.str() + " " + r.Sklad.str() + " " + stock + " " + itemName + " " + group + " " +
             r.CisOdber.str() + " " + customerName + tail;
  }
}

// Completes the Czech plural: 1 gives "věta", 2 to 4 give "věty", and 0 or 5 and more give "vět"
// with a space, which keeps the text equally long. For example 3 ends in "y" and 22 in a space.
std::string MarkedRecordsFrameText(int32_t count) {
  const std::string ending = count == 1 ? "a" : count >= 2 && count <= 4 ? "y" : " ";
  return std::string(" Vybráno : "_kam) + Pad(std::to_string(count), 4) + std::string(" vět"_kam) + ending;
}

bool CustomerInFilter(std::string_view filter, std::string_view customer) {
  std::string set = common::TrimText(filter);
  // An emptied filter stands for every customer number of six digits.
  if (set.empty()) set = "0..999999";
  return codelists::AccountInSetExpression(common::TrimText(customer), set);
}

namespace {

void PrintHeader() {
  common::PrintPageHeaderWide("CENOVÉ KOREKCE"_kam, "", "");
  const recfile::TRecordFile* f = PriceCorrections().File;
  // Header and lines both take the file's current key, and both fall back to key 1 without a file,
  // so the headings stay above their columns.
  common::WriteReportTitleLine(PriceCorrectionHeader(f != nullptr ? f->CurrentKey : 1));
}

bool PrintLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(PriceCorrectionRow(Rec(record), file != nullptr ? file->CurrentKey : 1));
  return true;
}

}  // namespace

void SetupPriceCorrectionFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c = PriceFileSetup<PriceCorrections, MarkedRecordsFrameText>(
      "Cenové korekce"_kam, shell::GetWorkingFolderBackslash() + "CENIKSML", 1, kPriceCorrectionKeyCount,
      kPriceCorrectionRecordLength, kPriceCorrectionAccessCommand);
  c.keyBuilder = BuildPriceCorrectionKey;
  c.describeKeys = DescribePriceCorrectionKeys;
  c.convert = ConvertPriceCorrectionRecord;
  c.printHeader = PrintHeader;
  c.printLine = PrintLine;
  c.dbfImport = ImportPriceCorrectionsDbf;
  c.dbfExport = ExportPriceCorrectionsDbf;
  codelists::SetupCodeListFile(file, c);
}

void OpenPriceCorrectionFile() {
  TPriceCorrectionState& s = PriceCorrections();
  // The display values are cleared on opening and again on closing, so prices computed for an
  // earlier record do not linger.
  s.Display = TPriceCorrectionDisplay{};
  OpenListFile<TPriceCorrectionRecord>(s, SetupPriceCorrectionFile);
}

void ClosePriceCorrectionFile() {
  CloseListFile<TPriceCorrectionRecord>(PriceCorrections());
  PriceCorrections().Display = TPriceCorrectionDisplay{};
}

bool IsPriceCorrectionFileOpen() { return IsListFileOpen<TPriceCorrectionRecord>(PriceCorrections()); }

// Starts an empty correction with zero codes instead of blanks, matching what the lookups search
// for, and with price changes allowed. The customer stays zero, so PriceCorrectionSaveAllowed
// refuses the record until one is entered.
void NewPriceCorrectionRecord() {
  TPriceCorrectionState& s = PriceCorrections();
  s.Record = TPriceCorrectionRecord{};
  s.Display = TPriceCorrectionDisplay{};
  s.Record.CisPol = "0";
  s.Record.CisOdber = "0";
  s.Record.Sklad = "    0";
  s.Record.SklPol = StoredStockItem("0");
  s.Record.UpravCenu = 1;
  NormalizePriceCorrectionRecord(s.Record);
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

// The percentage is applied first and the fixed amount added after it: base 200, 10 percent and 5
// give 200 * 1.1 + 5 = 225. A negative percentage is a discount: -10 gives 185.
double CustomerPrice(double basePrice, double percent, double amount) {
  return basePrice * (1 + percent / 100) + amount;
}

// The inverse of CustomerPrice for a wanted final price: 225 on base 200 with 10 percent gives 225
// - 220 = 5. The result is negative when the wanted price lies below the price after the
// percentage.
double CorrectionAmountFor(double customerPrice, double basePrice, double percent) {
  return customerPrice - basePrice * (1 + percent / 100);
}

// Fills the display from the work record. A zero or blank item number means a stock item, looked
// up by store and number; otherwise the price list is used. The display is built in a fresh local
// value and stored at the end, so nothing remains from the previous record.
void LoadPriceCorrectionDisplay() {
  TPriceCorrectionState& s = PriceCorrections();
  TPriceCorrectionRecord& r = s.Record;
  TPriceCorrectionDisplay d;
  d.customerName = Pad(common::TrimText(GetCustomerName(r.CisOdber.view())), 38);
  bool found = false;
  if (common::IsBlankOrZero(r.CisPol.view())) {
    TStockItemInfo info;
    if (ReadStockItem(r.Sklad.view(), r.SklPol.view(), info)) {
      found = true;
      d.itemName = info.name;
      d.basePrice = info.basePrice;
      d.surchargePercent = info.surchargePercent;
      d.surchargeAmount = info.surchargeAmount;
      d.sellingPrice = info.sellingPrice;
    }
  } else {
    // A price-list item excludes a stock item, so store and stock item are reset in the work
    // record itself, not just on the display. Callers that must keep the record have to save it
    // first, as PriceCorrectionRow does.
    r.SklPol = StoredStockItem("0");
    r.Sklad = "    0";
    const bool open = IsPriceListFileOpen();
    // With the price list closed the item counts as not found: the name stays blank.
    if (open && ReadPriceListItem(r.CisPol.view())) {
      const TPriceListRecord& item = PriceList().Record;
      found = true;
      d.itemName = item.NazCenik.str();
      d.basePrice = item.JednCena;
      d.surchargePercent = item.OdbytovaPr;
      d.surchargeAmount = item.KcPrirazky;
      d.sellingPrice = PriceListSellingPriceUnrounded(item);
    }
  }
  if (!found) d.itemName.clear();
  d.itemName = Pad(Cut(d.itemName, 32), 32);
  // Uses the correction's own percentage and amount, not the item's surcharge, which is loaded for
  // display alone. If no item was found, the base price is zero and the result is just the
  // correction amount.
  d.customerPrice = CustomerPrice(d.basePrice, r.Prirazka, r.CKorekce);
  s.Display = d;
}

// Keeps the three kinds of correction apart: once an item, a store or stock item, or a price group
// is filled in, the fields of the other kinds are protected. With item 12, for instance, store,
// stock item and group are locked while the item stays open. The amounts are also locked when the
// change flag is 0.
TPriceCorrectionProtection PriceCorrectionProtection(const TPriceCorrectionRecord& r) {
  TPriceCorrectionProtection p;
  const bool group = r.CenSkZas > 0;
  const bool item = !common::IsBlankOrZero(r.CisPol.view());
  const bool store = !common::IsBlankOrZero(r.Sklad.view()), stock = !common::IsBlankOrZero(r.SklPol.view());
  p.item = store || stock || group;
  p.storeAndStockItem = item || group;
  p.priceGroup = item || store || stock;
  p.amounts = r.UpravCenu == 0 || group;
  p.changeFlagAndAlias = group;
  return p;
}

bool PriceCorrectionSaveAllowed(const TPriceCorrectionRecord& r) {
  if (!common::IsBlankOrZero(r.CisOdber.view())) return true;
  WarningHook(BoxedLineHook("Chyba") + std::string("Číslo odběratele musí být různé do nuly."_kam));
  return false;
}

// ---- Document lines -----------------------------------------------------------

namespace {

// The correction of the given parts read into the file's work record.
bool FindCorrection(std::string_view item, std::string_view store, std::string_view stock, std::string_view customer,
                    int32_t group) {
  TPriceCorrectionState& s = PriceCorrections();
  // The parts are normalised before the search so that they match the stored widths; a caller can
  // therefore pass a short "0" for any code. Key 1 contains all five parts, so the whole
  // combination has to agree.
  return LookUpIntoBuffer<TPriceCorrectionRecord>(s, 1, [&](TPriceCorrectionRecord& r) {
    r.CisPol = item;
    r.Sklad = store;
    r.SklPol = stock;
    r.CisOdber = customer;
    r.CenSkZas = group;
    NormalizePriceCorrectionRecord(r);
  });
}

}  // namespace

// Searches from the specific to the general and takes the first correction found. For item 0,
// store 3, stock item X, customer 25 and group 7 it tries the exact combination, then customer 25
// with store 3, then customer 25 with group 7. False means the line was left unchanged.
bool ApplyPriceCorrection(TDocumentLinePrice& line) {
  if (!IsPriceCorrectionFileOpen()) return false;
  // A reference, not a copy: each successful lookup below reads its correction into this same
  // record.
  const TPriceCorrectionRecord& c = PriceCorrections().Record;
  if (FindCorrection(line.item, line.store, line.stockItem, line.customer, 0)) {
    // A found correction with the flag at 0 ends the search; the general corrections are not
    // tried, so it can exempt one item from a customer's overall discount.
    if (c.UpravCenu == 0) return false;
    line.surchargePercent = c.Prirazka;
    line.surchargeAmount = c.CKorekce;
    return true;
  }
  // Without an open stock file the group counts as 0, and the last lookup then asks for the
  // customer's correction with all other parts zero.
  const int32_t group = stock::StockItemFileIsOpen() ? line.stockPriceGroup : 0;
  if (!FindCorrection("0", line.store, "0", line.customer, 0) && !FindCorrection("0", "0", "0", line.customer, group))
    return false;
  if (c.UpravCenu == 0) return false;
  line.surchargePercent = c.Prirazka;
  // General corrections contribute a percentage alone; a fixed amount already on the line is
  // replaced by zero.
  line.surchargeAmount = 0;
  return true;
}

// Returns the customer's alias for a stock item, or 20 spaces when the file is closed or nothing
// matches, so columns keep their width. The change flag is not consulted: a correction that leaves
// prices alone still supplies its alias. The lookup replaces the work record.
std::string GetPriceCorrectionText20(std::string_view customer, std::string_view store, std::string_view stockItem) {
  if (!IsPriceCorrectionFileOpen() || !FindCorrection("0", store, stockItem, customer, 0)) return std::string(20, ' ');
  return Pad(PriceCorrections().Record.AliasSklPo.view(), 20);
}

// Works like GetPriceCorrectionText20, but returns the note in 35 characters.
std::string GetPriceCorrectionText35(std::string_view customer, std::string_view store, std::string_view stockItem) {
  if (!IsPriceCorrectionFileOpen() || !FindCorrection("0", store, stockItem, customer, 0)) return std::string(35, ' ');
  return Pad(PriceCorrections().Record.Poznamka.view(), 35);
}

// ---- dBASE exchange -----------------------------------------------------------

namespace {
// Export and import share this definition. The numeric widths and decimals must agree with the
// RealToDecimalText calls in the export, such as 11 and 4 for the amount.
void DefinePriceCorrectionDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISODBER", 'N', 6, 0);
  dbf.DbfAddField("CISPOL", 'N', 6, 0);
  dbf.DbfAddField("CKOREKCE", 'N', 11, 4);
  dbf.DbfAddField("SKLAD", 'N', 5, 0);
  dbf.DbfAddField("SKLPOL", 'C', 15, 0);
  dbf.DbfAddField("PRIRAZKA", 'N', 11, 4);
  dbf.DbfAddField("ALIASSKLPO", 'C', 20, 0);
  dbf.DbfAddField("UPRAVCENU", 'L', 1, 0);
  dbf.DbfAddField("POZNAMKA", 'C', 35, 0);
  dbf.DbfAddField("CENSKZAS", 'N', 3, 0);
}
}  // namespace

void ExportPriceCorrectionsDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbfEx(
      file, 4, 4, "CENIKSML.DBF", "odběratele"_kam, "999999", DefinePriceCorrectionDbfFields,
      [](exchange::TDbfFile& dbf, const uint8_t* record) {
        const TPriceCorrectionRecord& r = Rec(record);
        dbf.DbfSetFieldText("CISODBER", r.CisOdber.view());
        dbf.DbfSetFieldText("CISPOL", r.CisPol.view());
        dbf.DbfSetFieldText("CKOREKCE", common::RealToDecimalText(r.CKorekce, 11, 4));
        dbf.DbfSetFieldText("SKLAD", r.Sklad.view());
        dbf.DbfSetFieldText("SKLPOL", r.SklPol.view());
        dbf.DbfSetFieldText("PRIRAZKA", common::RealToDecimalText(r.Prirazka, 11, 4));
        dbf.DbfSetFieldText("ALIASSKLPO", r.AliasSklPo.view());
        dbf.DbfSetFieldText("UPRAVCENU", r.UpravCenu != 0 ? "T" : "F");
        dbf.DbfSetFieldText("POZNAMKA", r.Poznamka.view());
        dbf.DbfSetFieldText("CENSKZAS", common::RealToDecimalText(r.CenSkZas, 3, 0));
      },
      [](const uint8_t* record, std::string& text) { text = Rec(record).CisOdber.str(); });
}

void ImportPriceCorrectionsDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbfEx(
      file, 4, "CENIKSML.DBF", "odběratele"_kam, "999999",
      [](exchange::TDbfFile& dbf, uint8_t* record) {
        TPriceCorrectionRecord& r = *reinterpret_cast<TPriceCorrectionRecord*>(record);
        const auto text = [&](std::string_view f) { return dbf.DbfGetFieldText(f); };
        r.CisOdber = common::TrimText(text("CISODBER"));
        r.CisPol = common::TrimText(text("CISPOL"));
        r.CKorekce = common::TextToReal(common::TrimText(text("CKOREKCE")));
        r.Sklad = common::TrimText(text("SKLAD"));
        r.SklPol = common::TrimText(text("SKLPOL"));
        r.Prirazka = common::TextToReal(common::TrimText(text("PRIRAZKA")));
        r.AliasSklPo = text("ALIASSKLPO");
        // Just "T" sets the flag; an empty field or another letter gives 0, and such a correction
        // does not change prices.
        r.UpravCenu = common::TrimText(text("UPRAVCENU")) == "T" ? 1 : 0;
        r.Poznamka = text("POZNAMKA");
        r.CenSkZas = common::TextToLongInt(text("CENSKZAS"));
        // The codes were trimmed above, so they must be brought back to their stored widths before
        // keys are built from the imported record.
        NormalizePriceCorrectionRecord(r);
      },
      [](const uint8_t* record, std::string& text) { text = Rec(record).CisOdber.str(); }, nullptr,
      DefinePriceCorrectionDbfFields);
}

}  // namespace orb::partners
