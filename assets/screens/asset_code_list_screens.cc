/*
 * Shows, edits, searches, marks and prints the asset code lists, with an Id choosing the file,
 * buffers, window and texts. BrowseAssetList hands the common list browse its callbacks: rows and
 * headings from the line functions, forms from BuildForm, search keys from gSearch. A form edits
 * the strings of gForm, so LoadTexts must follow a change of the record and StoreTexts an edited
 * field, while numeric fields are bound to the record itself. StoreAssetListProcs installs the
 * filter, mark and print procedures, and RunAssetCodeListCommand runs a list for a command number.
 */
#include "assets/screens/asset_code_list_screens.h"

#include <array>
#include <cstring>

#include "assets/screens/depreciation_screens.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/cost_centres_lists.h"
#include "codelists/screens/cost_centres_lists_screen.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/amount_pictures.h"
#include "common/count_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/record_access.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/browse_loop.h"
#include "common/report_hooks.h"
#include "common/table_passes.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "records/codelists/code_list.h"
#include "records/shell/install_record.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"
#include "assets/screens/asset_code_list_form.h"

namespace orb::assets {

using codelists::Cut;
using codelists::Pad;

using namespace code_list_form;

namespace {

// What the screens of a list of a code and a name differ in.
struct TListScreen {
  uint8_t left, top, right, bottom;   // the list window
  // pre1 stands before the code in order 1; pre2 stands before the name and mid2 between name and
  // code in order 2. The headings are fixed text, so a changed blank here needs the same change
  // there.
  std::string_view pre1, pre2, mid2;  // the lines by code / by name
  std::string_view heading1, heading2;
  std::string_view printTitle;
  int printWidth;
  std::string_view formTitle;
  // The pane rows serve the form shown under the list, the alone rows the form opened in a window
  // of its own.
  int paneTop, paneBottom, aloneTop, aloneBottom;  // the form's rows (columns those of the list)
  std::string_view prompt1;
  int field1Column;
  std::string_view prompt2;
  int field2Row, field2Column;
  std::string_view hint1, hint2;
  std::string_view searchCode, searchName;  // prompts on row 2
  int searchPromptColumn, searchFieldColumn, searchNameColumn;
};

std::string Blanks(int n) { return std::string(size_t(n), ' '); }

// Indexed by the numeric value of the Id, so the five entries must stay in the order of the
// enumeration: locations, acquisition, disposal, location 1, location 2. The kinds, groups, plans
// and classification have no entry and must be handled before this table is reached. The values
// are positional, one for each field of TListScreen in its order.
const std::array<TListScreen, 5>& SimpleScreens() {
  static const std::array<TListScreen, 5> s{{
      {10,
       3,
       70,
       19,
       " ",
       " ",
       "  ",
       "  ČÍSLO  NÁZEV"_kam,
       " NÁZEV                            ČÍSLO"_kam,
       "Umístění"_kam,
       70,
       "Umístění majetku"_kam,
       20,
       22,
       20,
       22,
       " Umístění : "_kam,
       13,
       "",
       1,
       22,
       "Číselný kód umístění [1..999999]"_kam,
       "Název umístění"_kam,
       " Číslo umístění : "_kam,
       " Název umístění : "_kam,
       4,
       26,
       26},
      {15,
       3,
       64,
       16,
       "    ",
       " ",
       "    ",
       " ČÍSLO  NÁZEV"_kam,
       " NÁZEV                          ČÍSLO"_kam,
       "Způsob nabytí"_kam,
       70,
       "Způsob nabytí"_kam,
       17,
       20,
       7,
       10,
       " Číslo : "_kam,
       9,
       " Název : "_kam,
       2,
       9,
       "Číselný kód způsobu nabytí [1..99]"_kam,
       "Název způsobu nabytí"_kam,
       " Číslo způsobu nabytí: "_kam,
       " Název způsobu nabytí: "_kam,
       1,
       25,
       25},
      {15,
       3,
       65,
       16,
       "     ",
       "  ",
       "     ",
       "  ČÍSLO  NÁZEV"_kam,
       "  NÁZEV                           ČÍSLO"_kam,
       "Důvody vyřazení"_kam,
       70,
       "Důvod vyřazení"_kam,
       17,
       20,
       7,
       10,
       " Číslo : "_kam,
       10,
       " Název : "_kam,
       2,
       10,
       "Číselný kód důvodu vyřazení [1..99]"_kam,
       "Název důvodu vyřazení"_kam,
       " Číslo důvodu vyřazení: "_kam,
       " Název důvodu vyřazení: "_kam,
       1,
       25,
       25},
      {10,
       3,
       70,
       18,
       "    ",
       " ",
       "     ",
       " ČÍSLO  NÁZEV"_kam,
       " NÁZEV                           ČÍSLO"_kam,
       " Umístění 1 "_kam,
       70,
       " Umístění 1 "_kam,
       19,
       22,
       13,
       16,
       " Umístění 1 : "_kam,
       15,
       " Název      : "_kam,
       2,
       15,
       "Číselný kód umístění [1..99]"_kam,
       "Název umístění"_kam,
       " Číslo umístění : "_kam,
       " Název umístění : "_kam,
       2,
       20,
       20},
      {10,
       3,
       70,
       18,
       "   ",
       " ",
       "    ",
       " ČÍSLO  NÁZEV"_kam,
       " NÁZEV                           ČÍSLO"_kam,
       " Umístění 2 "_kam,
       70,
       " Umístění 2 "_kam,
       19,
       22,
       13,
       16,
       " Umístění 2 : "_kam,
       15,
       " Název      : "_kam,
       2,
       15,
       "Číselný kód umístění [1..999]"_kam,
       "Název umístění"_kam,
       " Číslo umístění : "_kam,
       " Název umístění : "_kam,
       2,
       20,
       20},
  }};
  return s;
}

// The form's texts and search texts of the list on the screen now.
struct TFormTexts {
  std::string code, name;
  // For the kinds 0 and 1 are the two accounts and 2 and 3 their names from the chart; for the
  // classification 0 is the CZ-CC and 1 the OS. The plans keep number and name in code and name.
  std::array<std::string, 6> extra;  // the kinds' accounts; the plan's number and name
  // The classification's name of 250 characters, split over four form rows.
  std::array<std::string, 4> nameParts;
};
// One set for each list, in static storage because the entry fields work on these strings for as
// long as a screen is open. The search has its own set, so typing a search text leaves the texts
// of the form alone.
std::array<TFormTexts, size_t(Id::Count)> gForm, gSearch;

int Order(Id id) { return codelists::ListOrder(L(id).File); }
std::string Digits(std::string_view picture, double value) { return common::FormatRealByPicture(picture, "", value); }
// Keeps the last eight characters of the amount picture, so a picture of twelve loses its first
// four. The cut may fall on a separator, therefore the first character left is made a digit place.
std::string Last8Picture() {
  std::string p = common::AmountEntryPicture();
  p = p.substr(p.size() > 8 ? p.size() - 8 : 0);
  if (!p.empty()) p[0] = '#';
  return p;
}

// ---- Lines and headings ----

}  // namespace

// Order 1 puts the code first and any other order the name first. The name is padded to its full
// width so that the columns behind it stay in line.
std::string SimpleListLine(Id id, const uint8_t* record, int order) {
  const TCodeListLayout& l = SimpleListInfo(id).layout;
  const std::string code = CodeListCode(record, l), name = Pad(CodeListName(record, l), l.nameWidth);
  // The kinds have no entry in SimpleScreens, so they must return before the table is indexed
  // below.
  if (id == Id::Kinds) {
    const auto& k = *reinterpret_cast<const TSmallAssetKind*>(record);
    const std::string pic = common::AmountPrintPictureWidth(10);
    const std::string from = Digits(pic, k.ValueFrom), to = Digits(pic, k.ValueTo);
    if (order == 1)
      return "    " + code + "  " + name + from + to + " " + k.StateAccount.str() + "  " + k.DepreciationAccount.str();
    return " " + name + "     " + code + " " + from + " " + to + " " + k.StateAccount.str() + "  " +
           k.DepreciationAccount.str();
  }
  const TListScreen& s = SimpleScreens()[size_t(id)];
  if (order == 1) return std::string(s.pre1) + code + "  " + name;
  return std::string(s.pre2) + name + std::string(s.mid2) + code;
}

std::string SimpleListHeading(Id id, int order) {
  if (id == Id::Kinds)
    return std::string(order == 1 ? " ČÍSLO  NÁZEV                 OD KORUN  DO KORUN   STAV OPRÁVKY"_kam
                                  : " NÁZEV                 ČÍSLO  OD KORUN  DO KORUN   STAV OPRÁVKY"_kam);
  const TListScreen& s = SimpleScreens()[size_t(id)];
  return std::string(order == 1 ? s.heading1 : s.heading2);
}

// Rates 0 to 2 are the even depreciation for the first year, the further years and the raised
// price, shown as percentages; 3 to 5 are the accelerated one in the same sequence, shown with the
// amount picture. The blanks between them match the fixed text of TaxGroupHeading.
std::string TaxGroupLine(const TTaxDepreciationGroup& g) {
  const std::string rate = "###.## %", coef = Last8Picture();
  return " " + common::FormatByTextPicture("####", g.Number.view()) + "    " + Pad(g.Name.view(), 20) + Blanks(11) +
         Digits(rate, g.Rates[0]) + "    " + Digits(rate, g.Rates[1]) + "      " + Digits(rate, g.Rates[2]) +
         Blanks(11) + Digits(coef, g.Rates[3]) + "    " + Digits(coef, g.Rates[4]) + "      " +
         Digits(coef, g.Rates[5]);
}

std::string TaxGroupHeading() {
  return std::string(
      "  SKUPINA NÁZEV                ROVNOM.ODPIS 1.ROK  DALŠÍ ROKY  ZE ZVÝŠ.CENY  ZRYCH.ODPIS 1.ROK  DALŠÍ ROKY  ZE ZVÝŠ.CENY"_kam);
}

// The row holds the rate for further years and the first 15 years only; the later years of a plan
// are seen in its form. The further years come before year 1, as in PlanHeading.
std::string PlanLine(const TAccountingDepreciationPlan& p, int order) {
  std::string years;
  // Each year takes six characters and a blank, with no blank after the fifteenth: 15 * 6 + 14 =
  // 104 characters.
  for (int n = 0; n < 15; ++n) years += Digits("###.##", p.Years[n]) + (n < 14 ? " " : "");
  const std::string further = Digits("###.##", p.Further);
  if (order == 1) return "   " + p.Number.str() + " " + Pad(p.Name.view(), 30) + "       " + further + " " + years;
  return " " + Pad(p.Name.view(), 30) + "    " + p.Number.str() + "    " + further + "  " + years;
}

std::string PlanHeading(int order) {
  const std::string years = std::string(
      "DALŠÍ ROKY  1.ROK  2.ROK  3.ROK  4.ROK  5.ROK  6.ROK  7.ROK  8.ROK  9.ROK 10.ROK 11.ROK 12.ROK 13.ROK 14.ROK 15.ROK"_kam);
  if (order == 1) return std::string(" ČÍSLO NÁZEV                            "_kam) + years;
  return std::string(" NÁZEV                           ČÍSLO "_kam) + years;
}

// Orders 1 and 3 share the default layout. The code parts are trimmed before padding, so leading
// blanks in the record do not shift them, and only the first 70 of the name's 250 characters are
// shown.
std::string ClassificationLine(const TProductClassification& c, int order) {
  const std::string skp = FormatSkpCode(c.Skp.view()), cz = Pad(common::TrimText(c.CzCc.view()), 6),
                    os = Pad(common::TrimText(c.Os.view()), 2), name = Pad(Cut(c.Name.view(), 70), 70);
  switch (order) {
    case 2: return " " + name + "  " + skp + "  " + cz + "  " + os;
    case 4: return " " + os + "  " + skp + " " + cz + "  " + name;
    case 5: return " " + cz + "  " + skp + " " + os + "  " + name;
    case 6: return " " + os + " " + cz + "  " + skp + "  " + name;
    default: return " " + skp + " " + cz + "  " + os + "  " + name;
  }
}

std::string ClassificationHeading(int order) {
  switch (order) {
    // The 10 characters of the title and 66 blanks start the number's heading at offset 76. An SKP
    // of eight characters starts at 1 + 70 + 2 = 73, so both end at offset 80.
    case 2: return std::string(" NÁZEV SKP"_kam) + Blanks(66) + std::string("ČÍSLO   CZ-CC  OS"_kam);
    case 4: return Pad(" OS     ČÍSLO  CZ-CC  NÁZEV SKP"_kam, 92);
    case 5: return Pad("  CZ-CC     ČÍSLO OS  NÁZEV SKP"_kam, 92);
    case 6: return Pad(" OS   CZ-CC     ČÍSLO NÁZEV SKP"_kam, 92);
    // 92 is the row's full width with an eight-character SKP: 1 + 8 + 1 + 6 + 2 + 2 + 2 + 70. The
    // layouts of orders 4, 5 and 6 add up to the same.
    default: return Pad("    ČÍSLO  CZ-CC  OS  NÁZEV SKP"_kam, 92);
  }
}

// The parcel number is printed as three parts with slashes between them, and of the kind's text
// only the first two characters. The land register is printed without a column heading, so this
// line has none to match.
std::string LandParcelPrintLine(const TLandParcel& p) {
  return " " + common::FormatByTextPicture("########", p.INVCISEP.view()) + "  " +
         common::FormatByTextPicture("##", LandParcelKindText(p.TYPEP).substr(0, 2)) + "  " +
         common::FormatByTextPicture("######", p.CISEP.view()) + "/" +
         common::FormatByTextPicture("##", p.CISEPD1.view()) + "/" +
         common::FormatByTextPicture("##", p.CISEPD2.view()) + "  " +
         common::FormatByTextPicture("######", p.LV.view()) + " " + Digits(std::string(13, '#'), p.VYMERA);
}

// ---- Form texts to and from the record ----

namespace code_list_form {

// Fills the strings that the form's fields show; it does not draw. A list without a branch here,
// such as the land register, is left as it is.
void LoadTexts(Id id) {
  TAssetListState& s = L(id);
  TFormTexts& f = gForm[size_t(id)];
  // Without a record buffer there is nothing to read, and the form's texts stay as they were.
  if (s.Record.empty()) return;
  if (IsSimpleList(id)) {
    f.code = CodeListCode(s.Current(), SimpleListInfo(id).layout);
    f.name = CodeListName(s.Current(), SimpleListInfo(id).layout);
    if (id == Id::Kinds) {
      f.extra[0] = s.As<TSmallAssetKind>().StateAccount.str();
      f.extra[1] = s.As<TSmallAssetKind>().DepreciationAccount.str();
      // Names are looked up at each load, so a changed account brings its new name after the next
      // store. 25 is the width of the protected field beside the account.
      f.extra[2] = Cut(codelists::GetAccountName(f.extra[0]), 25);
      f.extra[3] = Cut(codelists::GetAccountName(f.extra[1]), 25);
    }
  } else if (id == Id::TaxGroups) {
    f.code = s.As<TTaxDepreciationGroup>().Number.str();
    f.name = s.As<TTaxDepreciationGroup>().Name.str();
  } else if (id == Id::Plans) {
    f.code = s.As<TAccountingDepreciationPlan>().Number.str();
    f.name = s.As<TAccountingDepreciationPlan>().Name.str();
  } else if (id == Id::Classification) {
    const auto& c = s.As<TProductClassification>();
    f.code = c.Skp.str();
    f.extra[0] = c.CzCc.str();
    f.extra[1] = c.Os.str();
    // Padded to the full 250 first, because substr throws when its start lies beyond the end: a
    // name of 40 characters would fail at 63. The parts are 63 + 63 + 63 + 61 = 250.
    const std::string name = Pad(c.Name.view(), 250);
    f.nameParts = {name.substr(0, 63), name.substr(63, 63), name.substr(126, 63), name.substr(189, 61)};
  }
}

}  // namespace code_list_form

namespace {

// The way back from the form: the texts are cut to the record's widths, put into the record and
// brought to their normal form. Amounts, rates and the classification's type are not copied, since
// their fields write to the record directly.
void StoreTexts(Id id) {
  TAssetListState& s = L(id);
  const TFormTexts& f = gForm[size_t(id)];
  if (IsSimpleList(id)) {
    const TCodeListLayout& l = SimpleListInfo(id).layout;
    SetCodeListCode(s.Current(), l, Cut(f.code, l.codeWidth));
    SetCodeListName(s.Current(), l, Cut(f.name, l.nameWidth));
    if (id == Id::Kinds) {
      s.As<TSmallAssetKind>().StateAccount = Cut(f.extra[0], 6);
      s.As<TSmallAssetKind>().DepreciationAccount = Cut(f.extra[1], 6);
      // The kinds have their own normalization, which takes the place of the general one used for
      // the other simple lists.
      NormalizeSmallAssetKind(s.As<TSmallAssetKind>());
    } else {
      NormalizeCodeListRecord(s.Current(), l);
    }
  } else if (id == Id::TaxGroups) {
    s.As<TTaxDepreciationGroup>().Number = Cut(f.code, 4);
    s.As<TTaxDepreciationGroup>().Name = Cut(f.name, 20);
    NormalizeTaxDepreciationGroup(s.As<TTaxDepreciationGroup>());
  } else if (id == Id::Plans) {
    s.As<TAccountingDepreciationPlan>().Number = Cut(f.code, 3);
    s.As<TAccountingDepreciationPlan>().Name = Cut(f.name, 30);
    NormalizeAccountingPlan(s.As<TAccountingDepreciationPlan>());
  } else if (id == Id::Classification) {
    auto& c = s.As<TProductClassification>();
    c.Skp = Cut(f.code, 6);
    c.CzCc = Cut(f.extra[0], 6);
    c.Os = Cut(f.extra[1], 2);
    // The fourth form row also takes 63 characters, so the four together can reach 252; the cut
    // drops what exceeds the 250 of the record.
    c.Name = Cut(f.nameParts[0] + f.nameParts[1] + f.nameParts[2] + f.nameParts[3], 250);
    NormalizeClassification(c);
  }
  // Loaded again so that the screen shows the normalized values, and for a kind the names of the
  // accounts just stored, not the text as typed.
  LoadTexts(id);
}

// The list is a template parameter because the procedure's own two arguments do not tell which
// list is meant; each instance is bound to one Id.
template <Id I>
void LoadFormProc(void*, uint8_t*) {
  LoadTexts(I);
}

// ---- Forms ----

// A kind's account must be in the chart of accounts. Where the kinds'
// form opens without the chart (a kind added from a small-asset entry
// screen), no account could be checked, and none is refused.
bool ValidateKindAccount(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (!codelists::IsChartOpen()) return true;
  return codelists::ValidateAccountCode(field, code, message);
}

// Numbered as the fields of the group's form: 0 the number, 1 the name, 2 to 7 the rates 0 to 5.
// Outside that range the hint is empty.
std::string_view TaxGroupHint(int n) {
  static constexpr std::string_view kHints[8] = {
      " Číslo odpisové skupiny [xx1z], xx=procento navýšení odpisů, z=doplň.znak"_kam,
      " Název odpisové skupiny"_kam,
      " Roční odpisová sazba pro daňový rovnoměrný odpis v prvním roce odpisování"_kam,
      " Roční odpisová sazba pro daňový rovnoměrný odpis v dalších letech odpisování"_kam,
      " Roční odpisová sazba pro daňový rovnoměrný odpis pro zvýšenou vstupní cenu"_kam,
      " Roční odpisová sazba pro daňový zrychlený odpis v prvním roce odpisování"_kam,
      " Roční odpisová sazba pro daňový zrychlený odpis v dalších letech odpisování"_kam,
      " Roční odpisová sazba pro daňový zrychlený odpis pro zvýšenou zůstat. cenu"_kam};
  return n >= 0 && n < 8 ? kHints[n] : std::string_view();
}

// Opens the screen, adds the fields, then attaches the hints and the storing of each edited field.
// Fields are numbered from 0 in the order they are added, and the hints rely on these numbers, so
// a field inserted in the middle shifts all hints after it. The pane form stands under the list in
// the form colours, the other in a window with the dialog colours.
void BuildForm(Id id, recfile::TRecordFile* table, bool pane) {
  TAssetListState& s = L(id);
  TFormTexts& f = gForm[size_t(id)];
  const ui::TDialogColors& colours = pane ? ui::ColorSets().FormColors : ui::ColorSets().DialogColors;
  ui::TEntryScreen* sc = nullptr;
  if (IsSimpleList(id) && id != Id::Kinds) {
    const TListScreen& ls = SimpleScreens()[size_t(id)];
    const int top = pane ? codelists::PaneFormTop(table, ls.paneTop) : ls.aloneTop;
    const int bottom = pane ? ls.paneBottom : ls.aloneBottom;
    sc = ui::OpenRecordFormScreen(table, ls.left, top, ls.right, bottom, ls.formTitle, colours, 1);
    ui::SetFieldDelimiters(*sc, '[', ']', colours[11], colours[12]);
    // The setting applies to the fields added after it and outlives this form, so it has to be
    // switched off again once the last required field is added.
    ui::SetDefaultRequired(true);
    const uint8_t w = SimpleListInfo(id).layout.codeWidth;
    ui::AddStringField(*sc, ls.prompt1, 1, 1, std::string(w, '9'), 1, ls.field1Column, w, 0, nullptr, f.code);
    ui::AddStringField(*sc, ls.prompt2, ls.field2Row, 1, std::string(30, 'X'), ls.field2Row, ls.field2Column, 30, 0,
                       nullptr, f.name);
    ui::SetDefaultRequired(false);
    // The Id is captured by value, since the procedure runs long after BuildForm has returned.
    sc->preEdit = [id](ui::TEntryScreen& e) {
      if (e.current == nullptr) return;
      const TListScreen& x = SimpleScreens()[size_t(id)];
      Hint(e, e.current->number == 0 ? x.hint1 : x.hint2);
    };
  } else if (id == Id::Kinds) {
    const int top = pane ? codelists::PaneFormTop(table, 15) : 12;
    sc = ui::OpenRecordFormScreen(table, 8, top, 72, pane ? 22 : 19, " Druh drobného majetku "_kam, colours, 1);
    ui::SetFieldDelimiters(*sc, '[', ']', colours[11], colours[12]);
    ui::SetDefaultRequired(true);
    // A reference into the record buffer: the two limits are edited in place, so the buffer must
    // not be reallocated while the form is open.
    auto& k = s.As<TSmallAssetKind>();
    ui::AddStringField(*sc, " Druh drobného majetku    "_kam, 1, 1, "XX", 1, 27, 2, 0, nullptr, f.code);
    ui::AddStringField(*sc, " Název drobného majetku   "_kam, 2, 1, std::string(20, 'X'), 2, 27, 20, 0, nullptr,
                       f.name);
    ui::AddRealField(*sc, " Platnost od korun        "_kam, 3, 1, common::AmountEntryPicture(), 3, 27, 0, 0, 0, 2,
                     k.ValueFrom);
    ui::AddRealField(*sc, " Platnost do korun        "_kam, 4, 1, common::AmountEntryPicture(), 4, 27, 0, 0, 0, 2,
                     k.ValueTo);
    // Each account with its name from the chart of accounts beside it.
    ui::AddStringField(*sc, " Účet stavu               "_kam, 5, 1, "999999", 5, 27, 6, 0, ValidateKindAccount,
                       f.extra[0]);
    ui::SetDefaultRequired(false);
    // A display field: added as not required and protected at once through the number of the last
    // field. Its text changes only when LoadTexts looks the name up again.
    ui::AddStringField(*sc, "", 5, 35, std::string(25, 'X'), 5, 35, 25, 0, nullptr, f.extra[2]);
    ui::SetFieldProtection(*sc, sc->last->number, true);
    ui::SetDefaultRequired(true);
    ui::AddStringField(*sc, " Účet oprávek              "_kam, 6, 1, "999999", 6, 27, 6, 0, ValidateKindAccount,
                       f.extra[1]);
    ui::SetDefaultRequired(false);
    ui::AddStringField(*sc, "", 6, 35, std::string(25, 'X'), 6, 35, 25, 0, nullptr, f.extra[3]);
    ui::SetFieldProtection(*sc, sc->last->number, true);
    ui::SetDefaultRequired(true);
    ui::SetDefaultRequired(false);
    sc->preEdit = [](ui::TEntryScreen& e) {
      // Entries 5 and 7 are empty because those numbers are the protected account names.
      static constexpr std::string_view kHints[8] = {"Číselný kód druhu drobného majetku [1..99]"_kam,
                                                     "Název druhu drobného majetku"_kam,
                                                     "Minimální hranice pro zařazení"_kam,
                                                     "Maximální hranice pro zařazení"_kam,
                                                     "Účet stavu"_kam,
                                                     "",
                                                     "Účet oprávek"_kam,
                                                     ""};
      if (e.current != nullptr && e.current->number < 8) Hint(e, kHints[e.current->number]);
    };
  } else if (id == Id::TaxGroups) {
    sc = ui::OpenRecordFormScreen(table, 5, pane ? codelists::PaneFormTop(table, 15) : 8, 75, pane ? 24 : 17,
                                  "Odpisová skupina"_kam, colours, 1);
    ui::SetFieldDelimiters(*sc, '[', ']', colours[11], colours[12]);
    auto& g = s.As<TTaxDepreciationGroup>();
    ui::AddStringField(*sc, " Číslo daňové odpisové skupiny      : "_kam, 1, 1, "999X", 1, 40, 4, 0, nullptr, f.code);
    ui::AddStringField(*sc, " Název daňové odpisové skupiny      : "_kam, 2, 1, std::string(20, 'X'), 2, 40, 20, 0,
                       nullptr, f.name);
    static constexpr std::string_view kPrompts[6] = {
        " Rovnoměrný odpis v prvním roce     : "_kam, " Rovnoměrný odpis v dalších letech  : "_kam,
        " Rovnoměrný odpis pro zvýšenou cenu : "_kam, " Zrychlený odpis v prvním roce      : "_kam,
        " Zrychlený odpis v dalších letech   : "_kam, " Zrychlený odpis pro zvýšenou cenu  : "_kam};
    // Rows 3 to 8 hold the rates 0 to 5: the first three take the percent picture, and from i = 3,
    // on row 6, the amount picture, as in the list's line.
    for (int i = 0; i < 6; ++i)
      ui::AddRealField(*sc, kPrompts[i], 3 + i, 1, i < 3 ? std::string("###.## %") : Last8Picture(), 3 + i, 40, 0, 0,
                       100, 2, g.Rates[i]);
    sc->preEdit = [](ui::TEntryScreen& e) {
      if (e.current != nullptr) Hint(e, TaxGroupHint(e.current->number));
    };
  } else if (id == Id::Plans) {
    // The fifty years need a stand-alone window: under the list the plan
    // is edited as a dialog. On a screen of fewer than 31 rows the years
    // stand in three columns of 17.
    if (pane) return;
    const bool tall = platform::ScreenRows() >= 31;
    sc = ui::OpenRecordFormScreen(table, tall ? 8 : 1, 1, tall ? 71 : 78, tall ? 30 : 23, "Účetní odpisový plán"_kam,
                                  colours, 1);
    ui::SetFieldDelimiters(*sc, '[', ']', colours[11], colours[12]);
    ui::SetDefaultRequired(true);
    auto& p = s.As<TAccountingDepreciationPlan>();
    ui::AddStringField(*sc, " Číslo      : "_kam, 1, 1, "999", 1, 16, 3, 0, nullptr, f.code);
    ui::AddStringField(*sc, " Název      : "_kam, 2, 1, std::string(30, 'X'), 2, 16, 30, 0, nullptr, f.name);
    ui::AddRealField(*sc, " Další roky : "_kam, 3, 1, "###.## %", 3, 16, 0, 0, 100, 2, p.Further);
    // Year 30 on a tall screen: row 4 + 29 % 25 = 8, prompt in the second column at 36. On a low
    // screen: row 4 + 29 % 17 = 16, prompt at 2 + 25 * 1 = 27. Year 50 there ends up on row 19 at
    // 52. The prompt is ten characters long, so the value 11 columns further leaves one blank.
    for (int n = 1; n <= kPlanYears; ++n) {
      const int perColumn = tall ? 25 : 17;
      const int row = 4 + (n - 1) % perColumn;
      const int prompt = tall ? (n <= 25 ? 5 : 36) : 2 + 25 * ((n - 1) / perColumn);
      ui::AddRealField(*sc, " " + Digits("##", n) + ".rok : ", row, prompt, "###.## %", row, prompt + 11, 0, 0, 100, 2,
                       p.Years[n - 1]);
    }
    ui::SetDefaultRequired(false);
    sc->preEdit = [](ui::TEntryScreen& e) {
      if (e.current == nullptr) return;
      const int n = e.current->number;
      // For the rates the hint is set to empty text, which replaces the hint of the name.
      Hint(e, n == 0 ? "Číselný kód odpisového plánu [1..999]"_kam : n == 1 ? "Název odpisového plánu"_kam : "");
    };
  } else if (id == Id::Classification) {
    sc = ui::OpenRecordFormScreen(table, 3, pane ? codelists::PaneFormTop(table, 17) : 10, 77, pane ? 22 : 15, " SKP ",
                                  colours, 1);
    ui::SetFieldDelimiters(*sc, '[', ']', colours[11], colours[12]);
    auto& c = s.As<TProductClassification>();
    ui::AddPictureStringField(*sc, " SKP   : ", 1, 1, "99-99-99", 1, 10, 8, 0, nullptr, f.code);
    ui::AddStringField(*sc, " CZ-CC : ", 2, 1, std::string(6, 'X'), 2, 10, 6, 0, nullptr, f.extra[0]);
    ui::AddStringField(*sc, " OS    : ", 3, 1, "9X", 3, 10, 2, 0, nullptr, f.extra[1]);
    // The type separates section names (1) from the items (0); the choice by prefix in the
    // classification check offers only records of type 0.
    ui::AddByteField(*sc, " Typ   : ", 4, 1, "9", 4, 10, 1, 0, 0, c.Type);
    ui::AddStringField(*sc, " Název : "_kam, 5, 1, std::string(63, 'X'), 5, 10, 63, 0, nullptr, f.nameParts[0]);
    // Continuation rows 6 to 8 of the name, without a prompt and placed under the first part's
    // column.
    for (int i = 1; i < 4; ++i)
      ui::AddStringField(*sc, "", 5 + i, 10, std::string(63, 'X'), 5 + i, 10, 63, 0, nullptr, f.nameParts[i]);
    sc->preEdit = [](ui::TEntryScreen& e) {
      static constexpr std::string_view kHints[8] = {"Číselný kód klasifikace produktů [00.00.01..99.99.99]"_kam,
                                                     "Číselný kód klasifikace stavebních děl"_kam,
                                                     "Odpisová skupina [1..9]"_kam,
                                                     "1 = název oddílu SKP, 0 = název celého SKP "_kam,
                                                     "Název klasifikace produktů [1..63]"_kam,
                                                     "Název klasifikace produktů [64..127]"_kam,
                                                     "Název klasifikace produktů [128..191]"_kam,
                                                     "Název klasifikace produktů [192..250]"_kam};
      if (e.current != nullptr && e.current->number < 8) Hint(e, kHints[e.current->number]);
    };
  }
  // An Id with no branch above, such as the land register, opened no screen and leaves the table
  // without a form.
  if (sc == nullptr) return;
  sc->postEdit = [id](ui::TEntryScreen& e) {
    // Settled before the store runs, so that the test below concerns the field being left.
    const bool groupNumber = id == Id::TaxGroups && e.current != nullptr && e.current->number == 0;
    codelists::CompleteListField(e, [id] { StoreTexts(id); });
    // Tested on the record, after StoreTexts has normalized it, and only when the number field was
    // completed with its value kept. It is a warning alone: by its text a number beginning with 25
    // is spoken of, yet it stays in the record and nothing here refuses it.
    if (groupNumber && codelists::FieldValueKept() &&
        !TaxGroupPrefixAllowed(AssetList(Id::TaxGroups).As<TTaxDepreciationGroup>().Number.view()))
      WarningHook("Jsou povolené sazby pouze 00, 10, 15, 20 procent"_kam);
  };
  // The screen is handed to the table, the bound strings are filled and only then is it drawn;
  // drawn earlier, it would show the texts of the previous record.
  table->Form = sc;
  LoadTexts(id);
  ui::DrawEntryScreen(*sc);
}

template <Id I>
void OpenFormProc(recfile::TRecordFile* table, bool pane) {
  // A form already open is kept, so the call can be repeated. To get a form of the other kind,
  // pane or window, the old one must be disposed of first.
  if (table->Form == nullptr) BuildForm(I, table, pane);
}

}  // namespace

namespace code_list_form {

// A new record: zeroed, the next free code (the groups: the next free
// number text; the classification: none), update mode new.
void NewRecord(Id id) {
  TAssetListState& s = L(id);
  // The whole buffer is cleared, not just the text fields, so that amounts, rates and marks of the
  // record shown before do not pass into the new one. Everything set below has to come after this.
  std::fill(s.Record.begin(), s.Record.end(), 0);
  if (IsSimpleList(id)) {
    SetCodeListCode(s.Current(), SimpleListInfo(id).layout, NextFreeAssetListCode(id));
    NormalizeCodeListRecord(s.Current(), SimpleListInfo(id).layout);
  } else if (id == Id::TaxGroups) {
    // The search for a free number starts from "1" and the text is changed in place, then cut to
    // the four characters of the record.
    std::string next = "1";
    common::NextFreeNumberText(next, s.File);
    s.As<TTaxDepreciationGroup>().Version = kTaxGroupVersion;
    s.As<TTaxDepreciationGroup>().Number = Cut(next, 4);
    NormalizeTaxDepreciationGroup(s.As<TTaxDepreciationGroup>());
  } else if (id == Id::Plans) {
    std::string next = "1";
    common::NextFreeNumberText(next, s.File);
    s.As<TAccountingDepreciationPlan>().Number = Cut(next, 3);
    NormalizeAccountingPlan(s.As<TAccountingDepreciationPlan>());
  } else if (id == Id::Classification) {
    // Only the version is set; the SKP stays empty for the user, or for EnterNewClassification,
    // which fills it and loads the texts again.
    s.As<TProductClassification>().Version = kClassificationVersion;
  }
  // Mode 0 marks the buffer as a new record, so saving adds it and does not rewrite the one read
  // last.
  if (s.File != nullptr) s.File->UpdateMode = 0;
  LoadTexts(id);
}

// ---- Browse ----

ui::TFormProc FormProcOf(Id id) {
  // An Id not listed gets the classification's form, so a new list needs its case here and also in
  // LoadProcOf; otherwise the form would be built for one list and filled for another.
  switch (id) {
    case Id::Locations: return OpenFormProc<Id::Locations>;
    case Id::Acquisition: return OpenFormProc<Id::Acquisition>;
    case Id::Disposal: return OpenFormProc<Id::Disposal>;
    case Id::Location1: return OpenFormProc<Id::Location1>;
    case Id::Location2: return OpenFormProc<Id::Location2>;
    case Id::Kinds: return OpenFormProc<Id::Kinds>;
    case Id::TaxGroups: return OpenFormProc<Id::TaxGroups>;
    case Id::Plans: return OpenFormProc<Id::Plans>;
    default: return OpenFormProc<Id::Classification>;
  }
}

}  // namespace code_list_form

namespace {

// Must name the same list as FormProcOf for each Id, since this procedure fills the strings that
// the other one's fields show.
recfile::TPrepareFormProc LoadProcOf(Id id) {
  switch (id) {
    case Id::Locations: return LoadFormProc<Id::Locations>;
    case Id::Acquisition: return LoadFormProc<Id::Acquisition>;
    case Id::Disposal: return LoadFormProc<Id::Disposal>;
    case Id::Location1: return LoadFormProc<Id::Location1>;
    case Id::Location2: return LoadFormProc<Id::Location2>;
    case Id::Kinds: return LoadFormProc<Id::Kinds>;
    case Id::TaxGroups: return LoadFormProc<Id::TaxGroups>;
    case Id::Plans: return LoadFormProc<Id::Plans>;
    default: return LoadFormProc<Id::Classification>;
  }
}

// Lists with two layouts treat every order but 2 as order 1, while the classification gets the
// order unchanged for its own layouts. The land register must not come here: it would be read as a
// classification record, which is why PrintLine handles it first.
std::string RowText(Id id, const uint8_t* r, int order) {
  if (IsSimpleList(id)) return SimpleListLine(id, r, order == 2 ? 2 : 1);
  if (id == Id::TaxGroups) return TaxGroupLine(*reinterpret_cast<const TTaxDepreciationGroup*>(r));
  if (id == Id::Plans) return PlanLine(*reinterpret_cast<const TAccountingDepreciationPlan*>(r), order == 2 ? 2 : 1);
  return ClassificationLine(*reinterpret_cast<const TProductClassification*>(r), order);
}
std::string HeadingText(Id id, int order) {
  if (IsSimpleList(id)) return SimpleListHeading(id, order == 2 ? 2 : 1);
  if (id == Id::TaxGroups) return TaxGroupHeading();
  if (id == Id::Plans) return PlanHeading(order == 2 ? 2 : 1);
  return ClassificationHeading(order);
}

}  // namespace

// Returns true when the list was left without a choice, also when the browse could not start. In
// select mode false means that the chosen record stands in the current buffer, where the
// classification check reads it.
bool BrowseAssetList(Id id, bool selectMode) {
  TAssetListState& s = L(id);
  if (!codelists::StartListBrowse(s.File, LoadProcOf(id), s.MarkCount)) return true;
  // Texts of an earlier browse are dropped, so the form cannot show them before the first record
  // is read.
  gForm[size_t(id)] = TFormTexts{};
  codelists::TListBrowse b;
  b.form = FormProcOf(id);
  if (IsSimpleList(id) && id != Id::Kinds) {
    const TListScreen& ls = SimpleScreens()[size_t(id)];
    b.left = ls.left, b.top = ls.top, b.right = ls.right, b.bottom = ls.bottom;
  } else if (id == Id::Kinds) {
    b.left = 8, b.top = 4, b.right = 72, b.bottom = 14;
  } else if (id == Id::TaxGroups) {
    b.left = 5, b.top = 3, b.right = 75, b.bottom = 14;
  } else if (id == Id::Plans) {
    b.left = 8, b.top = 3, b.right = 71, b.bottom = 17;
  } else {
    b.left = 3, b.top = 3, b.right = 77, b.bottom = 16;
  }
  b.rowText = [id](const uint8_t* r, int order) { return RowText(id, r, order); };
  b.heading = [id](int order) { return HeadingText(id, order); };
  // Called as the cursor moves: the record is read into the current buffer and the form's strings
  // follow it, so the pane shows the row under the cursor.
  b.currentRecord = [id](int32_t number) {
    codelists::ReadListRecordForForm(L(id).File, L(id).Current(), number, [id](ui::TEntryScreen&) { LoadTexts(id); });
  };
  b.searchForm = [id](ui::TEntryScreen& screen, recfile::TRecordFile*, bool) {
    // Both buffers are cleared because searchKey builds its keys in them, the first in the current
    // and the other in the saved one. What is not typed then stays zero and takes nothing from the
    // last record read.
    std::fill(L(id).Record.begin(), L(id).Record.end(), 0);
    std::fill(L(id).Saved.begin(), L(id).Saved.end(), 0);
    TFormTexts& q = gSearch[size_t(id)];
    q = TFormTexts{};
    // Only the field of the order in force is offered. The texts of the other fields stay empty,
    // though searchKey copies them too.
    const int order = Order(id);
    if (IsSimpleList(id) && id != Id::Kinds) {
      const TListScreen& ls = SimpleScreens()[size_t(id)];
      const uint8_t w = SimpleListInfo(id).layout.codeWidth;
      if (order == 1)
        ui::AddStringField(screen, ls.searchCode, 2, ls.searchPromptColumn, std::string(w, '9'), 2,
                           ls.searchFieldColumn, w, 0, nullptr, q.code);
      else
        ui::AddStringField(screen, ls.searchName, 2, ls.searchPromptColumn, std::string(30, 'X'), 2,
                           ls.searchNameColumn, 30, 0, nullptr, q.name);
    } else if (id == Id::Kinds) {
      if (order == 1)
        ui::AddStringField(screen, " Číslo druhu drobného majetku : "_kam, 2, 2, "XX", 2, 20, 2, 0, nullptr, q.code);
      else
        ui::AddStringField(screen, " Název druhu drobného majetku : "_kam, 2, 2, std::string(20, 'X'), 2, 33, 20, 0,
                           nullptr, q.name);
    } else if (id == Id::TaxGroups) {
      ui::AddStringField(screen, " Číslo odpis.skupiny: "_kam, 2, 4, "XXXX", 2, 27, 4, 0, nullptr, q.code);
    } else if (id == Id::Plans) {
      if (order == 1)
        ui::AddStringField(screen, " Číslo harmonogramu : "_kam, 2, 2, "999", 2, 23, 3, 0, nullptr, q.code);
      else
        ui::AddStringField(screen, " Název harmonogramu : "_kam, 2, 2, std::string(30, 'X'), 2, 23, 30, 0, nullptr,
                           q.name);
    } else {
      // Orders 1 and 3 search by SKP, 2 by name, 5 by CZ-CC; the remaining 4 and 6 both begin with
      // the OS and ask for that.
      if (order == 1 || order == 3)
        ui::AddPictureStringField(screen, " Číslo SKP : "_kam, 2, 4, "99-99-99", 2, 15, 8, 0, nullptr, q.code);
      else if (order == 2)
        ui::AddStringField(screen, " Název SKP : "_kam, 2, 4, std::string(250, 'X'), 2, 15, 20, 0, nullptr, q.name);
      else if (order == 5)
        ui::AddStringField(screen, " Číslo CZCC : "_kam, 2, 4, "999999", 2, 17, 6, 0, nullptr, q.extra[0]);
      else ui::AddStringField(screen, " Odpis.sk. : "_kam, 2, 4, "99", 2, 15, 2, 0, nullptr, q.extra[1]);
    }
  };
  b.searchKey = [id](std::string& key, int which, recfile::TRecordFile* table) {
    (void)table;
    TAssetListState& st = L(id);
    const TFormTexts& q = gSearch[size_t(id)];
    // Key 0 is built in the current buffer and any other in the saved one, so making the second
    // does not overwrite the first.
    uint8_t* target = which == 0 ? st.Current() : st.Saved.data();
    if (IsSimpleList(id)) {
      const TCodeListLayout& l = SimpleListInfo(id).layout;
      // A kind's code is taken as typed, for its field accepts characters; the other simple lists
      // have numeric codes, which are aligned to the code's width as in the lookup of an entry
      // field.
      SetCodeListCode(
          target, l,
          id == Id::Kinds ? Cut(q.code, 2) : common::RightAlignNumber(Cut(q.code, l.codeWidth), l.codeWidth));
      SetCodeListName(target, l, Pad(Cut(q.name, l.nameWidth), l.nameWidth));
    } else if (id == Id::TaxGroups) {
      // The typed group part after MAREOD ("1a" finds "001a"); a typed
      // whole number stands as typed.
      const std::string typed = common::TrimText(q.code);
      reinterpret_cast<TTaxDepreciationGroup*>(target)->Number =
          typed.size() <= 2 ? TaxGroupNumberOf(TaxGroupIncrease(), typed) : TaxGroupNumberKey(typed);
    } else if (id == Id::Plans) {
      auto* p = reinterpret_cast<TAccountingDepreciationPlan*>(target);
      p->Number = common::RightAlignNumber(Cut(q.code, 3), 3);
      p->Name = Pad(Cut(q.name, 30), 30);
    } else if (id == Id::Classification) {
      auto* c = reinterpret_cast<TProductClassification*>(target);
      // Typed codes pass through the same normal form that the check of a product code uses;
      // without it a code typed differently from the stored form would miss its record.
      c->Skp = SkpNormalForm(Cut(q.code, 6));
      c->CzCc = CzCcNormalForm(Cut(q.extra[0], 6));
      c->Os = Cut(q.extra[1], 2);
      c->Name = Pad(Cut(q.name, 250), 250);
    }
    // Comes last: the builder reads the fields just set and takes those that belong to the order
    // in force.
    table->KeyBuilder(key, target, table->CurrentKey);
  };
  b.newRecord = [id] { NewRecord(id); };
  b.sort = [id](recfile::TRecordFile* table) {
    if (id == Id::TaxGroups) {
      // The groups have a single order, so the menu only shows it and its result is not used.
      codelists::ChooseFromMenu(25, 10, " Třídění "_kam, {std::string("1. Číslo odpis.skupiny "_kam)}, 1);
    } else if (id == Id::Classification) {
      // The six orders offered in " Třídění : "; Esc keeps the order.
      const int chosen = codelists::ChooseFromMenu(
          25, 10, " Třídění : "_kam,
          {"1. SKP, CZCC, OS ", std::string("2. Název SKP     "_kam), std::string("3. Číslo SKP     "_kam),
           "4. OS, SKP, CZCC ", std::string("5. Číslo CZCC    "_kam), std::string("6. OS,Číslo CZCC "_kam)},
          Order(id));
      if (chosen != 0) {
        // The menu's numbers are the key numbers, so the items must stay in key order. The key
        // text is rebuilt from the current record straight away, since the old text belongs to the
        // old order and could not place the cursor in the new one.
        table->CurrentKey = uint16_t(chosen);
        table->KeyBuilder(table->CurrentKeyText, L(id).Current(), table->CurrentKey);
      }
    } else {
      codelists::ToggleListOrder(table, L(id).Current());
    }
  };
  // The same counter that the mark procedures of this list change, so the browse and the marking
  // agree on one number.
  b.markCount = &s.MarkCount;
  b.frameText = id == Id::LandRegister ? LandParcelMarkText : common::BracketedCountText;  // as the mark shows it
  // Keeps the groups read only for the whole browse; it is released after BrowseCodeList has
  // returned its result.
  const TGroupsLookOnly lookOnly(id);
  return codelists::BrowseCodeList(s.File, selectMode, b, s.Saved.data(), s.Current());
}

uint8_t EditAssetListRecord(Id id, bool separateWindow, bool existing) {
  TAssetListState& s = L(id);
  // Set here because the form may be opened from an entry field's check with no browse before it,
  // in which case nothing else in this call would set the procedure. The result 0 is what the
  // classification check takes as a record accepted.
  s.File->PrepareForm = LoadProcOf(id);
  return ui::EditRecordForm(
      s.File, separateWindow, existing, [id] { NewRecord(id); }, FormProcOf(id), s.Saved.data(), s.Current());
}

// The two digits put before a typed group part, "00" until a caller writes another value through
// the reference. With "10" a search for "1a" looks for "101a". The value is shared by the list's
// search and the check of the entry fields, and lasts for the program's run.
std::string& TaxGroupIncrease() {
  static std::string increase = "00";
  return increase;
}

// ---- Procedures of the control records ----

namespace {

// The frame shows the count between square brackets, as after every
// browse step.
template <Id I>
void Marked(bool marked) {
  // The count goes up or down by one for each call, so it is right only while calls come in pairs
  // with real changes of a mark.
  L(I).MarkCount += marked ? 1 : -1;
  recfile::TRecordFile* file = L(I).File;
  // Marks may be set while no browse window stands; then only the count changes.
  if (file != nullptr && file->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(file, common::BracketedCountText(L(I).MarkCount), L(I).MarkCount > 0);
}
template <Id I>
void MarksReset() {
  L(I).MarkCount = 0;
}
template <Id I>
bool Filter(const uint8_t* record) {
  // The comparisons with the template's Id are plain conditions, so each instance takes one fixed
  // path. These three lists search their code and name by the layout, with the text put in
  // capitals first.
  if (I == Id::Locations || I == Id::Acquisition || I == Id::Disposal)
    return CodeListRecordHasText(record, SimpleListInfo(I).layout,
                                 common::KamUpCaseText(ui::BrowseRowsState().TextFilterSearch));
  if (I == Id::Classification) {
    const auto& c = *reinterpret_cast<const TProductClassification*>(record);
    // The type is turned into text, so typing 1 also finds the section names, along with every
    // record that has a 1 in one of its other values.
    return codelists::TextsHaveBrowseText(
        {c.Skp.view(), c.Name.view(), c.Os.view(), std::to_string(c.Type), c.CzCc.view()});
  }
  // The groups and plans are fixed-asset lists: their number or name holds
  // the text (their rates are binary and hold none).
  if (I == Id::TaxGroups) {
    const auto& g = *reinterpret_cast<const TTaxDepreciationGroup*>(record);
    return codelists::TextsHaveBrowseText({g.Number.view(), g.Name.view()});
  }
  if (I == Id::Plans) {
    const auto& p = *reinterpret_cast<const TAccountingDepreciationPlan*>(record);
    return codelists::TextsHaveBrowseText({p.Number.view(), p.Name.view()});
  }
  // Left for the two further location lists and the kinds: the whole record image is searched up
  // to the layout's length.
  return codelists::RecordImageHasBrowseText(record, SimpleListInfo(I).layout.recordLength);
}
// The page header with the title between empty texts, then the heading
// in emphasis.
void PrintHeading(std::string_view title, int width, std::string_view heading) {
  common::PrintPageHeader("", title, "", width);
  // The land register passes no heading, and then the emphasis is not switched on for an empty
  // line.
  if (heading.empty()) return;
  common::SetEmphasis(true);
  common::WriteReportLine(heading);
  common::SetEmphasis(false);
}

template <Id I>
void PrintHeader() {
  if (IsSimpleList(I)) {
    // The five lists with an entry have numbers below 5, so the remainder leaves them unchanged;
    // for the kinds the table is not read at all.
    const std::string_view title =
        I == Id::Kinds ? " Druh drobného majetku "_kam : SimpleScreens()[size_t(I) % 5].printTitle;
    PrintHeading(title, I == Id::Kinds ? 80 : 70, SimpleListHeading(I, Order(I) == 2 ? 2 : 1));
  } else if (I == Id::TaxGroups) {
    PrintHeading("Daňové odpisové skupiny"_kam, 120, TaxGroupHeading());
  } else if (I == Id::Plans) {
    PrintHeading("Účetní odpisový plán"_kam, 155, PlanHeading(Order(I) == 2 ? 2 : 1));
  } else if (I == Id::Classification) {
    PrintHeading(" Klasifikace produktů "_kam, 80, ClassificationHeading(Order(I)));
  } else {
    PrintHeading("EVIDENCE POZEMKŮ"_kam, 80, "");
  }
}
// One line for each record in the order in force, so that the columns agree with the heading
// PrintHeader chose. True is returned for every record.
template <Id I>
bool PrintLine(recfile::TRecordFile* file, const uint8_t* record) {
  if (I == Id::LandRegister)
    common::WriteReportLine(LandParcelPrintLine(*reinterpret_cast<const TLandParcel*>(record)));
  else common::WriteReportLine(RowText(I, record, codelists::ListOrder(file)));
  return true;
}

// Binds the instances for one list to its control record. The procedures get no Id at run time,
// which is why each list needs its own instance.
template <Id I>
void Store() {
  TAssetListProcs& p = AssetListProcs(I);
  p.rowFilter = Filter<I>;
  p.printHeader = PrintHeader<I>;
  p.printLine = PrintLine<I>;
  p.mark = Marked<I>;
  p.markReset = MarksReset<I>;
}

}  // namespace

namespace {
// The browse's dBASE import command of the classification: the menu
// " Výběr importu " of the two layouts of SKP.TXT and MA_CSKP.DBF.
void ImportClassificationMenu(recfile::TRecordFile* file) {
  const int chosen = codelists::ChooseFromMenu(
      21, 8, " Výběr importu "_kam,
      {std::string("1. Import dat z textového tvaru "_kam), std::string("2. Import dat z textového tvaru "_kam),
       std::string("3. Import dat DBF tvaru "_kam)},
      1,
      {std::string("Import z SKP.TXT tvaru >99,,99.99<,od1.poziceSKP,od13.pozice6znakůCZCC,od22.pozice50znakůnázev,"
                   "84.znakOS"_kam),
       std::string("Import z SKP.TXT tvaru >(1--1)<,2.poziceOS,od8pozice8znakůSKP,od17.pozice6znakůCZCC,"
                   "od24.pozice250znakůnázev,< "_kam),
       std::string("Import z DBF >CIS C 6, CZCC C 6, NAZ C 250, OS N 1, TYP N 1<")});
  // The first two choices double as the number of the text layout, so the menu's order is part of
  // the call. The text is read from the fixed name SKP.TXT; leaving the menu gives 0 and imports
  // nothing.
  if (chosen == 1 || chosen == 2) ImportSkpText("SKP.TXT", chosen);
  else if (chosen == 3) ImportClassificationDbf(file);
}
}  // namespace

// The general procedures are stored for all lists first and the exceptions after them; in the
// other order Store would overwrite the land register's own filter and mark.
void StoreAssetListProcs() {
  Store<Id::Locations>();
  Store<Id::Acquisition>();
  Store<Id::Disposal>();
  Store<Id::Location1>();
  Store<Id::Location2>();
  Store<Id::Kinds>();
  Store<Id::TaxGroups>();
  Store<Id::Plans>();
  Store<Id::Classification>();
  Store<Id::LandRegister>();
  // The general filter has no branch for parcels and would fall through to the layout of a simple
  // list, which the land register is not.
  AssetListProcs(Id::LandRegister).rowFilter = nullptr;
  AssetListProcs(Id::Classification).dbfImport = ImportClassificationMenu;
  AssetListProcs(Id::Classification).dbfExport = ExportClassificationDbf;
  // Counts as the general mark does, but writes the parcels' own text on the frame, the same one
  // that BrowseAssetList shows for this list.
  AssetListProcs(Id::LandRegister).mark = [](bool marked) {
    L(Id::LandRegister).MarkCount += marked ? 1 : -1;
    const int32_t count = L(Id::LandRegister).MarkCount;
    codelists::ShowBrowseFrameInfo(L(Id::LandRegister).File, LandParcelMarkText(count), count > 0);
  };
}

// Returns false for a number that is not one of these lists, before anything is opened, so the
// caller can tell that the command was not handled.
bool RunAssetCodeListCommand(uint16_t command) {
  Id id;
  switch (command) {
    case 232: id = Id::Classification; break;
    case 235: id = Id::TaxGroups; break;
    case 236: id = Id::Locations; break;
    case 237: id = Id::Acquisition; break;
    case 238: id = Id::Disposal; break;
    case 239: id = Id::Plans; break;
    default: return false;
  }
  // The tax groups are kept open around the classification's browse: opened before its list and
  // closed after it.
  if (command == 232) OpenAssetList(Id::TaxGroups);
  OpenAssetList(id);
  // The result is not needed, as nothing is being chosen outside select mode.
  BrowseAssetList(id, false);
  CloseAssetList(id);
  if (command == 232) CloseAssetList(Id::TaxGroups);
  return true;
}

}  // namespace orb::assets
