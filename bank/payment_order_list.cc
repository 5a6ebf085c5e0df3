// The payment-order list of menu command 123: the rows of PRIKAZY with their
// mark characters, the list heading, the marked rows' sum on the frame and
// the row editor for new and changed rows.
#include "bank/payment_order_list.h"

#include "bank/payment_order_actions.h"
#include "bank/payment_orders.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/code_list.h"
#include "codelists/normalisers.h"
#include "ui/common/amount_pictures.h"
#include "ui/common/date_text.h"
#include "ui/common/dates.h"
#include "ui/common/number_text.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "recfile/marks.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::bank {

namespace {

using codelists::Cut;
using codelists::Pad;

// The record is packed to single bytes, so it can lie straight over an engine buffer at whatever
// address. The buffer must hold the full 281 bytes of a payment order.
const TPaymentOrderRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPaymentOrderRecord*>(p); }
uint8_t* Bytes(TPaymentOrderRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

// A code that is still zero shows as an empty field, ready to be typed.
std::string Shown(std::string_view code) { return ui::IsBlankOrZero(code) ? std::string() : std::string(code); }

// Day 0 stands for no date and gives ten blanks, as wide as a written date, so the list columns
// after it keep their places.
std::string Date10(int32_t day) { return day == 0 ? std::string(10, ' ') : ui::DateToText("dd.mm.rrrr", day); }

// The row editor's variables.
struct TRowForm {
  // The entry fields of BuildRowForm are bound to these variables and not to the record. LoadRow
  // fills them and StoreRow writes them back, so a record changed in code shows on the form only
  // after LoadRow and a redraw.
  TReal48 invoice, remaining, amount;
  std::string payer, payerCode, recipient, recipientCode, variable, constant, specific, document, reason, subject,
      suau, invoiceNumber, kind;
  int32_t due = 0, processed = 0, paid = 0, issued = 0;
} gRow;

// The list keeps its number of marked rows here, through the pointer BrowsePaymentOrders hands
// over; NewRow reads it to choose between fresh parameters and those already in use.
int32_t gMarkCount = 0;

// Account numbers, symbols and codes pass through Shown, so a stored zero becomes an empty field;
// DOKLAD and the two texts are taken as they stand. The first parameter is not used, and callers
// may pass null.
void LoadRow(void*, uint8_t* record) {
  const TPaymentOrderRecord& r = Rec(record);
  gRow.invoice = r.CASTKAF;
  gRow.remaining = r.CASTKAN;
  gRow.amount = r.CASTKA;
  gRow.payer = Shown(r.CISUCTUV.view());
  gRow.payerCode = Shown(r.KODBANKYV.view());
  gRow.recipient = Shown(r.UCETBANKY.view());
  gRow.recipientCode = Shown(r.KODBANKY.view());
  gRow.due = r.DATSPLAT.Get();
  gRow.variable = Shown(r.VARSYMB.view());
  gRow.constant = Shown(r.KONSTSYMB.view());
  gRow.specific = Shown(r.SPECSYMB.view());
  gRow.document = r.DOKLAD.str();
  gRow.reason = r.TEXTPLATBY.str();
  gRow.subject = r.SUBJPLATBY.str();
  gRow.suau = Shown(r.SUAU.view());
  gRow.invoiceNumber = Shown(r.CISFAKT.view());
  gRow.processed = r.DATZPRAC.Get();
  static constexpr std::string_view kKinds[] = {"Nový doklad"_kam, "Přijatá FA"_kam, "Vystavená FA"_kam, "Mzdy",
                                                 "Platba DPH", "Ostatní plat."_kam};
  // The kind is bounded before it indexes the table: 4 gives the VAT payment, while 5 and above,
  // say 9, give the last entry. A new kind needs its entry before that last one and a higher
  // bound.
  gRow.kind = std::string(kKinds[r.SOUBOR < 5 ? r.SOUBOR : 5]);
  gRow.paid = r.DATUHR.Get();
  gRow.issued = r.DATVYST.Get();
}

// Each text is cut to the capacity of its record field. CASTKAF and SOUBOR are not written back,
// because the form just shows them; CASTKAN is protected there too and returns with the value
// LoadRow took.
void StoreRow(TPaymentOrderRecord& r) {
  r.CASTKAN = gRow.remaining;
  r.CASTKA = gRow.amount;
  r.CISUCTUV = Cut(gRow.payer, 16);
  r.KODBANKYV = Cut(ui::TrimText(gRow.payerCode), 4);
  r.UCETBANKY = Cut(gRow.recipient, 16);
  r.KODBANKY = Cut(ui::TrimText(gRow.recipientCode), 4);
  r.DATSPLAT = gRow.due;
  r.VARSYMB = Cut(gRow.variable, 10);
  r.KONSTSYMB = Cut(gRow.constant, 4);
  r.SPECSYMB = Cut(gRow.specific, 10);
  r.DOKLAD = Cut(gRow.document, 6);
  r.TEXTPLATBY = Cut(gRow.reason, 40);
  r.SUBJPLATBY = Cut(gRow.subject, 40);
  r.SUAU = Cut(gRow.suau, 6);
  r.CISFAKT = Cut(gRow.invoiceNumber, 10);
  r.DATZPRAC = gRow.processed;
  r.DATUHR = gRow.paid;
  r.DATVYST = gRow.issued;
}

// Runs after a field is left. The form goes into the current record, the record is normalised, and
// the result is loaded back and drawn, so the user sees the values as they will be stored. On
// cancel, or on leaving without storing, the record is not touched.
void CompleteRowField(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore || s.current == nullptr) {
    ui::DrawEntryScreen(s);
    return;
  }
  TPaymentOrderRecord& r = PaymentOrderContext().Current;
  StoreRow(r);
  // An amount left at zero takes over the proposal: with CASTKAN 1500 and CASTKA 0 the row gets
  // 1500 to pay. While there is a proposal, a typed zero is therefore replaced by it.
  if (r.CASTKA.IsZero() && !r.CASTKAN.IsZero()) r.CASTKA = r.CASTKAN;
  NormalizePaymentOrderRecord(r);
  LoadRow(nullptr, Bytes(r));
  ui::DrawEntryScreen(s);
}

// The row form opens just as a window over the list: the call for a form below the list is passed
// over, and a form that already exists is not built a second time.
void BuildRowForm(recfile::TRecordFile* table, bool belowList) {
  if (belowList || table->Form != nullptr) return;
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 3, 3, 78, 21, std::string(" Řádek příkazu k úhradě "_kam), colours, 1);
  const std::string amount = ui::AmountEntryPicture();
  // Fields are numbered from 0 in the order they are added here. The protection below and the
  // field number returned by CheckPaymentOrder rest on that order, so a field put in between
  // shifts them.
  ui::AddRealField(*s, " Faktury ", 1, 2, amount, 1, 14, 0, -1e12, 1e12, 2, gRow.invoice);
  ui::AddRealField(*s, " Návrh ··"_kam, 2, 2, amount, 2, 14, 0, -1e12, 1e12, 2, gRow.remaining);
  ui::AddRealField(*s, " Uhradit ", 3, 2, amount, 3, 14, 0, -1e12, 1e12, 2, gRow.amount);
  ui::AddStringField(*s, " Na vrub účtu "_kam, 5, 2, codelists::BankAccountMask(), 5, 17, 16, 0, nullptr,
                     gRow.payer);
  ui::AddStringField(*s, " / ", 5, 34, codelists::BankCodeMask(), 5, 37, 4, 0, nullptr, gRow.payerCode);
  ui::AddStringField(*s, " Ve prospěch účtu "_kam, 6, 2, codelists::BankAccountMask(), 6, 21, 16, 0, nullptr,
                     gRow.recipient);
  ui::AddStringField(*s, " / ", 6, 38, codelists::BankCodeMask(), 6, 41, 4, 0, nullptr, gRow.recipientCode);
  ui::AddDateField(*s, " Splatnost ", 8, 2, "", 8, 14, 0, 0, 0x7fffffff, gRow.due);
  ui::AddStringField(*s, " Variabilní : "_kam, 9, 2, std::string(10, '9'), 9, 16, 10, 0, nullptr, gRow.variable);
  ui::AddStringField(*s, " Konstantní :       "_kam, 10, 2, "9999", 10, 22, 4, 0, nullptr, gRow.constant);
  ui::AddStringField(*s, " Specifický : "_kam, 11, 2, std::string(10, '9'), 11, 16, 10, 0, nullptr, gRow.specific);
  ui::AddStringField(*s, " Doklad ", 12, 2, "999999", 12, 12, 6, 0, nullptr, gRow.document);
  ui::AddStringField(*s, " Typ ", 12, 22, std::string(14, 'X'), 12, 27, 14, 0, nullptr, gRow.kind);
  ui::AddStringField(*s, " Důvod    : "_kam, 13, 2, std::string(40, 'X'), 13, 14, 40, 0, nullptr, gRow.reason);
  ui::AddStringField(*s, " Příjemce : "_kam, 14, 2, std::string(40, 'X'), 14, 14, 40, 0, nullptr, gRow.subject);
  ui::AddStringField(*s, " SuAu ···· "_kam, 15, 2, "999999", 15, 14, 6, 0, nullptr, gRow.suau);
  ui::AddStringField(*s, " Fakt · "_kam, 15, 24, std::string(10, '9'), 15, 32, 10, 0, nullptr, gRow.invoiceNumber);
  ui::AddDateField(*s, "Do banky : ", 16, 2, "", 16, 14, 0, 0, 0x7fffffff, gRow.processed);
  ui::AddDateField(*s, "Uhrazeno : ", 16, 28, "", 16, 40, 0, 0, 0x7fffffff, gRow.paid);
  ui::AddDateField(*s, "Vystaveno: ", 16, 54, "", 16, 65, 0, 0, 0x7fffffff, gRow.issued);
  // Fields 0, 1 and 12 are the invoice amount, the proposal and the kind, which are shown but
  // cannot be typed into.
  ui::SetFieldProtection(*s, 0, true);
  ui::SetFieldProtection(*s, 1, true);
  ui::SetFieldProtection(*s, 12, true);
  s->postEdit = CompleteRowField;
  table->Form = s;
  // The variables are filled before the first drawing; otherwise the form would show what the row
  // edited before left in them.
  LoadRow(nullptr, Bytes(PaymentOrderContext().Current));
  ui::DrawEntryScreen(*s);
}

// Normalises the record in place, in the caller's buffer, and then loads the form variables from
// it, so the editor starts from the same shape that CompleteRowField produces.
void PrepareRowForm(void* screen, uint8_t* record) {
  NormalizePaymentOrderRecord(*reinterpret_cast<TPaymentOrderRecord*>(record));
  LoadRow(screen, record);
}

bool CheckRowBeforeSave(recfile::TRecordFile* table) {
  // The hook is called with whichever table is being saved, and others pass unchecked. The open
  // test comes first because PaymentOrderContext stops with 502 when the module is closed.
  if (!PaymentOrdersOpen() || table != PaymentOrderContext().File) return true;
  int field = 0;
  if (CheckPaymentOrder(PaymentOrderContext().Current, field)) return true;
  // The form is sent to the field that failed, so the user lands where the correction is needed.
  table->FormCurrentField = field;
  return false;
}

// A new row from the list: with nothing marked the parameters start anew
// from the working date.
void NewRow() {
  TPaymentOrderContext& c = PaymentOrderContext();
  // While rows are marked, a new row goes on with the document number and dates already in use, so
  // a group of rows can share one document.
  if (gMarkCount == 0) {
    c.DocumentNumber = NextPaymentOrderDocumentNumber(c.File);
    // Payment is proposed for the day after the working date, while the issue date is the working
    // date itself.
    c.PaymentDate = ui::WorkingDate() + 1;
    c.IssueDate = ui::WorkingDate();
  }
  InitNewPaymentOrder(c.Current);
}

// Reads the row with this number into the current record; the callback then refreshes the form
// variables from that same record.
void ReadRowForList(int32_t number) {
  codelists::ReadListRecordForForm(PaymentOrderContext().File, Bytes(PaymentOrderContext().Current), number,
                                   [](ui::TEntryScreen&) { LoadRow(nullptr, Bytes(PaymentOrderContext().Current)); });
}

}  // namespace

void InitNewPaymentOrder(TPaymentOrderRecord& r) {
  TPaymentOrderContext& c = PaymentOrderContext();
  // The record is cleared first, since the current buffer may still hold the row edited before.
  r = TPaymentOrderRecord{};
  // Parameters that are missing are filled in and kept in the context, so the next new row takes
  // the same document number and dates. Those already set, for instance by NewRow, are left alone.
  if (c.DocumentNumber.empty()) c.DocumentNumber = NextPaymentOrderDocumentNumber(c.File);
  if (c.PaymentDate == 0) c.PaymentDate = ui::WorkingDate() + 1;
  if (c.IssueDate == 0) c.IssueDate = ui::WorkingDate();
  r.DOKLAD = Cut(c.DocumentNumber, 6);
  r.DATSPLAT = c.PaymentDate;
  r.DATVYST = c.IssueDate;
  // Unlike the document number, the internal number is asked from the file for each new row.
  r.INTDOKLAD = NextPaymentOrderInternalNumber(c.File);
  NormalizePaymentOrderRecord(r);
}

std::string PaymentOrderKindLetter(uint8_t source) {
  switch (source) {
    case 0: return " ";
    // Received and issued invoices share one letter in the list; the row editor tells them apart
    // by name.
    case 1: case 2: return "f";
    case 3: return "m";
    case 4: return "d";
    default: return "x";
  }
}

std::string PaymentOrderListRow(const TPaymentOrderRecord& r) {
  std::string mark = " ";
  // The first test that holds decides the mark. A row both paid and processed gets character 255;
  // an unprocessed row due before the working date gets "!", even when it is already paid. A row
  // due on the working date itself is not yet marked.
  if (r.DATUHR.Get() != 0 && r.DATZPRAC.Get() != 0) mark = std::string(1, char(255));
  else if (r.DATZPRAC.Get() == 0 && r.DATSPLAT.Get() < ui::WorkingDate()) mark = "!";
  const std::string processed = r.DATZPRAC.Get() != 0 ? std::string(1, char(251)) : " ";
  const std::string paid = r.DATUHR.Get() != 0 ? "U " : std::string("· "_kam);
  // Batch 0, never archived, gives five blanks; batch 42 is set right in the same five places.
  const std::string archive = r.ARCDOKLAD.Get() == 0 ? std::string(5, ' ')
                                                     : ui::RightAlignNumber(std::to_string(r.ARCDOKLAD.Get()), 5);
  // The two texts are cut and then padded, to 30 and 20 characters, to keep a fixed width.
  // Accounts and bank codes go in without padding, so the columns behind them line up only when
  // those strings are stored at full width.
  return mark + PaymentOrderKindLetter(r.SOUBOR) + " " + Date10(r.DATSPLAT.Get()) + processed + " " +
         ui::FormatRealByPicture(ui::AmountPrintPictureWidth(14), "", double(r.CASTKA)) + " " + paid +
         Pad(Cut(r.SUBJPLATBY.view(), 30), 30) + " " + Pad(Cut(r.TEXTPLATBY.view(), 20), 20) + " " +
         r.CISUCTUV.str() + "/" + r.KODBANKYV.str() + " " + r.UCETBANKY.str() + "/" + r.KODBANKY.str() + " " +
         ui::RightAlignNumber(std::to_string(r.INTDOKLAD.Get()), 6) + " " + Date10(r.ARCDATUM.Get()) + " " +
         archive + " ";
}

std::string PaymentOrderSelectionText(int32_t count, double sum) {
  std::string n = std::to_string(count);
  // The count is set right in four places, 7 becoming three blanks and the digit; a longer count
  // is kept whole.
  if (n.size() < 4) n.insert(0, 4 - n.size(), ' ');
  return std::string(" Vybráno : "_kam) + n + " za " + ui::FormatRealByPicture(ui::AmountPrintPicture(), "", sum) +
         " " + std::string("Kč "_kam);
}

// The titles stand over the columns put together in PaymentOrderListRow, so a change of width
// there has to be made here as well.
std::string PaymentOrderListHeading() {
  return std::string(" T  SPLATNOST          ČÁSTKA Uh PŘÍJEMCE PLATBY      "_kam) + std::string(10, ' ') +
         std::string("DŮVOD PLATBY         "_kam) + std::string("    NA VRUB ÚČTU KÓDb "_kam) +
         std::string("VE PROSPĚCH ÚČTU KÓDb "_kam) + "PORADI " + " ARCHIVACE/" + std::string("DÁVKA "_kam);
}

bool BrowsePaymentOrders() {
  TPaymentOrderContext& c = PaymentOrderContext();
  recfile::TRecordFile* file = c.File;
  if (file == nullptr) return true;
  file->PrepareForm = PrepareRowForm;
  // Marks are counted afresh for each run of the list, also after a switch between the two files.
  gMarkCount = 0;
  codelists::TListBrowse b;
  b.form = BuildRowForm;
  b.left = 1, b.top = 2, b.right = 80, b.bottom = 22;
  b.rowText = [](const uint8_t* r, int) { return PaymentOrderListRow(Rec(r)); };
  b.heading = [](int) { return PaymentOrderListHeading(); };
  b.currentRecord = ReadRowForList;
  b.newRecord = NewRow;
  b.markCount = &gMarkCount;
  // The count comes from the shared selection file and the sum from the context, which this code
  // only reads. Without a selection file the count is 0, and without a list window nothing is
  // drawn.
  b.frame = [](recfile::TRecordFile* f) {
    if (f == nullptr || f->BrowseWindow == nullptr) return;
    recfile::TRecordFile* selection = recfile::SelectionState.Selection;
    const int32_t count = selection == nullptr ? 0 : recfile::SelectedRecordCount(selection);
    ui::DrawBrowseFrameInfo(f, PaymentOrderSelectionText(count, PaymentOrderContext().SelectionSum), true);
  };
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, CheckRowBeforeSave);
  ui::BrowseCommandHook.Set(PaymentOrderListCommand);
  return codelists::BrowseCodeList(file, false, b, Bytes(c.Saved), Bytes(c.Current));
}

void RunPaymentOrderList() {
  for (;;) {
    BrowsePaymentOrders();
    TPaymentOrderContext& c = PaymentOrderContext();
    if (!c.SwitchFileRequest) return;
    // The request is cleared before the list runs again; left set, it would switch the files once
    // more at the next exit.
    c.SwitchFileRequest = false;
    // The shown file is closed before ShownFile changes and the other one is opened into the same
    // pointer. BrowsePaymentOrders reads that pointer at its start and so lists the new file.
    ClosePaymentOrderFile(c.File);
    c.ShownFile = c.ShownFile == 0 ? 1 : 0;
    OpenPaymentOrderFile(c.File, c.ShownFile == 1);
  }
}

}  // namespace orb::bank
