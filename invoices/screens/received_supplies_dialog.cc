// The dialog "Přijatá plnění" over the rules of received_supplies.cc.
#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/screens/received_supplies_dialog.h"

#include "invoices/core/document_vat_services.h"
#include "invoices/core/received_invoice_vat.h"
#include "invoices/core/received_supplies.h"
#include "invoices/core/vat_settings.h"
#include "partners/core/countries.h"
#include "partners/screens/countries_list.h"
#include "base/stand_ins.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "records/shell/install_record.h"
#include "common/enum_names.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"

namespace orb::invoices {

namespace {

// The numbers are the order in which the setup of EditReceivedSupplies adds the fields. A field
// added, removed or moved there shifts the later ones, and the hints, the protection and the rules
// after an edit would then act on the wrong field.
enum : int {
  sfCountry = 0,
  sfSubject = 1,
  sfClass = 2,
  sfTotal = 3,
  sfDeclare = 4,
  sfNonTaxable = 5,
  sfDocument = 6,
  sfFirstAmount = 7,
  sfLastAmount = 18
};
// The fill command of the keypad's "+" while the dialog runs, and F6.
constexpr uint8_t kFillCommand = kFillKeyCommand, kMoveCommand = 42;
constexpr const char* kAmountPicture = "###,###,###.##";

// The amount of a field 7..18: per group the reduced base and VAT, then the
// basic base and VAT.
void AmountOfField(int field, int& group, int& amount) {
  // Field 12, for example, gives i = 5, so group 1 and kAmounts[1], the reduced VAT. The order of
  // kAmounts has to match the order in which the setup adds the four amounts of a group.
  const int i = field - sfFirstAmount;
  group = i / 4;
  static constexpr int kAmounts[4] = {gaReducedBase, gaReducedVat, gaBasicBase, gaBasicVat};
  amount = kAmounts[i % 4];
}

// Built from three parts: base or tax, the rate, and the claim group. The group indexes kGroups
// unchecked, so the field must be one of the amounts 7 to 18; FieldHint tests that before it
// calls.
std::string AmountHint(int field) {
  int group = 0, amount = 0;
  AmountOfField(field, group, amount);
  std::string t(amount == gaReducedBase || amount == gaBasicBase ? "Základ daně"_kam : "Daň"_kam);
  t += amount == gaReducedBase || amount == gaReducedVat ? ", snížená sazba"_kam : ", základní sazba"_kam;
  static constexpr std::string_view kGroups[3] = {", s nárokem na odpočet"_kam, ", bez nároku na odpočet"_kam,
                                                  ", koeficient"};
  return t + std::string(kGroups[group]);
}

// A number outside the dialog's fields, such as the -1 passed when there is no current field,
// gives an empty hint.
std::string FieldHint(int n) {
  static constexpr std::string_view kHints[7] = {
      "Kód země dodavatele"_kam,
      "Typ dodavatele - změna mezerníkem"_kam,
      "Typ DPH - změna mezerníkem"_kam,
      "Celková hodnota"_kam,
      "Povinnost přiznat daň na vstupu (plnění je bez daně - daň se musí vypočítat)"_kam,
      "Není zdanitelné plnění"_kam,
      "Typ dokladu - změna mezerníkem"_kam};
  if (n >= 0 && n < 7) return std::string(kHints[n]);
  if (n >= sfFirstAmount && n <= sfLastAmount) return AmountHint(n);
  return std::string();
}

// What the entry fields edit directly. The country and the check box are edited as a string and a
// bool, so they are held beside the data: postEdit copies them into the data before the rules run
// and back afterwards, because a rule may have changed them.
struct TDialogWork {
  TReceivedSuppliesData* d = nullptr;
  std::string country;
  bool declare = false;
};

// Applied both before and after the edit of a field, because the protection is worked out from the
// data and one entry can lock or release other fields. The twelve amounts share two flags, one for
// the bases and one for the VAT amounts.
void Protect(ui::TEntryScreen& s, const TReceivedSuppliesData& d) {
  const TSuppliesProtection p = SuppliesProtection(d);
  ui::ChangeFieldProtection(s, sfCountry, p.subject);
  ui::ChangeFieldProtection(s, sfSubject, p.subject);
  ui::ChangeFieldProtection(s, sfTotal, p.total);
  ui::ChangeFieldProtection(s, sfDeclare, p.declare);
  ui::ChangeFieldProtection(s, sfClass, p.classAndDocument);
  ui::ChangeFieldProtection(s, sfDocument, p.classAndDocument);
  for (int f = sfFirstAmount; f <= sfLastAmount; ++f) {
    int group = 0, amount = 0;
    AmountOfField(f, group, amount);
    ui::ChangeFieldProtection(s, f, amount == gaReducedBase || amount == gaBasicBase ? p.bases : p.vat);
  }
}

// The remainder beside the total, the heading of the amounts' columns and
// the sums of the bases and of the VAT amounts under the blocks, each
// under its column.
void DrawSums(const ui::TEntryScreen& s, const TReceivedSuppliesData& d) {
  // Sums both rates over the groups of the claim; the non-taxable amount is not part of either
  // sum.
  double bases = 0, vat = 0;
  for (const auto& g : d.Groups) {
    bases += double(g[gaReducedBase]) + double(g[gaBasicBase]);
    vat += double(g[gaReducedVat]) + double(g[gaBasicVat]);
  }
  const uint8_t a = s.promptColor;
  auto text = [&](int col, int row, const std::string& t) {
    platform::FastWrite(s.windowLeft + col, s.windowTop + row, t, a);
  };
  // These texts are not entry fields, so redrawing the screen does not renew them. The function
  // has to be called again whenever an amount may have changed.
  text(37, 2, common::FormatNumberPicture(kAmountPicture, SuppliesRemainder(d)));
  text(25, 4, std::string("Základ daně              Daň"_kam));
  text(23, 11, common::FormatNumberPicture(kAmountPicture, bases));
  text(39, 11, common::FormatNumberPicture(kAmountPicture, vat));
}

}  // namespace

// The key table is kept before "+" is bound, so the destructor can put back the earlier meaning of
// the key. The whole table is restored, which also drops any other binding made while the scope
// lives.
TFillKeyScope::TFillKeyScope() : kept_(ui::EntryKeyTable().bytes) {
  ui::BindEntryKey(kFillKeyCommand, 1, platform::kKeyGreyPlus, 0);
}
TFillKeyScope::~TFillKeyScope() { ui::EntryKeyTable().bytes = kept_; }

// The dialog edits a copy. The caller's data changes, and true is returned, only when the dialog
// is accepted and the data is not read-only, so a caller can take true as the sign to write back.
bool EditReceivedSupplies(TReceivedSuppliesData& data) {
  TReceivedSuppliesData work = data;
  TDialogWork w;
  w.d = &work;
  w.country = work.Country.str();
  w.declare = work.DeclareOnInput != 0;
  const bool vatPayer = shell::UnitIsVatPayer();
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Uložit"_kam, 1);
  ui::AddButton(bar, count, "Upravit", 2);
  // The number 100 is what the button hook in the setup tests for; the two have to stay equal.
  ui::AddButton(bar, count, "Nastavení DPH"_kam, 100);
  ui::AddButton(bar, count, "Zpět"_kam, 3);
  // The keypad's "+" fills an amount while the dialog runs.
  const TFillKeyScope fillKey;
  // The handlers set here hold w by reference, and the fields point into the work copy, so both
  // must outlive RunDialog; as locals of this function they do.
  auto setup = [&w, vatPayer](ui::TEntryScreen& s, void*, int& column, int& row) {
    TReceivedSuppliesData& d = *w.d;
    ui::AddStringField(s, "Země :"_kam, 1, 2, "!!", 1, 9, 2, 0, partners::PickCountry, w.country);
    ui::AddCustomField(
        s, "Subjekt :", 1, 14, std::string(17, 'X'), 1, 24, 0, 1,
        [](void* v, int, int step, std::string& t) {
          t = std::string(common::CycleVatPayerKind(*static_cast<uint8_t*>(v), step));
        },
        &d.SubjectKind);
    // The class beside the total and the remainder, the document kind
    // beside the non-taxable amount; the check box, which the row of the
    // total has no room for, at the end of the first row.
    ui::AddCustomField(
        s, "", 2, 52, std::string(24, 'X'), 2, 52, 0, 1,
        [](void* v, int, int step, std::string& t) { t = StepSupplyClass(*static_cast<uint8_t*>(v), step); },
        &d.VatClass);
    ui::AddRealField(s, "Celková částka     :"_kam, 2, 2, kAmountPicture, 2, 23, 0, -1e10, 1e10, 2, d.Total);
    int boxColumn = 46, boxRow = 1;
    ui::AddCheckBoxAfterPrompt(s, "Přiznat DPH na vstupu : "_kam, boxColumn, boxRow, w.declare);
    ui::AddRealField(s, "Není zdanit.plnění :"_kam, 3, 2, kAmountPicture, 3, 23, 0, -1e10, 1e10, 2, d.NonTaxable);
    ui::AddCustomField(
        s, "Doklad: ", 3, 52, std::string(16, 'X'), 3, 60, 0, 1,
        [](void* v, int, int step, std::string& t) {
          t = std::string(common::CycleTaxDocumentKind(*static_cast<uint8_t*>(v), step));
        },
        &d.DocumentKind);
    static constexpr std::string_view kHeads[3] = {"Plný nárok     "_kam, "Bez nároku     "_kam, "Krácený nárok  "_kam};
    // Each group takes two rows, the reduced rate above the basic one: group 1 has rows 7 and 8.
    // Base and VAT are added in turn, so its reduced base becomes field 11, which AmountOfField
    // resolves to group 1, amount 0.
    for (int g = 0; g < 3; ++g) {
      for (int r = 0; r < 2; ++r) {
        const int line = 5 + g * 2 + r;
        const std::string rate = r == 0 ? FormatReducedVatRate() : FormatBasicVatRate();
        const std::string prompt = std::string(kHeads[g]) + rate + " :";
        ui::AddRealField(s, r == 0 ? prompt : std::string(15, ' ') + rate + " :", line, 2, kAmountPicture, line, 23, 0,
                         -1e10, 1e10, 2, d.Groups[g][r == 0 ? gaReducedBase : gaBasicBase]);
        ui::AddRealField(s, "", line, 39, kAmountPicture, line, 39, 0, -1e10, 1e10, 2,
                         d.Groups[g][r == 0 ? gaReducedVat : gaBasicVat]);
      }
    }
    s.preEdit = [&w](ui::TEntryScreen& sc) {
      Protect(sc, *w.d);
      MessageLineHook(FieldHint(sc.current != nullptr ? sc.current->number : -1));
      DrawSums(sc, *w.d);
    };
    s.postEdit = [&w, vatPayer](ui::TEntryScreen& sc) {
      TReceivedSuppliesData& dd = *w.d;
      const int n = sc.current != nullptr ? sc.current->number : -1;
      const uint8_t cmd = ui::LastEntryCommand();
      // Copied first, because the rules below read the country and the declaration from the data
      // and not from the edited values.
      dd.Country = w.country;
      dd.DeclareOnInput = w.declare ? 1 : 0;
      // The declaration cannot stay ticked while the subject is protected or before the accession;
      // the copy back further down clears the check box as well.
      if (dd.SubjectProtected != 0 || !ReceivedSuppliesState().AfterEuAccession) dd.DeclareOnInput = 0;
      if (dd.ReadOnly == 0) {
        // The move between claim groups replaces the rules for this step: neither the
        // recalculation of an amount nor AfterSuppliesField runs after it.
        if (cmd == kMoveCommand) {
          MoveSuppliesClaimGroups(dd);
        } else {
          // The allowed classes depend on the country and the subject kind, so they are set anew
          // when either field is left, before AfterSuppliesField runs on the data.
          if (n == sfCountry || n == sfSubject) SetAllowedSupplyClasses(dd.Country.view(), dd.SubjectKind);
          bool changed = ui::CurrentFieldChanged(sc);
          if (n >= sfFirstAmount && n <= sfLastAmount) {
            int group = 0, amount = 0;
            AmountOfField(n, group, amount);
            // A successful fill counts as a change even though nothing was typed, so the amounts
            // that depend on the field are recalculated too.
            if (cmd == kFillCommand && FillSuppliesAmount(dd, group, amount)) changed = true;
            // Passing through an amount without changing it does not start the recalculation, so
            // values entered earlier in the related fields are kept.
            if (changed) AfterSuppliesAmountChanged(dd, group, amount);
          }
          // Runs after each edit step other than the move, whether or not the field changed.
          AfterSuppliesField(dd, vatPayer);
        }
      }
      // The edited copies have to be refreshed before the screen is redrawn, since the fields show
      // them and not the data. The protection is renewed from the same final data, and the sums
      // are written last, over the redrawn screen.
      w.declare = dd.DeclareOnInput != 0;
      w.country = dd.Country.str();
      Protect(sc, dd);
      ui::DrawEntryScreen(sc);
      DrawSums(sc, dd);
    };
    // "Nastavení DPH": the dialog of the VAT switches and rates.
    ui::DialogState().DialogButtonHook = [](ui::TEntryScreen& sc, uint8_t command, int&) {
      // Commands of the other buttons pass through untouched. After the settings dialog the screen
      // is drawn again, as that dialog may have covered it.
      if (command != 100) return;
      VatSettingsDialogHook();
      ui::DrawEntryScreen(sc);
    };
    column = 10;
    row = 13;
    // The dialog's keys, with F6 that moves the amounts between the claim
    // groups.
    ui::ShowKeyHints(
        "\x01"
        "F2\x01,\x02 Ctrl+Enter\x02-Hotovo \x01"
        "F6\x02-Přesun DPH \x01"
        "ESC\x02-Únik"_kam);
  };
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 76, 16, " Přijatá plnění "_kam);
  MessageLineHook("");
  if (accepted && work.ReadOnly == 0) data = work;
  return accepted && work.ReadOnly == 0;
}

// The document's table is converted to the dialog's form and back; w is not written when the
// dialog is cancelled or the data is read-only.
bool EditDocumentReceivedSupplies(ledger::TReceivedSuppliesWork& w) {
  TReceivedSuppliesData d = SuppliesDataFromDocument(w);
  if (!EditReceivedSupplies(d)) return false;
  SuppliesDataToDocument(d, w);
  return true;
}

void InstallDocumentSuppliesDialog() {
  ledger::DocumentServices.EditReceivedSupplies.Set(EditDocumentReceivedSupplies);
}

// Makes the same round trip with the header. When the converted data is read-only, the result is
// false even if the dialog was confirmed, and h stays as it was.
bool EditReceivedInvoiceVatClassification(TReceivedInvoiceHeader& h) {
  TReceivedSuppliesData d = ReceivedSuppliesFromHeader(h);
  if (!EditReceivedSupplies(d)) return false;
  ReceivedSuppliesToHeader(d, h);
  return true;
}

}  // namespace orb::invoices
