// A writer of another station that stopped (killed, its machine gone) while
// it held a shared table's write lock leaves what it began: the table's
// change flag set over half-changed indexes, or its save-mode journal in the
// dialog file, and perhaps the journal of a save unit that names the table.
// Its lock goes with it. The first station that then takes the table's
// write section, or whose read (or open) would see that state, takes the
// table over before anything else reads or writes it: under the write lock
// it builds the free chain and every index again from the records (the
// rebuild offered as the open offers it), rolls back every save unit the
// stopped writer left of the table, writes what it did to the program log
// and to the table's recovery notes (save_unit.h), and publishes every
// header to every station. A journal is so never applied over a later
// save: the station that rolls it back is the first to write after it.
#pragma once
#include "recfile/record_file.h"

namespace orb::recfile {

// Takes the table over (an open shared table whose block found a stopped
// writer, no write section of it open). True with the write lock held and
// WriteNesting as it was; false with the engine status set (reported), and
// the change flag left set for the next try, when the repair or a roll-back
// did not come about.
bool TakeOverStoppedWriter(TRecordFile* table);

// Builds the data file's free chain and every index of the table again from
// its records, under the write lock this station holds; a record whose
// unique key another record has already is removed (and logged), as the
// rebuild does. False with the engine status set on failure.
bool RebuildUnderWriteLock(TRecordFile* table);

}  // namespace orb::recfile
