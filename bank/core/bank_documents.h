// The bank documents of a period as the bank module works with them (the
// layouts and keys are records/bank/bank_documents.h): the table procedures,
// the normalisation every writer runs, the conversion of stored records of
// an older layout, and the one context that holds both open tables while a
// caller works with them.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/hooks.h"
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

// Opens both tables of the directory's period files (the names are the file
// parts of codes 63 and 64); the working directory also searches the archive
// folder. False, with no context left, when either cannot be opened.
bool OpenBankDocumentFilesIn(std::string_view directory);
bool OpenBankDocumentFiles();
void CloseBankDocumentFiles();
bool BankDocumentFilesOpen();
// The open context; closed files end the program with 502.
TBankContext& GetBankContext();

// Line n of the statement read by key 1 from the open line table.
bool ReadBankLine(const TBankDocumentHeader& h, int n, TBankDocumentLine& line);

void InitBankDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name);
void InitBankDocumentLineFile(recfile::PRecordFile& file, std::string_view name);

void NormalizeBankDocumentHeader(TBankDocumentHeader& h);
void NormalizeBankDocumentLine(TBankDocumentLine& l);

bool ConvertBankHeaderRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
bool ConvertBankLineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

// The header table's delete method takes the statement's lines back first:
// their payments of invoices, documents, the mikrosaldo and the payment
// orders are undone and the line records deleted. The statement save stands
// above this unit and stores its routine (InitStatementSave); until it does,
// a header is not deleted and the program log says so.
extern THook<bool(const TBankDocumentHeader& h)> ReverseBankDocumentLinesHook;

// The colours of the statement list: the document lists' browse colours,
// which the screen layer stores at the bank's start-up (InitBankModule);
// until it does, the code lists' colours.
extern THook<std::array<uint8_t, 17>()> BankDocumentListColoursHook;

// A header locked by an accounting closing (DATUZA set) is refused with the
// warning "Doklad nelze zrušit".
bool CheckBankDocumentDeletion(const uint8_t* record);

// The frame text of the selection: " Výběr : " + count + " doklad" + letter.
std::string BankSelectionText(int32_t count);

}  // namespace orb::bank
