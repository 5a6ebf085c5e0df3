// The export of a period's goods movements for the customs' IDES service:
// INTRAS.CSV in the folder "\!_IDES\" of the working folder, one line of
// twenty ";"-ended fields per declaration line (the movements that share
// key 1 added up and rounded to whole units), receipts first, CR LF line
// ends, texts in the Windows code page; and the protocol LST\I_EX<period>.LST
// of the Intrastat year folder with a line per declaration line and the
// totals of each direction and of the whole export.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/vat/intrastat.h"

namespace orb::vat {

// Values, masses and quantities in whole units: the value away from zero
// when its first decimal is not 0; a mass or quantity that is not zero to
// two decimals becomes 1 below 1 (in absolute value), else rounded half up.
void RoundIntrastatMovement(TIntrastatMovement& m);
void AddIntrastatMovementTotals(const TIntrastatMovement& from, TIntrastatMovement& to);

// The firm's VAT number without its country prefix (first or second
// character a capital letter: the first two dropped), trimmed, at most 10.
std::string VatNumberWithoutPrefix(std::string_view vatNumber);

// The CSV line of a rounded group of the direction (CR LF included; the
// description in the Windows code page).
std::string IdesCsvLine(const TIntrastatMovement& group, uint8_t direction, std::string_view period,
                        std::string_view firmVatNumber);
// The protocol line of a rounded group (the line number in front).
std::string IdesProtocolLine(const TIntrastatMovement& group, uint8_t direction, int32_t lineNumber,
                             std::string_view goodsCodeText);
// "======= CELKEM ZA " + caption with its sums.
std::string IdesTotalsLine(std::string_view caption, const TIntrastatMovement& totals);

std::string IdesFolder();    // "\!_IDES\" under the working folder
std::string IdesFileName();  // IdesFolder() + "INTRAS.CSV"
std::string IdesProtocolName();

// What the export takes from the module's screens.
struct TIdesServices {
  // The control record of the movement file of the current direction.
  std::function<void(recfile::PRecordFile&)> setupMovementFile;
  // The text of a goods code (80 characters; blanks when unknown).
  std::function<std::string(std::string_view code)> goodsCodeText;
};

enum TIdesResult : uint8_t {
  irDone,         // INTRAS.CSV written
  irStopped,      // a folder or the protocol could not be made (reported)
  irCancelled,    // cancelled in a progress window: no INTRAS.CSV is left
  irWriteFailed,  // INTRAS.CSV could not be written (reported): none is left
};
struct TIdesOutcome {
  TIdesResult result = irStopped;
  int32_t lines = 0;
  std::string csvFile, protocol;
};

// The export after the directions were chosen (IntrastatSwitches()); the
// protocol is closed, not shown.
TIdesOutcome ExportIdes(const TIdesServices& services);

}  // namespace orb::vat
