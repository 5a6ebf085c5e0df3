// The saldokonto record as its writers bring it into its stored form (the
// layout is records/receivables/saldo_record.h): the normaliser every writer
// calls before a record is stored, the conversion of records of an older,
// shorter layout and the texts of the eight keys.
#pragma once
#include <cstdint>
#include <string>

#include "records/receivables/saldo_record.h"

namespace orb::receivables {

// Brings every field into its stored form (home currency, rounding, type,
// invoice numbers, right-aligned codes, padded texts, full-width strings).
void NormalizeSaldoRecord(TSaldoRecord& r);

// ---- Record-file procedures ----
// A shorter record of an older file: a deleted one is dropped, a live one is
// copied, its 10-character invoice number cleared when the old layout had
// none, and normalised.
bool ConvertOldSaldoRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
// Key n (1 ... 8) of a record; empty where the record takes no part.
std::string SaldoKey(const TSaldoRecord& r, int keyNumber);
void BuildSaldoKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::receivables
