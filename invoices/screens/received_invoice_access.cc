#include "invoices/screens/received_invoice_access.h"

#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "platform/console.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"

namespace orb::invoices {

namespace {

// The kind byte of each form field (0: none).
constexpr int kFormFieldByte[kReceivedInvoiceFormFields] = {
    295, 296, 297, 298, 299, 300, 301, 302, 303, 304,  // 0..9
    305, 306, 307, 308, 309, 310, 311, 312, 313, 314,  // 10..19
    315, 316, 317, 318, 319, 320, 321, 322, 0,   323,  // 20..29
    324, 0,   325, 327, 328, 329, 330, 326, 331, 332,  // 30..39
    333, 334, 335, 336, 337, 338, 339, 340, 341, 0,    // 40..49
};

// The form fields that stay editable after the monthly processing or the
// VAT closing.
bool EditableAfterClosing(int field) {
  return (field >= 3 && field <= 12) || (field >= 14 && field <= 16) || field == 20 || (field >= 22 && field <= 24) ||
         field == 31 || (field >= 38 && field <= 47);
}

void Protect(TReceivedInvoiceFieldStates& s, int field) {
  if (s[size_t(field)] == faEditable) s[size_t(field)] = faProtected;
}

}  // namespace

int KindAccessByteOfFormField(int formField) {
  return formField >= 0 && formField < kReceivedInvoiceFormFields ? kFormFieldByte[formField] : 0;
}

TReceivedInvoiceFieldStates ReceivedInvoiceFieldStates(const TReceivedInvoiceKind& kind,
                                                       const TReceivedInvoiceHeader& h) {
  TReceivedInvoiceFieldStates s{};
  for (int f = 0; f < kReceivedInvoiceFormFields; ++f) {
    const int b = kFormFieldByte[f];
    const uint8_t v = b != 0 ? kind.Access[size_t(b) - kKindAccessFirst] : uint8_t(faEditable);
    s[size_t(f)] = v > faHidden ? uint8_t(faEditable) : v;
  }
  s[28] = faProtected;
  // The names beside the codes are shown, never typed.
  for (int f : {2, 5, 14, 19}) Protect(s, f);
  // The amount to pay follows the amount in currency: shown, never typed.
  if (double(h.HODMENY) != 0) s[30] = faProtected;
  // The VAT-class overrides follow the invoice's own class: an invoice
  // without a kind (or whose class was changed in the form) has no other.
  switch (h.TYPFAKT) {
    case 3:
      Protect(s, 33);
      Protect(s, 35);
      break;
    case 0:
    case 8:
    case 10:
      for (int f = 33; f <= 37; ++f) Protect(s, f);
      break;
    default:
      if (h.PRIZNATDPH != 0) {
        s[37] = faEditable;
        Protect(s, 34);
        Protect(s, 36);
      }
  }
  if (h.DATUZ141 > 0 || h.UZAV_DPH != 0)
    for (int f = 0; f < kReceivedInvoiceFormFields; ++f)
      if (!EditableAfterClosing(f)) Protect(s, f);
  // The VAT period has a field of its own only with the home currency SKK.
  if (common::TrimText(common::PeriodSettings.homeCurrency) != "SKK") s[49] = faHidden;
  return s;
}

void SetReceivedInvoiceFieldState(ui::TEntryScreen& form, int field, uint8_t state) {
  if (ui::FieldByNumber(form, field) == nullptr) return;
  ui::SetFieldHidden(form, field, state == faHidden);
  ui::SetFieldProtection(form, field, state != faEditable);
}

void ApplyReceivedInvoiceFieldAccess(ui::TEntryScreen& form, const TReceivedInvoiceKind& kind,
                                     const TReceivedInvoiceHeader& h) {
  const TReceivedInvoiceFieldStates s = ReceivedInvoiceFieldStates(kind, h);
  for (int f = 0; f < kReceivedInvoiceFormFields; ++f) SetReceivedInvoiceFieldState(form, f, s[size_t(f)]);
  // The claim kind and the VAT period have no byte and stay editable
  // (unless the closing protects the period).
  ui::ComputeNavigation(form);
}

TReceivedInvoiceKind& CurrentReceivedInvoiceKind() {
  static TReceivedInvoiceKind k;
  return k;
}

std::string LoadReceivedInvoiceKind(std::string_view code) {
  TReceivedInvoiceKind& k = CurrentReceivedInvoiceKind();
  if (!ReadReceivedInvoiceKind(code, k)) return std::string(30, ' ');
  return codelists::Pad(k.Name.view(), 30);
}

// ---- The access screen ----------------------------------------------------------

int KindAccessByteOfScreenField(int screenField) {
  if (screenField >= 0 && screenField <= 27) return 295 + screenField;
  if (screenField == 28) return 294;
  if (screenField >= 29 && screenField <= 47) return 323 + (screenField - 29);
  return 0;
}

bool AccessFieldCannotBeHidden(int screenField) {
  switch (screenField) {
    case 0:
    case 1:
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
    case 13:
    case 17:
    case 18:
    case 20:
    case 22:
    case 23:
    case 30:
    case 32: return true;
    default: return false;
  }
}

namespace {

// The bytes that follow a changed byte: the supplier's bank details, the own
// bank code, the currency block, and the six groups tied by the form's
// meaning of the fields (not taxable → the four VAT fields, payment date →
// both payments, amount paid → payment date, related → cancelled invoice,
// checked by → cost centre and the two hand-over dates, date of entry →
// period).
struct TAccessGroup {
  int leader;
  int followers[6];
};
constexpr TAccessGroup kAccessGroups[] = {
    {301, {302, 303, 304, 305, 306, 308}},
    {312, {313}},
    {320, {321, 322, 323, 294}},
    {326, {327, 328, 329, 330}},
    {331, {332, 333}},
    {332, {331}},
    {334, {335}},
    {336, {337, 338, 339}},
    {340, {341}},
};

}  // namespace

void StepKindAccess(TReceivedInvoiceKind& kind, int screenField, int direction) {
  const int b = KindAccessByteOfScreenField(screenField);
  if (b == 0) return;
  uint8_t& v = KindAccess(kind, size_t(b));
  if (AccessFieldCannotBeHidden(screenField)) v = v == faEditable ? faProtected : faEditable;
  else if (direction >= 0) v = uint8_t((v + 1) % 3);
  else v = uint8_t((v + 2) % 3);
  for (const TAccessGroup& g : kAccessGroups)
    if (g.leader == b)
      for (int f : g.followers)
        if (f != 0) KindAccess(kind, size_t(f)) = v;
}

namespace {

std::string AccessText(uint8_t v) {
  if (v == faHidden) return "\xFA\xFA\xFA ";
  return ui::CheckBoxText(v == faEditable);
}

// Where each screen field stands: the places of the entry form's fields
// (row, column), the euro coefficient at its own place.
struct TAccessPlace {
  std::string_view prompt;
  int row, column;
};
TAccessPlace ScreenPlace(int screenField) {
  static const TAccessPlace kPlaces[48] = {
      {" Faktura ", 1, 12},
      {" Druh FA ", 2, 12},
      {"", 2, 16},
      {" Var.symbol ", 1, 54},
      {" Konst.symbol ", 2, 54},
      {"", 2, 59},
      {" Číslo účtu "_kam, 4, 17},
      {"/", 4, 34},
      {"/", 4, 39},
      {" Název "_kam, 5, 17},
      {" IČ "_kam, 6, 17},
      {" DIČ "_kam, 6, 26},
      {" Fyz .osoba ", 4, 62},
      {" SuAu ", 4, 72},
      {" Text SuAu ", 5, 43},
      {" Země "_kam, 6, 51},
      {" Objednávka "_kam, 6, 68},
      {" Číslo účtu "_kam, 8, 17},
      {"/", 8, 34},
      {"", 8, 39},
      {" Forma úhrady "_kam, 8, 76},
      {" Datum uskutečnění "_kam, 10, 23},
      {" Datum evidence ", 11, 23},
      {" Datum splatnosti ", 12, 23},
      {" Popis ", 13, 11},
      {" Dne ", 10, 44},
      {" Měna "_kam, 11, 44},
      {" Kurz měny "_kam, 10, 68},
      {" Koef.EURo ", 11, 68},
      {" Hodnota ", 12, 60},
      {" Částka k úhradě "_kam, 14, 21},
      {" Typ ", 15, 12},
      {" Bez odpočtu "_kam, 20, 21},
      {" Snížený základ "_kam, 16, 21},
      {" Snížená daň "_kam, 17, 21},
      {" Základní základ "_kam, 18, 21},
      {" Základní daň "_kam, 19, 21},
      {" Dne ", 14, 43},
      {" Úhrada v Kč "_kam, 14, 60},
      {" Úhrada v cizí měně "_kam, 15, 60},
      {" Odkaz na ", 17, 46},
      {" Storno k FA ", 17, 69},
      {" Ověřil (a) "_kam, 18, 49},
      {" Středisko "_kam, 18, 69},
      {" Předáno "_kam, 19, 49},
      {" Vráceno "_kam, 19, 69},
      {" Evidováno "_kam, 20, 49},
      {" Období "_kam, 20, 69},
  };
  return kPlaces[screenField];
}

bool DrawnProtected(int screenField) {
  return screenField == 2 || screenField == 5 || screenField == 19 || screenField == 28;
}

}  // namespace

void DrawReceivedInvoiceFrame(const ui::TEntryScreen& s, const ui::TDialogColors& colours,
                              const TReceivedInvoiceKind& kind) {
  const uint8_t colour = colours[0];
  const int left = s.windowLeft, top = s.windowTop, width = s.windowRight - s.windowLeft + 1;
  // A line from column from to column to of the window; a line reaching a
  // side of the frame joins it.
  auto line = [&](int row, int from, int to, int captionAt, std::string_view caption, uint8_t captionColour) {
    const int y = top + row;
    for (int c = from; c <= to; ++c) platform::FastWrite(left + c, y, "\xC4", colour);
    auto join = [y, colour](int x, char doubleJoin, char singleJoin) {
      const uint8_t frame = platform::GetCell(x, y).ch;
      if (frame == 0xBA) platform::FastWrite(x, y, std::string(1, doubleJoin), colour);
      else if (frame == 0xB3) platform::FastWrite(x, y, std::string(1, singleJoin), colour);
    };
    if (from == 1) join(left, '\xC7', '\xC3');
    if (to == width) join(left + width + 1, '\xB6', '\xB4');
    platform::FastWrite(left + captionAt, y, std::string(caption), captionColour);
  };
  uint8_t vatColour = colour;
  const uint8_t vatClass = kind.Access[size_t(KindAccessByteOfFormField(32)) - kKindAccessFirst];
  if (vatClass == faProtected) vatColour = ui::EntryColorsFromDialog(colours).protectedPrompt;
  else if (vatClass == faHidden) vatColour = uint8_t(((colour >> 4) & 0x07) * 17);
  line(3, 1, width, 2, " D o d a v a t e l "_kam, colour);
  line(7, 1, width, 2, " O d b ě r a t e l "_kam, colour);
  line(9, 1, width, 37, " Cizí měna "_kam, colour);
  line(13, 36, width, 37, " Úhrada faktury "_kam, colour);
  line(15, 1, 5, 1, " DPH ", vatColour);
  platform::FastWrite(left + 11, top + 15, "\xC4", colour);
  platform::FastWrite(left + 36, top + 15, "\xC4", colour);
}

bool EditReceivedInvoiceKindAccess(TReceivedInvoiceKind& kind) {
  TReceivedInvoiceKind work = kind;
  const bool vatPayer = shell::UnitIsVatPayer();
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  auto setup = [&work, vatPayer](ui::TEntryScreen& s, void*, int& column, int& row) {
    for (int n = 0; n < 48; ++n) {
      const TAccessPlace p = ScreenPlace(n);
      const std::string prompt(p.prompt);
      const int promptColumn = std::max(1, p.column - int(prompt.size()));
      ui::AddCustomField(
          s, prompt, p.row, promptColumn, "XXXX", p.row, p.column, 0, 1,
          [&work](void*, int field, int step, std::string& text) {
            if (step != 0) StepKindAccess(work, field, step);
            text = AccessText(KindAccess(work, size_t(KindAccessByteOfScreenField(field))));
          },
          &KindAccess(work, size_t(KindAccessByteOfScreenField(n))));
      if (DrawnProtected(n)) ui::SetFieldProtection(s, n, true);
      const int b = KindAccessByteOfScreenField(n);
      if (!vatPayer && b >= 325 && b <= 330) ui::SetFieldProtection(s, n, true);
    }
    s.preEdit = [](ui::TEntryScreen&) { MessageLineHook(std::string("Změna přístupu mezerníkem ..."_kam)); };
    // The frame of the form, its " DPH " caption by the VAT class's access.
    s.afterDraw = [&work](ui::TEntryScreen& sc) { DrawReceivedInvoiceFrame(sc, ui::ColorSets().DialogColors, work); };
    // Related bytes change with a field: every mark is drawn anew.
    s.postEdit = [&work](ui::TEntryScreen& sc) {
      for (int n = 0; n < 48; ++n)
        if (sc.current == nullptr || n != sc.current->number) ui::RedrawField(sc, n);
      DrawReceivedInvoiceFrame(sc, ui::ColorSets().DialogColors, work);
    };
    column = 30;
    row = 22;
  };
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 80, 25, " Přístup k položkám faktury "_kam);
  MessageLineHook("");
  if (accepted) std::memcpy(kind.Access, work.Access, sizeof kind.Access);
  return accepted;
}

}  // namespace orb::invoices
