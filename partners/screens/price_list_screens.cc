// The invoicing price list on screen: the list with the item form beside
// it, the form's fields with their hints, checks and visibility, the price
// lines under the form, and the check of an item-number field.
#include <functional>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/core/performances.h"
#include "codelists/screens/plots_screen.h"
#include "codelists/screens/stock_list_screens.h"
#include "partners/core/price_list.h"
#include "partners/screens/price_list_screens.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/record_form.h"
#include "common/table_passes.h"
#include "ui/lists/table_passes.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

// Gives the list and file functions a byte view of the record without copying it.
uint8_t* Bytes(TPriceListRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
// Reads bytes as a price list record. The bytes must hold a full record and outlive the reference.
const TPriceListRecord& Rec(const uint8_t* p) { return *reinterpret_cast<const TPriceListRecord*>(p); }

// The form's variables: the texts of the record and its reals, flags and
// the names of the codes, with the entry-screen numbers of the twenty
// fields in their form order.
struct TPriceListForm {
  // Texts that StoreForm cuts to the record's lengths. The number is right-aligned on storing, so
  // it can come back from LoadForm looking different from what was typed.
  std::string number, unit, name, description, tariff, stockItem, account;
  std::string order, plot, machine, centre, performance;
  // Names looked up by LoadForm for display. They are not written to the record.
  std::string accountName, orderName, plotName, machineName, centreName, performanceName;
  std::string priceLine, vatLine;
  bool sumDiscount = false, noDiscount = false;
  TReal48 base{}, percent{}, amount{}, rate{}, excise{};
  // Edited through a plain pointer by the custom field, so its type must stay uint8_t.
  uint8_t zeroType = 0;
  // Entry-screen numbers by form index. Indexes 15 to 19 are the order, plot, machine, cost centre
  // and performance, and other functions compute with them as 15 + i.
  int field[20] = {};
  ui::TEntryScreen* screen = nullptr;
};
// The fields point to the members of this object while a form is open. Browsing and editing save
// its content first and restore it at the end.
TPriceListForm gForm;
// The two limits of the search, kept outside gForm and cleared each time the search form is built.
std::string gSearchFrom, gSearchTo;

// A fixed width of 15 with two decimals keeps the two price lines aligned under each other.
std::string PriceText(double x) { return common::RealToDecimalText(x, 15, 2); }

// Fills the form from the given record, but does not make it the work record. Callers that go on
// with StoreForm need the data in PriceList().Record already.
void LoadForm(void*, uint8_t* record) {
  const TPriceListRecord& r = Rec(record);
  TPriceListForm& f = gForm;
  f.number = r.CisCenik.str();
  f.unit = r.Jednotka.str();
  f.name = r.NazCenik.str();
  f.description = r.Specifikac.str();
  f.tariff = r.CelniSazeb.str();
  f.stockItem = r.SklPolozka.str();
  f.account = r.UcetTrzeb.str();
  f.order = r.CisZakaz.str();
  f.plot = r.CisPozem.str();
  f.machine = r.CisStroj.str();
  f.centre = r.CisStred.str();
  f.performance = r.CisVykon.str();
  f.sumDiscount = r.SouctovaSl != 0;
  f.noDiscount = r.ZakazSlevy != 0;
  f.base = r.JednCena;
  f.percent = r.OdbytovaPr;
  f.amount = r.KcPrirazky;
  f.rate = r.ProcentoDa;
  f.excise = r.SpotrebniD;
  f.zeroType = r.PriznakPln;
  // The names are cut to 20 characters, the width of the fields that show them.
  f.accountName = Cut(codelists::GetAccountName(r.UcetTrzeb.view()), 20);
  f.orderName = Cut(codelists::GetOrderName(r.CisZakaz.view()), 20);
  f.plotName = Cut(codelists::GetPlotName(r.CisPozem.view()), 20);
  f.machineName = Cut(codelists::GetMachineName(r.CisStroj.view()), 20);
  f.centreName = Cut(codelists::GetCostCentreName(r.CisStred.view()), 20);
  f.performanceName = Cut(codelists::GetPerformanceName(r.CisVykon.view()), 20);
  // The unrounded price is the base of both lines, so the tax is not computed from an already
  // rounded amount. With a price of 100 and a rate of 21 the second line gets 100 * (1 + 21 / 100)
  // = 121.
  const double selling = PriceListSellingPriceUnrounded(r);
  f.priceLine = std::string("[      Cena -  bez DPH :"_kam) + PriceText(selling) + std::string(" Kč    ]"_kam);
  f.vatLine = std::string("[           -    s DPH :"_kam) + PriceText(selling * (1 + r.ProcentoDa / 100)) +
              std::string(" Kč    ]"_kam);
}

// Writes the form into the work record, completes and normalises it, then reloads the form.
// justLeft is the index of the field being left; the default -1 stores without taking over linked
// codes.
void StoreForm(int justLeft = -1) {
  TPriceListRecord& r = PriceList().Record;
  const TPriceListForm& f = gForm;
  r.CisCenik = Cut(f.number, 6);
  r.Jednotka = Cut(f.unit, 4);
  r.NazCenik = Cut(f.name, 35);
  r.Specifikac = Cut(f.description, 76);
  r.CelniSazeb = Cut(f.tariff, 12);
  r.SklPolozka = Cut(f.stockItem, 15);
  r.UcetTrzeb = Cut(f.account, 6);
  r.CisZakaz = Cut(f.order, 4);
  r.CisPozem = Cut(f.plot, 5);
  r.CisStroj = Cut(f.machine, 4);
  r.CisStred = Cut(f.centre, 5);
  r.CisVykon = Cut(f.performance, 4);
  r.SouctovaSl = f.sumDiscount ? 1 : 0;
  r.ZakazSlevy = f.noDiscount ? 1 : 0;
  r.JednCena = f.base;
  r.OdbytovaPr = f.percent;
  r.KcPrirazky = f.amount;
  r.ProcentoDa = f.rate;
  r.SpotrebniD = f.excise;
  r.PriznakPln = f.zeroType;
  // A new item left without a number takes the next free one.
  if (common::IsBlankOrZero(r.CisCenik.view()) && IsPriceListFileOpen() &&
      recfile::UsedRecordCount(PriceList().File) > 0) {
    // Reached just when the file is open and holds records. In an empty file the number stays as
    // typed and the check of the number field decides about it.
    std::string next = "1";
    common::NextFreeNumberText(next, PriceList().File);
    r.CisCenik = Cut(next, 6);
  }
  // Must come before the linked codes are taken, because the order, plot or machine code then
  // serves as a search key and needs its stored form.
  NormalizePriceListRecord(r);
  // Leaving the order, plot or machine brings in the cost centre and performance kept with it. The
  // reload after this line then shows the new codes with their names.
  if (justLeft >= 15 && justLeft <= 17) TakeLinkedDimensions(r, justLeft);
  LoadForm(nullptr, Bytes(r));
}

// The item number of a new item must be free and, in an empty file, other
// than zero; a refused number keeps the cursor in the field.
void CheckItemNumber() {
  TPriceListState& st = PriceList();
  // A copy, because the check may change the text. The record gets it back only if the number was
  // accepted.
  std::string text = st.Record.CisCenik.str();
  if (!ui::CheckNewRecordNumber(st.File, Bytes(st.Record), Bytes(st.Saved), 1, text)) return;
  st.Record.CisCenik = StoredCode(text, 6);
  LoadForm(nullptr, Bytes(st.Record));
}

// Turns the answer of LinkedDimensionLocks into field protection. A negative entry leaves its
// field as it is, 0 opens it and a positive value locks it.
void LockLinkedDimensions(ui::TEntryScreen& s, int justLeft) {
  const TLinkedDimensionLocks locks = LinkedDimensionLocks(PriceList().Record, justLeft);
  for (int i = 0; i < 5; ++i)
    if (locks.change[i] >= 0) ui::ChangeFieldProtection(s, gForm.field[15 + i], locks.change[i] != 0);
}

// Hides fields according to the work record, so it has to run after the record has changed.
// Navigation is recomputed at the end so that the cursor passes over what has been hidden.
void ApplyVisibility(ui::TEntryScreen& s) {
  const TPriceListVisibility v = PriceListFieldVisibility(PriceList().Record);
  ui::SetFieldHidden(s, gForm.field[10], !v.zeroVatType);
  // The three price fields, the customs tariff and the stock item appear and disappear together.
  for (int n : {6, 7, 8, 12, 13}) ui::SetFieldHidden(s, gForm.field[n], !v.prices);
  ui::ComputeNavigation(s);
}

// Gives -1 without a current field and for the name and price lines, which are added without a
// mark.
int FormIndex(const ui::TEntryScreen& s) {
  if (s.current == nullptr) return -1;
  for (int i = 0; i < 20; ++i)
    if (gForm.field[i] == s.current->number) return i;
  return -1;
}

// Captions of the dimension levels come from the settings of the code lists, so the hints follow
// them instead of holding fixed words.
std::string CapitalCaption(int level) {
  return codelists::CapitalizeFirst(common::TrimText(codelists::GetDimensionCaption(level)));
}

// Expects a form index from 0 to 19. Fields without a text here, such as 8, 10 and 11, give an
// empty hint.
std::string FieldHint(int n) {
  switch (n) {
    case 0: return std::string("Číslo položky ceníku fakturace"_kam);
    case 1: return std::string("Měrná jednotka"_kam);
    case 2: return std::string("Název položky ceníku fakturace"_kam);
    case 3: return std::string("Přesný popis zboží nebo služeb"_kam);
    case 4: return std::string("Součtová sleva"_kam);
    case 5: return std::string("Zákaz slevy"_kam);
    case 6: return std::string("Cena za jednotku"_kam);
    case 7: return std::string("Prirážka k ceně [v %]"_kam);
    case 9: return std::string("Procento daně z přidané hodnoty"_kam);
    case 12: return std::string("Celní sazebník"_kam);
    case 13: return std::string("Číslo skladové položky"_kam);
    case 14: return std::string("Účet tržeb"_kam);
    // The levels do not follow the field order: fields 15 to 19 stand for levels 5, 7, 6, 3 and 4,
    // the same sequence as the prompts in BuildForm.
    case 15: return CapitalCaption(5);
    case 16: return CapitalCaption(7);
    case 17: return CapitalCaption(6);
    case 18: return CapitalCaption(3);
    case 19: return CapitalCaption(4);
    default: return std::string();
  }
}

// The rate must be one the VAT settings allow on the working date.
bool ValidateVatRate(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // The rate is taken from the typed text of the field. On a refusal CheckWorkingDateVatRate has
  // the message to fill in, and code 1 is returned with false.
  const double rate = common::TextToReal(common::TrimText(field.text));
  if (CheckWorkingDateVatRate(rate, message)) return true;
  code = 1;
  return false;
}

// The prompt of a dimension level: its caption cut to 11 with " :", the
// first letter in upper case, right-aligned in 13 and a blank.
std::string DimensionPrompt(int level) {
  const std::string caption =
      codelists::CapitalizeFirst(Cut(common::TrimText(codelists::GetDimensionCaption(level)), 11)) + " :";
  // The result is 14 characters wide for any caption. A caption of 5 letters gives 7 characters
  // with its colon and 6 blanks in front; one of 20 letters is cut to 11, which fills the 13
  // exactly.
  return common::RightAlignWithFill(caption, ' ', 13) + " ";
}

// Adds the twenty marked fields in form order, then the unmarked display lines, and connects
// drawing and editing through three callbacks. Moving a field means changing its mark and the
// index numbers used in those callbacks.
void BuildForm(recfile::TRecordFile* table, int left, int right, const ui::TDialogColors& colours) {
  TPriceListForm& f = gForm;
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, left, 2, right, 23, " Ceník "_kam, colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  ui::SetWrapMode(*s, 1);
  // Stores the number of the field just added, so it must stand directly behind its Add call.
  const auto mark = [&](int n) { f.field[n] = s->last->number; };
  ui::AddStringField(*s, " Čís.položky "_kam, 1, 1, "999999", 1, 15, 6, 0, nullptr, f.number);
  mark(0);
  ui::AddStringField(*s, "Měrná jednotka : "_kam, 1, 23, "XXXX", 1, 41, 4, 0, nullptr, f.unit);
  mark(1);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Název  "_kam, 2, 1, std::string(35, 'X'), 2, 10, 35, 0, nullptr, f.name);
  mark(2);
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, " Popis  "_kam, 2, 1, std::string(76, 'X'), 3, 2, 43, 0, nullptr, f.description);
  mark(3);
  ui::AddYesNoField(*s, " Součtová sleva : "_kam, 4, 8, "!", 4, 27, 0, f.sumDiscount);
  mark(4);
  ui::AddYesNoField(*s, " Zákaz slevy : "_kam, 4, 30, "!", 4, 45, 0, f.noDiscount);
  mark(5);
  ui::AddRealField(*s, "         Základní cena : "_kam, 5, 1, "#########.##", 5, 27, 0, 0, 0, 2, f.base);
  mark(6);
  ui::AddRealField(*s, "   Přirážka k ceně [%] : "_kam, 6, 1, "####.####", 6, 27, 0, -999.99, 999.99, 4, f.percent);
  mark(7);
  ui::AddRealField(*s, "  Přirážka k ceně [Kč] : "_kam, 7, 1, "#########.##", 7, 27, 0, 0, 0, 2, f.amount);
  mark(8);
  ui::AddRealField(*s, " Daň z přidané hodnoty : "_kam, 8, 1, "## % ", 8, 27, 0, 0, 0, 0, f.rate);
  mark(9);
  // Set on the field added last, so no other field may be added between the rate and this line.
  s->last->validate = ValidateVatRate;
  ui::AddCustomField(
      *s, "", 8, 34, std::string(13, 'X'), 8, 34, 0, 1,
      [](void* v, int, int step, std::string& text) { text = ZeroVatTypeText(*static_cast<uint8_t*>(v), step, 13); },
      &f.zeroType);
  mark(10);
  ui::AddRealField(*s, "    Spotřební daň / MJ : "_kam, 9, 1, "99999999.999", 9, 27, 0, 0, 0, 3, f.excise);
  mark(11);
  // Shown and typed with its dashes, stored as its ten digits.
  ui::AddPictureStringField(*s, "        Celní sazebník :"_kam, 10, 1, "9999-99-9999", 10, 27, 12, 0, nullptr,
                            f.tariff);
  mark(12);
  ui::AddStringField(*s, "      Skladová položka : "_kam, 11, 1, std::string(15, '9'), 11, 27, 15, 0, nullptr,
                     f.stockItem);
  mark(13);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, "       SuAu : ", 13, 1, "999999", 13, 16, 6, 0, codelists::ValidateAccountCode, f.account);
  mark(14);
  ui::SetDefaultRequired(false);
  // The five dimension fields follow in the order that kPriceListDimensionLevels is used with
  // below, where entry i belongs to field 15 + i.
  ui::AddStringField(*s, DimensionPrompt(5), 14, 1, "9999", 14, 18, 4, 0, codelists::ValidateOrderCode, f.order);
  mark(15);
  ui::AddStringField(*s, DimensionPrompt(7), 15, 1, "99999", 15, 17, 5, 0, codelists::ValidatePlotCode, f.plot);
  mark(16);
  ui::AddStringField(*s, DimensionPrompt(6), 16, 1, "9999", 16, 18, 4, 0, codelists::ValidateMachineCode, f.machine);
  mark(17);
  ui::AddStringField(*s, DimensionPrompt(3), 17, 1, "99999", 17, 17, 5, 0, codelists::ValidateCostCentreCode, f.centre);
  mark(18);
  ui::AddStringField(*s, DimensionPrompt(4), 18, 1, "9999", 18, 18, 4, 0, codelists::ValidateLinkedPerformanceCode,
                     f.performance);
  mark(19);
  // A dimension whose level is not in use is not entered.
  for (int i = 0; i < 5; ++i)
    if (!codelists::IsDimensionUsed(kPriceListDimensionLevels[i])) ui::SetFieldProtection(*s, f.field[15 + i], true);
  // Counts on through both loops. The six names take rows 13 to 18, beside the account and the
  // five codes, and the two price lines follow on rows 19 and 20.
  int row = 13;
  // The sequence must match fields 14 to 19, since a name is placed next to its code by the row
  // number alone.
  for (std::string* name :
       {&f.accountName, &f.orderName, &f.plotName, &f.machineName, &f.centreName, &f.performanceName}) {
    ui::AddStringField(*s, "", row, 27, std::string(20, 'X'), row, 27, 20, 0, nullptr, *name);
    ui::SetFieldProtection(*s, s->last->number, true);
    ++row;
  }
  // The last two rows inside the window, black on light grey.
  for (std::string* line : {&f.priceLine, &f.vatLine}) {
    ui::AddStringField(*s, "", row, 1, std::string(47, 'X'), row, 1, 47, 0, nullptr, *line);
    ui::SetFieldProtection(*s, s->last->number, true);
    ui::SetFieldAttr(*s, s->last->number, 0x70);
    ++row;
  }
  // The two rules across the form; the fields on the first are drawn over it.
  s->afterDraw = [](ui::TEntryScreen& sc) {
    // Built from 47 characters, the same width as the price lines that fill the form.
    std::string rule;
    for (int i = 0; i < 47; ++i) rule += "─"_kam;
    for (int row : {4, 12}) ui::WriteInWindow(1, row, rule, sc.promptColor);
    // Name and description share one prompt place: the description's while
    // it is entered, else the name's.
    const int named = FormIndex(sc) == 3 ? 3 : 2;
    for (int n : {4, 5, named})
      if (ui::TEntryField* field = ui::FieldByNumber(sc, gForm.field[n])) ui::DrawField(sc, *field);
  };
  // Runs on entering a field and prepares what postEdit takes back: the filter for the
  // performances and the picker of the zero rate type.
  s->preEdit = [](ui::TEntryScreen& sc) {
    const int n = FormIndex(sc);
    // Fields without a mark have neither a hint nor a preparation.
    if (n < 0) return;
    codelists::ShowListFieldHint(sc, FieldHint(n));
    // The performances offered are those of the item's cost centre.
    if (n == 19) codelists::SetCostCentreBrowseFilter(PriceList().Record.CisStred.view());
    // A choice made in the picker is stored at once, as the value is changed outside normal field
    // entry.
    if (n == 10 && PickZeroVatType(gForm.zeroType)) StoreForm();
  };
  // Runs on leaving a field. What preEdit set up is released first, then the form is stored, and
  // the steps after that work from the updated record.
  s->postEdit = [](ui::TEntryScreen& sc) {
    const int n = FormIndex(sc);
    if (n == 10) ReleaseZeroVatType();
    // If the filter stayed set, later lists of performances would still be limited to this item's
    // cost centre.
    if (n == 19) codelists::ClearCostCentreBrowseFilter();
    codelists::CompleteListField(sc, [n] { StoreForm(n); });
    // Must follow the storing, because the check reads the number from the work record and not
    // from the field.
    if (n == 0) CheckItemNumber();
    // After a cancelled entry or one left without storing, the typed code does not count, so the
    // locks stay as they were.
    if (n >= 15 && n <= 17 && ui::LastEntryCommand() != ui::ecCancel && ui::LastEntryCommand() != ui::ecLeaveNoStore)
      LockLinkedDimensions(sc, n);
    ApplyVisibility(sc);
    ui::DrawEntryScreen(sc);
  };
  table->Form = s;
  f.screen = s;
  // The form starts from the work record, and the visibility is applied before the first drawing
  // so that hidden fields do not flash up.
  LoadForm(nullptr, Bytes(PriceList().Record));
  ApplyVisibility(*s);
  ui::DrawEntryScreen(*s);
}

// In order 1 the number comes first with the full name. In the other order the name is cut to 20
// characters, which keeps the numbers in one column if Cut receives names of full length.
std::string RowText(const uint8_t* p, int order) {
  const TPriceListRecord& r = Rec(p);
  if (order == 1) return " " + r.CisCenik.str() + " " + r.NazCenik.str();
  return " " + Cut(r.NazCenik.view(), 20) + " " + r.CisCenik.str();
}

// Clears the rest of the record, then sets the number trimmed and right-aligned to 6 characters,
// as the main key expects it.
void SetLookupKey(std::string_view value, uint8_t* record) {
  auto& r = *reinterpret_cast<TPriceListRecord*>(record);
  r = TPriceListRecord{};
  r.CisCenik = common::RightAlignNumber(Cut(common::TrimText(value), 6), 6);
}

}  // namespace

namespace {

// A code list's record by its code into r; false when the list is closed or
// has no such record.
template <class R, class Fill>
bool ReadDimensionRecord(recfile::TRecordFile* file, R& r, Fill fill) {
  // The record is emptied before the key is filled in, so no old values remain in it if the search
  // fails.
  r = R{};
  fill(r);
  // The allocation is tested first because Magic is read through the file pointer.
  if (!recfile::IsRecordFileAllocated(file) || file->Magic != recfile::RecordFileOpenMagic) return false;
  if (recfile::ReadRecordByMainKey(file, reinterpret_cast<uint8_t*>(&r))) return true;
  // A code without a record is an ordinary case, so the status of the failed read is not left for
  // the next file call.
  recfile::ResetEngineStatus();
  return false;
}

}  // namespace

// Replaces the item's cost centre and performance with those of the order, plot or machine just
// entered. If the code is not found or the list is closed, both stay untouched; if the record is
// found, its codes replace them even when they are blank.
void TakeLinkedDimensions(TPriceListRecord& r, int field) {
  std::string centre, performance;
  if (field == 15) {
    codelists::TOrderRecord o;
    if (!ReadDimensionRecord(codelists::OrderList().File, o, [&](auto& x) { x.CisZakaz = r.CisZakaz.view(); })) return;
    centre = o.CisStred.str();
    performance = o.CisVykon.str();
  } else if (field == 16) {
    codelists::TPlotRecord p;
    if (!ReadDimensionRecord(codelists::PlotList().File, p, [&](auto& x) { x.CisPozem = r.CisPozem.view(); })) return;
    centre = p.CisStred.str();
    // A plot holds several performances, and the first one is taken.
    performance = p.Vykon[0].str();
  } else if (field == 17) {
    codelists::TMachineRecord m;
    if (!ReadDimensionRecord(codelists::MachineList().File, m, [&](auto& x) { x.CisStroj = r.CisStroj.view(); }))
      return;
    centre = m.CisStred.str();
    performance = m.CisVykon.str();
  } else {
    // Other fields have no linked codes, so the item is left unchanged.
    return;
  }
  // Both codes are brought to their stored form, with widths of 5 and 4, before they enter the
  // record.
  r.CisStred = StoredCode(centre, 5);
  r.CisVykon = StoredCode(performance, 4);
}

// Works out the locks without touching the screen. The early return hands back the default locks
// when the field is not 15 to 17 or when either installation setting switches the link off.
TLinkedDimensionLocks LinkedDimensionLocks(const TPriceListRecord& r, int field) {
  TLinkedDimensionLocks locks;
  const shell::TInstallationRecord& ir = shell::InstallationRecord();
  if (field < 15 || field > 17 || ir.ZakazKontrolyUctovani != 0 || ir.ZakazVazbyMeziCisel != 0) return locks;
  const std::string_view value = field == 15 ? r.CisZakaz.view() : field == 16 ? r.CisPozem.view() : r.CisStroj.view();
  const bool filled = !common::IsBlankOrZero(value);
  // The field just left is not locked, and levels not in use keep the protection set in BuildForm.
  // Leaving a filled plot (field 16) gives 1 for the used ones among fields 15, 17, 18 and 19;
  // leaving it empty gives 0 and opens them again.
  for (int i = 0; i < 5; ++i)
    if (15 + i != field && codelists::IsDimensionUsed(kPriceListDimensionLevels[i])) locks.change[i] = filled ? 1 : 0;
  return locks;
}

// Leaves an already open form alone. The pane form takes columns 32 to 80, to the right of the
// list, which ends at column 31; the separate one has the same width and stands at 16 to 64.
void OpenPriceListForm(recfile::TRecordFile* table, bool paneMode) {
  if (table->Form != nullptr) return;
  if (paneMode) BuildForm(table, 32, 80, ui::ColorSets().FormColors);
  else BuildForm(table, 16, 64, ui::ColorSets().DialogColors);
}

// Runs the list with the item form beside it. A refused start returns true before the form
// variables are touched.
bool BrowsePriceList(recfile::TRecordFile* file, bool selectMode) {
  TPriceListState& s = PriceList();
  if (!codelists::StartListBrowse(file, LoadForm, s.MarkCount)) return true;
  // This list can be opened from a form that is itself in use, for example through
  // PickPriceListItem, so the variables are put aside for the time of the browse.
  const TPriceListForm kept = gForm;
  gForm = TPriceListForm{};
  codelists::TListBrowse b;
  b.form = OpenPriceListForm;
  b.left = 1, b.top = 2, b.right = 31, b.bottom = 23;
  b.rowText = [](const uint8_t* r, int order) { return RowText(r, order == 1 ? 1 : 2); };
  b.heading = [](int order) {
    return order == 1 ? std::string("  ČÍSLO NÁZEV"_kam) : std::string(" NÁZEV                 ČÍSLO"_kam);
  };
  // Reads the record of the row into the work record, then refreshes the form and hides or shows
  // the fields that depend on it.
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(PriceList().File, Bytes(PriceList().Record), number, [](ui::TEntryScreen& sc) {
      LoadForm(nullptr, Bytes(PriceList().Record));
      ApplyVisibility(sc);
    });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    gSearchFrom.clear();
    gSearchTo.clear();
    // The number order asks for a range of numbers, the other order for a range of names whose
    // first character has its own picture sign.
    if (codelists::ListOrder(table) == 1) {
      ui::AddStringField(screen, "Číslo položky : "_kam, 2, 3, "999999", 2, 19, 6, 0, nullptr, gSearchFrom);
      ui::AddStringField(screen, "              do : ", 3, 3, "999999", 3, 22, 6, 0, nullptr, gSearchTo);
    } else {
      const std::string picture = "!" + std::string(19, 'X');
      ui::AddStringField(screen, "Text položky : "_kam, 2, 3, picture, 2, 18, 20, 0, nullptr, gSearchFrom);
      ui::AddStringField(screen, "              do : ", 3, 3, picture, 3, 22, 20, 0, nullptr, gSearchTo);
    }
  };
  // Called separately for the two limits: which is 0 for the lower one and otherwise the upper
  // one.
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    TPriceListRecord r{};
    const std::string& text = which == 0 ? gSearchFrom : gSearchTo;
    // The text goes into both the number and the name, and the key builder takes the one that
    // belongs to the current order. Normalising gives them the same form as in stored records.
    r.CisCenik = Cut(text, 6);
    r.NazCenik = Cut(text, 35);
    NormalizePriceListRecord(r);
    BuildPriceListKey(key, Bytes(r), codelists::ListOrder(table));
    // A name key is shortened to the length that was typed, so the beginning of a name is enough:
    // for "Pap" the key keeps 3 characters. The minimum prevents a short key from being
    // lengthened.
    if (codelists::ListOrder(table) == 2) key.resize(std::min(key.size(), common::TrimText(text).size()));
  };
  b.newRecord = NewPriceListRecord;
  b.sort = [](recfile::TRecordFile* table) { codelists::ToggleListOrder(table, Bytes(PriceList().Record)); };
  b.markCount = &s.MarkCount;
  b.frameText = common::BracketedCountText;
  const bool result = codelists::BrowseCodeList(file, selectMode, b, Bytes(s.Saved), Bytes(s.Record));
  // The browse has ended and its form with it, so the earlier variables can return.
  gForm = kept;
  return result;
}

// Edits one record outside the list. The form variables are saved and restored here as in the
// list, because OpenPriceListForm binds its fields to the same gForm.
uint8_t EditPriceListRecord(recfile::TRecordFile* file, bool separateWindow, bool existing) {
  TPriceListState& s = PriceList();
  // Lets the record form fill its variables through LoadForm, which the list sets up by way of
  // StartListBrowse.
  file->PrepareForm = LoadForm;
  const TPriceListForm kept = gForm;
  const uint8_t result = ui::EditRecordForm(file, separateWindow, existing, NewPriceListRecord, OpenPriceListForm,
                                            Bytes(s.Saved), Bytes(s.Record));
  gForm = kept;
  return result;
}

// Checks an item number typed in another form, with the list and the record form at hand for the
// lookup. The found item is left in PriceList().Record for the caller.
bool PickPriceListItem(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // Remembers who opened the file: one that was open before stays open, one opened here is closed
  // again at the end.
  const bool open = IsPriceListFileOpen();
  if (!open) OpenPriceListFile();
  codelists::TListLookup l;
  l.file = PriceList().File;
  l.record = Bytes(PriceList().Record);
  l.setKey = SetLookupKey;
  // Turns the chosen record back into the text for the field, the counterpart of setKey.
  l.keyText = [](const uint8_t* record) { return Rec(record).CisCenik.str(); };
  l.browse = BrowsePriceList;
  l.edit = EditPriceListRecord;
  const bool ok = codelists::ValidateListCode(field, code, message, l);
  if (!open) {
    // The caller reads the found item from the work record.
    const TPriceListRecord found = PriceList().Record;
    ClosePriceListFile();
    PriceList().Record = found;
  }
  return ok;
}

// The entry for the command: false opens the list for browsing, and the result is not needed. The
// file must have been opened by the command's file set.
void RunPriceListCommand() { BrowsePriceList(PriceList().File, false); }

}  // namespace orb::partners
