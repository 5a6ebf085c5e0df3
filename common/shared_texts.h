// Texts that several modules share, held in one table and fetched by number
// (1 to 300; any other number, and a number without a text, gives the empty
// text). Numbers 1 to 26 are the two forms of the main screen's emblem
// (13 lines of 66 characters each; the byte 1 and the byte 2 mark cells drawn
// in the emblem's first and second colour), 27 is the subtitle under it.
// Also the program's version and the sort-key caption.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace orb::common {

inline constexpr int kSharedTextCount = 300;
inline constexpr int kEmblemLineCount = 13;
inline constexpr int kEmblemWidth = 66;

// The text of the number, or the empty text. Kamenický bytes, static storage.
std::string_view SharedText(int number);

// Line 1..13 of emblem form 1 or 2 (texts 1..13 and 14..26).
std::string_view EmblemLine(int form, int line);

// One-line accessors, so that a module can pass a text-returning procedure.
inline std::string_view SharedText62() { return SharedText(62); }
inline std::string_view SharedText71() { return SharedText(71); }
inline std::string_view SharedText77() { return SharedText(77); }
inline std::string_view SharedText95() { return SharedText(95); }
inline std::string_view SharedText107() { return SharedText(107); }
inline std::string_view SharedText113() { return SharedText(113); }
inline std::string_view SharedText114() { return SharedText(114); }
inline std::string_view SharedText118() { return SharedText(118); }
inline std::string_view SharedText119() { return SharedText(119); }
inline std::string_view SharedText120() { return SharedText(120); }
inline std::string_view SharedText122() { return SharedText(122); }
inline std::string_view SharedText123() { return SharedText(123); }
inline std::string_view SharedText124() { return SharedText(124); }
inline std::string_view SharedText125() { return SharedText(125); }
inline std::string_view SharedText126() { return SharedText(126); }
inline std::string_view SharedText127() { return SharedText(127); }
inline std::string_view SharedText129() { return SharedText(129); }
inline std::string_view SharedText131() { return SharedText(131); }
inline std::string_view SharedText132() { return SharedText(132); }
inline std::string_view SharedText134() { return SharedText(134); }
inline std::string_view SharedText135() { return SharedText(135); }
inline std::string_view SharedText147() { return SharedText(147); }
inline std::string_view SharedText152() { return SharedText(152); }
inline std::string_view SharedText165() { return SharedText(165); }
inline std::string_view SharedText167() { return SharedText(167); }
inline std::string_view SharedText170() { return SharedText(170); }
inline std::string_view SharedText171() { return SharedText(171); }
inline std::string_view SharedText172() { return SharedText(172); }
inline std::string_view SharedText174() { return SharedText(174); }
inline std::string_view SharedText184() { return SharedText(184); }
inline std::string_view SharedText186() { return SharedText(186); }
inline std::string_view SharedText190() { return SharedText(190); }
inline std::string_view SharedText191() { return SharedText(191); }
inline std::string_view SharedText192() { return SharedText(192); }
inline std::string_view SharedText209() { return SharedText(209); }

// " Klíč třídění ": a fixed caption, not from the table.
std::string_view SortKeyCaption();

// The program's version text, "17.00".
std::string_view ProgramVersionText();
// The version text without its point, read as a number, times 10 (17000).
// The shell installs it at start-up as the hook the station log-in record and
// the data-structure version check read.
uint16_t ProgramVersionNumber();

// The two captions the list of unpaid received invoices joins in its title:
// " Výběr : ", the number of selected invoices, " faktur".
struct TSharedTextsState {
  std::string selectionCaptionBefore;  // text 50, at most 10 characters
  std::string selectionCaptionAfter;   // text 51, at most 10 characters
};
TSharedTextsState& SharedTextsState();
void ResetSharedTextsState();

// Start-up: copies texts 50 and 51, cut to 10 characters, into the captions.
void InitSelectionCaptions();

}  // namespace orb::common
