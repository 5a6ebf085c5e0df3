// What the asset card browser and the movement document entry compute: the
// list lines and headers of the state browser in its ten orders, its text
// filter, the deletion test of a card and the zeroing of a month, the
// division of a card by a split or separation, the reactions of the entry
// to a changed field, the residual values of a document and the checks a
// document must pass before it is applied to its card.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/assets/asset_card.h"
#include "records/assets/asset_code_lists.h"
#include "records/assets/asset_movements.h"

namespace orb::assets {

// ---- The state browser -------------------------------------------------------------

// The list line of a card in sort order 1 .. 10 (any other as 1) and the
// column header of the order.
std::string AssetStateLine(const TAssetCard& card, int order);
std::string AssetStateHeader(int order);
// The classification "99-99-99" of a six-digit SKP, and the six digits of
// an entry field's text in that picture (a text without the dashes as it is).
std::string SkpPictureText(std::string_view skp);
std::string SkpFromPictureText(std::string_view text);
// Whether the filter text (upper case) occurs in one of the card's texts.
bool AssetCardMatchesText(const TAssetCard& card, std::string_view upperText);
// Whether the filter text (upper case) occurs in one of the movement
// document's texts: its number, kind, name, invoice, date (long picture),
// inventory number, period, accounting acquisition price and closing date
// (short picture), the card's texts those of its after image.
bool AssetMovementMatchesText(const TAssetMovement& m, std::string_view upperText);
// The browser frame's summary of the marked cards.
std::string AssetSelectionText(int32_t count, double sum);
// Why the card may not be deleted (the warning's text, titled "Zrušení
// zakázáno !"); empty when it may. The annual depreciation archive is looked
// at when it is open.
std::string AssetCardDeletionRefusal(const TAssetCard& card);
// The accounting and tax depreciation of the month set to 0 unless the card
// is retired; true when the card changed.
bool ZeroMonthDepreciation(TAssetCard& card, int month);

// ---- The card view ------------------------------------------------------------------

// The header and the line of the card's history: its movement documents
// (view 0) or its annual depreciation records (view 1).
std::string CardHistoryHeader(int view);
std::string CardMovementLine(const TAssetMovement& m, const TAssetCard& card);
std::string CardArchiveLine(const uint8_t* annualRecord);
// Line n (1 based) of the card's history in the view, read by the card's
// inventory number and n (the movement table or the archive open); blank
// when the record is missing.
std::string CardHistoryRow(const TAssetCard& card, int view, int n);

// ---- Split and separation ------------------------------------------------------------

// The dialog's values: index 0 the source card, 1 .. 3 the resulting cards.
struct TSplitValues {
  double price[4] = {};     // accounting total (0: the source's acquisition price)
  double taxPrice[4] = {};  // tax total
  double ratio[4] = {};     // percentages (0: their sum)
  double startAccounting[4] = {};
  double startTax[4] = {};
  double yearAccounting[4] = {};
  double yearTax[4] = {};
  double residualAccounting[4] = {};
  double residualTax[4] = {};
};
// The source card's values (prices, starts of the year, depreciation to the
// month and residuals) and the prices of the document's cards 1 and 2.
void StartSplitValues(TSplitValues& v, const TAssetCard& source, const TAssetMovement& m, int month);
void SplitRatiosFromPrices(TSplitValues& v);
void SplitPricesFromRatios(TSplitValues& v);
void SplitShares(TSplitValues& v);
// The prices of the cards written into the document.
void StoreSplitPrices(const TSplitValues& v, TAssetMovement& m);
// The checks of the dialog's save: the field of the first failure (text its
// message) or -1.
int CheckSplitCards(const TAssetMovement& m, std::string& text);

// ---- The movement entry ----------------------------------------------------------------

// The month of a document's period: 13 and 14 count as 12, 0 as 1.
int MovementPeriodMonth(const TAssetMovement& m);
// The residual values of the after block at the document's month, with the
// card's monthly depreciation.
double MovementAccountingResidual(const TAssetMovement& m, const TAssetCard& card);
double MovementTaxResidual(const TAssetMovement& m, const TAssetCard& card);

// Fields of the entry screen the reactions and checks name.
enum TMovementField : uint8_t {
  mfKind = 2,
  mfNumber = 4,
  mfDate = 5,
  mfInvoice = 6,
  mfInventory = 8,
  mfSkp = 9,
  mfCzcc = 11,
  mfGroup = 12,
  mfName = 14,
  mfAcquired = 15,
  mfInUse = 16,
  mfPrice = 17,
  mfTaxPrice = 18,
  mfIncrease = 19,
  mfIncreaseDate = 21,
  mfTotal = 23,
  mfTaxTotal = 24,
  mfDisposalDate = 25,
  mfDisposalPrice = 27,
  mfAccountingType = 28,
  mfAccountingYears = 33,
  mfAccountingStart = 34,
  mfTaxType = 37,
  mfTaxYears = 42,
  mfTaxStart = 43,
  mfCostCentre = 46,
  mfPerformance = 47,
  mfMachine = 48,
  mfOj2 = 49,
  mfOrder = 50,
  mfPlot = 51,
  mfYearMade = 55
};

// The reaction of the document to a changed field by its movement type:
// the prices of a receipt, the dates and years of depreciation.
void ReactToMovementField(TAssetMovement& m, int field, bool suppressed);
// The document's after block from the card chosen by its inventory number,
// by the movement type (a receipt: the dates of a new card).
void TakeCardIntoMovement(TAssetMovement& m, const TAssetCard& card, bool cardExists);

// The outcome of the save checks: number 0 when the document passed; 33
// with noRule when no posting rule takes it (the entry then offers the
// rules); otherwise the check's number, the field and its text (title
// "Chyba při ukládání" unless title says otherwise).
struct TMovementCheck {
  int number = 0;
  int field = -1;
  std::string text, title;
  bool noRule = false;
  bool information = false;  // an information, not a warning
};
// The checks in their order; the corrections of checks 17, 18, 30 and 31
// stay in the document.
TMovementCheck CheckMovementDocument(TAssetMovement& m, const TAssetCard& card);

// After a save that passed: with an increase of depreciation of 10, 15 or
// 20 percent, a year of manufacture other than the year of acquisition is
// told (number 1 on the field of the year, title "Chyba při ukládání"); it
// does not undo the save. Number 0 otherwise.
TMovementCheck CheckMovementYearMade(const TAssetMovement& m);

// The immediate check of a field of the document entry when it is left
// (the levels Začátečník and Pokročilý): a text to show (a warning, or an
// information when information is set), with number 1 when the field is
// not left (the command that left it is cancelled). changed: the field's
// value was changed by the edit. Field 4 (the number) is the entry's check
// over the movement table.
TMovementCheck CheckMovementField(const TAssetMovement& m, int field, bool changed);
// The price checks of the fields 17 and 18 (title "Účetní pořizovací cena"
// with the word "Účetní", or "Daňová pořizovací cena" and "Daňová"): the
// minimum price of the asset kind (an information) when the price was
// changed, the configuration checks acquisition prices and the document has
// no increase date; a zero price with the check on; a negative price
// always. Each cancels the command (number 1).
TMovementCheck CheckMovementPrice(const TAssetMovement& m, std::string_view title, std::string_view word, double price,
                                  bool changed);
// After the SKP (field 9) or a changed CZ-CC (11) of a receipt or a
// document of the change family: the depreciation group and the CZ-CC (or
// the SKP) from the classification record; after a changed SKP the four
// accounts are those the posting rules give for the SKP, overwriting the
// old ones.
void TakeClassificationIntoMovement(TAssetMovement& m, int field, bool changed, const TProductClassification& c);
// The classification record of a CZ-CC code (the open classification, key
// 5): the one with the SKP given, else the first of the code. False when the
// code has none.
bool ClassificationOfCzcc(std::string_view czcc, std::string_view skp, TProductClassification& c);

// After the movement list: the state file MA_M<MMRR> of the current period,
// created empty with the card layout when it is missing and the first
// document's period is not later than the current one. A file that cannot
// be created ends the program with kAssetStateHaltCode.
void CreatePeriodStateFileIfMissing();

}  // namespace orb::assets
