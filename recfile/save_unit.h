// Save units: a save that changes records of several tables (a statement
// with its lines, the invoices it pays and the bank account; an invoice
// with its lines and its mikrosaldo) is kept whole across a crash. Between
// BeginSaveUnit and EndSaveUnit every composite write of the record layer
// (add, rewrite, delete with keys, and a record written in place) first
// puts the before-image of what it changes into the unit's journal, a file
// SAVEUNIT.<nnn> in SaveUnitSettings().JournalFolder (the working folder;
// without it the folder of the first table the unit changes), forced to
// disk before the change is made.
// The before-image is a key group: every live record of the table whose key
// 1 is the changed record's (old and new image), imaged once per unit, at
// its first change.
//
// The journal is held exclusively by its writer while the unit runs, and
// the unit holds a write section on every table it changes, so other
// stations wait for the save as for one write. EndSaveUnit(true) forces
// the changed data files to disk, empties and deletes the journal (the
// moment the save is done) and releases the tables. EndSaveUnit(false)
// puts every key group back as it was imaged.
//
// A journal left by a writer that is gone (its exclusive hold vanished with
// it, so the journal opens shared) is rolled back when a table it names is
// opened (OpenRecordFile), one station at a time (a lock on byte 0): the
// table's key groups are made again what the journal holds, under the
// table's write section, and the table is marked recovered in the journal;
// the journal is deleted when every table it names is. Every table is so
// seen either before the unit or after it, never between: a reader sees a
// table only through an open, and the open rolls back first (a read-only
// open through a writable open of the same table, or it is refused). Layout in
// docs/formats.md.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "recfile/record_file.h"

namespace orb::recfile {

struct TSaveUnitSettings {
  // Where units keep their journals; empty: the folder of the first table
  // a unit changes.
  std::string JournalFolder;
};
TSaveUnitSettings& SaveUnitSettings();

// Opens a save unit; units nest (the inner ones join the outermost).
void BeginSaveUnit();
// Closes a unit: the outermost one keeps (keep) or rolls back every change
// made inside it. False when that failed (a journal that could not be
// rolled back stays for the next open); an inner unit answers keep.
bool EndSaveUnit(bool keep);
// The units open, one inside the other (outside the unit's state: every
// record add asks, without the state's guard).
extern int SaveUnitNesting;
inline bool SaveUnitOpen() { return SaveUnitNesting > 0; }

// Called by the record layer's writes before they change a record of the
// table: oldRecord is the stored image (nullptr for an add), newRecord the
// image written (nullptr for a delete). Outside a unit it does nothing.
// False with the engine status set when the before-image could not be put
// on the disk: the change must not be made.
bool JournalRecordChange(TRecordFile* table, const uint8_t* oldRecord, const uint8_t* newRecord);

// The before-images of several changes a save is about to make, put on
// the disk in one write and one sync before the first of them: the record
// layer's writes then find their key groups imaged and force nothing more.
// Only key groups no change of the unit has touched yet are imaged (their
// stored state is their state before the unit). False with the engine
// status set when an image could not be put on the disk (those collected
// before it are); no change may then be made before its own
// JournalRecordChange.
struct TJournaledChange {
  TRecordFile* table = nullptr;
  const uint8_t* oldRecord = nullptr;
  const uint8_t* newRecord = nullptr;
};
bool JournalRecordChanges(const std::vector<TJournaledChange>& changes);

// Called by CloseRecordFile: a table closed inside a unit leaves it (its
// data is written by the close; a roll-back of the unit is left to the
// table's next open).
void NoteSaveUnitTableClosing(TRecordFile* table);

// Rolls back what journals of writers that are gone hold of the table
// (called by OpenRecordFile once the table is open), a journal whose writer
// went while it was looked at included. A roll-back that fails is reported
// and its journal kept.
void RecoverSaveUnits(TRecordFile* table);

// The same for a table whose write lock this station has just taken over
// a writer that stopped (TakeOverStoppedWriter): a journal that names the
// table and is still held belongs to that writer, whose files the system
// is still closing, and is waited for. The journals rolled back, by name.
std::vector<std::string> RecoverStoppedWritersUnits(TRecordFile* table);

// Called by FlushRecordFile: a flush inside a unit writes the table out and
// clears its change flag; a table of the unit gets it set again, so that a
// writer stopped later in the unit is still found by the next lock.
void KeepSaveUnitTableMarked(TRecordFile* table);

// What a recovery did to a table, kept for the user beside the table in
// SAVEUNIT.OBN (one line each: time "DD.MM.YYYY HH:MM:SS", TAB, the data
// file's absolute path, TAB, what was done in Kamenický, CR LF), so that
// the program's next start can name the table in a box. The program log
// gets a line at the moment too (the caller's).
struct TRecoveryNote {
  std::string time;
  std::string tablePath;
  std::string what;
};
void NoteTableRecovered(TRecordFile* table, std::string_view what);
// The notes kept in a folder (a unit's working folder), oldest first.
std::vector<TRecoveryNote> RecoveryNotes(std::string_view folder);
// Deletes them once they were shown.
void ForgetRecoveryNotes(std::string_view folder);

// True when a journal whose writer is gone holds key groups of the table
// that are not rolled back yet. A read-only open cannot roll them back
// itself: OpenRecordFile does it through a short writable open of the same
// table, or refuses the open.
bool SaveUnitPendingFor(TRecordFile* table);

// The journal files of a folder (their names), for tests and the recovery.
std::vector<std::string> SaveUnitJournals(std::string_view folder);

// A unit as a scope: ended with keep false unless End was called.
class TSaveUnit {
 public:
  TSaveUnit() { BeginSaveUnit(); }
  ~TSaveUnit() {
    if (open_) EndSaveUnit(false);
  }
  TSaveUnit(const TSaveUnit&) = delete;
  TSaveUnit& operator=(const TSaveUnit&) = delete;
  bool End(bool keep) {
    if (!open_) return true;
    open_ = false;
    return EndSaveUnit(keep);
  }

 private:
  bool open_ = true;
};

// Puts the units' state and settings back (tests): an open journal is
// closed as a stopped writer would leave it.
void ResetSaveUnits();

}  // namespace orb::recfile
