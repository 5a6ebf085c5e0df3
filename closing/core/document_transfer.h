// The transfer of the month's source documents into the period's accounting
// linking file: every posting becomes a linking record and its mirror, the
// program-generated postings (exchange-rate differences) are listed in the
// processing protocol, and every problem found is a protocol line that
// raises the run's error flag while the transfer goes on.
//
// The accounting and cash documents are transferred here. The received and
// issued invoices and the bank documents are transferred by their own
// modules, which the monthly run (runs/) calls.
//
// The caller (the monthly run) opens the global linking file, the source
// files and the protocol (the report output) beforehand.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "ledger/core/accounting_documents.h"
#include "records/ledger/link_record.h"
#include "recfile/record_file.h"

namespace orb::closing {

// The run flags of the monthly processing that the transfers set.
struct TProcessingRunFlags {
  bool ProcessingErrors = false;
  // The counter and total of the run's progress window "Spojovací soubor",
  // stepped per transferred line while that window is on top.
  uint32_t ProgressCounter = 0;
  uint32_t ProgressTotal = 0;
};
TProcessingRunFlags& ProcessingRun();
void ResetProcessingRun();

// The side of a payment and the kind of its exchange-rate difference.
enum TPaymentSide : uint8_t { psDebit = 0, psCredit = 1 };
enum TDifferenceKind : uint8_t { dkNone = 0, dkGain = 1, dkLoss = 2 };
struct TExchangeDifference {
  TDifferenceKind Kind = dkNone;
  TPaymentSide Side = psDebit;
  double Amount = 0;
};

// A text field of a linking record, cut or filled with blanks.
using ledger::PutLinkText;

// The title of the protocol listing of exchange-rate differences.
std::string ExchangeDifferenceTitle();

// The listing of generated postings starts with its heading again.
void ResetListedPairHeading();
// Appends the global record and its mirror to the global linking file and
// lists the posting under the title (the heading first after a reset).
bool AppendListedPair(std::string_view title);
// The pairs of one exchange-rate difference: `base` holds the document,
// invoice, date and dimension fields; a the line's account, gain and loss
// the source's difference accounts. Nothing for dkNone or a zero amount.
void WriteExchangeDifference(const TExchangeDifference& d, const ledger::TLinkRecord& base, std::string_view a,
                             std::string_view gain, std::string_view loss);
// The same pairs with their own type letter, transfer account and texts
// (the gain, the loss and the transfer between the two).
struct TDifferencePairTexts {
  char TypeLetter = 'K';
  std::string Transfer;
  std::string Gain, Loss, Move;
};
void WriteExchangeDifferencePairs(const TExchangeDifference& d, const ledger::TLinkRecord& base, std::string_view a,
                                  std::string_view gain, std::string_view loss, const TDifferencePairTexts& texts);

// The protocol section of a source: an empty line and the emphasised title
// (also the progress window's second line); at the end the count of the
// documents handed to the per-document step.
void BeginSourceSection(std::string_view title);
void EndSourceSection(int32_t count);
// One document done: the progress counter of "Spojovací soubor" steps.
void StepSourceProgress();
// The live records of a source's header file in record order, each read
// into `image` and handed to `transfer` with its record number, which
// answers false when the document's processed mark could not be written
// (`take` first says whether the record is the run's, e.g. of its period).
// Escape in the progress window stops the walk. The count of documents
// transferred; false when stopped or a mark failed. With inRuns the headers
// are read a run of slots at a time (TRecordRunReader): for a transfer that
// writes no header of the file but the one handed to it.
bool WalkSourceHeaders(recfile::TRecordFile* file, uint8_t* image, const std::function<bool()>& take,
                       const std::function<bool(int32_t number)>& transfer, int32_t& count, bool inRuns = false);
// The foreign amounts of an invoice's pieces: each home amount divided by
// the rate and rounded to hundredths; the piece that settles the remainder
// takes the difference to the invoice's foreign total as well.
struct TForeignAmountRun {
  bool On = false;
  double Rate = 0, Total = 0, Written = 0;
  double Next(double homeAmount, bool settleRemainder);
};

// The five dimension fields of a linking record.
void PutLinkDimensions(ledger::TLinkRecord& r, std::string_view centre, std::string_view performance,
                       std::string_view machine, std::string_view plot, std::string_view order);
// A protocol line of a document's problem; raises the run's error flag.
void WriteSourceError(std::string_view line);

// The reverse-charge memo pairs of a document: for each non-zero VAT amount
// (reduced and basic rate) a pair on the reverse-charge VAT account of the
// rate, both sides, with the VAT as MD and the text of the memo posting.
// `base` holds the type, document, invoice, variable symbol and dates.
void WriteReverseChargePairs(const ledger::TLinkRecord& base, double reducedVat, double basicVat);

// Replaces a withdrawn currency code by its successor (invoice kind 1
// received, 2 issued); problems are protocol lines with the error flag.
void ConvertInvoiceCurrency(std::string& code, std::string_view invoiceNumber, uint8_t invoiceKind);

// RoundToHundredthsIfOn of a line's amount, those the rounding leaves as
// they are (as stored amounts mostly come) told without it.
void RoundLineAmount(TReal48& x);

// The exchange-rate difference of a saved document's payment from its
// exchange record (the first line supplies the values when the lines pay
// invoices).
TExchangeDifference DocumentPaymentDifference(const ledger::TAccountingDocumentHeader& h,
                                              const ledger::TAccountingDocumentLine& first);

// The transfers; false only when a processed mark could not be written or
// the user stopped the source (Escape in the progress window).
bool TransferAccountingDocuments();

// What the transfers need of the modules above.
struct TTransferHooks {
  // The currency and period ("MM-RR") of an invoice of the kind (1 the
  // received invoices, 2 the issued ones), stored by the trade documents'
  // start-up, which answer both kinds; default: no invoice found, the code
  // stays.
  THook<bool(std::string_view invoiceNumber, uint8_t kind, std::string& currency, std::string& period)>
      FindInvoiceCurrency;
  // The two reverse-charge VAT accounts (reduced and basic rate) valid on
  // the period's first day. Default: none, and a program-log line.
  THook<bool(std::string& reduced, std::string& basic)> ReverseChargeVatAccounts;
  TTransferHooks();
};
extern TTransferHooks TransferHooks;
void ResetTransferHooks();

}  // namespace orb::closing
