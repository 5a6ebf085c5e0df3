/*
 * Keeps the program's colour sets in one shared state, fills them from constant tables and offers
 * two windows for changing colours by hand. A scheme number 0 to 8 selects a table row, through a
 * row table where schemes share rows. InitColorSchemes lays down the scheme defaults first and
 * then puts the base values for the display over part of them. ChooseColor picks an attribute and
 * can open EditPalette, which changes the colour registers at once; both take their keys through
 * ReadPaletteCommand.
 */
#include "ui/kit/colors.h"

#include <cstdio>
#include <string_view>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/text_modes.h"

namespace orb::ui {

using namespace orb::platform;

namespace {

// "87 83 30 ..." to bytes, at compile time.
template <size_t N>
consteval std::array<uint8_t, N> H(std::string_view s) {
  // Hex digits must be upper case, as dig knows only 0-9 and A-F: "8F" gives 8 * 16 + 15 = 143. A
  // string with too few bytes reaches the throw, which cannot be evaluated at compile time, so the
  // build stops there.
  std::array<uint8_t, N> a{};
  size_t n = 0;
  auto dig = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
  for (size_t i = 0; i + 1 < s.size() + 1 && n < N;) {
    if (s[i] == ' ') {
      ++i;
      continue;
    }
    a[n++] = uint8_t(dig(s[i]) * 16 + dig(s[i + 1]));
    i += 2;
  }
  if (n != N) throw "wrong number of colour bytes";
  return a;
}

// Indexed by row, not by scheme: go through kDialogRow, which also serves kBrowse. Schemes 4 and 5
// share row 4, 6 and 7 share row 5, and scheme 8 has row 6.
constexpr TDialogColors kDialog[7] = {
    H<39>("87 83 30 8F E0 8F 8F 8E 82 8E 8A 87 8A 83 80 82 83 8B 80 87 70 80 8F 8E 8B 8A 1E 80 7F 7E 78 70 70 83 70 78 "
          "8C 74 30"),
    H<39>("87 83 30 8F E0 8F 8F 8E 82 8E 8A 87 8A 83 80 82 83 8B 80 87 30 80 8F 8E 8B 8A 1E 80 7F 7E 78 7F 70 83 70 78 "
          "8C 74 30"),
    H<39>("70 7F F0 7E 2F 7F 8F 8E 78 74 70 70 1E 70 70 78 76 71 78 7F 8F 70 70 71 7F 74 E1 78 13 1E 10 8F 20 71 20 78 "
          "7C 24 1F"),
    H<39>("70 7F F0 7E 3F 7F 8F 8E 75 74 70 70 1F 71 78 70 78 71 78 7F 87 70 70 71 7F 74 E1 78 13 1E 10 8E 20 71 20 78 "
          "7C 24 1F"),
    H<39>("13 1F F0 1E F0 1F 9F 9E 1A 1E 1B 1A 9F 70 17 13 17 1E 10 13 70 10 1F 1E 1B 1A E1 10 3B 3E 30 70 71 1B 70 17 "
          "1C 74 30"),
    H<39>("30 3F F0 3F 1E 3F 70 7E 38 3E 30 30 3E 3B 3B 38 38 3E 38 3B 70 30 3F 3E 3B 3A E1 30 1B 1E 10 70 70 31 71 37 "
          "3C 74 1F"),
    H<39>("70 F0 70 70 F0 70 70 70 70 70 70 70 70 70 70 70 70 70 70 70 8F 70 7F 7F 70 70 8F 70 87 8F 80 70 70 70 70 70 "
          "70 70 70"),
};
// Row of each scheme 0..8 in the tables that share rows between A and B.
constexpr int kDialogRow[9] = {0, 1, 2, 3, 4, 4, 5, 5, 6};

constexpr TBrowseColors kBrowse[7] = {
    H<17>("F8 8F 1F 30 3E 8B 8E 8C 36 87 38 8F 3F 8A 3A 80 80"),
    H<17>("F8 8F 1F 2F 2E 8B 8E 8C 26 87 28 8F 2A 70 07 80 80"),
    H<17>("F4 7F 1F 20 2E 70 7E 74 24 78 28 71 21 7B 2B 78 78"),
    H<17>("F4 7F 1F 30 3E 70 7E 74 34 78 38 71 31 7B 3B 78 78"),
    H<17>("1E 1F 9A 0B 0E 1B 1E 14 04 17 07 1A 0A 1B 0B 17 13"),
    H<17>("F0 3F B0 0F 0E 30 3E 34 0C 38 07 3A 0A 31 0B 83 38"),
    H<17>("F0 70 70 07 0F 70 70 70 70 70 07 70 07 70 07 70 70"),
};

// One row for each scheme, so this table is indexed by the scheme number itself.
constexpr TMenuColors kMenu[9] = {
    H<12>("87 80 87 8B 1B 8E 1E 8A 1A 0F 87 08"), H<12>("87 80 87 8B 30 8E 3E 8A 30 0F 87 08"),
    H<12>("78 7F 7E 70 20 74 24 71 21 0F 78 08"), H<12>("78 7F 7E 70 30 74 34 71 31 0F 78 08"),
    H<12>("10 13 1A 1B 9F 1E 9E 1E 9B 0F 17 08"), H<12>("10 13 17 1B 30 1E 3E 1A 0A 0F 17 08"),
    H<12>("30 3F 3F 30 0F 34 0C 31 1B 0F 38 08"), H<12>("38 3B 3B 30 1E 3E 1E 31 1B 0F 38 08"),
    H<12>("70 70 0F 70 0F 7F 0F 0F 7F 07 70 08"),
};

constexpr TProgressColors kProgress[6] = {
    H<12>("87 80 87 8E 8F 8B 8B 82 87 8A 7F 8D"), H<12>("7F 70 70 70 71 7E 7F 72 70 74 20 7D"),
    H<12>("7F 70 70 70 71 7E 7F 72 70 74 30 7D"), H<12>("13 10 17 1E 1F 1B 1B 12 13 1A 70 1D"),
    H<12>("3B 30 30 30 3F 3E 3B 38 30 31 70 3D"), H<12>("7F 70 70 70 70 70 70 70 70 70 80 70"),
};
constexpr int kProgressRow[9] = {0, 0, 1, 2, 3, 3, 4, 4, 5};

constexpr TViewerColors kViewer[5] = {
    H<13>("8F E4 1F 3F 30 3F 3F 87 8B 83 8E 8A 4F"), H<13>("70 74 87 2F 30 3F 3F 78 71 72 7E 7F 4F"),
    H<13>("1F 1E 70 3F 30 3F 3F 17 1B 13 1E 1A 4F"), H<13>("30 3E 70 3F 30 3F 3F 37 31 38 3E 36 4F"),
    H<13>("70 70 70 70 70 70 F0 07 07 07 07 07 4F"),
};
constexpr TEditorColors kEditor[5] = {
    H<9>("F0 8F 8F 8F 8D 70 8E 87 4F"), H<9>("7F 78 70 7F 74 70 7E 78 4F"), H<9>("F0 1F 1F 1F 1D 70 1E 17 4F"),
    H<9>("3F 30 30 3F 3D 70 3E 38 4F"), H<9>("F0 70 70 0F 70 70 70 70 70"),
};
// Schemes go in pairs here, for both the viewer and the editor tables: 4 and 5 give row 2, and 8
// stands alone in row 4.
constexpr int kPairRow[9] = {0, 0, 1, 1, 2, 2, 3, 3, 4};

constexpr THeadLineColors kHeadFirst[4] = {H<4>("87 70 83 8B"), H<4>("17 70 13 1B"), H<4>("30 70 31 3B"),
                                           H<4>("70 70 70 70")};
constexpr THeadLineColors kHeadOther[4] = {H<4>("70 71 74 7E"), H<4>("70 71 13 1B"), H<4>("70 7E 31 3B"),
                                           H<4>("70 70 70 70")};
constexpr int kHeadRow[9] = {0, 0, 0, 0, 1, 1, 2, 2, 3};

// Base values: colour adapter, other adapter.
constexpr TBrowseColors kBaseBrowseMono = H<17>("F0 70 70 07 0F 70 70 70 70 70 07 70 07 70 07 70 70");
constexpr TBrowseColors kBaseBrowseB = H<17>("F8 8F 1F 30 3E 8B 8E 8C 36 87 38 8F 3F 8A 3A 80 80");
constexpr TBrowseColors kBaseList = H<17>("F0 3F B0 0F 0E 30 3E 34 0C 38 07 3A 0A 31 0B 83 38");
constexpr TBrowseColors kBaseDocList = H<17>("1E 1F 9A 0B 0E 1B 1E 14 04 17 07 1A 0A 1B 0B 17 13");
constexpr TDialogColors kBaseDialogMono = kDialog[6];
// In the tables of two entries, entry 0 is for colour and entry 1 for mono, matching k in
// LoadBaseColors.
constexpr TSpareColors kBaseSpare[2] = {H<8>("F0 7F 71 F4 7A 7F 7E 7D"), H<8>("F0 70 70 70 70 70 70 70")};
constexpr TStatusColors kBaseStatus[2] = {H<13>("F0 1F 10 E0 01 0B 0E 74 70 74 7E 78 07"),
                                          H<13>("70 70 70 F0 00 07 07 70 70 70 70 70 07")};
constexpr TBrowseColors kBaseExtraMono = H<17>("F0 70 70 70 70 70 70 70 F0 F0 70 F0 70 F0 70 F0 70");
constexpr TBrowseColors kBaseExtra[4] = {
    H<17>("4F 4C 4F 4E 4B 4A E1 40 CE C0 40 F1 70 F4 70 F0 70"),
    H<17>("3F 30 31 3F 3B 3E 1E 30 1E 1F 30 F1 70 F4 70 F0 70"),
    H<17>("3F 30 31 3F 3B 3E 1E 30 4E 4F 30 F1 70 F4 70 F0 70"),
    H<17>("1F 1B 1B 1E 1A 1F E1 10 3E 3F 10 F1 70 F4 70 F0 70"),
};
constexpr TProgressColors kBaseProgress[2] = {H<12>("13 10 17 1E 1F 1B 1B 12 13 1A 70 1D"),
                                              H<12>("7F 70 70 70 70 70 70 70 70 70 80 70")};
constexpr TPickColors kBasePickMono = H<11>("07 0F 0F F0 70 0F 70 F0 70 F0 F0");
constexpr TPickColors kBasePick = H<11>("30 3F 3F 3F 0F 3E 0E 31 3F 0F 3F");
constexpr TPickColors kBasePickB = H<11>("17 1F 1F F0 30 1E 3E 13 1F 3F 3F");
constexpr TPickColors kBaseFilePick = H<11>("1B 1F 1F F0 30 1E 3E 17 1F 3F 1E");
constexpr TPickColors kBaseHelp[2] = {H<11>("7F 78 70 F0 7F 70 71 74 72 7B 71"),
                                      H<11>("70 70 70 0F 07 70 70 70 70 70 70")};

struct TColorsState {
  TColorSets sets;
  std::function<uint16_t()> paletteKeyReader;
};

// The state is built on the first call, so it is ready even for code that runs during static
// initialisation.
TColorsState& S() {
  static TColorsState s;
  return s;
}

// The palette key table of the editor and the chooser.
const TKeyTable& PaletteKeys() {
  // Built once, on first use. The command numbers bound here are the ones EditPalette and
  // ChooseColor compare against, so a change must be made in all three places. Key code 0 shares
  // command 14 with Esc, the command on which both windows close.
  static TKeyTable t = [] {
    TKeyTable k(128);
    auto bind = [&](uint8_t cmd, uint16_t key) { BindCommandKey(k, k.bytes.size(), cmd, 1, key, 0); };
    bind(14, 0x0000);
    bind(14, kKeyEsc);
    bind(1, kKeyHome);
    bind(2, kKeyEnd);
    bind(3, kKeyLeft);
    bind(4, kKeyRight);
    bind(5, kKeyUp);
    bind(6, kKeyDown);
    bind(7, kKeyCtrlLeft);
    bind(8, kKeyCtrlRight);
    bind(9, kKeyCtrlUp);
    bind(10, kKeyCtrlDown);
    bind(11, kKeyTab);
    bind(12, kKeyShiftTab);
    bind(13, kKeyEnter);
    return k;
  }();
  return t;
}

uint8_t ReadPaletteCommand() {
  uint16_t last = 0;
  // An empty paletteKeyReader means the keys come from the console.
  TKeyReader reader = S().paletteKeyReader ? S().paletteKeyReader : TKeyReader(ReadKeyWord);
  return ReadCommand(PaletteKeys(), reader, last);
}

// Pads to two digits so that a value going from 10 to 9 is written as "09" and covers the old
// digits on the screen.
std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

}  // namespace

TColorSets& ColorSets() { return S().sets; }
// Drops the palette key reader along with the colours, as both live in the same state.
void ResetColorSets() { S() = TColorsState{}; }

uint8_t AttrBackground(uint8_t attr) { return uint8_t((attr >> 4) & 15); }
// The foreground must be 0 to 15, or its upper bits would run into the background: 4 and 14 give
// 64 | 14 = 0x4E.
uint8_t MakeAttr(uint8_t background, uint8_t foreground) { return uint8_t(background * 16 | foreground); }

std::string ColorSchemeName(TColorScheme scheme) {
  static constexpr std::string_view names[9] = {
      "Tmavě šedá  A"_kam, "Tmavě šedá  B"_kam, "Světle šedá A"_kam, "Světle šedá B"_kam, "Tmavě modrá A"_kam,
      "Tmavě modrá B"_kam, "Modrozelná  A"_kam, "Modrozelná  B"_kam, "Černobílá"_kam,
  };
  return scheme <= 8 ? std::string(names[scheme]) : std::string();
}

// Works on the caller's variable, so after a Fill call that takes the scheme by reference the
// caller holds the number really used: 12 comes back as 0.
void ClampScheme(TColorScheme& scheme) {
  if (scheme > 8) scheme = 0;
}

void FillDialogColors(TColorScheme& scheme, TDialogColors& set) {
  ClampScheme(scheme);
  set = kDialog[kDialogRow[scheme]];
}

void FillBrowseColors(TColorScheme& scheme, TBrowseColors& set) {
  ClampScheme(scheme);
  set = kBrowse[kDialogRow[scheme]];
}

// The scheme is a copy here and is not corrected for the caller; a number above 8 takes the last
// row, 8, instead of falling back to scheme 0.
void FillMenuColors(TColorScheme scheme, TMenuColors& set) { set = kMenu[scheme > 7 ? 8 : scheme]; }

void FillHeadLineColors(TColorScheme& scheme, THeadLineColors& first, THeadLineColors& second, THeadLineColors& third) {
  ClampScheme(scheme);
  first = kHeadFirst[kHeadRow[scheme]];
  second = third = kHeadOther[kHeadRow[scheme]];
}

void FillProgressColors(TColorScheme& scheme, TProgressColors& set) {
  ClampScheme(scheme);
  set = kProgress[kProgressRow[scheme]];
}

// Unlike the Fill functions with a set parameter, this one and FillEditorColors write straight
// into the shared sets.
void FillViewerColors(TColorScheme& scheme) {
  ClampScheme(scheme);
  S().sets.ViewerColors = kViewer[kPairRow[scheme]];
}

void FillEditorColors(TColorScheme& scheme) {
  ClampScheme(scheme);
  S().sets.EditorColors = kEditor[kPairRow[scheme]];
}

// The last entry keeps the background of m[3] and puts foreground 15 on it: in scheme 2, m[3] is
// 0x70 and the result 0x7F.
TPickColors PickColorsFromMenu(const TMenuColors& m) {
  return TPickColors{m[3], m[0], m[1], m[2], m[4], m[5], m[6], m[10], m[7], m[8], MakeAttr(AttrBackground(m[3]), 15)};
}

// The menu colours must be filled before the pick colours, which are derived from them. Filling
// MenuColors alone later leaves PickColors as they were.
void SetMainColorScheme(TColorScheme& scheme) {
  auto& c = S().sets;
  ClampScheme(scheme);
  FillMenuColors(scheme, c.MenuColors);
  FillDialogColors(scheme, c.DialogColors);
  FillBrowseColors(scheme, c.BrowseColors);
  c.PickColors = PickColorsFromMenu(c.MenuColors);
}

void SetDefaultColorSchemes() {
  auto& c = S().sets;
  TColorScheme s = 2;
  SetMainColorScheme(s);
  // The Fill functions take the scheme by reference, so each number needs a variable of its own.
  TColorScheme s0 = 0, s6 = 6, s4 = 4, s2 = 2;
  FillBrowseColors(s0, c.BrowseColorsB);
  FillBrowseColors(s6, c.ListColors);
  FillBrowseColors(s4, c.BrowseColorsC);
  // The plain assignments from here on copy the sets as they stand, so their sources have to be
  // filled above them. Later changes to ListColors or DialogColors do not reach the copies.
  c.BrowseColorsD = c.ListColors;
  c.DocLineColors = c.ListColors;
  c.DocListColors = c.BrowseColorsB;
  FillDialogColors(s2, c.DialogColorsB);
  FillDialogColors(s4, c.FormColors);
  FillDialogColors(s0, c.DialogColorsD);
  FillDialogColors(s0, c.DialogColorsE);
  c.MessageColors = c.DialogColors;
  c.DocFormColors = c.FormColors;
  c.DialogColorsC = c.FormColors;
  TColorScheme p = 2;
  FillProgressColors(p, c.ProgressColors);
}

// Replaces only the sets named below. DialogColors, MenuColors, BrowseColors and MessageColors,
// among others, keep what they held, which is why InitColorSchemes runs SetDefaultColorSchemes
// first.
void LoadBaseColors(bool mono) {
  auto& c = S().sets;
  SetMapColors(false);
  int k = mono ? 1 : 0;
  c.BrowseColorsB = mono ? kBaseBrowseMono : kBaseBrowseB;
  c.ListColors = mono ? kBaseBrowseMono : kBaseList;
  c.BrowseColorsC = mono ? kBaseBrowseMono : kBaseDocList;
  c.DocListColors = mono ? kBaseBrowseMono : kBaseDocList;
  c.DialogColorsB = mono ? kBaseDialogMono : kDialog[2];
  // The indexes here are table rows, not schemes: kDialog[5] below is the row of schemes 6 and 7,
  // and kEditor[2] that of schemes 4 and 5.
  c.FormColors = mono ? kBaseDialogMono : kDialog[4];
  c.DialogColorsD = mono ? kBaseDialogMono : kDialog[0];
  c.DocFormColors = mono ? kBaseDialogMono : kDialog[5];
  c.SpareColors = kBaseSpare[k];
  c.StatusColors = kBaseStatus[k];
  c.EditorColors = mono ? kEditor[4] : kEditor[2];
  c.ViewerColors = mono ? kViewer[4] : kViewer[0];
  for (int i = 0; i < 4; ++i) {
    TBrowseColors& e = i == 0   ? c.ExtraBrowseColors1
                       : i == 1 ? c.ExtraBrowseColors2
                       : i == 2 ? c.ExtraBrowseColors3
                                : c.ExtraBrowseColors4;
    e = mono ? kBaseExtraMono : kBaseExtra[i];
  }
  c.ProgressColors = kBaseProgress[k];
  c.PickColors = mono ? kBasePickMono : kBasePick;
  c.PickColorsB = mono ? kBasePickMono : kBasePickB;
  c.FilePickColors = mono ? kBasePickMono : kBaseFilePick;
  c.HelpColors = kBaseHelp[k];
  // Only the mono case writes the head line colours; with colour they stay as they are.
  if (mono) c.HeadLineColors1 = c.HeadLineColors2 = THeadLineColors{0x70, 0x70, 0x70, 0x70};
  c.ExtraColor1 = mono ? 0x70 : 0x71;
  c.ExtraColor2 = mono ? 0x0F : 0x4E;
  // Taken from the status colours, so it must follow their assignment above; in colour it gives
  // 78, 74, 70, 7E.
  c.HintColors = {c.StatusColors[11], c.StatusColors[9], c.StatusColors[8], c.StatusColors[10]};
}

// Any display code outside 3 to 5 makes InitColorSchemes load the mono values and
// RestoreStandardPalette do nothing.
bool IsPaletteDisplay() {
  uint8_t a = CurrentDisplay();
  return a >= 3 && a <= 5;
}

void InitColorSchemes() {
  SetDefaultColorSchemes();
  // Must come second: the defaults would otherwise overwrite base values such as ListColors,
  // PickColors and ProgressColors.
  LoadBaseColors(!IsPaletteDisplay());
  S().paletteKeyReader = nullptr;  // the console's key read
}

TEntryColors EntryColorsFromDialog(const TDialogColors& c) {
  TEntryColors e{};
  e.prompt = c[10];
  e.spare = c[9];
  // The field colour depends on the shared DistinguishedFields switch as well as on the set passed
  // in: with the dialog colours of scheme 2 it is 0x8F when on and 0x7F when off. The result is a
  // copy, so it has to be made again after the switch changes.
  e.field = S().sets.DistinguishedFields ? c[6] : c[5];
  e.edit = c[4];
  e.control = c[4];
  e.protectedPrompt = c[15];
  e.protectedField = c[16];
  e.button = c[20];
  e.buttonShadow = c[21];
  e.highlight = c[8];
  e.frame = c[0];
  e.secondWindow = c[1];
  e.tagged = c[7];
  return e;
}

uint8_t GetFrameLightColor() {
  const auto& d = S().sets.DialogColors;
  // Entries 18 and 19 change places with SunkenWindows, and GetFrameShadowColor takes the other
  // one of the pair; keep the two functions opposite.
  return S().sets.SunkenWindows ? d[19] : d[18];
}
uint8_t GetFrameShadowColor() {
  const auto& d = S().sets.DialogColors;
  return S().sets.SunkenWindows ? d[18] : d[19];
}
uint8_t GetFrameTitleColor() { return S().sets.DialogColors[17]; }

void RestoreStandardPalette() {
  if (!IsPaletteDisplay()) return;
  // A colour number reaches its RGB value in two steps: the palette register names a colour
  // register, and that holds the components. The palette is therefore set first and read back, and
  // the loop writes through it: colour 6 goes to register 0x14, colour 8 to 0x38. Components run
  // from 0 to 63.
  SetPaletteRegisters(TPaletteRegisters{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C,
                                        0x3D, 0x3E, 0x3F, 0x00});
  static constexpr uint8_t rgb[16][3] = {
      {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
      {19, 19, 19}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63}, {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
  };
  TPaletteRegisters p;
  GetPaletteRegisters(p);
  for (int c = 0; c < 16; ++c) SetColorRegister(p[size_t(c)], rgb[c][0], rgb[c][1], rgb[c][2]);
}

// The reader serves both the palette editor and the colour chooser; an empty function brings back
// the console. InitColorSchemes and ResetColorSets also remove it.
void SetPaletteKeyReader(std::function<uint16_t()> reader) { S().paletteKeyReader = std::move(reader); }

// Palette editor -----------------------------------------------------------------

namespace {

// The bar "[---------]" with the marker at ((value + 1) div 8) + 2 (1-based).
std::string Bar(int value, uint8_t marker) {
  std::string b = "[---------]";
  // Value 0 puts the marker at position 2, 31 at 6 and 63 at 10, so the whole range 0 to 63 stays
  // between the brackets.
  size_t pos = size_t((value + 1) / 8 + 2);
  if (pos >= 2 && pos <= 10) b[pos - 1] = char(marker);
  return b;
}

constexpr uint8_t kFullBlock = 0xDB, kSquare = 0xFE, kHorizontal = 0xC4, kShade = 0xB2;

}  // namespace

// Takes the row before the column, the other way round from ChooseColor. Changes go to the colour
// registers as they are made and stay after Esc; nothing here puts the old values back.
void EditPalette(int row, int column) {
  TFrameChars savedFrame = FrameChars();
  // The frame characters are a shared setting, so the double frame is on only while the window is
  // made and the earlier set returns before the failure check.
  SetFrameChars(kDoubleFrame);
  TWindow* w = MakeWindow(column, row, column + 35, row + 6, true, true, true, 0x70, 0x70, 0x70, " Paleta ");
  SetFrameChars(savedFrame);
  if (!w || !DisplayWindow(w)) {
    DisposeWindow(w);
    return;
  }
  // Colour mapping is off while the samples are drawn, so that attribute c is shown as colour c
  // itself and not as its mapped substitute. The earlier setting is put back afterwards.
  bool mapping = MapColorsOn();
  SetMapColors(false);
  for (int c = 0; c < 16; ++c) {
    std::string two(2, char(kFullBlock));
    WriteInWindow(2 + 2 * c, 1, two, uint8_t(c));
  }
  SetMapColors(mapping);
  // Row 2 across the frame: column 0 is the left frame.
  auto writeRow = [&](int col, int r, std::string_view t, uint8_t a) {
    // The inner area is asked for at each write because FastWrite takes screen positions and the
    // Ctrl+arrow keys can move the window in between.
    TWindowArea in = w->Inner();
    FastWrite(in.left + col - 1, in.top + r - 1, t, a);
  };
  std::string sep(1, char(kSquare));
  sep += std::string(34, char(kHorizontal));
  sep += char(kSquare);
  writeRow(0, 2, sep, 0x70);
  TPaletteRegisters pal;
  GetPaletteRegisters(pal);
  // Component 1 is red, 2 green and 3 blue. It outlives the inner loop, so leaving with Tab or Esc
  // on green makes the next Tab, Down or Enter start on green again.
  int current = 0, previous = 0, component = 1;
  auto showValues = [&](uint8_t R, uint8_t G, uint8_t B, bool editing) {
    writeRow(2, 3, std::string("Červená : "_kam) + Two(R), 0x70);
    writeRow(2, 4, std::string("Zelená  : "_kam) + Two(G), 0x70);
    writeRow(2, 5, std::string("Modrá   : "_kam) + Two(B), 0x70);
    // Only the component being edited gets the shaded marker. The blocks on the right use the
    // current colour as their foreground and so show its present mix.
    uint8_t vals[3] = {R, G, B};
    for (int i = 0; i < 3; ++i)
      writeRow(15, 3 + i, Bar(vals[i], editing && component == i + 1 ? kShade : kSquare), 0x70);
    std::string seven(7, char(kFullBlock));
    for (int i = 0; i < 3; ++i) writeRow(28, 3 + i, seven, uint8_t(current));
  };
  for (;;) {
    uint8_t R, G, B;
    GetColorRegister(pal[size_t(current)], R, G, B);
    // The old marker is wiped before the new one is drawn; on the first pass both are at colour 0,
    // and the other order would erase the marker.
    writeRow(2 + 2 * previous, 2, std::string(2, char(kHorizontal)), 0x70);
    writeRow(2 + 2 * current, 2, "\x11\x10", 0x70);
    showValues(R, G, B, false);
    uint8_t cmd = ReadPaletteCommand();
    if (cmd == 14) break;
    // The postfix step stores the old number in previous: from colour 3, Left gives previous 3 and
    // current 2.
    if (cmd == 3 && current > 0) previous = current--, (void)0;
    else if (cmd == 4 && current < 15) previous = current++, (void)0;
    else if (cmd >= 7 && cmd <= 10) {
      // Indexed by command minus 7, in the order left, right, up, down in which PaletteKeys binds
      // the Ctrl+arrows.
      static const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
      if (!MoveWindow(dx[cmd - 7], dy[cmd - 7])) ConsoleBell();
    } else if (cmd == 5 || cmd == 6 || cmd == 11 || cmd == 13) {
      // Coming in with Up starts on blue, the lowest line; the other keys go on with the component
      // last used.
      if (cmd == 5) component = 3;
      for (;;) {
        // Read again on each pass, so the figures shown are those in the register after the last
        // change.
        GetColorRegister(pal[size_t(current)], R, G, B);
        writeRow(2 + 2 * current, 2, "<>", 0x70);
        showValues(R, G, B, true);
        uint8_t e = ReadPaletteCommand();
        // Points at the one component to change, while SetColorRegister below still needs all
        // three values. The checks keep it within 0 to 63.
        uint8_t* v = component == 1 ? &R : component == 2 ? &G : &B;
        if (e == 3 || e == 4) {
          if (e == 3 && *v > 0) --*v;
          if (e == 4 && *v < 63) ++*v;
          SetColorRegister(pal[size_t(current)], R, G, B);
        } else if (e == 5) {
          // Up on red returns to the choice of colour. Down or Enter on blue does the same further
          // below, but first sets the component back to red for the next time.
          if (component == 1) break;
          --component;
        } else if (e == 6 || e == 13) {
          if (component == 3) {
            component = 1;
            break;
          }
          ++component;
        } else if (e == 11 || e == 14) {
          break;
        }
      }
    }
  }
  DisposeWindow(w);
}

// The caller's attr follows the cursor all the time the window is open. Enter leaves it at the
// chosen value, Esc restores the starting one, and if the window cannot be shown it is not
// touched.
bool ChooseColor(int column, int row, uint8_t& attr) {
  TFrameChars savedFrame = FrameChars();
  SetFrameChars(kDoubleFrame);
  TWindow* w = MakeWindow(column, row, column + 19, row + 19, true, true, true, 0x8F, 0x8F, 0xF0, "");
  SetFrameChars(savedFrame);
  if (!w || !DisplayWindow(w)) {
    DisposeWindow(w);
    return false;
  }
  bool mapping = MapColorsOn();
  SetMapColors(false);
  // Foreground runs across and background down, so 0x4E is at column 16, row 5 of the window.
  // Mapping is off here for the same reason as in EditPalette.
  for (int b = 0; b < 16; ++b)
    for (int f = 0; f < 16; ++f) WriteInWindow(f + 2, b + 1, "\x07", uint8_t(b * 16 + f));
  SetMapColors(mapping);
  FastWrite(column + 1, row + 17, std::string(18, char(kHorizontal)), 0x8F);
  // The starting colour is kept for two uses: its cell is marked with "#" once the cursor leaves
  // it, and Esc goes back to it.
  const int F0 = attr & 15, B0 = (attr >> 4) & 15;
  int f = F0, b = B0;
  bool accepted = false;
  for (;;) {
    attr = uint8_t(b * 16 + f);
    FastWrite(column + 2, row + 18, "\x10     Test     \x11", attr);
    WriteInWindow(f + 2, b + 1, std::string(1, char(kSquare)), attr);
    char hex[8];
    std::snprintf(hex, sizeof hex, " %02X ", attr);
    FastWrite(column + 8, row, hex, MapColor(0xF0));
    GotoXY(f + 2, b + 1);
    uint8_t cmd = ReadPaletteCommand();
    // Has to run before f and b change, as it takes the cursor square off the cell being left.
    WriteInWindow(f + 2, b + 1, (f == F0 && b == B0) ? "#" : "\x07", attr);
    // The cursor stops at the edges of the grid and does not wrap. Tab opens the palette editor,
    // and colours changed there stay changed even if this window is then left with Esc.
    if (cmd == 3 && f > 0) --f;
    else if (cmd == 4 && f < 15) ++f;
    else if (cmd == 5 && b > 0) --b;
    else if (cmd == 6 && b < 15) ++b;
    else if (cmd == 11) EditPalette(row, column + 10);
    else if (cmd == 13) {
      accepted = true;
      break;
    } else if (cmd == 14) {
      attr = uint8_t(B0 * 16 + F0);
      break;
    }
  }
  DisposeWindow(w);
  return accepted;
}

}  // namespace orb::ui
