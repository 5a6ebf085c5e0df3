// The customer price corrections CENIKSML: one 114-byte record per
// customer and item, stock item, store, price group or everything, with
// five unique indexes; the customer's price computed from a correction, the
// lookup a document line takes its surcharges from, the texts documents
// print, the list with its form and the dBASE exchange through CENIKSML.DBF.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "base/real48.h"
#include "records/partners/list_state.h"
#include "recfile/record_file.h"
#include "records/partners/price_corrections.h"

namespace orb::partners {

// What the form shows beside a correction.
struct TPriceCorrectionDisplay {
  std::string itemName;      // 32
  std::string customerName;  // 38
  double basePrice = 0, customerPrice = 0, surchargePercent = 0, surchargeAmount = 0, sellingPrice = 0;
};

struct TPriceCorrectionState : TListState<TPriceCorrectionRecord> {
  TPriceCorrectionDisplay Display;
};
TPriceCorrectionState& PriceCorrections();

void NormalizePriceCorrectionRecord(TPriceCorrectionRecord& r);
void BuildPriceCorrectionKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribePriceCorrectionKeys(recfile::TKeyDescriptors& keys);
bool ConvertPriceCorrectionRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
void SetupPriceCorrectionFile(recfile::PRecordFile& file);

// Opens CENIKSML of the working folder; a failed open ends with 501.
void OpenPriceCorrectionFile();
void ClosePriceCorrectionFile();
bool IsPriceCorrectionFileOpen();

void NewPriceCorrectionRecord();

// The customer's price: base × (1 + correction % / 100) + correction Kč.
double CustomerPrice(double basePrice, double percent, double amount);
// The correction Kč that makes the customer price what was typed.
double CorrectionAmountFor(double customerPrice, double basePrice, double percent);

// The display of the work record (names and prices from the customer, the
// price-list item or the stock item); an item clears the store and the
// stock item of the record.
void LoadPriceCorrectionDisplay();

// The scope rules of the form: which fields are protected.
struct TPriceCorrectionProtection {
  bool item = false, storeAndStockItem = false, priceGroup = false, amounts = false, changeFlagAndAlias = false;
};
TPriceCorrectionProtection PriceCorrectionProtection(const TPriceCorrectionRecord& r);

// A document line's surcharges after the customer's corrections: the exact
// correction gives its % and Kč; a correction of the line's store, or of the
// customer for the stock item's price group (or everything), gives its % and
// sets the Kč to 0. A correction without "Upravit cenu" changes nothing.
// True when the line changed.
struct TDocumentLinePrice {
  std::string customer, item, store, stockItem;
  int32_t stockPriceGroup = 0;  // the price group of the line's stock item
  double surchargePercent = 0, surchargeAmount = 0;
};
bool ApplyPriceCorrection(TDocumentLinePrice& line);

// The alias (20) and the note (35) of the customer's correction for a store
// and stock item; blanks when there is none or the file is closed.
std::string GetPriceCorrectionText20(std::string_view customer, std::string_view store, std::string_view stockItem);
std::string GetPriceCorrectionText35(std::string_view customer, std::string_view store, std::string_view stockItem);

// The list: rows and headings by key, the frame text of the marks.
std::string PriceCorrectionRow(const TPriceCorrectionRecord& r, int key);
std::string PriceCorrectionHeader(int key);
std::string MarkedRecordsFrameText(int32_t count);
// Whether a customer number lies in the account-set syntax of the select
// filter ("0..999999" when empty).
bool CustomerInFilter(std::string_view filter, std::string_view customer);

void ExportPriceCorrectionsDbf(recfile::TRecordFile* file);
void ImportPriceCorrectionsDbf(recfile::TRecordFile* file);

bool BrowsePriceCorrections(recfile::TRecordFile* file, bool selectMode);
// The form " Cenové korekce " over the open file: below the list's rows
// (pane) or centred.
void OpenPriceCorrectionForm(recfile::TRecordFile* table, bool paneMode);
// The check of a save: refused with a warning while the customer is empty.
bool PriceCorrectionSaveAllowed(const TPriceCorrectionRecord& r);

}  // namespace orb::partners
