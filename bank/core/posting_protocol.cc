/*
 * Prints how bank statements are posted and supplies the values for printed statement forms. For
 * the protocol, PrintStatementPosting goes through the statements chosen by BankStatementsToPrint,
 * turns the lines into debit and credit rows with LinePostingRows and closes each statement with
 * its totals. For forms, StartBankPrintDocument loads a header into the bank context,
 * BankPrintVariable then answers one variable at a time from that header and a cached line, and
 * EndBankDocumentsPrint releases what was opened on the way. The cached line and section kind are
 * file-wide, so one document is printed at a time.
 */
#include "bank/core/posting_protocol.h"

#include <algorithm>
#include <cmath>

#include "bank/core/bank_documents.h"
#include "bank/core/exchange_differences.h"
#include "bank/core/statement_entry.h"
#include "bank/core/statement_invoices.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/dimension_texts.h"
#include "invoices/core/invoice_arithmetic.h"
#include "partners/core/customers.h"
#include "print/core/report_output.h"
#include "recfile/marks.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "base/progress.h"
#include "common/document_services.h"

namespace orb::bank {

namespace {

uint8_t* Bytes(TBankDocumentHeader& h) { return reinterpret_cast<uint8_t*>(&h); }

using codelists::Pad;

std::string Trim(std::string_view s) { return common::TrimText(s); }

// The dimension levels 3..8 with the line field and its width.
struct TLevel {
  int level;
  size_t width;
  std::string (*value)(const TBankDocumentLine&);
};
// Headings and cells both walk this table, which keeps the columns under their titles. The width
// must be that of the line field the function returns.
const TLevel kLevels[] = {
    {3, 5, [](const TBankDocumentLine& l) { return l.CISSTRED.str(); }},
    {4, 4, [](const TBankDocumentLine& l) { return l.CISVYKON.str(); }},
    {5, 4, [](const TBankDocumentLine& l) { return l.CISZAKAZ.str(); }},
    {6, 4, [](const TBankDocumentLine& l) { return l.CISSTROJ.str(); }},
    {7, 5, [](const TBankDocumentLine& l) { return l.CISPOZEM.str(); }},
    {8, 6, [](const TBankDocumentLine& l) { return l.OJ2.str(); }},
};

std::string DimensionHeadings() {
  std::string s;
  for (const TLevel& d : kLevels)
    if (codelists::IsDimensionUsed(d.level)) s += " " + Pad(codelists::GetDimensionShortHeading(d.level), d.width);
  return s;
}

// When the values are not to be shown, blank cells of the same width are added, so the text and
// date columns stay in place.
std::string DimensionCells(const TBankDocumentLine& l, bool shown) {
  std::string s;
  for (const TLevel& d : kLevels)
    if (codelists::IsDimensionUsed(d.level)) s += " " + Pad(shown ? d.value(l) : std::string(), d.width);
  return s;
}

// Besides being the column title, its length sets the page width and the length of the ruled
// lines, so added columns widen the whole print.
std::string ColumnHeading() {
  return std::string("[Ř] MĚNA     MD    DAL         ČÁSTKA    FAKTURA VAR.SYMBOL"_kam) + DimensionHeadings() +
         " TEXT                      DATUM";
}

std::string Rate(double rate) { return common::FormatRealByPicture("##.########", "##.########", rate); }

// The statement whose protocol is being printed (the page header reads it).
const TBankDocumentHeader* gPrinted = nullptr;

// Called at the start of each statement and also registered as the report's page callback. Without
// a current statement it prints just the title, as there is no header to read.
void PrintPostingPageHeader() {
  const std::string heading = ColumnHeading();
  common::PrintPageHeader("ZAÚČTOVÁNÍ VÝPISU BANKY"_kam, "", "", int(heading.size()));
  if (gPrinted == nullptr) return;
  const TBankDocumentHeader& h = *gPrinted;
  print::WriteReportText(std::string("Účetní doklad číslo : "_kam));
  print::WriteReportTextEmphasized(h.DOKLAD.view());
  print::WriteReportLine("       SuAu : " + h.SUAU.str() + std::string("          Počet položek : "_kam) +
                         std::to_string(h.POCETVET.Get()));
  print::WriteReportText(std::string("Výpis - pořad.číslo :   "_kam) + h.PORADOVECI.str() + "     ze dne : ");
  print::WriteReportLineEmphasized(common::DateToText(common::LongDatePicture(), h.DATZUST.Get()));
  // The line is written for home currency statements too, without the rate, so the page header has
  // the same number of lines for both.
  print::WriteReportLine("     " + (h.CIZIMENA ? "Kurz : " + Rate(h.KURZMENY) : std::string()));
  print::WriteReportLine(std::string("K účtu : "_kam) + Trim(h.UCETBANKY.view()) + "/" + Trim(h.KODBANKY.view()) +
                         " : " + Trim(h.NAZEVUCTU.view()) + " " + Trim(h.NAZEVBANKY.view()).substr(0, 26));
  print::WriteReportLine(std::string(heading.size(), '\xC4'));
  print::WriteReportLineEmphasized(heading);
}

std::string RowText(std::string_view text) { return Pad(text, 20); }

}  // namespace

// Builds the rows in printing order: the foreign currency row if there is one, the payment itself,
// then up to two rows for the exchange rate difference. STRANA 1 amounts are stored negative and
// are turned positive here: -500 becomes a row of 500 with the line's account on the debit side
// and the bank's on the credit side.
std::vector<TPostingRow> LinePostingRows(const TBankDocumentHeader& h, const TBankDocumentLine& l) {
  std::vector<TPostingRow> rows;
  const std::string lineAccount = l.SUAU.str(), bank = h.SUAU.str();
  // The currency movement is posted between the header's two accounts CISUCETX1 and CISUCETX2,
  // which change places with STRANA. It is the one row that carries a currency code.
  if (IsForeignCurrencyStatement(h)) {
    TPostingRow r;
    r.currency = h.KODMENY.str();
    r.text = "Zaúčtování cizí měny"_kam;
    if (l.STRANA == 1) r.md = h.CISUCETX2.str(), r.dal = h.CISUCETX1.str(), r.amount = -double(l.CASTKACM);
    else r.md = h.CISUCETX1.str(), r.dal = h.CISUCETX2.str(), r.amount = double(l.CASTKACM);
    rows.push_back(r);
  }
  TPostingRow pay;
  pay.text = l.TEXTUHR.str();
  if (l.STRANA == 1) pay.md = lineAccount, pay.dal = bank, pay.amount = -double(l.CASTKA);
  else if (l.STRANA == 0) pay.md = bank, pay.dal = lineAccount, pay.amount = double(l.CASTKA);
  // Added for any STRANA; a value other than 0 or 1 leaves the accounts and the amount at their
  // defaults.
  rows.push_back(pay);
  TExchangeDifferenceRecord x;
  ComputeExchangeRateDifference(x, h, l);
  const double d = x.KR;
  const std::string transfer = shell::InstallationRecord().SuAuKurzovniPrevod.str();
  auto add = [&rows](std::string_view text, std::string md, std::string dal, double amount) {
    TPostingRow r;
    r.text = std::string(text);
    r.md = std::move(md), r.dal = std::move(dal), r.amount = amount;
    rows.push_back(r);
  };
  const std::string gainText = std::string("Kurzový zisk        "_kam),
                    lossText = std::string("Kurzová ztráta      "_kam),
                    transferText = std::string("Převod kurz. rozdílů"_kam);
  // Result 1 is a gain and 2 a loss; other values add no row. In all four cases the line's account
  // is corrected on the side where the payment posted it: debit for side 1, credit for side 0.
  if (x.Result == 1 && x.Side == 1) {
    add(gainText, lineAccount, l.KRSUAUZISK.str(), d);
  } else if (x.Result == 2 && x.Side == 1) {
    // A loss on side 1 needs the line's account on the debit side with a minus, which takes a
    // second row. With a difference of 30, the transfer account is credited 30 and then -30, so it
    // ends at zero, while the loss account has 30 and the line's account -30.
    add(lossText, l.KRSUAUZTRA.str(), transfer, d);
    add(transferText, lineAccount, transfer, -d);
  } else if (x.Result == 1 && x.Side == 0) {
    // The mirror case: the transfer account is debited 30 and then -30 and again ends at zero,
    // while the line's account gets -30 on the credit side.
    add(gainText, transfer, l.KRSUAUZISK.str(), d);
    add(transferText, transfer, lineAccount, -d);
  } else if (x.Result == 2 && x.Side == 0) {
    add(lossText, l.KRSUAUZTRA.str(), lineAccount, d);
  }
  return rows;
}

namespace {

void PrintLinePosting(const TBankDocumentHeader& h, const TBankDocumentLine& l) {
  const std::vector<TPostingRow> rows = LinePostingRows(h, l);
  const std::string key = l.DOKLADPORADI.str();
  // The last three characters of DOKLADPORADI are the line's number within the document; a shorter
  // value is padded to keep the column.
  const std::string number = key.size() >= 3 ? key.substr(key.size() - 3) : Pad(key, 3);
  for (size_t i = 0; i < rows.size(); ++i) {
    const TPostingRow& r = rows[i];
    // Decided for each row separately: the dimensions appear where one of its two accounts is a
    // profit and loss account, so rows of the same line can differ.
    const bool dims = codelists::IsProfitLossAccount(r.md) || codelists::IsProfitLossAccount(r.dal);
    // The first row starts with the line number and a blank, further rows with a dot in the same
    // four places, which shows that they belong to the same line.
    print::WriteReportLine(
        (i == 0 ? number + " " : std::string("  . ")) + Pad(r.currency, 3) + "  " + Pad(r.md, 6) + " " + Pad(r.dal, 6) +
        common::FormatAmountForPrint(r.amount) + " " + l.FAKTURA.str() + " " + l.VARSYMBOL.str() +
        DimensionCells(l, dims) + " " + Pad(RowText(r.text), 25) + " " +
        (l.DATUHRADY.Get() == 0 ? std::string() : common::DateToText(common::LongDatePicture(), l.DATUHRADY.Get())));
  }
}

// The foreign amount and its currency come before the home amount and are left out entirely for a
// home currency statement.
std::string FooterLine(std::string_view label, bool foreign, const TBankDocumentHeader& h, double cm, double home) {
  std::string s(label);
  if (foreign) s += common::FormatAmountForPrint(cm) + " " + h.KODMENY.str() + " ";
  return s + common::FormatAmountForPrint(home) + " CZK";
}

void PrintStatementPostingDocument(const TBankDocumentHeader& h) {
  progress::Open("Tisk dokladu úhrady"_kam);
  double debit = 0, credit = 0, cmDebit = 0, cmCredit = 0;
  uint32_t done = 0;
  const uint32_t total = h.POCETVET.Get();
  // Lines are numbered from 1 to the count in the header. A number that cannot be read is skipped,
  // and neither its rows nor its amounts appear.
  for (int n = 1; n <= h.POCETVET.Get(); ++n) {
    TBankDocumentLine l{};
    progress::Step(done, total);
    if (!ReadBankLine(h, n, l)) continue;
    PrintLinePosting(h, l);
    // Debit lines hold negative amounts, so subtracting them gives a positive total: -500 and -200
    // add up to 700. Lines with another STRANA are printed but enter neither total.
    if (l.STRANA == 1) debit -= double(l.CASTKA), cmDebit -= double(l.CASTKACM);
    else if (l.STRANA == 0) credit += double(l.CASTKA), cmCredit += double(l.CASTKACM);
  }
  progress::Close();
  const std::string rule(ColumnHeading().size(), '\xC4');
  print::WriteReportLine(rule);
  // The two turnovers are added up from the lines just printed and rounded to remove remainders of
  // the floating point sums, while the old and new balances come from the header.
  debit = RoundedAmount(debit), credit = RoundedAmount(credit);
  const bool foreign = IsForeignCurrencyStatement(h);
  cmDebit = foreign ? RoundedAmount(cmDebit) : 0, cmCredit = foreign ? RoundedAmount(cmCredit) : 0;
  const bool shown = h.CIZIMENA != 0;
  print::WriteReportLine(FooterLine("Poslední stav    : "_kam, shown, h, h.CMSZUSTAT, h.SZUSTATEK));
  print::WriteReportLine(FooterLine("Na vrub účtu     : "_kam, shown, h, cmDebit, debit));
  print::WriteReportLine(FooterLine("Ve prospěch účtu : "_kam, shown, h, cmCredit, credit));
  print::WriteReportLineEmphasized(FooterLine("Nový zůstatek    : "_kam, shown, h, h.CMZUSTAT, h.ZUSTATEK));
  print::WriteReportLine(rule);
  common::PrintDocumentFooter(2);
}

}  // namespace

// Marked statements take precedence over the one under the cursor. With neither, the result is
// empty and the caller prints no statement.
std::vector<int32_t> BankStatementsToPrint() {
  TBankContext& c = GetBankContext();
  std::vector<int32_t> records;
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  if (selection != nullptr && recfile::SelectedRecordCount(selection) > 0) {
    // The callback captures nothing, so it reaches the local vector through this static pointer.
    // It is set back to null after the walk, because the vector ceases to exist with this call.
    static std::vector<int32_t>* out = nullptr;
    out = &records;
    TBankDocumentHeader buffer{};
    recfile::ForEachSelectedRecord(selection, "", c.HeaderFile, Bytes(buffer), [](recfile::TRecordFile* f, uint8_t*) {
      out->push_back(f->CurrentRecord);
      return true;
    });
    out = nullptr;
  } else if (c.HeaderFile->CurrentRecord > 0) {
    records.push_back(c.HeaderFile->CurrentRecord);
  }
  recfile::ResetEngineStatus();
  return records;
}

namespace {

// The received invoice of a line (kind 1) or the issued one (kind 2): total,
// paid amount, rate, text, IČ and due date.
struct TLineInvoice {
  bool found = false;
  double total = 0, paid = 0, rate = 0;
  std::string text, ico;
  int32_t due = 0;
};
// Returns found = false for a line that pays no invoice, as well as for an invoice number not in
// the files. Callers must test it, since the amounts are then plain zeros.
TLineInvoice InvoiceOfLine(const TBankDocumentLine& l) {
  TLineInvoice v;
  int32_t record = 0;
  if (l.DRUHUHRADY == 1) {
    invoices::TReceivedInvoiceHeader r{};
    if (!FindReceivedInvoice(l.FAKTURA.view(), r, record)) return v;
    v.found = true;
    v.total = r.FAKTKCS, v.paid = r.UHRADKCS, v.rate = r.KURZ, v.text = r.TEXTFAKT.str(), v.ico = r.ICO.str();
    v.due = r.DENSPLAT;
  } else if (l.DRUHUHRADY == 2) {
    TIssuedInvoiceImage image{};
    if (!trade::FindIssuedInvoice(l.FAKTURA.view(), image, record)) return v;
    trade::TTradeDocumentHeader& f = trade::HeaderOf(image);
    v.found = true;
    // The paid amount follows the mikrosaldo when it is kept.
    v.total = f.FAKTUKCS, v.paid = trade::InvoicePaidAmount(trade::HeaderOf(image)), v.rate = f.KURZ,
    v.text = f.TEXTFAKT.str();
    v.ico = f.ICOODBER.str(), v.due = f.DENSPLAT;
  }
  return v;
}

TBankDocumentLine gLine{};
bool gHasLine = false;
// The invoice kind last reported to BankPrintSectionHook; 0 means none yet in this document.
uint8_t gSectionKind = 0;
// The customer file opened by the print for the partner of an offsetting
// statement, closed again when the print ends.
bool gOpenedCustomers = false;

// The partner lines of an offsetting statement: the customer with the IČ
// ICOZAPOCET; no value when there is none.
bool PartnerVariable(std::string_view v, const TBankDocumentHeader& h, std::string& out) {
  // The order of the names is tied to the case numbers of the switch below, so a new name needs
  // its case at the same position.
  static constexpr std::string_view kNames[] = {"@DICSUBJ",  "@NAZ1SUBJ", "@NAZ2SUBJ",
                                                "@NAZ3SUBJ", "@OBECSUBJ", "@PSCS"};
  const auto it = std::find(std::begin(kNames), std::end(kNames), v);
  // False means that the variable is not a partner one and the caller should go on looking; a
  // known name returns true even if the customer is missing.
  if (it == std::end(kNames)) return false;
  // The flag is set just when the file was closed before, so EndBankDocumentsPrint does not close
  // a customer file somebody else is using.
  if (!partners::IsCustomerFileOpen()) {
    partners::OpenCustomerFile();
    gOpenedCustomers = partners::IsCustomerFileOpen();
  }
  if (!partners::FindCustomerByIco(h.ICOZAPOCET.view())) {
    out = "???";
    return true;
  }
  const partners::TCustomerRecord& r = partners::CustomerFile().Record;
  switch (it - std::begin(kNames)) {
    case 0: out = r.DicOdber.str(); break;
    case 1: out = r.NazOdbe1.str(); break;
    case 2: out = r.NazOdbe2.str(); break;
    case 3: out = r.NazOdbe3.str(); break;
    case 4: out = r.Adresa2.str(); break;
    default: out = r.Psc.str(); break;
  }
  return true;
}

std::string Amount(double v, std::string_view picture) {
  return common::FormatRealByPicture(picture.empty() ? std::string_view("###.###.###,##") : picture, "###.###.###,##",
                                     v);
}

std::string DateText(int32_t d) { return d == 0 ? std::string() : common::DateToText(common::LongDatePicture(), d); }

}  // namespace

// Does nothing until a handler is installed. It is called with 1 or 2 when the lines pass to the
// other kind of invoice.
THook<void(uint8_t kind)> BankPrintSectionHook{[](uint8_t) {}};

std::string BankPrintVariable(std::string_view variable, std::string_view picture, int line) {
  TBankContext& c = GetBankContext();
  const TBankDocumentHeader& h = c.Header;
  if (line != 0 && line != -1) {
    gHasLine = ReadBankLine(h, line, gLine);
    // A line that cannot be read ends the call here, even if the variable asked for belongs to the
    // header.
    if (!gHasLine) return "???";
    const uint8_t kind = gLine.DRUHUHRADY;
    // The kind is compared with the last one reported, and other kinds do not reset it: lines of
    // kinds 1, 1, 2, 0, 2 call the hook twice, at the first 1 and the first 2.
    if ((kind == 1 || kind == 2) && kind != gSectionKind) {
      gSectionKind = kind;
      BankPrintSectionHook(kind);
    }
  }
  const TBankDocumentLine& l = gLine;
  const std::string v(variable);
  auto amount = [picture](double x) { return Amount(x, picture); };
  const int side = l.STRANA;
  if (v == "@ICOSUBJ") return h.ICOZAPOCET.str();
  if (std::string partner; PartnerVariable(v, h, partner)) return partner;
  if (v == "@UMSZUST") return amount(h.SZUSTATEK);
  if (v == "@UMDEBET") return amount(-double(h.DEBET));
  if (v == "@UMKREDIT") return amount(h.KREDIT);
  if (v == "@UMNZUST") return amount(h.ZUSTATEK);
  if (v == "@CMSZUST") return amount(h.CMSZUSTAT);
  if (v == "@CMDEBET") return amount(-double(h.CMDEBET));
  if (v == "@CMKREDIT") return amount(h.CMKREDIT);
  if (v == "@CMNZUST") return amount(h.CMZUSTAT);
  if (v == "@NAZBANKY") return h.NAZEVBANKY.str();
  if (v == "@CISUCETB") return h.UCETBANKY.str();
  if (v == "@KBA") return h.KODBANKY.str();
  if (v == "@NAZUCETB") return h.NAZEVUCTU.str();
  if (v == "@UCEBKODB") return Trim(h.UCETBANKY.view()) + "/" + Trim(h.KODBANKY.view());
  if (v == "@UCETKODN")
    return Trim(h.UCETBANKY.view()) + "/" + Trim(h.KODBANKY.view()) + " " + Trim(h.NAZEVUCTU.view()) + " " +
           Trim(h.NAZEVBANKY.view()).substr(0, 26);
  if (v == "@DOKLAD") return h.DOKLAD.str();
  if (v == "@HSUAU") return h.SUAU.str();
  if (v == "@PCVY") return h.PORADOVECI.str();
  if (v == "@PP") return common::FormatRealByPicture("###", "###", h.POCETVET.Get());
  if (v == "@DATZUST") return DateText(h.DATZUST.Get());
  if (v == "@KURZMENY") return Rate(h.KURZMENY);
  if (v == "@UM") return "CZK";
  if (v == "@CM") return h.KODMENY.str() == "CZK" ? "???" : h.KODMENY.str();
  if (!gHasLine) return "???";
  // Skips the six-character document number at the start and returns the line's number within it.
  if (v == "@CR") return l.DOKLADPORADI.str().substr(6);
  if (v == "@RSUAU") return l.SUAU.str();
  if (v == "@STR") return l.CISSTRED.str();
  if (v == "@VYK") return l.CISVYKON.str();
  if (v == "@ZAK") return l.CISZAKAZ.str();
  if (v == "@STJ") return l.CISSTROJ.str();
  if (v == "@POZ") return l.CISPOZEM.str();
  if (v == "@OJ") return l.OJ2.str();
  if (v == "@FAKTURA") return l.FAKTURA.str();
  if (v == "@VARSYMB") return l.VARSYMBOL.str();
  if (v == "@TEXT") return l.TEXTUHR.str();
  if (v == "@DATUHRA") return DateText(l.DATUHRADY.Get());
  if (v == "@CMTMD" || v == "@CMDAL") {
    if (side != 0 && side != 1) return "???";
    const bool md = v == "@CMTMD";
    // The same assignment as in LinePostingRows: for side 1 the debit variable gives CISUCETX2 and
    // the credit one CISUCETX1, for side 0 the other way round.
    return (side == 1) == md ? h.CISUCETX2.str() : h.CISUCETX1.str();
  }
  if (v == "@UCTMD" || v == "@UCDAL") {
    if (side != 0 && side != 1) return "???";
    const bool md = v == "@UCTMD";
    // For side 1 the debit account is the line's and the credit account the bank's; side 0 swaps
    // them.
    return (side == 1) == md ? l.SUAU.str() : h.SUAU.str();
  }
  if (v == "@UMHODNO") {
    if (side != 0 && side != 1) return "???";
    return amount(side == 1 ? -double(l.CASTKA) : double(l.CASTKA));
  }
  if (v == "@CMHODNO") {
    if (side != 0 && side != 1) return "???";
    return amount(side == 1 ? -double(l.CASTKACM) : double(l.CASTKACM));
  }
  if (v == "@TF") {
    if (l.DRUHUHRADY == 1) return Pad("Vaše faktura"_kam, 15);
    if (l.DRUHUHRADY == 2) return Pad("Naše faktura"_kam, 15);
    return std::string(15, ' ');
  }
  const bool invoiceVariable = v == "@ICOFAKT" || v == "@TEXTFAKT" || v == "@SPLAFAKT" || v == "@HODNFAKT" ||
                               v == "@ZAPOFAKT" || v == "@UHRAFAKT" || v == "@ZUSTFAKT" || v == "@HODNFACM" ||
                               v == "@ZAPOFACM" || v == "@UHRAFACM" || v == "@ZUSTFACM";
  if (!invoiceVariable) return "???";
  const TLineInvoice inv = InvoiceOfLine(l);
  // A missing invoice gives empty texts and zero amounts instead of question marks.
  if (!inv.found) return v == "@ICOFAKT" || v == "@TEXTFAKT" || v == "@SPLAFAKT" ? std::string() : amount(0);
  const double applied = l.DRUHUHRADY == 1 ? -double(l.CASTKA) : double(l.CASTKA);
  // The invoice's paid amount is taken as already including this line, so the line is subtracted
  // to get the state before it. A received invoice of 1000 with 600 paid and a line of -400 gives
  // 400 applied, 200 paid before and 800 still open before this payment.
  const double paidBefore = inv.paid - applied;
  if (v == "@ICOFAKT") return common::ZeroPadNumber(inv.ico, 8);
  if (v == "@TEXTFAKT") return Pad(inv.text, 20);
  if (v == "@SPLAFAKT") return DateText(inv.due);
  if (v == "@HODNFAKT") return amount(inv.total);
  if (v == "@ZAPOFAKT") return amount(applied);
  if (v == "@UHRAFAKT") return amount(paidBefore);
  if (v == "@ZUSTFAKT") return amount(inv.total - paidBefore);
  // The foreign amounts are divided by the invoice's rate, so without a rate they are given as
  // zero.
  if (common::IsZeroReal(inv.rate)) return amount(0);
  const double totalCm = RoundedAmount(inv.total / inv.rate);
  const double appliedCm = l.DRUHUHRADY == 1 ? -double(l.CASTKACM) : double(l.CASTKACM);
  // The amount paid is converted at the invoice's rate, the line's own part is taken as stored:
  // 1500 paid at rate 25 is 60, and a received invoice line of -40 leaves 20 paid before it.
  const double paidBeforeCm = RoundedAmount(inv.paid / inv.rate) - appliedCm;
  // Stored in the cached line alone; nothing here writes it to the file, and the next line read
  // replaces it.
  gLine.HODNMENY1 = totalCm;
  if (v == "@HODNFACM") return amount(totalCm);
  if (v == "@ZAPOFACM") return amount(appliedCm);
  if (v == "@UHRAFACM") return amount(paidBeforeCm);
  return amount(totalCm - paidBeforeCm);
}

void PrintStatementPosting() {
  TBankContext& c = GetBankContext();
  const std::string name = shell::GetListFolder() + shell::GetFileName(22);
  print::ReportOutput().ReportFileName = name;
  // Cleared before the output is opened, as the page callback may run from then on and no
  // statement has been read yet.
  gPrinted = nullptr;
  if (print::OpenReportOutput(PrintPostingPageHeader)) return;
  const std::vector<int32_t> records = BankStatementsToPrint();
  for (size_t i = 0; i < records.size(); ++i) {
    TBankDocumentHeader h{};
    // A statement that cannot be read is left out, and the print goes on with the next one.
    if (!recfile::ReadRecordAt(c.HeaderFile, Bytes(h), records[i])) {
      recfile::ResetEngineStatus();
      continue;
    }
    gPrinted = &h;
    PrintPostingPageHeader();
    PrintStatementPostingDocument(h);
    // The header lives just for this pass of the loop, so the pointer must be cleared before it
    // disappears.
    gPrinted = nullptr;
    if (i + 1 < records.size()) print::NewPage();
  }
  print::CloseReportOutput();
  recfile::ViewReportHook(name);
}

// Reads the header into the shared bank context, from which BankPrintVariable takes its values,
// and returns the number of lines in items. On false, items is left unchanged and the document
// should not be printed.
bool StartBankPrintDocument(int32_t record, int32_t& items) {
  TBankContext& c = GetBankContext();
  if (!recfile::ReadRecordAt(c.HeaderFile, Bytes(c.Header), record)) {
    recfile::ResetEngineStatus();
    return false;
  }
  c.StoredHeader = c.Header;
  items = c.Header.POCETVET.Get();
  gSectionKind = 0;
  gHasLine = false;
  return true;
}

// To be called once after the last document, not after each: the partner lookup would otherwise
// reopen the customer file for every document.
void EndBankDocumentsPrint() {
  if (gOpenedCustomers) partners::CloseCustomerFile();
  gOpenedCustomers = false;
  recfile::ResetEngineStatus();
}

}  // namespace orb::bank
