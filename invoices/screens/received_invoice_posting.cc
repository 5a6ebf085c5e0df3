/*
 * Checks, edits and saves the debit lines that split a received invoice's cost over accounts and
 * dimensions. The screen works on a TPostingWork: LoadWork copies the records into editable texts,
 * StoreWork writes them back, and AfterPostingField does both around its rules so that they run on
 * the records. PostInvoiceCosts repeats dialog, check and save until the posting is accepted or
 * left, and PostMarkedInvoiceCosts prepares the shared buffers for it. The document number comes
 * from the station's number series, which PostInvoiceCosts advances once a new posting is saved.
 */
#include "invoices/screens/received_invoice_posting.h"

#include <cstring>
#include <memory>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/plots_screen.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/linked_dimensions.h"
#include "codelists/core/machines.h"
#include "codelists/core/orders.h"
#include "codelists/core/plots.h"
#include "codelists/core/normalisers.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/screens/received_invoice_fields_screen.h"
#include "invoices/screens/received_invoice_form.h"
#include "invoices/screens/received_supplies_dialog.h"
#include "invoices/core/received_invoice_payment.h"
#include "invoices/core/received_invoice_save.h"
#include "invoices/core/received_supplies.h"
#include "invoices/core/vat_settings.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "common/record_access.h"
#include "ui/tools/number_series.h"

namespace orb::invoices {

namespace {

std::string Account(std::string_view a) { return codelists::NormalizeAccount(a); }
// Zero counts as blank too, so a code of "0" is not given.
bool Blank(std::string_view t) { return common::IsBlankOrZero(common::TrimText(t)); }
const shell::TInstallationRecord& Ir() { return shell::InstallationRecord(); }
// The setting is inverted: zero means that the dimensions are kept, and any other value switches
// off their checks and defaults.
bool DimensionsKept() { return Ir().ZakazKontrolyUctovani == 0; }

}  // namespace

// A blank account is refused before the comparison and blank settings are skipped, so an unset VAT
// account matches nothing. Both sides are normalised first. Six accounts come from the
// installation record, the last two from the VAT setting current at the time of the call.
bool IsVatAccount(std::string_view account) {
  if (Blank(account)) return false;
  const std::string a = Account(account);
  const TCurrentVatSetting& v = CurrentVatSetting();
  for (std::string_view c : {Ir().UcDPH_Tuz5in.view(), Ir().SuAuDphTuz23in.view(), Ir().SuAuDphZah5in.view(),
                             Ir().SuAuDphZah23in.view(), Ir().SuAuDphTuz5out.view(), Ir().SuAuDphTuz23out.view(),
                             std::string_view(v.BuyerReduced), std::string_view(v.BuyerBasic)})
    if (!Blank(c) && Account(c) == a) return true;
  return false;
}

// Stops at the first failure in line order, and within a line in the order account, VAT account,
// cost centre, performance. The sum is tested last, so a line's own mistake is reported before a
// wrong total.
TCostLinesCheck CheckInvoiceCostLinesOf(const TReceivedInvoiceLines& a, const TReceivedInvoiceHeader& h) {
  TCostLinesCheck c;
  auto fail = [&c](int line, int column, std::string message) {
    c.ok = false;
    c.line = line;
    c.column = column;
    c.message = std::move(message);
    return c;
  };
  // Remembers whether a used line was seen; an invoice without used lines passes, as the remainder
  // is then not tested.
  bool any = false;
  for (int n = 1; n <= kMaxReceivedInvoiceLines; ++n) {
    const TReceivedInvoiceLine& l = a.Slots[size_t(n - 1)];
    if (!IsLineInUse(l)) continue;
    any = true;
    if (Blank(l.SUAUB.view())) return fail(n, pcAccount, std::string("  Chybí ÚČET ! "_kam));
    // Where this flag is set the program posts the VAT itself, so a manual line on a VAT account
    // would count it twice.
    if (h.PRIZNATDPH != 0 && IsVatAccount(l.SUAUB.view()))
      return fail(n, pcAccount,
                  BoxedLineHook(std::string("Nesmíte účtovat DPH"_kam)) +
                      std::string("Program, u faktur s povinností přiznat daň na vstupu, účtuje DPH automaticky."_kam));
    if (DimensionsKept() && codelists::IsProfitLossAccount(Account(l.SUAUB.view()))) {
      if (Ir().PovinyStred != 0 && Blank(l.ZAVSTRED.view()))
        return fail(n, pcCentre, codelists::MissingDimensionText(3));
      if (Ir().PovinyVykon != 0 && Blank(l.VYKON.view()))
        return fail(n, pcPerformance, codelists::MissingDimensionText(4));
    }
  }
  if (any && InvoiceCostRemainder(a, h) != 0)
    return fail(0, pcAmount, std::string("Částka není správně zaúčtována"_kam));
  return c;
}

bool CheckInvoiceCostLines(const TReceivedInvoiceLines& a, const TReceivedInvoiceHeader& h, TCostLinesCheck& failure) {
  failure = CheckInvoiceCostLinesOf(a, h);
  if (failure.ok) return true;
  WarningHook(failure.message);
  return false;
}

void ApplyCostLineDimensionDefaults(TReceivedInvoiceLine& l, int column) {
  const shell::TInstallationRecord& ir = Ir();
  if (!DimensionsKept()) return;
  // The register of the code is opened for the look-up when it is closed.
  codelists::TLinkedDimensions linked;
  bool found = false;
  if (column == pcPlot && ir.PovinyPozem != 0)
    found = codelists::FindLinkedDimensions(codelists::TLinkedDimension::Plot, l.POZSTAJ.view(), linked, true);
  else if (column == pcOrder && ir.PovinyZakaz != 0)
    found = codelists::FindLinkedDimensions(codelists::TLinkedDimension::Order, l.ZAKAZKA.view(), linked, true);
  else if (column == pcMachine && ir.PovinyStroj != 0)
    found = codelists::FindLinkedDimensions(codelists::TLinkedDimension::Machine, l.STROJ.view(), linked, true);
  if (!found) return;
  const std::string& centre = linked.centre;
  const std::string& performance = linked.performance;
  // A blank value in the register never erases what the line already holds. With a linked centre
  // 12 and performance 7, a line holding centre 5 and performance 3 ends with 12 and 3.
  if (ir.PovinyStred != 0 && !Blank(centre)) l.ZAVSTRED = common::TrimText(centre);
  if (ir.PovinyVykon != 0 && !Blank(performance) && Blank(l.VYKON.view())) l.VYKON = common::TrimText(performance);
}

// ---- Number series -------------------------------------------------------------

namespace {

// True means that this call opened the file and its caller has to close it; false leaves the file
// to whoever had it open.
bool SeriesOpened() {
  if (ui::IsNumberSeriesOpen()) return false;
  ui::OpenNumberSeriesFile(kReceivedInvoiceSeriesIndex);
  return true;
}

// The station's series record of received invoices (the work record).
bool ReadSeriesRecord(ui::TNumberSeries& rec) {
  ui::NewNumberSeriesRecord();
  rec = *ui::NumberSeriesState.Work;
  ui::NormalizeNumberSeries(rec);
  const bool found = recfile::ReadRecordByMainKey(ui::NumberSeriesState.File, reinterpret_cast<uint8_t*>(&rec));
  // A missing record is a normal case here, so the engine's status is cleared and the failed read
  // is not taken for an error later.
  if (!found) recfile::ResetEngineStatus();
  return found;
}

}  // namespace

// Without a stored record the result keeps its defaults, empty texts and claim kind 0, and
// NextSeriesNumber then starts at 1.
TReceivedInvoiceSeries ReadReceivedInvoiceSeries() {
  TReceivedInvoiceSeries s;
  const bool opened = SeriesOpened();
  ui::TNumberSeries rec{};
  if (ReadSeriesRecord(rec)) {
    s.LastInvoice = common::TrimText(rec.series[0].view());
    s.LastPosting = common::TrimText(rec.series[1].view());
    const std::string code = rec.series[2].str();
    // The kind sits in the last three of ten characters: seven blanks and " 12" give back "12". A
    // shorter text holds no kind and leaves it empty.
    if (code.size() >= 10) s.Kind = common::TrimText(code.substr(7, 3));
    s.ClaimKind = rec.module[0];
  }
  if (opened) ui::CloseNumberSeriesFile();
  return s;
}

// The stored record is read first because the parts left out must survive the write. ClaimKind has
// no empty value and is written each time, so a caller that does not mean to change it has to read
// the series first.
void WriteReceivedInvoiceSeries(const TReceivedInvoiceSeries& s) {
  const bool opened = SeriesOpened();
  ui::TNumberSeries rec{};
  ReadSeriesRecord(rec);
  rec.description = std::string("Přijaté faktury"_kam);
  if (!s.LastInvoice.empty()) rec.series[0] = common::RightAlignNumberOrZero(s.LastInvoice, 10);
  if (!Blank(s.LastPosting)) rec.series[1] = common::RightAlignNumberOrZero(s.LastPosting, 10);
  if (!s.Kind.empty()) rec.series[2] = std::string(7, ' ') + common::RightAlignNumberOrZero(s.Kind, 3);
  rec.module[0] = s.ClaimKind;
  ui::WriteNumberSeries(rec);
  if (opened) ui::CloseNumberSeriesFile();
}

// "1234567890" gives "567890", and "42" is filled from the left to six characters. Longer numbers
// lose their leading part, so two numbers that differ only there give the same result.
std::string LastSixOfNumber(std::string_view number) {
  const std::string v = common::TrimText(number);
  return common::RightAlignNumberOrZero(v.size() > 6 ? v.substr(v.size() - 6) : v, 6);
}

// Characters other than digits are skipped and leading zeros are lost: "0099" gives "100", "12-34"
// gives "1235" and an empty text gives "1".
std::string NextSeriesNumber(std::string_view last) {
  long long n = 0;
  for (char ch : common::TrimText(last))
    if (ch >= '0' && ch <= '9') n = n * 10 + (ch - '0');
  return std::to_string(n + 1);
}

// The number is only proposed here. The series itself stays unchanged until PostInvoiceCosts has
// saved the posting, so leaving the screen uses up no number.
void StartNewCostPosting(TReceivedInvoiceHeader& h) {
  if (Ir().CisFaDoLikvidace != 0) h.DOKLA141 = LastSixOfNumber(h.CISLOFA.view());
  else h.DOKLA141 = LastSixOfNumber(NextSeriesNumber(ReadReceivedInvoiceSeries().LastPosting));
  if (h.DATLIKVI <= 0) h.DATLIKVI = common::TodayDate();
}

// ---- The posting screen ------------------------------------------------------------

namespace {

constexpr int kHeaderFields = 3;                                           // document, date, SuAu
constexpr uint8_t kIntrastatCommand = 42, kVatClassificationCommand = 52;  // F6, F11
constexpr int kHeaderRows = 4;                                             // three header rows and the column heading
constexpr int kLineColumns = 9;                   // seven codes, the amount and the account's name
constexpr int kNameColumn = 61, kNameWidth = 15;  // the name up to the window's right edge

// The texts behind the screen's fields. The pointers are borrowed from PostInvoiceCosts and must
// outlive the dialog, since the fields and the callbacks refer to this object. The amounts are
// missing here because their fields edit the line records directly.
struct TPostingWork {
  TReceivedInvoiceLines* a = nullptr;
  TReceivedInvoiceHeader* h = nullptr;
  const TReceivedInvoiceKind* kind = nullptr;
  std::string document, suau;
  int32_t date = 0;
  struct TLineTexts {
    std::string plot, order, machine, centre, performance, account, invoice, name;
  } lines[kMaxReceivedInvoiceLines];
};

void LoadWork(TPostingWork& w) {
  w.document = w.h->DOKLA141.str();
  w.suau = w.h->SUAUDODA.str();
  w.date = w.h->DATLIKVI;
  for (int i = 0; i < kMaxReceivedInvoiceLines; ++i) {
    const TReceivedInvoiceLine& l = w.a->Slots[size_t(i)];
    w.lines[i] = {
        l.POZSTAJ.str(), l.ZAKAZKA.str(), l.STROJ.str(),    l.ZAVSTRED.str(),
        l.VYKON.str(),   l.SUAUB.str(),   l.RCISLOFA.str(), codelists::Cut(w.a->AccountNames[size_t(i)], kNameWidth)};
  }
}

// Each code is cut to the width of its column. The account name is not written back, being derived
// from the account, and the amounts are already in place.
void StoreWork(TPostingWork& w) {
  w.h->DOKLA141 = common::RightAlignNumberOrZero(common::TrimText(w.document), 6);
  w.h->SUAUDODA = codelists::Cut(common::TrimText(w.suau), 6);
  w.h->DATLIKVI = w.date;
  for (int i = 0; i < kMaxReceivedInvoiceLines; ++i) {
    TReceivedInvoiceLine& l = w.a->Slots[size_t(i)];
    const auto& t = w.lines[i];
    l.POZSTAJ = codelists::Cut(t.plot, 5);
    l.ZAKAZKA = codelists::Cut(t.order, 4);
    l.STROJ = codelists::Cut(t.machine, 4);
    l.ZAVSTRED = codelists::Cut(t.centre, 5);
    l.VYKON = codelists::Cut(t.performance, 4);
    l.SUAUB = codelists::Cut(common::TrimText(t.account), 6);
    l.RCISLOFA = codelists::Cut(t.invoice, 10);
  }
}

int LineOfField(int field) { return field < kHeaderFields ? 0 : (field - kHeaderFields) / kLineColumns + 1; }
int ColumnOfField(int field) { return field < kHeaderFields ? -1 : (field - kHeaderFields) % kLineColumns; }
int FieldOf(int line, int column) { return kHeaderFields + (line - 1) * kLineColumns + column; }

// The shown-only texts of the header rows and the column heading of the
// lines: the rows that stay in place over the scrolling lines. Drawn with
// the fields (into the form's own screen while it scrolls) and after each
// field (onto the window).
void DrawPostingHeader(const ui::TEntryScreen& s, const TPostingWork& w) {
  const uint8_t a = s.promptColor;
  const bool inForm = platform::VirtualScreenActive();
  const int width = s.windowRight - s.windowLeft + 1;
  auto text = [&](int col, int row, const std::string& whole) {
    const std::string t = whole.substr(0, size_t(std::max(0, width - col + 1)));
    if (inForm) platform::FastWrite(col, row, t, a);
    else platform::FastWrite(s.windowLeft + col, s.windowTop + row, t, a);
  };
  text(1, 1,
       std::string("  Faktura : "_kam) + w.h->CISLOFA.str() + std::string("  Var.sym :"_kam) + w.h->VARSYMB.str());
  text(1, 2, std::string("    Text FA : "_kam) + w.h->TEXTFAKT.str());
  text(23, 3, std::string(w.h->NAZEDODA.str()));
  text(50, 3, std::string(" DAL : "_kam) + common::FormatNumberPicture("###,###,###.##", double(w.h->FAKTKCS)));
  const double r = InvoiceCostRemainder(*w.a, *w.h);
  text(60, 2, r != 0 ? common::FormatNumberPicture("###,###,###.##", r) : std::string(14, ' '));
  std::string heading;
  for (int level : {7, 5, 6, 3, 4}) heading += codelists::GetDimensionShortHeading(level) + " ";
  text(1, 4, heading + std::string("   SUAU    FAKTURA             MD"_kam) + std::string(" Text účtu         "_kam));
}

// Line i's fields: the dimensions (those not kept protected), the account
// and the invoice (protected but for a saldokonto account), the amount and
// the account's name.
void AddPostingLine(ui::TEntryScreen& s, TPostingWork& w, int i, const bool (&on)[5]) {
  auto& t = w.lines[i];
  const int r = kHeaderRows + 1 + i;
  // The plot, order, machine and cost centre are checked against
  // their registers, the account against the chart.
  struct {
    std::string* v;
    const char* picture;
    int column, width;
    ui::TFieldValidateProc check;
  } cols[7] = {{&t.plot, "99999", 1, 5, codelists::ValidatePlotCode},
               {&t.order, "9999", 7, 4, codelists::ValidateOrderCode},
               {&t.machine, "9999", 12, 4, codelists::ValidateMachineCode},
               {&t.centre, "99999", 17, 5, codelists::ValidateCostCentreCode},
               {&t.performance, "9999", 23, 4, nullptr},
               {&t.account, "999999", 28, 6, ValidateAccountIfGiven},
               {&t.invoice, "9999999999", 35, 10, nullptr}};
  // The index c equals the pc column, so the order of the table must follow the enum. A dimension
  // not in use is still added, without its check, because leaving it out would shift the field
  // numbers.
  for (int c = 0; c < 7; ++c) {
    ui::AddStringField(s, "", r, cols[c].column, cols[c].picture, r, cols[c].column, cols[c].width, 0,
                       c < 5 && !on[c] ? nullptr : cols[c].check, *cols[c].v);
    if (c < 5 && !on[c]) ui::SetFieldProtection(s, s.last->number, true);
    if (c == pcInvoice && !codelists::IsSaldokontoAccount(Account(t.account)))
      ui::SetFieldProtection(s, s.last->number, true);
  }
  ui::AddRealField(s, "", r, 46, "###,###,###.##", r, 46, 0, -1e10, 1e10, 2, w.a->Slots[size_t(i)].KCS);
  // The account's name, shown only.
  ui::AddStringField(s, "", r, kNameColumn, std::string(kNameWidth, 'X'), r, kNameColumn, kNameWidth, 0, nullptr,
                     t.name);
  ui::SetFieldProtection(s, s.last->number, true);
}

// The posting's fields: the document, the date and the account over the
// lines, then every line.
void AddPostingFields(ui::TEntryScreen& s, TPostingWork& w) {
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  // The order of these three calls gives the numbers 0, 1 and 2 that the protection below and
  // ShowPostingHint rely on.
  ui::AddStringField(s, "   Doklad : ", 1, 44, "999999", 1, 56, 6, 0, nullptr, w.document);
  ui::AddDateField(s, "Datum", 2, 40, common::LongDatePicture(), 2, 46, 0, 0, 0x7fffffff, w.date);
  ui::AddStringField(s, "       SuAu : ", 3, 1, codelists::MaxAccount(), 3, 15, 6, 0, ValidateAccountIfGiven, w.suau);
  // The three header rows and the column heading stay over the lines.
  s.frozenRows = kHeaderRows;
  s.afterDraw = [&w](ui::TEntryScreen& sc) { DrawPostingHeader(sc, w); };
  // Once something has been paid on the invoice, the supplier's account (field 2) can no longer be
  // changed here.
  if (double(w.h->UHRADKCS) != 0) ui::SetFieldProtection(s, 2, true);
  const bool on[5] = {ir.PovinyPozem != 0, ir.PovinyZakaz != 0, ir.PovinyStroj != 0, ir.PovinyStred != 0,
                      ir.PovinyVykon != 0};
  for (int i = 0; i < kMaxReceivedInvoiceLines; ++i) AddPostingLine(s, w, i, on);
}

// The hint of the field the cursor enters, and the header drawn again.
void ShowPostingHint(ui::TEntryScreen& sc, TPostingWork& w) {
  const int n = sc.current != nullptr ? sc.current->number : -1;
  const int c = ColumnOfField(n);
  std::string hint =
      n == 0           ? std::string("Číslo dokladu, pro likvidaci nákladů"_kam)
      : n == 1         ? std::string("Datum zaúčtování"_kam)
      : c == pcAccount ? std::string("SuAu")
      : c == pcInvoice ? std::string("Faktura")
      : c == pcAmount
          ? std::string("Částka pro zaúčtování - klávesou <+> se doplňuje zbytek hodnoty pro zaúčtování"_kam)
      : c >= 0 ? codelists::CapitalizeFirst(codelists::GetDimensionCaption(c == pcPlot      ? 7
                                                                           : c == pcOrder   ? 5
                                                                           : c == pcMachine ? 6
                                                                           : c == pcCentre  ? 3
                                                                                            : 4))
               : std::string();
  MessageLineHook(hint);
  DrawPostingHeader(sc, w);
}

// After a field: its command performed (Intrastat, the VAT classification,
// the fill key's remainder or the line above), the lines from the kind
// after a header field, and the account's name.
void AfterPostingField(ui::TEntryScreen& sc, TPostingWork& w) {
  const int n = sc.current != nullptr ? sc.current->number : -1;
  const uint8_t cmd = ui::LastEntryCommand();
  // The typed texts go into the records first, since the steps below read and change the records;
  // LoadWork at the end brings the results back to the screen.
  StoreWork(w);
  const int line = LineOfField(n), column = ColumnOfField(n);
  if (cmd == kIntrastatCommand) {
    ReceivedInvoiceIntrastatHook(*w.h);
  } else if (cmd == kVatClassificationCommand) {
    EditReceivedInvoiceVatClassification(*w.h);
  } else if (line > 0 && (column == pcPlot || column == pcOrder || column == pcMachine)) {
    ApplyCostLineDimensionDefaults(w.a->Slots[size_t(line - 1)], column);
  }
  if (line == 0) {
    // After a header field the lines come from the kind while line 1
    // is still empty.
    GenerateReceivedInvoiceLines(*w.a, *w.h, *w.kind);
  } else if (column == pcAmount && cmd == kFillKeyCommand) {
    TReceivedInvoiceLine& l = w.a->Slots[size_t(line - 1)];
    // The remainder already has this line's amount taken off, so it is added back: with 300
    // remaining and 100 on the line, the line becomes 400 and nothing remains.
    const double r = InvoiceCostRemainder(*w.a, *w.h) + double(l.KCS);
    if (r != 0) l.KCS = Hundredths(r);
  } else if (column != pcAmount && column != pcInvoice && cmd == kFillKeyCommand && line > 1) {
    auto& above = w.lines[line - 2];
    auto& here = w.lines[line - 1];
    std::string* from[6] = {&above.plot,   &above.order,       &above.machine,
                            &above.centre, &above.performance, &above.account};
    std::string* to[6] = {&here.plot, &here.order, &here.machine, &here.centre, &here.performance, &here.account};
    // A blank above leaves the current text alone. The copy is made in the texts only, so it is
    // stored again before LoadWork would overwrite it with the old record.
    if (!Blank(*from[column])) *to[column] = *from[column];
    StoreWork(w);
  }
  if (column == pcAccount) {
    FetchLineAccountName(*w.a, line);
    ui::ChangeFieldProtection(sc, FieldOf(line, pcInvoice),
                              !codelists::IsSaldokontoAccount(Account(w.a->Slots[size_t(line - 1)].SUAUB.view())));
  }
  LoadWork(w);
  ui::DrawEntryScreen(sc);
}

}  // namespace

// Each pass reloads the texts, runs the dialog and stores the result before anything is decided; a
// failed check or save starts another pass with the edits kept. The edits go straight into a and
// h, so they stay there after false as well.
bool PostInvoiceCosts(TReceivedInvoiceLines& a, TReceivedInvoiceHeader& h, const TReceivedInvoiceKind& kind,
                      bool fromForm, const TReceivedInvoiceHeader* before) {
  auto work = std::make_unique<TPostingWork>();
  TPostingWork& w = *work;
  w.a = &a;
  w.h = &h;
  w.kind = &kind;
  if (CountUsedLines(a) == 0) StartNewCostPosting(h);
  const bool newPosting = CountUsedLines(a) == 0;
  // The posting as it opened (a new one with its document number and date):
  // leaving it asks only when the user changed it since.
  const TReceivedInvoiceHeader openedHeader = h;
  const auto openedLines = std::make_unique<decltype(a.Slots)>(a.Slots);
  int start = 0;
  for (;;) {
    LoadWork(w);
    ui::TButtonBar bar;
    int count = 0;
    ui::ClearButtonBar(bar, count);
    auto setup = [&w](ui::TEntryScreen& s, void*, int& column, int& row) {
      AddPostingFields(s, w);
      s.preEdit = [&w](ui::TEntryScreen& sc) { ShowPostingHint(sc, w); };
      s.postEdit = [&w](ui::TEntryScreen& sc) { AfterPostingField(sc, w); };
      column = 70;
      row = kHeaderRows;
    };
    const TFillKeyScope fillKey;
    ui::DialogState().DialogStartField = int16_t(start);
    const bool accepted = ui::RunDialog(nullptr, setup, bar, 80, 24, " Zaúčtování nákladů faktury "_kam);
    ui::DialogState().DialogStartField = -1;
    MessageLineHook("");
    StoreWork(w);
    if (!accepted) {
      if (fromForm) return false;
      const bool changed = std::memcmp(&openedHeader, &h, sizeof h) != 0 ||
                           std::memcmp(openedLines->data(), a.Slots.data(), sizeof a.Slots) != 0 ||
                           ui::DialogState().DialogLeftWithTypedChange;
      // Once key input has ended nobody can answer, so the posting is left without the question;
      // otherwise a refusal would bring the screen back.
      if (changed && !platform::KeyInputEnded() &&
          !QuestionHook(std::string("Chcete opravdu ukončit pořízení záznamu bez uložení na disk?"_kam))) {
        continue;
      }
      return false;
    }
    TCostLinesCheck failure;
    if (!CheckInvoiceCostLines(a, h, failure)) {
      start = failure.line == 0 ? FieldOf(1, pcAmount) : FieldOf(failure.line, failure.column);
      continue;
    }
    if (fromForm) return true;
    TReceivedInvoiceFiles& f = ReceivedInvoiceFiles();
    if (f.Header == nullptr || !common::SaveRecordAllowed(f.Header)) return false;
    // h has been edited by now, so the state before the screen has to come from the caller, as
    // PostMarkedInvoiceCosts supplies it.
    const TReceivedInvoiceHeader old = before != nullptr ? *before : h;
    f.Header->UpdateMode = 1;
    if (!SaveReceivedInvoice(a, h, old, f.Lines, f.Header)) continue;
    ClearAccountNames(a);
    // Only a new posting moves the series on. Its invoice number and kind are emptied so that
    // WriteReceivedInvoiceSeries keeps the stored ones, while the claim kind goes back as just
    // read.
    if (newPosting) {
      TReceivedInvoiceSeries s = ReadReceivedInvoiceSeries();
      s.LastInvoice.clear();
      s.Kind.clear();
      s.LastPosting = common::TrimText(h.DOKLA141.view());
      WriteReceivedInvoiceSeries(s);
    }
    ClearReceivedInvoiceLines(a);
    return true;
  }
}

// Works on shared state: the header buffer and the line array are overwritten with this invoice.
// Whatever is opened or allocated here is released again at the end, while an array or a file that
// was already there is left in place.
bool PostMarkedInvoiceCosts(const TReceivedInvoiceHeader& h) {
  TReceivedInvoiceHeader& buffer = ReceivedInvoiceHeaderBuffer();
  buffer = h;
  const TReceivedInvoiceHeader before = h;
  const bool allocated = ReceivedInvoiceLineArray() == nullptr;
  if (allocated) AllocateReceivedInvoiceLines();
  TReceivedInvoiceLines& a = *ReceivedInvoiceLineArray();
  ClearReceivedInvoiceLines(a);
  LoadReceivedInvoiceLines(a, buffer, ReceivedInvoiceFiles().Lines);
  // The invoice's own kind: its allocation rows make the lines when the
  // header is left on an invoice without lines. The kinds file is opened
  // for the posting when it is closed.
  const bool kindsOpened = ReceivedInvoiceKindFile().File == nullptr ||
                           ReceivedInvoiceKindFile().File->Magic != recfile::RecordFileOpenMagic;
  if (kindsOpened) OpenReceivedInvoiceKindFile();
  TReceivedInvoiceKind kind;
  ReadReceivedInvoiceKind(buffer.DRUHFAKT.view(), kind);
  const bool done = PostInvoiceCosts(a, buffer, kind, false, &before);
  if (kindsOpened) CloseReceivedInvoiceKindFile();
  if (allocated) FreeReceivedInvoiceLines();
  return done;
}

}  // namespace orb::invoices
