// The stock movement editor's key bars, its entry mode of the item and the
// conversion of a packed date field.
#include "stock/screens/movement_editor.h"

#include <cstring>
#include <string>

#include "base/kamenicky.h"
#include "ui/entry/field_pictures.h"

namespace orb::stock {

// The value may sit unaligned in the packed record, so the conversion works on a local copy, with
// the field pointed at it for the length of the call. The record is written back only when
// toVariable is set.
void ConvertPackedDate(ui::TEntryField& f, bool toVariable) {
  auto* v = static_cast<int32_t*>(f.variable);
  int32_t d = 0;
  std::memcpy(&d, v, sizeof d);
  f.variable = &d;
  ui::ConvertDateField(f, toVariable);
  // The pointer goes back before the return, since d ends with this function.
  f.variable = v;
  if (toVariable) std::memcpy(v, &d, sizeof d);
}

std::string EditorHeaderKeyBar(bool withLines) {
  if (withLines)
    return std::string(
        "\x01"
        "F2\x02-Ulož doklad \x01"
        "F4\x02-Vedlejší náklady \x01"
        "F6\x02-Řádky \x01"
        "ESC\x02-Únik"_kam);
  return std::string(
      "\x01"
      "F5\x02-Číselné Řady \x01"
      "F6\x02-Řádek dokladu \x01"
      "ESC\x02-Únik"_kam);
}

std::string EditorLineKeyBar(bool withLines) {
  std::string bar = std::string(
      "\x01"
      "F2\x02-Ulož řádek "_kam);
  bar += withLines ? std::string(
                         "\x01"
                         "F6\x02-Hlavička \x01"
                         "ESC\x02-Řádky "_kam)
                   : std::string(
                         "\x01"
                         "F6,ESC\x02-Hlavička "_kam);
  // The F10 label names the mode the key switches to: while items are entered by EAN it reads
  // Položka, otherwise EAN13.
  bar += std::string(
             "\x01"
             "F9\x02-Blokace VN \x01"
             "F10\x02-"_kam) +
         (ItemEntryByEan() ? std::string("Položka"_kam) : std::string("EAN13"));
  return bar;
}

// The reference lets callers switch the mode in place, and it lasts until the program ends.
bool& ItemEntryByEan() {
  static bool byEan = false;
  return byEan;
}

}  // namespace orb::stock
