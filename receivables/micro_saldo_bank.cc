/*
 * Prepares the record-file descriptors for bank documents, headers in one file and their lines in
 * another. Both set-up functions run Setup for the common fields, then attach their own key
 * builder and key description. BankLineKey composes a text in the form the line records store, so
 * its width and the key length given here must change together.
 */
#include "receivables/micro_saldo_bank.h"

#include "base/kamenicky.h"
#include "base/stand_ins.h"
#include "recfile/open_close.h"
#include "ui/common/number_text.h"

namespace orb::receivables {

namespace {

// The raw record is read in place through the packed layout, so the field offsets must match the
// file; a key number other than 1 yields an empty key.
void HeaderKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& h = *reinterpret_cast<const TBankDocumentHeader*>(record);
  result = keyNumber == 1 ? ui::RightAlignNumber(h.DOKLAD.view(), 6) : std::string();
}

void LineKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& l = *reinterpret_cast<const TBankDocumentLine*>(record);
  result = keyNumber == 1 ? l.DokladPoradi.str() : std::string();
}

void OneKey(recfile::TKeyDescriptors& keys, uint8_t length) {
  keys[1].length = length;
  keys[1].duplicates = 0;
  keys[1].complete = 1;
}

void Setup(recfile::PRecordFile& file, std::string_view name, uint16_t length, std::string_view description) {
  // Has to come first, because the assignments below go through the handle.
  recfile::InitRecordFile(file);
  file->Description = std::string(description);
  file->Name = std::string(name);
  file->CurrentKey = 1;
  file->IndexCount = 1;
  file->RecordLength = length;
  file->Temporary = 0;
}

}  // namespace

std::string BankLineKey(std::string_view document, int line) {
  std::string n = std::to_string(line);
  while (n.size() < 3) n.insert(n.begin(), '0');
  return ui::RightAlignNumber(document, 6) + n;
}

void SetupBankDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name) {
  Setup(file, name, sizeof(TBankDocumentHeader), "Bankovní doklady"_kam);
  file->KeyBuilder = HeaderKey;
  file->DescribeKeys = [](recfile::TKeyDescriptors& keys) { OneKey(keys, 6); };
}

void SetupBankDocumentLineFile(recfile::PRecordFile& file, std::string_view name) {
  Setup(file, name, sizeof(TBankDocumentLine), "Bankovní doklady - položky"_kam);
  file->KeyBuilder = LineKey;
  file->DescribeKeys = [](recfile::TKeyDescriptors& keys) { OneKey(keys, 9); };
}

std::string BankLineFileName(std::string_view headerName) {
  std::string n(headerName);
  // UHR0524H gives UHR0524R; an empty name is returned as it is, since back() needs a character.
  if (!n.empty()) n.back() = 'R';
  return n;
}

// The mikrosaldo fill reads the bank documents through layouts and a file set-up of its own (the
// fields it reads, key 1 only), not the bank's.
const TStandInNote kMicroSaldoBankLayoutsStandIn{TStandIn{"MicroSaldoBankLayouts", "bank"}};

}  // namespace orb::receivables
