/*
 * Brings stored asset cards of layouts up to 10 into the current 1028-byte form and supplies the
 * key, period, sum and text helpers that work on that form. Conversion copies or rebuilds a card,
 * runs the upgrade steps and then normalises it. The keys join fields without separators, so they
 * depend on the widths that normalising gives. The period tests compare a card with the accounting
 * period held in shell::Naming(), so their answer changes with that shared setting. The set-up
 * functions hand the key and conversion procedures to the record-file engine.
 */
#include "records/assets/asset_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "common/amount_pictures.h"
#include "common/codepage.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/key_encoders.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"

namespace orb::assets {

THook<std::string(std::string_view, uint8_t, bool, char)> AssetDefaultAccountHook(
    [](std::string_view, uint8_t, bool, char) { return std::string(); }, TStandIn{"AssetDefaultAccountHook", "assets"});

THook<void(std::string_view, std::string_view)> OldCardNoteHook([](std::string_view, std::string_view) {});

namespace {

template <size_t N>
void RightAlignOrZero(TStr<N>& field) {
  field = common::RightAlignNumberOrZero(field.view(), int(N));
}

template <size_t N>
void PadRight(TStr<N>& field) {
  std::string s = field.str();
  s.resize(N, ' ');
  field = s;
}

// A blank account takes the hook's answer as it comes, which is empty by default; a filled one is
// trimmed and zero-padded to 6. The hook is given MASKP as it stands, so the code fields must be
// normalised before this runs.
void FillAccount(TStr<6>& account, const TAssetCard& card, char letter, bool flag) {
  if (common::TrimText(account.view()).empty())
    account = AssetDefaultAccountHook(card.MASKP.view(), card.MATYPMAJET, flag, letter);
  else account = common::ZeroPadNumber(common::TrimText(account.view()), 6);
}

// A field of the new card from the bytes of the stored image at an offset
// (the image is zero beyond its length).
#define ORB_TAKE(field, offset) std::memcpy(&c.field, old + (offset), sizeof c.field)

TReal48 RealAt(const uint8_t* old, size_t offset) {
  TReal48 r;
  std::memcpy(&r, old + offset, sizeof r);
  return r;
}

// Upgrade steps from a stored version of 3 .. 9 on (versions 0..2 run them
// all after their field moves, without the month move: their months already
// stand at 510 and 654).
void UpgradeFrom(TAssetCard& c, int version, bool moveMonths) {
  // The tests are cumulative: a card enters at its own version and passes through each later step,
  // so version 7 runs the steps for 7, 8 and 9. In this first step a card without a recorded
  // increase keeps DPOSZ and AZ as they are.
  if (version <= 3 && !c.MAKCZVYSEN.IsZero()) {
    c.MANAVYSENO = c.MAKCZVYSEN;
    c.MAKCZVYSEN = 0.0;
    c.DPOSZ = c.MADZVYSENI;
    c.AZ = 1;
  }
  // Up to version 4 the interrupted flags held what the stopped flags hold now. The old flags are
  // cleared after the move, otherwise the card would read as both.
  if (version <= 4) {
    c.MAUCTOZAST = c.MAUCTOPRER;
    c.MADANOZAST = c.MADANOPRER;
    c.MAUCTOPRER = 0;
    c.MADANOPRER = 0;
  }
  // Emptied here and widened to six blanks by the last step, because key 3 counts on 6 + 6 + 2 =
  // 14 characters.
  if (version <= 5) c.MACZCC = "";
  if (version <= 6) {
    c.MAOS = c.OldGroup.str() + " ";
    c.MAREOD = "00";
  }
  if (version <= 7) {
    c.FirstAccountingPrice = c.MAUPORICEN;
    c.FirstTaxPrice = c.MADPORICEN;
  }
  // OldMonths holds twelve accounting months followed by twelve tax months, so tax month 1 is
  // OldMonths[12]. In a rebuilt card OldMonths is zero and the months are already in place; this
  // step would wipe them.
  if (version <= 8 && moveMonths) {
    for (int m = 0; m < 24; ++m) {
      c.MAUOOPR[m] = m < 12 ? c.OldMonths[m] : TReal48{};
      c.MADOOPR[m] = m < 12 ? c.OldMonths[12 + m] : TReal48{};
    }
  }
  if (version <= 9) {
    // A card acquired in March 2021 and never disposed of gets 202103 to 999912.
    c.MAOBDOBIOD = DateToYearMonth(c.MADNAKUPU);
    c.MAOBDOBIDO = c.MADVYRAZEN != 0 ? DateToYearMonth(c.MADVYRAZEN) : kOpenEndPeriod;
    PadRight(c.MACZCC);
  }
}

// Versions 0, 1 and 2: the fields from offset 114 on lay elsewhere.
void RebuildOldLayout(const uint8_t* old, TAssetCard& c, int version) {
  // Expects a target the caller has zeroed, since fields without an old counterpart are not
  // written. The old version byte comes along with bytes 4 to 113, so the caller has to set the
  // new version afterwards.
  uint8_t* n = reinterpret_cast<uint8_t*>(&c);
  std::memcpy(n + 4, old + 4, 110);  // 4 .. 113 as they stand
  // These layouts stored one date and one price where the card now has two: 114 feeds both dates,
  // 118 both acquisition prices, and 143 below both totals.
  ORB_TAKE(MADNAKUPU, 114);
  ORB_TAKE(MADZARAZEN, 114);
  ORB_TAKE(MAUPORICEN, 118);
  ORB_TAKE(MADPORICEN, 118);
  ORB_TAKE(MANABYTI, 124);
  ORB_TAKE(MAPROCVYU, 127);
  ORB_TAKE(MADZVYSENI, 133);
  ORB_TAKE(MAKCZVYSEN, 137);
  ORB_TAKE(MACELKDCEN, 143);
  ORB_TAKE(MACELKUCEN, 143);
  ORB_TAKE(MADVYRAZEN, 149);
  ORB_TAKE(MADUVODVYR, 153);
  ORB_TAKE(MAVYSTCENA, 156);
  // Version 0 without an accounting method at 162 kept one set of months:
  // accounting follows tax.
  const bool accountingApart = version > 0 || old[162] != 0;
  if (accountingApart) {
    ORB_TAKE(MATYPUCTO, 162);
    ORB_TAKE(MAUCTOPRER, 163);
    ORB_TAKE(MAHARMON, 164);
    ORB_TAKE(MAROKYUCTO, 168);
    ORB_TAKE(MAUOKPR, 169);
  } else {
    // Method 2 is also what ClearAssetCard sets when accounting is not computed apart. The flag,
    // year count and accumulated amount come from the tax fields at 182 to 189; only the plan
    // still has its own place at 164.
    c.MATYPUCTO = 2;
    ORB_TAKE(MAUCTOPRER, 182);
    ORB_TAKE(MAHARMON, 164);
    ORB_TAKE(MAROKYUCTO, 183);
    ORB_TAKE(MAUOKPR, 184);
  }
  if (version > 0) ORB_TAKE(MAPUODPIS, 175);
  ORB_TAKE(MATYPDANO, 181);
  ORB_TAKE(MADANOPRER, 182);
  ORB_TAKE(MAROKYDANO, 183);
  ORB_TAKE(MADOKPR, 184);
  if (version > 0) ORB_TAKE(MAPDODPIS, 190);
  ORB_TAKE(MASTREDISK, 196);
  ORB_TAKE(MAOJ2, 202);
  ORB_TAKE(MAVYKON, 209);
  ORB_TAKE(MASTROJ, 214);
  ORB_TAKE(MAZAKAZ, 219);
  ORB_TAKE(MAPOZEM, 224);
  ORB_TAKE(MADPORIZEN, 230);
  ORB_TAKE(MADODPISU, 234);
  ORB_TAKE(MADUCTOVAN, 238);
  ORB_TAKE(MAPOCETODP, 242);
  // Version 0 has a single improvement date, at 133, which serves as both the first and the last.
  ORB_TAKE(MADPRVZVYS, version == 0 ? 133 : 244);
  // The months go straight into the current arrays, twelve values of 6 bytes each. The tax set
  // fills 330 to 401, right up to the document count at 402.
  for (int m = 0; m < 12; ++m) {
    c.MAUOOPR[m] = RealAt(old, size_t((accountingApart ? 258 : 330) + 6 * m));
    c.MADOOPR[m] = RealAt(old, size_t(330 + 6 * m));
  }
  ORB_TAKE(MAPOCETDOK, 402);
  ORB_TAKE(MASTANICE, 406);
  std::memcpy(c.Reserved479, old + 407, 4);
  if (version == 0) {
    c.MAOBDOBIOD = 0;
    c.MAOBDOBIDO = kOpenEndPeriod;
  } else {
    c.MAOBDOBIOD = DateToYearMonth(c.MADNAKUPU);
    c.MAOBDOBIDO = c.MADVYRAZEN != 0 ? DateToYearMonth(c.MADVYRAZEN) : kOpenEndPeriod;
  }
  c.R = version == 0 ? 0 : old[590];
  c.PDP = "00";
  c.PDOKL = "     0";
  for (TStr<5>* f : {&c.MASTREDISK, &c.MAPOZEM})
    if (common::TrimText(f->view()).empty()) *f = "0";
  for (TStr<4>* f : {&c.MAVYKON, &c.MASTROJ, &c.MAZAKAZ})
    if (common::TrimText(f->view()).empty()) *f = "0";
  if (common::TrimText(c.MAOJ2.view()).empty()) c.MAOJ2 = "0";
  if ((c.MAOBDOBIDO == 0 || c.MAOBDOBIDO == kOpenEndPeriod) && c.MADVYRAZEN != 0)
    c.MAOBDOBIDO = DateToYearMonth(c.MADVYRAZEN);
  else if (c.MAOBDOBIDO == 0) c.MAOBDOBIDO = kOpenEndPeriod;
}

#undef ORB_TAKE

}  // namespace

// ---- Keys ---------------------------------------------------------------------------

void BuildAssetCardKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TAssetCard& c = CardOf(record);
  // The parts have no separators, so columns line up only when the fields have their stored width:
  // key 5 is 6 + 8 = 14, key 6 is 5 + 6 = 11. Cleared first, so a number without a case gives an
  // empty text and not the previous key.
  result.clear();
  switch (keyNumber) {
    case 1: result = c.MAINVCIS.str(); return;
    case 2: {
      std::string_view name = c.MANAZEV.view();
      result = common::MakeSortKey(name.substr(0, std::min<size_t>(name.size(), 25)));
      return;
    }
    case 3: result = c.MASKP.str() + c.MACZCC.str() + c.MAOS.str(); return;
    case 4: result = c.MAOS.str(); return;
    case 5: result = c.MAUMISTENI.str() + c.MAINVCIS.str(); return;
    case 6: result = c.MASTREDISK.str() + c.MASKP.str(); return;
    case 7: result = c.MASTREDISK.str() + c.MAINVCIS.str(); return;
    case 8: result = recfile::LongKey(c.MADNAKUPU) + c.MAINVCIS.str(); return;
    case 9: result = recfile::RealKey(c.MACELKUCEN) + c.MAINVCIS.str(); return;
    case 10: result = c.MAUCETST.str() + c.MAINVCIS.str(); return;
    default: return;
  }
}

// Keys 1, 5 and 7 refuse duplicates and cover every record. Keys 5 and 7 can do so because they
// end in the inventory number, which key 1 already keeps unique.
void DescribeAssetCardKeys(recfile::TKeyDescriptors& keys) {
  keys = {};
  keys[1] = {8, 0, 1, 0};
  keys[2] = {25, 1, 0, 0};
  keys[3] = {14, 1, 0, 0};
  keys[4] = {4, 1, 0, 0};
  keys[5] = {14, 0, 1, 0};
  keys[6] = {11, 1, 0, 0};
  keys[7] = {13, 0, 1, 0};
  keys[8] = {13, 1, 0, 0};
  keys[9] = {15, 1, 0, 0};
  keys[10] = {14, 1, 0, 0};
  keys[11] = {21, 1, 0, 0};
}

// The cost-centre caption is joined on unchanged, so it must come in the same encoding as the _kam
// literals around it.
std::string AssetCardKeyCaption(int keyNumber, std::string_view costCentreCaption) {
  switch (keyNumber) {
    case 1: return std::string("1. Inventární číslo"_kam);
    case 2: return std::string("2. Název majetku"_kam);
    case 3: return "3. SKP + CZCC + OS";
    case 4: return std::string("4. Odpisová skupina"_kam);
    case 5: return std::string("5. Umístění + inventární číslo"_kam);
    case 6: return "6. " + std::string(costCentreCaption) + " + SKP";
    case 7: return "7. " + std::string(costCentreCaption) + std::string(" + inventární číslo"_kam);
    case 8: return std::string("8. Datum nákupu + invent. číslo"_kam);
    case 9: return std::string("9. Celková účetní cena"_kam);
    case 10: return std::string("A. Účet stavu"_kam);
    default: return {};
  }
}

// ---- Stored form, conversion, empty card ------------------------------------------

std::string RightAlignDigits(std::string_view text, size_t width) {
  // Everything but digits is dropped, and of too many digits the last ones stay: in width 6,
  // "12-3" gives three blanks and 123, while "1234567" gives 234567.
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  if (digits.size() > width) digits = digits.substr(digits.size() - width);
  return std::string(width - digits.size(), ' ') + digits;
}

// The order matters: the code fields come before the accounts because the default account is
// looked up by the normalised MASKP. The letter selects the state or depreciation account, the
// flag the main or correction one.
void NormalizeAssetCard(TAssetCard& c) {
  RightAlignOrZero(c.MAINVCIS);
  NormalizeCardCodeFields(c);
  FillAccount(c.MAUCETST, c, 'P', true);
  FillAccount(c.MAUCETOP, c, 'O', true);
  FillAccount(c.MAUCETKST, c, 'P', false);
  FillAccount(c.MAUCETKOP, c, 'O', false);
  if (common::IsBlankOrZero(c.MAREOD.view())) c.MAREOD = "00";
}

void NormalizeCardCodeFields(TAssetCard& c) {
  RightAlignOrZero(c.MAUMISTENI);
  RightAlignOrZero(c.MAODPMISTO);
  RightAlignOrZero(c.MAVYROBCE);
  RightAlignOrZero(c.MANABYTI);
  RightAlignOrZero(c.MADUVODVYR);
  RightAlignOrZero(c.MAHARMON);
  RightAlignOrZero(c.MASTREDISK);
  RightAlignOrZero(c.MAOJ2);
  RightAlignOrZero(c.MAVYKON);
  RightAlignOrZero(c.MASTROJ);
  RightAlignOrZero(c.MAZAKAZ);
  RightAlignOrZero(c.MAPOZEM);
  // Unlike the fields above, an empty code becomes six blanks here, not "0".
  c.MASKP = RightAlignDigits(c.MASKP.view(), 6);
  PadRight(c.MANAZEV);
}

// One counter for the whole program, returned by reference so that a caller can both read and
// reset it.
uint32_t& UnconvertedAssetCards() {
  static uint32_t count = 0;
  return count;
}

TCardConversion ConvertAssetCardRecord(const uint8_t* stored, uint8_t* target, uint16_t storedLength) {
  uint32_t link = 0;
  std::memcpy(&link, stored, 4);
  if (link != 0) return ccDeletedSlot;
  // The stored image in a zeroed buffer: fields beyond its length read 0.
  uint8_t old[kAssetCardLength] = {};
  // From here on only this copy is read, so target may even be the same buffer as stored. The cut
  // at 1028 bytes keeps a longer record from overrunning it.
  std::memcpy(old, stored, std::min<size_t>(storedLength, kAssetCardLength));
  std::memset(target, 0, kAssetCardLength);
  TAssetCard& c = CardOf(target);
  const int version = old[4];
  if (version > kAssetCardLayoutVersion) {
    // No layout is known for it: kept byte for byte, never emptied.
    std::memcpy(target, old, kAssetCardLength);
    return ccUnknownLayout;
  }
  if (version == kAssetCardLayoutVersion) {
    std::memcpy(target, old, kAssetCardLength);
  } else if (version >= 3) {
    std::memcpy(target, old, kAssetCardLength);
    c.CardLayoutVersion = kAssetCardLayoutVersion;
    UpgradeFrom(c, version, true);
  } else {
    RebuildOldLayout(old, c, version);
    c.CardLayoutVersion = kAssetCardLayoutVersion;
    UpgradeFrom(c, 3, false);
  }
  // Comes after the upgrade so that fields the steps have just filled are normalised too, and
  // before the note so that the hook receives the inventory number in its stored form.
  NormalizeAssetCard(c);
  if (version < 3) {
    // The length byte at 411 is capped at 175, so the text ends at offset 586 at the latest.
    // Trimming only decides whether there is a note; the hook gets it untrimmed.
    const size_t length = std::min<size_t>(old[411], 175);
    const std::string note(reinterpret_cast<const char*>(old + 412), length);
    if (!common::TrimText(note).empty()) OldCardNoteHook(c.MAINVCIS.view(), note);
  }
  return ccConverted;
}

// On entry length is the stored length, on return 1028. For a deleted slot it is left alone.
bool ConvertAssetCard(const uint8_t* stored, uint8_t* target, uint16_t& length) {
  const TCardConversion r = ConvertAssetCardRecord(stored, target, length);
  if (r == ccDeletedSlot) return false;
  if (r == ccUnknownLayout) ++UnconvertedAssetCards();
  length = kAssetCardLength;
  return true;
}

// The period fields stay 0, so a cleared card lies in no period until the caller fills them. The
// "0" codes are not yet right-aligned; NormalizeAssetCard does that.
void ClearAssetCard(TAssetCard& c, bool accountingSeparate) {
  c = TAssetCard{};
  c.CardLayoutVersion = kAssetCardLayoutVersion;
  c.MADNAKUPU = common::WorkingDate();
  c.MADZARAZEN = common::WorkingDate();
  c.MAPROCVYU = 100.0;
  c.MAREOD = "00";
  for (TStr<2>* f : {&c.MANABYTI, &c.MADUVODVYR}) *f = "0";
  c.MAHARMON = "0";
  c.MASTREDISK = "0";
  c.MAOJ2 = "0";
  c.MAVYKON = "0";
  c.MASTROJ = "0";
  c.MAZAKAZ = "0";
  c.MAPOZEM = "0";
  c.MAUMISTENI = "0";
  c.MAODPMISTO = "0";
  c.MATYPUCTO = accountingSeparate ? 1 : 2;
  c.MASTANICE = shell::StationNumber();
}

// ---- Periods and sums -------------------------------------------------------------------

int32_t AssetPeriodNumber(std::string_view period) {
  // "03-24" gives 202403, "12-98" gives 199812 and "00-24" gives 190024. A text shorter than five
  // characters gives 190000. Months 13 and 14 pass through unchanged, so "13-24" is 202413.
  int year = 0, month = 0;
  if (period.size() >= 5) {
    month = (period[0] - '0') * 10 + (period[1] - '0');
    year = (period[3] - '0') * 10 + (period[4] - '0');
  }
  if (month < 0 || month > 99) month = 0;
  if (year < 0 || year > 99) year = 0;
  const int base = year < 50 && month > 0 ? 2000 : 1900;
  return int32_t((base + year) * 100 + month);
}

// The result has the same form as AssetPeriodNumber's, so the two can be compared directly.
int32_t DateToYearMonth(int32_t date) {
  if (date == 0) return 0;
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  return int32_t(y) * 100 + m;
}

// The century is lost: 202403 gives "03-24", and the open end 999912 gives "12-99" just as 199912
// does.
std::string YearMonthToPeriod(int32_t periodNumber) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d-%02d", int(periodNumber % 100), int((periodNumber / 100) % 100));
  return b;
}

int CurrentPeriodMonth() {
  const int m = common::PeriodMonth(shell::Naming().UcetniObdobi);
  return m > 12 ? 12 : m < 1 ? 1 : m;
}

// Month 13 is not folded into 12 here: a card ending in 202412 is outside period 202413.
bool CardInCurrentPeriod(const TAssetCard& c) {
  const int32_t p = AssetPeriodNumber(shell::Naming().UcetniObdobi);
  return c.MAOBDOBIOD <= p && p <= c.MAOBDOBIDO;
}

// A card whose last period is the current one, say 202403 in period "03-24", is still in the
// period but no longer open.
bool CardOpenInCurrentPeriod(const TAssetCard& c) {
  const int32_t p = AssetPeriodNumber(shell::Naming().UcetniObdobi);
  return c.MAOBDOBIOD <= p && p < c.MAOBDOBIDO;
}

double AssetMonthlySum(const TAssetCard& c, int month, bool fromSuccessorDate, char letter,
                       int32_t successorTransferDate) {
  const TReal48* months = nullptr;
  if (letter == 'D' || letter == 'd') months = c.MADOOPR;
  else if (letter == 'U' || letter == 'u') months = c.MAUOOPR;
  else return 0;
  month = std::min(month, 12);
  int start = 0;
  // With a transfer in March 2024, period "06-24" and month 6, start becomes 3 and months 4 to 6
  // are added. A transfer in another year or after the period leaves start at 0, and a start at or
  // past month gives 0.
  if (fromSuccessorDate && successorTransferDate != 0) {
    const int32_t transfer = DateToYearMonth(successorTransferDate);
    const int32_t period = AssetPeriodNumber(shell::Naming().UcetniObdobi);
    if (transfer / 100 == period / 100 && transfer <= period) start = transfer % 100;
  }
  double sum = 0;
  for (int m = start + 1; m <= month; ++m) sum += double(months[m - 1]);
  return sum;
}

// ---- Texts ---------------------------------------------------------------------------------

std::string FormatAmountComma(double amount, int width, char fill) {
  char b[64];
  // The width is a minimum: a longer amount is not cut to it.
  std::snprintf(b, sizeof b, "%*.2f", width, amount);
  std::string t = b;
  for (char& ch : t)
    if (ch == '.') ch = ',';
  // The blank next to the number always stays: 12.5 in width 8 with fill "*" gives "** 12,50".
  for (size_t i = 0; i + 1 < t.size() && t[i] == ' ' && t[i + 1] == ' '; ++i) t[i] = fill;
  return t;
}

std::string AmountPicture(int width) {
  const std::string full = common::AmountEntryPicture();
  const int n = std::clamp(width, 4, 15);
  // Taking the smaller of n and the picture's length keeps the start from falling below 0 when the
  // picture is shorter than n.
  std::string p = full.substr(full.size() - size_t(std::min<int>(n, int(full.size()))));
  if (!p.empty()) p[0] = '#';
  return p;
}

char RetiredMark(bool retired) { return retired ? '!' : ' '; }

// ---- The table ------------------------------------------------------------------------------

void SetUpAssetTableFile(recfile::PRecordFile& file, const TAssetTableSetup& t, std::string_view name) {
  // Must come first, as the assignments below write through the pointer it sets up.
  recfile::InitRecordFile(file);
  file->Description = std::string(t.description);
  file->Name = std::string(name);
  file->CurrentKey = 1;
  file->IndexCount = t.keyCount;
  file->RecordLength = t.recordLength;
  file->KeyBuilder = t.keyBuilder;
  file->DescribeKeys = t.describeKeys;
  file->ConvertRecord = t.convert;
  file->AccessArea = t.accessCommand;
  file->KeepPlace = 1;
}

// The record length given here is the same constant that ConvertAssetCard reports for each kept
// record; the two must stay equal.
void SetUpAssetCardFile(recfile::PRecordFile& file, std::string_view name) {
  SetUpAssetTableFile(file,
                      {"Stav majetku"_kam, kAssetCardKeyCount, kAssetCardLength, BuildAssetCardKey,
                       DescribeAssetCardKeys, ConvertAssetCard, kAssetStateAccessCommand},
                      name);
}

}  // namespace orb::assets
