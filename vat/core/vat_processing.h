// The VAT processing of commands 290 and 297: for every month (or quarter)
// of a range the regular return of the period is filled from the period's
// received invoices, issued invoices and accounting and cash documents,
// computed and stored, and every document taken is marked VAT-processed;
// the second generation also writes the VAT report file behind the cells
// and may check the last return against it. The cancelling mode clears the
// marks of the range and stamps the returns with a cancellation date. With
// SoucetPriz on a processing run ends with the annual settlement: the
// summary return of the year and, after December, the settlement of the
// deduction coefficient and the next year's advance coefficient.
//
// The run works within a VAT-return command: the settings and the return
// file of its generation are loaded (LoadVatReturn...Settings).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "recfile/record_file.h"
#include "records/vat/vat_return.h"

namespace orb::vat {

// A document a run takes: processing sets its VAT-processed mark to 1 after
// add() has added it to the return, cancelling sets it to 0; the record is
// written back when cancelling, and when processing with InsOznacVetyDphUza
// on. False when the write failed (the engine status is reset).
bool TakeVatDocument(recfile::TRecordFile* file, uint8_t* record, uint8_t& mark, int32_t number, bool processing,
                     const std::function<void()>& add);

// The range of a run as the dialog holds it.
struct TVatProcessingRange {
  std::string from, to;
  bool check = true;  // second generation, processing: check the last return against the reports
};

// The range the dialog starts with: the current period, for a quarterly
// payer the months of its quarter (those on the current period's side of
// the EU entry, when the entry splits the quarter).
TVatProcessingRange DefaultVatProcessingRange();
// The rules applied after every field of the dialog: a quarterly payer
// keeps the quarter, the EU-entry year only the current period; "to" takes
// the year of "from" and is never a month before it.
void NormalizeVatProcessingRange(TVatProcessingRange& range);
// "Čtvrtletní přiznání k DPH" / "Měsíční přiznání k DPH", cancelling
// "Zrušit příznak zpracování DPH".
std::string VatProcessingTitle(uint8_t mode);
// "za období od [" + mark + from + mark + "] do [" + mark + to + mark + "]".
std::string VatProcessingRangeText(char mark, const TVatProcessingRange& range);
// The number of returns a range makes: its months, or its quarters for a
// quarterly payer (at most 12 months are counted).
int VatProcessingReturnCount(const TVatProcessingRange& range);

// What a run did.
struct TVatProcessingOutcome {
  int returns = 0;
  int documents = 0;
  // Documents whose mark could not be written back (their numbers).
  std::vector<std::string> markFailures;
  int checkLines = -1;  // lines of the check protocol, -1 when it did not run
};

// The run over the range (after the dialog), mode 0 processing, otherwise
// cancelling; the current period is restored at the end. The closing
// report is the caller's (VatProcessingResultText).
TVatProcessingOutcome RunVatProcessing(TVatGeneration g, uint8_t mode, const TVatProcessingRange& range);
// The annual settlement of the year of "to" (processing with SoucetPriz).
void RunAnnualVatSettlement(TVatGeneration g, const TVatProcessingRange& range);
// The closing report's text (without its title "Přiznání k DPH").
std::string VatProcessingResultText(TVatGeneration g, uint8_t mode, const TVatProcessingRange& range,
                                    const TVatProcessingOutcome& outcome);

}  // namespace orb::vat
