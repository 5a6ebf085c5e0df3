#include "ledger/reports/account_cards.h"

#include "base/kamenicky.h"
#include "base/progress.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/dimension_texts.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

std::string Field(const TLinkRecord& r, int n) { return GetLinkRecordField(r, n); }

double Rounded(double x) {
  common::RoundToHundredthsIfOn(x);
  return x;
}

// A subtotal of the cards: the code it belongs to and its sums.
struct TCardSubtotal {
  std::string code;
  int32_t count = 0;
  double md = 0, dal = 0;
};

struct TCardsRun {
  int32_t passed = 0, printedGroups = 0;
  double md = 0, dal = 0;
  TBookingGroup group;
  TCardSubtotal account, year;
};

void PrintSubtotalLine(std::string_view label, const TCardSubtotal& s) {
  const size_t width = AccountCardHeading().size();
  std::string text = common::TrimText(label.substr(0, width - 1)) + " ";
  if (text.size() < width) text.resize(width, '-');
  text += PadLeft(" " + common::TrimText(FormatPrintedAmount(s.md)), 16, '-') + " " +
          PadLeft(" " + common::TrimText(FormatPrintedAmount(s.dal)), 15, '-') + " " + std::string(48, '-');
  print::WriteReportLineEmphasized(text);
  print::WriteReportLine("");
}

std::string ChartName(std::string_view account) {
  std::string name;
  return ReadChartAccountName(account, name) ? name : std::string();
}

// One subtotal level: a new code prints the finished subtotal (when it
// counts a booking) and starts the next from the booking.
template <typename TPrint>
void StepSubtotal(TCardSubtotal& s, std::string_view code, const TLinkRecord& b, TPrint&& print) {
  if (code != s.code) {
    if (s.count >= 1) print(s);
    s.code = code;
    s.count = 1;
    s.md = b.MD.ToDouble();
    s.dal = b.DAL.ToDouble();
  } else {
    s.md = Rounded(s.md + b.MD.ToDouble());
    s.dal = Rounded(s.dal + b.DAL.ToDouble());
    ++s.count;
  }
}

void SubtotalStep(TCardsRun& run, std::string_view key, const TLinkRecord& b) {
  if (ReportLinkFileKind() == lfAllYears)
    StepSubtotal(run.year, key.substr(0, 8), b, [](const TCardSubtotal& s) {
      const std::string account = s.code.substr(0, 6);
      const int year = s.code.size() >= 8 ? recfile::WordFromKey(s.code.substr(6, 2)) : 0;
      PrintSubtotalLine("[" + account + "_" + std::to_string(year) + "] " + ChartName(account).substr(0, 40), s);
    });
  StepSubtotal(run.account, key.substr(0, 6), b,
               [](const TCardSubtotal& s) { PrintSubtotalLine("[" + s.code + "] " + ChartName(s.code), s); });
}

int PartValue(std::string_view text) { return int(common::TextToLongInt(common::TrimText(text))); }

}  // namespace

uint8_t& ReportLinkFileKind() {
  static uint8_t kind = lfPeriod;
  return kind;
}

std::string AccountCardHeading() {
  if (ReportLinkFileKind() == lfAllYears) return std::string(" SUAU   OBDOBÍ  DOKLAD    FAKTURA DATUM    SUAU-s"_kam);
  return std::string(" SUAU   DOKLAD    FAKTURA DATUM    OBDOBÍ  SUAU-s"_kam);
}

std::string FormatLedgerReportHeader() {
  const std::string typ(" Typ Popis účetního případu                        "_kam);
  std::string h = AccountCardHeading() + "              MD             DAL";
  if (Ins().InsTextUK) {
    h += typ;
  } else {
    h += " TYP " + codelists::BuildDimensionShortHeader();
    if (h.size() < 132) {
      h += typ.substr(4);
      if (h.size() > 131) h.resize(131);
    }
  }
  if (h.size() > 132) h.resize(132);
  return h;
}

namespace {

void PutAccountCardText(TLineText& line, const TLinkRecord& r, bool textForm) {
  const char marker = r.CorrectionKind == 1 ? '\xFE' : r.CorrectionKind == 2 ? '*' : ' ';
  const bool allYears = ReportLinkFileKind() == lfAllYears;
  const std::string_view period = BookingPeriodText(r.OBDOBI.Get());
  line.Char(marker).Field(r.SUAU_R).Char(' ');
  if (allYears) line.Text(period).Char(' ').Field(r.DOKLAD).Char(' ').Field(r.FAKTURA);
  else line.Field(r.DOKLAD).Char(' ').Field(r.FAKTURA).Char(' ').Text(BookingDateText(r.DATUM.Get()));
  line.Char(' ');
  if (allYears) line.Text(BookingDateText(r.DATUM.Get()));
  else line.Text(period);
  line.Char(' ').Field(r.SUAU_S).Char(' ').Amount(r.MD.ToDouble()).Char(' ').Amount(r.DAL.ToDouble());
  line.Char(' ').Field(r.TYP).Char(' ');
  // The description: the text, or the dimensions the structure uses and
  // as much of the text as fits in 43.
  if (textForm) {
    line.Text(std::string_view(r.TEXT, 44));
    return;
  }
  const size_t start = line.size();
  static const int kFields[] = {10, 8, 6, 7, 9, 11};  // dimension levels 3 .. 8
  for (int level = 3; level <= 8; ++level)
    if (codelists::IsDimensionUsed(level)) line.Char(' ').Text(LinkRecordFieldView(r, kFields[level - 3]));
  if (const size_t used = line.size() - start; used < 43)
    line.Char(' ').Text(std::string_view(r.TEXT, sizeof r.TEXT).substr(0, 43 - used));
}

}  // namespace

void AppendAccountCardText(std::string& line, const TLinkRecord& r, bool textForm) {
  TLineText text;
  PutAccountCardText(text, r, textForm);
  line.append(text.View());
}

std::string FormatAccountCardText(const TLinkRecord& r, bool textForm) {
  std::string line;
  line.reserve(140);
  AppendAccountCardText(line, r, textForm);
  return line;
}

std::string FormatForeignCurrencyText(const TLinkRecord& r) {
  TStr<3> code = r.CM_KOD;
  if (!CardForeignCurrencyLine() || !common::IsForeignCurrency(code)) return {};
  const std::string c = code.str();
  return " ******" + std::string(15, ' ') + "(" + c + ") " +
         "Kurz: " + common::FormatNumberPicture("##.########", r.CM_KURZ.ToDouble()) + std::string(5, ' ') +
         FormatPrintedAmount(r.CM_MADATI.ToDouble()) + " " + FormatPrintedAmount(r.CM_DAL.ToDouble()) + " " + c;
}

std::vector<TLinkStretch> AccountCardReads(bool dimensions) {
  // The date and the period, the amounts, the accounts with the type and the
  // document (and the dimensions), the text, the invoice, and the foreign
  // currency with the correction kind after it.
  return {LinkStretch(offsetof(TLinkRecord, DATUM), offsetof(TLinkRecord, DENSPLAT)),
          LinkStretch(offsetof(TLinkRecord, MD), offsetof(TLinkRecord, KUSY)),
          LinkStretch(offsetof(TLinkRecord, SUAU_R),
                      dimensions ? offsetof(TLinkRecord, SKLAD) : offsetof(TLinkRecord, InvoiceShort)),
          LinkStretch(offsetof(TLinkRecord, TEXT), offsetof(TLinkRecord, VARSYMBOL)),
          LinkStretch(offsetof(TLinkRecord, FAKTURA), offsetof(TLinkRecord, QualityClass)),
          LinkStretch(offsetof(TLinkRecord, CM_KOD), offsetof(TLinkRecord, RecordNo))};
}

void FormatAccountCardLine(const TLinkRecord& record, bool textForm) {
  TLineText line;
  PutAccountCardText(line, record, textForm);
  print::WriteReportLine(line.View());
  if (!CardForeignCurrencyLine()) return;
  const std::string foreign = FormatForeignCurrencyText(record);
  if (!foreign.empty()) print::WriteReportLine(foreign);
}

bool BookingPassesKeyConditions(const TLinkRecord& r, const TKeyRange& from, const TKeyRange& to,
                                const TKeyFlags& flags, const TKeyConditionSets& sets) {
  if (!Ins().InsPodminkyKarty) return true;
  const std::string centre = Field(r, 10);
  const std::string parts[kKeyPartCount] = {centre.substr(0, 2), centre.substr(2, 1), centre,      Field(r, 8),
                                            Field(r, 6),         Field(r, 7),         Field(r, 9), Field(r, 11)};
  const bool setMode = Ins().InsPodmVyslMnoziny != 0;
  for (int i = 0; i < kKeyPartCount; ++i) {
    if (!flags[size_t(i)]) continue;
    if (setMode) {
      const std::string& set = sets.part[size_t(i)];
      if (!common::TrimText(set).empty() && !codelists::AccountInSetExpression(parts[i], set)) return false;
    } else {
      const int v = PartValue(parts[i]);
      if (v < PartValue(from.part[size_t(i)]) || v > PartValue(to.part[size_t(i)])) return false;
    }
  }
  return true;
}

void PrintAccountCardsBody(recfile::TRecordFile* linkFile, const TKeyRange& from, const TKeyRange& to,
                           const TKeyFlags& flags, const TKeyConditionSets& sets, TLinkKeyWalk* walk) {
  TCardsRun run;
  run.group.rounded = true;
  TReportProgress progress(" Vytvoření sestavy karty účtů "_kam, "", "");
  // The item count of the total line is that of the whole linking file, the
  // bookings the filters left out included.
  const int32_t items = std::max(recfile::UsedRecordCount(linkFile), 0);
  progress.total = uint32_t(items);
  const std::string accounts = Ins().UctyKartyADenik.str();
  const bool summing = Ins().InsSouctovatKarty != 0;
  const bool textForm = Ins().InsTextUK != 0;
  TReportAccountTests tests(accounts);
  auto emit = [&run, textForm](const TLinkRecord& b) {
    FormatAccountCardLine(b, textForm);
    ++run.printedGroups;
  };
  TLinkRecord& b = LinkFiles().Record;
  ClearLinkRecord(b);
  const std::function<bool(std::string_view)> visit = [&](std::string_view key) {
    if (ProcessingStopped()) return false;
    progress.Step();
    const std::string_view account = LinkRecordFieldView(b, 1);
    if (tests.InSet(account) && BookingPassesKeyConditions(b, from, to, flags, sets)) {
      ++run.passed;
      if (summing) {
        run.group.Add(b, key, emit);
        SubtotalStep(run, key, b);
      } else {
        SubtotalStep(run, key, b);
        FormatAccountCardLine(b, textForm);
      }
      if (!tests.Natural(account)) {
        run.md = Rounded(run.md + b.MD.ToDouble());
        run.dal = Rounded(run.dal + b.DAL.ToDouble());
      }
    }
    if (progress::Interrupted()) ProcessingStopped() = true;
    return !ProcessingStopped();
  };
  if (walk != nullptr) walk->Walk(b, visit);
  else ForEachByKey(linkFile, 1, LinkBytes(b), [&](const std::string& key) { return visit(key); });
  ClearLinkRecord(b);
  if (summing) run.group.Add(b, {}, emit);
  SubtotalStep(run, {}, b);

  if (run.passed == 0) {
    print::PrintEmptyReportNote();
    return;
  }
  if (Ins().InsKarty_Total) {
    print::WriteReportLine(std::string(132, '\xCD'));
    print::WriteReportLineEmphasized(std::string("Celkem za výpis"_kam) + std::string(35, ' ') +
                                     FormatPrintedAmount(run.md) + " " + FormatPrintedAmount(run.dal));
    print::WriteReportLine(std::string("Celkový počet položek : "_kam) + std::to_string(items));
  }
  print::WriteReportLine("");
  if (summing && Ins().InsKarty_Total) {
    const double compression = (1.0 - double(run.printedGroups) / double(run.passed)) * 100.0;
    print::WriteReportLine(std::string("Výpis proveden součtováním položek, stupeň komprese : "_kam) +
                           common::FormatNumberPicture("###,##", compression) + "%");
  }
}

void CardsPageHeader() {
  const uint8_t kind = ReportLinkFileKind();
  const std::string caption = kind == lfSaldoCorrections ? std::string("OPRAVY SALDOKONTA")
                              : kind == lfAllYears       ? std::string("VYPIS ZA VICE LET")
                                                         : ReportFiscalYearCaption();
  common::PrintPageHeaderWide(caption.substr(0, 50),
                              std::string("*** KARTY ÚČTŮ - období ["_kam) + FormatPeriodLabel(kind) + "] ***",
                              std::string("za účty ["_kam) + common::TrimText(Ins().UctyKartyADenik.view()) + "]");
  print::WriteReportTitleLine(FormatLedgerReportHeader());
}

}  // namespace orb::ledger
