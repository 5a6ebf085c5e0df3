// The outcome of a period's work as files of the period folder: the error
// flag that a monthly run with errors leaves behind, and the table "Stav
// zpracování" of twenty years of periods that shows when each was last
// processed, whether with errors, and when it was closed.
#pragma once
#include <ctime>
#include <string>
#include <string_view>

namespace orb::closing {

inline constexpr int kProcessingStateYears = 20;
inline constexpr int kProcessingStateRows = kProcessingStateYears * 14;

// clear deletes the current period's flag file (a missing one is no
// error); otherwise it is written anew. False when writing failed (shown
// in the file-error box "Příznak chyby zpracování").
bool SetProcessingErrorFlag(bool clear);

// The current period's processed stamp: written by a monthly run that ended
// without a stop, deleted at the start of every run. Only a stamped period
// shows " [OK]  " in the table (a linking file built for reports alone is
// no processing).
std::string ProcessedStampName();
bool SetProcessedStamp(bool clear);

// The file's time stamp as "dd.mm.rr  hh:mm:ss"; empty and the I/O result
// when the file cannot be opened.
std::string GetFileDateTimeText(std::string_view dosName, int& ioResult);
// The file's time stamp in local time; false and the I/O result when it
// cannot be had.
bool GetFileModificationTime(std::string_view dosName, std::tm& tm, int& ioResult);
// The first line of a text file (its line end dropped); false when it
// cannot be opened.
bool ReadFirstLine(std::string_view dosName, std::string& line);

// The year (two digits) of the table's first rows: the current period's
// year less 10.
int ProcessingStateFirstYear();
// The period "MM-RR" of a table row (1 ... 280); the first row is month 1
// of the current period's year less 10.
std::string ProcessingStatePeriod(int row);
// The row of the current period.
int ProcessingStateInitialRow();
// The text of a row, with colour mark 1 bytes; errors tells whether its
// period's flag file is there.
std::string ProcessingStateRowText(int row, bool& errors);

}  // namespace orb::closing
