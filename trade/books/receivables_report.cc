// The unpaid-invoice report, the receivables and payables by partner and the
// offsetting letter: one walk over the report sort file with the group
// procedures below (two passes for the letter).
#include <algorithm>
#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "common/amount_pictures.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "partners/core/customers.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "receivables/core/listing_text.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/user_record.h"
#include "trade/books/receivable_reports.h"

namespace orb::trade {

namespace {

using receivables::PadLeftWith;
using receivables::PadRightWith;

// Prints the unpaid-invoice report, the receivables and payables by partner, and the offsetting
// letters from the sorted summary records. PrintReceivablesReport builds the sort file, opens the
// output and gives WalkSortedGroups the group procedures, which share their sums and flags through
// the Area of the work area. For each record the group test runs first, then the start, end or
// accumulation of a group, and then the detail line; the later steps rely on flags set by the
// earlier ones. The letter takes two passes: the first enters the qualifying partners under key 2,
// the second looks them up and writes the letters, each ending with a text read from a file.
std::string Fit(std::string_view s, size_t width) {
  return PadRightWith(std::string(s.substr(0, std::min(s.size(), width))), width);
}
std::string A15(double x) { return receivables::ListingAmount(x); }
std::string Trim(std::string_view s) { return common::TrimText(s); }
std::string LongDate(int32_t d) { return common::DateToText(common::LongDatePicture(), d); }
std::string ShortDate(int32_t d) { return common::DateToText(common::ShortDatePicture(), d); }
// Amounts are compared in whole hundredths, because sums of doubles seldom match exactly: 0.1 +
// 0.2 and 0.3 both give 30.
int64_t Cents(double x) { return std::llround(x * 100.0); }
// Follows the same rule as the selection, so the days past due that are printed agree with the
// days that were tested.
int32_t ReferenceDate(const TUnpaidInvoiceConditions& c) {
  return c.ReferenceDate != 0 ? c.ReferenceDate : common::WorkingDate();
}
void Emph(std::string_view s) { print::WriteReportLineEmphasized(s); }
void Line(std::string_view s) { print::WriteReportLine(s); }
// An IČ made up of zeros counts as missing, just like a blank one.
bool Filled(std::string_view ico) { return !Trim(ico).empty() && !common::IsBlankOrZero(ico); }

constexpr int kPlainWidth = 132;
int gLetterWidth = 96;

// A blank becomes "=" at either end of the line and where it follows a
// blank or "=" and a blank follows it: one blank stays on each side of every
// text and amount.
void FillGroupLineBlanks(std::string& line) {
  // The line is changed in place from left to right, so a blank already turned into "=" counts for
  // the next one. Three blanks, "12" and three blanks become "== 12 ==": the blanks touching the
  // digits stay.
  const size_t n = line.size();
  for (size_t i = 0; i < n; ++i) {
    if (line[i] != ' ') continue;
    if (i == 0 || i + 1 == n || (line[i + 1] == ' ' && (line[i - 1] == ' ' || line[i - 1] == '='))) line[i] = '=';
  }
}

// ---- Walk procedures ----

bool SamePartnerGroup(TReceivablesWork& w, const TReceivableSortRecord& c, const TReceivableSortRecord& g) {
  // One-sided groups hold together by name or by a filled IČ, so neighbouring invoices with one IČ
  // stay in one group even when the name is spelled differently.
  if (w.Side != rsBoth) return c.NAZEV == g.NAZEV || (Filled(c.ICO.view()) && Filled(g.ICO.view()) && c.ICO == g.ICO);
  // Partners without an IČ are told apart by name. The blank record that ends the walk has an
  // empty IČ, which is excluded here, so it is compared by IČ and differs from the last partner.
  const bool byName = !c.ICO.empty() && common::IsBlankOrZero(c.ICO.view());
  const bool samePartner = byName ? c.NAZEV == g.NAZEV : c.ICO == g.ICO;
  // The test leaves a mark for EndPartnerGroup, which the walk calls next. A change of STRANA
  // alone ends the group but not the partner, so the mark stays unset and the sums of both sides
  // are kept.
  if (!samePartner && w.Area.Walked > 0) w.Area.PartnerChanged = true;
  return samePartner && c.STRANA == g.STRANA;
}

double& PartnerSideSum(TReceivablesGroupArea& a, char side) {
  return side == '1' ? a.PartnerReceived : a.PartnerIssued;
}

void StartPartnerGroup(TReceivablesWork& w, const TReceivableSortRecord& c, TReceivableSortRecord& g) {
  g = c;
  w.Area.FirstOfGroup = true;
  if (w.Side == rsBoth) {
    // Assignment starts the sum of this side afresh and leaves the other side's sum alone; at the
    // partner's end both are needed.
    PartnerSideSum(w.Area, c.STRANA) = double(c.ZBYVA);
    ++w.Area.Walked;
  }
}

void AccumulatePartnerGroup(TReceivablesWork& w, const TReceivableSortRecord& c, TReceivableSortRecord& g) {
  // The group record began as a copy of its first invoice, so only the three amounts grow; name,
  // IČ and the rest remain those of the first invoice.
  g.FAKTUROVANO = double(g.FAKTUROVANO) + double(c.FAKTUROVANO);
  g.UHRAZENO = double(g.UHRAZENO) + double(c.UHRAZENO);
  g.ZBYVA = double(g.ZBYVA) + double(c.ZBYVA);
  if (w.Side == rsBoth) {
    PartnerSideSum(w.Area, c.STRANA) += double(c.ZBYVA);
    ++w.Area.Walked;
  }
}

void AddSideTotals(TReceivablesGroupArea& a, const TReceivableSortRecord& c) {
  if (c.STRANA == '0') {
    a.IssuedPaid += double(c.UHRAZENO);
    a.IssuedInvoiced += double(c.FAKTUROVANO);
    a.IssuedRemaining += double(c.ZBYVA);
  } else {
    a.ReceivedPaid += double(c.UHRAZENO);
    a.ReceivedInvoiced += double(c.FAKTUROVANO);
    a.ReceivedRemaining += double(c.ZBYVA);
  }
}

void WriteUnpaidDetail(TReceivablesWork& w, const TReceivableSortRecord& c) {
  TReceivablesGroupArea& a = w.Area;
  // The name is printed on the first line of a group only. The columns up to the amounts take 87
  // characters, and three amounts of 15 fill the width of 132.
  std::string line = a.FirstOfGroup ? Fit(c.NAZEV.view(), 27) : std::string(27, ' ');
  a.FirstOfGroup = false;
  line += " " + Fit(c.ICO.view(), 8) + " " + Fit(c.VARSYMB.view(), 10) + " " + Fit(c.CISLOFA.view(), 10) + " " +
          Fit(ShortDate(c.DENSPLAT), 8) + " " +
          PadLeftWith(std::to_string(int64_t(ReferenceDate(w.Conditions)) - c.DENSPLAT), 4) + " " +
          Fit(c.TEXTFAKT.view(), 14) + A15(double(c.FAKTUROVANO)) + A15(double(c.UHRAZENO)) + A15(double(c.ZBYVA));
  Line(line);
}

void WriteOffsetInvoiceLine(TReceivablesWork& w, const TReceivableSortRecord& c, const TReceivableSortRecord& g,
                            double share) {
  TReceivablesGroupArea& a = w.Area;
  Line(Fit(c.VARSYMB.view(), 10) + " " + Fit(c.CISLOFA.view(), 10) + " " + Fit(c.TEXTFAKT.view(), 14) +
       A15(double(c.FAKTUROVANO)) + A15(double(c.UHRAZENO)) + A15(double(c.ZBYVA)) + A15(share));
  const bool issued = c.STRANA == '0';
  const double running = issued ? a.IssuedOffset : a.ReceivedOffset;
  // Decides whether this is the last line of the side, after which the subtotal follows. When all
  // invoices are listed, the sum walked so far must reach the side's full total; otherwise the
  // running offset must reach the partner's offset. The sum g then covers just the invoices up to
  // this one.
  const bool complete = w.Conditions.ListAllOffsetInvoices
                            ? Cents(PartnerSideSum(a, c.STRANA)) == Cents(issued ? a.LetterIssued : a.LetterReceived)
                            : Cents(running) == Cents(a.PartnerOffset);
  if (!complete) return;
  Line(std::string(size_t(gLetterWidth), '-'));
  Line(std::string(36, ' ') + A15(double(g.FAKTUROVANO)) + A15(double(g.UHRAZENO)) + A15(double(g.ZBYVA)) +
       A15(a.PartnerOffset));
}

void WriteOffsetDetail(TReceivablesWork& w, const TReceivableSortRecord& c, const TReceivableSortRecord& g) {
  TReceivablesGroupArea& a = w.Area;
  gLetterWidth = 96;
  const std::string ico = Fit(c.ICO.view(), 8);
  // The lowest key for this IČ: both amounts zero and the number zero. The search gives the first
  // entry at or above it, and comparing the first eight characters tells whether that entry
  // belongs to this partner.
  std::string key = ico + recfile::RealKey(0.0) + recfile::RealKey(0.0) + "     0";
  int32_t number = 0;
  const bool found =
      recfile::SearchKeyAtLeast(w.SortFile, key, number, 2) && key.size() >= 20 && key.substr(0, 8) == ico;
  recfile::ResetEngineStatus();
  // A partner without an entry was left out by the first pass and gets no letter.
  if (!found) return;
  a.PartnerInLetter = true;
  // The totals are read from the key itself, issued at position 8 and received at 14, in the order
  // AddPartnerKey wrote them. They are needed before the first invoice line, when the walk has not
  // yet summed the partner.
  a.LetterIssued = double(recfile::RealFromKey(key.substr(8, 6)));
  a.LetterReceived = double(recfile::RealFromKey(key.substr(14, 6)));
  // Only the smaller claim can be offset: 150 issued against 120 received gives 120.
  a.PartnerOffset = std::min(a.LetterIssued, a.LetterReceived);
  if (a.FirstOfGroup) {
    a.FirstOfGroup = false;
    // The page break waits until the next letter really starts, so no empty page follows the last
    // one. The letter head prints PartnerOffset, which is why it is worked out above.
    if (a.NewPage) {
      print::NewPage();
      a.NewPage = false;
    }
    Emph(c.STRANA == '1' ? std::string("Vaše faktury :"_kam) : std::string("Naše faktury :"_kam));
    Emph(std::string(
        "VAR.SYMBOL    FAKTURA TEXT FAKTURY      FAKTUROVÁNO       UHRAZENO          ZBÝVÁ        ZÁPOČET"_kam));
  }
  const bool issued = c.STRANA == '0';
  double& running = issued ? a.IssuedOffset : a.ReceivedOffset;
  bool& exhausted = issued ? a.IssuedExhausted : a.ReceivedExhausted;
  const double remaining = double(c.ZBYVA);
  double share = 0;
  bool write = true, exhausting = false;
  // Each side uses up the offset in walk order. With an offset of 120 and issued invoices of 100
  // and 50, the shares are 100 and 20. Invoices after that are written only when all are to be
  // listed, with a share of 0.
  if (exhausted) {
    write = w.Conditions.ListAllOffsetInvoices;
  } else if (Cents(running + remaining) >= Cents(a.PartnerOffset)) {
    // Reaching the amount exactly also closes the side, so that no invoice
    // after it is listed with a share of 0 and a second subtotal.
    share = a.PartnerOffset - running;
    running = a.PartnerOffset;
    exhausted = exhausting = true;
  } else {
    share = remaining;
    running += remaining;
  }
  if (!exhausting) AddSideTotals(a, c);
  if (write) WriteOffsetInvoiceLine(w, c, g, share);
}

void WriteInvoiceDetail(TReceivablesWork& w, const TReceivableSortRecord& c, const TReceivableSortRecord& g) {
  if (w.Side == rsBoth) {
    // Set before any line is written, because the letter head looks up the customer by this
    // number.
    w.Area.PartnerNumber = c.CISLODBE.str();
    if (w.Kind != rkOffsetting) AddSideTotals(w.Area, c);
  }
  if (w.Kind == rkUnpaid) WriteUnpaidDetail(w, c);
  // The first pass of the letter prints nothing; it only gathers the partners.
  if (w.Kind == rkOffsetting && w.Pass == 2) WriteOffsetDetail(w, c, g);
}

void AddPartnerKey(TReceivablesWork& w, const TReceivableSortRecord& g) {
  TReceivablesGroupArea& a = w.Area;
  // The amounts travel inside the key, so the second pass needs no record for them. The running
  // number only gives the entry a value; WriteOffsetDetail does not use it.
  const std::string key = Fit(g.ICO.view(), 8) + recfile::RealKey(a.PartnerIssued) +
                          recfile::RealKey(a.PartnerReceived) + Fit(a.PartnerNumber, 6);
  recfile::AddKeyEntry(w.SortFile, key, int32_t(++w.PartnerKeys), 2);
  recfile::ResetEngineStatus();
}

void EndPartnerGroup(TReceivablesWork& w, const TReceivableSortRecord& g) {
  TReceivablesGroupArea& a = w.Area;
  const bool both = w.Side == rsBoth;
  if (w.Kind == rkUnpaid) {
    std::string line;
    if (both) {
      // Text and filler are brought to 86 characters, and the blank added later makes 87, so the
      // sums stand under the amounts of the detail lines.
      line = std::string(27, '=') + " " + Fit(g.ICO.view(), 8) + " " + std::string(10, '=') +
             std::string(" Celkem za "_kam) +
             (g.STRANA == '0' ? std::string("odběratele "_kam) : std::string("dodavatele "_kam));
      line = PadRightWith(line, 86, '=');
    } else {
      line = std::string(86, ' ');
    }
    line += " " + A15(double(g.FAKTUROVANO)) + A15(double(g.UHRAZENO)) + A15(double(g.ZBYVA));
    FillGroupLineBlanks(line);
    Emph(line);
  }
  if (w.Kind == rkOffsetting) {
    // The group that ends here is one side of a partner, so the other side starts using up the
    // offset from zero.
    a.ReceivedOffset = a.IssuedOffset = 0;
    a.ReceivedExhausted = a.IssuedExhausted = false;
  }
  // Entered once per partner, after its last side. Until then the sums of both sides are still
  // being collected.
  if (both && a.PartnerChanged) {
    a.PartnerChanged = false;
    if (w.Kind == rkUnpaid) {
      Emph(std::string(69, ' ') + std::string("Celkem za subjekt {pohledávka (+) závazek (-)} :"_kam) +
           A15(a.PartnerIssued - a.PartnerReceived));
    } else {
      const bool bothSides = Cents(a.PartnerIssued) > 0 && Cents(a.PartnerReceived) > 0;
      // A partner with a claim on one side only has an offset of 0. The partner list still shows
      // it if the range starts at 0; a lower bound of 1 leaves it out, and its amounts are then
      // missing from the totals too.
      const double offset = bothSides ? std::min(a.PartnerIssued, a.PartnerReceived) : 0.0;
      // The letter goes only to partners with claims on both sides.
      const bool inRange = Cents(offset) >= Cents(w.Conditions.OffsetFrom) &&
                           Cents(offset) <= Cents(w.Conditions.OffsetTo) &&
                           (w.Kind == rkReceivablesPayables || bothSides);
      if (inRange) {
        // Keys and totals are made in the first pass only; repeating this in the second would
        // enter every partner twice.
        if (w.Pass == 1) {
          if (w.Kind == rkOffsetting) AddPartnerKey(w, g);
          a.TotalPayables += a.PartnerReceived;
          a.TotalReceivables += a.PartnerIssued;
          a.TotalOffset += offset;
        }
        // With 300 issued and 120 received the line shows 300, 120, the difference 180 and the
        // offset 120.
        if (w.Kind == rkReceivablesPayables)
          Line(Fit(g.NAZEV.view(), 50) + " " + Fit(g.ICO.view(), 8) + A15(a.PartnerIssued) + A15(a.PartnerReceived) +
               A15(a.PartnerIssued - a.PartnerReceived) + A15(offset) + " " + std::string(12, '_'));
        // PartnerInLetter is set by WriteOffsetDetail, so the closing text follows only a letter
        // that was begun.
        if (w.Kind == rkOffsetting && w.Pass == 2 && a.PartnerInLetter) {
          WriteOffsettingClosingText("!ZAPOCET.F01");
          a.NewPage = true;
        }
      }
    }
    // Both sums are cleared here because a partner with one side never assigns the other, which
    // would otherwise keep the value of the partner before.
    a.PartnerIssued = a.PartnerReceived = 0;
    a.PartnerInLetter = false;
  }
  if (w.Kind == rkUnpaid) Line("");
}

// ---- Page headers ----

void WriteLetterHead(TReceivablesWork& w) {
  TReceivablesGroupArea& a = w.Area;
  partners::GetCustomerName(a.PartnerNumber);
  partners::TCustomerRecord& customer = partners::CustomerFile().Record;
  // Without a customer name the record is blanked, so that no address lines from it are printed,
  // and the first 25 characters of the group's name are used. The record is a reference to the
  // shared customer buffer, so the buffer itself changes.
  if (Trim(customer.NazOdbe1.view()).empty()) {
    customer = partners::TCustomerRecord{};
    customer.NazOdbe1 = w.Group.NAZEV.view().substr(0, std::min<size_t>(25, w.Group.NAZEV.size()));
  }
  const shell::TIdentitySettings firm = shell::ReadIdentitySettings();
  gLetterWidth = 96;
  common::SetPrintPitch(96);
  print::WriteReportTitleLine(firm.Nazev1 + "    " + firm.Nazev2 + "  " + firm.Psc + " " + firm.Obec);
  print::WriteReportTitleLine(std::string(96, char(0xC4)));
  print::WriteReportLineRaw(std::string("Telefon : ["_kam) + firm.Telefon + "]  fax : [" + firm.Fax + "]  ");
  Line("");
  Line(std::string("Registrace :"_kam) + Fit(firm.Register.Misto, 51));
  Line(std::string("Spisová ZN :"_kam) + Fit(firm.Register.Spis, 51));
  Line(std::string("EMail      :"_kam) + Fit(firm.Register.EMail, 51));
  Line(std::string("WWW        :"_kam) + firm.Register.WWW);
  Line("");
  Line("");
  common::SetPrintPitch(80);
  const std::string in(35, ' ');
  const std::string corners = std::string(" ──                                  ── "_kam);
  Line(in + std::string("IČ : "_kam) + w.Current.ICO.str());
  Line(in + corners);
  Line(in + std::string(40, ' '));
  Line(in + std::string(40, ' '));
  print::WriteReportTitleLine(in + std::string(11, ' ') + customer.NazOdbe1.str() + "    ");
  Line(in + std::string(11, ' ') + customer.NazOdbe2.str() + "    ");
  Line(in + std::string(11, ' ') + customer.Adresa1.str() + "    ");
  print::WriteReportTitleLine(in + "    " + customer.Psc.str() + "  " + customer.Adresa2.str() + "    ");
  Line(in + std::string(40, ' '));
  Line(in + std::string(40, ' '));
  Line(in + corners);
  Line("");
  Line("");
  Line("");
  print::WriteReportTitleLine(std::string("Věc : Vzájemný zápočet pohledávek a závazků "_kam));
  common::SetPrintPitch(96);
  print::WriteReportTitleLine(std::string(96, char(0xC4)));
  print::WriteReportTitleLine(std::string("Částka pro vzájemný zápočet : "_kam) + Trim(A15(a.PartnerOffset)) + " " +
                              common::CurrencyPrefix() + std::string(10, ' ') +
                              std::string("Datum splatnosti zápočtu : "_kam) + LongDate(ReferenceDate(w.Conditions)));
  print::WriteReportTitleLine("");
}

void ReceivablesPageHeader() {
  // The output calls this without parameters, so the report must run on the area that
  // ReceivablesWork returns.
  TReceivablesWork& w = ReceivablesWork();
  if (w.Kind == rkOffsetting) {
    WriteLetterHead(w);
    return;
  }
  const TUnpaidInvoiceConditions& c = w.Conditions;
  const std::string t1 = w.Side == rsBoth        ? std::string("Dodavatelé a odběratelé"_kam)
                         : w.Side == rsSuppliers ? std::string("Dodavatelé"_kam)
                                                 : std::string("Odběratelé"_kam);
  const std::string t2 =
      (w.Kind == rkUnpaid ? std::string("NEUHRAZENÉ FAKTURY"_kam) : std::string("POHLEDÁVKY A ZÁVAZKY"_kam)) +
      std::string(", za období od "_kam) + c.PeriodFrom + " do " + c.PeriodTo;
  const std::string t3 = std::to_string(c.DaysPastDue) + std::string(" dnů po době splatnosti ke dni "_kam) +
                         LongDate(ReferenceDate(c)) + std::string(", zbývá uhradit částku > "_kam) +
                         Trim(common::FormatAmountForPrint(c.RemainingLimit));
  common::PrintPageHeaderWide(t1, t2, t3);
  std::string titles = w.Side == rsBoth        ? std::string("PARTNER  "_kam)
                       : w.Side == rsSuppliers ? std::string("DODAVATEL"_kam)
                                               : std::string("ODBĚRATEL"_kam);
  if (w.Kind == rkUnpaid)
    titles += std::string(19, ' ') + std::string("IČ      VAR.SYMBOL    FAKTURA  SPLATNÁ  DNY TEXT FAKTURY      "_kam) +
              std::string("FAKTUROVÁNO       UHRAZENO          ZBÝVÁ"_kam);
  else
    titles += std::string(42, ' ') +
              std::string("IČ         POHLEDÁVKY         ZÁVAZKY         ROZDÍL      K ZÁPOČTU     POZNÁMKA"_kam);
  print::WriteReportTitleLine(titles);
}

void WriteFinalTotals(TReceivablesWork& w) {
  const TReceivablesGroupArea& a = w.Area;
  if (w.Kind == rkOffsetting) return;
  Line(std::string(kPlainWidth, '#'));
  // These sums were gathered line by line during the walk. The difference is issued less received,
  // so a negative figure means that more is owed than is due.
  if (w.Side == rsBoth && w.Kind == rkUnpaid) {
    const std::string in(55, ' ');
    Line(in + std::string("Pohledávky (vystavené faktury) :"_kam) + A15(a.IssuedInvoiced) + A15(a.IssuedPaid) +
         A15(a.IssuedRemaining));
    Line(in + std::string("     Závazky (přijaté faktury) :"_kam) + A15(a.ReceivedInvoiced) + A15(a.ReceivedPaid) +
         A15(a.ReceivedRemaining));
    Line(in + std::string("    Rozdíl (vystavené-přijaté) :"_kam) + A15(a.IssuedInvoiced - a.ReceivedInvoiced) +
         A15(a.IssuedPaid - a.ReceivedPaid) + A15(a.IssuedRemaining - a.ReceivedRemaining));
  } else if (w.Side == rsBoth) {
    Line(std::string("Celkem za výpis :"_kam) + std::string(42, ' ') + A15(a.TotalReceivables) + A15(a.TotalPayables) +
         A15(a.TotalReceivables - a.TotalPayables) + A15(a.TotalOffset));
  } else {
    // The count text takes 22 characters and the 65 blanks bring the amounts to column 87, as in
    // the detail lines. Count and sums come from the scan, not from the walk.
    print::WriteReportText("Celkem : [" + PadLeftWith(std::to_string(w.Collected), 4) + "] faktur");
    Line(std::string(65, ' ') + A15(w.InvoicedTotal) + A15(w.PaidTotal) + A15(w.RemainingTotal));
  }
}

}  // namespace

std::string ReceivablesReportFileName(uint8_t side) {
  const uint8_t code = side == rsSuppliers ? 16 : side == rsCustomers ? 17 : 18;
  return shell::GetListFolder() + shell::GetFileName(code);
}

TReceivablesOutcome PrintReceivablesReport(TReceivablesWork& w) {
  w.Abort = false;
  // Works on the area's own copy, so the values kept for the next dialog stay as they were
  // entered.
  NormalizeUnpaidInvoiceConditions(w.Conditions);
  // The build resets only Collected. The money totals and PartnerKeys go on adding up, so each run
  // needs a newly allocated area, as ReceivablesReport provides.
  const bool complete = BuildInvoiceSortFile(w);
  if (!complete) {
    DisposeInvoiceSortFile(w);
    return TReceivablesOutcome::Aborted;
  }
  if (w.Collected == 0) {
    WarningHook(std::string("Nenašel jsem vyhovující doklad !"_kam));
    DisposeInvoiceSortFile(w);
    return TReceivablesOutcome::NothingFound;
  }
  const std::string file = ReceivablesReportFileName(w.Side);
  print::ReportOutput().ReportFileName = file;
  // A true result means the output could not be opened. The file name has to be set beforehand.
  if (print::OpenReportOutput(ReceivablesPageHeader)) {
    DisposeInvoiceSortFile(w);
    return TReceivablesOutcome::OutputFailed;
  }
  TGroupWalk walk;
  walk.SameGroup = [&](const TReceivableSortRecord& c, const TReceivableSortRecord& g) {
    return SamePartnerGroup(w, c, g);
  };
  walk.Accumulate = [&](TReceivableSortRecord& c, TReceivableSortRecord& g) { AccumulatePartnerGroup(w, c, g); };
  walk.StartGroup = [&](TReceivableSortRecord& c, TReceivableSortRecord& g) { StartPartnerGroup(w, c, g); };
  walk.EndGroup = [&](TReceivableSortRecord&, TReceivableSortRecord& g) { EndPartnerGroup(w, g); };
  walk.EachRecord = [&](TReceivableSortRecord& c, TReceivableSortRecord& g) { WriteInvoiceDetail(w, c, g); };
  const int passes = w.Kind == rkOffsetting ? 2 : 1;
  for (int pass = 1; pass <= passes && !w.Abort; ++pass) {
    w.Pass = uint8_t(pass);
    const double offsetTotal = w.Area.TotalOffset;
    // Each pass starts with clean sums and flags, as the second walks the same records again. Only
    // the offset total, which the first pass alone builds, is carried over.
    w.Area = TReceivablesGroupArea{};
    if (pass == 2) w.Area.TotalOffset = offsetTotal;
    WalkSortedGroups(w.SortFile, std::string("Třídění faktur"_kam), w.Current, w.Group, walk, w.Abort);
  }
  if (!w.Abort) {
    WriteFinalTotals(w);
    print::SetCondenseCode(false);
  }
  print::CloseReportOutput();
  DisposeInvoiceSortFile(w);
  // An interrupted report is deleted only after the output has been closed, and the viewer is not
  // called.
  if (w.Abort) {
    shell::DeleteFilesByMask(file);
    return TReceivablesOutcome::Aborted;
  }
  recfile::ViewReportHook(file);
  return TReceivablesOutcome::Done;
}

TReceivablesOutcome ReceivablesReport(uint8_t side, uint8_t kind) {
  TUnpaidInvoiceConditions& c = UnpaidInvoiceConditions();
  // A date already chosen is kept; only an empty one is filled in, so the dialog has a date to
  // show.
  if (c.ReferenceDate == 0) c.ReferenceDate = common::WorkingDate();
  // Set before the dialog, because the side tells whose IČ the range picks.
  c.Side = side;
  if (!AskUnpaidInvoiceConditionsHook(uint8_t(3 + kind), true)) return TReceivablesOutcome::Left;
  AllocReceivablesWork();
  TReceivablesWork& w = ReceivablesWork();
  w.Side = side;
  w.Kind = kind;
  // The area gets its conditions, side and kind before the run, since the sort keys depend on
  // them.
  w.Conditions = c;
  const TReceivablesOutcome outcome = PrintReceivablesReport(w);
  FreeReceivablesWork();
  return outcome;
}

// ---- Closing text of the offsetting letter ----

std::string DefaultOffsettingClosingText() {
  const std::string lines[] = {
      std::string("01. Závěr textu pro vzájemný zápočet"_kam),
      std::string(";[Konec] odstranění středníku na začátku řádku způsobí zákaz výpisu paty."_kam),
      ";" + std::string(75, char(0xC4)),
      "",
      std::string("Máte-li proti vzájemnému zápočtu věcné námitky, sdělte nám je neprodleně"_kam),
      std::string("(písemnou formou s uvedením výhrad u konkrétních položek). Potvrzenou kopii"_kam),
      std::string("zašlete obratem zpět. Pokud neobdržíme odsouhlasení do 14dnů, budeme návrh"_kam),
      std::string("na zápočet budeme považovat za odsouhlasený."_kam),
      "",
      "",
      std::string("           Vyřizuje : "_kam),
      "",
      "[Konec]",
      std::string("; program čte řádky pouze po znak středník, který označuje komentář"_kam),
      std::string("; až po příkaz [Konec]"_kam),
  };
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

namespace {
bool ReadWholeFile(const std::string& name, std::string& text) {
  platform::TFileHandle h = -1;
  if (platform::OpenFile(name, true, true, h) != platform::deNone) return false;
  uint64_t size = 0;
  bool ok = platform::GetFileSize(h, size) == platform::deNone;
  text.assign(size_t(size), '\0');
  size_t done = 0;
  // A short read counts as a failure, so the caller never works with half a text. The handle is
  // closed in either case.
  ok = ok && platform::ReadAt(h, 0, text.data(), text.size(), done) == platform::deNone && done == text.size();
  platform::CloseFile(h);
  return ok;
}
}  // namespace

void WriteOffsettingClosingText(std::string_view fileName) {
  const std::string name = shell::GetFormsFolder() + std::string(fileName);
  std::string text;
  if (!ReadWholeFile(name, text)) {
    // A missing file is created with the default text and then read back, so the defaults take the
    // same path as an edited file. If that fails too, the letter ends without a closing text.
    platform::ReplaceFileContents(name, DefaultOffsettingClosingText());
    if (!ReadWholeFile(name, text)) return;
  }
  size_t pos = 0;
  bool first = true;
  while (pos < text.size() && !print::ReportOutput().OutputFailed) {
    size_t end = text.find('\n', pos);
    // The last line may lack a line end; it then runs to the end of the text, and the next
    // position lies beyond it, which ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The first line is a heading for whoever edits the file and is never printed.
    if (first) {
      first = false;
      continue;
    }
    // Everything from the semicolon on is a comment: "abc;note" prints "abc". A line that held
    // only a comment is dropped, while a truly empty line is printed as a blank one.
    const size_t semicolon = line.find(';');
    if (semicolon != std::string::npos) {
      line.resize(semicolon);
      if (line.empty()) continue;
    }
    // Tested after the comment is cut off, so ";[Konec]" in the second default line has no effect.
    // With that semicolon removed, the loop stops there and nothing of the closing text is
    // printed.
    if (line.find("[Konec]") != std::string::npos) break;
    Line(line);
  }
}

}  // namespace orb::trade
