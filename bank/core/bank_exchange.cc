/*
 * Carries bank statements between the record files and a pair of DBF files, and copies a single
 * statement into another pair of record files. Two tables tie DBF columns to record members and
 * serve for defining, writing and reading alike, so both directions agree. The line key is the
 * exception: it is split into two columns on writing and joined again on reading. Export and
 * import hand callbacks to the exchange engines and use the files of the shared bank context,
 * which must be open beforehand.
 */
#include "bank/core/bank_exchange.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "bank/core/bank_documents.h"
#include "codelists/core/code_list.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/dbf_columns.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "ledger/core/accounting_documents.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/program_log.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::bank {

namespace {

using TBankDbfColumn = exchange::TRecordColumn;
using enum exchange::TRecordColumnKind;

using H = TBankDocumentHeader;
using L = TBankDocumentLine;

// Each row gives the column's name, type, width and decimals, then the member's offset and how it
// is converted. DBF column names hold at most ten characters, hence the cut ones. The width
// includes the decimal point: 14 with 2 decimals leaves 11 places before it, sign included, and 14
// with 8 leaves 5. A member whose type changes needs another conversion kind here, because the
// offset alone does not show it.
const TBankDbfColumn kHeaderColumns[] = {
    {"DOKLAD", 'N', 6, 0, offsetof(H, DOKLAD), TrimmedText},
    {"OBDOBI", 'N', 5, 0, offsetof(H, OBDOBI), TrimmedText},
    {"POCETVET", 'N', 5, 0, offsetof(H, POCETVET), Word},
    {"ICOZAPOCET", 'N', 8, 0, offsetof(H, ICOZAPOCET), TrimmedText},
    {"DATZUST", 'D', 8, 0, offsetof(H, DATZUST), Date},
    {"PORADOVECI", 'N', 4, 0, offsetof(H, PORADOVECI), TrimmedText},
    {"ZUSTATEK", 'N', 14, 2, offsetof(H, ZUSTATEK), Real},
    {"DEBET", 'N', 14, 2, offsetof(H, DEBET), Real},
    {"KREDIT", 'N', 14, 2, offsetof(H, KREDIT), Real},
    {"SDOKLAD", 'N', 6, 0, offsetof(H, SDOKLAD), TrimmedText},
    {"SDATZUST", 'D', 8, 0, offsetof(H, SDATZUST), Date},
    {"SPORADOVEC", 'N', 4, 0, offsetof(H, SPORADOVEC), TrimmedText},
    {"SZUSTATEK", 'N', 14, 2, offsetof(H, SZUSTATEK), Real},
    {"KODBANKY", 'C', 4, 0, offsetof(H, KODBANKY), TrimmedText},
    {"UCETBANKY", 'C', 16, 0, offsetof(H, UCETBANKY), TrimmedText},
    {"NAZEVUCTU", 'C', 20, 0, offsetof(H, NAZEVUCTU), TrimmedText},
    {"NAZEVBANKY", 'C', 30, 0, offsetof(H, NAZEVBANKY), TrimmedText},
    {"POBOCKA", 'C', 30, 0, offsetof(H, POBOCKA), TrimmedText},
    {"SUAU", 'C', 6, 0, offsetof(H, SUAU), TrimmedText},
    {"DATUZA", 'D', 8, 0, offsetof(H, DATUZA), Date},
    {"CISUZA", 'N', 3, 0, offsetof(H, CISUZA), Byte},
    {"IMPSTARTRE", 'N', 9, 0, offsetof(H, IMPSTARTRE), Long},
    {"IMPSTOPREC", 'N', 9, 0, offsetof(H, IMPSTOPREC), Long},
    {"IMPFNAME", 'C', 35, 0, offsetof(H, IMPFNAME), TrimmedText},
    {"DATUMEXPOR", 'D', 8, 0, offsetof(H, DATUMEXPOR), Date},
    {"TYPDAT", 'N', 3, 0, offsetof(H, TYPDAT), Byte},
    {"PUVOD", 'N', 3, 0, offsetof(H, PUVOD), Byte},
    {"OPERATOR", 'N', 9, 0, offsetof(H, OPERATOR), Long},
    {"STREDISKO", 'N', 5, 0, offsetof(H, STREDISKO), TrimmedText},
    {"CMSZUSTAT", 'N', 14, 2, offsetof(H, CMSZUSTAT), Real},
    {"CMZUSTAT", 'N', 14, 2, offsetof(H, CMZUSTAT), Real},
    {"CMDEBET", 'N', 14, 2, offsetof(H, CMDEBET), Real},
    {"CMKREDIT", 'N', 14, 2, offsetof(H, CMKREDIT), Real},
    {"KODMENY", 'C', 3, 0, offsetof(H, KODMENY), TrimmedText},
    {"KURZMENY", 'N', 14, 8, offsetof(H, KURZMENY), Real},
    {"CISUCETX1", 'C', 6, 0, offsetof(H, CISUCETX1), TrimmedText},
    {"CISUCETX2", 'C', 6, 0, offsetof(H, CISUCETX2), TrimmedText},
    {"CIZIMENA", 'L', 1, 0, offsetof(H, CIZIMENA), Bool},
};

// The columns marked Own are handled outside the table, in WriteBankLineDbf and ReadBankLineDbf;
// another such column would need code in both.
const TBankDbfColumn kLineColumns[] = {
    // The line key's two parts, written from the key and read back into it together.
    {"DOKLAD", 'N', 6, 0, offsetof(L, DOKLADPORADI), Own},
    {"PORADI", 'N', 3, 0, offsetof(L, DOKLADPORADI), Own},
    {"FAKTURA", 'N', 10, 0, offsetof(L, FAKTURA), TrimmedText},
    {"CISLOFAZAL", 'N', 10, 0, offsetof(L, CISLOFAZAL), TrimmedText},
    {"VARSYMBOL", 'C', 10, 0, offsetof(L, VARSYMBOL), TrimmedText},
    {"TEXTUHR", 'C', 20, 0, offsetof(L, TEXTUHR), TrimmedText},
    {"SUAU", 'C', 6, 0, offsetof(L, SUAU), TrimmedText},
    {"CASTKA", 'N', 14, 2, offsetof(L, CASTKA), Real},
    {"CASTKACM", 'N', 14, 2, offsetof(L, CASTKACM), Real},
    {"TYPDAT", 'N', 3, 0, offsetof(L, TYPDAT), Byte},
    {"STRANA", 'N', 1, 0, offsetof(L, STRANA), Byte},
    {"DATUHRADY", 'D', 8, 0, offsetof(L, DATUHRADY), Date},
    {"CISSTRED", 'N', 5, 0, offsetof(L, CISSTRED), TrimmedText},
    {"CISVYKON", 'N', 4, 0, offsetof(L, CISVYKON), TrimmedText},
    {"CISZAKAZ", 'N', 4, 0, offsetof(L, CISZAKAZ), TrimmedText},
    {"CISSTROJ", 'N', 4, 0, offsetof(L, CISSTROJ), TrimmedText},
    {"CISPOZEM", 'N', 5, 0, offsetof(L, CISPOZEM), TrimmedText},
    {"OJ2", 'N', 6, 0, offsetof(L, OJ2), TrimmedText},
    {"IMPORTREC", 'N', 9, 0, offsetof(L, IMPORTREC), Long},
    {"KURZMENY1", 'N', 14, 8, offsetof(L, KURZMENY1), Real},
    {"KURZMENY2", 'N', 14, 8, offsetof(L, KURZMENY2), Real},
    {"KURZMENY3", 'N', 14, 8, offsetof(L, KURZMENY3), Real},
    {"HODNMENY1", 'N', 14, 2, offsetof(L, HODNMENY1), Real},
    {"HODNMENY2", 'N', 14, 2, offsetof(L, HODNMENY2), Real},
    {"KRSUAUZISK", 'C', 6, 0, offsetof(L, KRSUAUZISK), TrimmedText},
    {"KRSUAUZTRA", 'N', 6, 0, offsetof(L, KRSUAUZTRA), TrimmedText},
    {"TRETIKURZ", 'L', 1, 0, offsetof(L, TRETIKURZ), Bool},
    {"INTDOKLAD", 'N', 9, 0, offsetof(L, INTDOKLAD), Long},
};

// Eight characters with the year first, the form in which a DBF date column of width 8 holds its
// value. Writing and reading share it.
constexpr std::string_view kDatePicture = "RRRRmmdd";

// The array is taken by reference, so its length goes along with it and a row added to a table
// needs no change here.
template <size_t N>
void WriteColumns(exchange::TDbfFile& dbf, const uint8_t* r, const TBankDbfColumn (&columns)[N]) {
  exchange::WriteRecordColumns(dbf, columns, r, kDatePicture);
}
template <size_t N>
void ReadColumns(exchange::TDbfFile& dbf, uint8_t* r, const TBankDbfColumn (&columns)[N]) {
  exchange::ReadRecordColumns(dbf, columns, r, kDatePicture);
}

// The engines take the names given here, not those of DBF_EXIM.INI.
struct TOwnFileNames {
  // The setting is global to the exchange, so the object must live until the engine returns. The
  // destructor switches it back on every way out of the scope.
  TOwnFileNames() { exchange::DbfSettings().DbfExchangeUsesIniFileNames = false; }
  ~TOwnFileNames() { exchange::DbfSettings().DbfExchangeUsesIniFileNames = true; }
};

// The engines pass records as raw bytes. The const and plain versions let the writing callbacks
// read a record while the reading ones fill it.
const H& AsHeader(const uint8_t* r) { return *reinterpret_cast<const H*>(r); }
H& AsHeader(uint8_t* r) { return *reinterpret_cast<H*>(r); }
const L& AsLine(const uint8_t* r) { return *reinterpret_cast<const L*>(r); }
L& AsLine(uint8_t* r) { return *reinterpret_cast<L*>(r); }

// With LineKeyOf this leads the engines from a header to its lines: the count says how many there
// are, and the key is built from the document number and the line's position.
int32_t HeaderLineCount(const uint8_t* h) { return AsHeader(h).POCETVET.Get(); }
void LineKeyOf(std::string& key, const uint8_t* h, int32_t n) { key = BankLineKey(AsHeader(h).DOKLAD.view(), n); }

}  // namespace

// Export and import both take their names from here, so an exported pair is found again under the
// same names.
std::string BankHeaderDbfName() { return ledger::DocumentFileBareName(kBankHeaderFileCode) + ".DBF"; }
std::string BankLineDbfName() { return ledger::DocumentFileBareName(kBankLineFileCode) + ".DBF"; }

void WriteBankHeaderDbf(exchange::TDbfFile& dbf, const TBankDocumentHeader& h) {
  WriteColumns(dbf, reinterpret_cast<const uint8_t*>(&h), kHeaderColumns);
}
void WriteBankLineDbf(exchange::TDbfFile& dbf, const TBankDocumentLine& l) {
  WriteColumns(dbf, reinterpret_cast<const uint8_t*>(&l), kLineColumns);
  // Padding to 9 makes both cuts valid, even for a short key. The first six characters are the
  // document number and the last three the position, so "   123  4" gives "   123" and "  4".
  const std::string key = codelists::Pad(l.DOKLADPORADI.view(), 9);
  dbf.DbfSetFieldText("DOKLAD", key.substr(0, 6));
  dbf.DbfSetFieldText("PORADI", key.substr(6, 3));
}
void ReadBankHeaderDbf(exchange::TDbfFile& dbf, TBankDocumentHeader& h) {
  ReadColumns(dbf, reinterpret_cast<uint8_t*>(&h), kHeaderColumns);
  // Has to follow the reading of the columns: texts from a DBF file come in trimmed and need the
  // form of the stored records.
  NormalizeBankDocumentHeader(h);
}
void ReadBankLineDbf(exchange::TDbfFile& dbf, TBankDocumentLine& l) {
  ReadColumns(dbf, reinterpret_cast<uint8_t*>(&l), kLineColumns);
  // Each part is brought to its fixed width before joining, 6 + 3 = 9 characters. Without that, 12
  // with 34 and 123 with 4 would both become "1234".
  l.DOKLADPORADI = common::RightAlignNumber(dbf.DbfGetFieldText("DOKLAD"), 6) +
                   common::RightAlignNumber(dbf.DbfGetFieldText("PORADI"), 3);
  // Comes last, when the key and the other fields are in place.
  NormalizeBankDocumentLine(l);
}

void ExportBankDocumentsDbf() {
  TBankContext& c = GetBankContext();
  std::string headerName = BankHeaderDbfName(), lineName = BankLineDbfName();
  // Must stay alive through the engine call below; it makes the engine use the two names passed
  // in.
  TOwnFileNames own;
  exchange::ExportRecordsToDbf(
      c.HeaderFile, c.LineFile, 1, 1, 1, headerName, lineName, "dokladu", "999999", nullptr,
      [](exchange::TDbfFile& d) { exchange::DefineRecordColumns(d, kHeaderColumns); },
      [](exchange::TDbfFile& d) { exchange::DefineRecordColumns(d, kLineColumns); },
      [](exchange::TDbfFile& d, const uint8_t* r) { WriteBankHeaderDbf(d, AsHeader(r)); },
      [](exchange::TDbfFile& d, const uint8_t* r) { WriteBankLineDbf(d, AsLine(r)); }, HeaderLineCount, LineKeyOf);
}

void ImportBankDocumentsDbf() {
  TBankContext& c = GetBankContext();
  std::string headerName = BankHeaderDbfName(), lineName = BankLineDbfName();
  TOwnFileNames own;
  // The limit belongs to the shared exchange settings, so the earlier value is kept and put back
  // after the import.
  const int32_t keptLimit = exchange::DbfExchange().MaxLinesPerDocument;
  // The position has three characters in the line key, so 999 is the highest line number that
  // fits.
  exchange::DbfExchange().MaxLinesPerDocument = 999;
  exchange::ImportRecordsFromDbf(
      c.HeaderFile, c.LineFile, 1, 1, headerName, lineName, "dokladu", "999999",
      [](const uint8_t* r, std::string& text) { text = AsHeader(r).DOKLAD.str(); },
      [](exchange::TDbfFile& d, uint8_t* r) { ReadBankHeaderDbf(d, AsHeader(r)); },
      [](exchange::TDbfFile& d, uint8_t* r) { ReadBankLineDbf(d, AsLine(r)); }, HeaderLineCount, LineKeyOf,
      [](bool& ok, uint8_t* h, std::string_view number) {
        // Aligned to six places, the width of the document part of a line key, so that the header
        // and its lines can be matched.
        AsHeader(h).DOKLAD = common::RightAlignNumber(number, 6);
        ok = true;
      },
      [](std::string_view key, uint8_t* l, bool& ok) {
        AsLine(l).DOKLADPORADI = codelists::Pad(key, 9);
        ok = true;
      },
      [](const uint8_t* h, const uint8_t* l, bool& ok) {
        // A line belongs to the header when the first six characters of its key equal the document
        // number. Both sides are padded first, so short texts compare by position and the cut
        // cannot fail.
        ok = codelists::Pad(AsLine(l).DOKLADPORADI.view(), 9).substr(0, 6) ==
             codelists::Pad(AsHeader(h).DOKLAD.view(), 6);
      },
      nullptr);
  exchange::DbfExchange().MaxLinesPerDocument = keptLimit;
}

// Copies the statement h with its lines to the other files, then notes the export date in the
// statement's own header. The parameter record is the position of that header in the bank's header
// file.
bool AppendBankDocumentToExchange(TBankDocumentHeader& h, int32_t record, recfile::TRecordFile* otherHeaders,
                                  recfile::TRecordFile* otherLines) {
  // Every line first: a statement with a missing line leaves nothing behind.
  std::vector<TBankDocumentLine> lines;
  // Line positions start at 1 and run up to the header's count; a statement without lines passes
  // straight on to the header.
  for (int n = 1; n <= h.POCETVET.Get(); ++n) {
    TBankDocumentLine l{};
    if (!ReadBankLine(h, n, l)) {
      WarningHook(std::string("Záznam nebyl nalezen !~"_kam) + l.DOKLADPORADI.str());
      // Nothing has been written to the other files at this point, so there is nothing to take
      // back.
      return false;
    }
    lines.push_back(l);
  }
  int32_t number = 0;
  if (!recfile::AddRecordOnly(otherHeaders, reinterpret_cast<uint8_t*>(&h), number)) {
    // The status is cleared on failure too, so the caller learns of it only through the result.
    recfile::ResetEngineStatus();
    return false;
  }
  for (TBankDocumentLine& l : lines)
    if (!recfile::AddRecordOnly(otherLines, reinterpret_cast<uint8_t*>(&l), number)) {
      recfile::ResetEngineStatus();
      return false;
    }
  TBankContext& c = GetBankContext();
  // The header is read again as it stands in the file, because UpdateRecord takes the old image
  // together with the new one.
  TBankDocumentHeader stored{};
  const bool read = recfile::ReadRecordAt(c.HeaderFile, reinterpret_cast<uint8_t*>(&stored), record);
  // Set only after the copy has been added, so the copy keeps the export date h came with. The
  // caller's h carries the new date afterwards.
  h.DATUMEXPOR = common::WorkingDate();
  // The whole of h replaces the stored header, so h must be a complete record and not just the
  // fields of interest. If the header cannot be read again, the update is left out and the result
  // is still true, since the copy itself is done.
  if (read)
    recfile::UpdateRecord(c.HeaderFile, reinterpret_cast<uint8_t*>(&stored), reinterpret_cast<uint8_t*>(&h), record);
  recfile::ResetEngineStatus();
  return true;
}

}  // namespace orb::bank
