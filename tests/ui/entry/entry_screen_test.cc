#include "ui/entry/entry_screen.h"

#include <gtest/gtest.h>

#include "base/halt.h"
#include "ui/entry/entry_fixture.h"

namespace orb::ui {
namespace {

using testing::EntryTest;

using EntryScreenTest = EntryTest;

int HaltCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const ProgramHalt& h) {
    return h.code;
  }
  return -1;
}

TEST_F(EntryScreenTest, BuildingFailuresStopTheProgramWithCode1) {
  std::string v;
  TEntryScreen bad;  // never initialised: signature is not 11058
  EXPECT_EQ(HaltCode([&] { AddStringField(bad, "A", 1, 1, "", 1, 3, 5, 0, nullptr, v); }), 1);
  EXPECT_EQ(EditEntryScreen(bad, 0, false), 0);

  TEntryScreen s;
  Init(s);
  AddStringField(s, "A", 255, 1, "", 255, 3, 5, 0, nullptr, v);  // row 255 is accepted
  EXPECT_EQ(HaltCode([&] { AddStringField(s, "A", 256, 1, "", 256, 3, 5, 0, nullptr, v); }), 1);
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().code, 2);
  EXPECT_EQ(errors.back().message, "Překročení počtu řádků [255]"_kam);
  EXPECT_EQ(HaltCode([&] { AddStringField(s, "A", 1, 300, "", 1, 3, 5, 0, nullptr, v); }), 1);
  EXPECT_EQ(errors.back().message, "Překročení počtu sloupců [255]"_kam);
  int32_t n = 0;
  EXPECT_EQ(HaltCode([&] { AddLongIntField(s, "N", 1, 1, "", 1, 3, 0, 0, 0, n); }), 1);
  EXPECT_EQ(errors.back().message, "Délka pole je nulová"_kam);
  DisposeEntryScreen(s);
}

TEST_F(EntryScreenTest, TheFieldLimitIs1999) {
  std::string v;
  TEntryScreen s;
  Init(s);
  for (int i = 0; i < 1999; ++i) AddStringField(s, "", 1, 1, "X", 1, 1, 0, 0, nullptr, v);
  EXPECT_EQ(s.fieldCount, 1999);
  EXPECT_EQ(HaltCode([&] { AddStringField(s, "", 1, 1, "X", 1, 1, 0, 0, nullptr, v); }), 1);
  EXPECT_EQ(errors.back().code, 1);
  EXPECT_EQ(errors.back().message, "Příliš mnoho polí."_kam);
  // Walking from the cached field: after 10, asking for 11 is one step.
  EXPECT_EQ(FieldByNumber(s, 10)->number, 10);
  EXPECT_EQ(s.cached->number, 10);
  EXPECT_EQ(FieldByNumber(s, 11)->number, 11);
  EXPECT_EQ(FieldByNumber(s, 1999), nullptr);
  EXPECT_EQ(FieldByNumber(s, 3)->number, 3);
  DisposeEntryScreen(s);
  EXPECT_EQ(s.signature, 0);
  EXPECT_EQ(s.first, nullptr);
}

TEST_F(EntryScreenTest, AddersShapeTheirFields) {
  TEntryScreen s;
  Init(s);
  std::string text;
  AddStringField(s, "Jméno"_kam, 1, 1, "", 1, 8, 5, 7, nullptr, text);
  AddStringField(s, "Kód"_kam, 2, 1, "!!!!!!", 2, 8, 8, 0, nullptr, text);
  TReal48 r;
  AddRealField(s, "Cena", 3, 1, "###.##", 3, 8, 0, 0, 0, 3, r);
  AddRealField(s, "Kurz", 4, 1, "########", 4, 8, 0, 0, 0, 3, r);
  AddButtonField(s, "OK", 6, 3, 1, true);
  AddButtonField(s, "Zpět"_kam, 6, 12, 1, false);
  char c = 'a';
  AddCharField(s, "Znak", 5, 1, "", 5, 8, 0, 'a', 'f', c);
  int32_t n = 0;
  AddLongIntField(s, "N", 7, 1, "#####", 7, 8, 0, 7, 7, n);
  uint8_t b = 0;
  AddByteField(s, "B", 8, 1, "###", 8, 8, 0, 0, 0, b);

  TEntryField* f = FieldByNumber(s, 0);
  EXPECT_EQ(f->picture, "XXXXX");
  EXPECT_EQ(f->width, 5);
  EXPECT_EQ(f->helpNumber, 7);
  EXPECT_EQ(f->options, 0x026C);             // the defaults after InitEntryScreen
  EXPECT_EQ(FieldByNumber(s, 1)->width, 6);  // a width above the picture length
  EXPECT_EQ(FieldByNumber(s, 2)->decimals, 0);
  EXPECT_TRUE(FieldByNumber(s, 2)->options & efoNumbersRight);  // "." in the picture
  EXPECT_EQ(FieldByNumber(s, 3)->decimals, 3);
  TEntryField* ok = FieldByNumber(s, 4);
  EXPECT_EQ(ok->prompt, "> OK <");
  EXPECT_EQ(ok->width, 6);
  EXPECT_TRUE(ok->flags & effShadowButton);
  EXPECT_EQ(ok->promptRow, 7);
  EXPECT_EQ(ok->promptColumn, 4);
  EXPECT_TRUE(FieldByNumber(s, 5)->flags & effFlatButton);
  EXPECT_EQ(FieldByNumber(s, 5)->promptRow, 6);
  TEntryField* cf = FieldByNumber(s, 6);
  EXPECT_TRUE(cf->flags & effOneChar);
  EXPECT_FALSE(cf->options & efoTrimBlanks);
  EXPECT_EQ(EntryState().defaultFlags, 0);  // restored after the char field
  EXPECT_EQ(FieldByNumber(s, 7)->minLong, INT32_MIN);
  EXPECT_EQ(FieldByNumber(s, 7)->maxLong, INT32_MAX);
  EXPECT_EQ(FieldByNumber(s, 8)->maxLong, 255);
  DisposeEntryScreen(s);
}

TEST_F(EntryScreenTest, HidingAndShowingRestoresTheScreenColours) {
  TEntryScreen s;
  Init(s);
  SetPromptColor(s, 0x1E);
  SetFieldColor(s, 0x70);
  SetProtectedFieldColor(s, 0x17);
  SetProtectedPromptColor(s, 0x13);
  std::string v = "abc";
  AddStringField(s, "Pole", 2, 2, "", 2, 8, 5, 0, nullptr, v);
  SetFieldAttr(s, 0, 0x4F);
  SetFieldHidden(s, 0, true);
  TEntryField* f = FieldByNumber(s, 0);
  EXPECT_TRUE(f->options & efoProtected);
  EXPECT_EQ(f->fieldColor, 0x11);  // background of the prompt colour in both halves
  EXPECT_EQ(f->promptColor, 0x11);
  SetFieldDelimiters(s, '[', ']', 0x1F, 0x1E);
  DrawEntryScreen(s);
  // Neither the value nor the delimiters show: all in the hidden colour.
  for (int c = 7; c <= 13; ++c) EXPECT_EQ(platform::GetCell(c, 2).attr, 0x11) << c;
  // Nor their characters, where a terminal shows the colour pair apart.
  for (int c = 2; c <= 13; ++c) EXPECT_EQ(platform::GetCell(c, 2).ch, ' ') << c;
  SetFieldHidden(s, 0, false);
  EXPECT_FALSE(f->options & efoProtected);
  EXPECT_EQ(f->fieldColor, 0x70);  // the screen's colour, not the one of SetFieldAttr
  EXPECT_EQ(f->protectedFieldColor, 0x17);
  EXPECT_EQ(f->promptColor, 0x1E);
  EXPECT_EQ(f->protectedPromptColor, 0x13);
  DisposeEntryScreen(s);
}

TEST_F(EntryScreenTest, DrawingMasksPadsControlsAndVirtualScreens) {
  TEntryScreen s;
  Init(s);
  SetFieldColor(s, 0x70);
  SetControlColor(s, 0x74);
  std::string pin = "12";
  SetDefaultMasked(true);
  SetDefaultPadChar('_');
  AddStringField(s, "", 1, 1, "######", 1, 10, 0, 0, nullptr, pin);
  SetDefaultMasked(false);
  SetDefaultPadChar(' ');
  FieldByNumber(s, 0)->options |= efoNumbersRight;
  std::string ctl = std::string("x\x01y");
  AddStringField(s, "", 2, 1, "XXX", 2, 10, 0, 0, nullptr, ctl);
  DrawEntryScreen(s);
  // Masked and numbers right: pads before the digits, a mask for each digit.
  pin = "    12";
  DrawFieldValue(s, *FieldByNumber(s, 0), true);
  EXPECT_EQ(platform::ReadScreenText(10, 1, 6), "____\x07\x07");
  // A control character 1 shows as "A" in the control colour.
  EXPECT_EQ(platform::ReadScreenText(10, 2, 3), "xAy");
  EXPECT_EQ(platform::GetCell(11, 2).attr, 0x74);
  EXPECT_EQ(platform::GetCell(10, 2).attr, 0x70);
  DisposeEntryScreen(s);

  // A form as tall as the window needs no virtual screen; one row more does.
  for (int extra = 0; extra <= 1; ++extra) {
    TEntryScreen t;
    Init(t);
    SetEntryWindow(t, 1, 1, 40, 10, 1, 0x07, 0x07);
    std::string v;
    AddStringField(t, "", 1, 1, "", 8 + extra, 1, 3, 0, nullptr, v);
    DrawEntryScreen(t);
    EXPECT_EQ(t.virtualState, extra) << extra;
    DisposeEntryScreen(t);
  }
}

// Sideways scrolling of a form wider than its window (38 inner columns):
// coming back from a field far right, the view aims at the prompt's column
// when prompt and field fit the width together, on the field's row or on the
// row above it.
TEST_F(EntryScreenTest, TheViewScrollsBackToThePromptAboveOrBesideTheField) {
  TEntryScreen s;
  Init(s);
  SetEntryWindow(s, 1, 1, 40, 10, 1, 0x07, 0x07);
  std::string far, above, beside;
  AddStringField(s, "", 1, 1, "", 1, 90, 5, 0, nullptr, far);
  AddStringField(s, "Cena", 2, 41, "", 3, 50, 10, 0, nullptr, above);
  AddStringField(s, "Kus", 4, 41, "", 4, 50, 10, 0, nullptr, beside);
  s.current = FieldByNumber(s, 0);
  DrawEntryScreen(s);
  ASSERT_EQ(s.virtualState, 1);
  for (int field : {1, 2}) {
    s.current = FieldByNumber(s, 0);
    ScrollToCurrentField(s, false);
    EXPECT_EQ(s.viewColumn, 94 - 38) << field;
    s.current = FieldByNumber(s, field);
    ScrollToCurrentField(s, false);
    EXPECT_EQ(s.viewColumn, 40) << field;  // column 41, the prompt's, is the first shown
  }
  DisposeEntryScreen(s);
}

// A form in a window placed low on a 94x40 screen: on a new 80x25 screen the
// window moves up to fit and the form's fields are drawn in it there, and
// not where the window stood before.
TEST_F(EntryScreenTest, TheFormFollowsItsWindowToANewScreenSize) {
  platform::SetScreenSize(94, 40);
  TWindow* w = MakeWindow(20, 28, 70, 35, true, true, true, 0x1F, 0x1F, 0x1F, "Formular");
  ASSERT_TRUE(DisplayWindow(w));
  TEntryScreen s;
  Init(s);
  SetEntryWindow(s, 20, 28, 70, 35, 1, 0x1F, 0x1F);
  std::string v = "abc";
  AddStringField(s, "Pole", 2, 2, "XXXXX", 2, 10, 0, 0, nullptr, v);
  DrawEntryScreen(s);
  EXPECT_EQ(platform::ReadScreenText(30, 30, 3), "abc");
  RedrawScreenAtNewSize([] { platform::SetScreenSize(80, 25); });
  EXPECT_EQ(w->top, 16);
  EXPECT_EQ(platform::ReadScreenText(30, 18, 3), "abc");  // the window's picture moved
  v = "xyz";
  DrawFieldValue(s, *FieldByNumber(s, 0), true);
  EXPECT_EQ(platform::ReadScreenText(30, 18, 3), "xyz");
  EXPECT_EQ(platform::ReadScreenText(22, 18, 4), "Pole");
  EXPECT_TRUE(FitsInWindow(s, 2, 10, 5));
  DisposeEntryScreen(s);
  EraseTopWindow();
  DisposeWindow(w);
}

// Forms in a list window placed for a 94x40 screen, cut on an 80x25 one:
// back on the larger screen each form has its own place and size in the
// window again (the one above the window's bottom edge no taller than it
// was, the one that reached that edge to it again), also after a size in
// between; a form placed anew while the window was cut keeps that place.
TEST_F(EntryScreenTest, AFormCutOnASmallerScreenHasItsOwnSizeAgainOnALargerOne) {
  platform::SetScreenSize(94, 40);
  TWindow* w = MakeWindow(3, 4, 92, 37, true, true, true, 0x1F, 0x1F, 0x1F, "Seznam");
  ASSERT_TRUE(DisplayWindow(w));
  TEntryScreen upper, lower, placed;
  for (TEntryScreen* s : {&upper, &lower, &placed}) Init(*s);
  SetEntryWindow(upper, 10, 20, 60, 34, 0, 0x1F, 0x1F);  // ends 2 rows above the window's inner bottom
  SetEntryWindow(lower, 62, 20, 91, 36, 0, 0x1F, 0x1F);  // reaches its inner bottom and right edges
  SetEntryWindow(placed, 10, 6, 40, 10, 0, 0x1F, 0x1F);
  auto area = [](const TEntryScreen& s) {
    return std::vector<int>{s.windowLeft + 1, s.windowTop + 1, s.windowRight + 1, s.windowBottom + 1};
  };
  RedrawScreenAtNewSize([] { platform::SetScreenSize(80, 25); });
  ASSERT_EQ((std::vector<int>{w->left, w->top, w->right, w->bottom}), (std::vector<int>{1, 2, 80, 23}));
  EXPECT_EQ(area(upper), (std::vector<int>{8, 18, 58, 22}));
  EXPECT_EQ(area(lower), (std::vector<int>{60, 18, 79, 22}));
  SetEntryWindow(placed, 5, 5, 30, 9, 0, 0x1F, 0x1F);
  RedrawScreenAtNewSize([] { platform::SetScreenSize(88, 30); });
  RedrawScreenAtNewSize([] { platform::SetScreenSize(94, 40); });
  EXPECT_EQ((std::vector<int>{w->left, w->top, w->right, w->bottom}), (std::vector<int>{3, 4, 92, 37}));
  EXPECT_EQ(area(upper), (std::vector<int>{10, 20, 60, 34}));
  EXPECT_EQ(area(lower), (std::vector<int>{62, 20, 91, 36}));
  EXPECT_EQ(area(placed), (std::vector<int>{7, 7, 32, 11}));
  for (TEntryScreen* s : {&upper, &lower, &placed}) DisposeEntryScreen(*s);
  EraseTopWindow();
  DisposeWindow(w);
}

TEST_F(EntryScreenTest, MouseHitTestAndScrollBar) {
  TEntryScreen s;
  Init(s);
  SetEntryWindow(s, 1, 1, 40, 7, 1, 0x07, 0x07);  // five inner rows, columns 2..39
  std::string v[10];
  for (int i = 0; i < 10; ++i) AddStringField(s, "Pole", i + 1, 1, "", i + 1, 8, 4, 0, nullptr, v[i]);
  SetFieldProtection(s, 1, true);
  s.current = FieldByNumber(s, 0);
  ComputeNavigation(s);
  DrawEntryScreen(s);
  DrawScrollBar(s);
  // Without a mouse: no hit and no scroll bar.
  EXPECT_EQ(MouseHitTest(s), 0);
  EXPECT_EQ(s.scrollBarShown, 0);
  MouseState().present = true;
  DrawScrollBar(s);
  EXPECT_EQ(s.scrollBarShown, 1);
  std::string bar;
  for (int r = 2; r <= 6; ++r) bar += char(platform::GetCell(40, r).ch);
  EXPECT_EQ(bar, "\x18\xFE\xB1\xB1\x19");  // arrows, the thumb at the top, the track
  EXPECT_EQ(platform::GetCell(40, 3).attr, 15);
  auto click = [&](int col, int row) {
    MouseState().winLeft = 0;
    MouseState().winTop = 0;
    MouseState().clickColumn = col;
    MouseState().clickRow = row;
    return MouseHitTest(s);
  };
  // A click on the prompt of field 2 (screen row 4): that field.
  EXPECT_EQ(click(3, 4), 67);
  EXPECT_EQ(s.mouseTarget, 2);
  // A click on a protected field's prompt gives nothing.
  EXPECT_EQ(click(3, 3), 0);
  // The down arrow of the scroll bar: field below.
  EXPECT_EQ(click(40, 6), 27);
  // The first row: no up arrow command.
  EXPECT_EQ(click(40, 2), 0);
  DisposeEntryScreen(s);
}

}  // namespace
}  // namespace orb::ui
