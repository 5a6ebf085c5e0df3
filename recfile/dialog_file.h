// Dialog file <name>.DIA beside a record file. In save mode it is the undo
// journal of the operation under way: before an operation overwrites an
// index page or a header, the old contents are appended, so that a failed
// or interrupted operation is rolled back at once or at the next open. A
// reset journal is a file of exactly 1 byte. (Layout: docs/formats.md.)
#pragma once
#include <cstdint>
#include <string_view>

namespace orb::recfile {

struct TFileBlock;
struct TKeyInfo;
struct TIndexPage;
struct TEngineFile;

enum class TDialogFileState : uint8_t { Correct, Raw, ToRepair };

inline constexpr uint16_t kJournalHeaderTag = 1000;
inline constexpr uint16_t kMarksSignature = 2000;  // also ends a journal
inline constexpr uint32_t kJournalHeaderRecordSize = 36;

// Row size of the change marks: (index count + 1) div 8 + 1 bytes.
inline int32_t DialogRowSize(int indexCount) { return (indexCount + 1) / 8 + 1; }

// The state of the block's open dialog file. netShared: opened shared under
// a network kind (a marks file then has more than one row). A file of 2
// bytes fails (10070). Sets *rowsSize to the size after offset 3 of a
// Correct file.
bool DialogFileStateOf(TFileBlock& fb, bool netShared, TDialogFileState& state, int32_t* rowsSize = nullptr);

// Appends the header image of entry k (0 = data file) as it was before the
// operation, with the free-chain link (-2 none), once per operation; the
// journal is then committed before the operation writes anything it images.
bool JournalHeader(TFileBlock& fb, int k, const TKeyInfo& before, int32_t link);
// Before the first record delete of an operation: the header image (link
// -2) preceded by an image that, replayed, gives the slot back its live
// mark (4 zero bytes), which the free-chain link written over it would
// otherwise keep after a roll-back.
bool JournalRecordDelete(TFileBlock& fb, int32_t record, const TKeyInfo& before);
// True when header k was imaged in the operation under way.
bool HeaderJournaled(const TFileBlock& fb, int k);
// Appends the page as it is before its first change in the operation and
// marks its cache node journaled.
bool JournalPage(TFileBlock& fb, TIndexPage* page);
// Whether a page was imaged or newly taken since the journal was reset
// (such a page is not imaged again), and the note of a page just taken.
bool PageInJournal(const TFileBlock& fb, int index, int32_t page);
void NotePageInJournal(TFileBlock& fb, int index, int32_t page);
// Before a record is rewritten inside a change group: its stored bytes are
// appended (after the end tag, where a journal reader that knows only page
// and header images stops) and committed, so that a roll-back puts the
// record back with its keys. A group that changed nothing yet needs no
// image: the rewrite alone is whole, and a group rewrites its record last.
bool JournalRecordImage(TFileBlock& fb, int32_t record);
inline constexpr uint16_t kJournalRecordTag = 3000;
// Cuts the journal to 1 byte and commits it (unless shared without the
// shared-commit switch).
bool ResetJournal(TFileBlock& fb);
// Rolls the journal back: page images written to their places, headers and
// free-chain links restored, then the journal reset. Every record is
// checked before it is applied; a record that does not fit the file gives
// 10010 (damage: the file must be rebuilt), other failures 10180; a
// read-only block 10430. A record cut short ends the journal.
bool RecoverFromJournal(TFileBlock& fb);
bool CommitDialogFile(TFileBlock& fb);
// End of a save-mode operation: on success every changed page and header is
// written and committed and the journal reset; on failure the journal is
// rolled back and undoneError reported (class 3) when that worked. Inside a
// change group a success leaves everything to the group's end, and a
// failure of an operation that changed nothing (opChanged false) leaves the
// group as it is.
bool EndJournal(TFileBlock& fb, bool success, int32_t undoneError, bool opChanged = true);

// Opens the dialog file (assigned to f), making it as a file of 1 byte
// when it is missing. Of stations that find it missing at the same time
// one makes it and the others open the file it made, so that a file
// another station has begun to use is never emptied.
bool OpenOrMakeDialogFile(TEngineFile& f, bool shared, bool readOnly);

// Save-mode open of a block held by this station alone: the dialog file is
// opened (made as 1 byte when missing), an interrupted operation rolled
// back, and the journal left reset.
bool OpenSaveModeDialog(TFileBlock& fb, const std::string_view dialogName);

}  // namespace orb::recfile
