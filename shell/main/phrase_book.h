// The phrase book: a small code list of numbered text snippets (file code 88,
// "CIS_FRAZ" in the working folder, description "Fráze"). Command 806
// maintains it; the desk hot keys Alt+A and Ctrl+Tab call TypePhrase, which
// lets the user pick a phrase and types its text into whatever field reads
// keys next.
//
// When the phrase file cannot be opened (another station holds it, no
// access), the error is shown and the phrase book returns: the work of the
// user goes on (the program is not ended).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "recfile/record_file.h"

namespace orb::shell {

inline constexpr uint16_t kPhraseRecordLength = 193;

#pragma pack(push, 1)
struct TPhraseRecord {
  uint8_t Link[4];        // 0: the record layer's word
  uint8_t Unused4;        // 4
  TStr<6> Code;           // 5: digits right-aligned in 6
  TStr<80> Text;          // 12: padded with blanks to 80
  uint8_t Unused93[100];  // 93
};
#pragma pack(pop)
static_assert(sizeof(TPhraseRecord) == kPhraseRecordLength);
static_assert(offsetof(TPhraseRecord, Code) == 5 && offsetof(TPhraseRecord, Text) == 12 &&
              offsetof(TPhraseRecord, Unused93) == 93);

// The phrase file while one of the two entries runs.
struct TPhraseBookState {
  recfile::PRecordFile File = nullptr;
  TPhraseRecord Edited{};  // also the lower bound of a search
  TPhraseRecord Second{};  // the upper bound of a search range
  int32_t SelectionCount = 0;
};
TPhraseBookState& PhraseBook();
void ResetPhraseBook();  // closes the file when open (tests)

// The file-control record's set-up (keys, hooks, access number 806).
void InitPhraseFile(recfile::PRecordFile& table);
// Key 1: the code as stored; key 2: the Czech sort key of the first 30
// characters of the text; other numbers: nothing.
void PhraseKeyBuilder(std::string& result, const uint8_t* record, int keyNumber);
// Code right-aligned in 6, text padded with blanks to 80.
void NormalisePhrase(TPhraseRecord& r);
// The list line and the column header of the current key.
std::string PhraseListLine(const TPhraseRecord& r, int key);
std::string PhraseColumnHeader(int key);
// " Vybráno : " + count + " vět" + ending; empty while the count is not above 0.
std::string PhraseSelectionText(int32_t count);
// The text TypePhrase types: without the characters of code 32 and below at
// both ends.
std::string PhraseTextToType(const TPhraseRecord& r);

// Opens the phrase file (creating it when missing); false after the error
// box when it cannot be opened.
bool OpenPhraseBook();
void ClosePhraseBook();
// Stores a new phrase (normalised); a code already present is refused by
// key 1.
bool AddPhrase(std::string_view code, std::string_view text);

// The shared browse over the phrase file (columns 14..66, rows 3..18, the
// form " Fráze " below it): select mode, result 0 when a record was chosen
// (then in PhraseBook().Edited). New (F3), edit (F4), copy, delete (F8),
// sort (F7), search by a typed character, marks and the text filter are the
// browse's; the form stores a phrase only with both its code and its text.
extern THook<int(recfile::TRecordFile* file, bool selectMode)> PhraseBrowseHook;
// Replays a text as keystrokes. Default: the keys go into the type-ahead
// buffer in order (a text longer than the buffer is cut, and the log says so).
extern THook<void(std::string_view keys)> PlayKeyStringHook;

int BrowsePhraseBook(bool selectMode);
// Command 806: open, browse in maintenance mode, close.
void RunPhraseBookCommand();
// Alt+A / Ctrl+Tab: open, browse in select mode, type the chosen phrase, close.
void TypePhrase();

// Registers "BrowsePhraseBook" (806) and "TypePhrase" with the dispatcher.
void RegisterPhraseBook();

}  // namespace orb::shell
