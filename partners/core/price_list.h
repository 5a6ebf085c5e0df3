// The invoicing price list CENIKFA: one 276-byte record per item with its
// three indexes, the stored form every save passes through, the conversion
// of older records, the four prices computed from an item, the change of
// VAT rates over the whole file, the dBASE exchange through CENIK.DBF, the
// item check document editors attach to their item fields, and the hooks to
// the VAT settings and the stock services the list uses.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "codelists/core/code_list.h"
#include "records/partners/list_state.h"
#include "recfile/record_file.h"
#include "records/partners/price_list.h"

namespace orb::partners {

using TPriceListState = TListState<TPriceListRecord>;
// Record is the work record (the current item, read by other modules after
// a lookup); Saved the old image while editing.
TPriceListState& PriceList();

// ---- Services of other subsystems --------------------------------------------

// The VAT settings selected now (a document's, the period's): true when the
// rate is one of them; otherwise message says which rates are allowed.
extern THook<bool(double rate, std::string& message)> CheckVatRateAllowed;
// The same against the settings valid on the working date, selected for the
// check alone (nothing need have loaded them first) and the previous
// selection given back.
extern THook<bool(double rate, std::string& message)> CheckWorkingDateVatRate;
// The zero-VAT type window " Typ pro nulové DPH " beside the type field
// while it is current, opened with the current code; true when a code was
// chosen into code (the invoices' window only describes the types: the
// field steps through them). ReleaseZeroVatType closes the window when the
// field is left.
extern THook<bool(uint8_t& code)> PickZeroVatType;
extern THook<void()> ReleaseZeroVatType;
// The text of a zero-VAT type code in the given width; a step of +1 or -1
// (Space, "+", "-" in the field) first moves the code to the next or the
// previous type offered. Default: the number, not stepped.
extern THook<std::string(uint8_t& code, int step, int width)> ZeroVatTypeText;

// What the price list and its neighbours read of a stock item.
struct TStockItemInfo {
  std::string name;
  std::string store;
  double basePrice = 0, surchargePercent = 0, surchargeAmount = 0, sellingPrice = 0;
  int32_t priceGroup = 0;
};
// A stock item of a store (by the item alone, its first store, when the
// store is blank); false when there is none or the stock-item file is not
// open.
bool ReadStockItem(std::string_view store, std::string_view item, TStockItemInfo& info);
// The rate-change dialog ("Původní sazba :", "Nová sazba    :"); false when
// it was cancelled.
extern THook<bool(double& oldRate, double& newRate)> AskVatRateChange;
// The stock-item heading of the price corrections' list column: "POLOŽKA"
// padded to the mask's length (LenMaskSklPol, 7 to 20), as the stock lists
// head their item-number column.
std::string StockItemColumnHeading();
void ResetPriceListHooks();
// The picture of the price corrections' stock-item field: the item-number
// mask of the stock settings, or a field of the item length without one.
std::string StockItemColumnPicture();

// The configured length of stored stock-item numbers in keys (1..15).
int StockItemKeyLength();
// A stock-item number in its stored form, "0" when blank.
std::string StoredStockItem(std::string_view item);

// A code of digits right-aligned in its width, "0" when blank or zero.
std::string StoredCode(std::string_view text, int width);
// A stored stock-item number in the width of the keys.
std::string StockItemKeyText(std::string_view item);

// The set-up the three price files share: title, file name, keys, record
// length and conversion, the count of marked records kept in the state that
// State() returns (shown on the list's frame as FrameText gives it), and the
// access command.
template <auto State, auto FrameText>
void CountPriceFileMarks(bool marked) {
  State().MarkCount += marked ? 1 : -1;
  codelists::ShowBrowseFrameInfo(State().File, FrameText(State().MarkCount), State().MarkCount > 0);
}
template <auto State>
void ResetPriceFileMarks() {
  State().MarkCount = 0;
}
template <auto State, auto FrameText>
codelists::TCodeListSetup PriceFileSetup(std::string_view title, std::string fileName, uint16_t order, uint16_t keys,
                                         uint16_t length, uint16_t access) {
  codelists::TCodeListSetup c;
  c.title = std::string(title);
  c.fileName = std::move(fileName);
  c.initialOrder = order;
  c.keyCount = keys;
  c.recordLength = length;
  c.markCounter = CountPriceFileMarks<State, FrameText>;
  c.markCounterReset = ResetPriceFileMarks<State>;
  c.accessCommand = access;
  return c;
}

// ---- Records ------------------------------------------------------------------

void NormalizePriceListRecord(TPriceListRecord& r);
void BuildPriceListKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribePriceListKeys(recfile::TKeyDescriptors& keys);
bool ConvertPriceListRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void SetupPriceListFile(recfile::PRecordFile& file);

// Opens CENIKFA; a file that cannot be opened ends the program with 503.
void OpenPriceListFile();
void ClosePriceListFile();
bool IsPriceListFileOpen();

// A cleared work record with every code "0" and the next free item number.
void NewPriceListRecord();

// Reads an item by number into the work record; false when there is none.
bool ReadPriceListItem(std::string_view number);

// ---- Prices (rounded to hundredths, half up) ----------------------------------

double RoundPrice(double x);
double PriceListSellingPrice(const TPriceListRecord& r);
double PriceListTotalSurcharge(const TPriceListRecord& r);
double PriceListPriceWithVat(const TPriceListRecord& r);
double PriceListVatAmount(const TPriceListRecord& r);
// The unrounded selling price of the form's price lines.
double PriceListSellingPriceUnrounded(const TPriceListRecord& r);
// Two rates are the same rate when they agree to the hundredth.
bool SameVatRate(double a, double b);

// ---- The special function and the exchange ------------------------------------

// Every live item whose rate is oldRate gets newRate; the count changed.
int32_t ReplacePriceListVatRate(recfile::TRecordFile* file, double oldRate, double newRate);
// "Změna sazeb DPH": the dialog, the walk with its progress, the report.
void ChangePriceListVatRates(recfile::TRecordFile* file);
void ExportPriceListDbf(recfile::TRecordFile* file);
void ImportPriceListDbf(recfile::TRecordFile* file);
// The low bits of an imported number for a byte field, after it is clamped
// to the field's range.
uint8_t ClampToByte(int32_t value);

// ---- Screens ------------------------------------------------------------------

// The fields the item form hides for a record: the zero-VAT type unless the
// rate is 0; base price, both surcharges, customs tariff and stock item of a
// sum discount.
struct TPriceListVisibility {
  bool zeroVatType = false;
  bool prices = true;
};
TPriceListVisibility PriceListFieldVisibility(const TPriceListRecord& r);

// The report over the price list (the list's print).
void RunPriceListReport(recfile::TRecordFile* file);

}  // namespace orb::partners
