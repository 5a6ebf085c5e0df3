// The proposal and the control listing of the marked payment orders.
#include "bank/screens/payment_order_listing.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/code_list_browse.h"
#include "print/core/report_output.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/page_header.h"

namespace orb::bank {

namespace {

using codelists::Cut;
using codelists::Pad;

// Lets the record engine write a raw record straight into r, so the struct must keep the exact
// byte layout of the file's records.
uint8_t* Bytes(TPaymentOrderRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// Yields the 14-character amount column that the listing headings are spaced for: one blank, a
// ten-character date and this amount end at column 25, just where FAKTURA ends in the proposal
// heading.
std::string Amount14(const TReal48& amount) {
  return common::FormatRealByPicture(common::AmountPrintPictureWidth(14), "", double(amount));
}

// The due date by the settings' short picture with the year in full.
std::string DueDate(const TPaymentOrderRecord& r) {
  return common::DateToText(common::ShortDatePicture() + "rr", r.DATSPLAT.Get());
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The codes of the dimensions in use, each after a blank.
std::string DimensionCodes(const TPaymentOrderRecord& r) {
  // Position matters here: element 0 belongs to dimension level 3 and element 5 to level 8, so
  // level 5 picks codes[2], ZAKAZ. Reordering the fields would print codes under the wrong
  // headings.
  const std::string codes[] = {r.ZAVSTRED.str(), r.VYKON.str(), r.ZAKAZ.str(),
                               r.STROJ.str(),    r.POZEM.str(), r.OJ2.str()};
  std::string out;
  for (int level = 3; level <= 8; ++level)
    if (codelists::IsDimensionUsed(level)) out += " " + codes[level - 3];
  return out;
}

// The marked rows of the file in the order of index 1, and their sum.
std::vector<TPaymentOrderRecord> MarkedRows(recfile::TRecordFile* file, double& sum) {
  std::vector<TPaymentOrderRecord> rows;
  sum = 0;
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  // Without a file or an open selection the result is an empty list with sum already set to 0,
  // which the caller treats as nothing to print.
  if (file == nullptr || selection == nullptr) return rows;
  TPaymentOrderRecord r{};
  int32_t number = 0;
  std::string key;
  // Rewinds index 1 so that the loop starts at the first key wherever an earlier read left the
  // position.
  recfile::ClearKeyPosition(file, 1);
  // Each read also returns the record number; marks are looked up by that number, not by the key.
  while (recfile::ReadNextByKey(file, Bytes(r), 1, number, key))
    if (recfile::IsRecordMarked(selection, number)) {
      rows.push_back(r);
      sum += double(r.CASTKA);
    }
  // The loop ends on a read that finds no further row, so the status it leaves is reset before
  // other file work follows.
  recfile::ResetEngineStatus();
  return rows;
}

// Sum of CASTKA over the marked rows. It lives outside the functions because the page header is
// passed as a callback without arguments and has no other way to receive it.
double gListingSum = 0;

}  // namespace

// Builds the lines of one order without printing them; a set second member marks a heading line.
// Any kind other than plProposal gets the control layout. Both layouts end with an empty line that
// separates the orders.
std::vector<TListingLine> PaymentOrderListingRow(const TPaymentOrderRecord& r, uint8_t kind) {
  const std::string payer = r.CISUCTUV.str() + "/" + r.KODBANKYV.str();
  const std::string recipient = r.UCETBANKY.str() + "/" + r.KODBANKY.str();
  if (kind == plProposal) {
    // The 41 blanks of the third line equal 1 + 10 + 14 + 1 + 14 + 1, the width before the CASTKA
    // amount, so the underscores start right under it. Changing an amount width means changing
    // this count too.
    return {
        {std::string(" SPLATNOST        FAKTURA  ZBÝVÁ UHRADIT         ČÁSTKA     NA VRUB ÚČTU KÓDb "_kam) +
             std::string("PŘÍJEMCE PLATBY"_kam) + " / " + std::string("DŮVOD PLATBY         "_kam),
         true},
        {TrimRight(Cut(" " + DueDate(r) + Amount14(r.CASTKAF) + " " + Amount14(r.CASTKAN) + " " + Amount14(r.CASTKA) +
                           "  " + payer + " " + r.SUBJPLATBY.str(),
                       132)),
         false},
        {TrimRight(std::string(41, ' ') + std::string(15, '_') + std::string(22, ' ') + r.TEXTPLATBY.str()), false},
        {"", false},
    };
  }
  // Decides the dimension heading and the dimension codes together, so that neither appears
  // without the other.
  const bool profitLoss = codelists::IsProfitLossAccount(r.SUAU.view());
  // The payment text is cut and then padded to 20 characters, so a long or short text does not
  // shift the account columns after it.
  return {
      {std::string(" SPLATNOST         ČÁSTKA PŘÍJEMCE PLATBY      "_kam) + std::string(20, ' ') +
           std::string("DŮVOD PLATBY         "_kam) + std::string("    NA VRUB ÚČTU KÓDb "_kam) +
           std::string("VE PROSPĚCH ÚČTU KÓDb "_kam),
       true},
      {TrimRight(" " + DueDate(r) + Amount14(r.CASTKA) + " " + Pad(r.SUBJPLATBY.view(), 40) + " " +
                 Pad(Cut(r.TEXTPLATBY.view(), 20), 20) + " " + payer + " " + recipient),
       false},
      {std::string("VARIABILNÍ KONSTANTNÍ SPECIFICKÝ DOKLAD   SUAU    FAKTURA"_kam) +
           (profitLoss ? codelists::BuildDimensionCodeHeader() : std::string()),
       true},
      {TrimRight(r.VARSYMB.str() + std::string(6, ' ') + r.KONSTSYMB.str() + " " + r.SPECSYMB.str() + " " +
                 r.DOKLAD.str() + "   " + r.SUAU.str() + "  " + r.CISFAKT.str() +
                 (profitLoss ? DimensionCodes(r) : std::string())),
       false},
      {"", false},
  };
}

// Takes the title from the context's PrintKind and the amount from gListingSum, so both must be
// set before the output is opened. The amount is the total of the whole listing, not a running
// page total.
void PaymentOrderListPageHeader() {
  const uint8_t kind = PaymentOrderContext().PrintKind;
  common::PrintPageHeaderWide(
      kind == plProposal ? "NÁVRH PŘÍKAZU K ÚHRADĚ"_kam : "KONTROLNÍ OPIS PŘÍKAZU K ÚHRADĚ"_kam,
      std::string("celková částka : "_kam) +
          common::TrimText(common::FormatRealByPicture(common::AmountPrintPicture(), "", gListingSum)),
      "");
}

void PrintPaymentOrderListRow(const TPaymentOrderRecord& r) {
  for (const TListingLine& line : PaymentOrderListingRow(r, PaymentOrderContext().PrintKind)) {
    if (line.Emphasised) print::WriteReportLineEmphasized(line.Text);
    else print::WriteReportLine(line.Text);
  }
}

// Returns the path of the list file, or an empty string when no row is marked or the output is not
// opened.
std::string PrintPaymentOrderListing(recfile::TRecordFile* file, uint8_t kind) {
  TPaymentOrderContext& c = PaymentOrderContext();
  // Stored in the context because the page header and the row printer read the kind from there.
  c.PrintKind = kind;
  WaitBoxHook(" Součty"_kam);
  const std::vector<TPaymentOrderRecord> rows = MarkedRows(file, gListingSum);
  CloseWindowHook();
  // Also covers a null file, for which MarkedRows returns no rows, so file->Name below is reached
  // only with a real file.
  if (rows.empty()) return "";
  // Keeps only what follows the last separator of either style: "DATA\X" gives "X", and a name
  // without a separator is used whole.
  const size_t slash = file->Name.find_last_of("\\/");
  const std::string stem = slash == std::string::npos ? file->Name : file->Name.substr(slash + 1);
  const std::string listFile = shell::GetListFolder() + stem + shell::GetPeriodListExt();
  print::TReportOutputState& out = print::ReportOutput();
  out.ReportFileName = listFile;
  // A true result means there is no output to write to, so the function leaves before the second
  // wait box is opened.
  if (print::OpenReportOutput(PaymentOrderListPageHeader)) return "";
  WaitBoxHook(" Tisk ");
  for (const TPaymentOrderRecord& r : rows) {
    // Stops at the first order after a failed write instead of formatting the remaining rows.
    if (out.OutputFailed) break;
    PrintPaymentOrderListRow(r);
  }
  CloseWindowHook();
  // The closing rule spans 132 characters, the same width the proposal's amount line is cut to.
  print::WriteReportLine(std::string(132, char(0xCD)));
  print::WriteReportLine(std::string("Počet položek : "_kam) + std::to_string(std::max<size_t>(rows.size(), 1)));
  print::CloseReportOutput();
  return listFile;
}

}  // namespace orb::bank
