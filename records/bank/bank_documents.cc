#include "records/bank/bank_documents.h"

#include <utility>

#include "base/kamenicky.h"
#include "common/number_text.h"
#include "recfile/key_encoders.h"

namespace orb::bank {

void BuildBankHeaderKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TBankDocumentHeader& h = *reinterpret_cast<const TBankDocumentHeader*>(record);
  if (keyNumber == 1) result = h.DOKLAD.str();
  else if (keyNumber == 2)
    result = h.KODBANKY.str() + h.UCETBANKY.str() + recfile::LongKey(h.DATZUST.Get()) + h.DOKLAD.str();
  else result.clear();
}

void BuildBankLineKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TBankDocumentLine& l = *reinterpret_cast<const TBankDocumentLine*>(record);
  if (keyNumber == 1) result = l.DOKLADPORADI.str();
  else if (keyNumber == 2) result = l.FAKTURA.str();
  else result.clear();
}

void DescribeBankHeaderKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {30, 0, 1, 0};
}

void DescribeBankLineKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {9, 0, 0, 0};
  keys[2] = {10, 1, 0, 0};
}

std::string BankLineKey(std::string_view doklad, int n) {
  std::string key = common::RightAlignNumber(doklad, 6);
  std::string number = std::to_string(n);
  if (number.size() < 3) number = std::string(3 - number.size(), ' ') + number;
  return key + number.substr(number.size() - 3);
}

namespace {

void SetupTable(recfile::PRecordFile& file, std::string_view name, uint16_t length, std::string description) {
  recfile::InitRecordFile(file);
  file->Description = std::move(description);
  file->Name = std::string(name.substr(0, 79));
  file->CurrentKey = 1;
  file->IndexCount = 2;
  file->RecordLength = length;
}

}  // namespace

void SetupBankDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name) {
  SetupTable(file, name, kBankHeaderLength, std::string("Doklady banky - hlavičky"_kam));
  file->KeyBuilder = BuildBankHeaderKey;
  file->DescribeKeys = DescribeBankHeaderKeys;
}

void SetupBankDocumentLineFile(recfile::PRecordFile& file, std::string_view name) {
  SetupTable(file, name, kBankLineLength, std::string("Doklady banky - řádky"_kam));
  file->KeyBuilder = BuildBankLineKey;
  file->DescribeKeys = DescribeBankLineKeys;
}

double BankLinePostingAmount(const TBankDocumentLine& line) {
  const double a = double(line.CASTKA);
  return line.STRANA == 1 && a != 0 ? -a : a;
}

}  // namespace orb::bank
