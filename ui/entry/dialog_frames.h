// Framed groups of a dialog: single frames with their titles in the
// dialog's colour, at coordinates relative to the dialog's window, drawn
// again before each field is edited (a redraw of the form wipes them).
#pragma once
#include <span>
#include <string_view>

#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {

struct TDialogFrame {
  int left, top, right, bottom;
  std::string_view title;
};

inline void DrawDialogFrames(const TEntryScreen& s, std::span<const TDialogFrame> frames) {
  const TDialogColors& c = ColorSets().DialogColors;
  for (const TDialogFrame& f : frames)
    DrawFrame(s.windowLeft + f.left, s.windowTop + f.top, s.windowLeft + f.right, s.windowTop + f.bottom, kSingleFrame,
              c[0], c[0], f.title);
}

}  // namespace orb::ui
