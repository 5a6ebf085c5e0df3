// Colour schemes and the program-wide colour sets: byte arrays of PC text
// attributes, one per kind of screen object, filled from nine named schemes;
// the palette editor and the attribute chooser.
//
// Attribute byte: bits 0-3 foreground, 4-6 background, 7 blink or bright
// background.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace orb::ui {

using TColorScheme = uint8_t;  // 0..8

using TDialogColors = std::array<uint8_t, 39>;
using TBrowseColors = std::array<uint8_t, 17>;
using TMenuColors = std::array<uint8_t, 12>;
using TPickColors = std::array<uint8_t, 11>;
using TProgressColors = std::array<uint8_t, 12>;
using TViewerColors = std::array<uint8_t, 13>;
using TEditorColors = std::array<uint8_t, 9>;
using THeadLineColors = std::array<uint8_t, 4>;
using TStatusColors = std::array<uint8_t, 13>;
using TSpareColors = std::array<uint8_t, 8>;
using THintColors = std::array<uint8_t, 4>;

// The program's colour sets, all zero when the program is loaded.
struct TColorSets {
  TMenuColors MenuColors{};
  TDialogColors DialogColors{};
  TBrowseColors BrowseColors{};
  TPickColors PickColors{};
  TDialogColors MessageColors{};
  TDialogColors FormColors{};
  TDialogColors DocFormColors{};
  TDialogColors DialogColorsB{};
  TDialogColors DialogColorsC{};
  TDialogColors DialogColorsD{};
  TDialogColors DialogColorsE{};
  TBrowseColors ListColors{};
  TBrowseColors DocListColors{};
  TBrowseColors DocLineColors{};
  TBrowseColors BrowseColorsB{};
  TBrowseColors BrowseColorsC{};
  TBrowseColors BrowseColorsD{};
  TBrowseColors ExtraBrowseColors1{};
  TBrowseColors ExtraBrowseColors2{};
  TBrowseColors ExtraBrowseColors3{};
  TBrowseColors ExtraBrowseColors4{};
  TViewerColors ViewerColors{};
  TEditorColors EditorColors{};
  TProgressColors ProgressColors{};
  THeadLineColors HeadLineColors1{};
  THeadLineColors HeadLineColors2{};
  THeadLineColors HeadLineColors3{};
  TStatusColors StatusColors{};
  TPickColors PickColorsB{};
  TPickColors HelpColors{};
  TPickColors FilePickColors{};
  TSpareColors SpareColors{};
  uint8_t ExtraColor1 = 0;
  uint8_t ExtraColor2 = 0;
  THintColors HintColors{};
  // Theme switches (set by the colour theme): distinguished fields
  // (Okno_Odliseni) and sunken windows (Okno_Vnitrni).
  bool DistinguishedFields = false;
  bool SunkenWindows = false;
};
TColorSets& ColorSets();
// All sets back to the load-time zeros.
void ResetColorSets();

uint8_t AttrBackground(uint8_t attr);
uint8_t MakeAttr(uint8_t background, uint8_t foreground);

// Names of the schemes (Kamenický; empty for any other number).
std::string ColorSchemeName(TColorScheme scheme);
void ClampScheme(TColorScheme& scheme);

void FillDialogColors(TColorScheme& scheme, TDialogColors& set);
void FillBrowseColors(TColorScheme& scheme, TBrowseColors& set);
// Does not clamp: any number above 7 gives the row of scheme 8.
void FillMenuColors(TColorScheme scheme, TMenuColors& set);
void FillHeadLineColors(TColorScheme& scheme, THeadLineColors& first, THeadLineColors& second, THeadLineColors& third);
void FillProgressColors(TColorScheme& scheme, TProgressColors& set);
void FillViewerColors(TColorScheme& scheme);  // into ViewerColors
void FillEditorColors(TColorScheme& scheme);  // into EditorColors
// Pick-list colours derived from twelve menu colours.
TPickColors PickColorsFromMenu(const TMenuColors& m);
void SetMainColorScheme(TColorScheme& scheme);

void SetDefaultColorSchemes();
void LoadBaseColors(bool monochrome);
bool IsPaletteDisplay();
// The unit's start-up: default schemes, base values, the palette key reader.
void InitColorSchemes();

// Entry-screen colours taken from a dialog colour set (the entry screen
// stores them with its own setters).
struct TEntryColors {
  uint8_t prompt, spare, field, edit, control, protectedPrompt, protectedField, button, buttonShadow, highlight, frame,
      secondWindow, tagged;
};
TEntryColors EntryColorsFromDialog(const TDialogColors& c);

uint8_t GetFrameLightColor();
uint8_t GetFrameShadowColor();
uint8_t GetFrameTitleColor();

void RestoreStandardPalette();

// The key reader the palette editor and the chooser give to ReadCommand
// (the console's key read by default; the shell sets its own).
void SetPaletteKeyReader(std::function<uint16_t()> reader);
// The palette editor with its window's top left corner at (column, row).
void EditPalette(int row, int column);
// The attribute chooser; true when a colour was accepted into attr.
bool ChooseColor(int column, int row, uint8_t& attr);

}  // namespace orb::ui
