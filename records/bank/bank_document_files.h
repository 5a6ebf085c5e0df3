// The period's bank-document files open: the one context that holds the
// header and the line table while a caller works with them, their open and
// close, the plain reads of a statement's lines and the count of the
// statements. Every module that works with the period's statements opens
// them here; the bank's lists add their table procedures
// (bank/core/bank_documents.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/bank/bank_documents.h"

namespace orb::bank {

// The context of the open bank-document tables and the statement under
// work. The payment item and the item list of the statement editor join it
// with the statement entry.
struct TBankContext {
  TBankDocumentHeader Header{};
  TBankDocumentHeader StoredHeader{};
  recfile::PRecordFile HeaderFile = nullptr;
  TBankDocumentLine Line{};
  recfile::PRecordFile LineFile = nullptr;
  recfile::PRecordFile OtherLineFile = nullptr;
  recfile::PRecordFile OtherHeaderFile = nullptr;
  bool LineCheckFailed = false;
  uint16_t CurrentLine = 0, FirstLineShown = 0, CursorRow = 0;
  uint16_t LineEditorStartField = 0;
  bool ExistingLine = false;
  std::array<uint8_t, 11> LineListColours{};
  bool RecheckDate = false;
  uint8_t EditorState = 0;
  bool WholeFileImport = false;
  std::string AccountBeforeLookup;   // 16
  std::string BankCodeBeforeLookup;  // 4
  // The count of marked headers shown on the list's frame.
  int32_t SelectionCount = 0;
};

// The set-up of the period's header and line table at a path without
// extension: the plain set-up of records/bank/bank_documents.h with the
// conversion of records of an older layout; the header table refuses the
// deletion of a statement locked by a closing.
void SetupBankDocumentHeaderTable(recfile::PRecordFile& file, std::string_view name);
void SetupBankDocumentLineTable(recfile::PRecordFile& file, std::string_view name);
using TBankTableSetup = void (*)(recfile::PRecordFile& file, std::string_view name);

// Opens both tables of the directory's period files (the names are the file
// parts of codes 63 and 64) through the set-ups; the working directory also
// searches the archive folder. False, with no context left, when either
// cannot be opened.
bool OpenBankDocumentFilesWith(std::string_view directory, TBankTableSetup headers, TBankTableSetup lines);
// Through the set-ups above.
bool OpenBankDocumentFilesIn(std::string_view directory);
// The working folder's files.
bool OpenBankDocumentFiles();
void CloseBankDocumentFiles();
bool BankDocumentFilesOpen();
// The open context; closed files end the program with 502.
TBankContext& GetBankContext();

// The period's files for the time of a caller that found them closed: opened
// at the start, closed at the end; files already open stay as they are.
class TBankFilesScope {
 public:
  TBankFilesScope();
  ~TBankFilesScope();
  bool ok() const { return ok_; }
  TBankFilesScope(const TBankFilesScope&) = delete;
  TBankFilesScope& operator=(const TBankFilesScope&) = delete;

 private:
  bool opened_;
  bool ok_ = true;
};

// Line n of the statement read by key 1 from the open line table.
bool ReadBankLine(const TBankDocumentHeader& h, int n, TBankDocumentLine& line);

// The records of the period's statement header file (0 when it cannot be
// opened).
uint32_t BankDocumentHeaderCount();

}  // namespace orb::bank
