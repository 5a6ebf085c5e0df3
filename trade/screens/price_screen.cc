/*
 * Edits one line of an open trade document in a form window and keeps the whole document
 * recomputed. AskInvoiceLineNumber loops over the lines, and for the shown one BuildScreen lays
 * entry fields over the amounts of the line and over the texts of a TPriceScreen. After a field,
 * PricePostEdit writes the texts into the line, lets PriceFieldDone apply that field's
 * consequences, reads the texts back and renews the protections. The callback finds its screen
 * through gScreen, so that pointer must be set while the entry loop runs. StoreTexts has to run
 * before anything that reads the line's codes, and LoadTexts after anything that changes them.
 */
#include "trade/screens/price_screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/linked_dimensions.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "invoices/screens/zero_vat_screen.h"
#include "platform/keys.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "trade/core/document_header.h"
#include "trade/screens/invoice_offset_screen.h"
#include "trade/books/revenue_posting_checks.h"
#include "trade/core/record_helpers.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"

namespace orb::trade {

namespace {

using invoices::TDocumentLine;

const shell::TInstallationRecord& Ir() { return shell::InstallationRecord(); }
bool Blank(std::string_view t) { return common::IsBlankOrZero(common::TrimText(t)); }
bool ChecksOn() { return Ir().ZakazKontrolyUctovani == 0; }
// The links between dimensions depend on both switches: turning the posting checks off turns the
// links off too, whatever ZakazVazbyMeziCisel says.
bool LinksOn() { return ChecksOn() && Ir().ZakazVazbyMeziCisel == 0; }

// Fields 11 to 15 and whether their dimension is kept.
bool DimensionKept(int field) {
  switch (field) {
    case psPlot: return Ir().PovinyPozem != 0;
    case psOrder: return Ir().PovinyZakaz != 0;
    case psMachine: return Ir().PovinyStroj != 0;
    case psCentre: return Ir().PovinyStred != 0;
    case psPerformance: return Ir().PovinyVykon != 0;
    default: return false;
  }
}
// Meant for psPlot to psPerformance; any other field number falls through to VYKON. The result is
// a view into the line, so it must not be kept across a store into that line.
std::string_view DimensionCode(const TDocumentLine& l, int field) {
  switch (field) {
    case psPlot: return l.POZSTAJ.view();
    case psOrder: return l.ZAKAZKA.view();
    case psMachine: return l.STROJ.view();
    case psCentre: return l.ZAVSTRED.view();
    default: return l.VYKON.view();
  }
}

// The screen of one line and the texts and switches it edits.
struct TPriceScreen {
  // The document is borrowed, not owned, and the edits go straight into it. The line counts from
  // 1, while Lines and Work count from 0.
  invoices::TOpenTradeDocument* doc = nullptr;
  int line = 1;
  ui::TEntryScreen s;
  // Working copies without padding, since the line holds its texts at fixed widths. codes is
  // indexed by field minus psPlot, so psMachine (13) is codes[2].
  std::string codes[5], invoice, account, stock, quality, route;
  bool notInCoefficient = false, marginBase = false, sumDiscount = false, noDiscount = false;
  TReal48 zeroType;  // shown through the custom field
  // Locks set by PricePostEdit when a plot, order or machine is filled, indexed like codes. They
  // come on top of DimensionKept: a dimension that is not kept stays protected even when its lock
  // is off.
  bool dimensionProtected[5] = {};
};
// The entry callbacks receive just the TEntryScreen, so this is their way to the document and the
// line. It is null while no price screen runs, and PricePostEdit then does nothing.
TPriceScreen* gScreen = nullptr;

TDocumentLine& Line(TPriceScreen& p) { return p.doc->Lines[size_t(p.line - 1)]; }

// Overwrites all the working texts from the line, so anything typed that has not passed through
// StoreTexts is lost.
void LoadTexts(TPriceScreen& p) {
  const TDocumentLine& l = Line(p);
  for (int f = psPlot; f <= psPerformance; ++f) p.codes[f - psPlot] = common::TrimText(DimensionCode(l, f));
  p.invoice = common::TrimText(l.RCISLOFA.view());
  p.account = common::TrimText(l.SUAU.view());
  p.stock = common::TrimText(l.SKLPOLOZ.view());
  p.quality = common::TrimText(l.JAKOST.view());
  p.route = common::TrimText(l.ODBCESTA.view());
  p.notInCoefficient = l.NEZADOKOEF != 0;
  p.marginBase = l.TYPZAKLDPH != 0;
  p.sumDiscount = l.SOUCTOVASL != 0;
  p.noDiscount = l.ZAKAZSLEVY != 0;
}

// The counterpart of LoadTexts. The cut lengths 5, 4, 4, 5, 4, 10, 6, 15, 2 and 1 repeat the field
// widths given in BuildScreen; when a width changes, both places have to change together.
void StoreTexts(TPriceScreen& p) {
  TDocumentLine& l = Line(p);
  l.POZSTAJ = codelists::Cut(p.codes[0], 5);
  l.ZAKAZKA = codelists::Cut(p.codes[1], 4);
  l.STROJ = codelists::Cut(p.codes[2], 4);
  l.ZAVSTRED = codelists::Cut(p.codes[3], 5);
  l.VYKON = codelists::Cut(p.codes[4], 4);
  l.RCISLOFA = codelists::Cut(p.invoice, 10);
  l.SUAU = codelists::Cut(p.account, 6);
  l.SKLPOLOZ = codelists::Cut(p.stock, 15);
  l.JAKOST = codelists::Cut(p.quality, 2);
  l.ODBCESTA = codelists::Cut(p.route, 1);
  l.NEZADOKOEF = p.notInCoefficient;
  l.TYPZAKLDPH = p.marginBase;
  l.SOUCTOVASL = p.sumDiscount;
  l.ZAKAZSLEVY = p.noDiscount;
}

// Run after each edit, because one field's value decides whether others are open. The zero VAT
// type makes sense with a zero rate alone: at 21 % it is protected, at 0 % it opens. The rate is
// compared with a small tolerance because it is a real number.
void RefreshProtection(TPriceScreen& p) {
  const TDocumentLine& l = Line(p);
  ui::ChangeFieldProtection(p.s, psSumDiscount, SumDiscountProtected(l));
  ui::ChangeFieldProtection(p.s, psNoDiscount, NoDiscountProtected(l));
  ui::ChangeFieldProtection(p.s, psZeroVatType, std::fabs(double(l.PROCDANE)) >= 0.00001);
  for (int f = psPlot; f <= psPerformance; ++f)
    ui::ChangeFieldProtection(p.s, f, !DimensionKept(f) || p.dimensionProtected[f - psPlot]);
}

// The hint line of a field; the dimension fields show their level's caption.
std::string PriceFieldHint(int field) {
  switch (field) {
    case psBasePrice: return std::string("Cena za jednotku - cena bez přirážky, bez DPH"_kam);
    case psLineCorrectionPercent: return std::string("Platí se pouze pro jeden řádek faktury "_kam);
    case psPurchasePrice: return std::string("Nákupní (pořizovací) cena za jednotku fakturace bez DPH"_kam);
    case psVatRate: return std::string("Procento daně z přidané hodnoty"_kam);
    case psPlot: return codelists::CapitalizeFirst(codelists::GetDimensionCaption(7));
    case psOrder: return codelists::CapitalizeFirst(codelists::GetDimensionCaption(5));
    case psMachine: return codelists::CapitalizeFirst(codelists::GetDimensionCaption(6));
    case psCentre: return codelists::CapitalizeFirst(codelists::GetDimensionCaption(3));
    case psPerformance: return codelists::CapitalizeFirst(codelists::GetDimensionCaption(4));
    case psInvoice: return std::string("Číslo faktury pro opravu saldokonta"_kam);
    case psAccount: return std::string("Účet pro zaúčtování hodnoty řádku - strana DAL"_kam);
    case psNotInCoefficient: return std::string("Nezapočítávat hodnotu plnění do výpočtu koeficientu pro DPH"_kam);
    case psMargin: return std::string("Obchodní přirážka (marže)"_kam);
    case psMarginBase: return std::string("Základem daně (DPH) je obchodní přirážka (marže)"_kam);
    case psStockItem: return std::string("Skladová položka"_kam);
    case psQuality: return "Jakost";
    case psRoute: return std::string("Odbytová cesta"_kam);
    default: return std::string();
  }
}

void PricePreEdit(ui::TEntryScreen& s) {
  if (s.current != nullptr) MessageLineHook(PriceFieldHint(s.current->number));
}

// Control returns here after a field has been left or its value stepped. The order matters: the
// line first gets the typed texts, then the locks and PriceFieldDone work from the line, and
// LoadTexts brings back what they filled in, such as a linked centre. Stepping with plus or minus
// skips the full redraw, as nothing is recomputed then.
void PricePostEdit(ui::TEntryScreen& s) {
  if (gScreen == nullptr || s.current == nullptr) return;
  TPriceScreen& p = *gScreen;
  const int field = s.current->number;
  const uint8_t cmd = ui::LastEntryCommand();
  const bool stepping = cmd == ui::ecPlus || cmd == ui::ecMinus;
  StoreTexts(p);
  if (field == psInvoice && Blank(p.invoice) && cmd == ui::ecEnter) {
    std::string number;
    if (PickInvoiceForOffset(*p.doc, p.line, number)) p.invoice = common::TrimText(number);
  }
  if (field >= psPlot && field <= psMachine && LinksOn() && DimensionKept(field)) {
    // A filled plot, order or machine locks the other kept dimensions of the
    // line (the performance stays open after a plot or a machine).
    const bool filled = !Blank(DimensionCode(Line(p), field));
    // With a plot filled (field 11), the flags 1, 2 and 3 are set, which locks the order, machine
    // and centre. With an order filled, the flags 0, 2, 3 and 4 are set. Emptying the same code
    // clears the same flags. The lock concerns typing; PriceFieldDone can still write a linked
    // centre into the line.
    for (int f = psPlot; f <= psPerformance; ++f) {
      if (f == field || (f == psPerformance && field != psOrder)) continue;
      p.dimensionProtected[f - psPlot] = filled;
    }
  }
  PriceFieldDone(*p.doc, p.line, field, ui::CurrentFieldChanged(s), stepping);
  LoadTexts(p);
  RefreshProtection(p);
  if (!stepping) ui::DrawEntryScreen(s);
}

// The fields must be added in the order of the ps constants, because hints, protections and
// PriceFieldDone identify a field by that number. A field inserted in the middle shifts all the
// later ones.
void BuildScreen(TPriceScreen& p) {
  ui::TEntryScreen& s = p.s;
  TDocumentLine& l = Line(p);
  TTradeDocumentHeader& h = HeaderOf(p.doc->Header);
  invoices::TLineWork& w = p.doc->Work[size_t(p.line - 1)];
  // These two values live in the line's work data, so the screen shows copies of them. They are
  // static because the fields still refer to them after this function has returned. Both fields
  // are protected below, so nothing typed has to be carried back.
  static TReal48 unitVat, adjusted;
  adjusted = w.UnitPrice;
  unitVat = w.UnitVat;
  LoadTexts(p);
  const ui::TDialogColors& c = ui::ColorSets().FormColors;
  // Centres a window of 50 columns and 25 rows: 80 columns give left 16, and 25 rows give top 1. A
  // smaller screen is held at 1 by the max. AskInvoiceLineNumber places the frame with the same
  // formula, and the entry area lies one cell inside it, so the two must agree.
  const int left = std::max(1, (platform::ScreenColumns() - 50) / 2 + 1);
  const int top = std::max(1, (platform::ScreenRows() - 25) / 2 + 1);
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, c);
  ui::SetEntryWindow(s, left + 1, top + 1, left + 48, top + 23, 0, c[0], c[1]);
  ui::SetWrapMode(s, 2);
  // When either header field is set, the dimension codes and the account are added without their
  // validators, so existing codes on such a document are not questioned.
  const bool checks = h.UZAV_DPH == 0 && h.CISUZ143 == 0;
  const std::string money = "###,###,###.##";
  ui::AddRealField(s, "      Základní cena : "_kam, 1, 1, money, 1, 23, 0, -1e11, 1e11, 2, l.JEDNCENA);             // 0
  ui::AddRealField(s, "[%]Korekce za řádek : "_kam, 2, 1, "###.####%", 2, 23, 0, -999.99, 999.99, 4, l.OPRIRAZKA);  // 1
  ui::AddRealField(s, "   Korekce za řádek : "_kam, 3, 1, money, 3, 23, 0, -1e11, 1e11, 2, l.KCPRIRAZKY);           // 2
  ui::AddRealField(s, "      Upravená cena : "_kam, 4, 1, money, 4, 23, 0, -1e11, 1e11, 2, adjusted);               // 3
  ui::AddRealField(s, "[%]Korekce za doklad : "_kam, 5, 1, "###.####%", 5, 24, 0, -999.99, 999.99, 4, h.PRIRAZKA);  // 4
  ui::AddRealField(s, " Prodejní cena : "_kam, 6, 1, money, 6, 23, 0, -1e11, 1e11, 2, l.UPRJCENA);                  // 5
  ui::AddRealField(s, " Pořizovací cena : "_kam, 7, 1, money, 7, 23, 0, -1e11, 1e11, 2, l.NAKUPCEN);                // 6
  ui::AddRealField(s, " Sazba DPH : ", 8, 1, "## % ", 8, 23, 0, 0, 50, 0, l.PROCDANE);                              // 7
  ui::AddCustomField(
      s, "", 8, 30, std::string(13, 'X'), 8, 30, 0, 1,
      [](void* v, int, int step, std::string& t) { invoices::ZeroVatTypeLabel(*static_cast<uint8_t*>(v), step, t); },
      &l.PRIZNAK);                                                                                            // 8
  ui::AddRealField(s, " Částka DPH : "_kam, 9, 1, money, 9, 23, 0, -1e11, 1e11, 2, unitVat);                  // 9
  ui::AddRealField(s, " Prodejní cena + DPH : "_kam, 10, 1, money, 10, 23, 0, -1e11, 1e11, 2, l.JEDCENADPH);  // 10
  // Caption levels in the order plot, order, machine, centre, performance. They are not ascending,
  // and PriceFieldHint uses the same pairs, so a changed level must be changed there as well.
  const int levels[5] = {7, 5, 6, 3, 4};
  const char* pictures[5] = {"99999", "9999", "9999", "99999", "9999"};
  const int widths[5] = {5, 4, 4, 5, 4};
  const ui::TFieldValidateProc checksOf[5] = {codelists::ValidatePlotCode, codelists::ValidateOrderCode,
                                              codelists::ValidateMachineCode, codelists::ValidateCostCentreCode,
                                              codelists::ValidateLinkedPerformanceCode};
  for (int i = 0; i < 5; ++i)
    ui::AddStringField(s,
                       codelists::Pad(codelists::CapitalizeFirst(codelists::GetDimensionCaption(levels[i])), 20) + ": ",
                       11 + i, 1, pictures[i], 11 + i, 23, widths[i], 0,
                       checks && DimensionKept(psPlot + i) ? checksOf[i] : nullptr, p.codes[i]);  // 11..15
  ui::AddStringField(s, " Faktura : ", 16, 1, "9999999999", 16, 23, 10, 0, nullptr, p.invoice);   // 16
  ui::AddStringField(s, "  SuAu : ", 17, 1, codelists::MaxAccount(), 17, 23, 6, 0,
                     checks ? ui::TFieldValidateProc(codelists::ValidateAccountCode) : nullptr, p.account);  // 17
  ui::AddRealField(s, " Hodnota DAL : ", 18, 1, money, 18, 23, 0, -1e11, 1e11, 2, l.KCS);                    // 18
  ui::AddYesNoField(s, "NK:", 18, 40, "X", 18, 44, 0, p.notInCoefficient);                                   // 19
  ui::AddRealField(s, " Přirážka (marže) : "_kam, 19, 1, money, 19, 23, 0, -1e11, 1e11, 2, l.MARZE);         // 20
  ui::AddYesNoField(s, "OZ:", 19, 40, "X", 19, 44, 0, p.marginBase);                                         // 21
  ui::AddStringField(s, " Skladová položka : "_kam, 20, 1, std::string(15, 'X'), 20, 23, 15, 0, nullptr,
                     p.stock);                                                                   // 22
  ui::AddStringField(s, " Jakost : ", 21, 1, "99", 21, 23, 2, 0, nullptr, p.quality);            // 23
  ui::AddStringField(s, " Odbytová cesta : "_kam, 21, 27, "9", 21, 45, 1, 0, nullptr, p.route);  // 24
  ui::AddYesNoField(s, " Součtová sleva : "_kam, 22, 1, "X", 22, 23, 0, p.sumDiscount);          // 25
  ui::AddYesNoField(s, " Zákaz slevy : "_kam, 22, 27, "X", 22, 45, 0, p.noDiscount);             // 26
  // Amounts that the screen shows but does not let the user type into.
  for (int f : {psAdjustedPrice, psUnitVat, psPriceWithVat, psCredit, psMargin}) ui::SetFieldProtection(s, f, true);
  if (h.VYVOZ != 0) ui::SetFieldProtection(s, psVatRate, true);
  if (StockItemNumberSettings().StockKept && !StockItemNumberPicture().empty())
    ui::SetFieldProtection(s, psStockItem, true);
  if (Ir().PovinyJaTri == 0) ui::SetFieldProtection(s, psQuality, true);
  if (Ir().PovinyOdCes == 0) ui::SetFieldProtection(s, psRoute, true);
  s.preEdit = PricePreEdit;
  s.postEdit = PricePostEdit;
  s.errorProc = [](ui::TEntryScreen& sc, uint8_t code, std::string_view m) { ui::EntryErrorHook(sc, code, m); };
  // Comes last, since it changes the protection of fields that must already exist.
  RefreshProtection(p);
}

// PgDn and PgUp page through the lines while the screen runs.
struct TLinePagingScope {
  // Keeps a copy of the whole key table, not just of the two rebound keys, and the destructor puts
  // it back. The paging keys therefore hold for the lifetime of the object, whichever way its
  // scope is left.
  TLinePagingScope() : kept(ui::EntryKeyTable().bytes) {
    ui::BindEntryKey(ui::ecPastLast, 1, platform::kKeyPgDn, 0);
    ui::BindEntryKey(ui::ecBeforeFirst, 1, platform::kKeyPgUp, 0);
  }
  ~TLinePagingScope() { ui::EntryKeyTable().bytes = kept; }
  std::vector<uint8_t> kept;
};

}  // namespace

// With sum discounts switched off the field is closed regardless of the line. With them on, a
// discount ban on the line closes it.
bool SumDiscountProtected(const TDocumentLine& l) {
  return !invoices::InvoiceArithmeticSettings().SumDiscountLines || l.ZAKAZSLEVY != 0;
}
bool NoDiscountProtected(const TDocumentLine& l) { return l.SOUCTOVASL != 0; }

std::string PriceScreenTitle(int line) {
  return std::string("\x10") + std::string(" Řádek číslo : ["_kam) + std::to_string(line) + "] " + "\x11";
}

// Applies one field's consequences to the document itself and needs no running screen. It does not
// check the line number, which must lie in the range of Lines and Work.
void PriceFieldDone(invoices::TOpenTradeDocument& doc, int line, int field, bool changed, bool stepping) {
  TDocumentLine& l = doc.Lines[size_t(line - 1)];
  invoices::TLineWork& w = doc.Work[size_t(line - 1)];
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  switch (field) {
    case psBasePrice:
    case psLineCorrectionPercent:
      // A percentage correction on the line bans further discounts for it. The ban is set here but
      // not lifted when the percentage returns to zero; that is left to the "Zákaz slevy" field.
      if (ir.InsBerVypocitCenu != 0 && std::fabs(double(l.OPRIRAZKA)) >= 0.00001) l.ZAKAZSLEVY = 1;
      break;
    case psSalePrice:
      // The sale price is derived, so a typed one is worked back into the unit price before the
      // recalculation below. Merely passing through the field must leave the unit price alone,
      // hence the test of changed.
      if (changed) invoices::RecoverUnitPriceFromAdjusted(doc, l, w);
      break;
    case psVatRate: invoices::CheckVatRateAllowed(l.PROCDANE); break;
    case psZeroVatType:
      if (!stepping) {
        MessageLineHook(std::string("Výběr mezerníkem: "_kam) + invoices::GetNotSubjectToVatText(l.PRIZNAK));
        // A chosen type from 4 to 6 is remembered in the installation record; other types leave
        // the remembered one as it was.
        if (l.PRIZNAK >= 4 && l.PRIZNAK <= 6) ir.InsDphVyvoz = l.PRIZNAK;
      }
      break;
    case psPlot:
    case psOrder:
    case psMachine:
      if (DimensionKept(field) && ChecksOn() && !Blank(DimensionCode(l, field))) {
        codelists::TLinkedDimensions linked;
        // The cast relies on TLinkedDimension counting plot, order and machine from 0, as the
        // fields do from psPlot.
        codelists::FindLinkedDimensions(codelists::TLinkedDimension(field - psPlot), DimensionCode(l, field), linked);
        // A linked centre replaces the one on the line, while a linked performance fills in just a
        // blank one, so a performance the user has entered survives.
        if (!Blank(linked.centre) && ir.PovinyStred != 0) l.ZAVSTRED = common::TrimText(linked.centre);
        if (!Blank(linked.performance) && ir.PovinyVykon != 0 && Blank(l.VYKON.view()))
          l.VYKON = common::TrimText(linked.performance);
      }
      break;
    case psStockItem: l.SKLPOLOZ = NormalizeStockItemNumber(l.SKLPOLOZ.view()); break;
    default: break;
  }
  if (!stepping) invoices::RecalculateDocumentVat(doc);
}

// The line is taken in and given back: it is first brought into range, and on return it names the
// line shown last, also after Esc. The result tells how the screen was left; this function itself
// takes back no edits when it is false.
bool AskInvoiceLineNumber(invoices::TOpenTradeDocument& doc, int& line) {
  line = std::clamp(line, 1, invoices::kMaxDocumentLines);
  TPriceScreen p;
  // The previous pointer is put back at the end, so a price screen opened over another one leaves
  // the outer one working.
  TPriceScreen* const kept = gScreen;
  gScreen = &p;
  p.doc = &doc;
  const ui::TDialogColors& c = ui::ColorSets().FormColors;
  const int left = std::max(1, (platform::ScreenColumns() - 50) / 2 + 1);
  const int top = std::max(1, (platform::ScreenRows() - 25) / 2 + 1);
  const TLinePagingScope paging;
  bool result = false;
  for (;;) {
    p.line = line;
    // The window is made anew for each pass because its title carries the line number. The bottom
    // edge is held within the screen's rows.
    ui::TWindow* window = ui::MakeWindow(left, top, left + 49, std::min(platform::ScreenRows(), top + 24), true, true,
                                         true, c[0], c[0], c[2], PriceScreenTitle(line));
    if (window != nullptr) ui::DisplayWindow(window);
    BuildScreen(p);
    ui::DrawEntryScreen(p.s);
    const uint8_t cmd = ui::EditEntryScreen(p.s, 0, false);
    // p.line still names the line just edited. Without this store, texts not yet written would be
    // lost, because the next BuildScreen loads the strings from the new line.
    StoreTexts(p);
    ui::DisposeEntryScreen(p.s);
    if (window != nullptr) ui::DisposeWindow(window);
    if (cmd == ui::ecPastLast) {
      line = std::min(line + 1, invoices::kMaxDocumentLines);
      continue;
    }
    if (cmd == ui::ecBeforeFirst) {
      line = std::max(line - 1, 1);
      continue;
    }
    if (cmd == 38 || cmd == ui::ecDone) result = true;
    // Commands outside this list do not end the screen: the loop shows the same line once more.
    if (cmd == 38 || cmd == ui::ecDone || cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore || cmd == 0) break;
  }
  gScreen = kept;
  return result;
}

}  // namespace orb::trade
