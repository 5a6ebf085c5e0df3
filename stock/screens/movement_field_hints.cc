/*
 * Maps the field numbers of the header and line panes to hint texts by plain lookup; the line
 * hints also depend on the item entry mode and on the block state passed in.
 */
#include "stock/screens/movement_field_hints.h"

#include "base/kamenicky.h"
#include "stock/screens/movement_editor.h"

namespace orb::stock {

// Number 3 has no text and falls to the default with unknown numbers, giving an empty view. The
// cases are positions in the pane, so a field inserted there shifts the numbers after it here.
std::string_view HeaderFieldHint(int n) {
  switch (n) {
    case 0: return "Zpracovávané období"_kam;
    case 1: return "Datum poslední uzávěrky"_kam;
    case 2: return "Číslo druhu pohybu"_kam;
    case 4: return "Číslo dokladu"_kam;
    case 5: return "Datum pohybu"_kam;
    case 6: return "Číslo faktury"_kam;
    case 7: return "Číslo obchodního partnera"_kam;
    case 8: return "Číslo dodávky, dodacího listu, ..."_kam;
    case 9: return "Evidenční doklad"_kam;
    case 10: return "Párovací symbol pro převody"_kam;
    case 11: return "Celková cena včetně vedlejších nákladů"_kam;
    case 12: return "Celková částka vedlejších nákladů "_kam;
    default: return {};
  }
}

// Returned by value, since the text of field 8 is put together at the call. Fields 2 and 9 get an
// empty string.
std::string LineFieldHint(int n, bool blocked) {
  switch (n) {
    case 0: return std::string("Číslo skladu"_kam);
    case 1: return ItemEntryByEan() ? std::string("Čárový kód - EAN13"_kam) : std::string("Skladová položka"_kam);
    case 3: return std::string("Číslo skladu, kam se bude převádět"_kam);
    case 4: return std::string("Skladová položka, kam se bude převádět"_kam);
    case 5: return std::string("Množství v měrných jednotkách"_kam);
    case 6: return std::string("Cena za jednotku množství"_kam);
    case 7: return std::string("Celková hodnota"_kam);
    case 8: return std::string("Vedlejší náklady k položce, blokace : "_kam) + (blocked ? "Ano" : "Ne");
    case 10: return std::string("Pozemek, stáj"_kam);
    case 11: return std::string("Zakázka"_kam);
    case 12: return std::string("Stroj"_kam);
    case 13: return std::string("Organizační jednotka"_kam);
    case 14: return std::string("Středisko"_kam);
    case 15: return std::string("Výkon - činnost"_kam);
    default: return {};
  }
}

}  // namespace orb::stock
