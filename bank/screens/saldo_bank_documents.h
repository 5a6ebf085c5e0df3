// What the saldokonto's penny rounding asks of the bank documents: a
// generated bank document stored whole (header and lines) in the period's
// files, and the numbering check of its first document number. The
// start-up stores both in the saldokonto's hooks; each opens the period's
// bank files for the call when they are not open.
#pragma once
#include <string>

#include "receivables/core/penny_rounding.h"

namespace orb::bank {

// The header and every line normalised and written; false when a record
// could not be written (the records written so far stay).
bool StorePennyBankDocument(const receivables::TPennyBankDocument& document);
// An empty or zero number is refused with its message; a number taken by a
// stored document is moved to the first free one after it, or (the
// question "Chcete založit novou číselnou řadu?") starts a new series.
// Empty when the number can be used.
std::string PennyDocumentNumberMessage(std::string& document);

}  // namespace orb::bank
