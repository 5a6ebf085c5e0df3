// The parcels of the land register: the kind's pick list and check, and the
// parcels of one inventory number edited in their list.
#include "assets/screens/asset_code_list_screens.h"

#include <array>
#include <cstring>

#include "assets/screens/depreciation_screens.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/stock_list_screens.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "assets/screens/asset_code_list_form.h"

namespace orb::assets {

using codelists::Cut;
using namespace code_list_form;

// The menu counts its rows from 1 and answers 0 when it is left, so a kind is its row less one:
// kind 2 starts on row 3, and choosing row 3 gives 2 back. A kind outside 0 .. 3 starts on row 1.
// The argument is written only after a choice.
bool PickLandParcelKind(uint8_t& kind) {
  std::vector<std::string> items;
  for (uint8_t k = 0; k < 4; ++k) items.push_back("  " + std::to_string(k) + ". " + LandParcelKindText(k));
  const int chosen = codelists::ChooseFromMenu(20, 8, " Výběr "_kam, items, kind < 4 ? kind + 1 : 1);
  if (chosen == 0) return false;
  kind = uint8_t(chosen - 1);
  return true;
}

// The 4 is the count of kinds and has to agree with the loop in PickLandParcelKind.
bool ValidateLandParcelKind(ui::TEntryField& field, uint8_t& code, std::string&) {
  return ValidateByPickList(field, code, 4, PickLandParcelKind);
}

void EditLandParcel(std::string_view inventoryNumber) {
  TAssetListState& s = L(Id::LandRegister);
  if (!IsAssetListOpen(Id::LandRegister)) return;
  int32_t number = 0;
  const bool existing = ReadLandParcel(inventoryNumber, &number);
  // The record as read is kept before the form can change it; a new parcel has no such state to
  // keep.
  if (existing) std::memcpy(s.Saved.data(), s.Current(), kLandParcelRecordLength);
  TLandParcel& p = s.As<TLandParcel>();
  // Only the texts need working copies. The kind and the area are bound to the record itself, so
  // the store below does not carry them over.
  struct {
    std::string inv, cisep, d1, d2, lv, kindText;
  } v{p.INVCISEP.str(), p.CISEP.str(), p.CISEPD1.str(), p.CISEPD2.str(), p.LV.str(), LandParcelKindText(p.TYPEP)};
  // Copies the texts into the record, normalises it and reads it back, so that the form shows the
  // normalised values. It runs from the completion of the fields and once more after the editing
  // ends.
  auto store = [&] {
    p.INVCISEP = Cut(v.inv, 8);
    p.CISEP = Cut(v.cisep, 6);
    p.CISEPD1 = Cut(v.d1, 2);
    p.CISEPD2 = Cut(v.d2, 2);
    p.LV = Cut(v.lv, 6);
    NormalizeLandParcel(p);
    v = {p.INVCISEP.str(), p.CISEP.str(), p.CISEPD1.str(), p.CISEPD2.str(), p.LV.str(), LandParcelKindText(p.TYPEP)};
  };
  const ui::TDialogColors& colours = ui::ColorSets().DialogColors;
  ui::TWindow* w =
      ui::MakeWindow(1, 15, 80, 23, true, true, true, colours[0], colours[1], colours[2], " Evidence pozemku ");
  // Without a window nothing has been edited yet, so the parcel is not stored and the last command
  // stays as it was.
  if (w == nullptr) return;
  ui::DisplayWindow(w);
  StatusLineHook("F2-Uložit ESC-Únik"_kam);
  ui::TEntryScreen sc;
  ui::PrepareDialogEntryScreen(sc, colours, w->Inner());
  ui::SetDefaultRequired(true);
  ui::AddStringField(sc, "Inventární číslo  : "_kam, 2, 15, "99999999", 2, 35, 8, 0, nullptr, v.inv);
  ui::AddByteField(sc, "Typ pozemku       : "_kam, 3, 15, "9", 3, 35, 0, 0, 255, p.TYPEP);
  sc.last->validate = ValidateLandParcelKind;
  ui::AddStringField(sc, "", 3, 37, std::string(35, 'X'), 3, 37, 35, 0, nullptr, v.kindText);
  ui::AddStringField(sc, "Číslo pozemku     : "_kam, 4, 15, "999999", 4, 35, 6, 0, nullptr, v.cisep);
  ui::AddStringField(sc, "/", 4, 41, "99", 4, 42, 2, 0, nullptr, v.d1);
  ui::AddStringField(sc, "/", 4, 44, "99", 4, 45, 2, 0, nullptr, v.d2);
  ui::AddStringField(sc, "List vlatníka     : "_kam, 5, 15, "999999", 5, 35, 6, 0, nullptr, v.lv);
  ui::AddRealField(sc, "Výměra            : "_kam, 6, 15, std::string(13, '9'), 6, 35, 0, 0, 0, 0, p.VYMERA);
  ui::SetDefaultRequired(false);
  // Fields are numbered from 0 in the order they were added: 0 is the inventory number and 2 the
  // name of the kind, both only shown. A field inserted above would shift these numbers and the
  // hints below.
  ui::SetFieldProtection(sc, 0, true);
  ui::SetFieldProtection(sc, 2, true);
  // The procedures refer to locals of this function, so the screen must not outlive it.
  sc.preEdit = [&v, &p](ui::TEntryScreen& e) {
    static constexpr std::string_view kHints[9] = {"Inventární číslo - vazba na matriční soubor"_kam,
                                                   "Typ pozemku",
                                                   "",
                                                   "Číslo parcely"_kam,
                                                   "Číslo parcely - podlomení"_kam,
                                                   "Parcelní díl"_kam,
                                                   "List vlastníka"_kam,
                                                   "Výměra pozemku (m2)"_kam,
                                                   ""};
    // The name follows the kind byte, which may have changed in the field just left.
    v.kindText = LandParcelKindText(p.TYPEP);
    if (e.current != nullptr && e.current->number < 9) Hint(e, kHints[e.current->number]);
  };
  sc.postEdit = [&store](ui::TEntryScreen& e) { codelists::CompleteListField(e, store); };
  ui::EditEntryScreen(sc, 1, false);
  // Brings the texts into the record however the editing ended, before StoreLandParcel uses it.
  store();
  ui::DisposeEntryScreen(sc);
  ui::DisposeWindow(w);
  MessageLineHook("");
  StoreLandParcel(existing, number);
  // The calling form goes on as after Enter on its button, whichever key
  // ended the window (its F2 or Esc are not the form's).
  ui::LastEntryCommand() = ui::ecEnter;
}

}  // namespace orb::assets
