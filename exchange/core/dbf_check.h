// The check of a DBF file before anything of it is imported: its fields
// against the layout the importing module reads it by, and every number of
// every record against dBASE's rules and the room its field has in that
// layout. A file with a fault is refused as a whole, so that nothing of it
// is imported, and the fault names the field and, for a value, the record.
#pragma once
#include <functional>
#include <string>

#include "exchange/core/dbf_file.h"

namespace orb::exchange {

// A layout as the module defines the fields of the DBF it writes.
using TDbfLayoutProc = std::function<void(TDbfFile& dbf)>;

// A number field's text as dBASE writes it: blank (no value), or blanks, an
// optional "-", digits, and an optional "." with at most `decimals` digits
// after it, then blanks; at least one digit. No "+", exponent, second point,
// "nan", "inf", hex or bytes above 127.
bool IsDbfNumberText(std::string_view text, uint8_t decimals);
// Whether the number of a well-formed text fits a field N(width, decimals):
// its whole digits (without leading zeros) and its sign take at most
// width - decimals - 1 places (width when decimals is 0).
bool DbfNumberFits(std::string_view text, uint8_t width, uint8_t decimals);

// A date field's text as dBASE writes it: blank or eight zeros (no date), or
// the digits YYYYMMDD of a day of the calendar.
bool IsDbfDateText(std::string_view text);

// The first fault of an opened DBF, empty when it has none:
// - with a layout, a field the layout has whose type differs, or, for a
//   number field, whose decimals differ ("pole CENA: N(14,3) místo N(14,2)");
//   fields the file lacks or the layout does not know are no fault;
// - in a record, a number field whose text is no number by dBASE's rules, or
//   whose number does not fit the field in the layout (in the file's own
//   field without a layout), or a date field whose text is no date:
//   "záznam 5, pole CENA [1.2.3]", the records counted from 1.
// Reads every record and leaves the file on record 0, as DbfOpen leaves it.
// Without `values` only the fields are checked against the layout: for a
// module that mends or refuses the values of a record itself.
std::string DbfFileFault(TDbfFile& dbf, const TDbfLayoutProc& layout, bool values = true);

}  // namespace orb::exchange
