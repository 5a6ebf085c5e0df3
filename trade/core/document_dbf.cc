/*
 * Writes trade documents to DBF files and reads them back, driven by one field table for headers
 * and one for lines. The same table defines the columns, writes a record and reads it; the writers
 * then fill in columns that have no member of their own. The exchange engine walks the files and
 * calls back into this code, and the line writer relies on the exchange rate the header writer
 * left in g_run, so a header must be written before its lines. ExportDocumentsWithMasterDataDbf
 * also uses g_run to switch on the computed columns and to collect customers while documents pass.
 * Imports run inside a TDocumentDbfImportScope, whose after-import callback passes stored records
 * on to the stock or mikrosaldo update.
 */
#include "trade/core/document_dbf.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <set>

#include "bank/core/bank_accounts.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/core/normalisers.h"
#include "codelists/core/payment_forms.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_settings.h"
#include "exchange/core/user_dbf.h"
#include "invoices/core/received_dbf_form.h"
#include "partners/core/customers.h"
#include "partners/core/customers_dbf.h"
#include "receivables/core/micro_saldo_update.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::trade {

using namespace invoices;  // the field table and its forms

namespace {

// Column name, offset and capacity all come from the member name, so renaming a member of the
// record also renames its column in the DBF file.
#define H(name, type, len, dec, form)                                                                                \
  {                                                                                                                  \
#name, type, len, dec, uint16_t(offsetof(TTradeDocumentHeader, name)), DbfCapacity(&TTradeDocumentHeader::name), \
        form                                                                                                         \
  }
// A computed column: offset and capacity are 0 because no member stands behind it, and the last
// flag marks it as such. WriteDocumentHeaderDbf or WriteDocumentLineDbf sets its text.
#define HC(name, type, len, dec) \
  { #name, type, len, dec, 0, 0, ffExportOnly, true }
// For a column whose name differs from its member or which points inside an array. The offset is
// given by hand and the capacity is 0, so neither is checked against a member.
#define HX(name, type, len, dec, offset, form) \
  { name, type, len, dec, uint16_t(offset), 0, form }
#define L(name, type, len, dec, form) \
  { #name, type, len, dec, uint16_t(offsetof(TDocumentLine, name)), DbfCapacity(&TDocumentLine::name), form }

// Base of the fifteen 16-bit counters, which the table addresses two bytes apart: POCRADTX3 is at
// +4, that is index 2.
constexpr uint16_t kPocradtx = offsetof(TTradeDocumentHeader, POCRADTX);

// The order of the entries is the order in which the columns are handed to the engine. HALEROVE
// and ROZDILFAKT both point at the member ROZDILFAKT, the first without decimals under
// ffHundredths, the second with two decimals under ffRealIfFilled, so a change of that member
// affects both columns.
constexpr TDbfFieldSpec kHeaderFields[] = {
    H(CISLOFA, 'N', 10, 0, ffTextRight10),
    H(VARSYMB, 'N', 10, 0, ffTextRight10),
    H(DOKLA143, 'N', 6, 0, ffText),
    H(DOKLAD_ZAS, 'N', 6, 0, ffText),
    H(TYPDOKLDPH, 'N', 1, 0, ffByte),
    H(OBDOBI, 'C', 5, 0, ffText),
    H(ROK, 'N', 4, 0, ffWord),
    H(TYPFAKT, 'N', 1, 0, ffSignedByte),
    H(POCRADK, 'N', 2, 0, ffCount),
    H(FAKTUKCS, 'N', 11, 2, ffReal),
    H(TYPZAOKR, 'N', 3, 0, ffByte),
    H(UHRADKCS, 'N', 11, 2, ffReal),
    H(DATUHRAD, 'D', 8, 0, ffDate),
    H(SUMPREDPIS, 'N', 11, 2, ffReal),
    H(SUM_UHRADA, 'N', 11, 2, ffReal),
    HX("HALEROVE", 'N', 5, 0, offsetof(TTradeDocumentHeader, ROZDILFAKT), ffHundredths),
    H(SUMATRZEB, 'N', 11, 2, ffReal),
    HC(OBDOBI_X, 'C', 7, 0),
    HC(DPH_CELK, 'N', 11, 2),
    HC(DPH_ZD05, 'N', 11, 2),
    HC(DPH_ZD23, 'N', 11, 2),
    HC(DPH_TOTL, 'N', 11, 2),
    HC(ZAOKROUH, 'N', 11, 2),
    HC(FORMATXT, 'C', 20, 0),
    HC(NAZBANKY, 'C', 30, 0),
    HC(ZBYVAUHRAD, 'N', 11, 2),
    H(ZAKL00PR, 'N', 11, 2, ffReal),
    H(ZAKL05PR, 'N', 11, 2, ffReal),
    H(DPH_05PR, 'N', 11, 2, ffReal),
    H(ZAKL23PR, 'N', 11, 2, ffReal),
    H(DPH_23PR, 'N', 11, 2, ffReal),
    H(UZAV_DPH, 'L', 1, 0, ffBool),
    H(TYP_DPH, 'N', 1, 0, ffByte),
    H(SPOTRDAN_H, 'N', 11, 2, ffReal),
    H(PLACENO, 'N', 11, 2, ffReal),
    H(VYVOZ, 'L', 1, 0, ffBool),
    H(AKTZALOHA, 'L', 1, 0, ffBool),
    H(KURZ, 'N', 11, 8, ffReal),
    H(KODMENY, 'C', 3, 0, ffText),
    H(HODMENY, 'N', 11, 2, ffReal),
    H(KOEFEURO, 'N', 11, 6, ffReal),
    H(HODNEURO, 'N', 11, 2, ffReal),
    HC(CM_SUM, 'N', 11, 2),
    HC(CM_SUM_D, 'N', 11, 2),
    H(CISUCETY1, 'C', 6, 0, ffText),
    H(CISUCETY2, 'C', 6, 0, ffText),
    H(DRUHDODA, 'C', 6, 0, ffText),
    H(KONSTSYM, 'N', 4, 0, ffText),
    H(CISOBJ, 'C', 18, 0, ffText),
    H(TEXTFAKT, 'C', 20, 0, ffText),
    H(VYSTAVIL, 'C', 20, 0, ffText),
    H(KODMISTA, 'N', 3, 0, ffWord),
    H(CENSKUPODB, 'N', 2, 0, ffByte),
    H(TRASA, 'N', 5, 0, ffWord),
    H(OBLAST, 'C', 5, 0, ffText),
    H(FORMULAR, 'N', 2, 0, ffByte),
    H(PRIRAZKA, 'N', 7, 2, ffReal),
    H(CISLODBE, 'N', 6, 0, ffText),
    H(SUAUODBE, 'C', 6, 0, ffText),
    H(ICOODBER, 'C', 8, 0, ffTextZero8),
    H(DICODBER, 'C', 16, 0, ffText),
    H(KODB_ODB, 'C', 4, 0, ffText),
    H(UCTB_ODB, 'C', 16, 0, ffText),
    H(NAZODBE1, 'C', 25, 0, ffText),
    H(NAZODBE2, 'C', 25, 0, ffText),
    H(NAZODBE3, 'C', 25, 0, ffText),
    H(ADRESA1, 'C', 25, 0, ffText),
    H(ADRESA2, 'C', 25, 0, ffText),
    H(PSCPRIJ, 'C', 5, 0, ffText),
    H(PRIJEMC1, 'C', 20, 0, ffText),
    H(PRIJEMC2, 'C', 20, 0, ffText),
    H(KONPRIJ1, 'C', 20, 0, ffText),
    H(KONPRIJ2, 'C', 20, 0, ffText),
    H(OBECKPRIJ, 'C', 25, 0, ffText),
    H(PSCK, 'N', 5, 0, ffText),
    H(ZPUSDOPR, 'C', 25, 0, ffText),
    H(DUVODZKR, 'C', 17, 0, ffText),
    H(JEDVYSKL, 'C', 25, 0, ffText),
    H(PLATPODM, 'N', 1, 0, ffSignedByte),
    H(FORMAUHR, 'N', 1, 0, ffSignedByte),
    H(PENALEPR, 'N', 7, 3, ffReal),
    H(DENSPLAT, 'D', 8, 0, ffDate),
    H(DENODESL, 'D', 8, 0, ffDate),
    H(DENPOVIN, 'D', 8, 0, ffDate),
    H(DENPRIKA, 'D', 8, 0, ffDate),
    H(LIKVI143, 'N', 1, 0, ffFlagNumber),
    H(DATVY143, 'D', 8, 0, ffDate),
    H(DATUZ143, 'D', 8, 0, ffDate),
    H(CISUZ143, 'N', 3, 0, ffByte),
    H(DATUZ147, 'D', 8, 0, ffDate),
    H(CISUZ147, 'N', 3, 0, ffByte),
    H(KODBANKY, 'C', 4, 0, ffText),
    H(UCTBANKY, 'C', 16, 0, ffText),
    H(DENXPORT, 'D', 8, 0, ffDate),
    H(DATUPOMI, 'D', 8, 0, ffDate),
    H(DENTISKU, 'D', 8, 0, ffDate),
    H(DENPENAL, 'D', 8, 0, ffDate),
    H(CISPENFA, 'N', 10, 0, ffText),
    H(PENFACIS, 'N', 10, 0, ffText),
    H(POZADAVEK, 'N', 11, 0, ffLong),
    H(SKLADOVAFA, 'L', 1, 0, ffBool),
    H(TYP_PREVOD, 'N', 1, 0, ffByte),
    H(DRUHPOHYBU, 'N', 2, 0, ffText),
    H(SKLADPREVO, 'N', 5, 0, ffText),
    H(CISLCENIKU, 'N', 1, 0, ffByte),
    H(STRED, 'N', 5, 0, ffText),
    H(ODKAZFA, 'N', 10, 0, ffText),
    H(STORNOFA, 'N', 10, 0, ffText),
    H(CISDEALER, 'N', 6, 0, ffText),
    H(DATLIKVID, 'D', 8, 0, ffDate),
    H(ZAPOCET_OK, 'L', 1, 0, ffBool),
    H(TYPODBER, 'N', 3, 0, ffByte),
    H(ZBYTEKRADO, 'N', 3, 0, ffByte),
    H(PUVOD, 'N', 3, 0, ffByte),
    H(OPERATOR, 'N', 6, 0, ffLong),
    H(POLE1, 'C', 25, 0, ffText),
    H(POLE2, 'C', 25, 0, ffText),
    H(POLE3, 'C', 25, 0, ffText),
    H(POLE4, 'C', 25, 0, ffText),
    H(POLE5, 'C', 25, 0, ffText),
    H(POLE6, 'C', 25, 0, ffText),
    H(SMLUVSPLAT, 'N', 6, 0, ffLong),
    H(CISNABIDKY, 'N', 10, 0, ffText),
    H(CISOBJEDNA, 'N', 10, 0, ffText),
    H(CISDODLIST, 'N', 10, 0, ffText),
    H(CISPOTOMKA, 'N', 10, 0, ffText),
    H(TYPPOTOMKA, 'N', 1, 0, ffByte),
    H(DATVZNIKU, 'D', 8, 0, ffDate),
    H(CASVZNIKU, 'C', 8, 0, ffTime),
    H(DATOPRAVY, 'D', 8, 0, ffDate),
    H(CASOPRAVY, 'C', 8, 0, ffTime),
    H(KONTAKT, 'C', 30, 0, ffText),
    H(SKLPOLKALK, 'C', 15, 0, ffText),
    H(PEVNACENA, 'N', 14, 2, ffReal),
    HX("POCRADTX1", 'N', 5, 0, kPocradtx + 0, ffWord),
    HX("POCRADTX2", 'N', 5, 0, kPocradtx + 2, ffWord),
    HX("POCRADTX3", 'N', 5, 0, kPocradtx + 4, ffWord),
    HX("POCRADTX4", 'N', 5, 0, kPocradtx + 6, ffWord),
    HX("POCRADTX5", 'N', 5, 0, kPocradtx + 8, ffWord),
    HX("POCRADTX6", 'N', 5, 0, kPocradtx + 10, ffWord),
    HX("POCRADTX7", 'N', 5, 0, kPocradtx + 12, ffWord),
    HX("POCRADTX8", 'N', 5, 0, kPocradtx + 14, ffWord),
    HX("POCRADTX9", 'N', 5, 0, kPocradtx + 16, ffWord),
    HX("POCRADTX10", 'N', 5, 0, kPocradtx + 18, ffWord),
    HX("POCRADTX11", 'N', 5, 0, kPocradtx + 20, ffWord),
    HX("POCRADTX12", 'N', 5, 0, kPocradtx + 22, ffWord),
    HX("POCRADTX13", 'N', 5, 0, kPocradtx + 24, ffWord),
    HX("POCRADTX14", 'N', 5, 0, kPocradtx + 26, ffWord),
    HX("POCRADTX15", 'N', 5, 0, kPocradtx + 28, ffWord),
    H(VYPOCET_CM, 'L', 1, 0, ffBool),
    H(CM_ZADPH_N, 'N', 13, 2, ffReal),
    H(CM_ZADPH_S, 'N', 13, 2, ffReal),
    H(CM_ZADPH_Z, 'N', 13, 2, ffReal),
    H(CM_DPH_SS, 'N', 13, 2, ffReal),
    H(CM_DPH_ZS, 'N', 13, 2, ffReal),
    H(CMCELKCAST, 'N', 13, 2, ffReal),
    H(CMSUMASPDA, 'N', 13, 2, ffReal),
    H(CMROZDILFA, 'N', 13, 2, ffReal),
    H(ROZDILFAKT, 'N', 5, 2, ffRealIfFilled),
    H(ID, 'N', 2, 0, ffByte),
    H(SUMKROZDIL, 'N', 12, 2, ffReal),
    H(ZEME_KOD, 'C', 2, 0, ffText),
    H(TYP_SUBJ, 'N', 3, 0, ffSignedByte),
    H(KOD_PLNENI, 'N', 3, 0, ffByte),
    H(DATUSKUT2, 'D', 8, 0, ffDate),
    H(PRIPOMINKA, 'C', 50, 0, ffText),
    H(SPLNENO, 'D', 8, 0, ffDate),
    H(STAT_URCEN, 'C', 2, 0, ffText),
    H(TRANSAKCE, 'C', 2, 0, ffText),
    H(DODACIPODM, 'C', 3, 0, ffText),
    H(DRUHDOPRAV, 'C', 1, 0, ffText),
    H(ZVLAPOHYB, 'C', 2, 0, ffText),
    H(KRAJ_PUVOD, 'C', 2, 0, ffText),
    H(EXPORT1, 'L', 1, 0, ffBool),
    H(EXPORT2, 'L', 1, 0, ffBool),
};
// Ties the table to the count declared in the header file; adding or removing a column means
// changing both.
static_assert(std::size(kHeaderFields) == kDocumentHeaderDbfFields);

// CISRADKU holds the document number in its first ten characters and the line order in the last
// two. The columns CISLOFA and PORADI point here but are export only; WriteDocumentLineDbf cuts
// the key apart for them.
constexpr uint16_t kLineKey = offsetof(TDocumentLine, CISRADKU);

constexpr TDbfFieldSpec kLineFields[] = {
    HX("CISLOFA", 'N', 10, 0, kLineKey, ffExportOnly),
    HX("PORADI", 'N', 2, 0, kLineKey, ffExportOnly),
    L(CISRADKU, 'C', 12, 0, ffText),
    L(CISLOPOL, 'C', 6, 0, ffText),
    L(SKLAD, 'N', 5, 0, ffText),
    L(SKLPOLOZ, 'C', 15, 0, ffText),
    HX("SKLDSKLPOL", 'C', 20, 0, 0, ffExportOnly),
    L(EAN13, 'C', 13, 0, ffText),
    L(MATERIAL, 'N', 1, 0, ffFlagNumber),
    L(MATSKUP, 'N', 2, 0, ffText),
    L(JKPOV, 'C', 10, 0, ffText),
    L(PRIZNAK, 'N', 2, 0, ffByte),
    HX("PLACENO", 'N', 11, 2, 0, ffExportOnly),
    L(SPOTRDAN, 'N', 11, 3, ffReal),
    L(SPOTRDAN_R, 'N', 11, 2, ffReal),
    L(TEXRADKU, 'C', 35, 0, ffText),
    L(DOPLUDAJ, 'C', 76, 0, ffText),
    L(JEDNOTKA, 'C', 4, 0, ffText),
    L(POZADMNO, 'N', 11, 3, ffReal),
    L(REZERVACE, 'N', 13, 2, ffReal),
    L(FAKTMNOZ, 'N', 11, 3, ffReal),
    L(NAKUPCEN, 'N', 11, 2, ffReal),
    L(JEDNCENA, 'N', 11, 2, ffReal),
    L(OPRIRAZKA, 'N', 11, 2, ffReal),
    L(KCPRIRAZKY, 'N', 13, 2, ffReal),
    L(UPRJCENA, 'N', 11, 2, ffReal),
    L(PROCDANE, 'N', 11, 2, ffReal),
    L(KUSY, 'N', 11, 0, ffReal),
    L(MNOZSTVI, 'N', 11, 3, ffReal),
    L(KCS, 'N', 11, 2, ffReal),
    L(KCSDANE, 'N', 11, 2, ffReal),
    L(JEDCENADPH, 'N', 11, 2, ffReal),
    L(HODN_S_DPH, 'N', 11, 2, ffReal),
    L(STORNO_MNO, 'N', 11, 2, ffReal),
    L(ZAVSTRED, 'C', 5, 0, ffText),
    L(VYKON, 'C', 4, 0, ffText),
    L(ZAKAZKA, 'C', 4, 0, ffText),
    L(STROJ, 'C', 4, 0, ffText),
    L(POZSTAJ, 'C', 5, 0, ffText),
    L(OJ2, 'N', 6, 0, ffText),
    L(JAKOST, 'C', 2, 0, ffText),
    L(ODBCESTA, 'C', 1, 0, ffText),
    L(SUAU, 'C', 6, 0, ffText),
    L(RCISLOFA, 'N', 10, 0, ffText),
    L(PENALIFA, 'N', 10, 0, ffText),
    L(SOUCTOVASL, 'L', 1, 0, ffBool),
    L(ZAKAZSLEVY, 'L', 1, 0, ffBool),
    L(PRACOVISTE, 'N', 6, 0, ffLong),
    L(AKCE, 'N', 6, 0, ffLong),
    L(SKUPINA, 'N', 6, 0, ffLong),
    HC(CM_CENA, 'N', 11, 2),
    HC(CM_HODN, 'N', 11, 2),
    L(NESOUCTMNO, 'L', 1, 0, ffBool),
    L(NEZADOKOEF, 'L', 1, 0, ffBool),
    L(VMJTEXT, 'C', 4, 0, ffText),
    L(VMJMNOZS, 'N', 14, 4, ffReal),
    L(VMJKOEF, 'N', 14, 4, ffReal),
    L(VMJNASOHMJ, 'L', 1, 0, ffBool),
    L(FAZEVYROBY, 'N', 3, 0, ffWord),
    L(ICO, 'C', 8, 0, ffText),
    L(CISPARTNER, 'C', 6, 0, ffText),
    L(CMJEDNCENA, 'N', 13, 3, ffReal),
    L(CMKCPRIRAZ, 'N', 13, 3, ffReal),
    L(CMUPRJEDNC, 'N', 13, 3, ffReal),
    L(CMTRZBY, 'N', 14, 3, ffReal),
    L(CMNAKUPCEN, 'N', 13, 3, ffReal),
    L(CMDPHRADEK, 'N', 13, 3, ffReal),
    L(CMHODN_S_D, 'N', 13, 3, ffReal),
    L(CMCENA_S_D, 'N', 13, 3, ffReal),
    L(CMHODNSPDA, 'N', 13, 3, ffReal),
    L(CMSAZBSPDA, 'N', 13, 3, ffReal),
    HX("CMMARZE", 'N', 14, 3, 0, ffExportOnly),
    L(MARZE, 'N', 14, 3, ffReal),
    L(TYPZAKLDPH, 'N', 1, 0, ffByte),
};
static_assert(std::size(kLineFields) == kDocumentLineDbfFields);
#undef H
#undef HC
#undef HX
#undef L

// Each name repeats a column of kHeaderFields as plain text. The assertion below checks only the
// count, so a column renamed in the table has to be renamed here by hand.
constexpr const char* kExtendedHeaderNames[] = {
    "SMLUVSPLAT", "CASVZNIKU",  "CASOPRAVY",  "CISNABIDKY", "CISOBJEDNA", "CISDODLIST", "CISPOTOMKA", "TYPPOTOMKA",
    "DATVZNIKU",  "DATOPRAVY",  "KONTAKT",    "SKLPOLKALK", "PEVNACENA",  "VYPOCET_CM", "CM_ZADPH_N", "CM_ZADPH_S",
    "CM_ZADPH_Z", "CM_DPH_SS",  "CM_DPH_ZS",  "CMCELKCAST", "CMSUMASPDA", "CMROZDILFA", "ROZDILFAKT", "ID",
    "SUMKROZDIL", "ZEME_KOD",   "TYP_SUBJ",   "KOD_PLNENI", "DATUSKUT2",  "PRIPOMINKA", "SPLNENO",    "STAT_URCEN",
    "TRANSAKCE",  "DODACIPODM", "DRUHDOPRAV", "ZVLAPOHYB",  "KRAJ_PUVOD", "EXPORT1",    "EXPORT2",
};
static_assert(std::size(kExtendedHeaderNames) == 39);
// The same for kLineFields. Callers reach the names by index through ExtendedLineFieldName, so
// inserting one in the middle shifts the indexes after it.
constexpr const char* kExtendedLineNames[] = {
    "NESOUCTMNO", "NEZADOKOEF", "VMJTEXT",    "VMJMNOZS",   "VMJKOEF", "VMJNASOHMJ", "FAZEVYROBY", "ICO",
    "CISPARTNER", "CMJEDNCENA", "CMKCPRIRAZ", "CMUPRJEDNC", "CMTRZBY", "CMNAKUPCEN", "CMDPHRADEK", "CMHODN_S_D",
    "CMCENA_S_D", "CMHODNSPDA", "CMSAZBSPDA", "MARZE",      "CMMARZE", "TYPZAKLDPH",
};
static_assert(std::size(kExtendedLineNames) == 22);

// Indexed by the document kind. Each stem has seven characters, so that with the H or R added the
// name still fits the eight characters of a DOS file name: kind 0 gives FAKTURYH.DBF and
// FAKTURYR.DBF.
constexpr const char* kDbfStems[] = {"FAKTURY", "OBJEDN_", "OBJEDV_", "DODLIST", "PRODEJ_", "NABIDK_", "KALKUL_"};

// The state of one export run: the current document (its rate for the
// lines' computed fields) and, during the master-data export, the customer
// records its documents name.
struct TExportRunState {
  bool fullDbfExport = false;
  // Set by each header written and read by the line writer, which sees only the line record and
  // has no other way to the document's rate.
  double currentRate = 0;
  // Borrowed from ExportDocumentsWithMasterDataDbf, where the set is a local; null at other times.
  // It must be cleared before that function returns. The line writer also takes a non-null pointer
  // as the sign that items are to be marked.
  std::set<int32_t>* customers = nullptr;  // record numbers in the customer file
};
TExportRunState g_run;

// The limit lies just under one hundredth, so 0.01 counts as an amount even when its binary value
// is slightly low, while a remainder such as 0.004 counts as zero. The sign does not matter.
bool NonZero(double x) { return std::fabs(x) > 0.0095; }

// The engine hands over raw record bytes. The cast is right only for a record of the header file;
// LineAt has the same condition for the line file.
const TTradeDocumentHeader& HeaderAt(const uint8_t* p) { return *reinterpret_cast<const TTradeDocumentHeader*>(p); }
const TDocumentLine& LineAt(const uint8_t* p) { return *reinterpret_cast<const TDocumentLine*>(p); }

// Cuts as well as pads, so the result is exactly `width` characters long and substr calls within
// that width cannot throw.
std::string Padded(std::string_view text, size_t width) {
  std::string s(text);
  s.resize(width, ' ');
  return s;
}

// "MM-RR" as "YYYY-MM".
std::string PeriodAsYearMonth(std::string_view period) {
  // Padding to five characters keeps the month cut valid for an empty period too. When
  // YearOfPeriod gives 2024 for "03-24", the result is "2024-03", the seven characters of
  // OBDOBI_X.
  const std::string p = Padded(period, 5);
  return std::to_string(common::YearOfPeriod(p)) + "-" + p.substr(0, 2);
}

bool CustomerFileOpen() {
  partners::TCustomerFileState& c = partners::CustomerFile();
  return c.File != nullptr && partners::IsCustomerFileOpen();
}

// The customer of a document number, read into r; its record number.
int32_t FindCustomer(std::string_view number, partners::TCustomerRecord& r) {
  // Returns 0 for a blank or zero number, a closed customer file or a customer not found. Test the
  // result, not r: after a miss r may hold nothing but the search key.
  if (common::IsBlankOrZero(number) || !CustomerFileOpen()) return 0;
  r = partners::TCustomerRecord{};
  // The key is right-aligned in six characters, so "42" is searched as "    42"; without that a
  // number stored with other blanks would be missed.
  r.CislOdbe = common::RightAlignNumber(common::TrimText(number), 6);
  int32_t n = 0;
  const bool found = recfile::FindRecordByKey(partners::CustomerFile().File, reinterpret_cast<uint8_t*>(&r), n, 1) &&
                     recfile::ReadRecordAt(partners::CustomerFile().File, reinterpret_cast<uint8_t*>(&r), n);
  // A customer that is not found is no failure of the export, so the status is cleared before the
  // engine can see it.
  recfile::ResetEngineStatus();
  return found ? n : 0;
}

// The engine's settings read the extended-structure key for this run.
struct TDocumentExchangeSwitch {
  // Both settings are remembered but only the offer of the export type is switched on. The
  // extended-structure setting is restored as well, so that a change made to it while the object
  // lives ends with the run.
  TDocumentExchangeSwitch()
      : offer(exchange::DbfSettings().DbfOfferExportType), extended(exchange::DbfSettings().DbfExtendedStructure) {
    exchange::DbfSettings().DbfOfferExportType = true;
  }
  ~TDocumentExchangeSwitch() {
    exchange::DbfSettings().DbfOfferExportType = offer;
    exchange::DbfSettings().DbfExtendedStructure = extended;
  }
  bool offer, extended;
};

void RunExport(recfile::TRecordFile* headers, recfile::TRecordFile* lines, std::string& headerName,
               std::string& lineName, std::string_view caption) {
  // The callbacks carry no captures; what they need beyond the record passes through g_run. The
  // number of lines is capped at kMaxDocumentLines, so a larger count in a header cannot push the
  // export past that limit. The keys come from DocumentLineKey, the same function the import uses.
  exchange::ExportRecordsToDbf(
      headers, lines, 1, 1, 1, headerName, lineName, caption, "9999999999", nullptr, DocumentHeaderDbfFields,
      DocumentLineDbfFields, [](exchange::TDbfFile& d, const uint8_t* r) { WriteDocumentHeaderDbf(d, HeaderAt(r)); },
      [](exchange::TDbfFile& d, const uint8_t* r) { WriteDocumentLineDbf(d, LineAt(r)); },
      [](const uint8_t* h) { return std::min<int32_t>(DocumentLineCount(HeaderAt(h)), invoices::kMaxDocumentLines); },
      [](std::string& key, const uint8_t* h, int32_t n) { key = DocumentLineKey(HeaderAt(h), n); });
}

}  // namespace

// Until another function is set, OrderLineStored answers false, which ImportDocumentsDbf takes to
// mean that the stock cards were not updated and writes to the log.
TDocumentExchangeStockHooks::TDocumentExchangeStockHooks()
    : OrderLineStored([](int, const TDocumentLine*, const TDocumentLine*) { return false; },
                      TStandIn{"DocumentExchangeStockHooks()", "stock"}) {}

TDocumentExchangeStockHooks& DocumentExchangeStockHooks() {
  static TDocumentExchangeStockHooks h;
  return h;
}
// Assigns a fresh object instead of replacing the static one, so references obtained earlier stay
// valid and see the defaults again.
void ResetDocumentExchangeStockHooks() { DocumentExchangeStockHooks() = TDocumentExchangeStockHooks{}; }

std::string DocumentHeaderDbfName(uint8_t kind) {
  // An unknown kind gives the bare word, without H, R or an extension, rather than reading past
  // the table.
  if (kind >= std::size(kDbfStems)) return "CHYBA";
  return std::string(kDbfStems[kind]) + "H.DBF";
}

std::string DocumentLineDbfName(uint8_t kind) {
  if (kind >= std::size(kDbfStems)) return "CHYBA";
  return std::string(kDbfStems[kind]) + "R.DBF";
}

std::string ExtendedHeaderFieldName(int n) {
  // The index starts at 0; a negative index or one past the end gives an empty string, so a caller
  // can count up until it meets one.
  return n >= 0 && n < int(std::size(kExtendedHeaderNames)) ? kExtendedHeaderNames[n] : std::string();
}
std::string ExtendedLineFieldName(int n) {
  return n >= 0 && n < int(std::size(kExtendedLineNames)) ? kExtendedLineNames[n] : std::string();
}

bool& FullDbfExport() { return g_run.fullDbfExport; }
// Asked both when the columns are defined and when a record is written. The answer must stay the
// same from the definition to the last record, or the writers would set columns the file does not
// have.
bool DocumentDbfComputedFields() { return g_run.fullDbfExport || exchange::DbfSettings().DbfExtendedStructure; }

void DocumentHeaderDbfFields(exchange::TDbfFile& dbf) {
  DefineDbfFieldTable(dbf, kHeaderFields, DocumentDbfComputedFields());
}
void DocumentLineDbfFields(exchange::TDbfFile& dbf) {
  DefineDbfFieldTable(dbf, kLineFields, DocumentDbfComputedFields());
}

void WriteDocumentHeaderDbf(exchange::TDbfFile& dbf, const TTradeDocumentHeader& h) {
  // Stored before anything else, because the lines that follow convert their prices by it.
  g_run.currentRate = double(h.KURZ);
  partners::TCustomerRecord customer{};
  const int32_t customerRecord = FindCustomer(h.CISLODBE.view(), customer);
  // Collected only during the master-data export. The set drops repeats, so a customer with
  // several documents is exported once.
  if (g_run.customers != nullptr && customerRecord != 0) g_run.customers->insert(customerRecord);
  WriteDbfFieldTable(dbf, kHeaderFields, HeaderBytes(h));
  // A document without the customer's bank takes it from the customer.
  if (common::IsBlankOrZero(h.KODB_ODB.view()) && customerRecord != 0) {
    // Bank code and account are replaced together so that they stay a pair. This comes after the
    // table has written the document's own values, and only the DBF record changes, not the
    // document.
    dbf.DbfSetFieldText("KODB_ODB", customer.KodBanky.view());
    dbf.DbfSetFieldText("UCTB_ODB", customer.UcetBa.view());
  }
  if (!DocumentDbfComputedFields()) return;
  // With ZAKL05PR 1000, DPH_05PR 50, ZAKL23PR 2000, DPH_23PR 460 and SUMATRZEB 3000, the columns
  // become DPH_CELK 510, DPH_ZD05 1050, DPH_ZD23 2460 and DPH_TOTL 3510.
  const double dph05 = double(h.DPH_05PR), dph23 = double(h.DPH_23PR);
  dbf.DbfSetFieldText("OBDOBI_X", PeriodAsYearMonth(h.OBDOBI.view()));
  dbf.DbfSetFieldText("DPH_CELK", FormatDbfAmount(dph05 + dph23));
  dbf.DbfSetFieldText("DPH_ZD05", FormatDbfAmount(double(h.ZAKL05PR) + dph05));
  dbf.DbfSetFieldText("DPH_ZD23", FormatDbfAmount(double(h.ZAKL23PR) + dph23));
  dbf.DbfSetFieldText("DPH_TOTL", FormatDbfAmount(double(h.SUMATRZEB) + dph05 + dph23));
  dbf.DbfSetFieldText("ZAOKROUH", FormatDbfAmount(double(h.ROZDILFAKT)));
  dbf.DbfSetFieldText("FORMATXT", codelists::PaymentFormText(h.FORMAUHR));
  bank::TBankAccountRecord account{};
  // Code and account number are brought to their normal form first, since the lookup goes by both.
  // When the account is not found, NAZBANKY is simply not set, and the status is cleared
  // afterwards.
  if (bank::IsBankAccountFileOpen() &&
      bank::FindBankAccount(codelists::NormalizeBankCode(h.KODBANKY.view()),
                            codelists::FormatBankAccountNumber(h.UCTBANKY.view()), account))
    dbf.DbfSetFieldText("NAZBANKY", account.NazevBanky.view());
  recfile::ResetEngineStatus();
  dbf.DbfSetFieldText("ZBYVAUHRAD", FormatDbfAmount(InvoiceRemainingAmount(h)));
  const double rate = double(h.KURZ);
  double sum = 0, sumWithVat = 0;
  // A rate of 0 leaves both sums at 0 and avoids the division. Otherwise an amount stored in the
  // foreign currency wins over the conversion: SUMATRZEB 2500 at KURZ 25 gives 100, but a HODMENY
  // of 99.50 is written as it is.
  if (rate != 0) {
    sum = NonZero(double(h.HODMENY)) ? double(h.HODMENY) : double(h.SUMATRZEB) / rate;
    sumWithVat = NonZero(double(h.CMCELKCAST)) ? double(h.CMCELKCAST) : double(h.FAKTUKCS) / rate;
  }
  dbf.DbfSetFieldText("CM_SUM", FormatDbfAmount(sum));
  dbf.DbfSetFieldText("CM_SUM_D", FormatDbfAmount(sumWithVat));
}

void WriteDocumentLineDbf(exchange::TDbfFile& dbf, const TDocumentLine& line) {
  // Zero-padded to five characters, "12" becoming "00012", so that store and item together form
  // one key of fixed layout. The same text goes to MarkItem and into SKLDSKLPOL.
  const std::string store = common::ZeroPadNumber(common::TrimText(line.SKLAD.view()), 5);
  if (g_run.customers != nullptr) DocumentExchangeStockHooks().MarkItem(store + line.SKLPOLOZ.str());
  WriteDbfFieldTable(dbf, kLineFields, reinterpret_cast<const uint8_t*>(&line));
  // Padded to twelve so that both cuts stay inside the text even when the stored key is short.
  const std::string key = Padded(line.CISRADKU.view(), 12);
  dbf.DbfSetFieldText("CISLOFA", key.substr(0, 10));
  dbf.DbfSetFieldText("PORADI", key.substr(10, 2));
  dbf.DbfSetFieldText("SKLDSKLPOL", store + line.SKLPOLOZ.str());
  if (!DocumentDbfComputedFields()) return;
  const double rate = g_run.currentRate;
  double price = 0, value = 0;
  // Same rule as for the header's sums, with the rate of the header written last: JEDNCENA 50 at
  // rate 25 gives 2 unless CMJEDNCENA is filled, and KCS is treated likewise against CMTRZBY.
  if (rate != 0) {
    price = NonZero(double(line.CMJEDNCENA)) ? double(line.CMJEDNCENA) : double(line.JEDNCENA) / rate;
    value = NonZero(double(line.CMTRZBY)) ? double(line.CMTRZBY) : double(line.KCS) / rate;
  }
  dbf.DbfSetFieldText("CM_CENA", invoices::DbfReal(price, 11, 2));
  dbf.DbfSetFieldText("CM_HODN", invoices::DbfReal(value, 11, 2));
}

void ReadDocumentHeaderDbf(const exchange::TDbfFile& dbf, TTradeDocumentHeader& h) {
  // Cleared first, so members without a column in the file do not keep values of the record read
  // before.
  h = TTradeDocumentHeader{};
  ReadDbfFieldTable(dbf, kHeaderFields, HeaderBytes(h));
  // "0" is the home currency, kept as "0  " like a new document's.
  if (common::TrimText(h.KODMENY.view()) == "0") h.KODMENY = "0  ";
  // A document without the firm's account takes the default one.
  if (common::TrimText(dbf.DbfGetFieldText("UCTBANKY")).empty()) {
    // The test looks at the text in the file, not at the record. The bank code is replaced along
    // with the account even if the file had one, because a code without its account would not name
    // an account.
    const shell::TInstallationRecord& ir = shell::InstallationRecord();
    h.KODBANKY = ir.KodBanky.view();
    h.UCTBANKY = ir.UcetDoda.view();
  }
  // Comes last so that the currency and bank account filled in above are normalised too.
  NormalizeTradeDocumentHeader(h);
}

void ReadDocumentLineDbf(const exchange::TDbfFile& dbf, TDocumentLine& line) {
  line = TDocumentLine{};
  ReadDbfFieldTable(dbf, kLineFields, reinterpret_cast<uint8_t*>(&line));
  // The table has already copied the key as plain text; this replaces it with the form
  // DbfLineKeyFromText builds, which LineBelongsToDocument later compares with the header's
  // number.
  line.CISRADKU = invoices::DbfLineKeyFromText(dbf.DbfGetFieldText("CISRADKU"));
  // Done once the whole line is in place, since it works from the finished record.
  RecomputeTradeDocumentLine(line);
}

int32_t DocumentLineCount(const TTradeDocumentHeader& h) { return h.POCRADK; }

// Ten characters of the document number followed by the two-character order, the layout of
// CISRADKU. A change here must be matched by the cuts in WriteDocumentLineDbf and
// LineBelongsToDocument.
std::string DocumentLineKey(const TTradeDocumentHeader& h, int32_t n) {
  return Padded(h.CISLOFA.view(), 10) + common::IntToText2(n);
}

std::string DocumentHeaderKeyText(const TTradeDocumentHeader& h) { return Padded(h.CISLOFA.view(), 10); }
std::string DocumentLineKeyText(const TDocumentLine& line) { return Padded(line.CISRADKU.view(), 12); }

// Compares the first ten characters as they stand. Padding adds blanks on the right but does not
// realign, so "1234      " and "      1234" count as different documents.
bool LineBelongsToDocument(const TTradeDocumentHeader& h, const TDocumentLine& line) {
  return DocumentLineKeyText(line).substr(0, 10) == DocumentHeaderKeyText(h);
}

// Besides the setting, the module code must be 0 or from 5 to 10; 4 and 11 are already outside.
bool DocumentKindHasStock(uint8_t moduleCode) {
  return StockItemNumberSettings().StockKept && (moduleCode == 0 || (moduleCode >= 5 && moduleCode <= 10));
}

void ExportDocumentsDbf(recfile::TRecordFile* headers, recfile::TRecordFile* lines, uint8_t kind) {
  if (headers == nullptr || lines == nullptr) return;
  std::string headerName = DocumentHeaderDbfName(kind), lineName = DocumentLineDbfName(kind);
  // A named object on purpose: it has to live until RunExport has returned, and its destructor
  // then puts the settings back.
  TDocumentExchangeSwitch extendedKey;
  RunExport(headers, lines, headerName, lineName, "faktury");
}

void ImportDocumentsDbf(recfile::TRecordFile* headers, recfile::TRecordFile* lines, uint8_t kind) {
  if (headers == nullptr || lines == nullptr) return;
  std::string headerName = DocumentHeaderDbfName(kind), lineName = DocumentLineDbfName(kind);
  // The order kinds switch the global module code for the time of the import; it is put back at
  // the end of the function.
  const uint8_t savedModule = CurrentTradeModuleCode();
  invoices::TDocumentDbfImportScope::TAfterImport after;
  bool microSaldo = false;
  if (kind == dkPrijataObjednavka || kind == dkVystavenaObjednavka) {
    CurrentTradeModuleCode() = kind == dkPrijataObjednavka ? 15 : 19;
    // Without this setting `after` stays empty and orders are imported with no call to the stock
    // side.
    if (shell::InstallationRecord().InsEvidObjedNaSklKarte != 0)
      after = [said = false](int action, const uint8_t*, const uint8_t*, const uint8_t* newLine,
                             const uint8_t* storedLine, int32_t line) mutable {
        if (line == 0) return;
        // The hook stands before `said` in the condition, so it is still called for each further
        // line after the message has been written.
        if (DocumentExchangeStockHooks().OrderLineStored(action, reinterpret_cast<const TDocumentLine*>(newLine),
                                                         reinterpret_cast<const TDocumentLine*>(storedLine)) ||
            said)
          return;
        said = true;
        WriteProgramLogLine(
            std::string("Import objednávek - skladové karty neaktualizovány: skladový modul není k dispozici"_kam));
      };
  } else if (kind == dkFaktura && invoices::TDocumentDbfImportScope::MicroSaldoKept()) {
    microSaldo = true;
    after = [](int action, const uint8_t* newHeader, const uint8_t* storedHeader, const uint8_t* newLine,
               const uint8_t* storedLine, int32_t line) {
      receivables::MicroSaldoHookIssuedInvoice(uint8_t(action), newHeader, storedHeader, newLine, storedLine, line);
    };
  }
  {
    // The inner block ends the scope before the module code is restored, so whatever the scope
    // does when it closes still runs under the module code of the import.
    invoices::TDocumentDbfImportScope scope([](const uint8_t* h) { return DocumentHeaderKeyText(HeaderAt(h)); },
                                            [](const uint8_t* h) { return DocumentLineCount(HeaderAt(h)); },
                                            std::move(after), microSaldo);
    // The line callbacks mirror those of the export: the count comes from the header, the key from
    // its number and the order. A line read from the file is accepted only when its key starts
    // with the number of its header.
    exchange::ImportRecordsFromDbf(
        headers, lines, 1, 1, headerName, lineName, "faktury", "9999999999", nullptr,
        [](exchange::TDbfFile& d, uint8_t* r) {
          ReadDocumentHeaderDbf(d, *reinterpret_cast<TTradeDocumentHeader*>(r));
        },
        [](exchange::TDbfFile& d, uint8_t* r) { ReadDocumentLineDbf(d, *reinterpret_cast<TDocumentLine*>(r)); },
        [](const uint8_t* h) { return DocumentLineCount(HeaderAt(h)); },
        [](std::string& key, const uint8_t* h, int32_t n) { key = DocumentLineKey(HeaderAt(h), n); }, nullptr, nullptr,
        [](const uint8_t* h, const uint8_t* l, bool& ok) { ok = LineBelongsToDocument(HeaderAt(h), LineAt(l)); },
        nullptr);
  }
  CurrentTradeModuleCode() = savedModule;
}

bool ExportDocumentsWithMasterDataDbf(uint8_t moduleCode) {
  TTradeDocumentFilePair& pair = CurrentTradeFiles();
  if (pair.Header == nullptr || pair.Lines == nullptr) return false;
  // Needs both a kind of document that uses stock and items that can be exported; otherwise the
  // documents and customers are exported without the item file.
  const bool withStock = DocumentKindHasStock(moduleCode) && DocumentExchangeStockHooks().ItemsAvailable();
  const std::string folder = shell::GetStatementDataFolder();
  // An ordered set of record numbers, so the customer file is later read from front to back and no
  // record twice.
  std::set<int32_t> customers;
  bool ok = true;
  {
    // The file names follow the data files; the statement code page.
    std::string headerName = shell::FileNamePart(pair.Header->Name) + ".DBF";
    std::string lineName = shell::FileNamePart(pair.Lines->Name) + ".DBF";
    // A local copy whose address is given to the DBF code. The saved reference has to be restored
    // before this block ends, or the pointer would outlive the variable.
    common::TCodePage codePage = shell::GlobalSettings().KodRB_Data;
    common::TCodePage* savedPage = exchange::DbfCodePageState().reference;
    exchange::SetDbfCodePageReference(&codePage);
    const bool savedMode = exchange::DbfExchange().DbfReportGeneratorMode;
    exchange::DbfExchange().DbfReportGeneratorMode = true;
    g_run.fullDbfExport = true;
    g_run.customers = &customers;
    // Marks must be open before the export starts, because WriteDocumentLineDbf marks items while
    // the lines are written.
    if (withStock) DocumentExchangeStockHooks().OpenMarks();
    RunExport(pair.Header, pair.Lines, headerName, lineName, folder);
    // The outcome is taken over at once, before the item and customer exports run; each later step
    // starts only while `ok` holds.
    ok = exchange::DbfExchangeStatus() == exchange::kExchangeDone;
    // Cleared right after the documents, so that later writes collect nothing more and no pointer
    // to the local set remains.
    g_run.customers = nullptr;
    exchange::DbfExchange().DbfReportGeneratorMode = savedMode;
    if (ok && withStock) ok = DocumentExchangeStockHooks().ExportMarkedItems(folder);
    // Closed whenever they were opened, also after a failed export.
    if (withStock) DocumentExchangeStockHooks().CloseMarks();
    // The customers the documents named, in the order of their records.
    if (ok && CustomerFileOpen()) {
      exchange::TDbfFile dbf(folder + std::string(partners::kCustomerDbfName));
      partners::DefineCustomerDbfFields(dbf);
      dbf.DbfCreate();
      // An error of the creation is picked up here, and a non-zero `e` keeps the loop from
      // starting. With no customers collected the file is still created, just without records.
      int32_t e = dbf.DbfTakeError();
      partners::TCustomerRecord r{};
      for (auto it = customers.begin(); e == 0 && it != customers.end(); ++it) {
        // A customer record that can no longer be read is skipped and does not fail the export.
        if (!recfile::ReadRecordAt(partners::CustomerFile().File, reinterpret_cast<uint8_t*>(&r), *it)) continue;
        partners::WriteCustomerDbfRecord(dbf, r);
        dbf.DbfAppendRecord();
        e = dbf.DbfTakeError();
      }
      recfile::ResetEngineStatus();
      dbf.DbfDone();
      // An error on closing is taken only when none came earlier, so the report names the first
      // cause.
      if (e == 0) e = dbf.DbfTakeError();
      if (e != 0) {
        exchange::ReportExchangeError("Export souboru"_kam, partners::kCustomerDbfName, folder, e);
        ok = false;
      }
    }
    g_run.fullDbfExport = false;
    exchange::SetDbfCodePageReference(savedPage);
    // The user record is written last and only after success. The general code page reference has
    // been restored by then, so the statement's page is passed explicitly.
    if (ok) ok = exchange::WriteUserRecordDbf(folder, exchange::kUserDbfName, true, codePage);
  }
  return ok;
}

}  // namespace orb::trade
