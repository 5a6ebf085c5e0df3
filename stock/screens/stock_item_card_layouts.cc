// The built-in layouts of the stock item card: the places of its fields and
// the frames drawn around them.
#include "stock/screens/stock_item_card.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "base/kamenicky.h"
#include "records/stock/stock_measures.h"
#include "common/currency.h"
#include "stock/screens/price_levels_dialog.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "stock/screens/stock_item_card_form.h"

namespace orb::stock::card_form {

namespace {

// ---- The built-in layouts ------------------------------------------------------

struct TPlace {
  // The card number AddCardField turns into a field; the same number serves later as the tag by
  // which BuildLayout finds the field to protect it.
  int number;
  // Empty where a frame title labels the field instead, as for 34 under " Minimum ", or where
  // Place fills the prompt in at run time (23).
  std::string_view prompt;
  // Rows and columns of the card's window, counted from 1 like the frame corners below, so a field
  // moved here may need its frame moved too.
  int promptRow, promptColumn, fieldRow, fieldColumn;
};
// The corners are inclusive: the border takes up the outer rows and columns, so a frame over rows
// 3 to 6 leaves rows 4 and 5 for prompts and fields.
struct TFrame {
  int left, top, right, bottom;
  std::string_view title;
};

// The head all four layouts share: prompts on row 1, fields on row 2.
const TPlace kHead[] = {
    {1, "Sklad", 1, 1, 2, 1}, {4, "MS", 1, 7, 2, 7},          {6, "Položka"_kam, 1, 10, 2, 10},
    {7, "MJ", 1, 30, 2, 30},  {11, "Jednotka", 1, 33, 2, 33}, {14, "Název"_kam, 1, 43, 2, 43},
    {5, "", 1, 49, 1, 49},
};
// Shared by layouts 0, 2 and 3. The sale layout places 18 itself, and a number must not come from
// two tables of one layout.
const TPlace kStates[] = {
    {15, "   Množství"_kam, 4, 3, 5, 3},   {16, "    Cena/MJ", 4, 15, 5, 15}, {17, "     Hodnota", 4, 27, 5, 27},
    {18, "   Množství"_kam, 4, 42, 5, 42}, {19, "    Cena/MJ", 4, 54, 5, 54}, {20, "     Hodnota", 4, 66, 5, 66},
};
const TFrame kStateFrames[] = {{1, 3, 40, 6, " Počáteční stav "_kam}, {41, 3, 78, 6, " Aktuální stav "_kam}};

const TPlace kStandard[] = {
    {21, "     Základ"_kam, 8, 2, 9, 2},
    {22, "Přir[%]"_kam, 8, 14, 9, 14},
    {23, "", 8, 23, 9, 23},
    {24, "CENA", 8, 35, 9, 35},
    {26, "", 10, 35, 10, 35},
    {27, "", 10, 48, 10, 48},
    {28, "Účtování"_kam, 8, 52, 9, 52},
    {29, "S1:", 8, 61, 8, 65},
    {32, "", 9, 62, 9, 62},
    {33, "S2:", 8, 70, 8, 74},
    {34, "", 12, 3, 12, 3},
    {36, "", 12, 19, 12, 19},
    {37, "", 12, 36, 12, 36},
    {38, "", 12, 52, 12, 52},
    {39, "", 12, 67, 12, 67},
    {35, "", 15, 3, 15, 3},
    {40, "", 15, 18, 15, 18},
    {41, "", 15, 35, 15, 35},
    {42, "", 15, 48, 15, 48},
    {47, "", 15, 62, 15, 62},
    {48, " Kalkulace ", 17, 1, 17, 12},
    {49, " Zákaz slevy  "_kam, 17, 20, 17, 34},
    {51, "Pozn", 17, 38, 17, 43},
    {52, " Skupina : ", 18, 1, 18, 12},
    {53, " Blokování VN "_kam, 18, 20, 18, 34},
    {54, "Poslední pohyb "_kam, 18, 38, 18, 53},
    {55, "Doklady ", 18, 64, 18, 72},
    {58, " Hmotnost:", 19, 1, 19, 12},
    {56, " Sazebník   :"_kam, 19, 25, 19, 38},
    {60, " Druh  : ", 19, 55, 19, 64},
    {59, " Objem   :", 20, 1, 20, 12},
    {57, " Čárový kód :"_kam, 20, 25, 20, 38},
    {62, "  IČ   : "_kam, 20, 55, 20, 64},
    {88, " T:", 20, 73, 20, 76},
};
// Fields 26 and 27 stand on row 10, the bottom line of the sale frame, so drawing that frame
// overwrites them until DrawLayoutFrames draws them again.
const TFrame kStandardFrames[] = {
    {1, 7, 59, 10, " Prodej "},
    {60, 7, 78, 10, " Sazba DPH "},
    {1, 11, 15, 13, " Minimum "},
    {16, 11, 32, 13, " Zbývá dodat "_kam},
    {33, 11, 49, 13, " Bude dodáno "_kam},
    {50, 11, 64, 13, " Rezervace "},
    {65, 11, 78, 13, " Balení "_kam},
    {1, 14, 15, 16, " Maximum "},
    {16, 14, 31, 16, " Inv. číslo "_kam},
    {32, 14, 45, 16, " Umístění "_kam},
    {46, 14, 59, 16, " Index "},
    {60, 14, 78, 16, " Spotřební daň "_kam},
};

// 18, 24, 26 and 29 are for display here: BuildLayout protects them after they are placed. 51 is
// left with whatever protection it got when added.
const TPlace kSale[] = {
    {18, "   Množství"_kam, 4, 3, 5, 3},
    {24, "       Cena", 4, 15, 5, 15},
    {26, "  Cena s DPH", 4, 27, 5, 27},
    {29, "S1:", 6, 3, 6, 7},
    {51, "", 4, 43, 4, 43},
};
const TFrame kSaleFrames[] = {{1, 3, 40, 7, " Aktuální stav - prodej "_kam}, {41, 3, 78, 7, " Popis "}};

const TPlace kPricing[] = {
    {21, "     Základ"_kam, 8, 2, 9, 2},
    {22, "Přir[%]"_kam, 8, 14, 9, 14},
    {23, "", 8, 23, 9, 23},
    {24, "CENA", 8, 35, 9, 35},
    {26, "Cena s SPH", 8, 47, 9, 47},
    {29, "S1:", 8, 62, 8, 66},
    {33, "S2:", 9, 62, 9, 66},
    {188, "Zákaz přepočtu cen při změně PC"_kam, 12, 37, 12, 69},
};
// The price category frame must stay last: DrawLayoutFrames stretches the last frame of its list
// to the number of levels shown, and the bottom of 13 given here is just a starting value.
const TFrame kPricingFrames[] = {
    {1, 7, 59, 10, " Prodejní cena "_kam}, {60, 7, 78, 10, " Sazby DPH "}, {1, 11, 36, 13, " Kategorie cen "}};

// Layout 3: the movement analysis of the item, display only, each row a
// prompt with a quantity and a value of the analysis measures.
struct TAnalysisRow {
  int row;
  std::string_view prompt;
  int quantity, value;  // card value numbers (300 + ...), 0 none
};

int LayoutOf(const TCardState& c) { return c.layout; }

void Place(ui::TEntryScreen& s, const TPlace* places, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    const TPlace& p = places[k];
    std::string prompt(p.prompt);
    // The currency prefix is known only at run time, so the tables leave this prompt empty and it
    // is composed here for both layouts that place 23.
    if (p.number == 23) prompt = std::string("Přirážka["_kam) + common::CurrencyPrefix() + "]";
    AddCardField(s, p.number, prompt, p.promptRow, p.promptColumn, p.fieldRow, p.fieldColumn);
  }
}

// The analysis values of layout 3 (shown as the card's own values 300 ..).
void AddAnalysisRows(ui::TEntryScreen& s) {
  TCardState& c = Card();
  const TStockItem& i = c.item;
  // The names of the receipt and issue groups come from the movement
  // analysis's settings; until it has run for the item they are empty.
  const std::string in, out;
  // All values are computed here, once, while the layout is being built; a later change of the
  // item does not reach these rows until the layout is built again.
  const struct {
    int row;
    std::string prompt;
    double quantity, value;
    bool hasQuantity;
  } rows[] = {
      {8, std::string("Průměrná cena"_kam), 0, double(i.PRUMCENA), false},
      {9, std::string("Obchodní marže"_kam), 0, StockAnalysisMeasure15(i), false},
      {10, std::string("Průměrná zásoba / den"_kam), double(i.PRUMMNOZS), StockAnalysisMeasure18(i), true},
      {11, in + " celkem", double(i.SUMPRIJEM), StockTotalReceiptsValue(i), true},
      {12, in + std::string(" průměr na den"_kam), StockAnalysisMeasure19(i), StockAnalysisMeasure20(i), true},
      {13, out + " celkem", double(i.SUMVYDEJ), StockTotalIssuesValue(i), true},
      {14, out + std::string(" průměr na den"_kam), StockAnalysisMeasure21(i), StockAnalysisMeasure22(i), true},
      {15, std::string("Počet obrátek  "_kam) + out + std::string("[Mj] / Zásoba[Mj]"_kam), StockAnalysisMeasure23(i),
       StockTurnoverCountByValue(i), true},
      {16, std::string("Doba obratu  Zásoba[Mj] / "_kam) + out + "[Mj]", StockAnalysisMeasure24(i),
       StockTurnoverPeriodByValue(i), true},
      {17, std::string("Poměr: "_kam) + in + " / " + out + "[Mj] za den", 0, StockAnalysisMeasure28(i), false},
      {18, std::string("Vázanost-efektivnost"_kam), StockAnalysisMeasure25(i), StockAnalysisMeasure26(i), true},
  };
  int slot = 0;
  // Static, so the reals handed to the fields outlive this call; each new build overwrites them.
  // Eight rows take two slots and three take one, 19 of the 32, so check the size when adding
  // rows.
  static TReal48 analysis[32];
  // The default names no screen, so it is switched on just for these rows and must be switched
  // back after the loop, or fields added later would be protected as well.
  ui::SetDefaultProtected(true);
  for (const auto& r : rows) {
    if (r.hasQuantity) {
      analysis[slot] = r.quantity;
      // The picture is 14 characters wide: a quantity covers columns 45 to 58 and a value 63 to
      // 76, each inside its frame of kAnalysisFrames.
      ui::AddRealField(s, r.prompt, r.row, 3, "#########.####", r.row, 45, 0, 0, 0, 4, analysis[slot++]);
      analysis[slot] = r.value;
      ui::AddRealField(s, "", r.row, 63, "#########.####", r.row, 63, 0, 0, 0, 4, analysis[slot++]);
    } else {
      // A row without a quantity leaves the middle column blank and puts its value in the same
      // column 63 as the other rows.
      analysis[slot] = r.value;
      ui::AddRealField(s, r.prompt, r.row, 3, "#########.####", r.row, 63, 0, 0, 0, 4, analysis[slot++]);
    }
  }
  ui::SetDefaultProtected(false);
}
const TFrame kAnalysisFrames[] = {
    {1, 7, 42, 19, " Parametr "}, {43, 7, 60, 19, " Množství "_kam}, {61, 7, 78, 19, " Hodnota "}};

// Layout 2: the price levels shown, their prompts on row 12 and one row per
// level below, each led by its letter (drawn with the frames).
constexpr int kLevelHeaderRow = 12;
void AddLevelRows(ui::TEntryScreen& s) {
  TCardState& c = Card();
  const int levels = ShownPriceLevelCount();
  for (int l = 1; l <= levels; ++l) {
    const int row = kLevelHeaderRow + l;
    // Level 1 carries the column prompts on the header row; the other levels get an empty prompt
    // on their own row, so the headings appear once.
    const bool first = l == 1;
    auto add = [&](int n, std::string_view prompt, int promptColumn, std::string_view picture, int column) {
      ui::AddRealField(s, first ? prompt : std::string_view(), first ? kLevelHeaderRow : row, promptColumn, picture,
                       row, column, 0, 0, 0, 2, RealOf(c, n));
      // AddRealField is not given the card number, so it is set on the field just appended; this
      // must happen before another field is added.
      s.last->tag = uint16_t(n);
    };
    // The three number groups start at 158, 168 and 178, which leaves room for ten levels: an
    // eleventh would give its correction 168, the price of level 1, and its margin 188, the
    // rescale ban. The prompts end where the pictures end, "Korekce" and "####.##%" both in column
    // 13.
    add(157 + l, "Korekce", 7, "####.##%", 6);
    add(167 + l, "Cena", 22, "########.##", 15);
    add(177 + l, "Marže"_kam, 30, "####.##%", 27);
  }
}

}  // namespace

// Fields come first and protections last, because a protection is set on a field looked up by its
// tag. A layout number other than 1 to 3 gives the standard card, and DrawLayoutFrames chooses its
// frames the same way, so a new layout needs a case in both.
void BuildLayout(ui::TEntryScreen& s, int layout) {
  Place(s, kHead, std::size(kHead));
  switch (layout) {
    case 1: Place(s, kSale, std::size(kSale)); break;
    case 2:
      Place(s, kStates, std::size(kStates));
      Place(s, kPricing, std::size(kPricing));
      AddLevelRows(s);
      break;
    case 3:
      Place(s, kStates, std::size(kStates));
      AddAnalysisRows(s);
      break;
    default:
      Place(s, kStates, std::size(kStates));
      Place(s, kStandard, std::size(kStandard));
      break;
  }
  // The levels' rescale ban is edited only while the program-wide switch
  // lets a changed sale price recompute the levels.
  if (layout == 2 && !Card().settings.RescalePriceLevels) {
    // The lookup gives a negative index when the field is not on the screen, and then nothing is
    // protected.
    const int f = ui::FindFieldByTag(s, 188);
    if (f >= 0) ui::SetFieldProtection(s, f, true);
  }
  if (layout == 1)
    for (int n : {18, 24, 26, 29}) {
      const int f = ui::FindFieldByTag(s, uint16_t(n));
      if (f >= 0) ui::SetFieldProtection(s, f, true);
    }
}

void DrawFrame(const TFrame& f, uint8_t colour) {
  // Both edge columns count: a frame from 1 to 59 is 59 wide, two corners and 57 line characters.
  const int width = f.right - f.left + 1;
  std::string top("┌"_kam), bottom("└"_kam);
  for (int k = 0; k < width - 2; ++k) {
    top += "─"_kam;
    bottom += "─"_kam;
  }
  top += "┐"_kam;
  bottom += "┘"_kam;
  ui::WriteInWindow(f.left, f.top, top, colour);
  // Written after the top line, over it, so the title interrupts the border from the third column
  // on.
  ui::WriteInWindow(f.left + 2, f.top, f.title, colour);
  for (int r = f.top + 1; r < f.bottom; ++r) {
    ui::WriteInWindow(f.left, r, "│"_kam, colour);
    ui::WriteInWindow(f.right, r, "│"_kam, colour);
  }
  ui::WriteInWindow(f.left, f.bottom, bottom, colour);
}

// The frames of the built-in layout, then the fields standing on their
// lines again.
void DrawLayoutFrames(ui::TEntryScreen& s) {
  const TCardState& c = Card();
  // A form of the user's own has its own arrangement, so the built-in frames, letters and currency
  // label would land across its fields.
  if (c.userForm) return;
  std::vector<TFrame> frames;
  // The frames are copied into the list, so the bottom adjusted for the price levels never changes
  // the constant table.
  auto add = [&](const TFrame* f, size_t n) { frames.insert(frames.end(), f, f + n); };
  switch (LayoutOf(c)) {
    case 1: add(kSaleFrames, std::size(kSaleFrames)); break;
    case 2:
      add(kStateFrames, std::size(kStateFrames));
      // Added after the state frames so that the category frame is the last one. With three levels
      // on rows 13 to 15 its bottom becomes 12 + 3 + 1 = 16.
      add(kPricingFrames, std::size(kPricingFrames));
      // The price levels' frame holds one row per level shown.
      frames.back().bottom = kLevelHeaderRow + ShownPriceLevelCount() + 1;
      break;
    case 3:
      add(kStateFrames, std::size(kStateFrames));
      add(kAnalysisFrames, std::size(kAnalysisFrames));
      break;
    default:
      add(kStateFrames, std::size(kStateFrames));
      add(kStandardFrames, std::size(kStandardFrames));
      break;
  }
  for (const TFrame& f : frames) DrawFrame(f, s.promptColor);
  for (ui::TEntryField* f = s.first; f != nullptr; f = f->next)
    for (const TFrame& fr : frames)
      if (f->fieldRow == fr.top || f->fieldRow == fr.bottom || f->promptRow == fr.top || f->promptRow == fr.bottom) {
        // Rows alone are compared, so a field beside a frame on the same row is redrawn too; the
        // break keeps a field that matches several frames to one redraw.
        ui::DrawField(s, *f);
        break;
      }
  // The unit stands inside the excise frame of the standard card, to the right of field 47, which
  // starts in column 62 of the same row.
  if (LayoutOf(c) == 0) ui::WriteInWindow(72, 15, " " + common::CurrencyPrefix() + "/MJ", s.promptColor);
  if (LayoutOf(c) == 2) {
    // Shows the program-wide switch as a check box left of the level headings; it is drawn text,
    // not a field, so it cannot be edited here.
    ui::WriteInWindow(3, 12, ui::CheckBoxText(c.settings.RescalePriceLevels), s.promptColor);
    // Letters follow the level number, 1 as (A) on row 13 and 3 as (C) on row 15, beside the rows
    // AddLevelRows made from the same count.
    for (int l = 1; l <= ShownPriceLevelCount(); ++l)
      ui::WriteInWindow(2, kLevelHeaderRow + l, "(" + std::string(1, char('A' + l - 1)) + ")", s.promptColor);
  }
}

}  // namespace orb::stock::card_form
