/*
 * Gives the bank-document tables their keys, set-up, normal form and conversion from older
 * records. The set-up functions attach the key builders and descriptions; the converters and the
 * deletion check have the form of record-file callbacks and are attached elsewhere. Both
 * converters finish by normalising the new record, so converted data carry the same alignment and
 * defaults as data normalised directly. The key builders read the fields as stored, so a record
 * has to be normalised before its keys are built.
 */
#include "records/bank/bank_documents.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "recfile/key_encoders.h"
#include "records/bank/record_text.h"
#include "records/codelists/code_list.h"
#include "records/codelists/normalisers.h"
#include "records/shell/install_record.h"

namespace orb::bank {

// Key 2 orders the statements by bank, account and balance date; the document number at its end
// separates statements of one account and day. A change to its parts must keep to the length
// declared in DescribeBankHeaderKeys.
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
  // The 9 characters are the 6 of the document number and the 3 of the line number that
  // BankLineKey joins.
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
  file->Name = std::string(name);
  file->CurrentKey = 1;
  // Must agree with the two keys that the builders and descriptions of both tables supply.
  file->IndexCount = 2;
  file->RecordLength = length;
}

// A real stored in the old image at the offset, 0 beyond its length.
double OldReal(const uint8_t* image, uint16_t length, size_t offset) {
  // All six bytes must lie within the old record; a real cut off by its end reads as 0 and not as
  // a partial value.
  if (offset + 6 > length) return 0;
  TReal48 r;
  std::memcpy(&r, image + offset, 6);
  return double(r);
}

// A field wholly beyond the old length leaves the target as it was, and one cut by the end is
// copied in part, so the caller zeroes the target first.
void CopyOld(const uint8_t* image, uint16_t length, size_t from, void* to, size_t size) {
  if (from >= length) return;
  std::memcpy(to, image + from, std::min<size_t>(size, length - from));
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
  // Side 1 turns the sign, so 250 posts as -250; the test for zero avoids a negative zero.
  return line.STRANA == 1 && a != 0 ? -a : a;
}

// ---- Normalisation ---------------------------------------------------------------

void NormalizeBankDocumentHeader(TBankDocumentHeader& h) {
  h.ICOZAPOCET = codelists::NormalizeCompanyId(common::IsBlankOrZero(h.ICOZAPOCET.view()) ? "0" : h.ICOZAPOCET.view());
  RightAlignField(h.DOKLAD);
  RightAlignField(h.SDOKLAD);
  RightAlignField(h.PORADOVECI);
  RightAlignField(h.SPORADOVEC);
  h.KODBANKY = codelists::NormalizeBankCode(h.KODBANKY.view());
  h.UCETBANKY =
      codelists::FormatBankAccountNumber(h.UCETBANKY.view(), shell::InstallationRecord().InsUpravitUcetBa != 0);
  PadField(h.NAZEVUCTU);
  PadField(h.NAZEVBANKY);
  PadField(h.POBOCKA);
  AccountField(h.SUAU);
  TrimField(h.IMPFNAME);
  RightAlignField(h.STREDISKO);
  const std::string_view code = h.KODMENY.view();
  // The blank test comes first, so code[0] is read only when there is a character. A code that
  // does not begin with a capital letter, such as "eur", becomes "CZK".
  if (common::TrimText(code).empty() || code[0] < 'A' || code[0] > 'Z') h.KODMENY = "CZK";
  else PadField(h.KODMENY);
  // The foreign-currency flag is derived from the code just settled, whatever was stored before,
  // and a crown account gets the rate 1.
  h.CIZIMENA = h.KODMENY.view() != "CZK" ? 1 : 0;
  if (!h.CIZIMENA) h.KURZMENY = 1.0;
  AccountField(h.CISUCETX1);
  AccountField(h.CISUCETX2);
  // A period already present is kept, even when it differs from the balance date.
  if (h.OBDOBI.empty()) h.OBDOBI = common::DateToText("mm-rr", h.DATZUST.Get());
}

void NormalizeBankDocumentLine(TBankDocumentLine& l) {
  // Differing rates mean an exchange difference to post, so the blank gain and loss accounts,
  // centre and activity are filled from the installation record. This runs before the alignment
  // below, which brings the defaults into the same form as typed values.
  if (double(l.KURZMENY2) != double(l.KURZMENY1)) {
    const shell::TInstallationRecord& ins = shell::InstallationRecord();
    auto take = [](auto& field, const auto& setting) {
      if (common::TrimText(field.view()).empty()) field = setting.view();
    };
    take(l.KRSUAUZISK, ins.SuAuKurzovniZisk);
    take(l.KRSUAUZTRA, ins.SuAuKurzovniZtrata);
    take(l.CISSTRED, ins.KurzStred);
    take(l.CISVYKON, ins.KurzVykon);
  }
  RightAlignField(l.VARSYMBOL);
  RightAlignField(l.CISLOFAZAL);
  PadField(l.TEXTUHR);
  AccountField(l.SUAU);
  std::string invoice = l.FAKTURA.str(), shortNumber = l.FAKTURA6.str();
  // The previous layout supplies only FAKTURA6, while key 2 is built from FAKTURA, so the long
  // number has to be completed here.
  common::CompleteLongShortNumber(invoice, shortNumber);
  l.FAKTURA = invoice;
  l.FAKTURA6 = shortNumber;
  AccountField(l.KRSUAUZISK);
  NumberOrZeroField(l.KRSUAUZTRA);
  RightAlignField(l.CISSTRED);
  RightAlignField(l.CISVYKON);
  RightAlignField(l.CISZAKAZ);
  NumberOrZeroField(l.CISSTROJ);
  RightAlignField(l.CISPOZEM);
  RightAlignField(l.OJ2);
}

// ---- Conversion -----------------------------------------------------------------

bool ConvertBankHeaderRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kBankHeaderLength)) return false;
  NormalizeBankDocumentHeader(*reinterpret_cast<TBankDocumentHeader*>(newImage));
  return true;
}

bool ConvertBankLineRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (codelists::IsDeletedSlot(oldImage)) return false;
  std::memset(newImage, 0, kBankLineLength);
  TBankDocumentLine& l = *reinterpret_cast<TBankDocumentLine*>(newImage);
  const uint16_t old = length;
  // A 1 in TYPDAT marks the current layout. The length is tested first, so that a shorter record
  // is not read past its end.
  const bool current = old > offsetof(TBankDocumentLine, TYPDAT) && oldImage[offsetof(TBankDocumentLine, TYPDAT)] == 1;
  if (current) {
    std::memcpy(newImage, oldImage, std::min<uint16_t>(old, kBankLineLength));
  } else {
    // The previous layout, field by field.
    CopyOld(oldImage, old, 4, &l.DOKLADPORADI, sizeof l.DOKLADPORADI);
    CopyOld(oldImage, old, 14, &l.DRUHUHRADY, 1);
    CopyOld(oldImage, old, 15, &l.VARSYMBOL, sizeof l.VARSYMBOL);
    CopyOld(oldImage, old, 26, &l.TEXTUHR, sizeof l.TEXTUHR);
    CopyOld(oldImage, old, 54, &l.SUAU, sizeof l.SUAU);
    CopyOld(oldImage, old, 61, &l.FAKTURA6, sizeof l.FAKTURA6);
    CopyOld(oldImage, old, 68, &l.DATUHRADY, 4);
    CopyOld(oldImage, old, 72, &l.CASTKA, 6);
    CopyOld(oldImage, old, 78, &l.STRANA, 1);
    CopyOld(oldImage, old, 79, &l.IMPORTREC, 4);
    const double rate1 = OldReal(oldImage, old, 88), rate2 = OldReal(oldImage, old, 94);
    l.KURZMENY1 = rate1;
    l.KURZMENY2 = rate2;
    if (rate1 != 0) {
      // The old amount is divided by its rate: 1000 at a rate of 30 is stored as 33.33. With a
      // zero rate the value stays 0 from the clearing above.
      double v = OldReal(oldImage, old, 100) / rate1;
      common::RoundToHundredths(v);
      l.HODNMENY1 = v;
    }
    if (rate2 != 0) {
      // Relies on CASTKA having been copied from the old image already.
      double v = double(l.CASTKA) / rate2;
      common::RoundToHundredths(v);
      l.HODNMENY2 = v;
    }
    // Marks the record as converted; a later pass then copies it directly instead of reading it at
    // the old offsets.
    l.TYPDAT = 1;
  }
  // Applies to both layouts and fills only zero fields. It has to follow the branch above, which
  // works out the second rate and value.
  if (l.KURZMENY3.IsZero()) l.KURZMENY3 = l.KURZMENY2;
  if (l.CASTKACM.IsZero()) l.CASTKACM = l.HODNMENY2;
  NormalizeBankDocumentLine(l);
  // On entry length is the old record's size, saved in old; on return it is the size of the new
  // one.
  length = kBankLineLength;
  return true;
}

bool CheckBankDocumentDeletion(const uint8_t* record) {
  // A zero DATUZA means that no closing holds the document; any other value refuses the deletion
  // with a warning.
  if (reinterpret_cast<const TBankDocumentHeader*>(record)->DATUZA.Get() == 0) return true;
  WarningHook(BoxedLineHook("Doklad nelze zrušit"_kam) + std::string("Doklad je blokován účetní uzávěrkou."_kam));
  return false;
}

std::string BankSelectionText(int32_t count) {
  std::string n = std::to_string(count);
  if (n.size() < 4) n.insert(0, 4 - n.size(), ' ');
  // The Czech ending follows the count: 1 gives "doklad" with a blank, 3 gives "doklady" and 5
  // gives "dokladů". The blank and the padding to 4 keep the text equally long up to 9999.
  const std::string letter = count == 1 ? " " : count < 5 ? "y" : std::string("ů"_kam);
  return std::string(" Výběr : "_kam) + n + " doklad" + letter;
}

}  // namespace orb::bank
