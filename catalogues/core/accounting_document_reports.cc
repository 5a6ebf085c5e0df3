/*
 * Describes the columns of a report over accounting documents, one document line at a time beside
 * its header, and runs the report generator on them. The columns, the sums and the generator's job
 * all refer to one static pair of records, so whatever is loaded there is what the computed
 * columns show and the sums add. A run opens the files if nobody has yet, begins the catalogue,
 * resets the generator, registers the columns, fills the job and starts it; the teardown goes the
 * opposite way. The conditions live in the current catalogue, so resetting or normalising them
 * needs a catalogue that has begun.
 */
#include "catalogues/core/accounting_document_reports.h"

#include <cstddef>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "catalogues/core/column_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "ledger/core/accounting_documents.h"
#include "print/core/report_gen.h"

namespace orb::catalogues {

namespace {

using ledger::TAccountingDocumentHeader;
using ledger::TAccountingDocumentLine;

// Header and line stay at fixed addresses for the whole program. The catalogue and the job keep
// raw pointers into them, so this must remain one static object that is overwritten in place and
// never reallocated.
struct TBuffers {
  TAccountingDocumentHeader header{};
  TAccountingDocumentLine line{};
};
TBuffers gBuffers;

const TAccountingDocumentHeader& H() { return gBuffers.header; }
const TAccountingDocumentLine& L() { return gBuffers.line; }

// Thirteen characters with room for 99.999.999,99; the headings of the columns using it have 14,
// one more for the gap to the next column. The two pictures below follow the same rule with 12 and
// 14 characters under headings of 13 and 15.
constexpr std::string_view kSidePicture = "##.###.###,##";
constexpr std::string_view kVatPicture = "###########.##";
constexpr std::string_view kRatePicture = " ##.########";

// Slots (= field numbers) whose reset bounds differ from their kind's.
enum : uint8_t {
  fDocument = 1,
  fMd = 10,
  fDal = 11,
  fContraAccount = 12,
  fPieces = 21,
  fQuantity = 22,
};

// A field is named by its record, its byte offset there and its text width. Dates and numbers pass
// width 0. The offset has meaning only against the record named beside it, so a header field must
// go through HDR and a line field through LIN.
#define HDR(f, w) \
  TFieldRef { rkHeader, uint16_t(offsetof(TAccountingDocumentHeader, f)), w }
#define LIN(f, w) \
  TFieldRef { rkLine, uint16_t(offsetof(TAccountingDocumentLine, f)), w }

TColumnSpec Text(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description, TFieldRef at,
                 TSumStyle style) {
  TColumnSpec c = MakeColumn(kind, field, heading, description, at);
  c.sumStyle = style;
  return c;
}
// A text compared as it is stored.
TColumnSpec AsStored(TColumnSpec c) {
  c.normalise = false;
  return c;
}
// Limits the sort key to six characters, used for the payment text of 30 characters and the
// account text of 20.
TColumnSpec FirstSix(TColumnSpec c) {
  c.sortKeyLength = 6;
  return c;
}

// The sum argument is the column's position, counted from 1, in the list
// AccountingDocumentRecordSums fills. No source of the value is set here: the caller adds a record
// field with Stored or a function, as Side does.
TColumnSpec Number(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                   std::string_view picture, uint8_t sum) {
  TColumnSpec c = MakeColumn(kind, field, heading, description);
  c.picture = std::string(picture);
  c.sum = sum;
  return c;
}
TColumnSpec Stored(TColumnSpec c, TFieldRef at) {
  c.at = at;
  return c;
}

// A line amount shown on the side whose header total is not zero; its
// condition is on that total.
TColumnSpec Side(uint8_t field, std::string_view heading, std::string_view description, uint8_t sum, double (*shown)(),
                 double (*total)()) {
  TColumnSpec c = Number(kcAmount, field, heading, description, kSidePicture, sum);
  c.computed = shown;
  // Shown value and tested value differ: with a header total of 5000 and a line of 1200 the column
  // prints 1200, but its condition is compared with 5000.
  c.testValue = total;
  return c;
}

double MdTotal() { return H().KC_MADATI; }
double DalTotal() { return H().KC_DAL; }
double ForeignMdTotal() { return H().MENAMD; }
double ForeignDalTotal() { return H().MENADAL; }
// With totals of 500 on MD and 0 on DAL, a line of 200 gives 200 in the MD column and 0 in the DAL
// column. If both totals are non-zero the amount appears on both sides, if both are zero on
// neither.
double OnSide(double total, double amount) { return common::IsZeroReal(total) ? 0.0 : amount; }
double MdAmount() { return OnSide(MdTotal(), L().CASTKA); }
double DalAmount() { return OnSide(DalTotal(), L().CASTKA); }
double ForeignMdAmount() { return OnSide(ForeignMdTotal(), L().HODNMENY); }
double ForeignDalAmount() { return OnSide(ForeignDalTotal(), L().HODNMENY); }

// The stock item number filled with "0" on the right to its 15 characters.
std::string StockItemComparable(std::string_view text) {
  // Longer text is cut to 15 characters; "12" becomes "12" and thirteen zeros, and an empty text
  // becomes fifteen zeros. Short and filled forms of one number therefore compare as equal.
  std::string t(text.substr(0, 15));
  t.resize(15, '0');
  return t;
}

// Builds the list anew at each call, with field numbers 1 to 45 used once each. These numbers also
// index the bounds, so a renumbered column must be changed in the slot constants above as well.
std::vector<TColumnSpec> AccountingDocumentColumns() {
  std::vector<TColumnSpec> c;
  c.push_back(Text(kcDigits, 1, "DOKLAD ", "Číslo dokladu"_kam, HDR(DOKLAD, 6), ssKey));
  c.push_back(Text(kcDigits, 2, "EVID.DOKLA ", "Evidenční číslo dokladu"_kam, HDR(EVIDOKLAD, 10), ssKey));
  c.push_back(Text(kcDate, 3, "DAT.VYST ", "Datum vystavení dokladu"_kam, HDR(DATVYST, 0), ssPlain));
  c.push_back(Text(kcDigits, 4, "VAR.SYMBOL ", "Variabilní symbol - hlavička"_kam, HDR(VARSYMBOL, 10), ssKey));
  c.push_back(Text(kcDigits, 5, "   FAKTURA ", "Číslo faktury - hlavička"_kam, HDR(CISLOFA, 10), ssBlankKey));
  c.push_back(Text(kcDate, 6, "DAT.SPL. ", "Datum splatnosti", HDR(DATSPLAT, 0), ssPlain));
  c.push_back(
      FirstSix(Text(kcText, 7, "TEXT PLATBY" + std::string(20, ' '), "Text platby", HDR(TEXTPLATBY, 30), ssPlain)));
  c.push_back(AsStored(Text(kcDigits, 8, "SUAUr  ", "SUAU řídící"_kam, HDR(SUAUR, 6), ssPlain)));
  c.push_back(
      FirstSix(Text(kcText, 9, "TEXT UCTU" + std::string(12, ' '), "Text účtu"_kam, HDR(TEXTSUAUR, 20), ssPlain)));
  c.push_back(Side(fMd, "          MDr ", "Kč MD"_kam, 6, MdAmount, MdTotal));
  c.push_back(Side(fDal, "         DALr ", "Kč DAL"_kam, 7, DalAmount, DalTotal));
  c.push_back(AsStored(Text(kcDigits, fContraAccount, "SUAUs  ", "Souvztažný účet"_kam, LIN(SUAUS, 6), ssPlain)));
  // The headings of fields 13 to 17 are asked for while the list is built, so they are the texts
  // in force when the catalogue begins.
  c.push_back(Text(kcDigits, 13, codelists::GetCostCentreShortHeading(), codelists::GetCostCentreCaption(),
                   LIN(ZAVSTRED, 5), ssKey));
  c.push_back(Text(kcDigits, 14, codelists::GetPerformanceShortCaption(), codelists::GetPerformanceCaption(),
                   LIN(VYKON, 4), ssKey));
  c.push_back(
      Text(kcDigits, 15, codelists::GetMachineShortCaption(), codelists::GetMachineCaption(), LIN(STROJ, 4), ssKey));
  c.push_back(
      Text(kcDigits, 16, codelists::GetPlotShortCaption(), codelists::GetPlotCaption(), LIN(POZEMSTAJ, 5), ssKey));
  c.push_back(
      Text(kcDigits, 17, codelists::GetOrderShortCaption(), codelists::GetOrderCaption(), LIN(ZAKAZKA, 4), ssKey));
  {
    // This column needs its own normaliser because stock item numbers are filled on the right with
    // zeros.
    TColumnSpec item = Text(kcDigits, 18, "SKLADOV.POLOZKA ", "Skladová položka"_kam, LIN(SKLPOLOZKA, 15), ssPlain);
    item.normaliser = StockItemComparable;
    c.push_back(item);
  }
  c.push_back(Text(kcDigits, 19, "JA ", "Jakost", LIN(JAKOST, 2), ssPlain));
  c.push_back(AsStored(Text(kcDigits, 20, "O ", "Odbytová cesta"_kam, LIN(ODBYTCESTA, 1), ssPlain)));
  c.push_back(Stored(Number(kcAmount, fPieces, "  KUSY ", "Kusy", "######", 8), LIN(KUSY, 0)));
  c.push_back(Stored(Number(kcAmount, fQuantity, "  MNOZSTVI ", "Množství"_kam, common::QuantityPictureWidth(10), 9),
                     LIN(MNOZSTVI, 0)));
  c.push_back(Side(23, "   CM MÁ DÁTI "_kam, "Cizí měna - MD"_kam, 4, ForeignMdAmount, ForeignMdTotal));
  c.push_back(Side(24, "       CM DAL ", "Cizí měna - DAL"_kam, 5, ForeignDalAmount, ForeignDalTotal));
  c.push_back(AsStored(Text(kcText, 25, "KÓD "_kam, "Kód měny"_kam, HDR(KODMENY, 3), ssKey)));
  // The rates have the kind kcAverage, unlike the amounts, yet they still take places 1 to 3 among
  // the sums.
  c.push_back(
      Stored(Number(kcAverage, 26, " KURZ MĚNY 1 "_kam, "Kurz měny 1"_kam, kRatePicture, 1), HDR(KURZMENY1, 0)));
  c.push_back(
      Stored(Number(kcAverage, 27, " KURZ MĚNY 2 "_kam, "Kurz měny 2"_kam, kRatePicture, 2), HDR(KURZMENY2, 0)));
  c.push_back(
      Stored(Number(kcAverage, 28, " KURZ MĚNY 3 "_kam, "Kurz měny 3"_kam, kRatePicture, 3), HDR(KURZMENY3, 0)));
  c.push_back(AsStored(Text(kcDigits, 29, "r-VAR.SYMB ", "Variabilní symbol - řádek"_kam, LIN(RVARSYMBOL, 10), ssKey)));
  c.push_back(AsStored(Text(kcDigits, 30, " r-FAKTURA ", "Číslo faktury - řádek"_kam, LIN(RCISLOFA, 10), ssBlankKey)));
  c.push_back(Text(kcText, 31, std::string("JMÉNO"_kam) + std::string(18, ' '), "Jméno"_kam, HDR(JMENO, 22), ssPlain));
  c.push_back(Text(kcText, 32, "ADRESA" + std::string(35, ' '), "Adresa", HDR(ADRESA, 40), ssPlain));
  struct TVat {
    std::string_view heading, description;
    TFieldRef at;
  };
  const TVat vat[] = {
      {"NENÍ ZD.PLNĚNÍ "_kam, "Není zdanitelné plnění"_kam, HDR(ZAKL_DPH_0, 0)},
      {" ZÁKL.K-DPH-SS "_kam, "Základ K-DPH-SS"_kam, HDR(ZAKL_DPH_5, 0)},
      {" ZÁKL.K-DPH-ZS "_kam, "Základ K-DPH-ZS"_kam, HDR(ZAKL_DPH_2, 0)},
      {"      K-DPH-SS ", "K-DPH-SS", HDR(DPH_5, 0)},
      {"      K-DPH-ZS ", "K-DPH-ZS", HDR(DPH_23, 0)},
      {" ZÁKL.1-DPH-SS "_kam, "Základ 1-DPH-SS"_kam, HDR(ZDPH_SS_1, 0)},
      {" ZÁKL.1-DPH-ZS "_kam, "Základ 1-DPH-ZS"_kam, HDR(ZDPH_ZS_1, 0)},
      {"      1-DPH-SS ", "1-DPH-SS", HDR(HDPH_SS_1, 0)},
      {"      1-DPH-ZS ", "1-DPH-ZS", HDR(HDPH_ZS_1, 0)},
      {" ZÁKL.0-DPH-SS "_kam, "Základ 0-DPH-SS"_kam, HDR(ZDPH_SS_0, 0)},
      {" ZÁKL.0-DPH-ZS "_kam, "Základ 0-DPH-ZS"_kam, HDR(ZDPH_ZS_0, 0)},
      {"      0-DPH-SS ", "0-DPH-SS", HDR(HDPH_SS_0, 0)},
      {"      0-DPH-ZS ", "0-DPH-ZS", HDR(HDPH_ZS_0, 0)},
  };
  // The position in the table decides both numbers: the first row becomes field 33 with sum 10,
  // the last field 45 with sum 22. Moving a row means moving its value in
  // AccountingDocumentRecordSums too.
  for (uint8_t i = 0; i < 13; ++i)
    c.push_back(
        Stored(Number(kcAmount, uint8_t(33 + i), vat[i].heading, vat[i].description, kVatPicture, uint8_t(10 + i)),
               vat[i].at));
  return c;
}

#undef HDR
#undef LIN

// Each sum is the value its column shows.
void AccountingDocumentRecordSums(std::vector<double>& s) {
  const TAccountingDocumentHeader& h = H();
  const TAccountingDocumentLine& l = L();
  // The order must match the sum numbers given to the columns: KUSY has sum 8 and stands eighth.
  // The list holds 22 values, the count announced by kAccountingDocumentSums. The side amounts
  // come from the same functions the columns print, so a line counts as 0 on a side whose total is
  // zero.
  s = {h.KURZMENY1, h.KURZMENY2, h.KURZMENY3, ForeignMdAmount(), ForeignDalAmount(), MdAmount(),
       DalAmount(), l.KUSY,      l.MNOZSTVI,  h.ZAKL_DPH_0,      h.ZAKL_DPH_5,       h.ZAKL_DPH_2,
       h.DPH_5,     h.DPH_23,    h.ZDPH_SS_1, h.ZDPH_ZS_1,       h.HDPH_SS_1,        h.HDPH_ZS_1,
       h.ZDPH_SS_0, h.ZDPH_ZS_0, h.HDPH_SS_0, h.HDPH_ZS_0};
}

}  // namespace

// Gives the live buffer, not a copy: a write through the reference changes what the columns show
// next. The reference outlives a new start of the catalogue, but the contents are zeroed then.
ledger::TAccountingDocumentHeader& AccountingCatalogueHeader() { return gBuffers.header; }
ledger::TAccountingDocumentLine& AccountingCatalogueLine() { return gBuffers.line; }

void BeginAccountingDocumentCatalogue() {
  gBuffers = TBuffers{};
  BeginCatalogue(AccountingDocumentColumns(), kAccountingDocumentSums, AccountingDocumentRecordSums,
                 ledger::Bytes(gBuffers.header), ledger::Bytes(gBuffers.line));
  // Valid only after BeginCatalogue, which makes this catalogue the current one; the settings
  // below belong to it and have to be made again at each start.
  TCatalogue& cat = *CurrentCatalogue();
  cat.groupKeyLength = kAccountingDocumentGroupKeyLength;
  cat.datePicture = "dd.mm.rr";
  cat.averageOverAtLeastOne = true;
}

void EndAccountingDocumentCatalogue() { EndCatalogue(); }

// The count must equal the number of columns built above, whose field numbers run from 1 without
// gaps.
void RegisterAccountingDocumentColumns() { RegisterColumnsInFieldOrder(45); }

void ResetAccountingDocumentConditions() {
  // Comes first, because it would overwrite the special limits set below with those of the column
  // kinds.
  ResetBounds();
  std::vector<TColumnBounds>& b = CurrentCatalogue()->bounds;
  b[fDocument].textFrom = "1";
  b[fContraAccount].textFrom = "000000";
  for (uint8_t f : {fMd, fDal}) b[f].realTo = TReal48(9999999.0);
  // The largest number the six places of the column's picture can show.
  b[fPieces].realTo = TReal48(999999.0);
  b[fQuantity].realTo = TReal48(999999999.0);
  // The record buffers take the upper limits as well, so after a reset they hold limits and not a
  // document's data until they are filled again.
  gBuffers.line.KUSY = b[fPieces].realTo;
  gBuffers.line.MNOZSTVI = b[fQuantity].realTo;
  gBuffers.header.KC_MADATI = b[fMd].realTo;
  gBuffers.header.KC_DAL = b[fDal].realTo;
}

void NormaliseAccountingDocumentConditions() { NormaliseBounds(); }
void AccumulateAccountingDocumentGroup(uint8_t slot, std::string_view key) { AccumulateGroup(slot, key); }

// The job borrows both files and the static records; it owns none of them. Files and catalogue
// must therefore stay in place until the generator has finished.
void FillAccountingDocumentJob(recfile::TRecordFile* headerFile, recfile::TRecordFile* lineFile) {
  print::TReportJob& job = print::ReportJob();
  job.AccessActionNumber = kAccountingDocumentCommand;
  job.OutputFileName = CatalogueOutputFileName(ledger::kDocumentHeaderFileCode);
  job.MainFile = headerFile;
  job.MainRecord = ledger::Bytes(gBuffers.header);
  job.LineFile = lineFile;
  job.LineRecord = ledger::Bytes(gBuffers.line);
  // A pointer and not a number, so the count follows whichever header is in the buffer.
  job.LineCount = &gBuffers.header.POCETRADKU;
  job.LineCountWidth = 0;
  // Line i of a document: its internal number (stored right-aligned in 6),
  // then i in two characters.
  job.DocumentKeyProc = [] { return gBuffers.header.CISLOVETY.str(); };
  job.LineKeyField = reinterpret_cast<uint8_t*>(&gBuffers.line.RADEKCISLO);
  job.LineKeyCapacity = uint8_t(gBuffers.line.RADEKCISLO.capacity());
  // Computed from the same two constants the catalogue was begun with, so the size of a group
  // record and its contents change together.
  job.AccumulatorSize = uint16_t(GroupRecordSize(kAccountingDocumentSums, kAccountingDocumentGroupKeyLength));
  job.SetExtremeLimitsProc = ResetAccountingDocumentConditions;
  job.PrepareRecordProc = NormaliseAccountingDocumentConditions;
}

void RunAccountingDocumentReport() {
  // Remembers who opened the files: they are closed at the end only if this call opened them, so a
  // module already working with them keeps them.
  const bool opened = !ledger::IsDocumentWorkAreaAllocated();
  if (opened) {
    WaitBoxHook(std::string("Otevírám soubor účetních dokladů..."_kam));
    const uint8_t failed = ledger::OpenAccountingDocumentFiles();
    // The wait box is closed before the result is looked at, so it goes away on failure too.
    CloseWindowHook();
    if (failed != 0) {
      // Closing also follows a failed opening; nothing of the catalogue or the generator has been
      // started at this point.
      ledger::CloseAccountingDocumentFiles();
      return;
    }
  }
  // Taken only now, since the work area may not have been allocated before the files were opened.
  ledger::TDocumentWorkArea& files = ledger::DocumentWorkArea();
  BeginAccountingDocumentCatalogue();
  print::ResetReportGenerator();
  RegisterAccountingDocumentColumns();
  FillAccountingDocumentJob(files.HeaderFile, files.LineFile);
  print::RunReportGenerator(kAccountingDocumentReportCode, " Účetní doklady "_kam);
  // The generator is freed while the catalogue and files its job points to still exist; then the
  // catalogue ends, and the files are closed last.
  print::FreeReportGenerator();
  EndAccountingDocumentCatalogue();
  if (opened) ledger::CloseAccountingDocumentFiles();
}

}  // namespace orb::catalogues
