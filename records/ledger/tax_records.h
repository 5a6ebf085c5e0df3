// The work records of the single-entry tax records ("Daňová evidence"): the
// journal entry (the image of a bank-statement header and line with the
// money flags) of the sorted entry work file, and the card record of the
// account cards, with their key lengths. The keys, the work files and the
// runs are in ledger/core/tax_records.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"

namespace orb::ledger {

#pragma pack(push, 1)
// The image of a bank-statement header as the entry holds it.
struct TTaxEntryHeader {
  uint8_t Link[4];        // 0 (entry 4)
  TStr<6> DOKLAD;         // 4 (entry 8)
  lei32 DATZUST;          // 11 (entry 15)
  uint8_t Spare15[5];     // 15
  TReal48 ZUSTATEK;       // 20 (entry 24)
  TReal48 DEBET;          // 26 (entry 30)
  TReal48 KREDIT;         // 32 (entry 36)
  le16 POCETVET;          // 38 (entry 42)
  uint8_t Spare40[44];    // 40
  TStr<20> NAZEVUCTU;     // 84 (entry 88)
  uint8_t Spare105[62];   // 105
  TStr<6> SUAU;           // 167 (entry 171)
  uint8_t Spare174[130];  // 174
};
// The image of a bank-statement line.
struct TTaxEntryLine {
  uint8_t Link[4];       // 0 (entry 308)
  TStr<9> DOKLADPORADI;  // 4 (entry 312)
  uint8_t DRUH;          // 14 (entry 322): linked document
  TStr<10> VARSYMBOL;    // 15 (entry 323)
  TStr<20> TEXTUHR;      // 26 (entry 334)
  TStr<6> SUAU;          // 47 (entry 355)
  uint8_t Spare54[7];    // 54
  lei32 DATUHRADY;       // 61 (entry 369)
  TReal48 CASTKA;        // 65 (entry 373)
  uint8_t STRANA;        // 71 (entry 379)
  uint8_t Spare72[94];   // 72
  TStr<10> FAKTURA;      // 166 (entry 474)
  uint8_t Spare177[11];  // 177
};
struct TTaxJournalEntry {
  uint8_t Link[4];         // 0: record-file status word
  TTaxEntryHeader Header;  // 4
  TTaxEntryLine Line;      // 308
  uint8_t FromBank;        // 496
  uint8_t NoMoney;         // 497
};

// The card record of the account cards.
struct TTaxCardRecord {
  uint8_t Link[4];       // 0
  uint8_t Side;          // 4: 0 income, 1 expense
  TStr<6> Account;       // 5
  lei32 Date;            // 12
  TStr<6> Document;      // 16
  TStr<10> Reference;    // 23
  TStr<27> Text;         // 34
  TStr<20> PaymentText;  // 62
  TReal48 Amount;        // 83
  TReal48 Columns[10];   // 89: zero in the file
  uint8_t Spare149[21];  // 149
};
#pragma pack(pop)
static_assert(sizeof(TTaxEntryHeader) == 304);
static_assert(sizeof(TTaxEntryLine) == 188);
static_assert(sizeof(TTaxJournalEntry) == 498);
static_assert(offsetof(TTaxJournalEntry, Header) + offsetof(TTaxEntryHeader, DOKLAD) == 8);
static_assert(offsetof(TTaxJournalEntry, Header) + offsetof(TTaxEntryHeader, DATZUST) == 15);
static_assert(offsetof(TTaxJournalEntry, Header) + offsetof(TTaxEntryHeader, ZUSTATEK) == 24);
static_assert(offsetof(TTaxJournalEntry, Header) + offsetof(TTaxEntryHeader, POCETVET) == 42);
static_assert(offsetof(TTaxJournalEntry, Header) + offsetof(TTaxEntryHeader, NAZEVUCTU) == 88);
static_assert(offsetof(TTaxJournalEntry, Header) + offsetof(TTaxEntryHeader, SUAU) == 171);
static_assert(offsetof(TTaxJournalEntry, Line) + offsetof(TTaxEntryLine, DOKLADPORADI) == 312);
static_assert(offsetof(TTaxJournalEntry, Line) + offsetof(TTaxEntryLine, DRUH) == 322);
static_assert(offsetof(TTaxJournalEntry, Line) + offsetof(TTaxEntryLine, VARSYMBOL) == 323);
static_assert(offsetof(TTaxJournalEntry, Line) + offsetof(TTaxEntryLine, TEXTUHR) == 334);
static_assert(offsetof(TTaxJournalEntry, Line) + offsetof(TTaxEntryLine, SUAU) == 355);
static_assert(offsetof(TTaxJournalEntry, Line) + offsetof(TTaxEntryLine, DATUHRADY) == 369);
static_assert(offsetof(TTaxJournalEntry, Line) + offsetof(TTaxEntryLine, CASTKA) == 373);
static_assert(offsetof(TTaxJournalEntry, Line) + offsetof(TTaxEntryLine, STRANA) == 379);
static_assert(offsetof(TTaxJournalEntry, Line) + offsetof(TTaxEntryLine, FAKTURA) == 474);
static_assert(offsetof(TTaxJournalEntry, FromBank) == 496);
static_assert(offsetof(TTaxJournalEntry, NoMoney) == 497);
static_assert(sizeof(TTaxCardRecord) == 170);
static_assert(offsetof(TTaxCardRecord, Account) == 5);
static_assert(offsetof(TTaxCardRecord, Date) == 12);
static_assert(offsetof(TTaxCardRecord, Document) == 16);
static_assert(offsetof(TTaxCardRecord, Reference) == 23);
static_assert(offsetof(TTaxCardRecord, Text) == 34);
static_assert(offsetof(TTaxCardRecord, PaymentText) == 62);
static_assert(offsetof(TTaxCardRecord, Amount) == 83);
static_assert(offsetof(TTaxCardRecord, Columns) == 89);

inline uint8_t* EntryBytes(TTaxJournalEntry& e) { return reinterpret_cast<uint8_t*>(&e); }
inline uint8_t* CardBytes(TTaxCardRecord& c) { return reinterpret_cast<uint8_t*>(&c); }

inline constexpr int kTaxEntryKeyLength = 19;
inline constexpr int kTaxCardKeyLength = 22;

}  // namespace orb::ledger
