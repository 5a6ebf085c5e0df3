/*
 * Runs the bank-payment report by describing its columns to the shared catalogue code and handing
 * the report generator two record buffers to read into. The column list binds each column either
 * to a field of the statement header or payment line in gBuffers, or to one of the Payment
 * functions that compute from that line. RunBankPaymentReport drives the steps in order: it begins
 * the catalogue, registers the columns, fills the job, runs the generator and ends the catalogue.
 * Group sums are matched to columns by position, so the column list and BankPaymentRecordSums have
 * to change together.
 */
#include "catalogues/core/bank_payment_reports.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "bank/core/bank_documents.h"
#include "base/kamenicky.h"
#include "catalogues/core/column_kinds.h"
#include "common/date_text.h"
#include "print/core/report_gen.h"

namespace orb::catalogues {

namespace {

using bank::TBankDocumentHeader;
using bank::TBankDocumentLine;

// The payment being reported and the statement it belongs to. The catalogue and the job hold raw
// pointers to both members, so this object must stay where it is while a report runs.
struct TBuffers {
  TBankDocumentHeader header{};
  TBankDocumentLine line{};
};
TBuffers gBuffers;

const TBankDocumentLine& L() { return gBuffers.line; }

constexpr std::string_view kAmountPicture = "###########.##";
constexpr uint8_t kReceipt = 0;
constexpr uint8_t kExpense = 1;
constexpr uint8_t kMovementField = 11;
constexpr uint8_t kMovementForeignField = 15;

// These make a field reference from the member's byte offset. The width counts the characters of a
// text field; dates and reals are read in their binary form and pass 0.
#define HDR(f, w) \
  TFieldRef { rkHeader, uint16_t(offsetof(TBankDocumentHeader, f)), w }
#define LIN(f, w) \
  TFieldRef { rkLine, uint16_t(offsetof(TBankDocumentLine, f)), w }

// The sum argument is the 1-based position of this column's value in BankPaymentRecordSums. A
// wrong number would print another column's total under this heading.
TColumnSpec Amount(uint8_t field, std::string_view heading, std::string_view description, double (*value)(),
                   uint8_t sum) {
  TColumnSpec c = MakeColumn(kcAmount, field, heading, description);
  c.picture = std::string(kAmountPicture);
  c.computed = value;
  c.sum = sum;
  return c;
}

// A heading also sets the room for the cell: "DOKLAD " has seven characters, six for the number
// and one for the blank that ends each printed value.
std::vector<TColumnSpec> BankPaymentColumns() {
  std::vector<TColumnSpec> c;
  c.push_back(MakeColumn(kcDigits, 1, "DOKLAD ", "Číslo dokladu"_kam, HDR(DOKLAD, 6)));
  c.push_back(MakeColumn(kcDigits, 2, "POŘA "_kam, "Pořadové číslo výpisu"_kam, HDR(PORADOVECI, 4)));
  c.push_back(MakeColumn(kcDigits, 3, " SUAUA ", "účet řídící"_kam, HDR(SUAU, 6)));
  c.push_back(MakeColumn(kcDigits, 4, "VAR.SYMBOL ", "Variabilní symbol"_kam, LIN(VARSYMBOL, 10)));
  {
    TColumnSpec text = MakeColumn(kcText, 5, "TEXT" + std::string(17, ' '), "Text", LIN(TEXTUHR, 20));
    text.czechCollation = true;
    c.push_back(text);
  }
  c.push_back(MakeColumn(kcDigits, 6, " SUAUB ", "účet souvztažný"_kam, LIN(SUAU, 6)));
  c.push_back(MakeColumn(kcDigits, 7, "   FAKTURA ", "Číslo faktury"_kam, LIN(FAKTURA, 10)));
  c.push_back(MakeColumn(kcDate, 8, "DAT.ÚHR. "_kam, "Datum úhrady"_kam, LIN(DATUHRADY, 0)));
  c.push_back(Amount(9, "     PŘÍJEM KČ "_kam, "Příjem na účet v Kč"_kam, PaymentReceipt, 1));
  c.push_back(Amount(10, "      VÝDEJ KČ "_kam, "Výdej z účtu v Kč"_kam, PaymentExpense, 2));
  c.push_back(Amount(kMovementField, "      POHYB KČ "_kam, "Pohyb", PaymentMovement, 3));
  {
    // A computed text: its bounds only are normalised (padded to 4).
    TColumnSpec period = MakeColumn(kcText, 12, "OBDO ", "Období úhrady"_kam, TFieldRef{rkLine, 0, 4});
    // The field reference above gives only the record and the width of the bounds. With a text
    // function set, offset 0 of the line is neither read nor overwritten.
    period.text = PaymentPeriodKey;
    c.push_back(period);
  }
  c.push_back(Amount(13, "     PŘÍJEM CM "_kam, "Příjem na účet v cizí měně"_kam, PaymentReceiptForeign, 4));
  c.push_back(Amount(14, "      VÝDEJ CM "_kam, "Výdej z účtu v cizí měně"_kam, PaymentExpenseForeign, 5));
  c.push_back(Amount(kMovementForeignField, "      POHYB CM ", "Pohyb v cizí měně"_kam, PaymentMovementForeign, 6));
  {
    TColumnSpec currency = MakeColumn(kcText, 16, "KÓD "_kam, "Kód měny"_kam, HDR(KODMENY, 3));
    // The bounds are compared just as they were entered, without being cut or padded to three
    // characters.
    currency.normalise = false;
    c.push_back(currency);
  }
  {
    TColumnSpec rate = MakeColumn(kcAverage, 17, "       KURZ CM ", "Kurz měny"_kam, HDR(KURZMENY, 0));
    rate.picture = "##.########";
    // Three leading blanks, the eleven characters of the picture and the closing blank fill the
    // fifteen characters of the heading.
    rate.lead = 3;
    rate.sum = 7;
    rate.groupKey = false;
    c.push_back(rate);
  }
  return c;
}

#undef HDR
#undef LIN

// The order follows the sum numbers given in BankPaymentColumns, and there must be
// kBankPaymentSums entries, because AccumulateGroup reads that many from the vector.
void BankPaymentRecordSums(std::vector<double>& s) {
  s = {PaymentReceipt(),
       PaymentExpense(),
       PaymentMovement(),
       PaymentReceiptForeign(),
       PaymentExpenseForeign(),
       PaymentMovementForeign(),
       double(gBuffers.header.KURZMENY)};
}

// A line of any other direction counts as neither receipt nor expense, while PaymentMovement still
// returns its amount.
double Receipt(double amount) { return L().STRANA == kReceipt ? amount : 0.0; }
// A zero amount stays zero (no negative zero).
double Expense(double amount) { return L().STRANA == kExpense && amount != 0.0 ? -amount : 0.0; }

}  // namespace

bank::TBankDocumentHeader& BankCatalogueHeader() { return gBuffers.header; }
bank::TBankDocumentLine& BankCatalogueLine() { return gBuffers.line; }

double PaymentReceipt() { return Receipt(L().CASTKA); }
double PaymentExpense() { return Expense(L().CASTKA); }
double PaymentMovement() { return L().CASTKA; }
double PaymentReceiptForeign() { return Receipt(L().CASTKACM); }
double PaymentExpenseForeign() { return Expense(L().CASTKACM); }
double PaymentMovementForeign() { return L().CASTKACM; }
// Both parts with their leading zeros ("rrmm"; the upper-case picture would
// pad the month with a blank, " 1", which a condition typed "0001" to
// "0012" leaves out).
std::string PaymentPeriodKey() { return common::DateToText("rrmm", L().DATUHRADY); }

void BeginBankPaymentCatalogue() {
  // The buffers are cleared by assignment, so their addresses stay the same and no value of an
  // earlier report remains in them.
  gBuffers = TBuffers{};
  BeginCatalogue(BankPaymentColumns(), kBankPaymentSums, BankPaymentRecordSums,
                 reinterpret_cast<uint8_t*>(&gBuffers.header), reinterpret_cast<uint8_t*>(&gBuffers.line));
  TCatalogue& cat = *CurrentCatalogue();
  cat.datePicture = "dd.mm.rr";
  cat.averageOverAtLeastOne = true;
}

void EndBankPaymentCatalogue() { EndCatalogue(); }

void RegisterBankPaymentColumns() { RegisterColumnsInFieldOrder(17); }

void ResetBankPaymentConditions() {
  ResetBounds();
  // The movements keep the stored sign: an expense is negative there.
  TCatalogue& cat = *CurrentCatalogue();
  // ResetBounds has set the range to start at 0. An expense stored as -500 would fail that test in
  // the movement columns, so their lower bound becomes the negative of the upper one.
  for (uint8_t field : {kMovementField, kMovementForeignField})
    cat.bounds[field].realFrom = TReal48(-cat.amountUpperBound);
}
void NormaliseBankPaymentConditions() { NormaliseBounds(); }
void AccumulateBankPaymentGroup(uint8_t slot, std::string_view key) { AccumulateGroup(slot, key); }

void FillBankPaymentJob(recfile::TRecordFile* headerFile, recfile::TRecordFile* lineFile) {
  print::TReportJob& job = print::ReportJob();
  job.AccessActionNumber = kBankPaymentCommand;
  job.OutputFileName = CatalogueOutputFileName(bank::kBankHeaderFileCode);
  job.MainFile = headerFile;
  job.MainRecord = reinterpret_cast<uint8_t*>(&gBuffers.header);
  job.LineFile = lineFile;
  job.LineRecord = reinterpret_cast<uint8_t*>(&gBuffers.line);
  // A 16-bit line count: line numbers of three characters.
  job.LineCount = &gBuffers.header.POCETVET;
  job.LineCountWidth = 1;
  job.DocumentKeyProc = [] { return gBuffers.header.DOKLAD.str(); };
  job.LineKeyField = reinterpret_cast<uint8_t*>(&gBuffers.line.DOKLADPORADI);
  job.LineKeyCapacity = uint8_t(gBuffers.line.DOKLADPORADI.capacity());
  // The generator's group records must have room for the key, the sort key and all seven sums,
  // since GroupSum addresses the sums by offset without checking the size.
  job.AccumulatorSize = uint16_t(GroupRecordSize(kBankPaymentSums));
  job.SetExtremeLimitsProc = ResetBankPaymentConditions;
  job.PrepareRecordProc = NormaliseBankPaymentConditions;
}

std::vector<int32_t> MarkedBankDocuments() {
  // A buffer of its own keeps the walk over the marked documents from overwriting the statement
  // held in gBuffers.
  bank::TBankDocumentHeader buffer{};
  return MarkedRecordsOf(bank::GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&buffer));
}

// The catalogue must exist before marks are stored in it and columns registered, and it may end
// only after the generator is freed, as the columns answer from it. The marks function is stored
// here and not called.
void RunBankPaymentReport(std::function<std::vector<int32_t>()> marks) {
  bank::TBankContext& files = bank::GetBankContext();
  BeginBankPaymentCatalogue();
  CurrentCatalogue()->markedRecords = std::move(marks);
  print::ResetReportGenerator();
  RegisterBankPaymentColumns();
  FillBankPaymentJob(files.HeaderFile, files.LineFile);
  print::RunReportGenerator(kBankPaymentReportCode, " Úhrady banky "_kam);
  print::FreeReportGenerator();
  EndBankPaymentCatalogue();
}

}  // namespace orb::catalogues
