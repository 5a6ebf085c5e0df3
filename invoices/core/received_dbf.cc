/*
 * Maps received invoices to and from a pair of dBASE files. Two constant tables pair DBF columns
 * with record fields, and the shared table routines define, write and read through them; the
 * functions here add what a table cannot express, such as derived columns, key conversion and
 * normalisation. The export and import commands hand these functions to the exchange engine as
 * callbacks over raw record bytes. Headers and lines are joined by a 12-character key, ten
 * characters of invoice number and two of line number, and writing, reading and matching all rely
 * on that layout.
 */
#include "invoices/core/received_dbf.h"

#include <cstddef>
#include <iterator>

#include "base/kamenicky.h"
#include "exchange/core/dbf_exchange.h"
#include "invoices/core/received_dbf_form.h"
#include "invoices/core/received_invoice_payment.h"
#include "common/enum_names.h"
#include "common/number_text.h"

namespace orb::invoices {

namespace {

// The member name also becomes the DBF column name, so renaming a member renames the column in the
// exchanged file. DbfCapacity yields n for a string[n] member and 0 for others; a text form
// therefore needs a string member, because with capacity 0 no characters would be stored or
// written.
#define H(name, type, len, dec, form)                                        \
  {                                                                          \
#name, type, len, dec, uint16_t(offsetof(TReceivedInvoiceHeader, name)), \
        DbfCapacity(&TReceivedInvoiceHeader::name), form                     \
  }
// Offsets count from the start of TReceivedInvoiceLine, so H and L entries must not be mixed in
// one table.
#define L(name, type, len, dec, form)                                                                                \
  {                                                                                                                  \
#name, type, len, dec, uint16_t(offsetof(TReceivedInvoiceLine, name)), DbfCapacity(&TReceivedInvoiceLine::name), \
        form                                                                                                         \
  }

// Table order is the column order of the file. Several columns are numeric in the DBF but strings
// in the record, hence their text forms: import trims the blanks of alignment, and CISLOFA is
// aligned right in ten again because it forms the first part of the line key. TYPSUBJPOP is
// export-only, filled by WriteReceivedHeaderDbf and skipped by import.
constexpr TDbfFieldSpec kHeaderFields[] = {
    H(DRUHFAKT, 'C', 3, 0, ffText),
    H(CISLOFA, 'N', 10, 0, ffTextRight10),
    H(VARSYMB, 'N', 10, 0, ffText),
    H(H_KOD_ZEME, 'C', 2, 0, ffText),
    H(TYPSUBJDPH, 'N', 1, 0, ffByte),
    {"TYPSUBJPOP", 'C', 18, 0, uint16_t(offsetof(TReceivedInvoiceHeader, TYPSUBJDPH)), 0, ffExportOnly},
    H(PRIZNATDPH, 'L', 1, 0, ffBool),
    H(ICO, 'C', 8, 0, ffTextZero8),
    H(OBDOBI, 'C', 5, 0, ffText),
    H(FAKTKCS, 'N', 11, 2, ffReal),
    H(KONSTSYM, 'N', 4, 0, ffText),
    H(CISPRAC, 'N', 6, 0, ffText),
    H(NAZPRAC, 'C', 20, 0, ffText),
    H(DATPREVZ, 'D', 8, 0, ffDate),
    H(DATVRACE, 'D', 8, 0, ffDate),
    H(KODBANKY, 'C', 4, 0, ffText),
    H(UCTBANKY, 'C', 16, 0, ffText),
    H(SPECSYMB, 'C', 16, 0, ffText),
    H(KODVRUB, 'C', 4, 0, ffText),
    H(UCETVRUB, 'C', 16, 0, ffText),
    H(CISLOBJE, 'N', 10, 0, ffText),
    H(TEXTFAKT, 'C', 20, 0, ffText),
    H(DENSPLAT, 'D', 8, 0, ffDate),
    H(DENVYSTA, 'D', 8, 0, ffDate),
    H(FORMAUHR, 'C', 1, 0, ffText),
    H(VETYB141, 'N', 2, 0, ffCount),
    H(NAZEDODA, 'C', 25, 0, ffText),
    H(NAZEDOD2, 'C', 25, 0, ffText),
    H(ADRESA1, 'C', 25, 0, ffText),
    H(ADRESA2, 'C', 25, 0, ffText),
    H(PSC, 'C', 5, 0, ffText),
    H(SUAUDODA, 'C', 6, 0, ffText),
    H(DATLIKVI, 'D', 8, 0, ffDate),
    H(DOKLA141, 'C', 6, 0, ffText),
    H(DATUZ141, 'D', 8, 0, ffDate),
    H(CISUZ141, 'N', 3, 0, ffByte),
    H(DATPRIKA, 'D', 8, 0, ffDate),
    H(UHRADKCS, 'N', 11, 2, ffReal),
    H(SUMPREDPIS, 'N', 11, 2, ffReal),
    H(SUM_UHRADA, 'N', 11, 2, ffReal),
    H(DATUHRAD, 'D', 8, 0, ffDate),
    H(DATUZ147, 'D', 8, 0, ffDate),
    H(CISUZ147, 'N', 3, 0, ffByte),
    H(UZAV_DPH, 'L', 1, 0, ffBool),
    H(ZAPOCET_OK, 'L', 1, 0, ffBool),
    H(DIC_DODA, 'C', 16, 0, ffText),
    H(DATUSKUT, 'D', 8, 0, ffDate),
    H(ZAKL0DPH, 'N', 11, 2, ffReal),
    H(ZAKL1DPH, 'N', 11, 2, ffReal),
    H(ZAKL2DPH, 'N', 11, 2, ffReal),
    H(CAST1DPH, 'N', 11, 2, ffReal),
    H(CAST2DPH, 'N', 11, 2, ffReal),
    H(TYPDOKLDPH, 'N', 1, 0, ffByte),
    H(OBDOBI_DPH, 'C', 5, 0, ffText),
    H(ZDPH_SS_0, 'N', 14, 2, ffReal),
    H(ZDPH_ZS_0, 'N', 14, 2, ffReal),
    H(HDPH_SS_0, 'N', 14, 2, ffReal),
    H(HDPH_ZS_0, 'N', 14, 2, ffReal),
    H(ZDPH_SS_1, 'N', 14, 2, ffReal),
    H(ZDPH_ZS_1, 'N', 14, 2, ffReal),
    H(HDPH_SS_1, 'N', 14, 2, ffReal),
    H(HDPH_ZS_1, 'N', 14, 2, ffReal),
    H(DATEXPRT, 'D', 8, 0, ffDate),
    H(DATPORIZ, 'D', 8, 0, ffDate),
    H(DATVYRAZ, 'D', 8, 0, ffDate),
    H(DATLI147, 'D', 8, 0, ffDate),
    H(KURZ, 'N', 11, 8, ffReal),
    H(KODMENY, 'C', 3, 0, ffText),
    H(KOEFEURO, 'N', 11, 8, ffReal),
    H(HODNEURO, 'N', 11, 2, ffReal),
    H(CISUCETY1, 'C', 6, 0, ffText),
    H(CISUCETY2, 'C', 6, 0, ffText),
    H(ZEME, 'N', 3, 0, ffText),
    H(DATMENY, 'D', 8, 0, ffDate),
    H(HODMENY, 'N', 11, 2, ffReal),
    H(UHRMENY, 'N', 11, 2, ffReal),
    H(TYPFAKT, 'N', 1, 0, ffByte),
    H(ODKAZFA, 'N', 10, 0, ffText),
    H(STORNOFA, 'N', 10, 0, ffText),
    H(HSTRED, 'N', 5, 0, ffText),
    H(FYZOSOBA, 'L', 1, 0, ffBool),
    H(ZAKDPH, 'L', 1, 0, ffBool),
    H(ODPOCET, 'L', 1, 0, ffBool),
    H(PUVOD, 'N', 3, 0, ffByte),
    H(OPERATOR, 'N', 6, 0, ffLong),
    H(STAT_ODESL, 'C', 2, 0, ffText),
    H(STAT_PUVOD, 'C', 2, 0, ffText),
    H(TRANSAKCE, 'C', 2, 0, ffText),
    H(DODACIPODM, 'C', 3, 0, ffText),
    H(DRUHDOPRAV, 'C', 1, 0, ffText),
    H(ZVLAPOHYB, 'C', 2, 0, ffText),
    H(KRAJ_URCEN, 'C', 2, 0, ffText),
};
// Catches a column added or dropped while the declared count stays; a changed order or width
// passes unnoticed.
static_assert(std::size(kHeaderFields) == kReceivedHeaderDbfFieldCount);

// CISLOFA and PORADI repeat the two parts of CISRADKU. Being export-only, they are skipped by the
// table routines, so their offset and capacity go unread here, and import takes the key from
// CISRADKU alone.
constexpr TDbfFieldSpec kLineFields[] = {
    {"CISLOFA", 'N', 10, 0, uint16_t(offsetof(TReceivedInvoiceLine, CISRADKU)), 12, ffExportOnly},
    {"PORADI", 'N', 2, 0, uint16_t(offsetof(TReceivedInvoiceLine, CISRADKU)), 12, ffExportOnly},
    L(CISRADKU, 'C', 12, 0, ffText),
    L(ZAKAZKA, 'C', 4, 0, ffText),
    L(STROJ, 'C', 4, 0, ffText),
    L(VYKON, 'C', 4, 0, ffText),
    L(POZSTAJ, 'C', 5, 0, ffText),
    L(ZAVSTRED, 'C', 5, 0, ffText),
    L(SUAUB, 'C', 6, 0, ffText),
    L(KCS, 'N', 11, 2, ffReal),
    L(OJ2, 'N', 6, 0, ffText),
    L(PRACOVISTE, 'N', 6, 0, ffLong),
    L(AKCE, 'N', 6, 0, ffLong),
    L(RCISLOFA, 'C', 10, 0, ffText),
    L(TEXTRADKU, 'C', 35, 0, ffText),
};
static_assert(std::size(kLineFields) == kReceivedLineDbfFieldCount);
#undef H
#undef L

// The numbering does not follow the column order: 0 to 6 are the last seven header columns (86 to
// 92), 7 to 10 are columns 4 to 7, and 11 to 20 are columns 53 to 62. Number 7, for example, gives
// H_KOD_ZEME.
constexpr const char* kExtendedNames[] = {
    "STAT_ODESL", "STAT_PUVOD", "TRANSAKCE",  "DODACIPODM", "DRUHDOPRAV", "ZVLAPOHYB",  "KRAJ_URCEN",
    "H_KOD_ZEME", "TYPSUBJDPH", "TYPSUBJPOP", "PRIZNATDPH", "TYPDOKLDPH", "OBDOBI_DPH", "ZDPH_SS_0",
    "ZDPH_ZS_0",  "HDPH_SS_0",  "HDPH_ZS_0",  "ZDPH_SS_1",  "ZDPH_ZS_1",  "HDPH_SS_1",  "HDPH_ZS_1",
};

// A view into the caller's buffer, not a copy: p must point at a whole header image, and the
// reference is good only as long as that buffer is.
const TReceivedInvoiceHeader& HeaderAt(const uint8_t* p) { return *reinterpret_cast<const TReceivedInvoiceHeader*>(p); }
const TReceivedInvoiceLine& LineAt(const uint8_t* p) { return *reinterpret_cast<const TReceivedInvoiceLine*>(p); }

// The number is padded with blanks on the right to exactly ten characters, so that the line number
// appended to it starts at the eleventh. Both key building and key matching go through here and
// thus agree on short numbers too.
std::string InvoiceNumber(const TReceivedInvoiceHeader& h) {
  std::string n = h.CISLOFA.str();
  n.resize(10, ' ');
  return n;
}

}  // namespace

std::string ReceivedExtendedFieldName(int n) {
  if (n < 0 || n >= int(std::size(kExtendedNames))) return {};
  return kExtendedNames[n];
}

// Neither table marks a field as computed, so the flag leaves nothing out; export-only columns are
// defined like the others.
void DefineReceivedHeaderDbfFields(exchange::TDbfFile& dbf) { DefineDbfFieldTable(dbf, kHeaderFields, true); }
void DefineReceivedLineDbfFields(exchange::TDbfFile& dbf) { DefineDbfFieldTable(dbf, kLineFields, true); }

void WriteReceivedHeaderDbf(exchange::TDbfFile& dbf, const TReceivedInvoiceHeader& h) {
  WriteDbfFieldTable(dbf, kHeaderFields, reinterpret_cast<const uint8_t*>(&h));
  // The table pass skips this column, so its text has to be set separately, from the code held in
  // TYPSUBJDPH.
  dbf.DbfSetFieldText("TYPSUBJPOP", common::VatPayerKindName(h.TYPSUBJDPH));
}

void WriteReceivedLineDbf(exchange::TDbfFile& dbf, const TReceivedInvoiceLine& l) {
  WriteDbfFieldTable(dbf, kLineFields, reinterpret_cast<const uint8_t*>(&l));
  std::string key = l.CISRADKU.str();
  // Padding to 12 keeps both cuts below within the string even for a short or empty key. The key "
  // 123 7" gives CISLOFA "       123" and PORADI " 7".
  key.resize(12, ' ');
  dbf.DbfSetFieldText("CISLOFA", key.substr(0, 10));
  dbf.DbfSetFieldText("PORADI", key.substr(10, 2));
}

void ReadReceivedHeaderDbf(const exchange::TDbfFile& dbf, TReceivedInvoiceHeader& h) {
  // Clearing comes first because the table fills only the members it lists; values left in the
  // caller's buffer would otherwise survive in the rest.
  h = TReceivedInvoiceHeader{};
  ReadDbfFieldTable(dbf, kHeaderFields, reinterpret_cast<uint8_t*>(&h));
  // VERZE has no column in the file, so it is set after the clearing and before the record is
  // normalised.
  h.VERZE = 1;
  NormalizeReceivedInvoiceHeader(h);
  // The exchange keeps a company number zero-padded, as it reads it; the
  // normal form of none stays.
  if (!common::IsBlankOrZero(h.ICO.view())) h.ICO = common::ZeroPadNumber(common::TrimText(h.ICO.view()), 8);
}

void ReadReceivedLineDbf(const exchange::TDbfFile& dbf, TReceivedInvoiceLine& l) {
  l = TReceivedInvoiceLine{};
  ReadDbfFieldTable(dbf, kLineFields, reinterpret_cast<uint8_t*>(&l));
  // The table pass has already stored this column as plain text; it is replaced here so that a key
  // in the older 8-character form also reaches the 12-character layout before normalising.
  l.CISRADKU = DbfLineKeyFromText(dbf.DbfGetFieldText("CISRADKU"));
  l.VERZE = 1;
  NormalizeReceivedInvoiceLine(l);
}

int32_t ReceivedDbfLineCount(const TReceivedInvoiceHeader& h) { return h.VETYB141; }

std::string ReceivedDbfLineKey(const TReceivedInvoiceHeader& h, int32_t n) {
  return InvoiceNumber(h) + common::IntToText2(n);
}

// Both sides are brought to ten characters before comparing, so a short key or number is not
// refused merely for missing trailing blanks. The line number plays no part in the answer.
bool ReceivedLineBelongsToInvoice(const TReceivedInvoiceHeader& h, const TReceivedInvoiceLine& l) {
  std::string key = l.CISRADKU.str();
  key.resize(12, ' ');
  return key.substr(0, 10) == InvoiceNumber(h);
}

void ExportReceivedInvoicesDbf() {
  TReceivedInvoiceFiles& f = ReceivedInvoiceFiles();
  // With either table not open the command ends without touching a file.
  if (f.Header == nullptr || f.Lines == nullptr) return;
  std::string headerName(kReceivedHeaderDbfName), lineName(kReceivedLineDbfName);
  exchange::ExportRecordsToDbf(
      f.Header, f.Lines, 1, 1, 1, headerName, lineName, "faktury", "9999999999", nullptr, DefineReceivedHeaderDbfFields,
      DefineReceivedLineDbfFields,
      [](exchange::TDbfFile& d, const uint8_t* r) { WriteReceivedHeaderDbf(d, HeaderAt(r)); },
      [](exchange::TDbfFile& d, const uint8_t* r) { WriteReceivedLineDbf(d, LineAt(r)); },
      [](const uint8_t* h) { return ReceivedInvoiceLineCount(HeaderAt(h)); },
      [](std::string& key, const uint8_t* h, int32_t n) { key = ReceivedDbfLineKey(HeaderAt(h), n); });
}

void ImportReceivedInvoicesDbf() {
  TReceivedInvoiceFiles& f = ReceivedInvoiceFiles();
  if (f.Header == nullptr || f.Lines == nullptr) return;
  std::string headerName(kReceivedHeaderDbfName), lineName(kReceivedLineDbfName);
  // Read once and used twice below, so the update procedure is installed exactly when the scope is
  // also asked to have the mikrosaldo file open.
  const bool microSaldo = TDocumentDbfImportScope::MicroSaldoKept();
  // The scope must outlive the engine call below: it holds the line limit, the refusal of
  // oversized invoices and the after-import procedure. When the mikrosaldo is not kept, an empty
  // procedure is passed and the scope leaves the hook as it found it.
  TDocumentDbfImportScope scope(
      [](const uint8_t* h) { return InvoiceNumber(HeaderAt(h)); },
      [](const uint8_t* h) { return ReceivedDbfLineCount(HeaderAt(h)); },
      microSaldo ? TDocumentDbfImportScope::TAfterImport([](int kind, const uint8_t* newHeader,
                                                            const uint8_t* storedHeader, const uint8_t* newLine,
                                                            const uint8_t* storedLine, int32_t line) {
        // The engine passes new before stored, while this update takes stored before new, so both
        // the header pair and the line pair change places. All four have the same raw pointer type
        // on arrival, so a mix-up before the casts would still compile.
        UpdateReceivedInvoiceMicroSaldo(uint8_t(kind), reinterpret_cast<const TReceivedInvoiceHeader*>(storedHeader),
                                        reinterpret_cast<const TReceivedInvoiceHeader*>(newHeader),
                                        reinterpret_cast<const TReceivedInvoiceLine*>(storedLine),
                                        reinterpret_cast<const TReceivedInvoiceLine*>(newLine), line);
      })
                 : TDocumentDbfImportScope::TAfterImport(),
      microSaldo);
  // The line count comes from VETYB141 of the header just read, whereas export asks
  // ReceivedInvoiceLineCount. The key procedure names line n of an invoice, and the check after it
  // reports through ok whether a line carries that invoice's number.
  exchange::ImportRecordsFromDbf(
      f.Header, f.Lines, 1, 1, headerName, lineName, "faktury", "9999999999", nullptr,
      [](exchange::TDbfFile& d, uint8_t* r) {
        // The engine's buffer is filled in place, so r must have room for a whole header record.
        ReadReceivedHeaderDbf(d, *reinterpret_cast<TReceivedInvoiceHeader*>(r));
      },
      [](exchange::TDbfFile& d, uint8_t* r) { ReadReceivedLineDbf(d, *reinterpret_cast<TReceivedInvoiceLine*>(r)); },
      [](const uint8_t* h) { return ReceivedDbfLineCount(HeaderAt(h)); },
      [](std::string& key, const uint8_t* h, int32_t n) { key = ReceivedDbfLineKey(HeaderAt(h), n); }, nullptr, nullptr,
      [](const uint8_t* h, const uint8_t* l, bool& ok) { ok = ReceivedLineBelongsToInvoice(HeaderAt(h), LineAt(l)); },
      nullptr);
}

}  // namespace orb::invoices
