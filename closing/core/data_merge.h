// Merging the twelve monthly files of bank documents and of accounting and
// cash documents of the current year into yearly files, for a unit that
// moves to the tax-records mode (data files kept per year). The yearly
// files are built as work files beside their targets and take the targets'
// place at the end; the monthly files are only read. Accounting documents
// are renumbered in the order of months and records, each line following
// its header; a line a header names but the month lacks is reported.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/record_file.h"

namespace orb::closing {

enum TypSouboru : uint8_t { tsBanka = 0, tsPokladna = 1 };

// What the merge needs of a kind's files and records.
struct TMergeKind {
  uint8_t HeaderCode = 0, LineCode = 0;
  std::function<void(recfile::PRecordFile&, std::string_view name)> SetupHeader, SetupLine;
  std::function<std::string(const uint8_t* header)> Number;  // the header's main key text
  std::function<int(const uint8_t* header)> LineCount;
  std::function<void(uint8_t* header, std::string_view period)> SetPeriod;
  // Accounting documents: the internal number the lines are keyed by.
  std::function<std::string(const uint8_t* header)> LineOwner;
  std::function<void(uint8_t* header, std::string_view owner)> SetLineOwner;
  std::function<void(uint8_t* line, std::string_view owner, int j)> SetLineKey;
  int RenumberIndex = 0;  // 0: no renumbering
};
// The bank statements (files 64 and 63, lines keyed by the statement's
// number) and the accounting and cash documents (65 and 66, renumbered).
TMergeKind BankMergeKind();
TMergeKind AccountingDocumentsMergeKind();

struct TMergeContext {
  std::string* Protocol = nullptr;  // lines ended by CR LF
  bool Stopped = false;
  int32_t Loaded = 0;
};

void MergeMonthlyIntoYear(TMergeContext& c, TypSouboru kind);

// The archive merge of received invoices: the per-year archives
// "DOFA" + two-digit year + "H"/"R" of the working and the archive folder
// loaded into the common archive "DOFA##H"/"DOFA##R", in the layout of the
// received invoices (records/invoices). An archive that cannot be opened is
// reported in the protocol and skipped.
TMergeKind ReceivedArchiveMergeKind();
void LoadYearArchive(std::string& protocol);
// The currently open per-year pair into the common one.
void LoadOneYearArchive(TMergeContext& c, const TMergeKind& k, recfile::TRecordFile* commonHeader,
                        recfile::TRecordFile* commonLines, recfile::TRecordFile* yearHeader,
                        recfile::TRecordFile* yearLines);
// The special action "Převod souborů: [měsíční -> roční]".
void MergeYearDataFiles(std::string& protocol);

}  // namespace orb::closing
