/*
 * Keeps the customer code list: brings records to their stored form, builds index keys from them,
 * opens the file and answers lookups by number, company ID or tax ID. NormalizeCustomerRecord and
 * BuildCustomerKey belong together, since keys are cut from normalised text and searches put their
 * argument into the same form. Lookups go through the one record buffer in CustomerFile(), so a
 * successful find replaces what the buffer held. OpenCustomerFile also loads the accounts that
 * PrepareNewCustomer gives to new customers, so it has to run before them.
 */
#include "partners/core/customers.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "codelists/core/payment_forms.h"
#include "partners/core/analysis_settings.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "common/codepage.h"
#include "common/currency.h"
#include "common/number_text.h"
#include "common/table_passes.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;

const TCustomerRecord& Rec(const uint8_t* p) { return RecordAt<TCustomerRecord>(p); }

// The analysis settings of the open file (accounts of new customers).
TPartnerAnalysisSettings& OpenFileSettings() {
  static TPartnerAnalysisSettings s;
  return s;
}

// "0" when blank or zero, else as it is.
std::string ZeroWhenBlank(std::string_view text) {
  return common::IsBlankOrZero(text) ? std::string("0") : std::string(text);
}

// Any non-zero StopEvid counts as removed. BuildCustomerKey relies on this to decide which keys a
// record gets.
bool NotRemoved(const TCustomerRecord& r) { return r.StopEvid == 0; }

// One form for both stored and searched numbers: at most 6 characters, blank turned into "0",
// right-aligned to 6. If the two sides differed, a lookup under key 1 would miss the customer.
std::string Number(std::string_view number) { return common::RightAlignNumberOrZero(ZeroWhenBlank(Cut(number, 6)), 6); }

}  // namespace

// One instance for the whole program. SetupCustomerFile copies the hooks out of it, so they have
// to be filled in before the file is set up; a later change does not reach the file's setup.
TCustomerTableHooks& CustomerTableHooks() {
  static TCustomerTableHooks h;
  return h;
}

// The single file state with its Record buffer. Functions here that return a name, days or a rate
// read it from this buffer after a find, so a caller must not count on its own unsaved contents
// surviving them.
TCustomerFileState& CustomerFile() {
  static TCustomerFileState s;
  return s;
}

// Turns a number into fixed-width text for use as the leading part of a key. The width counts
// towards the lengths in DescribeCustomerKeys: 10 plus a 6-character customer number gives 16, 14
// plus 6 gives 20.
std::string NumberSortKey(double value, int width, int decimals) {
  return common::RealTextKey(value, true, width, decimals);
}

// Rewrites the text fields in place to their stored widths and alignments. It runs on new and
// converted records and on the search buffer, because keys compare text: changing a rule here
// changes the keys built from that field, and already stored records would no longer match.
void NormalizeCustomerRecord(TCustomerRecord& r) {
  r.KodMeny = Pad(ZeroWhenBlank(r.KodMeny.view()), 3);
  common::CountryCodeOrDefault(r.Zeme);
  r.CislOdbe = Number(r.CislOdbe.view());
  for (TStr<25>* t : {&r.NazOdbe1, &r.NazOdbe2, &r.Adresa1, &r.Adresa2}) *t = Pad(t->view(), 25);
  r.IcoOdber = codelists::NormalizeCompanyId(r.IcoOdber.view());
  r.SuAuOdbe = codelists::NormalizeAccount(r.SuAuOdbe.view());
  r.SuAuZalo = codelists::NormalizeAccount(r.SuAuZalo.view());
  for (TStr<20>* t : {&r.KonPrij1, &r.KonPrij2, &r.Prijemc1, &r.Prijemc2}) *t = Pad(t->view(), 20);
  r.Psc = codelists::NormalizePostalCode(r.Psc.view());
  r.UcetBa = codelists::FormatBankAccountNumber(r.UcetBa.view());
  r.KodBanky = codelists::NormalizeBankCode(r.KodBanky.view());
  // A customer without a tax ID stores "0" padded to 16, so key 3 for such a record holds that
  // text, not blanks.
  r.DicOdber = Pad(ZeroWhenBlank(r.DicOdber.view()), 16);
  r.Oblast = Pad(r.Oblast.view(), 5);
  r.SZastupce = Pad(r.SZastupce.view(), 25);
  for (TStr<15>* t : {&r.STelefon, &r.OTelefon, &r.Fax}) *t = codelists::TrimAndPad15(t->view());
  r.OZastupce = Pad(r.OZastupce.view(), 25);
  r.NazOdbe3 = Pad(r.NazOdbe3.view(), 25);
  r.Varovani = Pad(r.Varovani.view(), 80);
  r.Poznamka = Pad(r.Poznamka.view(), 80);
  for (TStr<25>& t : r.Pole) t = Pad(t.view(), 25);
  r.ObecKPrij = Pad(r.ObecKPrij.view(), 25);
  r.PscK = codelists::NormalizePostalCode(r.PscK.view());
  r.Email = Pad(r.Email.view(), 40);
  r.Www = Pad(r.Www.view(), 40);
  r.SkladOdb = common::RightAlignNumberOrZero(ZeroWhenBlank(r.SkladOdb.view()), 5);
  r.DpOdb = common::RightAlignNumberOrZero(ZeroWhenBlank(r.DpOdb.view()), 2);
  r.Dealer = common::RightAlignNumberOrZero(ZeroWhenBlank(r.Dealer.view()), 6);
  r.CisDruhX = codelists::NormalizeTreeCode(r.CisDruhX.view());
}

// Leaves result empty when the record has no key of this number. Key 1 is built even for a removed
// customer, so a search by number can still reach one; key 9 is built only for removed customers,
// and the remaining keys only for those not removed.
void BuildCustomerKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TCustomerRecord& r = Rec(record);
  result.clear();
  const std::string number = r.CislOdbe.str();
  if (keyNumber == 1) {
    result = number;
  } else if (keyNumber == 9) {
    if (!NotRemoved(r)) result = number;
  } else if (NotRemoved(r)) {
    switch (keyNumber) {
      case 2: result = r.IcoOdber.str(); break;
      case 3: result = r.DicOdber.str(); break;
      case 4: result = common::MakeSortKey(r.NazOdbe1.view()); break;
      case 5:
        // Without text in the leading field the key stays empty. Otherwise the first 20 characters
        // of Adresa2 and the 25 of the name make up the 45 declared for key 5. Keys 6 and 7 work
        // the same way with 20 + 20.
        if (!common::TrimText(r.Adresa2.view()).empty())
          result = common::MakeSortKey(Cut(r.Adresa2.view(), 20) + r.NazOdbe1.str());
        break;
      case 6:
        if (!common::TrimText(r.Prijemc1.view()).empty())
          result = common::MakeSortKey(r.Prijemc1.str() + Cut(r.ObecKPrij.view(), 20));
        break;
      case 7:
        if (!common::TrimText(r.ObecKPrij.view()).empty())
          result = common::MakeSortKey(Cut(r.ObecKPrij.view(), 20) + r.Prijemc1.str());
        break;
      case 8: result = r.CisDruhX.str() + number; break;
      case 10:
      case 11:
      case 12:
      case 13:
      case 14:
        // Keys 10 to 14 map to Vyber[0] to Vyber[4], so key 12 holds the customers with Vyber[2]
        // set.
        if (r.Vyber[keyNumber - 10] != 0) result = number;
        break;
      // The customer number at the end keeps customers with equal amounts apart and orders them by
      // number.
      case 15: result = NumberSortKey(r.APodilP, 10, 5) + number; break;
      case 16: result = NumberSortKey(CustomerRecordStillToPay(r), 14, 2) + number; break;
      case 17: result = NumberSortKey(r.AMarzeH, 14, 2) + number; break;
      case 18: result = NumberSortKey(r.AFaktura, 14, 2) + number; break;
      case 19: {
        const double open = CustomerRecordUninvoicedDeliveries(r);
        // A zero difference alone does not leave the customer out: with 500 in both ADlVysta and
        // ADlFaktu, the key is still built if ADlNFakt is above zero.
        if (open != 0 || r.ADlNFakt > 0) result = NumberSortKey(open, 14, 2) + number;
        break;
      }
      default: break;
    }
  }
  if (result.size() > size_t(recfile::kMaxKeyText)) result.resize(recfile::kMaxKeyText);
}

// The first value of each entry is the key length and has to agree with what BuildCustomerKey
// produces. Key 8, for example, has 21: 15 for CisDruhX and 6 for the number.
void DescribeCustomerKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {8, 1, 0, 0};
  keys[3] = {16, 1, 0, 0};
  keys[4] = {25, 1, 0, 0};
  for (int k = 5; k <= 7; ++k) keys[k] = {45, 1, 0, 0};
  keys[8] = {21, 0, 0, 0};
  for (int k = 9; k <= 14; ++k) keys[k] = {6, 0, 0, 0};
  keys[15] = {16, 0, 0, 0};
  for (int k = 16; k <= 19; ++k) keys[k] = {20, 0, 0, 0};
}

// Brings a record of an older, possibly shorter layout to the current one. Returns false without
// touching the fields further when CopyListRecord refuses the image.
bool ConvertCustomerRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // Saved first because length is an in/out parameter handed to CopyListRecord, while the layout
  // test below needs the size the record had on disk.
  const uint16_t stored = length;
  if (!codelists::CopyListRecord(oldImage, newImage, length, kCustomerRecordLength)) return false;
  TCustomerRecord& r = *reinterpret_cast<TCustomerRecord*>(newImage);
  // Records this short have no country or kind of their own, so both are derived from the tax ID.
  // This has to precede normalisation, which puts a default in an empty country and a "0" in a
  // blank tax ID.
  if (stored <= kCustomerLengthBeforeCountry) {
    std::string country;
    uint8_t kind = 0;
    codelists::ClassifyOldTaxId(common::TrimText(r.DicOdber.view()), common::CurrencyState().homeCountryCode.view(),
                                country, kind);
    r.Zeme = country;
    r.Typ = kind;
  }
  NormalizeCustomerRecord(r);
  return true;
}

// Only the fields listed here are searched; the customer number is not among them, so typing a
// number finds a customer only if it occurs in one of these texts. A new text field has to be
// added here to become searchable.
bool CustomerTextFilter(const TCustomerRecord& r, std::string_view filter) {
  return codelists::TextsHaveText(
      {r.NazOdbe1.view(),  r.NazOdbe2.view(), r.Adresa1.view(),  r.Adresa2.view(),   r.IcoOdber.view(),
       r.SuAuOdbe.view(),  r.KonPrij1.view(), r.KonPrij2.view(), r.Prijemc1.view(),  r.Prijemc2.view(),
       r.Psc.view(),       r.DicOdber.view(), r.Oblast.view(),   r.SZastupce.view(), r.STelefon.view(),
       r.OZastupce.view(), r.NazOdbe3.view(), r.Varovani.view(), r.Poznamka.view(),  r.Pole[0].view(),
       r.Pole[1].view(),   r.Pole[2].view(),  r.Pole[3].view(),  r.Pole[4].view(),   r.Pole[5].view(),
       r.ObecKPrij.view(), r.Email.view(),    r.Www.view(),      r.UcetBa.view()},
      filter);
}

namespace {
// The list's F2 filter: the customer holds the text filter's text.
bool CustomerHasBrowseText(const uint8_t* record) {
  return CustomerTextFilter(*reinterpret_cast<const TCustomerRecord*>(record), codelists::BrowseSearchTextHook());
}
}  // namespace

void SetupCustomerFile(recfile::PRecordFile& file) {
  codelists::TCodeListSetup c;
  c.title = "Odběratelé"_kam;
  c.fileName = shell::GetFileName(kCustomerFileCode);
  c.initialOrder = 2;
  c.keyCount = kCustomerKeyCount;
  c.recordLength = kCustomerRecordLength;
  c.keyBuilder = BuildCustomerKey;
  c.describeKeys = DescribeCustomerKeys;
  c.markCounter = CustomerTableHooks().AfterMark;
  c.markCounterReset = CustomerTableHooks().ResetMarks;
  c.convert = ConvertCustomerRecord;
  c.rowFilter = CustomerHasBrowseText;
  c.dbfExport = CustomerTableHooks().DbfExport;
  c.dbfImport = CustomerTableHooks().DbfImport;
  c.accessCommand = kCustomerAccessCommand;
  codelists::SetupCodeListFile(file, c);
  // Set after SetupCodeListFile, on the file it has prepared. Without a hook the procedure and its
  // caption are left as that call set them.
  if (CustomerTableHooks().Analysis != nullptr) {
    file->Procedure50 = CustomerTableHooks().Analysis;
    file->Caption50 = "Analýza odběratelů"_kam;
  }
  if (CustomerTableHooks().Settings != nullptr) {
    file->Procedure51 = CustomerTableHooks().Settings;
    file->Caption51 = "Nastavení odběratelů"_kam;
  }
}

bool IsCustomerFileOpen() { return IsListFileOpen(CustomerFile()); }

// An already open file is left alone, so the account settings are loaded only when the file is
// really being opened.
bool OpenCustomerFile() {
  if (IsCustomerFileOpen()) return true;
  ResetPartnerAnalysis(OpenFileSettings());
  OpenListFile(CustomerFile(), SetupCustomerFile);
  return true;
}

void CloseCustomerFile() { CloseListFile(CustomerFile()); }

int DefaultCustomerDueDays() { return shell::InstallationRecord().PocetDniSplatnostiFakt; }
double DefaultCustomerPenaltyRate() { return shell::InstallationRecord().PenaltyRatePerDay.ToDouble(); }

// Works on the shared buffer and treats zero as "not set", so a customer cannot hold an explicit
// zero rate or due period past this call; the two getters below read zero the same way.
void ApplyCustomerDefaults() {
  TCustomerRecord& r = CustomerFile().Record;
  if (r.Penale.ToDouble() == 0) r.Penale = DefaultCustomerPenaltyRate();
  if (r.SmlSplat.ToDouble() == 0) r.SmlSplat = double(DefaultCustomerDueDays());
}

// Builds the new record in the shared buffer. The order matters: clearing comes first, normalising
// last, so that the number, accounts and defaults all end up in stored form. With the file closed
// no free number is looked up and the number normalises to zero.
void PrepareNewCustomer() {
  TCustomerFileState& s = CustomerFile();
  s.Record = TCustomerRecord{};
  if (IsCustomerFileOpen()) {
    std::string next;
    common::NextFreeNumber(s.File, 1, next);
    s.Record.CislOdbe = Cut(common::TrimText(next), 6);
    s.File->UpdateMode = 0;
  }
  s.Record.SuAuOdbe = Cut(OpenFileSettings().customerAccount, 6);
  s.Record.SuAuZalo = Cut(OpenFileSettings().advancesAccount, 6);
  ApplyCustomerDefaults();
  NormalizeCustomerRecord(s.Record);
}

// Invoiced less paid: 1000 against 250 gives 750, and an overpayment gives a negative amount. Key
// 16 sorts by this value, so changing the formula makes the existing index entries stale.
double CustomerRecordStillToPay(const TCustomerRecord& r) { return r.AFaktura.ToDouble() - r.AUhrada.ToDouble(); }
// Issued less invoiced deliveries, the amount behind key 19.
double CustomerRecordUninvoicedDeliveries(const TCustomerRecord& r) {
  return r.ADlVysta.ToDouble() - r.ADlFaktu.ToDouble();
}

namespace {
struct TFieldPlace {
  uint16_t offset, size;
};
// Offset and size of the stored field of each user-form tag; size 0: none.
TFieldPlace FieldOfTag(int tag) {
  // Indexed by tag, with byte offsets into TCustomerRecord. Sizes of text fields include the
  // length byte, so an 80-character text takes 81. The offsets are written out by hand and must
  // follow any change in the record layout. Tags 54, 70 and 94 have no field.
  static constexpr TFieldPlace kPlaces[96] = {
      {0, 0},    {4, 7},    {116, 9},  {263, 17}, {875, 3},  {878, 1},  {125, 7},  {497, 7},  {11, 26},  {37, 1},
      {38, 26},  {64, 26},  {90, 26},  {132, 21}, {153, 21}, {174, 21}, {195, 21}, {216, 6},  {222, 17}, {239, 6},
      {245, 6},  {251, 1},  {252, 5},  {257, 6},  {280, 6},  {286, 26}, {312, 16}, {328, 26}, {354, 16}, {370, 16},
      {386, 1},  {387, 2},  {389, 1},  {390, 26}, {416, 81}, {504, 81}, {585, 26}, {611, 26}, {637, 26}, {663, 26},
      {689, 26}, {715, 26}, {741, 26}, {767, 6},  {773, 41}, {814, 41}, {855, 1},  {856, 6},  {862, 3},  {865, 7},
      {872, 2},  {874, 1},  {879, 4},  {883, 4},  {0, 0},    {887, 16}, {903, 4},  {907, 4},  {911, 1},  {912, 4},
      {916, 4},  {920, 4},  {924, 6},  {930, 6},  {936, 6},  {942, 6},  {948, 6},  {954, 6},  {960, 6},  {966, 6},
      {0, 0},    {972, 4},  {976, 4},  {980, 6},  {986, 6},  {992, 6},  {998, 1},  {999, 1},  {1000, 1}, {1001, 1},
      {1002, 1}, {1003, 1}, {1004, 1}, {1005, 1}, {1006, 1}, {1007, 1}, {1008, 4}, {1012, 6}, {1018, 1}, {1019, 1},
      {1020, 1}, {1021, 1}, {1022, 6}, {1028, 6}, {0, 0},    {1034, 4},
  };
  return tag >= 1 && tag <= 95 ? kPlaces[tag] : TFieldPlace{0, 0};
}
}  // namespace

// Copies the raw bytes of one field, length byte included, without normalising. Tag 34, for
// example, copies bytes 416 to 496. A tag without a field changes nothing.
void CopyCustomerField(int tag, const TCustomerRecord& source, TCustomerRecord& target) {
  const TFieldPlace p = FieldOfTag(tag);
  if (p.size == 0) return;
  std::memcpy(reinterpret_cast<uint8_t*>(&target) + p.offset, reinterpret_cast<const uint8_t*>(&source) + p.offset,
              p.size);
}

namespace {
// The fill callback puts the search values into the record buffer; on success the found customer
// is read from that same buffer.
template <class F>
bool LookUpCustomer(int index, F fill) {
  return LookUpIntoBuffer(CustomerFile(), index, fill);
}
// With normalise set, the rest of the buffer is put into stored form along with the number. The
// due days and penalty getters skip that, as key 1 needs only the number.
bool LookUpByNumber(std::string_view number, bool normalise) {
  return LookUpCustomer(1, [&](TCustomerRecord& r) {
    r.CislOdbe = Number(number);
    if (normalise) NormalizeCustomerRecord(r);
  });
}
}  // namespace

bool FindCustomerByNumber(std::string_view number) { return LookUpByNumber(number, true); }

std::string GetCustomerName(std::string_view number) {
  if (!LookUpByNumber(number, true)) return std::string(25, ' ');
  return Pad(CustomerFile().Record.NazOdbe1.view(), 25);
}

int16_t GetCustomerDueDays(std::string_view number) {
  if (LookUpByNumber(number, false)) {
    const double days = CustomerFile().Record.SmlSplat.ToDouble();
    // Zero means "use the default", and the range test keeps the conversion to int16_t defined.
    // Fractions are cut off: 14.7 gives 14, while 40000 falls through to the installation's
    // default.
    if (days != 0 && days > -32768 && days < 32768) return int16_t(days);
  }
  return int16_t(DefaultCustomerDueDays());
}

double GetCustomerPenaltyRate(std::string_view number) {
  if (LookUpByNumber(number, false)) {
    const double rate = CustomerFile().Record.Penale.ToDouble();
    if (rate != 0) return rate;
  }
  return DefaultCustomerPenaltyRate();
}

std::string GetCustomerNameByVatId(std::string_view taxId) {
  // Cut and padded to 16 to match the way NormalizeCustomerRecord stores the tax ID that key 3 is
  // made of.
  if (!LookUpCustomer(3, [&](TCustomerRecord& r) { r.DicOdber = Pad(Cut(taxId, 16), 16); }))
    return std::string(25, ' ');
  return Pad(CustomerFile().Record.NazOdbe1.view(), 25);
}

bool FindCustomerByIco(std::string_view companyId) {
  // A blank or zero ID identifies nobody, since any number of customers may lack one, so it is
  // refused before the buffer is touched.
  if (common::IsBlankOrZero(common::TrimText(companyId))) return false;
  return LookUpCustomer(2, [&](TCustomerRecord& r) {
    r.IcoOdber = codelists::NormalizeCompanyId(Cut(companyId, 8));
    NormalizeCustomerRecord(r);
  });
}

std::string FormatCustomerByIco(std::string_view companyId) {
  const std::string blank(50, ' ');
  if (!FindCustomerByIco(companyId)) return blank;
  const TCustomerRecord& r = CustomerFile().Record;
  return Pad(common::TrimText(r.NazOdbe1.view()) + ", " + common::TrimText(r.Adresa1.view()) + ", " +
                 common::TrimText(r.Adresa2.view()),
             50);
}

// Warns only when limit watching is on and the company ID is blank or zero; the record is not
// changed and nothing is returned to stop the caller.
void WarnZeroIcoWithCreditLimit(const TCustomerRecord& r) {
  if (r.LimitOn == 0 || !common::IsBlankOrZero(r.IcoOdber.view())) return;
  WarningHook(BoxedLineHook("! Varování !"_kam) + std::string("Odběratel : "_kam) + "\x01" +
              common::TrimText(r.NazOdbe1.view()) + "\x01~~" + std::string("Má nulové <"_kam) + "\x02" +
              std::string("IČ"_kam) + "\x02" +
              std::string("> a současně je u něj nastaveno hlídání úvěrového limitu."_kam) + "~~" +
              std::string("Pro vyhledání neuhrazených faktur musí být <"_kam) + "\x02" + std::string("IČ"_kam) +
              "\x02" + std::string("> nenulové."_kam));
}

}  // namespace orb::partners
