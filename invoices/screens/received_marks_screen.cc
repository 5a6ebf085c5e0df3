/*
 * Asks for the limits of a payment order and, when the user starts the selection, runs the marking
 * walk with them. The dialog works on a local copy of the shared criteria, filled first from the
 * invoice numbers in the installation record, and writes the result to both places before it
 * returns. The walk then reads the same shared criteria, so the dialog has to come first.
 */
#include "invoices/screens/received_marks_screen.h"

#include <string>

#include "base/kamenicky.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/shared_texts.h"
#include "platform/console.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/progress.h"
#include "ui/kit/status_line.h"

namespace orb::invoices {
namespace {

// Reads the waiting key in order to compare it, so a key other than Esc is used up as well.
bool EscWaiting() {
  if (!platform::KeyPressed()) return false;
  return platform::ReadKeyWord() == 0x011B;
}

}  // namespace

bool PaymentOrderLimitsDialog() {
  TPaymentOrderCriteria& c = PaymentOrderCriteria();
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The invoice numbers are kept in the installation record; an empty
  // record (a fresh station) starts from the full range.
  if (!common::TrimText(ins.VyberFakt_Do10.view()).empty()) {
    c.NumberFrom = ins.VyberFakt_Od10.str();
    c.NumberTo = ins.VyberFakt_Do10.str();
  }
  // Strings, day numbers and TReal48 amounts as the entry fields edit them. An unlimited upper
  // date, 0x7FFFFFFF, appears as 0.
  struct {
    std::string from, to;
    int32_t dueFrom, dueTo;
    TReal48 one, total;
  } v{common::TrimText(c.NumberFrom),
      common::TrimText(c.NumberTo),
      c.DueFrom,
      c.DueTo == 0x7FFFFFFF ? 0 : c.DueTo,
      TReal48(c.MaxOne),
      TReal48(c.MaxTotal)};
  // The fields and postEdit hold references into v, so v must live until RunDialog returns.
  auto setup = [&v](ui::TEntryScreen& s, void*, int& column, int& row) {
    const std::string date = common::LongDatePicture();
    const std::string amount = common::AmountEntryPicture();
    ui::AddStringField(s, "Číslo faktury    :"_kam, 2, 3, "9999999999", 2, 22, 10, 0, nullptr, v.from);
    ui::AddStringField(s, "až"_kam, 2, 33, "9999999999", 2, 36, 10, 0, nullptr, v.to);
    ui::AddDateField(s, "Datum splatnosti :", 3, 3, date, 3, 22, 237, 0, 0x7FFFFFFF, v.dueFrom);
    ui::AddDateField(s, "až"_kam, 3, 33, date, 3, 36, 237, 0, 0x7FFFFFFF, v.dueTo);
    ui::AddRealField(s, "Maximální částka u jedné faktury      :"_kam, 5, 3, amount, 5, 43, 237, 0, 1e12, 2, v.one);
    ui::AddRealField(s, "Celková maximální částka všech faktur : "_kam, 6, 3, amount, 6, 43, 237, 0, 1e12, 2, v.total);
    s.preEdit = [](ui::TEntryScreen& sc) {
      const int n = sc.current != nullptr ? sc.current->number : -1;  // fields from 0
      if (n == 2 || n == 3) ui::WriteMessageLine("Datum splatnosti faktury");
      else if (n == 4) ui::WriteMessageLine("Faktury s vyšší částkou nebudou do výběru zahrnuty"_kam);
      else if (n == 5) ui::WriteMessageLine("Maximální celková částka příkazu k úhradě"_kam);
      else ui::ClearMessageLine();
    };
    // After every field the numbers take their stored form.
    s.postEdit = [&v](ui::TEntryScreen& sc) {
      // An empty upper number means no limit and becomes ten nines; the redraw then shows the
      // changed texts.
      if (common::TrimText(v.to).empty()) v.to = "9999999999";
      v.from = common::RightAlignNumberOrZero(v.from, 10);
      v.to = common::RightAlignNumberOrZero(v.to, 10);
      ui::DrawEntryScreen(sc);
    };
    column = 3;
    row = 8;
  };
  ui::TButtonBar bar;
  ui::ButtonsStartConditionsBack(bar);
  const bool started = ui::RunDialog(nullptr, setup, bar, 62, 10, common::SharedText(125));
  ui::ClearMessageLine();
  // The same steps as in postEdit, so the stored form does not depend on how the dialog was left.
  if (common::TrimText(v.to).empty()) v.to = "9999999999";
  c.NumberFrom = common::RightAlignNumberOrZero(v.from, 10);
  c.NumberTo = common::RightAlignNumberOrZero(v.to, 10);
  c.DueFrom = v.dueFrom;
  // Date 0 turns back into the open end of the range.
  c.DueTo = v.dueTo == 0 ? 0x7FFFFFFF : v.dueTo;
  c.MaxOne = double(v.one);
  c.MaxTotal = double(v.total);
  // The dialog edits the record in place: what was typed stays, even when
  // the selection was not started.
  ins.VyberFakt_Od10 = c.NumberFrom;
  ins.VyberFakt_Do10 = c.NumberTo;
  return started;
}

// Leaving the dialog without a start keeps the typed limits but marks nothing.
void SelectInvoicesForPaymentOrders(recfile::TRecordFile* table) {
  if (!PaymentOrderLimitsDialog()) return;
  MarkInvoicesForPaymentOrders(table, PaymentOrderCriteria(), EscWaiting);
}

}  // namespace orb::invoices
