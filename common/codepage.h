// Code pages and sort keys.
//
// Every text of the program is Kamenický bytes; this unit converts texts for
// the screen, for files and printers in another code page, converts typed or
// imported text back, turns screen text into plain text for logs and dumps,
// and builds the sort keys by which names are ordered in indexes.
//
// Texts are byte strings of at most 255 bytes; every result has the length of
// its input. A code table is a string of n bytes that maps the top n codes:
// code c >= 256 - n becomes table[c - (256 - n)]; lower codes stay. An empty
// table leaves a text unchanged.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::common {

using TCodePage = uint8_t;
inline constexpr TCodePage cpAscii = 0;      // Czech letters without diacritics
inline constexpr TCodePage cpKamenicky = 1;  // the program's own code page
inline constexpr TCodePage cpLatin2 = 2;     // code page 852
inline constexpr TCodePage cpWindows = 3;    // code page 1250
inline constexpr TCodePage cpNone = 255;     // CodePageByName: no such name

// The fixed conversion tables 1..7, each for codes 0x80..0xFF:
//   1 Kamenický -> ASCII        2 Latin 2 -> ASCII       3 Kamenický -> Latin 2
//   4 Latin 2 -> Kamenický      5 Kamenický screen glyphs -> simple ones
//   6 Kamenický -> Windows      7 Windows -> Kamenický
inline constexpr int kCodeTableCount = 7;
// Table n (1..7) as a 128-byte code table; empty for any other n.
std::string_view CodeTable(int n);

// Program-wide code page settings: the screen code page (from the station's
// installation record, or forced by the command line) and the printer code
// page (the output code of the printer definition chosen for printing).
struct TCodePageSettings {
  TCodePage screen = cpKamenicky;
  TCodePage printer = cpKamenicky;
};
TCodePageSettings& CodePageSettings();
void ResetCodePageSettings();

// Applies a code table (see above); tables longer than 256 bytes use their
// first 256.
std::string ConvertByTable(std::string_view text, std::string_view table);
// Applies table 1..7; any other number returns the text unchanged.
std::string ConvertCodePage(std::string_view text, int tableNumber);

// Kamenický text for the screen by the screen code page:
// 0 table 1, 1 unchanged, 2 table 3, 3 table 6.
std::string ScreenCodePage(std::string_view text);
// Text typed or read on the screen back to Kamenický: screen code page 2
// applies table 4; 0, 1 and 3 leave it as typed.
std::string ScreenTextToKamenicky(std::string_view text);
// Kamenický text for a target code page: 0 table 1, 1 unchanged, 2 table 3,
// 3 table 6; any other code page leaves the text unchanged.
std::string ConvertToCodePage(TCodePage codePage, std::string_view text);
// ConvertToCodePage by the printer code page.
std::string ConvertForPrinter(std::string_view text);
// Writing: as ConvertToCodePage. Reading (writing false): 2 table 4,
// 3 table 7, other code pages unchanged.
std::string ConvertForFileOutput(std::string_view text, TCodePage codePage, bool writing);
// Text read from the screen as plain Kamenický: 0x10 ">", 0x11 "<", 0x7F "*",
// 0xC6 "[", 0xB5 "]", 0xD0 "X", 0xFB "/", 0xB0..0xB2 blank; any other
// character by the screen code page: 0 and 3 unchanged, 1 table 5, 2 table 4.
std::string ScreenTextToPlain(std::string_view text);

// "ASCII", "Kamenický", "Latin 2", "Windows" (Kamenický bytes); "???" for
// any other value.
std::string CodePageName(TCodePage codePage);
// Exact comparison with the four names; cpNone (255) when none matches.
TCodePage CodePageByName(std::string_view name);
// First three characters in upper case: "KAM" 1, "LAT" 2, "WIN" 3, else 0.
TCodePage CodePageFromKeyword(std::string_view text);

// One character through table 1.
char AsciiLetter(char ch);

// Czech sort key: a leading "CH" (in any case) becomes the marker 0xEC and a
// trailing blank, then every character takes its collation weight. Keys
// compare byte by byte in Czech alphabetical order; the key has the length of
// the text.
std::string MakeSortKey(std::string_view text);
// The same over the text's bytes in place (a sort key has the length of its
// text).
void MakeSortKeyInPlace(char* text, size_t length);
// The collation table behind MakeSortKey: 224 weights for codes 0x20..0xFF.
std::string_view CollationTable();

}  // namespace orb::common
