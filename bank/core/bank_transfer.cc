/*
 * Turns the lines of each bank statement into pairs of the linking file. TransferBankDocuments
 * walks the headers, and TransferStatement writes for every usable line the account pair, then its
 * exchange-rate difference, then for a foreign-currency statement a currency pair, per line or
 * once for the net sum. A line that is missing or has no account is reported and skipped while the
 * others go on. The pairs are built in the one shared record of the link files, so each must be
 * filled and appended before the next is begun.
 */
#include "bank/core/bank_transfer.h"

#include <string>
#include <string_view>

#include "bank/core/bank_documents.h"
#include "bank/core/exchange_differences.h"
#include "base/kamenicky.h"
#include "closing/core/document_transfer.h"
#include "ledger/core/link_files.h"
#include "records/ledger/link_record.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::bank {

namespace {

using ledger::TLinkRecord;

using closing::PutLinkText;

const std::string& Title() {
  static const std::string t("[Bankovní doklady]"_kam);
  return t;
}

void DocumentError(const TBankDocumentHeader& h, std::string_view what, int line) {
  closing::WriteSourceError(std::string(" - doklad : ") + common::TrimText(h.DOKLAD.view()) + std::string(what) +
                            std::to_string(line));
}

// The fields the pairs of a line share: type, document, invoice, text,
// variable symbol and dates; with the dimensions when asked.
TLinkRecord LineBase(const TBankDocumentHeader& h, const TBankDocumentLine& l, bool dimensions) {
  // Starts from a cleared record, so accounts, amounts and currency fields keep their cleared
  // state until the caller fills them in.
  TLinkRecord r;
  ledger::ClearLinkRecord(r);
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  r.OBDOBI = uint16_t(common::PeriodNumber(common::PeriodSettings.ucetniObdobi));
  PutLinkText(r.TYP, std::string{ir.DocKindLetters[2], ir.PlaceOfEntryCode, '+'});
  PutLinkText(r.DOKLAD, h.DOKLAD.view());
  PutLinkText(r.FAKTURA, l.FAKTURA.view());
  PutLinkText(r.TEXT, common::TrimText(h.NAZEVUCTU.view()) + ", " + common::TrimText(l.TEXTUHR.view()));
  PutLinkText(r.VARSYMBOL, l.VARSYMBOL.view());
  // The payment day fills both DATUM and, in short form, DENSPLAT; the date of issue comes from
  // the statement header.
  r.DATUM = l.DATUHRADY.Get();
  r.DENSPLAT = common::DayNumberToShortDate(l.DATUHRADY.Get());
  r.DATUM_VYST = h.DATZUST.Get();
  if (dimensions) {
    closing::PutLinkDimensions(r, l.CISSTRED.view(), l.CISVYKON.view(), l.CISSTROJ.view(), l.CISPOZEM.view(),
                               l.CISZAKAZ.view());
    PutLinkText(r.OJ2, l.OJ2.view());
  }
  return r;
}

// The line's pair: the bank account against the line's account, on the
// side of the line's direction.
void WriteLinePair(const TBankDocumentHeader& h, const TBankDocumentLine& l) {
  TLinkRecord& r = ledger::LinkFiles().Record;
  r = LineBase(h, l, true);
  PutLinkText(r.SUAU_R, h.SUAU.view());
  PutLinkText(r.SUAU_S, l.SUAU.view());
  const bool out = l.STRANA == 1;
  // A line paying out carries its amount negative, and the sign is turned for posting: STRANA 1
  // with CASTKA -500 gives MD 0 and DAL 500, any other side with 500 gives MD 500 and DAL 0.
  r.MD = out ? 0.0 : double(l.CASTKA);
  r.DAL = out ? -double(l.CASTKA) : 0.0;
  // A line with a zero rate leaves the currency fields cleared. Otherwise the code is passed
  // through the conversion first, and what it holds afterwards is both stored and tested; a home
  // code keeps its code and rate but gets no currency amounts.
  if (double(l.KURZMENY3) != 0) {
    std::string code = h.KODMENY.str();
    closing::ConvertInvoiceCurrency(code, l.FAKTURA.view(), l.DRUHUHRADY);
    TStr<3> c(code);
    r.CM_KOD = code;
    r.CM_KURZ = double(l.KURZMENY3);
    if (common::IsForeignCurrency(c)) {
      if (out) r.CM_DAL = -double(l.CASTKACM);
      else r.CM_MADATI = double(l.CASTKACM);
    }
  }
  ledger::AppendLinkRecordPair(ledger::LinkFiles().File, r);
}

// The exchange-rate difference of the line's payment of an invoice.
void WriteLineDifference(const TBankDocumentHeader& h, const TBankDocumentLine& l) {
  TExchangeDifferenceRecord x;
  ComputeExchangeRateDifference(x, h, l);
  // Only results 1 (gain) and 2 (loss) are posted; any other leaves the linking file as it is.
  if (x.Result != 1 && x.Result != 2) return;
  const closing::TExchangeDifference d{x.Result == 1 ? closing::dkGain : closing::dkLoss,
                                       x.Side == 1 ? closing::psCredit : closing::psDebit, x.KR};
  closing::WriteExchangeDifference(d, LineBase(h, l, true), l.SUAU.view(), l.KRSUAUZISK.view(), l.KRSUAUZTRA.view());
}

// The currency pair of a foreign-currency statement on its two currency
// accounts; nothing for zero amounts.
void WriteCurrencyPair(const TBankDocumentHeader& h, const TBankDocumentLine& l, double md, double dal) {
  if (md == 0 && dal == 0) return;
  TLinkRecord& r = ledger::LinkFiles().Record;
  // No dimensions go on a currency pair; for a summed statement l is just its last usable line.
  r = LineBase(h, l, false);
  PutLinkText(r.SUAU_R, h.CISUCETX1.view());
  PutLinkText(r.SUAU_S, h.CISUCETX2.view());
  r.MD = md;
  r.DAL = dal;
  closing::AppendListedPair(closing::ExchangeDifferenceTitle());
}

bool MarkProcessed(const TBankDocumentHeader& h, int32_t number) {
  // With the option off, or after errors in the run, the header stays unmarked and the result is
  // still true; false is kept for an update that failed.
  if (!shell::InstallationRecord().InsUlozPriznakZprac || closing::ProcessingRun().ProcessingErrors) return true;
  TBankDocumentHeader stamped = h;
  stamped.CISUZA = 255;
  stamped.DATUZA = common::WorkingDate();
  NormalizeBankDocumentHeader(stamped);
  // The update takes the header as it was read beside the stamped one, which is why the stamp goes
  // on a copy and h stays unchanged.
  if (recfile::UpdateRecord(GetBankContext().HeaderFile, reinterpret_cast<const uint8_t*>(&h),
                            reinterpret_cast<const uint8_t*>(&stamped), number))
    return true;
  recfile::ResetEngineStatus();
  return false;
}

bool TransferStatement(const TBankDocumentHeader& h, int32_t number) {
  // A statement flagged as foreign but kept at rate 1 gets no currency pairs.
  const bool foreign = h.CIZIMENA != 0 && double(h.KURZMENY) != 1;
  const bool summed = shell::InstallationRecord().InsSumObratyCM != 0;
  double sum = 0;
  TBankDocumentLine lastLine{};
  bool anyLine = false;
  for (int i = 1; i <= int(h.POCETVET.Get()); ++i) {
    TBankDocumentLine l{};
    if (!ReadBankLine(h, i, l)) {
      DocumentError(h, std::string(", chybí řádek : "_kam), i);
      continue;
    }
    if (common::IsBlankOrZero(common::TrimText(l.SUAU.view()))) {
      DocumentError(h, std::string(", chybí <SuAuB> v řádku : "_kam), i);
      continue;
    }
    WriteLinePair(h, l);
    WriteLineDifference(h, l);
    if (!foreign) continue;
    // The line's amount in the statement currency on the side of its
    // direction; summed, the lines paying out count against the others.
    const bool out = l.STRANA == 1;
    const double amount = out ? -double(l.CASTKACM) : double(l.CASTKACM);
    if (summed) {
      // Paying-out lines lower the sum: 100 received and -30 paid out make amounts of 100 and 30,
      // and the sum ends at 70.
      sum += out ? -amount : amount;
      // The summed pair still needs a document, text and dates, and takes them from the last line
      // that was posted.
      lastLine = l;
      anyLine = true;
    } else {
      WriteCurrencyPair(h, l, out ? 0.0 : amount, out ? amount : 0.0);
    }
  }
  if (foreign && summed && anyLine) {
    // Rounding before the test of the sign turns a binary remainder of lines that cancel out into
    // zero, which WriteCurrencyPair then drops.
    common::RoundToHundredths(sum);
    // The net goes on one side only: 70 gives MD 70, -30 gives DAL 30.
    WriteCurrencyPair(h, lastLine, sum > 0 ? sum : 0.0, sum < 0 ? -sum : 0.0);
  }
  return MarkProcessed(h, number);
}

}  // namespace

bool TransferBankDocuments() {
  closing::BeginSourceSection(Title());
  closing::ResetListedPairHeading();
  const TBankFilesScope files;
  // The walk reads each header into this buffer and the callback sees it by reference, so h has to
  // outlive the walk.
  TBankDocumentHeader h{};
  int32_t count = 0;
  // Bank files that do not open count as a source without statements: the walk is left out, count
  // stays 0 and the result is true.
  const bool ok = !files.ok() || closing::WalkSourceHeaders(
                                     GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h), nullptr,
                                     [&](int32_t n) {
                                       const bool marked = TransferStatement(h, n);
                                       closing::StepSourceProgress();
                                       return marked;
                                     },
                                     count);
  closing::EndSourceSection(count);
  return ok;
}

}  // namespace orb::bank
