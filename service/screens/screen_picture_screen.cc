/*
 * Copies the text screen, lets the user pick one of the slots listed in BITMAP.INF and passes the
 * copy, the glyphs and the mode to WriteScreenPicture. The cells are taken before the list is
 * drawn, the font after a slot is chosen. A read error or a cancelled list ends the work before
 * anything is written.
 */
#include "service/screens/screen_picture_screen.h"

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "exchange/core/file_utils.h"
#include "platform/console.h"
#include "service/core/screen_picture.h"
#include "ui/kit/colors.h"
#include "ui/kit/fonts.h"
#include "ui/kit/kit_pick.h"

namespace orb::service {

namespace {

// The slot chosen (1 the first), 0 for none.
int ChoosePictureSlot(const TBitmapInf& inf) {
  // lines[0] is the heading, so with fewer than two lines there is no slot to offer.
  if (inf.lines.size() < 2) return 0;
  ui::TPickList p;
  p.left = 5;
  p.right = 75;
  p.top = 4;
  p.bottom = 21;
  p.title = " Obrazovky ";
  p.colors = ui::ColorSets().PickColors;
  p.items = int(inf.lines.size());
  p.choice = 2;
  // Row 1 shows the heading and cannot be selected; row 3 shows lines[2] with the number 2.
  p.line = [&inf](int index) {
    ui::TPickItem item;
    item.text = index == 1 ? inf.lines[0] : " " + std::to_string(index - 1) + ". " + inf.lines[size_t(index - 1)];
    item.selectable = index != 1;
    return item;
  };
  if (!ui::RunPickList(p) || p.command != ui::pkSelect || p.choice < 2) return 0;
  return p.choice - 1;
}

std::vector<TPictureCell> ScreenCells() {
  const platform::TScreenBuffer& screen = platform::RealScreen();
  // Cells beyond the edge of a smaller screen keep their initial value; a larger screen is cut.
  std::vector<TPictureCell> cells(size_t(kPictureColumns) * kPictureRows);
  for (int row = 0; row < kPictureRows && row < screen.rows; ++row)
    for (int column = 0; column < kPictureColumns && column < screen.columns; ++column) {
      // The two widths differ: on a screen of 132 columns, row 1 starts at cell 132 here and at
      // cell 80 in the picture.
      const platform::TCell& c = screen.cells[size_t(row) * size_t(screen.columns) + size_t(column)];
      cells[size_t(row) * kPictureColumns + size_t(column)] = {c.ch, c.attr};
    }
  return cells;
}

// The font in the character generator (16 of the 32 rows a glyph has there).
TPictureFont ScreenFont() {
  TPictureFont font{};
  const ui::TFontState& f = ui::FontState();
  for (size_t glyph = 0; glyph < 256; ++glyph)
    for (size_t row = 0; row < 16; ++row) font[glyph * 16 + row] = f.generator[glyph * 32 + row];
  return font;
}

}  // namespace

void SaveScreenAsPicture(std::string_view baseName, uint8_t mode) {
  // The screen as it was when the key was pressed, before the list covers it.
  const std::vector<TPictureCell> cells = ScreenCells();
  TBitmapInf inf;
  if (const int err = ReadBitmapInf(inf); err != 0) {
    exchange::ReportFileError("BitMap", BitmapInfName(), err);
    return;
  }
  const int slot = ChoosePictureSlot(inf);
  if (slot == 0) return;
  WriteScreenPicture(PictureFileName(inf.folder, baseName, slot), cells, ScreenFont(), mode);
}

}  // namespace orb::service
