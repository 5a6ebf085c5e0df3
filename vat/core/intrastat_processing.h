// The Intrastat processing of a period: the stock movement documents of the
// period whose movement kind is one of the direction's kinds and whose
// invoice partner lies in another member state become goods movements, one
// per stock line with a goods code, in INTP<period> (receipts, from the
// received invoices) and INTO<period> (dispatches, from the issued
// invoices). The protocol LST\I_ZP<period>.LST of the Intrastat year folder
// lists every problem (and, with the protocol switch, every movement made);
// the empty marker I_ZP<period>.ERR beside it exists exactly when the last
// run found a problem.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/vat/intrastat.h"

namespace orb::vat {

// What the run takes from the Intrastat code lists and the movement file's
// set-up, which the module's screens keep (the lists open for the run).
struct TIntrastatCodeServices {
  // The goods code of eight characters: its text (80) and supplementary
  // unit; false when the code is not in the list or has no text.
  std::function<bool(std::string_view code, std::string& text, std::string& unit)> goodsCode;
  // Whether the additional-code list holds codes of the goods code, and
  // whether it holds the given one.
  std::function<bool(std::string_view code)> hasAdditionalCodes;
  std::function<bool(std::string_view code, std::string_view additional)> additionalCodeKnown;
  // Sets a control record up for the movement file of the current
  // direction (IntrastatSwitches().currentDirection).
  std::function<void(recfile::PRecordFile&)> setupMovementFile;
};

// True when the two-letter code is not the home country and stands, as a
// VAT country code, in the member states' list of the declaration.
bool IsEuPartnerCountry(std::string_view code);

// The protocol of the current period's processing.
std::string IntrastatProcessingProtocolName();

struct TIntrastatProcessingOutcome {
  bool run = false;                // the protocol was written
  bool errors = false;             // an error line was written (the marker exists)
  int32_t records[3] = {0, 0, 0};  // movements made, by direction
  std::string protocol;            // the protocol's name
};

// The processing after the directions were chosen (IntrastatSwitches()):
// the protocol opened, the settings loaded, the stock files and the
// invoices of each chosen direction read, the movement files created anew.
// The protocol is closed, not shown. A protocol whose folder cannot be made
// or which cannot be opened stops the run before any file is touched.
TIntrastatProcessingOutcome ProcessIntrastatPeriod(const TIntrastatCodeServices& services);

}  // namespace orb::vat
