/*
 * Stores free-text notes as numbered records of up to 80 text bytes under an owner key, and lets
 * the user edit, list, filter and print them. The functions share g_notes, which holds the open
 * file, the 2000-byte text buffer and the two record buffers lent to the browse loop. Loading
 * joins an owner's records in the text buffer in key order; saving cuts the buffer into lines
 * again and matches them to the old records by line number. The list shows the lines of all
 * owners, and its marking and printing callbacks are attached to the table in OpenNotesFile.
 */
#include "ui/tools/notes.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/kit_window.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"

namespace orb::ui {
using namespace orb::common;

using recfile::PRecordFile;
using recfile::TRecordFile;

namespace {

TNotesState g_notes;

// The fixed width of 8 keeps owners apart and puts the line number at the same place in each key:
// "AB1" becomes "AB1" and five spaces, which differs from "AB12" and four.
std::string OwnerKey(std::string_view owner) {
  std::string k(owner.substr(0, std::min<size_t>(owner.size(), 8)));
  k.resize(8, ' ');
  return k;
}

std::string LineKey(std::string_view owner, int32_t line) { return OwnerKey(owner) + recfile::LongKey(line); }

uint8_t* Img(std::string& s) { return reinterpret_cast<uint8_t*>(s.data()); }

// A buffer that already has its size is left as it is, text included; only a missing one is
// created. A new text buffer is filled with the end byte and so reads as an empty note.
void EnsureBuffers() {
  if (g_notes.text.size() != kNoteTextSize) g_notes.text.assign(kNoteTextSize, kNoteTextEnd);
  if (g_notes.work.size() != kNoteRecordLength) g_notes.work.assign(kNoteRecordLength, '\0');
  if (g_notes.second.size() != kNoteRecordLength) g_notes.second.assign(kNoteRecordLength, '\0');
}

// A buffer without an end byte counts as full, so the result can be 2000 and is then no valid
// index.
size_t TextLength() {
  size_t p = g_notes.text.find(kNoteTextEnd);
  return p == std::string::npos ? g_notes.text.size() : p;
}

// The owner's lines in key order: record number and image.
std::vector<std::pair<int32_t, std::string>> OwnerLines(TRecordFile* t, std::string_view owner) {
  std::vector<std::pair<int32_t, std::string>> lines;
  const std::string prefix = OwnerKey(owner);
  std::string key = LineKey(owner, 0);
  int32_t number = 0;
  bool found = recfile::SearchKeyAtLeast(t, key, number, 1);
  while (found && key.compare(0, 8, prefix) == 0) {
    std::string rec(kNoteRecordLength, '\0');
    // A record that cannot be read is left out and the walk goes on.
    if (recfile::ReadRecordAt(t, Img(rec), number)) lines.emplace_back(number, rec);
    found = recfile::NextKeyEntry(t, key, number, 1);
  }
  // The walk often ends with a failed search or step; the status is reset so that this does not
  // count as an error later.
  recfile::ResetEngineStatus();
  return lines;
}

// The record starts as zeros, and owner and text are cut to their fields. The owner is padded with
// spaces as in OwnerKey, while its length byte keeps the unpadded size.
std::string MakeLine(std::string_view owner, int number, std::string_view text) {
  std::string rec(kNoteRecordLength, '\0');
  TNoteLine* l = reinterpret_cast<TNoteLine*>(rec.data());
  const std::string o(owner.substr(0, std::min<size_t>(owner.size(), 8)));
  l->ownerLength = uint8_t(o.size());
  std::memset(l->owner, ' ', 8);
  std::memcpy(l->owner, o.data(), o.size());
  l->lineNumber = uint8_t(number);
  const size_t n = std::min(text.size(), kNoteLineLength);
  l->textLength = uint8_t(n);
  std::memcpy(l->text, text.data(), n);
  return rec;
}

// Czech upper case (Kamenický), as the filter dialog folds the search text.
std::string Upper(std::string_view s) { return KamUpCaseText(s); }

}  // namespace

TNotesState& NotesState() { return g_notes; }

// Builds the same 12 bytes as LineKey, so a stored record is found by a key made from owner and
// line. The length byte is limited to 8 to keep the read inside the owner field.
void NoteKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  const TNoteLine* l = reinterpret_cast<const TNoteLine*>(record);
  if (keyNumber != 1) {
    result.clear();
    return;
  }
  result = LineKey(std::string_view(l->owner, std::min<size_t>(l->ownerLength, 8)), l->lineNumber);
}

void NoteDescribeKeys(recfile::TKeyDescriptors& keys) {
  keys = recfile::TKeyDescriptors{};
  // 12 bytes: 8 of the owner and 4 of the line number.
  keys[1] = {12, 0, 1, 0};
}

void OpenNotesFile(std::string_view fileName) {
  EnsureBuffers();
  g_notes.markedCount = 0;
  // The record layout, key procedures and list callbacks are filled in between creating the table
  // object and opening the file.
  recfile::InitRecordFile(g_notes.file);
  TRecordFile* t = g_notes.file;
  t->Description = std::string("Poznámky"_kam);
  t->Name = std::string(fileName);
  t->IndexCount = 1;
  t->RecordLength = kNoteRecordLength;
  t->CurrentKey = 1;
  t->KeyBuilder = NoteKeyBuilder;
  t->DescribeKeys = NoteDescribeKeys;
  t->ListPageHeader = NoteListPageHeader;
  t->ListPrintRecord = NoteListPrintRecord;
  t->AfterMark = NoteAfterMark;
  t->MarkTest = NoteMatchesFilterText;
  if (!recfile::OpenRecordFile(g_notes.file)) {
    recfile::DisposeRecordFile(g_notes.file);
    Halt(kNotesHaltCode);
  }
}

void FreeNoteBuffers() {
  if (g_notes.file != nullptr) {
    // A table that was never opened is only disposed of. An open one is disposed of only after a
    // successful close.
    if (g_notes.file->Magic == recfile::RecordFileOpenMagic) {
      if (recfile::CloseRecordFile(g_notes.file)) recfile::DisposeRecordFile(g_notes.file);
    } else {
      recfile::DisposeRecordFile(g_notes.file);
    }
  }
  g_notes.work.clear();
  g_notes.second.clear();
  g_notes.text.clear();
}

void ClearNoteText() {
  EnsureBuffers();
  std::fill(g_notes.text.begin(), g_notes.text.end(), kNoteTextEnd);
}

std::string NoteText() {
  EnsureBuffers();
  return g_notes.text.substr(0, TextLength());
}

// At most 1999 bytes are copied, so the last byte stays an end byte. A byte 26 inside the text
// would end the note there.
void SetNoteText(std::string_view text) {
  ClearNoteText();
  const size_t n = std::min(text.size(), kNoteTextSize - 1);
  std::copy(text.begin(), text.begin() + long(n), g_notes.text.begin());
}

void LoadRecordNote(PRecordFile& file, std::string_view ownerKey) {
  ClearNoteText();
  for (const auto& [number, rec] : OwnerLines(file, ownerKey)) {
    const TNoteLine* l = reinterpret_cast<const TNoteLine*>(rec.data());
    // Each line is appended at the first end byte. The closing byte stored with the last line
    // therefore adds nothing to the text, and n drops to 0 once the buffer is full.
    size_t at = TextLength();
    const size_t n = std::min<size_t>(std::min<size_t>(l->textLength, kNoteLineLength), kNoteTextSize - at);
    std::memcpy(g_notes.text.data() + at, l->text, n);
  }
  if (g_notes.text.find(kNoteTextEnd) == std::string::npos) g_notes.text.back() = kNoteTextEnd;
}

bool SaveRecordNote(PRecordFile& file, std::string_view ownerKey) {
  EnsureBuffers();
  TRecordFile* t = file;
  // The new lines; the closing byte 26 is the last byte of the last line.
  size_t p = g_notes.text.find(kNoteTextEnd);
  if (p == std::string::npos) {
    g_notes.text.back() = kNoteTextEnd;
    p = kNoteTextSize - 1;
  }
  ++p;  // 1-based
  std::vector<std::string> lines;
  for (size_t k = 0; k <= p / kNoteLineLength; ++k) {
    const size_t start = k * kNoteLineLength;
    const size_t len = k == p / kNoteLineLength ? p % kNoteLineLength : kNoteLineLength;
    lines.push_back(g_notes.text.substr(start, len));
  }
  // Write over the old lines first, add the rest, then drop what is left.
  std::vector<std::pair<int32_t, std::string>> old = OwnerLines(t, ownerKey);
  bool ok = true;
  for (size_t k = 0; k < lines.size() && ok; ++k) {
    std::string rec = MakeLine(ownerKey, int(k + 1), lines[k]);
    auto it = std::find_if(old.begin(), old.end(), [&](const auto& o) {
      return reinterpret_cast<const TNoteLine*>(o.second.data())->lineNumber == k + 1;
    });
    if (it != old.end()) {
      ok = recfile::UpdateRecord(t, Img(it->second), Img(rec), it->first);
      // Record number 0 marks an old line as reused, so the deletion below passes over it.
      it->first = 0;  // kept
    } else {
      ok = recfile::AddRecordWithKeys(t, Img(rec));
    }
  }
  if (ok) {
    for (auto& [number, rec] : old)
      if (number != 0) recfile::DeleteRecordWithKeys(t, Img(rec), number);
  }
  recfile::FlushRecordFile(t);
  return ok;
}

bool EditRecordNote(PRecordFile& file, std::string_view ownerKey) {
  LoadRecordNote(file, ownerKey);
  const auto& colours = ColorSets().DialogColors;
  TWindow* w = MakeWindow(1, 15, 80, 23, true, true, true, colours[0], colours[1], colours[2], " Poznámka "_kam);
  // Without a window the function returns before saving, so the stored lines stay untouched.
  if (w == nullptr || !DisplayWindow(w)) {
    DisposeWindow(w);
    return false;
  }
  ShowKeyHints(
      "\x01"
      "F2\x02-" +
      std::string("Uložit"_kam) +
      " \x01"
      "ESC\x02-" +
      std::string("Únik"_kam));
  // The note is kept however the editor is left: F2 and Esc alike.
  EditMemo(g_notes.text.data(), kNoteTextSize, 2, 16, 79, 22, colours[0]);
  EraseTopWindow();
  DisposeWindow(w);
  ShowKeyHints("");
  return SaveRecordNote(file, ownerKey);
}

// The text starts in column 18, under its title in NoteListPageHeader: 1 + 8 + 4 + 2 + 2 = 17
// columns come before it.
std::string NoteRowText(const uint8_t* record) {
  const TNoteLine* l = reinterpret_cast<const TNoteLine*>(record);
  std::string number = std::to_string(l->lineNumber);
  if (number.size() < 2) number.insert(0, 2 - number.size(), ' ');
  return " " + std::string(l->owner, 8) + "    " + number + "  " +
         std::string(l->text, std::min<size_t>(l->textLength, kNoteLineLength));
}

// Both sides are folded to upper case, so case does not matter. Owner and text are searched
// separately, and an empty search text matches every line.
bool NoteRowMatches(const uint8_t* record, std::string_view searchText) {
  const TNoteLine* l = reinterpret_cast<const TNoteLine*>(record);
  const std::string s = Upper(searchText);
  return Upper(std::string_view(l->owner, 8)).find(s) != std::string::npos ||
         Upper(std::string_view(l->text, std::min<size_t>(l->textLength, kNoteLineLength))).find(s) !=
             std::string::npos;
}

std::string NoteSelectionText(int32_t count) {
  std::string n = std::to_string(count);
  if (n.size() < 4) n.insert(0, 4 - n.size(), ' ');
  return std::string(" Vybráno : "_kam) + n + std::string(" vět"_kam) + (count == 1 ? "a" : "y");
}

void NoteListPageHeader() {
  PrintPageHeader("Poznámky"_kam, "", "", 96);
  WriteReportTitleLine(std::string("    Číslo  Pok.  Text poznámky"_kam) + std::string(67, ' '));
}

bool NoteListPrintRecord(TRecordFile*, const uint8_t* record) {
  WriteReportLineHook(NoteRowText(record));
  return true;
}

// The count is held at 0 or above, and the frame is redrawn only while the list has a window.
void NoteAfterMark(bool marked) {
  g_notes.markedCount += marked ? 1 : -1;
  if (g_notes.markedCount < 0) g_notes.markedCount = 0;
  if (g_notes.file != nullptr && g_notes.file->BrowseWindow != nullptr)
    DrawBrowseFrameInfo(g_notes.file, NoteSelectionText(g_notes.markedCount), g_notes.markedCount > 0);
}

// The table's test receives only the record, so the search text comes from the browse rows' shared
// state.
bool NoteMatchesFilterText(const uint8_t* record) { return NoteRowMatches(record, BrowseRowsState().TextFilterSearch); }

bool BrowseNotes(bool selectMode) {
  recfile::TRecordFile* t = g_notes.file;
  if (t == nullptr) return false;
  // The loop receives pointers into these two strings, so they must not be resized or cleared
  // while it runs.
  g_notes.work.assign(kNoteRecordLength, '\0');
  g_notes.second.assign(kNoteRecordLength, '\0');
  g_notes.markedCount = 0;
  return BrowseLoop(
      t, selectMode, nullptr, 1, 2, 80, 23, " " + t->Description + " ",
      [](TBrowseRow& row, int, uint8_t* buffer, uint16_t) { row.text = NoteRowText(buffer); },
      [t](TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        DrawBrowseRow(t, "", row, index, rowNumber, firstRow, isCurrent, offset);
      },
      nullptr,
      [](recfile::TRecordFile* table) {
        DrawBrowseFrameInfo(table, NoteSelectionText(g_notes.markedCount), g_notes.markedCount > 0);
      },
      nullptr, nullptr, nullptr, nullptr, nullptr, reinterpret_cast<uint8_t*>(g_notes.second.data()),
      reinterpret_cast<uint8_t*>(g_notes.work.data()));
}

}  // namespace orb::ui
