/*
 * Maintains the list of bank posting codes: normalises its rows, builds their three keys, opens
 * and closes the file and prints the list by code or by name. SetupBankPostingCodeFile registers
 * the callbacks with the list engine, and PostingCodes holds the state they share, namely the
 * file, the record buffer and the mark count. The keys take fields as stored, so rows must be
 * normalised before they are written or searched for. The file has to be open before a new record
 * is prepared.
 */
#include "bank/core/posting_codes.h"

#include "codelists/core/normalisers.h"
#include "records/bank/record_text.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/code_list.h"
#include "codelists/core/dimension_texts.h"
#include "exchange/core/dbf_exchange.h"
#include "recfile/key_encoders.h"
#include "records/shell/folders.h"
#include "common/codepage.h"
#include "common/page_header.h"
#include "common/report_hooks.h"

namespace orb::bank {

namespace {

using codelists::Cut;
using partners::RecordAt;
using partners::RecordBytes;

const TBankPostingCodeRecord& Rec(const uint8_t* p) { return RecordAt<TBankPostingCodeRecord>(p); }

// Rows and headings have two layouts, so a null file or a current index other than 2 falls back to
// the order by code.
int CurrentOrder(const recfile::TRecordFile* file) { return file != nullptr && file->CurrentKey == 2 ? 2 : 1; }

void RequireOpen() {
  if (!IsBankPostingCodeFileOpen()) Halt(502);
}

void OnPostingCodeMarked(bool marked) { PostingCodes().MarkCount += marked ? 1 : -1; }
void OnPostingCodeSelectionCleared() { PostingCodes().MarkCount = 0; }

// The header callback receives no file and takes the order from the shared state, while the line
// callback takes it from its argument. Heading and rows match as long as the printed file is the
// one in PostingCodes.
void PrintPostingCodeHeader() {
  common::PrintPageHeader("Účtování banky"_kam, "", "", 80);
  common::WriteReportTitleLine(PostingCodeListHeader(CurrentOrder(PostingCodes().File)));
}

bool PrintPostingCodeLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(PostingCodeListRow(Rec(record), CurrentOrder(file)));
  return true;
}

}  // namespace

TPostingCodeState& PostingCodes() {
  static TPostingCodeState s;
  return s;
}

// Numbers are right-aligned to the width of their field. Kod and VarSymbol need this for keys 1
// and 3, where they are compared as text.
void NormalizeBankPostingCode(TBankPostingCodeRecord& r) {
  r.Kod = common::RightAlignNumberOrZero(r.Kod.view(), 6);
  PadField(r.Nazev);
  r.VarSymbol = common::RightAlignNumberOrZero(r.VarSymbol.view(), 10);
  r.Faktura = common::RightAlignNumberOrZero(r.Faktura.view(), 10);
  AccountField(r.SuAu);
  PadField(r.TextUhrady);
  r.Stredisko = common::RightAlignNumberOrZero(r.Stredisko.view(), 5);
  r.Vykon = common::RightAlignNumberOrZero(r.Vykon.view(), 4);
  r.Zakazka = common::RightAlignNumberOrZero(r.Zakazka.view(), 4);
  r.Stroj = common::RightAlignNumberOrZero(r.Stroj.view(), 4);
  r.Pozemek = common::RightAlignNumberOrZero(r.Pozemek.view(), 5);
  r.Oj2 = common::RightAlignNumberOrZero(r.Oj2.view(), 6);
}

void BuildBankPostingCodeKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TBankPostingCodeRecord& r = Rec(record);
  switch (keyNumber) {
    case 1: result = common::KamUpCaseText(r.Kod.view()); break;
    case 2: result = common::MakeSortKey(r.Nazev.view()); break;
    case 3: {
      // The absolute amount: the sign bit of the real cleared.
      TReal48 amount = r.Castka;
      // Changes a local copy, so the record keeps its sign. Amounts of -1500 and 1500 thus give
      // the same key, and a rule is found whichever direction the money moved.
      amount.b[5] &= 0x7F;
      result = r.TextUhrady.str() + r.VarSymbol.str() + recfile::RealKey(amount);
      break;
    }
    default: result.clear(); break;
  }
}

void DescribeBankPostingCodeKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 0, 0};
  keys[2] = {30, 1, 0, 0};
  // The 36 bytes are the payment text (20), the variable symbol (10) and the amount (6).
  keys[3] = {36, 1, 0, 0};
}

bool ConvertBankPostingCodeRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kPostingCodeLength)) return false;
  // The copied image is normalised before use, because the keys are built from its aligned fields.
  NormalizeBankPostingCode(*reinterpret_cast<TBankPostingCodeRecord*>(newImage));
  return true;
}

void SetupBankPostingCodeFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = std::string("Účtování banky"_kam);
  c.fileName = shell::GetWorkingFolder() + "CIS_UCBA";
  c.keyCount = 3;
  c.recordLength = kPostingCodeLength;
  c.keyBuilder = BuildBankPostingCodeKey;
  c.describeKeys = DescribeBankPostingCodeKeys;
  c.markCounter = OnPostingCodeMarked;
  c.markCounterReset = OnPostingCodeSelectionCleared;
  c.printHeader = PrintPostingCodeHeader;
  c.printLine = PrintPostingCodeLine;
  c.convert = ConvertBankPostingCodeRecord;
  c.accessCommand = kPostingCodeCommand;
  codelists::SetupCodeListFile(file, c);
}

void OpenBankPostingCodeFile() { partners::OpenListFile(PostingCodes(), SetupBankPostingCodeFile); }
void CloseBankPostingCodeFile() { partners::CloseListFile(PostingCodes()); }
bool IsBankPostingCodeFileOpen() { return partners::IsListFileOpen(PostingCodes()); }

// Clears the shared record buffer, so values still needed from it must be taken out first. The new
// code comes from index 1 and is then aligned by the normalisation, like a stored one.
void InitNewBankPostingCodeRecord() {
  RequireOpen();
  TPostingCodeState& s = PostingCodes();
  s.Record = TBankPostingCodeRecord{};
  s.Record.Kod = Cut(exchange::NextFreeNumber(s.File, 1), 6);
  NormalizeBankPostingCode(s.Record);
  s.File->UpdateMode = 0;
}

// The two orders swap the same columns; a change of widths here has to be repeated in
// PostingCodeListHeader.
std::string PostingCodeListRow(const TBankPostingCodeRecord& r, int order) {
  if (order == 2) return " " + r.Nazev.str() + " " + r.Kod.str();
  return " " + r.Kod.str() + " " + r.Nazev.str();
}

std::string PostingCodeListHeader(int order) {
  if (order == 2) return std::string(" NÁZEV                           ČÍSLO "_kam);
  return std::string(" ČÍSLO  NÁZEV                          "_kam);
}

}  // namespace orb::bank
