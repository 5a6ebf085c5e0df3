// Notes attached to records: a free text of up to 1999 characters kept in a
// notes file as numbered lines of up to 80 bytes under the owning record's
// 8-character key (layout in docs/formats.md). One notes file is open at a
// time. Saving writes the new lines over the old ones first and only then
// deletes the old lines that are left over, so a failure never loses the
// note; leaving the editor with Esc keeps the stored note as it was.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"

namespace orb::ui {

inline constexpr uint16_t kNoteRecordLength = 97;
inline constexpr size_t kNoteTextSize = 2000;
inline constexpr size_t kNoteLineLength = 80;
inline constexpr char kNoteTextEnd = 26;
inline constexpr int kNotesHaltCode = 1;

#pragma pack(push, 1)
struct TNoteLine {
  uint8_t link[4];      // 0 record-file layer
  uint8_t zero1;        // 4
  uint8_t zero2;        // 5
  uint8_t ownerLength;  // 6 owner key (length byte and 8 bytes)
  char owner[8];
  uint8_t lineNumber;  // 15, from 1
  uint8_t textLength;  // 16 text (length byte and 80 bytes)
  char text[80];
};
#pragma pack(pop)
static_assert(sizeof(TNoteLine) == kNoteRecordLength);

struct TNotesState {
  recfile::PRecordFile file = nullptr;
  std::string work, second;  // two records of 97 bytes
  std::string text;          // the note buffer, 2000 bytes
  int32_t markedCount = 0;
};
TNotesState& NotesState();

// Opens (or creates) the notes file; a file that cannot be opened ends the
// program with exit code 1 after the record layer's message.
void OpenNotesFile(std::string_view fileName);
void FreeNoteBuffers();
void ClearNoteText();
// The text of the buffer up to the first byte 26.
std::string NoteText();
void SetNoteText(std::string_view text);  // cut to 1999 characters

void LoadRecordNote(recfile::PRecordFile& file, std::string_view ownerKey);
// False when a line could not be written (the old lines are then kept).
bool SaveRecordNote(recfile::PRecordFile& file, std::string_view ownerKey);
// Loads, edits in the window " Poznámka " and saves when the editor was
// left with F2 (or another bound end command); Esc discards the edit. True
// when the note was saved.
bool EditRecordNote(recfile::PRecordFile& file, std::string_view ownerKey);

// Table procedures.
void NoteKeyBuilder(std::string& result, const uint8_t* record, int keyNumber);
void NoteDescribeKeys(recfile::TKeyDescriptors& keys);
std::string NoteRowText(const uint8_t* record);
bool NoteRowMatches(const uint8_t* record, std::string_view searchText);
std::string NoteSelectionText(int32_t count);
void NoteListPageHeader();
bool NoteListPrintRecord(recfile::TRecordFile* table, const uint8_t* record);
void NoteAfterMark(bool marked);
// The list's filter test: the line matches the text filter's search text.
bool NoteMatchesFilterText(const uint8_t* record);

// The list of the open notes file's lines (the browse loop, no record form:
// lines are written through EditRecordNote). False when a line was chosen
// in select mode (its image in NotesState().work) or no notes file is open.
bool BrowseNotes(bool selectMode);

}  // namespace orb::ui
