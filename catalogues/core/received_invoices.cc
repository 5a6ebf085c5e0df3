/*
 * Describes the columns of received invoices and runs the two reports over them, one record per
 * invoice or one per invoice line. A run clears the shared buffers, makes the column list current,
 * registers the slots of the chosen report and fills the generator's job with pointers into the
 * same buffers. The generator reads each record there; column texts, conditions and sums are then
 * worked out from whatever record the buffers hold. Nothing here takes a record as an argument, so
 * values are right just while the wanted record is loaded.
 */
#include "catalogues/core/received_invoices.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "base/kamenicky.h"
#include "catalogues/core/column_kinds.h"
#include "codelists/core/currencies.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/exchange_rates.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/enum_names.h"
#include "common/number_text.h"
#include "print/core/report_gen.h"
#include "records/shell/global_settings.h"

namespace orb::catalogues {

namespace {

using invoices::TReceivedInvoiceHeader;
using invoices::TReceivedInvoiceLine;

// The line is kept beside its header because a line report mixes both: the foreign cost, for
// instance, divides the line's amount by the header's rate.
struct TBuffers {
  TReceivedInvoiceHeader header{};
  TReceivedInvoiceLine line{};
};
// The catalogue and the report job keep raw pointers into this object, so it must stay at one
// address; a new run overwrites it in place.
TBuffers gBuffers;

// Read-only views of the current record. They take no argument, which lets the computed values
// below be passed as plain parameterless functions.
const TReceivedInvoiceHeader& H() { return gBuffers.header; }
const TReceivedInvoiceLine& L() { return gBuffers.line; }

// Fourteen characters: in the 15-wide amount headings this leaves one blank between neighbouring
// columns.
constexpr std::string_view kAmountPicture = "###########.##";
constexpr std::string_view kRatePicture = "##.########";

// The offset is counted from the start of the header struct, so it must be used with the header
// buffer; LIN does the same for the line. The width is the character count of a text field, and 0
// for numbers, dates and flags, whose size follows from their kind.
#define HDR(f, w) \
  TFieldRef { rkHeader, uint16_t(offsetof(TReceivedInvoiceHeader, f)), w }
#define LIN(f, w) \
  TFieldRef { rkLine, uint16_t(offsetof(TReceivedInvoiceLine, f)), w }

// Gives amounts the common picture. Other numeric kinds get none here, so a caller making an
// average has to set its own, as Rate does.
TColumnSpec Col(TColumnKind kind, uint8_t field, std::string_view heading, std::string_view description,
                TFieldRef at = {}) {
  TColumnSpec c = MakeColumn(kind, field, heading, description, at);
  if (kind == kcAmount) c.picture = std::string(kAmountPicture);
  return c;
}

// The sum argument is the 1-based place of the value in ReceivedInvoiceRecordSums. The two must
// agree: a wrong number would print another column's total under this heading.
TColumnSpec Amount(uint8_t field, std::string_view heading, std::string_view description, TFieldRef at, uint8_t sum) {
  TColumnSpec c = Col(kcAmount, field, heading, description, at);
  c.sum = sum;
  return c;
}

// The field reference stays empty since the value comes from the function; its condition bounds
// are then the column's own pair. The function is called later, for the record then in the
// buffers.
TColumnSpec Computed(uint8_t field, std::string_view heading, std::string_view description, double (*value)(),
                     uint8_t sum) {
  TColumnSpec c = Amount(field, heading, description, {}, sum);
  c.computed = value;
  return c;
}

// An average, because adding exchange rates gives no useful figure: two records at 24 and 26
// collect 50 and their sum line shows 50 / 2 = 25.
TColumnSpec Rate(uint8_t field, std::string_view heading, std::string_view description, TFieldRef at, uint8_t sum) {
  TColumnSpec c = Col(kcAverage, field, heading, description, at);
  c.picture = std::string(kRatePicture);
  // Three blanks and the 11-character picture make 14, the same as an amount, so rates line up in
  // their 15-wide columns.
  c.lead = 3;
  c.sum = sum;
  return c;
}

double PaidAmount() { return invoices::ReceivedInvoicePaidAmount(H()); }

// Every column of the catalogue by field number; the dimension headings are
// taken when the catalogue starts.
std::vector<TColumnSpec> ReceivedInvoiceColumns() {
  // Field numbers identify the columns and are what the slot lists name; number 30 is not used. A
  // column added here appears in a report once its number is also in that report's slot list.
  std::vector<TColumnSpec> c;
  c.push_back(Col(kcPeriod, 0, "OBDOBÍ "_kam, "Období pohybu [MM-RR]"_kam, HDR(OBDOBI, 5)));
  c.push_back(Col(kcDigits, 1, " H-FAKTURA "_kam, "Číslo faktury"_kam, HDR(CISLOFA, 10)));
  c.push_back(Col(kcDigits, 2, "DOKLAD "_kam, "Číslo  dokladu"_kam, HDR(DOKLA141, 6)));
  c.push_back(Col(kcDigits, 3, "VAR.SYMBOL "_kam, "Variabilní symbol"_kam, HDR(VARSYMB, 10)));
  c.push_back(Amount(4, " FAKTUR.ČÁSTKA "_kam, "Fakturovaná částka"_kam, HDR(FAKTKCS, 0), 1));
  c.push_back(Computed(5, " ZBÝVÁ UHRADIT "_kam, "Zbývá zaplatit"_kam, ReceivedInvoiceRemaining, 2));
  c.push_back(Col(kcDate, 6, "DAT.UHR. "_kam, "Datum úhrady"_kam, HDR(DATUHRAD, 0)));
  c.push_back(Computed(7, "  UHRAZ.ČÁSTKA "_kam, "Uhrazená částka"_kam, PaidAmount, 3));
  c.push_back(Col(kcDigits, 8, "OBJEDNÁVKA "_kam, "Číslo objednávky"_kam, HDR(CISLOBJE, 10)));
  c.push_back(Col(kcDigits, 9, "KSYM "_kam, "Konstantni symbol"_kam, HDR(KONSTSYM, 4)));
  c.push_back(Col(kcDate, 10, "DAT.VYST "_kam, "Datum vystaveni"_kam, HDR(DENVYSTA, 0)));
  c.push_back(Col(kcDate, 11, "DAT.SPLA "_kam, "Datum splatnosti"_kam, HDR(DENSPLAT, 0)));
  {
    // Computed makes an amount, so the kind and the picture are replaced afterwards. Sum lines
    // then show the mean days: 10 and 20 days over two records give 15.
    TColumnSpec days = Computed(12, "PŘEKR "_kam, "Dny překr.splatn."_kam, ReceivedInvoiceDaysOverdue, 4);
    days.kind = kcAverage;
    days.picture = "#####";
    // Numeric kinds answer no group step by default; this one is switched on so that records can
    // be grouped by their number of days.
    days.groupKey = true;
    c.push_back(days);
  }
  c.push_back(Col(kcText, 13, "F "_kam, "Forma úhrady"_kam, HDR(FORMAUHR, 1)));
  c.push_back(Col(kcText, 14, "TEXT FAKTURY         "_kam, "Text faktury"_kam, HDR(TEXTFAKT, 20)));
  c.push_back(Col(kcDigits, 15, "KODo "_kam, "Kód banky vrub"_kam, HDR(KODVRUB, 4)));
  c.push_back(Col(kcDigits, 16, "    NA VRUB ÚČTU "_kam, "Účet banky vrub"_kam, HDR(UCETVRUB, 16)));
  c.push_back(Col(kcDate, 17, "DAT.PŘÍK "_kam, "Datum příkazu"_kam, HDR(DATPRIKA, 0)));
  c.push_back(Col(kcDigits, 18, " SUAUd "_kam, " SuAu Dal "_kam, HDR(SUAUDODA, 6)));
  c.push_back(Col(kcDigits, 19, "KÓDd "_kam, "Kód banky dodavatele"_kam, HDR(KODBANKY, 4)));
  c.push_back(Col(kcDigits, 20, "VE PROSPĚCH ÚČTU "_kam, "Účet banky dodavatele"_kam, HDR(UCTBANKY, 16)));
  c.push_back(Col(kcDigits, 21, "SPECIFICKÝ SYMB. "_kam, "Specifický symbol"_kam, HDR(SPECSYMB, 16)));
  c.push_back(Col(kcText, 22, " IČ DODA "_kam, "IČ dodavatele"_kam, HDR(ICO, 8)));
  c.push_back(Col(kcText, 23, "DIČ DODAVATELE   "_kam, "DIČ dodavatele"_kam, HDR(DIC_DODA, 16)));
  c.push_back(Col(kcText, 24, "NÁZEV DODAVATELE 1        "_kam, "Název dodavatele 1"_kam, HDR(NAZEDODA, 25)));
  c.push_back(Amount(25, "NENÍ ZD.PLNĚNÍ "_kam, "Není zdanitelné plnění"_kam, HDR(ZAKL0DPH, 0), 5));
  c.push_back(Amount(26, " ZÁKL.K-DPH-SS "_kam, "Základ K-DPH-SS"_kam, HDR(ZAKL1DPH, 0), 6));
  c.push_back(Amount(27, " ZÁKL.K-DPH-ZS "_kam, "Základ K-DPH-ZS"_kam, HDR(ZAKL2DPH, 0), 7));
  c.push_back(Amount(28, "      K-DPH-SS "_kam, "K-DPH-SS"_kam, HDR(CAST1DPH, 0), 8));
  c.push_back(Amount(29, "      K-DPH-ZS "_kam, "K-DPH-ZS"_kam, HDR(CAST2DPH, 0), 9));
  c.push_back(Rate(31, " KURZ CIZ.MĚNY "_kam, "Kurz měny "_kam, HDR(KURZ, 0), 18));
  c.push_back(Amount(32, "   ČÁSTKA V CM "_kam, "Fakt. částka v cizí měně"_kam, HDR(HODMENY, 0), 23));
  // From here to field 39 the values come from the line buffer, as do field 61 and part of field
  // 46; these fields stand in the line report's slots and not in the header report's.
  c.push_back(Col(kcDigits, 33, "SUAUmd "_kam, "SuAu MD "_kam, LIN(SUAUB, 6)));
  c.push_back(
      Col(kcDigits, 34, codelists::GetCostCentreShortHeading(), codelists::GetCostCentreCaption(), LIN(ZAVSTRED, 5)));
  c.push_back(
      Col(kcDigits, 35, codelists::GetPerformanceShortCaption(), codelists::GetPerformanceCaption(), LIN(VYKON, 4)));
  c.push_back(Col(kcDigits, 36, codelists::GetOrderShortCaption(), codelists::GetOrderCaption(), LIN(ZAKAZKA, 4)));
  c.push_back(Col(kcDigits, 37, codelists::GetMachineShortCaption(), codelists::GetMachineCaption(), LIN(STROJ, 4)));
  c.push_back(Col(kcDigits, 38, codelists::GetPlotShortCaption(), codelists::GetPlotCaption(), LIN(POZSTAJ, 5)));
  c.push_back(Amount(39, "     ČÁSTKA MD "_kam, "Částka MD"_kam, LIN(KCS, 0), 25));
  c.push_back(
      Computed(40, " ZBÝVÁ UH.V CM "_kam, "Zbyva k úhradě v cizí měně"_kam, ReceivedInvoiceRemainingForeign, 19));
  {
    TColumnSpec count = Col(kcCount, 41, "POČET "_kam, "Počet položek v součtu"_kam);
    // The counter belongs to the group being printed and not to a record, so there is no stored
    // value a condition could test.
    count.condition = false;
    c.push_back(count);
  }
  c.push_back(Rate(42, "  P.KOEF. EURO "_kam, "Přepočítací koeficient"_kam, HDR(KOEFEURO, 0), 20));
  c.push_back(Amount(43, "  HODNOTA EURO "_kam, "Hodnota v EURO"_kam, HDR(HODNEURO, 0), 21));
  c.push_back(Computed(44, " ZBÝVÁ UH.EURO "_kam, "Zbývá k úhradě EURO"_kam, ReceivedInvoiceRemainingEuro, 22));
  c.push_back(Col(kcText, 45, "KÓD "_kam, "Kód měny"_kam, HDR(KODMENY, 3)));
  // Needs both buffers: the line's amount and the header's rate.
  c.push_back(Computed(46, "  NÁKLADY V CM "_kam, "Náklady v cizí měně"_kam, ReceivedInvoiceLineCostForeign, 24));
  c.push_back(Col(kcText, 47, "NÁZEV DODAVATELE 2        "_kam, "Název dodavatele 2"_kam, HDR(NAZEDOD2, 25)));
  c.push_back(Col(kcText, 48, "ADRESA DODAVATELE 1       "_kam, "Adresa dodavatele 1"_kam, HDR(ADRESA1, 25)));
  c.push_back(Col(kcText, 49, "ADRESA DODAVATELE 2       "_kam, "Adresa dodavatele 2"_kam, HDR(ADRESA2, 25)));
  c.push_back(Col(kcText, 50, "PSČ   "_kam, "PSČ obce dodavatele"_kam, HDR(PSC, 5)));
  c.push_back(Amount(51, " ZÁKL.1-DPH-SS "_kam, "Základ 1-DPH-SS"_kam, HDR(ZDPH_SS_1, 0), 10));
  c.push_back(Amount(52, " ZÁKL.1-DPH-ZS "_kam, "Základ 1-DPH-ZS"_kam, HDR(ZDPH_ZS_1, 0), 11));
  c.push_back(Amount(53, "      1-DPH-SS "_kam, "1-DPH-SS"_kam, HDR(HDPH_SS_1, 0), 12));
  c.push_back(Amount(54, "      1-DPH-ZS "_kam, "1-DPH-ZS"_kam, HDR(HDPH_ZS_1, 0), 13));
  c.push_back(Amount(55, " ZÁKL.0-DPH-SS "_kam, "Základ 0-DPH-SS"_kam, HDR(ZDPH_SS_0, 0), 14));
  c.push_back(Amount(56, " ZÁKL.0-DPH-ZS "_kam, "Základ 0-DPH-ZS"_kam, HDR(ZDPH_ZS_0, 0), 15));
  c.push_back(Amount(57, "      0-DPH-SS "_kam, "0-DPH-SS"_kam, HDR(HDPH_SS_0, 0), 16));
  c.push_back(Amount(58, "      0-DPH-ZS "_kam, "0-DPH-ZS"_kam, HDR(HDPH_ZS_0, 0), 17));
  // Same headings as field 34, but read from the invoice header instead of the line. The line
  // report offers both, so the two can differ within one row.
  c.push_back(
      Col(kcDigits, 59, codelists::GetCostCentreShortHeading(), codelists::GetCostCentreCaption(), HDR(HSTRED, 5)));
  c.push_back(Col(kcDate, 60, "DAT. UZP "_kam, "Datum uskutečnění zd. plnění"_kam, HDR(DATUSKUT, 0)));
  c.push_back(Col(kcDigits, 61, " R-FAKTURA "_kam, "Číslo faktury - řádek"_kam, LIN(RCISLOFA, 10)));
  c.push_back(Col(kcPeriod, 62, "DPH-OB "_kam, "Období DPH [MM-RR]"_kam, HDR(OBDOBI_DPH, 5)));
  c.push_back(Col(kcDigits, 63, "ODKAZ-FAKT "_kam, "Číslo faktury - odkaz"_kam, HDR(ODKAZFA, 10)));
  c.push_back(Col(kcText, 64, "KZ "_kam, "Kód země"_kam, HDR(H_KOD_ZEME, 2)));
  c.push_back(Col(kcByte, 65, "T "_kam, "Typ subjektu pro DPH"_kam, HDR(TYPSUBJDPH, 0)));
  {
    // The heading is one character wider than the kind name and its blank:
    // value and sum texts are padded to the heading.
    TColumnSpec name = Col(kcName, 66, "POPIS SUBJEKTU     "_kam, "Popis subjektu pro DPH"_kam, HDR(TYPSUBJDPH, 0));
    // The name is derived from the byte that field 65 shows as a number; a condition on the kind
    // is entered there.
    name.condition = false;
    name.text = [] { return std::string(common::VatPayerKindName(H().TYPSUBJDPH)); };
    c.push_back(name);
  }
  c.push_back(Col(kcChoice, 67, "P "_kam, "Přiznat DPH"_kam, HDR(PRIZNATDPH, 0)));
  return c;
}

#undef HDR
#undef LIN

// Supplies the values to add for the current record. The order is a contract with the sum numbers
// of the columns: the first value is sum 1 (field 4), KURZ is sum 18 (field 31) and the line's KCS
// is sum 25 (field 39). Inserting a value in the middle would shift the later ones, so a new one
// belongs at the end, with kReceivedInvoiceSums raised. All are computed in both reports; a header
// report has no column for sums 24 and 25.
void ReceivedInvoiceRecordSums(std::vector<double>& s) {
  const TReceivedInvoiceHeader& h = H();
  const double values[kReceivedInvoiceSums] = {
      h.FAKTKCS,
      ReceivedInvoiceRemaining(),
      PaidAmount(),
      ReceivedInvoiceDaysOverdue(),
      h.ZAKL0DPH,
      h.ZAKL1DPH,
      h.ZAKL2DPH,
      h.CAST1DPH,
      h.CAST2DPH,
      h.ZDPH_SS_1,
      h.ZDPH_ZS_1,
      h.HDPH_SS_1,
      h.HDPH_ZS_1,
      h.ZDPH_SS_0,
      h.ZDPH_ZS_0,
      h.HDPH_SS_0,
      h.HDPH_ZS_0,
      h.KURZ,
      ReceivedInvoiceRemainingForeign(),
      h.KOEFEURO,
      h.HODNEURO,
      ReceivedInvoiceRemainingEuro(),
      h.HODMENY,
      ReceivedInvoiceLineCostForeign(),
      L().KCS,
  };
  // Replaces the whole vector, so nothing is left from the previous record and its length is
  // kReceivedInvoiceSums.
  s.assign(std::begin(values), std::end(values));
}

}  // namespace

// Direct, writable access to the buffers the reports use. The references stay valid, but starting
// a run clears what they refer to.
invoices::TReceivedInvoiceHeader& ReceivedCatalogueHeader() { return gBuffers.header; }
invoices::TReceivedInvoiceLine& ReceivedCatalogueLine() { return gBuffers.line; }

// The position gives the slot and the value gives the field: fields 0 to 29 are slots 1 to 30,
// field 31 is slot 31 and field 40 is slot 33. Stored definitions name slots, so reordering or
// removing an entry would make them show other columns.
const std::vector<uint8_t>& ReceivedInvoiceHeaderSlots() {
  static const std::vector<uint8_t> slots = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,
                                             15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                                             31, 32, 40, 41, 42, 43, 44, 45, 47, 48, 49, 50, 51, 52, 53,
                                             54, 55, 56, 57, 58, 59, 60, 62, 63, 64, 65, 66, 67};
  return slots;
}

// The exchange rate stands in slots 22 and 32: both stay, as stored
// definitions refer to either.
const std::vector<uint8_t>& ReceivedInvoiceLineSlots() {
  // Header amounts such as fields 4, 5 and 7 are left out: the header is the same for every line
  // of an invoice, so an invoice of three lines would count them three times. Header figures that
  // are averaged, fields 12 and 31, can stay.
  static const std::vector<uint8_t> slots = {0,  1,  2,  3,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18,
                                             19, 20, 21, 22, 23, 24, 31, 33, 34, 35, 36, 37, 38, 39, 41,
                                             45, 31, 46, 47, 48, 49, 50, 59, 60, 6,  61, 64, 65, 66, 67};
  return slots;
}

// The buffers are cleared first so that no record of an earlier run shows through.
void BeginReceivedInvoiceCatalogue() {
  gBuffers = TBuffers{};
  BeginCatalogue(ReceivedInvoiceColumns(), kReceivedInvoiceSums, ReceivedInvoiceRecordSums,
                 reinterpret_cast<uint8_t*>(&gBuffers.header), reinterpret_cast<uint8_t*>(&gBuffers.line));
}

void EndReceivedInvoiceCatalogue() { EndCatalogue(); }

void RegisterReceivedInvoiceHeaderColumns() { RegisterColumns(ReceivedInvoiceHeaderSlots()); }
void RegisterReceivedInvoiceLineColumns() { RegisterColumns(ReceivedInvoiceLineSlots()); }

// The bounds of "T " and "P " stay as they are: zero at the launch, then
// what the user entered.
void ResetReceivedInvoiceConditions() { ResetBounds(); }
void NormaliseReceivedInvoiceConditions() { NormaliseBounds(); }
void AccumulateReceivedInvoiceGroup(uint8_t slot, std::string_view key) { AccumulateGroup(slot, key); }

// Expects a generator that has just been reset: for a header report the line members are not
// assigned here and stay as the reset left them.
void FillReceivedInvoiceJob(bool headers, recfile::TRecordFile* headerFile, recfile::TRecordFile* lineFile) {
  print::TReportJob& job = print::ReportJob();
  job.AccessActionNumber = headers ? kReceivedHeaderCommand : kReceivedLineCommand;
  job.OutputFileName = CatalogueOutputFileName(headers ? invoices::kReceivedInvoiceHeaderFileCode
                                                       : invoices::kReceivedInvoiceLineFileCode);
  job.MainFile = headerFile;
  job.MainRecord = reinterpret_cast<uint8_t*>(&gBuffers.header);
  if (!headers) {
    job.LineFile = lineFile;
    job.LineRecord = reinterpret_cast<uint8_t*>(&gBuffers.line);
    // A pointer, not a number: the count is taken from whichever header is loaded at the time.
    job.LineCount = &gBuffers.header.VETYB141;
    job.LineCountWidth = 0;
    // Line i of an invoice: the invoice number right-aligned in 10, then i.
    job.DocumentKeyProc = [] { return common::RightAlignNumber(gBuffers.header.CISLOFA.view(), 10); };
    job.LineKeyField = reinterpret_cast<uint8_t*>(&gBuffers.line.CISRADKU);
    job.LineKeyCapacity = uint8_t(gBuffers.line.CISRADKU.capacity());
  }
  // Has to hold the group head and all sums; with 25 sums GroupRecordSize gives 117 + 25 * 6 = 267
  // bytes.
  job.AccumulatorSize = kReceivedInvoiceGroupRecordSize;
  job.SetExtremeLimitsProc = ResetReceivedInvoiceConditions;
  job.PrepareRecordProc = NormaliseReceivedInvoiceConditions;
}

// The order matters. The catalogue must be current before marks are stored and columns registered,
// and the generator must be reset before its job is filled. It is freed before the catalogue ends,
// because its columns answer from that work area.
void RunReceivedInvoiceReport(bool headers, recfile::TRecordFile* headerFile, recfile::TRecordFile* lineFile,
                              std::function<std::vector<int32_t>()> marks) {
  // Remembers which lists the caller already had open; at the end just those opened here are
  // closed, in reverse order, so the caller's stay usable.
  const bool currenciesOpen = codelists::IsCurrencyListOpen();
  const bool ratesOpen = codelists::IsRateListOpen(codelists::kBalanceDayRateList);
  if (!currenciesOpen) codelists::OpenCurrencies();
  if (!ratesOpen) codelists::OpenExchangeRateList(codelists::kBalanceDayRateList);
  BeginReceivedInvoiceCatalogue();
  CurrentCatalogue()->markedRecords = std::move(marks);
  print::ResetReportGenerator();
  for (auto& slot : print::ReportGen().Columns) slot = nullptr;
  headers ? RegisterReceivedInvoiceHeaderColumns() : RegisterReceivedInvoiceLineColumns();
  FillReceivedInvoiceJob(headers, headerFile, lineFile);
  print::RunReportGenerator(headers ? kReceivedHeaderReportCode : kReceivedLineReportCode, " Přijaté faktury "_kam);
  print::FreeReportGenerator();
  EndReceivedInvoiceCatalogue();
  if (!ratesOpen) codelists::CloseExchangeRateList(codelists::kBalanceDayRateList);
  if (!currenciesOpen) codelists::CloseCurrencies();
}

// ---- Computed values ------------------------------------------------------

double ReceivedInvoiceRemaining() {
  // Rounded before use, since other values test it against zero: a leftover of 0.004 must count as
  // paid.
  double remaining = invoices::ReceivedInvoiceBalance(H());
  common::RoundToHundredths(remaining);
  return remaining;
}

// An unpaid invoice is measured to the working date, a settled or overpaid one to its payment
// date. Due on day 100 and still open on day 107 gives 7; paid on day 95 gives -5, so early
// payment lowers a group's mean.
double ReceivedInvoiceDaysOverdue() {
  const TReceivedInvoiceHeader& h = H();
  const int32_t until = ReceivedInvoiceRemaining() > 0 ? common::WorkingDate() : h.DATUHRAD;
  return double(until) - double(h.DENSPLAT);
}

// Starts from the rounded remainder, so an invoice that counts as paid here counts as paid in the
// foreign columns too.
double ReceivedInvoiceRemainingForeign() {
  const TReceivedInvoiceHeader& h = H();
  return codelists::RemainingInDocumentCurrency(ReceivedInvoiceRemaining(), h.KURZ, h.KODMENY.view(), h.OBDOBI.view());
}

double ReceivedInvoiceRemainingEuro() {
  const double coefficient = H().KOEFEURO;
  // Goes through the foreign amount, not the invoice currency of the books: 250 left at a
  // coefficient of 2 gives 125. A coefficient of zero or below yields 0 instead of a division.
  return coefficient > 0 ? ReceivedInvoiceRemainingForeign() / coefficient : 0.0;
}

double ReceivedInvoiceLineCostForeign() {
  const double rate = H().KURZ;
  // An invoice without a rate gives 0, which also keeps the division defined. A line of 2500 at a
  // rate of 25 gives 100.
  return common::IsZeroReal(rate) ? 0.0 : double(L().KCS) / rate;
}

}  // namespace orb::catalogues
