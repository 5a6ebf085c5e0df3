/*
 * Lets the user change the operating settings of the stock in one dialog. StockSettingsDialog
 * takes a working copy from the installation record, binds the fields to it and stores it only
 * after OK. The field numbers tie the parts together: they follow the order in which the fields
 * are added, and the hints, the protection and the redraw go by them. Before a field is edited, a
 * screen hook draws the frames, the hint and the mask help; after it, another hook removes the
 * help and works out the item length again.
 */
#include "stock/screens/stock_settings_dialog.h"

#include <memory>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/movement_kinds.h"
#include "common/number_text.h"
#include "recfile/open_close.h"
#include "records/shell/command_line.h"
#include "records/shell/install_record.h"
#include "records/stock/item_numbers.h"
#include "records/stock/stock_item.h"
#include "ui/entry/dialog_frames.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace orb::stock {

namespace {

// The fields, numbered as they are added.
enum : int {
  // A field added, removed or moved in the dialog's setup needs the same change here. The four
  // issues come first, each as a check box and its kind, which takes 0 to 7, so fBan is 8.
  // fMinStock must stay the last one, because the redraw loop ends with it.
  fDodl = 0,
  fDodlKind,
  fFakt,
  fFaktKind,
  fProd,
  fProdKind,
  fObje,
  fObjeKind,
  fBan,
  fStation,
  fNameWidth,
  fMask,
  fItemLength,
  fLineType,
  fAutoPrice,
  fMarkup,
  fLeft,
  fRight,
  fFill,
  fOpening,
  fMinMargin,
  fMinMarginValue,
  fMaxMargin,
  fMaxMarginValue,
  fMarginMethod,
  fStoreFilter,
  fRepeatUnits,
  fMinStock,
};

// The data the fields and the screen hooks work on; both keep references into it, so it must live
// until RunDialog has returned. The markup and the two margins are edited as TReal48 copies and go
// back into s after OK, while itemLength only shows what follows from the mask.
struct TDialogWork {
  TStockSettings s;
  std::string stationText, nameWidthText;
  uint8_t itemLength = 0, maskLength = 0;
  TReal48 markup, minMargin, maxMargin;
  ui::TWindow* maskHelp = nullptr;
};

const ui::TDialogFrame kFrames[] = {
    {3, 1, 34, 8, " Automatický výdej "_kam},
    {3, 13, 33, 15, " Maska pro číslo položky "_kam},
    {37, 1, 69, 4, " Úprava prodejní ceny "_kam},
    {37, 5, 69, 8, " Doplnění čísla položky "_kam},
};

void DrawFrames(const ui::TEntryScreen& s) {
  ui::DrawDialogFrames(s, kFrames);
  ui::WriteInWindow(5, 2, "Druhem pohybu .......... [DP]", ui::ColorSets().DialogColors[0]);
}

// Called before each editing of the mask field, so a window that is already open is kept. When the
// window cannot be made, the dialog goes on without the help.
void OpenMaskHelp(TDialogWork& w, const ui::TEntryScreen& s) {
  if (w.maskHelp != nullptr) return;
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  // The position is relative to the dialog. The window takes 33 columns and 10 rows, which leaves
  // the 8 lines of text inside the border.
  const int left = s.windowLeft + 42, top = s.windowTop + 8;
  w.maskHelp = ui::MakeWindow(left, top, left + 32, top + 9, true, true, true, c[0], c[0], c[0], " Výběr znaků "_kam);
  if (w.maskHelp == nullptr) return;
  const ui::TWindowArea area{s.windowLeft + 1, s.windowTop + 1, s.windowRight + 1, s.windowBottom + 1};
  ui::DisplayWindow(w.maskHelp);
  const std::string_view lines[] = {"[X] libovolný znak"_kam,
                                    "[!] lib.znak, konverze na velká"_kam,
                                    "[L] lib.znak, konverze na malá"_kam,
                                    "[a] pouze písmena"_kam,
                                    "[A] písmena, konverze na velká"_kam,
                                    "[l] písmena, konverze na malá "_kam,
                                    "[9] pouze číslice a mezera    "_kam,
                                    "[#] číslice a pomlčka"_kam};
  int row = 1;
  for (std::string_view l : lines) ui::WriteInWindow(1, row++, l, c[0]);
  // The help is the current window after it is displayed; the dialog's area is set back so that
  // the following fields and frames are drawn in the dialog.
  ui::SetCurrentWindow(area);
}

// Does nothing without an open help window, so it can be called after every field and once more
// after the dialog.
void CloseMaskHelp(TDialogWork& w) {
  if (w.maskHelp == nullptr) return;
  ui::DisposeWindow(w.maskHelp);
}

}  // namespace

// Fields without a text of their own, such as fItemLength and the two margin values, give an empty
// hint, and so does -1, which stands for no current field.
std::string_view StockSettingsFieldHint(int field) {
  switch (field) {
    case fDodl:
    case fFakt:
    case fProd:
    case fObje: return "Uložením dokoladu se současně vytvoří i pohyb zásob"_kam;
    case fDodlKind:
    case fFaktKind:
    case fProdKind:
    case fObjeKind: return "Druh pohybu pro automatický pohyb zásob"_kam;
    case fBan: return "Při přímém odpisu ze stavu zásob nepovolí opravu faktury (dokladu, dod.listu)"_kam;
    case fStation: return "Číslo stanice 1..99 , 0 - centrála"_kam;
    case fNameWidth: return "Délka názvu skladové položky, v rozsahu od <10> do <35> znaků."_kam;
    case fMask: return "Maska pro zobrazení čísla skladové položky"_kam;
    case fLineType: return "Typ zobrazení seznamu skladových položek : {1} účetní, {2} obchodní ..."_kam;
    case fAutoPrice: return "Automaticky upravuje prodejní cenu z ceny nákupní ?"_kam;
    case fMarkup: return "Pokud je <> 0, přenáší se do položky obch. přirážka"_kam;
    case fLeft: return "Doplnit číslo skladové položky zleva ?"_kam;
    case fRight: return "Doplnit číslo skladové položky zprava ?"_kam;
    case fFill: return "Znak pro vyplnění - nula nebo mezera"_kam;
    case fOpening: return "Povolit opravu počátečního stavu položek skladu ?"_kam;
    case fMinMargin: return "Při fakturaci program hlídá minimální marži, upozorní obsluhu"_kam;
    case fMaxMargin: return "Při fakturaci program hlídá maximální marži, upozorní obsluhu"_kam;
    // With a purchase price of 80 and a sale price of 100, method 1 gives (100 - 80) / 80 * 100 =
    // 25 and method 2 gives 100 - (80 / 100) * 100 = 20.
    case fMarginMethod: return "{1}((ProdejCena-NákupCena)/NákupCena)*100  {2}100-((NákupCena/ProdejCena)*100)"_kam;
    case fStoreFilter: return "Filtrovat podle skladů?"_kam;
    case fMinStock: return "Hlídat minimální stav"_kam;
    default: return {};
  }
}

// True means that the code may stay in the field. The warning is shown from here, so the caller
// only has to reject the entry.
bool CheckAutomaticIssueKind(std::string_view code) {
  codelists::TMovementKindRecord kind{};
  // An issue without a kind is allowed, and a code that is not found in the register passes as
  // well; only a kind that was found can be refused.
  if (common::IsBlankOrZero(code) || !codelists::FindMovementKind(code, kind)) return true;
  if (kind.TypPohybu == 2) return true;
  WarningHook(BoxedLineHook("[" + kind.CisDrPoh.str() + "]-" + common::TrimText(kind.NazDrPoh.view())) +
              std::string("Požadovaný typ pohybu: <"_kam) + '\x01' + codelists::MovementTypeText(2) + '\x01' + ">~" +
              std::string("Použitý typ pohybu   : <"_kam) + '\x01' + codelists::MovementTypeText(kind.TypPohybu) +
              '\x01' + ">~" + std::string("Vyberte jiný druh pohybu."_kam));
  return false;
}

// After Back or Esc the installation record is untouched. After OK the order matters: the edited
// copies go into w.s first, then w.s into the record, and the files are saved last.
bool StockSettingsDialog() {
  auto work = std::make_unique<TDialogWork>();
  TDialogWork& w = *work;
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  w.s = StockSettingsOf(ins);
  w.itemLength = w.s.XLenSklPol;
  w.maskLength = w.s.LenMaskSklPol;
  w.markup = w.s.SaleMarkup;
  w.minMargin = w.s.InsMinMarze;
  w.maxMargin = w.s.MaxMargin;
  // Only whether the file holds any item: then the mask and the completion
  // may not change (unless /Z).
  bool hasItems = false;
  {
    // The item file may already be in use by the caller, so it is closed again only when it was
    // opened here.
    const bool wasOpen = StockItemFileIsOpen();
    if (!wasOpen) OpenStockItemFile();
    hasItems = recfile::UsedRecordCount(StockItems().File) > 0;
    if (!wasOpen) CloseStockItemFile();
  }
  const bool maskLocked = hasItems && !shell::StartOptions().StockNameLengthChangeable;

  // The message stays empty because CheckAutomaticIssueKind has already warned the user; the false
  // result alone rejects the entry.
  auto kindCheck = [](ui::TEntryField& f, uint8_t& code, std::string& message) {
    message.clear();
    if (CheckAutomaticIssueKind(common::TrimText(f.text))) return true;
    code = 0;
    return false;
  };
  auto maskCheck = [&w](ui::TEntryField& f, uint8_t& code, std::string& message) {
    std::string mask = f.text;
    message.clear();
    if (CheckStockItemMask(mask, w.itemLength, w.maskLength)) return true;
    code = 10;
    return false;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    struct TIssue {
      std::string_view label;
      bool& on;
      std::string& kind;
    };
    // The references lead into w.s, so the fields stay bound to the working copy when this array
    // ends with the setup.
    const TIssue issues[] = {{"Dodacím listem"_kam, w.s.DodacimListem, w.s.aDP_Dodl},
                             {"Vystavenou fakturou", w.s.VystavenouFakturou, w.s.aDP_Fakt},
                             {"Prodejním dokladem"_kam, w.s.OdpisProdejnou, w.s.aDP_Prod},
                             {"Realizací objednávky"_kam, w.s.OdpisObjednavkou, w.s.aDP_Obje}};
    int r = 3;
    for (const TIssue& i : issues) {
      // The check box takes its position by reference, so it gets copies; r alone sets the row, 3
      // to 6 for the four issues, and keeps the kind beside its box.
      int c = 5, rr = r;
      ui::AddCheckBoxField(s, i.label, c, rr, i.on);
      ui::AddStringField(s, "", r, 31, "99", r, 32, 2, 0, kindCheck, i.kind);
      ++r;
    }
    {
      int c = 5, rr = 7;
      ui::AddCheckBoxField(s, "Zákaz opravy dokladu"_kam, c, rr, w.s.ZakazOpravyDZ);
    }
    ui::AddByteField(s, "Číslo stanice"_kam, 10, 5, "99", 10, 30, 0, 0, 99, w.s.InsStanice);
    ui::AddByteField(s, "Délka názvu položky"_kam, 11, 5, "99", 11, 30, 0, 10, 35, w.s.ItemNameWidth);
    ui::AddStringField(s, "", 14, 5, std::string(20, 'X'), 14, 6, 20, 0, maskCheck, w.s.MaskaSklPol);
    // For display only: the field is protected below and its value is worked out from the mask
    // after each edit.
    ui::AddByteField(s, "", 14, 28, "99", 14, 29, 0, 0, 0, w.itemLength);
    ui::AddByteField(s, "Typ řádku seznamu karet  : "_kam, 16, 5, "9", 16, 31, 0, 1, 2, w.s.InsTypRadkuProhlZasob);
    {
      int c = 39, rr = 2;
      ui::AddCheckBoxField(s, "Upravovat prodejní cenu"_kam, c, rr, w.s.AutUpravCeny);
    }
    ui::AddRealField(s, "Prodejní přirážka :"_kam, 3, 39, "###.##", 3, 59, 0, 0, 0, 2, w.markup);
    {
      int c = 39, rr = 6;
      // Both buttons share one flag, false for the left and true for the right, so exactly one of
      // them is chosen.
      ui::AddRadioFalse(s, "Zleva", c, rr, w.s.DoplnitZPrava);
      c = 53;
      rr = 6;
      ui::AddRadioTrue(s, "Zprava", c, rr, w.s.DoplnitZPrava);
    }
    ui::AddCharField(s, "Znakem : [ ]", 7, 39, "X", 7, 49, 0, ' ', '0', w.s.FillChar);
    {
      int c = 37, rr = 10;
      ui::AddCheckBoxField(s, "Editace počátečního stavu"_kam, c, rr, w.s.PocatecniStav);
      ui::AddCheckBoxField(s, "Hlídat minimální marži "_kam, c, rr, w.s.InsTestMinMarze);
    }
    ui::AddRealField(s, "", 11, 64, "###.##", 11, 65, 0, -500, 500, 2, w.minMargin);
    {
      int c = 37, rr = 12;
      ui::AddCheckBoxField(s, "Hlídat maximální marži "_kam, c, rr, w.s.InsTestMaxMarze);
    }
    ui::AddRealField(s, "", 12, 64, "###.##", 12, 65, 0, 0, 0, 2, w.maxMargin);
    ui::AddByteField(s, "Metoda výpočtu marže  :"_kam, 13, 37, "9", 13, 65, 0, 1, 2, w.s.InsTypMarze);
    {
      int c = 37, rr = 14;
      ui::AddCheckBoxField(s, "Používat fitr podle skladů"_kam, c, rr, w.s.InsFiltrSklad);
      ui::AddCheckBoxField(s, "Opakovat podnikové jednotky"_kam, c, rr, w.s.InsOpakovatPJ);
      ui::AddCheckBoxField(s, "Hlídat minimální stav"_kam, c, rr, w.s.MinimumStockWatch);
    }
    // The protection goes by field number, so it can be set only after all the fields have been
    // added.
    ui::SetFieldProtection(s, fItemLength, true);
    for (int f : {int(fMask), int(fLeft), int(fRight), int(fFill)}) ui::SetFieldProtection(s, f, maskLocked);
    // The frames are drawn before the help is opened, so that the help lies on top of the dialog.
    s.preEdit = [&w](ui::TEntryScreen& sc) {
      const int n = sc.current != nullptr ? sc.current->number : -1;
      DrawFrames(sc);
      if (n == fMask) OpenMaskHelp(w, sc);
      MessageLineHook(std::string(StockSettingsFieldHint(n)));
    };
    // The help covers fields of the right half, so it has to be closed before the fields are
    // redrawn.
    s.postEdit = [&w](ui::TEntryScreen& sc) {
      CloseMaskHelp(w);
      // Trimmed before it is measured, so that blanks around the mask cannot count in the item
      // length.
      w.s.MaskaSklPol = common::TrimText(w.s.MaskaSklPol);
      w.itemLength = uint8_t(MaskItemLength(w.s.MaskaSklPol));
      for (int n = 0; n <= fMinStock; ++n)
        if (sc.current == nullptr || n != sc.current->number) ui::RedrawField(sc, n);
    };
    column = 20;
    row = 18;
  };
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 72, 21, "Zásoby - nastavení provozu"_kam);
  // Makes sure that the help does not outlive the dialog if it ends while the mask field is
  // current.
  CloseMaskHelp(w);
  MessageLineHook("");
  if (!accepted) return false;
  w.s.SaleMarkup = w.markup;
  w.s.InsMinMarze = w.minMargin;
  w.s.MaxMargin = w.maxMargin;
  // The field accepts the characters from the blank to '0', so one between them, such as '-', can
  // arrive here; everything but the blank becomes '0'.
  if (w.s.FillChar != ' ') w.s.FillChar = '0';
  StoreStockSettings(w.s, ins);
  shell::SaveInstallationFiles();
  return true;
}

}  // namespace orb::stock
