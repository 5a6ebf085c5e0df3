/*
 * Gives two hooks their initial bodies and holds the table that names the source letters. Where a
 * body cannot serve the call, it logs a line and answers false. The letter check asks that same
 * table, so adding a case there also makes the letter acceptable.
 */
#include "ledger/core/ledger_saldo_services.h"

#include "base/kamenicky.h"
#include "records/shell/services.h"

namespace orb::ledger {

namespace {

std::string K(std::string_view kam) { return std::string(kam); }

}  // namespace

// microSaldo is left unwritten here, so a caller may use it only after a true answer.
THook<bool(const uint8_t*, const uint8_t*, int, uint8_t*)> MakeMicroSaldoFromDocumentLine([](const uint8_t*,
                                                                                             const uint8_t*, int,
                                                                                             uint8_t*) {
  shell::LogStandIn(K("Záznam mikrosalda z řádku dokladu"_kam));
  return false;
});

THook<bool(char&)> PickSaldoSourceKind([](char& letter) {
  // 'B' has a name and passes unchanged; 'A' has none, so it is logged and refused.
  if (!SaldoSourceKindText(letter).empty()) return true;
  shell::LogStandIn(K("Výběr typu dokladu saldokonta"_kam));
  return false;
});

std::string SaldoSourceKindText(char letter) {
  switch (letter) {
    case 'B': return K("banka"_kam);
    case 'D': return K("přijaté FA"_kam);
    case 'E': return K("majetek"_kam);
    case 'G': return K("generováno programem"_kam);
    case 'K': return K("kurzové rozdíly v průběhu roku"_kam);
    case 'M': return K("mzdy"_kam);
    case 'O': return K("vystavené FA"_kam);
    case 'P': return K("pokladna"_kam);
    case 'Q': return K("jiný zdroj"_kam);
    case 'R': return K("kurzové rozdíly - rozvahový den"_kam);
    case 'S': return K("zásoby"_kam);
    case 'U': return K("účetní doklady"_kam);
    case 'X': return K("počáteční stav"_kam);
    case 'Z': return K("zvířata"_kam);
    // The match is exact, so a lower-case 'b' lands here too.
    default: return {};
  }
}

void ResetSaldoServices() {
  MakeMicroSaldoFromDocumentLine.Reset();
  PickSaldoSourceKind.Reset();
}

}  // namespace orb::ledger
