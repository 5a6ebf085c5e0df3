/*
 * Turns the asset movements and the monthly depreciation of the current period into record pairs
 * in the ledger's linking file, taking accounts, signs and the kind of amount from posting rules.
 * AssetsPostingRun is the common pass: it settles pending improvements and generates disposals
 * first, may run the depreciation next, and posts last, so that the posting reads the finished
 * cards and documents. AssetDataProcessing runs it into a linking file of its own, while
 * PostFixedAssetsInMonthlyRun uses the one the ledger already has open. The passes report through
 * one shared run state, and the output goes to whatever file ledger::LinkFiles() names at that
 * moment.
 */
#include "assets/core/asset_posting.h"

#include <cmath>
#include <cstring>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_config.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "assets/core/depreciation.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "closing/core/external_accounting_output.h"
#include "closing/core/link_export.h"
#include "closing/core/monthly_processing.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"

namespace orb::assets {

namespace {

using ledger::TLinkRecord;

// An amount counts as nothing below this limit. It lies just under one hundredth, so 0.01 is
// posted even when its binary value is slightly short, while a rounding remainder such as 0.004 is
// dropped.
constexpr double kZeroAmount = 0.0095;

const std::string& Current() { return shell::Naming().UcetniObdobi; }

// A protocol line, when a report output is open to take it.
void Protocol(std::string_view line) {
  if (print::ReportOutput().file >= 0) print::WriteReportLine(line);
}

// Raises Error but not WriteFailed: the interactive processing then ends as failed and shows its
// protocol, while the monthly run carries on.
void ProtocolFailure(std::initializer_list<std::string> lines) {
  for (const std::string& l : lines) Protocol(l);
  Protocol("");
  AssetPostingRunState().Error = true;
}

std::string Trimmed(std::string_view s) { return common::TrimText(s); }

// The text padded on the right with the character to the width (cut when longer).
std::string PadWith(std::string_view text, char fill, size_t width) {
  std::string t(text.substr(0, std::min(text.size(), width)));
  // The text was cut to the width before this, so the subtraction cannot go below zero. "12"
  // filled with '0' to 5 gives "12000".
  t.append(width - t.size(), fill);
  return t;
}

// The sum runs up to and including the month, which MonthOnly relies on. The letter chooses the
// series: 'D' for tax, 'U' for accounting depreciation.
double Month(const TAssetCard& card, int month, char letter) { return AssetMonthlySum(card, month, false, letter); }
// One month is the difference of two running sums: 6000 up to June less 5000 up to May gives 1000
// for June. In month 1 it asks for the sum of month 0.
double MonthOnly(const TAssetCard& card, int month, char letter) {
  return Month(card, month, letter) - Month(card, month - 1, letter);
}

// Mixes two sources: the price and the earlier depreciation come from the document's image, the
// monthly sum from the card itself. A price of 100000 with 40000 depreciated earlier and 5000 in
// the months so far leaves 55000.
double TaxResidual(const TAssetCard& card, const TAssetCard& after, int month) {
  return after.MACELKDCEN.ToDouble() - after.MADOKPR.ToDouble() - Month(card, month, 'D');
}
double AccountingResidual(const TAssetCard& card, const TAssetCard& after, int month) {
  return after.MACELKUCEN.ToDouble() - after.MAUOKPR.ToDouble() - Month(card, month, 'U');
}
// Here both parts come from the card: 40000 from earlier and 5000 in the months so far give 45000.
double AccumulatedTax(const TAssetCard& card, int month) { return card.MADOKPR.ToDouble() + Month(card, month, 'D'); }
double AccumulatedAccounting(const TAssetCard& card, int month) {
  return card.MAUOKPR.ToDouble() + Month(card, month, 'U');
}

// The fields both kinds of posting share: the accounts, "MA+", "  9103",
// the dimensions of the source, the period and the date.
void FillCommonFields(const TAssetPostingRule& rule, const TAssetCard& source, common::TDayNumber date,
                      TLinkRecord& r) {
  ledger::ClearLinkRecord(r);
  ledger::SetLinkRecordField(r, 1, rule.SUAUMD.view());
  ledger::SetLinkRecordField(r, 2, rule.SUAUDAL.view());
  ledger::SetLinkRecordField(r, 3, "MA+");
  ledger::SetLinkRecordField(r, 4, "  9103");
  ledger::SetLinkRecordField(r, 6, source.MAZAKAZ.view());
  ledger::SetLinkRecordField(r, 7, source.MASTROJ.view());
  ledger::SetLinkRecordField(r, 8, source.MAVYKON.view());
  ledger::SetLinkRecordField(r, 9, source.MAPOZEM.view());
  ledger::SetLinkRecordField(r, 10, source.MASTREDISK.view());
  ledger::SetLinkRecordField(r, 11, source.MAOJ2.view());
  ledger::SetLinkRecordField(r, 12, source.MASTREDISK.view());
  // The zeros go behind the inventory number, not in front: "A12" becomes "A12" followed by twelve
  // zeros.
  ledger::SetLinkRecordField(r, 14, PadWith(source.MAINVCIS.view(), '0', 15));
  r.DATUM = date;
  // The posting belongs to the current period whatever the date is; the date passed in goes only
  // into DATUM and DENSPLAT.
  r.OBDOBI = uint16_t(common::PeriodNumber(Current()));
  r.DENSPLAT = common::DayNumberToShortDate(date);
}

// The rule's signs applied; false when nothing is left to post.
bool FinishAmounts(const TAssetPostingRule& rule, double amount, bool cancellation, TLinkRecord& r) {
  // The whole amount goes into MD and DAL starts at zero. The signs multiply: 500 in a cancelling
  // document becomes -500, and a rule with ZNMD 1 turns it back to 500.
  double md = amount, dal = 0;
  if (cancellation) {
    md = -md;
    dal = -dal;
  }
  if (rule.ZNMD == 1) md = -md;
  if (rule.ZNDAL == 1) dal = -dal;
  r.MD = md;
  r.DAL = dal;
  return !(std::fabs(md) < kZeroAmount && std::fabs(dal) < kZeroAmount);
}

// With no linking file open, nothing is written and no error is raised. A failed write sets both
// flags, and WriteFailed is the one that stops the monthly processing. Postings counts pairs, not
// single records.
bool Append(TLinkRecord& r) {
  recfile::TRecordFile* file = ledger::LinkFiles().File;
  if (file == nullptr || recfile::IsRecordFileClosed(file)) return false;
  if (!ledger::AppendLinkRecordPair(file, r)) {
    AssetPostingRunState().Error = AssetPostingRunState().WriteFailed = true;
    return false;
  }
  ++AssetPostingRunState().Postings;
  return true;
}

// The reading of every card record from 1: a read failure says so and ends
// the pass; a deleted slot is skipped.
template <class F>
void ForEachCardRecord(F&& visit) {
  // Card records start at 1, so the loop ends at size - 1.
  recfile::TRecordFile* cards = AssetState().File;
  const int32_t size = recfile::FileSizeInRecords(cards);
  // One buffer serves all cards: the next read overwrites it, so a visitor that changes its card
  // must store it before returning.
  TAssetCard card{};
  for (int32_t n = 1; n < size; ++n) {
    if (!recfile::ReadRecordAt(cards, reinterpret_cast<uint8_t*>(&card), n)) {
      AssetPostingRunState().Error = true;
      MessageLineHook(" Nastala chyba při čtení karet !!"_kam);
      recfile::ResetEngineStatus();
      return;
    }
    if (recfile::IsPointerSet(&card)) continue;
    visit(card, n);
  }
}

// The caller must copy asRead before it changes the card. If both were the same changed image, the
// comparison would find no difference and the change would never reach the file.
void StoreCard(const TAssetCard& asRead, const TAssetCard& card, int32_t number) {
  if (recfile::RecordImagesEqual(reinterpret_cast<const uint8_t*>(&asRead), reinterpret_cast<const uint8_t*>(&card),
                                 sizeof card))
    return;
  if (!recfile::UpdateRecord(AssetState().File, reinterpret_cast<const uint8_t*>(&asRead),
                             reinterpret_cast<const uint8_t*>(&card), number)) {
    AssetPostingRunState().Error = true;
    recfile::ResetEngineStatus();
  }
}

// A generated document of the kind for the card: a document of that kind,
// inventory number and period is rewritten with the new images, else one
// is added.
void WriteGeneratedDocument(std::string_view kind, const TAssetCard& before, const TAssetCard& after, int32_t sequence,
                            bool keepDate) {
  // Builds the document in the shared Current movement, so whatever that held before the call is
  // lost.
  TAssetMovement& m = AssetMovements().Current;
  ClearAssetMovement(m);
  m.Kind = common::RightAlignNumber(kind, 2);
  m.Type = AssetMovementKindType(m.Kind.view());
  // The 6 is the length of the text copied behind it; the two must be changed together.
  m.Reserved25[0] = 6;
  std::memcpy(&m.Reserved25[1], "     0", 6);
  BlockOfCard(before, m.Before);
  BlockOfCard(after, m.After);
  // The callers pass the card's document count plus one: a card with 4 documents gets Sequence 5
  // and Previous 4.
  m.Sequence = sequence;
  m.Previous = sequence - 1;
  recfile::TRecordFile* file = AssetMovements().File;
  std::string key;
  BuildAssetMovementKey(key, reinterpret_cast<const uint8_t*>(&m), 5);
  int32_t number = 0;
  TAssetMovement old{};
  // This lookup is what allows the run to be repeated: a second pass in the same period finds its
  // own earlier document and rewrites it instead of adding another.
  if (recfile::FindKeyExact(file, key, number, 5) &&
      recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&old), number)) {
    // Starting from the stored record keeps every field that is not set below, such as the
    // document's number.
    TAssetMovement updated = old;
    std::memcpy(updated.Before, m.Before, sizeof m.Before);
    if (keepDate) {
      // Only the amount is set again; the improvement date stays.
      TAssetCard a = CardOfBlock(updated.After);
      a.MANAVYSENO = after.MANAVYSENO;
      BlockOfCard(a, updated.After);
    } else {
      std::memcpy(updated.After, m.After, sizeof m.After);
    }
    updated.Sequence = sequence;
    updated.Previous = sequence - 1;
    if (!recfile::UpdateRecord(file, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<const uint8_t*>(&updated),
                               number)) {
      AssetPostingRunState().Error = true;
      recfile::ResetEngineStatus();
    }
    return;
  }
  // Not finding the key is the normal case for a new document, so the status the search left is
  // cleared before the record is added.
  recfile::ResetEngineStatus();
  if (!recfile::AddRecordWithKeys(file, reinterpret_cast<const uint8_t*>(&m))) {
    AssetPostingRunState().Error = true;
    recfile::ResetEngineStatus();
  }
}

// Must run before ActivateImprovement, which sets MAKCZVYSEN to zero. The pending amount is moved
// into MANAVYSENO of the after image, where amount type 4 picks it up for posting; the prices in
// that image are still the old ones.
void WriteImprovementActivationDocument(const TAssetCard& card) {
  TAssetCard after = card;
  after.MANAVYSENO = card.MAKCZVYSEN;
  after.MADZVYSENI = card.MADZVYSENI;
  WriteGeneratedDocument("91", card, after, card.MAPOCETDOK + 1, true);
}

// Both images are the same card, so amount types that subtract before from after give zero and are
// not posted.
void WriteImprovementCancellationDocument(const TAssetCard& card) {
  WriteGeneratedDocument("92", card, card, card.MAPOCETDOK + 1, false);
}

// Gives the "mm-yy" form in which the current period is kept, so the two can be compared as text:
// 5 March 2024 gives "03-24".
std::string PeriodOfDate(common::TDayNumber date) {
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d", int(m) % 100, int(y) % 100);
  return text;
}

// A document that cannot be posted is named in the protocol and the function returns, so one bad
// record does not hold up the documents after it.
void PostOneMovement(int32_t number) {
  TAssetMovement m{};
  const std::string title = std::string("[Zaúčtování pohybů majetku]"_kam);
  if (!recfile::ReadRecordAt(AssetMovements().File, reinterpret_cast<uint8_t*>(&m), number)) {
    recfile::ResetEngineStatus();
    ProtocolFailure({title, std::string("  Nelze načíst doklad pohybu : "_kam) + m.Number.str()});
    return;
  }
  TAssetCard card{}, prev{};
  int32_t cardNumber = 0;
  const TAssetCard after = CardOfBlock(m.After);
  if (!ReadMovementCard(m, card, prev, cardNumber)) {
    recfile::ResetEngineStatus();
    ProtocolFailure({title, std::string("  V matričním souboru chybí karta majetku : "_kam) + after.MAINVCIS.str()});
    return;
  }
  // A kind may borrow the rules of another kind through PostAs. Only the rule lookup uses the
  // borrowed kind; the posting's POHYB keeps the document's own. Without a kind record, the own
  // kind is used and the name stays empty.
  std::string postAs = m.Kind.str(), kindName;
  if (ReadAssetMovementKind(m.Kind.view())) {
    const TAssetMovementKind& k = AssetMovementKindRecord();
    if (!Trimmed(k.PostAs.view()).empty()) postAs = k.PostAs.str();
    kindName = k.Name.str();
  }
  // Tells whether a rule was found, not whether anything was posted: a rule that yields a zero
  // amount writes nothing and is still no error.
  const bool matched =
      ForEachMatchingPostingRule(postAs, after.MATYPMAJET, after.MASKP.view(), [&](const TAssetPostingRule& rule) {
        TLinkRecord r{};
        if (FillMovementPosting(rule, m, card, kindName, r)) Append(r);
      });
  if (!matched) {
    ProtocolFailure({title, std::string("  Druh pohybu : "_kam) + m.Kind.str(),
                     std::string("  Typ majetku : "_kam) + std::to_string(after.MATYPMAJET),
                     std::string("  SKP         : "_kam) + common::FormatByTextPicture("99-99-99", after.MASKP.view()),
                     std::string("V číselníku zaúčtování pohybu majetku chybí účetní předpis."_kam)});
  }
}

// Called for each card that is not deleted, so even a card with no depreciation this month needs a
// rule of kind 90, or it is reported as an error.
void PostCardDepreciation(const TAssetCard& card) {
  const bool matched =
      ForEachMatchingPostingRule("90", card.MATYPMAJET, card.MASKP.view(), [&](const TAssetPostingRule& rule) {
        TLinkRecord r{};
        if (FillDepreciationPosting(rule, card, r)) Append(r);
      });
  if (!matched) {
    ProtocolFailure({std::string("[Zaúčtování pohybů majetku]"_kam), std::string("  Druh pohybu : "_kam) + "90",
                     std::string("  Typ majetku : "_kam) + std::to_string(card.MATYPMAJET),
                     std::string("  SKP         : "_kam) + common::FormatByTextPicture("99-99-99", card.MASKP.view()),
                     std::string("V číselníku zaúčtování pohybu majetku chybí účetní předpis."_kam)});
  }
}

}  // namespace

// Keeps the month within 1 to 12, the range the monthly sums are asked for.
int PostingMonthOfPeriod(std::string_view period) {
  const int m = common::PeriodMonth(period);
  if (m > 12) return 12;
  if (m < 1) return 1;
  return m;
}

// The rule's TYPUCTOVAN chooses the formula. Types 12, 13 and 23 count depreciation up to the
// document's month, while the other types that use monthly sums go by the current month. With a
// document of March and June as the current month, type 12 deducts the months up to March and type
// 25 those up to May.
double MovementPostingAmount(uint8_t type, const TAssetCard& card, const TAssetCard& after, const TAssetCard& before,
                             int documentMonth, int currentMonth) {
  const int dm = documentMonth, cm = currentMonth;
  switch (type) {
    case 1: return after.MAUPORICEN.ToDouble() - before.MAUPORICEN.ToDouble();
    case 2: return after.MADPORICEN.ToDouble() - before.MADPORICEN.ToDouble();
    case 3: return after.MAUPORICEN.ToDouble() - after.MADPORICEN.ToDouble();
    case 4: return after.MANAVYSENO.ToDouble();
    case 5: return MonthOnly(card, cm, 'D');
    case 6: return MonthOnly(card, cm, 'U');
    case 7: return MonthOnly(card, cm, 'U') - MonthOnly(card, cm, 'D');
    case 8: return after.MACELKUCEN.ToDouble();
    case 9: return after.MACELKDCEN.ToDouble();
    case 10: return after.MACELKUCEN.ToDouble() - after.MACELKDCEN.ToDouble();
    case 11: return after.MAVYSTCENA.ToDouble();
    case 12: return TaxResidual(card, after, dm);
    case 13: return AccountingResidual(card, after, dm);
    case 14: return AccumulatedTax(card, cm);
    case 15: return AccumulatedAccounting(card, cm);
    case 16: return AccumulatedTax(card, cm) - AccumulatedAccounting(card, cm);
    case 17: return AccumulatedAccounting(card, cm) - AccumulatedTax(card, cm);
    // Types 18 to 21 repeat 14 to 17 as they stood one month earlier.
    case 18: return AccumulatedTax(card, cm - 1);
    case 19: return AccumulatedAccounting(card, cm - 1);
    case 20: return AccumulatedTax(card, cm - 1) - AccumulatedAccounting(card, cm - 1);
    case 21: return AccumulatedAccounting(card, cm - 1) - AccumulatedTax(card, cm - 1);
    case 22: return after.MADOKPR.ToDouble() - before.MADOKPR.ToDouble();
    case 23: return AccountingResidual(card, after, dm) - TaxResidual(card, after, dm);
    case 24: return AccountingResidual(card, after, cm - 1);
    case 25: return TaxResidual(card, after, cm - 1);
    // An unknown type gives zero, which FinishAmounts then rejects, so nothing is posted for it.
    default: return 0;
  }
}

// Only types 5 to 7 can be worked out without a document, since they read nothing but the card's
// monthly sums. That is why the card can stand in for both images.
double DepreciationPostingAmount(uint8_t type, const TAssetCard& card, int currentMonth) {
  if (type < 5 || type > 7) return 0;
  return MovementPostingAmount(type, card, card, card, currentMonth, currentMonth);
}

bool FillMovementPosting(const TAssetPostingRule& rule, const TAssetMovement& m, const TAssetCard& card,
                         std::string_view kindName, TLinkRecord& r) {
  // Type 0 means that the rule posts nothing. The rule still counts as matched, so no missing rule
  // is reported.
  if (rule.TYPUCTOVAN == 0) return false;
  const TAssetCard after = CardOfBlock(m.After), before = CardOfBlock(m.Before);
  // The dimensions come from the document's after image, so the posting follows the state the
  // document recorded even if the card has changed since.
  FillCommonFields(rule, after, after.MADPORIZEN, r);
  const std::string invoice = m.Invoice.str();
  // Takes characters 5 to 10 of the invoice number: "2024001234" gives "001234". A number of four
  // characters or fewer gives an empty text, which the padding below turns into six blanks.
  std::string shortInvoice = invoice.size() > 4 ? invoice.substr(4, 6) : std::string();
  while (!shortInvoice.empty() && shortInvoice.back() == ' ') shortInvoice.pop_back();
  ledger::SetLinkRecordField(r, 5, std::string(6 - shortInvoice.size(), ' ') + shortInvoice);
  r.POHYB = uint8_t(AssetMovementKindValue(m.Kind.view()));
  ledger::SetLinkRecordField(
      r, 15,
      PadWith(Trimmed(kindName) + ", " + Trimmed(card.MAINVCIS.view()) + ", " + Trimmed(card.MANAZEV.view()), ' ', 50));
  ledger::SetLinkRecordField(r, 17, common::RightAlignNumber(invoice, 10));
  const double amount = MovementPostingAmount(rule.TYPUCTOVAN, card, after, before,
                                              PostingMonthOfPeriod(m.Period.view()), PostingMonthOfPeriod(Current()));
  // Documents that cancel a receipt or a disposal use the same formulas as other documents; only
  // the sign is reversed.
  const bool cancellation = m.Type == mtReceiptCancel || m.Type == mtDisposalCancel;
  return FinishAmounts(rule, amount, cancellation, r);
}

// There is no document behind a depreciation posting, so both number fields carry a right-aligned
// 0 and the date is the card's MADODPISU.
bool FillDepreciationPosting(const TAssetPostingRule& rule, const TAssetCard& card, TLinkRecord& r) {
  if (rule.TYPUCTOVAN == 0) return false;
  FillCommonFields(rule, card, card.MADODPISU, r);
  ledger::SetLinkRecordField(r, 5, "     0");
  r.POHYB = 90;
  ledger::SetLinkRecordField(
      r, 15,
      PadWith(std::string("Odpis, "_kam) + Trimmed(card.MAINVCIS.view()) + ", " + Trimmed(card.MANAZEV.view()), ' ',
              50));
  ledger::SetLinkRecordField(r, 17, "         0");
  return FinishAmounts(rule, DepreciationPostingAmount(rule.TYPUCTOVAN, card, PostingMonthOfPeriod(Current())), false,
                       r);
}

// One object for the whole program. AssetsPostingRun does not clear it, so the caller has to set
// the flags first or it would report the errors of an earlier run.
TAssetPostingRun& AssetPostingRunState() {
  static TAssetPostingRun s;
  return s;
}

void PostAssetMovements() {
  recfile::TRecordFile* file = AssetMovements().File;
  if (file == nullptr) return;
  progress::Open("Zaúčtování pohybů majetku"_kam);
  const std::string code = common::PeriodCodeText(Current());
  // The search starts at number 0 padded with blanks, which sort before digits, so it lands on the
  // period's lowest document number.
  std::string key = code + "     0";
  int32_t number = 0;
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(file), 0));
  uint32_t done = 0;
  bool found = recfile::SearchKeyAtLeast(file, key, number, 2);
  // The search returns the next higher key even when it belongs to another period, so the period
  // code is tested on each round, the first included.
  while (found && key.compare(0, 2, code) == 0 && key <= code + "999999") {
    progress::Step(done, total);
    PostOneMovement(number);
    found = recfile::NextKeyEntry(file, key, number, 2);
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

void PostAssetDepreciation() {
  if (AssetState().File == nullptr) return;
  progress::Open("Zaúčtování odpisů majetku"_kam);
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::FileSizeInRecords(AssetState().File) - 1, 0));
  uint32_t done = 0;
  ForEachCardRecord([&](TAssetCard& card, int32_t) {
    progress::Step(done, total);
    PostCardDepreciation(card);
  });
  progress::Close();
}

// The amount is added to both prices, and the result becomes the base as well as the total: prices
// of 100000 and 90000 with 50000 pending become 150000 and 140000. Clearing the pending amount
// makes a repeated call add nothing.
void ActivateImprovement(TAssetCard& card) {
  const double pending = card.MAKCZVYSEN.ToDouble();
  card.MACELKDCEN = card.MADPORICEN.ToDouble() + pending;
  card.MACELKUCEN = card.MAUPORICEN.ToDouble() + pending;
  card.MADPORICEN = card.MACELKDCEN;
  card.MAUPORICEN = card.MACELKUCEN;
  card.MAKCZVYSEN = 0.0;
  // DPOSZ takes precedence as the improvement date; MADPRVZVYS is used only when it is zero.
  card.MADZVYSENI = card.DPOSZ != 0 ? card.DPOSZ : card.MADPRVZVYS;
  card.AZ = 1;
}

void CancelPendingImprovement(TAssetCard& card) {
  card.MAKCZVYSEN = 0.0;
  card.AZ = 0;
}

// Has three outcomes. With a limit of 40000, a pending 45000, or exactly 40000, is activated; a
// pending 25000 stays untouched from January to November and is cancelled in December, or earlier
// once the card has a disposal date.
void DecideTechnicalImprovement(TAssetCard& card) {
  const TAssetPeriodSettings& s = AssetPeriodSettings();
  const double threshold = card.MATYPMAJET == 1 ? s.MinPriceIntangible.ToDouble() : s.MinPriceTangible.ToDouble();
  const double pending = card.MAKCZVYSEN.ToDouble();
  // A card with AZ set takes this branch whatever the amount, so later additions below the limit
  // are activated too. With nothing pending, no document is written.
  if (pending >= threshold || card.AZ != 0) {
    if (pending != 0) WriteImprovementActivationDocument(card);
    ActivateImprovement(card);
  } else if (pending != 0 && (common::PeriodMonth(Current()) == 12 || (card.MADVYRAZEN != 0 && card.MAZRUSEN == 0))) {
    // Only a pending amount is cancelled: a run repeated after the
    // cancellation finds nothing pending and leaves its "92" document as it
    // was written.
    WriteImprovementCancellationDocument(card);
    // Comes after the document, whose images have to show the amount that was pending.
    CancelPendingImprovement(card);
  }
}

void SettleTechnicalImprovements() {
  progress::Open("Výpočet technického zhodnocení"_kam);
  ForEachCardRecord([](TAssetCard& card, int32_t number) {
    const TAssetCard asRead = card;
    // Cancelled cards are left alone, as are cards with neither MANAVYSENO nor AZ; whether an
    // amount is still pending is decided only in the next call.
    if (card.MAZRUSEN != 0 || (card.MANAVYSENO.ToDouble() == 0 && card.AZ == 0)) return;
    DecideTechnicalImprovement(card);
    StoreCard(asRead, card, number);
  });
  progress::Close();
}

void GenerateSuccessorDisposals() {
  const common::TDayNumber transfer = AssetPeriodSettings().SuccessorTransferDate;
  // Runs only in the period that contains the transfer date; a zero date switches the generation
  // off.
  if (transfer == 0 || PeriodOfDate(transfer) != Current()) return;
  recfile::TRecordFile* file = AssetMovements().File;
  std::string key = "65      ";
  int32_t number = 0;
  // Only the kind is compared, so a single "65" document in any period means the disposals count
  // as generated and no card is touched.
  if (recfile::SearchKeyAtLeast(file, key, number, 3) && key.compare(0, 2, "65") == 0) return;
  recfile::ResetEngineStatus();
  progress::Open("Generace dokladů vyřazení pro nástupnickou organizaci"_kam);
  ForEachCardRecord([&](TAssetCard& card, int32_t n) {
    if (card.MAZRUSEN != 0) return;
    const TAssetCard asRead = card;
    TAssetCard after = card;
    after.MADVYRAZEN = transfer;
    after.MADUVODVYR = "99";
    // The raised count serves as the document's sequence and is stored in the card, so the two
    // agree.
    after.MAPOCETDOK = card.MAPOCETDOK + 1;
    WriteGeneratedDocument("65", asRead, after, after.MAPOCETDOK, false);
    card = after;
    StoreCard(asRead, card, n);
  });
  progress::Close();
}

// Copies the records one at a time with the single append, because the stored file already holds
// both halves of each pair. An unreadable record is skipped without an error; only a failed write
// is marked.
void CopyStoredAssetLinkFile(recfile::TRecordFile* source, recfile::TRecordFile* target) {
  TAssetPostingRun& run = AssetPostingRunState();
  // The mark of an interrupted copy is the monthly processing's, which
  // clears it when it starts.
  bool& interrupted = closing::MonthlyRun().ProcessingInterrupted;
  if (interrupted || source == nullptr || target == nullptr) return;
  const int32_t size = recfile::FileSizeInRecords(source);
  TLinkRecord r{};
  for (int32_t n = 1; n < size; ++n) {
    if (progress::Interrupted()) {
      interrupted = true;
      return;
    }
    if (!recfile::ReadRecordAt(source, ledger::LinkBytes(r), n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (recfile::IsPointerSet(&r)) continue;
    if (!ledger::AppendLinkRecord(target, r)) run.Error = run.WriteFailed = true;
  }
}

bool AssetsPostingRun(bool monthProcessing, bool recalculate) {
  TAssetPostingRun& run = AssetPostingRunState();
  // A closed period is not calculated again in the monthly run: the postings stored earlier are
  // copied, and cards and documents stay as they were. If the stored file cannot be opened,
  // nothing is added and the run does not fail for it.
  if (monthProcessing && AssetPeriodClosed()) {
    recfile::PRecordFile stored = nullptr;
    if (ledger::OpenLinkFile(stored, ledger::lfFixedAssets)) {
      CopyStoredAssetLinkFile(stored, ledger::LinkFiles().File);
      ledger::CloseLinkFile(stored);
    } else {
      recfile::ResetEngineStatus();
    }
    return !run.Error;
  }
  if (!OpenAssetState(0, false, 0)) {
    run.Error = true;
    return false;
  }
  OpenAssetList(TAssetListId::TaxGroups);
  OpenAssetList(TAssetListId::Plans);
  OpenAssetMovements();
  OpenAssetMovementKinds();
  // Both steps change cards and write documents, so they come before the depreciation and before
  // PostAssetMovements, which then posts the new documents in the same run.
  SettleTechnicalImprovements();
  GenerateSuccessorDisposals();
  if (monthProcessing || recalculate) {
    if (!DepreciationRun(AssetState().File).ran) run.Error = true;
    if (monthProcessing) {
      // Only with the period's snapshot present does the monthly run mark the state as updated and
      // remove the closed flag.
      if (shell::FileExists(AssetPeriodSnapshotName() + ".DAT")) {
        WriteAssetUpdateFlag();
        DeleteAssetClosedFlag();
      }
    } else {
      WriteAssetUpdateFlag();
    }
  }
  PostAssetMovements();
  PostAssetDepreciation();
  CloseAssetMovementKinds();
  CloseAssetMovements();
  CloseAssetList(TAssetListId::Plans);
  CloseAssetList(TAssetListId::TaxGroups);
  CloseAssetState();
  return !run.Error;
}

bool AssetDataProcessing(bool reportClosedPeriod, bool writeErrorProtocol, bool exportLinkFiles, bool recalculate) {
  TAssetPostingRun& run = AssetPostingRunState();
  // Starts as failed, so each early return, and a linking file that cannot be created, counts as
  // an error. Only the opened file clears the flag.
  run.Error = true;
  run.Postings = 0;
  if (AssetPeriodClosed() && reportClosedPeriod) {
    AssetClosedPeriodLock();
    return false;
  }
  const std::string protocol = shell::GetErrorProtocolName();
  if (writeErrorProtocol) {
    print::ResetReportOutput();
    print::ReportOutput().ReportFileName = protocol;
    // OpenReportOutput returns true on failure, so this leaves before any linking file is touched.
    if (print::OpenReportOutput(ledger::PrintProcessingProtocolHeader)) return false;
  }
  ledger::TLinkFilesState& lf = ledger::LinkFiles();
  // Append writes to LinkFiles().File, so the file and the month type are swapped for the run and
  // put back afterwards; otherwise later postings would go to a file that is already closed.
  const recfile::PRecordFile previous = lf.File;
  const uint8_t previousMonthType = ledger::CurrentMonthType();
  recfile::PRecordFile assetLinks = nullptr;
  if (ledger::CreateAndOpenLinkFile(assetLinks, ledger::lfFixedAssets)) {
    run.Error = false;
    lf.File = assetLinks;
    ledger::SetCurrentMonthType(30);
    // The result is not needed here, since the same outcome stays in run.Error.
    AssetsPostingRun(false, recalculate);
    ledger::CloseLinkFile(assetLinks);
    lf.File = previous;
    ledger::SetCurrentMonthType(previousMonthType);
  } else {
    recfile::ResetEngineStatus();
  }
  if (exportLinkFiles && shell::InstallationRecord().VystupniSoubor == closing::eoDaxoLink)
    closing::ExportLinkFiles(closing::lxsFixedAssets * 3 + closing::lxDaxo);
  if (writeErrorProtocol) {
    print::CloseReportOutput();
    // The protocol is kept and shown only after an error; otherwise it is deleted.
    if (run.Error) recfile::ViewReportHook(protocol);
    else platform::DeleteFile(protocol);
  }
  return !run.Error;
}

// The folder itself is the switch: without it the monthly run has no assets to post and reports
// success.
bool UnitKeepsFixedAssets() { return shell::FolderExists(shell::ExpandPath("\\MAJ")); }

bool PostFixedAssetsInMonthlyRun() {
  TAssetPostingRun& run = AssetPostingRunState();
  run.Error = run.WriteFailed = false;
  if (!UnitKeepsFixedAssets()) {
    WriteProgramLogLine(std::string("Zaúčtování majetku - bez evidence majetku: nic k zaúčtování"_kam));
    return true;
  }
  // The settings must be loaded before the run, which takes the improvement limits and the
  // transfer date from them.
  ReadAssetPeriodSettings();
  ReadAssetConfiguration();
  AssetsPostingRun(true, false);
  // Missing documents, cards or rules are in the run's protocol; only a
  // linking file that could not be written stops the monthly processing.
  return !run.WriteFailed;
}

}  // namespace orb::assets
