// Specific checks: a small check language kept in text forms of the forms
// folder (the maker's form InsFrmSpecKontr and the user's form
// InsFrmSpecKontrUsr). Each check is a run of conditions on one linking
// record closed by KONTROLA; when all its conditions hold, the record is
// written into the processing protocol as a warning, an error or a fatal
// error with its message, the record as an account-card line, markers under
// the chosen columns and optionally the lines of an external text file.
//
// The monthly run loads the forms once (PrepareSpecificChecks), runs every
// live record of the month's linking file through the checks
// (CheckLinkRecord) and writes the summary (FinishSpecificChecks). A form
// that cannot be read or holds a faulty statement fails the preparation;
// a fired fatal check lets every record be checked and then stops the run.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/ledger/link_record.h"
#include "common/string_hash.h"

namespace orb::closing {

// The keyword codes of the check language.
enum : uint8_t {
  ckMD = 4,
  ckDAL = 5,
  ckSUAUR = 8,
  ckSUAUS = 9,
  ckTYPUDAJE = 10,
  ckDOKLAD = 11,
  ckFAKTURA = 12,
  ckZAKAZ = 13,
  ckSTROJ = 14,
  ckVYKON = 15,
  ckPOZEM = 16,
  ckSTRED = 17,
  ckOJ2 = 18,
  ckTEXT = 23,
  ckSTAV = 24,
  ckKONTROLA = 25,
  ckNENI_NULA = 26,
  ckJE_NULA = 27,
  ckNENI_V_CISELNIKU = 28,
  ckMNOZINA = 29,
  ckNE = 30,
  ckOZNAC = 31,
  ckEXTERNITEXT = 32,
  ckSOUBOR = 33,
  ckUPOZORNENI = 34,
  ckCHYBA = 35,
  ckSTOPZPRAC = 36,
  ckUCSALDO = 37,
  ckUCPODROZVAH = 38,
  ckKONEC = 39,
};

// A compiled statement of a check form, in load order.
struct TCheckItem {
  uint8_t Keyword = 0;  // the statement's keyword code
  uint8_t Negate = 0;   // 1: the value began with NE
  uint8_t Test = 0;     // the value word (or the class word of STAV), else 0
  uint8_t Column = 0;   // OZNAC: the marked column's keyword code
  std::string Text;     // set expression, mask, message or file name
};

inline constexpr int kMaxMarkedColumns = 50;
// Nested SOUBOR includes deeper than this are refused.
inline constexpr int kMaxCheckFormDepth = 8;

// The state of one run, from PrepareSpecificChecks to FinishSpecificChecks.
struct TSpecificCheckState {
  std::vector<TCheckItem> Items;
  common::TStringHashTable Keywords;
  std::string Message;       // the message of the current check (TEXT)
  uint8_t Class = 0;         // the class word of the current check (STAV)
  uint16_t ItemCounter = 0;  // items of the current check so far
  bool Fatal = false;        // a STOPZPRAC check fired on this record
  bool Condition = true;     // all conditions of the current check hold
  std::string ExternalFile;  // EXTERNITEXT: the full name of the text file
  std::vector<uint8_t> MarkedColumns;
  bool FormError = false;
  bool ErrorsFound = false;
  // The forms being loaded, outermost first (an include cycle is refused).
  std::vector<std::string> Loading;
};
// The run's state; nullptr outside a run.
TSpecificCheckState* SpecificCheckState();

// Loads the two forms; false when the chart of accounts is not open or a
// form failed. The state stays allocated until FinishSpecificChecks.
bool PrepareSpecificChecks();
// Runs the checks over one record; false when a fatal check fired.
bool CheckLinkRecord(const ledger::TLinkRecord& record);
// Writes the summary line and frees the state (also after a failed
// preparation).
void FinishSpecificChecks();

// Inside the run: one form file, recursive for SOUBOR.
bool LoadCheckForm(const std::string& path);
// The markers under the captions of the marked columns in the heading line
// of the printed record; empty when no caption was found.
std::string ColumnMarkerLine(const std::string& heading, const std::vector<uint8_t>& columns);
// A record type against a TYPUDAJE mask ("*" stands for any run of
// characters, "?" for one, letters compared without regard to case).
bool RecordTypeMatches(std::string_view type, std::string_view mask);

// The run's step over the open global linking file: preparation, every live
// record checked, the summary; false when the forms failed or a fatal check
// fired.
bool RunSpecificChecks();

}  // namespace orb::closing
