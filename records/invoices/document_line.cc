/*
 * Builds index keys for document lines, converts older line images and sets up the file of issued
 * invoice lines. The set-up hands the key and conversion functions to the record file. Both
 * functions use the one shared set of hooks and call its members without testing them, so the
 * hooks must be in place before the file is used.
 */
#include "records/invoices/document_line.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "records/shell/folders.h"
#include "common/number_text.h"

namespace orb::invoices {

TDocumentLineHooks& DocumentLineHooks() {
  static TDocumentLineHooks hooks;
  return hooks;
}

namespace {

const TDocumentLine& Line(const uint8_t* record) { return *reinterpret_cast<const TDocumentLine*>(record); }

// Cuts as well as pads, so each part of a joined key starts at a fixed position: "12" at width 5
// gets three blanks after it.
std::string PadTo(std::string_view s, size_t width) {
  std::string out(s.substr(0, width));
  out.resize(width, ' ');
  return out;
}

}  // namespace

// One nonzero byte anywhere makes the slot used, so a line filled with blanks is not empty.
bool IsEmptyLineSlot(const TDocumentLine& line) {
  const auto* p = reinterpret_cast<const uint8_t*>(&line);
  return std::all_of(p, p + sizeof(TDocumentLine), [](uint8_t b) { return b == 0; });
}

void BuildDocumentLineKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TDocumentLine& l = Line(record);
  result.clear();
  switch (keyNumber) {
    case 1: result = PadTo(l.CISRADKU.view(), 12); break;
    case 2: result = PadTo(l.SKLAD.view(), 5) + PadTo(l.SKLPOLOZ.view(), 15); break;
    case 3:
      // This key depends on the remaining quantity, so it can appear or vanish although no field
      // in it has changed.
      if (DocumentLineHooks().RemainingQuantity(l) > 0 && !common::IsBlankOrZero(common::TrimText(l.ICO.view())))
        result = PadTo(l.ICO.view(), 8) + PadTo(l.SKLPOLOZ.view(), 15) + PadTo(l.SKLAD.view(), 5);
      break;
    default: break;
  }
}

void DescribeDocumentLineKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {12, 0, 1, 0};
  keys[2] = {21, 1, 1, 0};
  // Key 3 is left out for a line with nothing to deliver.
  keys[3] = {28, 1, 0, 0};
}

void DeriveLineCurrencyBlock(TDocumentLine& line, double rate) {
  // Without a rate the block keeps its values and nothing is divided by zero; otherwise an amount
  // of 250 at rate 25 gives 10.
  if (rate == 0) return;
  for (const TLineCurrencyPair& p : kLineCurrencyPairs) line.*p.parallel = (line.*p.amount).ToDouble() / rate;
}

bool ConvertDocumentLineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // Leaves zeros in the fields that a shorter old image lacks. The two images must not overlap, or
  // the old one would be wiped before it is copied.
  std::memset(newImage, 0, kDocumentLineLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kDocumentLineLength));
  // Saved because length is overwritten next and the currency test below needs the old value.
  const uint16_t oldLength = length;
  length = kDocumentLineLength;
  auto& line = *reinterpret_cast<TDocumentLine*>(newImage);
  DocumentLineHooks().Normalize(line);
  // On this failure newImage and length have already been changed.
  if (line.CISRADKU.size() != 12) return false;
  if (oldLength < kLineLengthWithCurrencyBlock && line.CMJEDNCENA.IsZero()) {
    double rate = DocumentLineHooks().HeaderRate(line.CISRADKU.view().substr(0, 10));
    DeriveLineCurrencyBlock(line, rate);
  }
  return true;
}

void InitIssuedInvoiceLineFile(recfile::PRecordFile& file, std::string_view fileName) {
  recfile::InitRecordFile(file);
  file->Name = std::string(fileName);
  file->Description = std::string("Řádky vystavených faktur"_kam);
  file->DirectoryList = shell::GetArchiveFolder();
  file->IndexCount = kDocumentLineKeyCount;
  file->RecordLength = kDocumentLineLength;
  file->KeyBuilder = BuildDocumentLineKey;
  file->DescribeKeys = DescribeDocumentLineKeys;
  file->ConvertRecord = ConvertDocumentLineRecord;
}

}  // namespace orb::invoices
