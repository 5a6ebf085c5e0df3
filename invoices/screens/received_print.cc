/*
 * Supplies the values that a print form asks for by "@" names when a received invoice is printed.
 * PrintReceivedInvoice makes sure something is marked and hands a TReceivedInvoicePrint to the
 * print engine. Document loads one invoice with its supplier and VAT rates into the object, and
 * Field then answers names out of that state, fetching an invoice line when a line number is
 * given. Document therefore has to come before Field for each invoice. Once the forms are done, a
 * chosen output of the report generator is started separately.
 */
#include "invoices/screens/received_print.h"

#include <cmath>

#include "base/kamenicky.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/received_supplier.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/core/vat_settings.h"
#include "print/core/print_choice.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/user_record.h"
#include "records/shell/folders.h"
#include "base/program_hooks.h"
#include "common/amount_words.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/shell_values.h"
#include "ui/entry/field_pictures.h"
#include "print/screens/print_choice_screen.h"

namespace orb::invoices {

namespace {

// Takes out every blank, inner ones too: " 12 34" becomes "1234".
std::string NoBlanks(std::string_view t) {
  std::string out;
  for (char c : t)
    if (c != ' ') out += c;
  return out;
}
// Only lengthens; a text already longer than n passes through uncut.
std::string PadTo(std::string t, size_t n) {
  if (t.size() < n) t.resize(n, ' ');
  return t;
}
// Without a picture the stored value goes out unchanged.
std::string Text(std::string_view value, std::string_view picture) {
  return picture.empty() ? std::string(value) : ui::FormatTextByPicture(picture, value, 0);
}
// A zero date prints as blanks, as many as the picture has characters, so the text after it in the
// form does not move.
std::string Date(int32_t date, std::string_view picture, std::string_view defaultPicture) {
  const std::string p = picture.empty() ? std::string(defaultPicture) : std::string(picture);
  return date == 0 ? std::string(p.size(), ' ') : common::DateToText(p, date);
}
std::string Amount(double v, std::string_view picture, std::string_view defaultPicture = "###.###.###,##") {
  return common::FormatNumberPicture(picture.empty() ? defaultPicture : picture, v);
}
// The picture is fixed, so one given in the form has no effect on the rates; 21 gives "21%".
std::string Rate(double rate) { return common::FormatNumberPicture("##", rate) + "%"; }

// The name of the invoice's own account in the bank-account register, its
// first 20 characters; 20 blanks when the register does not hold it.
std::string OwnBankAccountName(const TReceivedInvoiceHeader& h) {
  std::string name;
  // The name is cleared after a failed search, so whatever the hook may have left in it is not
  // printed.
  if (!FindOwnBankAccountNameHook(h.KODVRUB.view(), h.UCETVRUB.view(), name)) name.clear();
  if (name.size() > 20) name.resize(20);
  return PadTo(name, 20);
}

}  // namespace

// Until another function is stored in the hook, each search writes a line to the program log and
// reports no match, so @BANKODBE prints 20 blanks.
THook<bool(std::string_view, std::string_view, std::string&)> FindOwnBankAccountNameHook(
    [](std::string_view, std::string_view, std::string&) {
      WriteProgramLogLine(
          std::string("Název bankovního účtu - neprovedeno: bankovní účty zatím nejsou k dispozici"_kam));
      return false;
    },
    TStandIn{"FindOwnBankAccountNameHook", "bank"});

// Loads everything that the header variables read: the invoice into h_, the VAT rates and the
// supplier. Returns the number of lines, where 0 is a valid invoice without lines and -1 means
// that it could not be read.
int32_t TReceivedInvoicePrint::PrepareReceivedInvoicePrint(int32_t record) {
  if (header_ == nullptr || !recfile::ReadRecordAt(header_, reinterpret_cast<uint8_t*>(&h_), record)) {
    recfile::ResetEngineStatus();
    return -1;
  }
  // The rates belong to the invoice's DATUSKUT, with the working date in place of an empty one.
  // The choice is kept outside this object and @SS and @HS read it later, so it has to be made
  // anew for every invoice.
  SelectVatRatesForDate(h_.DATUSKUT != 0 ? h_.DATUSKUT : common::WorkingDate());
  // Emptied first, so that an invoice whose supplier is not found prints blank address fields and
  // not those of the previous invoice. The search fills a separate record, which is taken over
  // only on success.
  s_ = partners::TSupplierRecord{};
  partners::TSupplierRecord found{};
  if (FindSupplierOfReceivedInvoice(h_, found)) s_ = found;
  return ReceivedInvoiceLineCount(h_);
}

bool TReceivedInvoicePrint::ReceivedInvoicePrintVariable(std::string_view name, int32_t line, std::string_view picture,
                                                         std::string& value) {
  value.clear();
  if (line != 0 && line != -1) {
    l_ = TReceivedInvoiceLine{};
    l_.CISRADKU = ReceivedInvoiceLineKey(h_.CISLOFA.view(), int(line));
    const bool found = lines_ != nullptr && recfile::ReadRecordByKey(lines_, reinterpret_cast<uint8_t*>(&l_), 1);
    // Reset after success and failure alike, because a missing line is an expected answer here and
    // not an error to report.
    recfile::ResetEngineStatus();
    if (!found) return false;
  }
  // The tax variables come as sums and as parts. @DPHZA adds three amounts that @DPHZA0, @DPHZA1
  // and @DPHZAK also give singly: parts of 100, 200 and 50 print 350 in the sum. @DPHZB, @DPHXA
  // and @DPHXB are built the same way, so a change to a part has to be made in both places.
  const TReceivedInvoiceHeader& h = h_;
  // Dates without a picture of their own take one of these two; which one is settled for each
  // variable in the chain below.
  const std::string longDate = common::LongDatePicture(), shortDate = common::ShortDatePicture();
  // The amount can also be printed in two pieces, @CCASTKA for the whole part and @H for the
  // hundredths. The whole part is cut off, not rounded: 1234.56 gives 1234, where rounding would
  // give 1235 and disagree with the hundredths beside it.
  const double amount = double(h.FAKTKCS);
  // Compares the whole name with upper and lower case told apart, so @H, @HS and @HSTRED do not
  // catch one another and the order of the chain has no effect on the result.
  auto is = [&name](std::string_view n) { return name == n; };
  // The header and the supplier.
  if (is("@OBDOBI")) value = Text(h.OBDOBI.view(), picture);
  else if (is("@CISFAKT")) value = PadTo(NoBlanks(h.CISLOFA.view()), 10);
  else if (is("@VARSYMB")) value = PadTo(NoBlanks(h.VARSYMB.view()), 10);
  else if (is("@DOKLAD")) value = PadTo(NoBlanks(h.DOKLA141.view()), 6);
  else if (is("@SUAUD")) value = h.SUAUDODA.str();
  else if (is("@ICODODA")) value = Text(h.ICO.view(), picture);
  else if (is("@DICDODA")) value = Text(h.DIC_DODA.view(), picture);
  else if (is("@KBDODA")) value = Text(h.KODBANKY.view(), picture);
  else if (is("@UBDODA")) value = Text(h.UCTBANKY.view(), picture);
  else if (is("@SSDODA")) value = Text(h.SPECSYMB.view(), picture);
  else if (is("@NAZDODA")) value = Text(h.NAZEDODA.view(), picture);
  else if (is("@PSC")) value = Text(s_.Psc.view(), picture);
  else if (is("@NAZDODAV")) value = Text(s_.NazDoda2.view(), picture);
  else if (is("@ULICE")) value = Text(s_.Adresa1.view(), picture);
  else if (is("@OBEC")) value = Text(s_.Adresa2.view(), picture);
  else if (is("@KS")) value = Text(h.KONSTSYM.view(), picture);
  else if (is("@SS")) value = Rate(GetReducedVatRate());
  else if (is("@HS")) value = Rate(GetBasicVatRate());
  else if (is("@HSTRED")) value = Text(h.HSTRED.view(), picture);
  else if (is("@OBJED")) value = Text(h.CISLOBJE.view(), picture);
  else if (is("@DATPORIZ")) value = Date(h.DATPORIZ, picture, longDate);
  else if (is("@DATVYST")) value = Date(h.DENVYSTA, picture, longDate);
  else if (is("@DATSPLAT")) value = Date(h.DENSPLAT, picture, longDate);
  else if (is("@DATUHR")) value = Date(h.DATUHRAD, picture, longDate);
  else if (is("@FU")) value = h.FORMAUHR.str();
  else if (is("@TEXTFAKT")) value = Text(h.TEXTFAKT.view(), picture);
  else if (is("@H")) value = FormatHundredthsPart(amount);
  else if (is("@CCASTKA")) value = Amount(std::trunc(amount), picture, "*#########");
  else if (is("@DATUSKUT")) value = Date(h.DATUSKUT, picture, shortDate);
  // The amounts and the lines.
  else if (is("@CASTKA")) value = Amount(amount, picture);
  else if (is("@SLOVY")) value = common::AmountInWords(amount);
  else if (is("@UHRCAST")) value = Amount(ReceivedInvoicePaidAmount(h), picture);
  else if (is("@PRVZCIS")) value = Text(h.CISPRAC.view(), picture);
  else if (is("@PRVDAT")) value = Date(h.DATPREVZ, picture, shortDate);
  else if (is("@PRVJMENO")) value = Text(h.NAZPRAC.view(), picture);
  else if (is("@VRTDAT")) value = Date(h.DATVRACE, picture, shortDate);
  else if (is("@DPHZ0")) value = Amount(double(h.ZAKL0DPH), picture);
  else if (is("@DPHZA")) value = Amount(double(h.ZDPH_SS_0) + double(h.ZDPH_SS_1) + double(h.ZAKL1DPH), picture);
  else if (is("@DPHZB")) value = Amount(double(h.ZDPH_ZS_0) + double(h.ZDPH_ZS_1) + double(h.ZAKL2DPH), picture);
  else if (is("@DPHXA")) value = Amount(double(h.HDPH_SS_0) + double(h.HDPH_SS_1) + double(h.CAST1DPH), picture);
  else if (is("@DPHXB")) value = Amount(double(h.HDPH_ZS_0) + double(h.HDPH_ZS_1) + double(h.CAST2DPH), picture);
  else if (is("@TF")) value = std::to_string(int(h.TYPFAKT));
  else if (is("@KURZ")) value = Amount(double(h.KURZ), picture, "##.########");
  else if (is("@DRUHF")) value = Text(h.DRUHFAKT.view(), picture);
  else if (is("@ZEME")) value = Text(h.H_KOD_ZEME.view(), picture);
  else if (is("@FYZOS")) value = std::to_string(int(h.FYZOSOBA));
  else if (is("@DATME")) value = Date(h.DATMENY, picture, shortDate);
  else if (is("@MENA")) value = Text(h.KODMENY.view(), picture);
  else if (is("@HOME")) value = Amount(double(h.HODMENY), picture);
  else if (is("@SUAUMD")) value = l_.SUAUB.str();
  else if (is("@MD")) value = Amount(double(l_.KCS), picture);
  else if (is("@STR")) value = l_.ZAVSTRED.str();
  else if (is("@VYK")) value = l_.VYKON.str();
  else if (is("@POZ")) value = l_.POZSTAJ.str();
  else if (is("@ZAK")) value = l_.ZAKAZKA.str();
  else if (is("@STJ")) value = l_.STROJ.str();
  else if (is("@OJ")) value = l_.OJ2.str();
  // The firm as the customer, the banks and the claim groups.
  else if (is("@ICOODBER")) value = common::FirmIdentificationNumberHook();
  else if (is("@NAZODBE1")) value = common::FirmNameLinesHook().line1;
  else if (is("@NAZODBE2")) value = common::FirmNameLinesHook().line2;
  else if (is("@DICODBER")) value = shell::UserRecord().Dic.str();
  else if (is("@PSCO")) value = shell::UserRecord().Psc.str();
  else if (is("@OBECODBE")) value = shell::UserRecord().Obec.str();
  else if (is("@BANKODBE")) value = OwnBankAccountName(h);
  else if (is("@UCETODBE")) value = h.UCETVRUB.str();
  else if (is("@KBO")) value = h.KODVRUB.str();
  else if (is("@UCKOODBE")) value = NoBlanks(h.UCETVRUB.view()) + "/" + h.KODVRUB.str();
  else if (is("@UHRMENA")) value = Amount(double(h.UHRMENY), picture);
  else if (is("@ODKAZ")) value = Text(h.ODKAZFA.view(), picture);
  else if (is("@STORN")) value = Text(h.STORNOFA.view(), picture);
  else if (is("@NAZBANKY")) value = Text(s_.NazBanky.view(), picture);
  else if (is("@OBECBANKY")) value = Text(s_.ObecBanky.view(), picture);
  else if (is("@DPHZA1")) value = Amount(double(h.ZDPH_SS_1), picture);
  else if (is("@DPHZB1")) value = Amount(double(h.ZDPH_ZS_1), picture);
  else if (is("@DPHXA1")) value = Amount(double(h.HDPH_SS_1), picture);
  else if (is("@DPHXB1")) value = Amount(double(h.HDPH_ZS_1), picture);
  else if (is("@DPHZA0")) value = Amount(double(h.ZDPH_SS_0), picture);
  else if (is("@DPHZB0")) value = Amount(double(h.ZDPH_ZS_0), picture);
  else if (is("@DPHXA0")) value = Amount(double(h.HDPH_SS_0), picture);
  else if (is("@DPHXB0")) value = Amount(double(h.HDPH_ZS_0), picture);
  else if (is("@DPHZAK")) value = Amount(double(h.ZAKL1DPH), picture);
  else if (is("@DPHZBK")) value = Amount(double(h.ZAKL2DPH), picture);
  else if (is("@DPHXAK")) value = Amount(double(h.CAST1DPH), picture);
  else if (is("@DPHXBK")) value = Amount(double(h.CAST2DPH), picture);
  // A name that matches nothing in the chain also ends here: the result is true with an empty
  // value, and the form shows nothing in that place.
  return true;
}

// The print engine's way in to the variables. Names without a leading "@" are refused with an
// empty value before any line is read.
bool TReceivedInvoicePrint::Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) {
  if (name.empty() || name[0] != '@') {
    value.clear();
    return false;
  }
  return ReceivedInvoicePrintVariable(name, item, picture, value);
}

// Makes the invoice current for the Field calls that follow. Only a negative count is a failure;
// an invoice with 0 lines is still printed.
bool TReceivedInvoicePrint::Document(int32_t record, std::string&, int32_t& items) {
  items = PrepareReceivedInvoicePrint(record);
  return items >= 0;
}

// Reads through a buffer of its own, so that collecting the marked records does not overwrite the
// invoice held in h_.
std::vector<print::TMarkedRecord> TReceivedInvoicePrint::MarkedRecords() {
  TReceivedInvoiceHeader buffer{};
  return print::SelectedRecordsOf(header_, reinterpret_cast<uint8_t*>(&buffer));
}

namespace {

// Accepts the report generator for every output kind, without looking at which one it is.
class TReceivedInvoicePrintRoutes : public print::IPrintRoutes {
 public:
  bool ServesReportGenerator(print::TOutputKind) override { return true; }
};

}  // namespace

// The print engine works on marked records, so with none marked the current invoice is marked for
// the time of printing and unmarked afterwards. Marks set by the user are not changed here.
void PrintReceivedInvoice(recfile::TRecordFile* header) {
  if (header == nullptr) return;
  // Remembered before anything is marked; afterwards the temporary mark could not be told from one
  // of the user's.
  const bool noneMarked = recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0;
  const int32_t current = header->CurrentRecord;
  if (noneMarked) {
    // Without marks and without a current record there is nothing to print.
    if (current <= 0) return;
    recfile::ToggleRecordMark(header, current, recfile::SelectionState.Selection);
  }
  TReceivedInvoicePrint module(header, ReceivedInvoiceFiles().Lines);
  // A named local, so it lasts until the function returns and also covers the report generator's
  // run at the end.
  const print::TRightsCommandScope rights(header->AccessArea);
  print::MarkAndPrintRecords(true, shell::GetFormsFolder() + "PRN-DOFA",
                             shell::GetListFolder() + "PRN-DOFA" + shell::GetPeriodListExt(), module, true);
  // The call only toggles, so it must be made while the mark is still there: if printing has
  // already removed it, a second toggle would set it again. It also has to precede the generator
  // below, which would otherwise take the temporary mark for a selection and run over this one
  // invoice.
  if (noneMarked && recfile::IsRecordMarked(recfile::SelectionState.Selection, current))
    recfile::ToggleRecordMark(header, current, recfile::SelectionState.Selection);
  // Puts the list back on the invoice it stood on, whatever record the printing read last.
  header->CurrentRecord = current;
  // A form of the report generator's outputs (kinds 4 and 5) runs the
  // generator over the headers or the lines, over the marked invoices when
  // there are any.
  if (!print::PrintChoice().ChosenFormName.empty()) {
    TReceivedInvoicePrintRoutes routes;
    print::RouteChosenOutput(routes);
  }
}

}  // namespace orb::invoices
