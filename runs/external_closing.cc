/*
 * Runs the closing that writes posted documents to an output for external accounting, and the
 * cancelling of such a closing, through one routine selected by mode. ExternalClosing checks the
 * target, opens the four sources and walks them; a mark rule decides for a document whether its
 * marks change and its items are written. The first item opens the output and raises the closing
 * counter in the installation record; when no output was opened, NothingWritten settles the error,
 * counter and period. Only a run without error reaches FinishClosing, where a monthly closing
 * moves to the next period. Counts, file names and the error gather in one shared result.
 */
#include "runs/external_closing.h"

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/link_export_paths.h"
#include "closing/core/period_closing.h"
#include "receivables/core/saldo_initial_state.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/ledger_posting.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::closing {

namespace {

constexpr std::string_view kHeading = "Externí data - uzávěrka"_kam;

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }
std::string Trim(std::string_view t) { return common::TrimText(t); }

// Outcome of the latest run. ExternalClosing resets it at its start, so a reference from
// LastExternalClosing shows the new run's values afterwards.
TExternalClosingResult g_last;

void ProtocolHeader() { common::PrintPageHeaderNarrow("Protokol ze zaúčtování"_kam, "", ""); }

std::string Bracketed(std::string_view head, std::string_view period) {
  return std::string(head) + "[" + std::string(period) + "]";
}

}  // namespace

// The default hooks answer no: until real dialogs are set, an extraordinary closing and both
// cancels end at their first question.
TExternalClosingHooks::TExternalClosingHooks()
    : AskExtraordinary([](TExtraordinaryAnswers&) { return false; }),
      AskCancelledNumber([](uint8_t&) { return false; }),
      AskCancelPeriod([](std::string&) { return false; }) {}
TExternalClosingHooks ExternalClosingHooks;
void ResetExternalClosingHooks() { ExternalClosingHooks = TExternalClosingHooks(); }

const TExternalClosingResult& LastExternalClosing() { return g_last; }

namespace {

// The protocol of a closing, open from the target's check to the end.
struct TClosingProtocol {
  // Makes Close harmless to repeat. There is no destructor, so each way out of a closing has to
  // call Close itself.
  bool open = false;
  void Close() {
    if (open) print::CloseReportOutput();
    open = false;
  }
};

// The target of a closing: it must take a file before anything is touched;
// then the protocol opens. False: the closing does not start.
bool OpenClosingTarget(const TExternalOutputSettings& settings, TClosingProtocol& protocol) {
  if (settings.Folder.empty()) {
    WarningHook(BoxedLineHook("Uzávěrka"_kam) + std::string("Adresář výstupu leží mimo povolenou oblast."_kam));
    return false;
  }
  if (!shell::CreateDirectoryPath(settings.Folder)) return false;
  // Creating and deleting a small file proves that the folder can be written before any mark,
  // counter or period changes.
  const std::string test = settings.Folder + "/TEST.TMP";
  platform::TFileHandle h = -1;
  const platform::TDosError e = platform::CreateFile(test, h);
  if (e != platform::deNone) {
    ReportFileError("Uzávěrka"_kam, test, e);
    return false;
  }
  platform::CloseFile(h);
  platform::DeleteFile(test);
  if (settings.Kind == eoText) g_last.TextFile = settings.Folder + "/" + TextFileName(settings);
  g_last.Protocol = shell::GetListFolder() + "\\" + shell::GetFileName(20);
  // The name has to be set before the output is opened under it.
  print::ReportOutput().ReportFileName = g_last.Protocol;
  shell::CreateDirectoryPath(shell::GetListFolder());
  // True means the output did not open; the protocol's flag is still false, so nothing needs
  // closing.
  if (print::OpenReportOutput(ProtocolHeader)) return false;
  ProtocolHeader();
  protocol.open = true;
  return true;
}

// The four sources, open for the run and closed at its end.
struct TClosingSourcesOpen {
  TExternalClosingSources& src = ExternalClosingSources;
  // Members are initialised in the order declared: src must come first, and the documents are
  // opened only when the bank source opened. Close mirrors this and closes just what was opened.
  const bool received = src.Received.Open(), issued = src.Issued.Open();
  const bool bankOpen = src.Bank.Open(), documentsOpen = bankOpen && src.Documents.Open();
  void Close() const {
    if (received) src.Received.Close();
    if (issued) src.Issued.Close();
    if (bankOpen) src.Bank.Close();
    if (documentsOpen) src.Documents.Close();
  }
};

// The walk over the sources: each document's marks set by the closing's
// rules and its items written to the output, the invoices of the period
// not posted listed in the protocol of a monthly closing.
struct TClosingWalk {
  // The first six members are filled by position in ExternalClosing, so their order must match
  // that initialiser; the rest take the defaults given here.
  uint8_t mode;
  uint8_t number;
  std::string title;
  uint32_t total;
  const TClosingProtocol& protocol;
  TExternalOutput& output;
  const int32_t working = common::WorkingDate();
  // Copied when the walk is built, after a monthly cancel has switched periods, so it then names
  // the period being cancelled.
  const std::string current = common::PeriodSettings.ucetniObdobi;
  uint32_t progress = 0;
  // nothingLeft starts true and turns false for good at the first document a rule finds; cancelled
  // turns true for good in the same way.
  bool outputOpened = false, cancelled = false, nothingLeft = true, warned = false;

  void Write(const TClosingItem& item);
  void Invoices(TClosingSource& s, std::string_view line1, std::string_view listed);
  void Documents(TClosingSource& s, std::string_view line1, bool bank);
};

void TClosingWalk::Write(const TClosingItem& item) {
  if (!outputOpened) {
    // Raised once the first item proves there is something to write, before the output opens; the
    // counter then equals the number already given to the mark rule.
    Ins().Uzaverka = uint8_t(Ins().Uzaverka + 1);
    outputOpened = output.Open();
    if (!outputOpened) return;
  }
  output.Write(item);
  if (item.Type == kReceivedItem) ++g_last.Received;
  else if (item.Type == kIssuedItem) ++g_last.Issued;
  else ++g_last.Bank;
  progress::SetLine3(std::to_string(output.WriteStatus()));
}

void TClosingWalk::Invoices(TClosingSource& s, std::string_view line1, std::string_view listed) {
  progress::SetLine1(title + std::string(line1));
  s.Walk([&](TClosingDocument& d, const TClosingItemsProc& items) {
    progress::Step(progress, total);
    bool changed = false;
    // Comes before the period test, so the payment mark of an invoice from another period is
    // handled too.
    if (d.HasPaymentDate)
      changed = ApplyPaymentMarkRule(mode, number, d.PaymentMark, d.PaymentMarkDate, working, s.ClearedDate);
    if (Trim(d.Period) != current) return changed;
    if (d.LineCount > 0) {
      const TClosingRuleResult r =
          ApplyClosingMarkRule(mode, number, d.Mark, d.MarkDate, working, s.ClearedDate, false);
      nothingLeft = nothingLeft && !r.found;
      cancelled = cancelled || r.cancelled;
      // The items are requested only when the rule wants them written.
      if (r.write)
        for (const TClosingItem& i : items()) Write(i);
      return changed || r.changed;
    }
    // An invoice of the period without lines counts as not posted. The walk's warned flag is
    // shared by both invoice sources, so the heading is printed once above both lists.
    if (mode == ecmMonthly && protocol.open) {
      if (!warned) {
        print::WriteReportLine("");
        print::WriteReportLine("Upozornění : u níže uvedených faktur není provedeno zaúčtování."_kam);
        print::WriteReportLine("");
        warned = true;
      }
      // The line is cut to 80 characters, so a very long number loses its closing bracket.
      print::WriteReportLine((std::string(listed) + Trim(d.Number) + "]").substr(0, 80));
    }
    return changed;
  });
}

void TClosingWalk::Documents(TClosingSource& s, std::string_view line1, bool bank) {
  progress::SetLine1(title + std::string(line1));
  s.Walk([&](TClosingDocument& d, const TClosingItemsProc& items) {
    progress::Step(progress, total);
    // Bank documents go to the rule even without lines; accounting documents without lines are
    // skipped. No period is compared here, unlike in Invoices.
    if (!bank && d.LineCount <= 0) return false;
    const TClosingRuleResult r = ApplyClosingMarkRule(mode, number, d.Mark, d.MarkDate, working, s.ClearedDate, bank);
    nothingLeft = nothingLeft && !r.found;
    cancelled = cancelled || r.cancelled;
    if (r.write)
      for (const TClosingItem& i : items()) Write(i);
    return r.changed;
  });
}

// A run that wrote nothing: the error it ends with (none for a cancel that
// found its documents), the closing's number or the period put back.
void NothingWritten(uint8_t mode, const TClosingWalk& walk, const std::string& remembered) {
  const std::string notFound(" Nenašel jsem vhodný doklad !"_kam);
  switch (mode) {
    case ecmExtraordinary: g_last.Error = notFound; break;
    case ecmMonthly:
      // Documents that were found but needed no writing are no error: the monthly closing still
      // goes on to the next period.
      if (walk.nothingLeft) g_last.Error = notFound;
      break;
    case ecmCancelMonthly:
      if (walk.cancelled) {
        Ins().Uzaverka = 0;
      } else {
        // Nothing was cancelled, so the switch to the earlier period is undone.
        g_last.Error = notFound;
        SetCurrentPeriod(remembered);
      }
      break;
    default:
      // Steps the counter back by one, 3 to 2; 0 stays 0, because the byte would otherwise wrap to
      // 255.
      if (walk.cancelled) Ins().Uzaverka = uint8_t(Ins().Uzaverka > 0 ? Ins().Uzaverka - 1 : 0);
      else g_last.Error = notFound;
      break;
  }
}

// The protocol's totals of a closing that wrote items, the protocol and the
// text file then shown.
void WriteProtocolTotals(int32_t working, const TExternalOutputSettings& settings, TClosingProtocol& protocol) {
  const int32_t sum = g_last.Received + g_last.Issued + g_last.Bank;
  if (sum == 0 || !protocol.open) return;
  print::WriteReportLine("");
  print::WriteReportLine(std::string("Uzávěrka provedena dne : "_kam) + common::DateToText("dd.mm.rrrr", working));
  print::WriteReportLine("");
  print::WriteReportLine("Celkové počty vět podle typu :"_kam);
  print::WriteReportLine("Vety 141 : " + std::to_string(g_last.Received));
  print::WriteReportLine("Vety 143 : " + std::to_string(g_last.Issued));
  print::WriteReportLine("Vety 147 : " + std::to_string(g_last.Bank));
  print::WriteReportLine("---------------------------------");
  print::WriteReportLine("  Celkem : " + std::to_string(sum));
  // Closed before it is shown, so that the viewer gets the complete file.
  protocol.Close();
  recfile::ViewReportHook(g_last.Protocol);
  if (settings.Kind == eoText &&
      QuestionHook(BoxedLineHook(kHeading) + std::string("Chcete si prohlédnout vytvořený textový soubor ?"_kam)))
    recfile::ViewReportHook(g_last.TextFile);
}

// The end of a run without error: a monthly closing carries the ledger and
// the saldo into the next period and moves to it; each mode reports what it
// did. False when the ledger's carry fails.
bool FinishClosing(uint8_t mode, const TClosingWalk& walk, const TExternalOutputSettings& settings,
                   TClosingProtocol& protocol) {
  switch (mode) {
    case ecmMonthly: {
      shell::TInstallationRecord& r = Ins();
      r.PoslUzaObdobi = walk.current;
      // The carry runs while the closed period is still current. When it fails, the saldo is not
      // carried and the period does not move.
      if (r.InsHlavKniha && !ledger::CarryLedgerToNextPeriod()) {
        protocol.Close();
        return false;
      }
      if (r.InsSaldo) receivables::CreateNextSaldoInitialState();
      const std::string next = common::NextPeriodToMonth14(walk.current);
      SetCurrentPeriod(next);
      ReportHook(BoxedLineHook(kHeading) + Bracketed("Provedl jsem přechod na nové období "_kam, next));
      break;
    }
    case ecmExtraordinary:
      ReportHook(BoxedLineHook(kHeading) + std::string("Provedl jsem mimořádné zaúčtování "_kam));
      break;
    case ecmCancelMonthly:
      // The current period is the one just cancelled: after cancelling 04 the last closed period
      // is 03.
      Ins().PoslUzaObdobi = common::PreviousPeriodToMonth14(common::PeriodSettings.ucetniObdobi);
      ReportHook(BoxedLineHook(kHeading) + std::string("Provedl jsem zrušení zaúčtování."_kam));
      return true;
    default:
      ReportHook(BoxedLineHook(kHeading) + std::string("Provedl jsem zrušení mimořádného zaúčtování."_kam));
      return true;
  }
  WriteProtocolTotals(walk.working, settings, protocol);
  // Needed when no items were written, because WriteProtocolTotals then returns without closing.
  protocol.Close();
  return true;
}

}  // namespace

bool ExternalClosing(uint8_t mode, uint8_t cancelledNumber) {
  g_last = TExternalClosingResult{};
  const std::string remembered = common::PeriodSettings.ucetniObdobi;
  if (mode == ecmCancelMonthly) {
    std::string p = common::PreviousPeriodToMonth14(remembered);
    // The earlier period is already current while the dialog runs. With 05 current it proposes 04;
    // the dialog may change p, so the period is set again from the answer.
    SetCurrentPeriod(p);
    if (!ExternalClosingHooks.AskCancelPeriod(p)) {
      SetCurrentPeriod(remembered);
      return false;
    }
    SetCurrentPeriod(p);
  }
  // Cancelling writes no output, so it needs neither target nor protocol.
  const bool closing = mode == ecmExtraordinary || mode == ecmMonthly;
  TExternalOutputSettings settings = ExternalOutputSettings(mode);
  TClosingProtocol protocol;
  if (closing && !OpenClosingTarget(settings, protocol)) return false;
  const TClosingSourcesOpen sources;
  TExternalClosingSources& src = sources.src;
  // Bank and accounting documents are required; an invoice source that did not open is just left
  // out of the count and the walk.
  if (!sources.bankOpen || !sources.documentsOpen) {
    sources.Close();
    protocol.Close();
    if (mode == ecmCancelMonthly) SetCurrentPeriod(common::NextPeriodToMonth14(common::PeriodSettings.ucetniObdobi));
    return false;
  }
  const std::string_view titles[4] = {" Mimořádná uzávěrka -> "_kam, " Měsíční uzávěrka -> "_kam,
                                      " Zrušení uzávěrky "_kam, " Zrušení uzávěrky "_kam};
  // The mode is used as an index, so its values must stay 0 to 3 in the order of the titles.
  const std::string title(titles[mode]);
  const uint32_t total =
      uint32_t((sources.received ? src.Received.LiveCount() : 0) + (sources.issued ? src.Issued.LiveCount() : 0) +
               src.Bank.LiveCount() + src.Documents.LiveCount());
  if (total == 0) {
    sources.Close();
    protocol.Close();
    WarningHook(BoxedLineHook(kHeading) + std::string("Soubory jsou prázdné !"_kam));
    g_last.Error = "Soubory jsou prázdné !"_kam;
    return false;
  }
  progress::Open(title);
  // The number the mark rules work with. With the counter at 2 a closing is number 3, and the
  // first item written raises the counter to 3 as well; only an extraordinary cancel uses the
  // number entered.
  const uint8_t number = mode == ecmCancelExtraordinary ? cancelledNumber : uint8_t(Ins().Uzaverka + 1);
  TExternalOutput output(settings);
  TClosingWalk walk{mode, number, title, total, protocol, output};
  if (sources.received) walk.Invoices(src.Received, "dodavatelských faktur"_kam, "Přijatá FA číslo : ["_kam);
  if (sources.issued) walk.Invoices(src.Issued, "odběratelských faktur"_kam, "Vystavená FA číslo : ["_kam);
  walk.Documents(src.Bank, "bankovních dokladů"_kam, true);
  walk.Documents(src.Documents, "účetních dokladů "_kam, false);
  if (output.WriteStatus() != 0)
    g_last.Error = std::string("Chyba při zápisu věty na disk : "_kam) + std::to_string(output.WriteStatus());
  sources.Close();
  progress::Close();
  // Close stands first in the condition so that it runs even after a write error; the earlier
  // error text is then kept.
  if (!walk.outputOpened) NothingWritten(mode, walk, remembered);
  else if (!output.Close() && g_last.Error.empty()) g_last.Error = "Soubory nebyly uzavřeny ..."_kam;
  // An error ends the run before FinishClosing, so no period is carried or moved forward.
  if (!g_last.Error.empty()) {
    protocol.Close();
    WarningHook(BoxedLineHook(kHeading) + g_last.Error);
    return false;
  }
  return FinishClosing(mode, walk, settings, protocol);
}

void RunExternalClosing() {
  TExtraordinaryAnswers a;
  // Proposes the next number within 1 to 9: counter 0 gives 1, counter 9 gives 9 again.
  a.Number = uint8_t(std::clamp<int>(Ins().Uzaverka + 1, 1, 9));
  a.Phase = std::clamp<int>(Ins().ExtClosing518, 1, 2);
  a.Batch = std::clamp<int>(Ins().ExtClosing520, 1, 999);
  a.Period = common::PeriodSettings.ucetniObdobi;
  if (!ExternalClosingHooks.AskExtraordinary(a)) return;
  if (!QuestionHook(BoxedLineHook(kHeading) + std::string("Vytvořit soubor dat pro externí účetnictví ?"_kam))) return;
  // Phase and batch are stored only after both the dialog and the question were confirmed.
  Ins().ExtClosing518 = uint16_t(a.Phase);
  Ins().ExtClosing520 = uint16_t(a.Batch);
  // The answer is trimmed first, so padding blanks alone do not cause a switch.
  if (Trim(a.Period) != common::PeriodSettings.ucetniObdobi) SetCurrentPeriod(Trim(a.Period));
  // The first item written raises the counter to the entered number.
  Ins().Uzaverka = uint8_t(a.Number - 1);
  // The result is not used here; the outcome can be read through LastExternalClosing.
  ExternalClosing(ecmExtraordinary);
}

// True comes back only for the one output kind tested after the question, for which nothing is
// closed here. False covers a refusal, a failure and also a completed closing, which has already
// moved the period itself.
bool CloseExternalPeriod() {
  const std::string p = common::PeriodSettings.ucetniObdobi;
  if (!QuestionHook(BoxedLineHook(kHeading) + Bracketed("Uzavírané  období : "_kam, p) + "~" +
                    Bracketed("Zahajované období : "_kam, common::NextPeriodToMonth14(p)) + "~" +
                    std::string("Provést uzavření účetního období ? "_kam)))
    return false;
  if (Ins().VystupniSoubor == eoDaxoLink) return true;
  if (!ExternalClosing(ecmMonthly)) return false;
  // Only after success: the new period starts with counter 0, so its first extraordinary closing
  // is proposed as number 1, with phase and batch 1.
  Ins().Uzaverka = 0;
  Ins().ExtClosing518 = 1;
  Ins().ExtClosing520 = 1;
  return false;
}

void CancelExternalClosing(uint8_t mode) {
  if (mode == ecmCancelExtraordinary) {
    // Proposes the latest closing's number; counter 0 is offered as 1.
    uint8_t number = std::clamp<uint8_t>(Ins().Uzaverka, 1, 9);
    if (!ExternalClosingHooks.AskCancelledNumber(number)) return;
    if (!QuestionHook(BoxedLineHook(kHeading) + std::string("Spustit nulování příznaku uzávěrky ? "_kam))) return;
    ExternalClosing(ecmCancelExtraordinary, number);
    return;
  }
  // Any other mode lands here. The period is asked inside ExternalClosing, so there is no question
  // before it.
  ExternalClosing(ecmCancelMonthly);
}

}  // namespace orb::closing
