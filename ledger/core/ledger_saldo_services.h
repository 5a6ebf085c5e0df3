// What the ledger and the accounting documents ask of the saldokonto
// (receivables and payables): the mikrosaldo records of document lines that
// pay invoices and the source letters of its entries (the saldokonto
// files themselves are records/receivables/saldo_files.h). The saldokonto stores its routines in the hooks at start-up;
// until it does, each hook does nothing, answers that nothing was done and
// writes one line to the program log.
//
// Records cross as byte images: their layouts belong to the files that keep
// them (the document header and line, the mikrosaldo record).
#pragma once
#include <cstdint>
#include <string>

#include "base/hooks.h"

namespace orb::ledger {

// Builds the mikrosaldo record of a document line (for line 1 of a line
// that pays a foreign invoice also the exchange-difference entry); true
// when a record was built into microSaldo.
extern THook<bool(const uint8_t* header, const uint8_t* line, int lineNumber, uint8_t* microSaldo)>
    MakeMicroSaldoFromDocumentLine;
// The field check of a source letter: accepts a named letter, otherwise
// offers the pick list " Typ dokladu " of the letters (the stand-in refuses
// it).
extern THook<bool(char& letter)> PickSaldoSourceKind;

// The name of a source letter of the saldokonto ("B" banka, "D" přijaté
// FA, ...); empty for any other letter.
std::string SaldoSourceKindText(char letter);

// Puts every hook above back to its stand-in (tests).
void ResetSaldoServices();

}  // namespace orb::ledger
