/*
 * Turns the names on a printed card form into text, one field at a time, out of the shared card
 * and movement buffers. A card is first read into AssetState().Current together with its number of
 * item lines; the field calls then use whatever card that buffer holds, so the read has to come
 * first. A field name is offered to the list functions in turn until one yields a text that is not
 * empty. For an item line the movement is read into AssetMovements().Current before the lookup,
 * under a key built from the card in the buffer.
 */
#include "assets/core/asset_card_print.h"

#include <algorithm>

#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_state.h"
#include "assets/core/depreciation.h"
#include "base/kamenicky.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/machines.h"
#include "codelists/core/oj2_units.h"
#include "codelists/core/orders.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "partners/core/suppliers.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_code_lists.h"

namespace orb::assets {

THook<std::string(std::string_view)> AssetCardNoteTextHook{[](std::string_view) { return std::string(); }};
THook<std::string(std::string_view)> AssetWorkerNameHook{[](std::string_view) { return std::string(); }};

namespace {

// The five lists; each name is followed by one blank.
constexpr std::string_view kCardData =
    "@INVCIS @SKP @OS @NAZEV @UMIS @ROK @VYRCISLO @ODPM @VYROBCE @ZARAZEN @PORIZCENA @NAB @PROC @ZVYSEN @ZVYSCENA "
    "@CELKCENA @VYRAZEN @VYR @VYSTCENA @TDO @PRER @ROKYO @DOKPR @DOOPR @ZUSTCENA @STRE @OJ2 @VYK @STROJ @ZAKAZ "
    "@POZEM @TYPMAJ @UPORCEN @UCELKCEN @ZAST ";
// The place of a name in its list is the case number in the matching function, so a name inserted
// in the middle shifts the cases after it. @DOKLA is the fourth name here and therefore case 3 of
// CardMovementFieldText.
constexpr std::string_view kMovementLine = "@OBDO @X @POHNAZ @DOKLA @DATPOH @CISFA @DNES ";
constexpr std::string_view kNames =
    "@SKPNAZEV @OSNAZEV @UMISNAZEV @ODPMNAZEV @VYROBCENAZEV @NABNAZEV @VYRNAZEV @TDONAZEV @STRENAZEV @OJ2NAZEV "
    "@VYKNAZEV @STROJNAZEV @ZAKAZNAZEV @POZEMNAZEV @DPORIZ @DODPIS @DUCTOV ";
constexpr std::string_view kAccounting = "@TUO @UPRER @ROKYUO @UOKPR @UOOPR @UZUSTCENA @TUONAZEV @NAKUP @UZAST ";
constexpr std::string_view kNote = "@POZNAMKA ";

constexpr std::string_view kMoney = "###.###.###,##";

// The name's index in the list (its place among the names), -1 when absent.
int IndexIn(std::string_view list, std::string_view name) {
  // The blank takes part in the comparison, so only a whole name matches: @OJ2 is not taken for
  // @OJ2NAZEV, nor the other way round.
  const std::string needle = std::string(name) + " ";
  size_t at = 0;
  int index = 0;
  while (at < list.size()) {
    // The blank after the last name is what lets the loop end. Without it find would give npos,
    // end + 1 would wrap round to 0 and the search would start again at the first name.
    const size_t end = list.find(' ', at);
    if (list.compare(at, end - at + 1, needle) == 0) return index;
    at = end + 1;
    ++index;
  }
  return -1;
}

// A reference to the shared buffer, not a copy: reading another card into it changes what the
// field functions below return.
TAssetCard& Card() { return AssetState().Current; }
TAssetMovement& Movement() { return AssetMovements().Current; }

std::string ByPicture(std::string_view picture, std::string_view text) {
  return picture.empty() ? std::string(text) : common::FormatByTextPicture(picture, text);
}
// At most 40 characters of the picture are used; the short date picture goes along as the default.
std::string Date(std::string_view picture, int32_t date) {
  return common::DateToTextDefault(picture.substr(0, std::min<size_t>(picture.size(), 40)), common::ShortDatePicture(),
                                   date);
}
std::string Number(std::string_view picture, std::string_view defaultPicture, double value) {
  return common::FormatRealByPicture(picture, defaultPicture, value);
}
std::string YesNo(uint8_t flag) { return flag != 0 ? "A" : "N"; }
// The name is cut to width before the picture is applied, so the picture does not see the rest of
// a long name.
std::string Name20(std::string_view picture, std::string_view name, size_t width = 20) {
  return ByPicture(picture, name.substr(0, std::min(name.size(), width)));
}

// The depreciation sums and residual prices follow the current period, so the same card may print
// other figures after the period changes.
int Month() { return CurrentPeriodMonth(); }

// False means either that the name is not in this list or that its text is empty. The caller then
// asks the remaining lists, which changes nothing because no name stands in two lists, and the
// value stays empty in both cases.
bool CardDataFieldText(std::string_view name, std::string_view pic, std::string& v) {
  const TAssetCard& c = Card();
  switch (IndexIn(kCardData, name)) {
    case 0: v = ByPicture(pic, c.MAINVCIS.view()); break;
    // The code has a fixed form of its own, so the form's picture is ignored here, as it is for
    // the codes in cases 25 to 30.
    case 1: v = FormatSkpCode(c.MASKP.view()); break;
    case 2: v = ByPicture(pic, c.MAOS.view()); break;
    case 3: v = ByPicture(pic, c.MANAZEV.view()); break;
    case 4: v = ByPicture(pic, c.MAUMISTENI.view()); break;
    case 5: v = ByPicture(pic, c.MAROKVYR.view()); break;
    case 6: v = ByPicture(pic, c.MAVYRCISLO.view()); break;
    case 7: v = ByPicture(pic, c.MAODPMISTO.view()); break;
    case 8: v = ByPicture(pic, c.MAVYROBCE.view()); break;
    case 9: v = Date(pic, c.MADZARAZEN); break;
    case 10: v = Number(pic, kMoney, double(c.MADPORICEN)); break;
    case 11: v = ByPicture(pic, c.MANABYTI.view()); break;
    case 12: v = Number(pic, "###.##", double(c.MAPROCVYU)); break;
    case 13: v = Date(pic, c.MADZVYSENI); break;
    case 14: v = Number(pic, kMoney, double(c.MAKCZVYSEN)); break;
    case 15: v = Number(pic, kMoney, double(c.MACELKDCEN)); break;
    case 16: v = Date(pic, c.MADVYRAZEN); break;
    case 17: v = ByPicture(pic, c.MADUVODVYR.view()); break;
    case 18: v = Number(pic, kMoney, double(c.MAVYSTCENA)); break;
    case 19: v = Number(pic, "#", c.MATYPDANO); break;
    case 20: v = YesNo(c.MADANOPRER); break;
    case 21: v = Number(pic, "###", c.MAROKYDANO); break;
    case 22: v = Number(pic, kMoney, double(c.MADOKPR)); break;
    case 23: v = Number(pic, kMoney, AssetMonthlySum(c, Month(), false, 'D')); break;
    // This amount is stored on the card, while case 23 has AssetMonthlySum work its figure out for
    // the current month. 'D' selects the tax side; the accounting list does the same with 'U'.
    case 24: v = Number(pic, kMoney, TaxResidualPrice(c, Month())); break;
    case 25: v = c.MASTREDISK.str(); break;
    case 26: v = c.MAOJ2.str(); break;
    case 27: v = c.MAVYKON.str(); break;
    case 28: v = c.MASTROJ.str(); break;
    case 29: v = c.MAZAKAZ.str(); break;
    case 30: v = c.MAPOZEM.str(); break;
    case 31: v = Number(pic, "#", c.MATYPMAJET); break;
    case 32: v = Number(pic, kMoney, double(c.MAUPORICEN)); break;
    case 33: v = Number(pic, kMoney, double(c.MACELKUCEN)); break;
    case 34: v = YesNo(c.MADANOZAST); break;
    default: return false;
  }
  return !v.empty();
}

bool CardMovementFieldText(std::string_view name, std::string_view pic, std::string& v) {
  const TAssetMovement& m = Movement();
  switch (IndexIn(kMovementLine, name)) {
    case 0: v = ByPicture(pic, m.Period.view()); break;
    case 1: v = m.Kind.str(); break;
    case 2: v = Name20(pic, AssetMovementKindName(m.Kind.view())); break;
    case 3: v = m.Number.str(); break;
    // Taken from the card image stored with the movement as its state afterwards, not from the
    // card buffer, so an item line shows the date as it stood after that movement.
    case 4: v = Date(pic, CardOfBlock(m.After).MADPORIZEN); break;
    case 5: v = m.Invoice.str(); break;
    case 6: v = Date(pic, common::WorkingDate()); break;
    default: return false;
  }
  return !v.empty();
}

bool CardNameFieldText(std::string_view name, std::string_view pic, std::string& v) {
  const TAssetCard& c = Card();
  switch (IndexIn(kNames, name)) {
    case 0: v = Name20(pic, ClassificationName(c.MASKP.view(), c.MACZCC.view(), c.MAOS.view(), 1), 35); break;
    // The group is looked up by MAREOD and MAOS joined in this order.
    case 1: v = Name20(pic, TaxDepreciationGroupName(c.MAREOD.str() + c.MAOS.str())); break;
    case 2: v = Name20(pic, AssetLocationName(c.MAUMISTENI.view())); break;
    case 3: v = Name20(pic, AssetWorkerNameHook(c.MAODPMISTO.view())); break;
    case 4: v = Name20(pic, partners::GetSupplierName(c.MAVYROBCE.view())); break;
    case 5: v = Name20(pic, AcquisitionMethodName(c.MANABYTI.view())); break;
    case 6: v = Name20(pic, DisposalReasonName(c.MADUVODVYR.view())); break;
    case 7: v = Name20(pic, TaxMethodName(c.MATYPDANO), 10); break;
    case 8: v = Name20(pic, codelists::GetCostCentreName(c.MASTREDISK.view())); break;
    case 9: v = Name20(pic, codelists::GetOj2Name(c.MAOJ2.view())); break;
    case 10: v = Name20(pic, codelists::GetPerformanceName(c.MAVYKON.view())); break;
    case 11: v = Name20(pic, codelists::GetMachineName(c.MASTROJ.view())); break;
    case 12: v = Name20(pic, codelists::GetOrderName(c.MAZAKAZ.view())); break;
    case 13: v = Name20(pic, codelists::GetPlotName(c.MAPOZEM.view())); break;
    case 14: v = Date(pic, c.MADPORIZEN); break;
    case 15: v = Date(pic, c.MADODPISU); break;
    case 16: v = Date(pic, c.MADUCTOVAN); break;
    default: return false;
  }
  return !v.empty();
}

bool CardAccountingFieldText(std::string_view name, std::string_view pic, std::string& v) {
  const TAssetCard& c = Card();
  switch (IndexIn(kAccounting, name)) {
    case 0: v = Number(pic, "#", c.MATYPUCTO); break;
    case 1: v = YesNo(c.MAUCTOPRER); break;
    case 2: v = Number(pic, "###", c.MAROKYUCTO); break;
    case 3: v = Number(pic, kMoney, double(c.MAUOKPR)); break;
    case 4: v = Number(pic, kMoney, AssetMonthlySum(c, Month(), false, 'U')); break;
    case 5: v = Number(pic, kMoney, AccountingResidualPrice(c, Month())); break;
    case 6: v = Name20(pic, AccountingMethodName(c.MATYPUCTO), 10); break;
    case 7: v = Date(pic, c.MADNAKUPU); break;
    case 8: v = YesNo(c.MAUCTOZAST); break;
    default: return false;
  }
  return !v.empty();
}

bool CardNoteFieldText(std::string_view name, std::string_view, std::string& v) {
  // The hook is asked only after the name has matched, so other fields do not fetch the note.
  if (IndexIn(kNote, name) != 0) return false;
  v = PrintedNoteText(AssetCardNoteTextHook(Card().MAINVCIS.view()));
  return !v.empty();
}

}  // namespace

std::string PrintedNoteText(std::string_view note) {
  // npos is larger than the other two values, so a note without the end mark is limited by its
  // size or by 254. A text of 300 characters without the mark gives 254; "AB" followed by the mark
  // gives "AB".
  const size_t end = std::min({note.find('\x1A'), note.size(), kMaxPrintedNote});
  return std::string(note.substr(0, end));
}

bool ReadAssetCardForPrint(int32_t record, int32_t& lines) {
  recfile::TRecordFile* file = AssetState().File;
  // The read must come before IsPointerSet, which looks at the buffer just filled. A record it
  // reports is treated like an unreadable one. The buffer is not restored on failure, so after
  // false it need not hold the previous card.
  if (file == nullptr || !recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&Card()), record) ||
      recfile::IsPointerSet(&Card())) {
    // Cleared so that this failure is not left behind in the engine status for a later operation.
    recfile::ResetEngineStatus();
    lines = 0;
    return false;
  }
  lines = Card().MAPOCETDOK;
  return true;
}

bool AssetCardFieldValue(std::string_view name, int32_t line, std::string_view picture, std::string& value) {
  value.clear();
  name = name.substr(0, std::min<size_t>(name.size(), 20));
  if (line != -1 && line != 0) {
    recfile::TRecordFile* movements = AssetMovements().File;
    // The inventory number is filled up with blanks to 8 characters before the encoded line
    // number: "1234" gets four blanks. The inner min keeps the subtraction from wrapping if the
    // number were longer.
    const std::string key =
        std::string(Card().MAINVCIS.view()).append(8 - std::min<size_t>(8, Card().MAINVCIS.view().size()), ' ') +
        recfile::LongKey(line);
    int32_t number = 0;
    if (movements == nullptr || !recfile::FindKeyExact(movements, key, number, 4) ||
        !recfile::ReadRecordAt(movements, reinterpret_cast<uint8_t*>(&Movement()), number)) {
      recfile::ResetEngineStatus();
      return false;
    }
  }
  // The chain stops at the first text found. A name no list knows is not an error: the value is
  // empty and the result still true.
  if (!CardDataFieldText(name, picture, value) && !CardMovementFieldText(name, picture, value) &&
      !CardNameFieldText(name, picture, value) && !CardAccountingFieldText(name, picture, value) &&
      !CardNoteFieldText(name, picture, value))
    value.clear();
  return true;
}

bool TAssetCardPrint::Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) {
  // The emptiness test has to come first, because the first character of an empty view must not be
  // read.
  if (name.empty() || name[0] != '@') {
    // The requests of the form printer ("NULUJ", the PARAMETRY and AKCE
    // lines) have no name in the lists: an empty value.
    value.clear();
    return name == "NULUJ";
  }
  return AssetCardFieldValue(name, item, picture, value);
}

bool TAssetCardPrint::Document(int32_t record, std::string&, int32_t& items) {
  return ReadAssetCardForPrint(record, items);
}

std::vector<print::TMarkedRecord> TAssetCardPrint::MarkedRecords() {
  // A local buffer is passed instead of AssetState().Current, which holds the card that the field
  // calls read.
  TAssetCard buffer{};
  return print::SelectedRecordsOf(AssetState().File, reinterpret_cast<uint8_t*>(&buffer));
}

}  // namespace orb::assets
