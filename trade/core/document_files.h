// The file pairs of the trade documents: the header file of a kind with
// its line file and the attached text-line file, the current pair every
// document routine works on and the second pair read beside it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"

namespace orb::trade {

// Data-file-name codes of the header and line files of every kind.
enum : uint8_t {
  kFileFaktArchiveH = 55,
  kFileFaktArchiveR = 56,
  kFileFakturyH = 69,
  kFileFakturyR = 70,
  kFileObjednH = 71,
  kFileObjednR = 72,
  kFileObjedvH = 73,
  kFileObjedvR = 74,
  kFileProdejH = 75,
  kFileProdejR = 76,
  kFileNabidkH = 77,
  kFileNabidkR = 78,
  kFileKalkulH = 79,
  kFileKalkulR = 80,
  kFilePenaleH = 81,
  kFilePenaleR = 82,
  kFileDodlistH = 83,
  kFileDodlistR = 84,
};

// After a document of the header file was marked or unmarked and the
// selection totals follow it: the list redraws its frame (stored by the
// list screen; nothing without a list).
extern THook<void(recfile::TRecordFile* header)> TradeDocumentFrameHook;

// The browse colours of the document lists, which a header file takes when
// it is set up (stored by the list screens from the colour settings).
extern THook<std::array<uint8_t, 17>()> TradeDocumentListColoursHook;

// The attached text-line file of a header file: its name with the last
// character replaced by "T".
std::string TextLineFileName(std::string_view headerName);

void InitTradeDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name);
// Opens the header file, its line file (linked to it as its master) and
// the attached text-line file; a file that cannot be opened ends the
// program with run-time error 501 after its open has reported why.
void OpenTradeDocumentFiles(recfile::PRecordFile& header, recfile::PRecordFile& lines, std::string_view headerName,
                            std::string_view lineName);
void CloseTradeDocumentFiles(recfile::PRecordFile& header, recfile::PRecordFile& lines);

// The current and the second pair.
struct TTradeDocumentFilePair {
  recfile::PRecordFile Header = nullptr;
  recfile::PRecordFile Lines = nullptr;
};
TTradeDocumentFilePair& CurrentTradeFiles();
TTradeDocumentFilePair& SecondTradeFiles();
void OpenIssuedInvoiceFiles(std::string_view headerName, std::string_view lineName);
void CloseIssuedInvoiceFiles();
void OpenSecondIssuedInvoiceFiles(std::string_view headerName, std::string_view lineName);
void CloseSecondIssuedInvoiceFiles();
void SwapTradeDocumentFilePairs();

// Whether the header file of the pair is the issued-invoice file of the
// working folder (the pair may hold another kind: orders, delivery notes).
bool HoldsIssuedInvoices(const TTradeDocumentFilePair& pair);

// Makes the issued invoices the current pair for one action: a current pair
// of another kind is put aside and the issued invoices opened in its place;
// at the end they are closed and the pair put aside comes back.
class TIssuedInvoiceFilesScope {
 public:
  TIssuedInvoiceFilesScope();
  ~TIssuedInvoiceFilesScope();
  TIssuedInvoiceFilesScope(const TIssuedInvoiceFilesScope&) = delete;
  TIssuedInvoiceFilesScope& operator=(const TIssuedInvoiceFilesScope&) = delete;

 private:
  bool opened_ = false;
  TTradeDocumentFilePair saved_;
};

// Takes the free text of older documents over from their own text files
// into the attached text-line file.
void ConvertTradeDocumentTextFile(recfile::TRecordFile* header);

}  // namespace orb::trade
