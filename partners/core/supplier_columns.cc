/*
 * Answers the print generator's requests for the supplier report's columns and runs that report.
 * The generator calls SupplierColumn with a slot and a request, and the column's kind in the
 * layout table picks the function that replies. Condition bounds exist twice in the shared
 * catalogue: as two record images, which are reset and normalised, and as texts and plain values,
 * which the tests read, so ImagesToTexts must follow a change to the images. Group counters live
 * in the generator's accumulators, where StepGroup updates them and the sum-line answers read
 * them. A run clears the catalogue, resets the generator, registers the columns, fills the job,
 * opens and normalises the bounds, and only then starts printing.
 */
#include "partners/core/supplier_columns.h"

#include <string_view>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "partners/core/suppliers_dbf.h"
#include "print/core/report_cond.h"
#include "recfile/key_encoders.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/number_text.h"

namespace orb::partners {

namespace {

using codelists::Cut;
using codelists::Pad;
using print::ReportGen;
using print::ReportJob;

// The kind selects the answering function. ckNumber shares TextColumn with ckText, but takes a
// digit-range condition and is compared right-aligned.
enum TColumnKind : uint8_t { ckText, ckNumber, ckPerson, ckCount, ckKind, ckKindText };

// The heading's length is the width used for fill and group keys in sum lines. The field name is
// empty for kinds that do not read a text field, so those must not reach TextOf.
struct TColumnLayout {
  TColumnKind kind;
  std::string_view heading;
  std::string_view description;
  std::string_view field;  // the text field of ckText and ckNumber
};

// The columns in slot order (slot = index + 1).
const TColumnLayout kColumns[kSupplierColumnCount] = {
    {ckNumber, " ČÍSLO "_kam, "Číslo dodavatele "_kam, "CIS_DODA"},
    {ckText, "NÁZEV DODAVATELE 1 ------ "_kam, "Název dodavatele 1"_kam, "NAZDODA1"},
    {ckText, "NÁZEV DODAVATELE 2 ------ "_kam, "Název dodavatele 2"_kam, "NAZDODA2"},
    {ckText, "ULICE ------------------- "_kam, "Ulice dodavatele "_kam, "ADRESA1"},
    {ckText, "OBEC -------------------- "_kam, "Obec dodavatele "_kam, "ADRESA2"},
    {ckText, "PSČ   "_kam, "PSČ"_kam, "PSC"},
    {ckText, " IČ ---- "_kam, " IČ"_kam, "ICO_DODA"},
    {ckText, "DAŇOVÉ IDE.ČÍSLO "_kam, "Daňové identifikační číslo "_kam, "DIC_DODA"},
    {ckText, "SUAU   ", "SuAu", "SUAU_DODA"},
    {ckText, "OBLST ", "Kód území dodavatele - OBLAST"_kam, "OBLAST"},
    {ckPerson, "F ", "Fyzická osoba"_kam, ""},
    {ckText, "FINANČNÍ ÚŘAD             "_kam, "Finanční úřad"_kam, "FINURAD"},
    {ckText, "U ", "Forma úhrady"_kam, "FORMAUHR"},
    {ckText, "KódB "_kam, "Kód banky"_kam, "KODBANKY"},
    {ckText, "      ÚČET BANKY "_kam, "Účet banky"_kam, "UCETBA"},
    {ckText, "SPECIFICKÝ SYMBO "_kam, "Specifický symbol"_kam, "SPECSYMB"},
    {ckText, "STATUTÁRNÍ ZÁSTUPCE FIRMY "_kam, "Jméno statutárního zástupce"_kam, "SZASTUPCE"},
    {ckText, "TEL.STATUT.ZÁST "_kam, "Telef. statutárního zástupce"_kam, "STELEFON"},
    {ckText, "ČÍSLO TELEFAXUs "_kam, "Telefax", "SFAX"},
    {ckText, "OBCHODNÍ ZÁSTUPCE FIRMY   "_kam, "Jméno obchodního zástupce"_kam, "OZASTUPCE"},
    {ckText, "TEL.OBCHOD.ZÁST "_kam, "Telef. obchodního zástupce"_kam, "OTELEFON"},
    {ckText, "ČÍSLO TELEFAXUo "_kam, "Telefax", "OFAX"},
    {ckCount, "POČET "_kam, "Počet položek v součtu"_kam, ""},
    {ckText, "KZ ", "Kód země"_kam, "ZEME"},
    {ckKind, "T ", "Typ subjektu pro DPH", ""},
    {ckKindText, "POPIS SUBJEKTU     ", "Popis subjektu pro DPH", ""},
};

// The upper end of an open text range: character 254 sorts above every
// letter, lowercase and accented ones too.
constexpr char kTopChar = char(254);

// This is the same buffer the job gets as MainRecord, so the columns see the record loaded last.
// ResetSupplierConditions also overwrites it.
TSupplierRecord& Current() { return SupplierFile().Record; }

// The lookup result is dereferenced at once, so the layout's field names must exist in the
// supplier text table.
const TSupplierText& TextOf(const TColumnLayout& c) { return *FindSupplierText(c.field); }

// The group record of a slot; outside the printing pass (no records
// allocated) an empty one.
TSupplierGroupRecord& Group(int level) {
  uint8_t* p = ReportGen().LevelAccumulators[size_t(level)].get();
  // One static record serves all slots without a block. It is cleared on each such call, so counts
  // written to it do not carry over, and a reference obtained earlier sees the clearing too.
  static TSupplierGroupRecord none{};
  if (p == nullptr) {
    none = TSupplierGroupRecord{};
    return none;
  }
  return *reinterpret_cast<TSupplierGroupRecord*>(p);
}

// The group step of a column: a new value closes the group before it (when
// it printed more than one record or sum lines are forced) and opens its
// own; the same value counts one more record.
void StepGroup(int slot, std::string_view value) {
  const std::string sortKey = print::BuildSortKey();
  // Set before WriteSumLine can run, because GroupSumText compares this level with its own slot to
  // decide whether to show the key.
  ReportGen().CurrentSumLevel = uint8_t(slot);
  TSupplierGroupRecord& g = Group(slot);
  // Third counts only the repeats after the first record, so one is added to get the group's size:
  // three equal records leave Third at 2 and ask about 3. It is worked out before the counters
  // change, so it describes the old group.
  const bool wanted = print::GroupSubtotalWanted(g.Third + 1);
  if (print::EndOfData()) {
    if (g.First > 0 && wanted) print::WriteSumLine();
    // With First back at zero, a repeated call at the end of data writes no second sum line.
    g.First = g.Second = g.Third = 0;
    return;
  }
  // Keys are compared after the cut to 35 characters, so longer values that agree up to there form
  // one group.
  const std::string key = Cut(value, 35);
  if (g.First > 0 && g.Key.view() == key) {
    ++g.First, ++g.Second, ++g.Third;
    return;
  }
  // Must come before the new key is stored, since the sum line prints the old one from this
  // record. The First test keeps an unopened group from being written.
  if (ReportJob().RecordsDone > 1 && g.First > 0 && wanted) print::WriteSumLine();
  g.Key = key;
  g.SortKey = sortKey;
  g.First = g.Second = 1;
  g.Third = 0;
}

// The sum-line text of a column that groups by value.
std::string GroupSumText(int slot, const TColumnLayout& c) {
  // The key takes all but the last place of the heading's width, and the mark character fills that
  // one.
  const size_t width = c.heading.size();
  if (ReportGen().CurrentSumLevel != slot) return std::string(width, print::GetColumnFillChar());
  std::string t = print::FormatColumnSum(Pad(Cut(Group(slot).Key.view(), width - 1), width - 1));
  return t + print::GetColumnMarkChar();
}

// A bound as typed on the conditions screen in the normal form of its
// field, as the values are stored: the IČ with its leading zeros, any other
// text padded with blanks to the field's width.
std::string NormalBound(const TSupplierText& t, std::string_view bound) {
  if (t.name == "ICO_DODA") {
    // For an eight-place field "123456" becomes "00123456" and a blank bound becomes all zeros. A
    // longer text is left uncut.
    std::string ico = common::TrimText(bound);
    if (ico.size() < t.capacity) ico.insert(0, t.capacity - ico.size(), '0');
    return ico;
  }
  return Pad(bound, t.capacity);
}

// The value is padded to the field's capacity before the request is looked at, so the printed
// text, sort key, group key and range test all work on one width.
std::string TextColumn(int slot, const TColumnLayout& c, uint8_t request) {
  TSupplierCatalogue& cat = SupplierCatalogue();
  const TSupplierText& t = TextOf(c);
  const std::string value = Pad(SupplierTextValue(Current(), t), t.capacity);
  switch (request) {
    case print::crText: return value + " ";
    case print::crHeading: return std::string(c.heading);
    case print::crDescription: return std::string(c.description);
    case print::crAddCondition:
      if (c.kind == ckNumber)
        print::AddDigitsRangeCondition(c.description, cat.TextFrom[size_t(slot)], cat.TextTo[size_t(slot)], t.capacity);
      else
        print::AddTextRangeCondition(c.description, cat.TextFrom[size_t(slot)], cat.TextTo[size_t(slot)], t.capacity);
      return {};
    case print::crTestCondition: {
      // The test reads the catalogue's texts, not the From and To images, so a change to an image
      // counts only after ImagesToTexts.
      const std::string& from = cat.TextFrom[size_t(slot)];
      const std::string& to = cat.TextTo[size_t(slot)];
      if (c.kind == ckNumber) {
        // Numbers compare right-aligned: blanks sort before digits.
        const std::string v = common::RightAlignNumber(common::TrimText(value), t.capacity);
        // With six places "7" becomes five blanks and a 7 and sorts below "10"; left-aligned it
        // would sort above.
        return common::RightAlignNumber(common::TrimText(from), t.capacity) <= v &&
                       v <= common::RightAlignNumber(common::TrimText(to), t.capacity)
                   ? "A"
                   : "N";
      }
      // Both bounds are brought to the stored form here too, so text typed on the conditions
      // screen need not be normalised beforehand.
      return print::TextInRange(NormalBound(t, from), value, NormalBound(t, to));
    }
    case print::crSortKey: return value;
    case print::crGroupStep: StepGroup(slot, value); return {};
    case print::crAccumulate: return "A";
    case print::crSumText: return GroupSumText(slot, c);
    default: return {};
  }
}

std::string PersonColumn(int slot, const TColumnLayout& c, uint8_t request) {
  TSupplierCatalogue& cat = SupplierCatalogue();
  const std::string letter = Current().FyzOsoba != 0 ? "A" : "N";
  switch (request) {
    case print::crText: return letter + " ";
    case print::crHeading: return std::string(c.heading);
    case print::crDescription: return std::string(c.description);
    case print::crAddCondition: print::AddChoiceCondition(c.description, cat.NaturalPerson); return {};
    // This is a match with one chosen answer, not a range. Both sides are reduced to true or false
    // first, so a nonzero flag of whatever value counts as a person.
    case print::crTestCondition: return (Current().FyzOsoba != 0) == cat.NaturalPerson ? "A" : "N";
    case print::crSortKey: return letter;
    case print::crGroupStep: StepGroup(slot, letter); return {};
    case print::crAccumulate: return "A";
    case print::crSumText: return GroupSumText(slot, c);
    default: return {};
  }
}

// Takes no slot because it reports on the group at CurrentSumLevel, not on one of its own. Adding
// a condition and the group step fall to the empty default, so the column neither limits nor
// groups the records.
std::string CountColumn(const TColumnLayout& c, uint8_t request) {
  TSupplierGroupRecord& g = Group(ReportGen().CurrentSumLevel);
  switch (request) {
    // A blank, four places and a blank make six characters, the width of the heading; the sum line
    // reaches the same width with five places and a blank.
    case print::crText: return " " + common::RightAlignNumber(std::to_string(g.Second), 4) + " ";
    case print::crHeading: return std::string(c.heading);
    case print::crDescription: return std::string(c.description);
    case print::crTestCondition: return "A";
    // A constant key leaves the order of the records to the other sort columns.
    case print::crSortKey: return "X";
    case print::crAccumulate: ++g.Second; return "N";
    case print::crSumText: return print::FormatColumnSum(common::RightAlignNumber(std::to_string(g.Second), 5)) + " ";
    default: return {};
  }
}

// Prints and groups by the decimal text of the type, but tests the number itself, with both ends
// of the range included.
std::string KindColumn(int slot, const TColumnLayout& c, uint8_t request) {
  TSupplierCatalogue& cat = SupplierCatalogue();
  const std::string number = std::to_string(Current().Typ);
  switch (request) {
    case print::crText: return number + " ";
    case print::crHeading: return std::string(c.heading);
    case print::crDescription: return std::string(c.description);
    case print::crAddCondition: print::AddByteRangeCondition(c.description, cat.KindFrom, cat.KindTo, "9"); return {};
    case print::crTestCondition: return cat.KindFrom <= Current().Typ && Current().Typ <= cat.KindTo ? "A" : "N";
    case print::crSortKey: return recfile::ByteKey(Current().Typ);
    case print::crGroupStep: StepGroup(slot, number); return {};
    case print::crAccumulate: return "A";
    case print::crSumText: return GroupSumText(slot, c);
    default: return {};
  }
}

// The text is derived from the type number, so there is no condition of its own: the test accepts
// each record, and limiting by type is left to the ckKind column.
std::string KindTextColumn(int slot, const TColumnLayout& c, uint8_t request) {
  const std::string text = Pad(SupplierKindText(Current().Typ), 18);
  switch (request) {
    case print::crText: return text + " ";
    case print::crHeading: return std::string(c.heading);
    case print::crDescription: return std::string(c.description);
    case print::crTestCondition: return "A";
    case print::crSortKey: return text;
    case print::crGroupStep: StepGroup(slot, text); return {};
    case print::crAccumulate: return "A";
    // Only the fill, also in the subtotal line of its own group.
    case print::crSumText: return std::string(18, print::GetColumnFillChar());
    default: return {};
  }
}

// Opens every text range of a column: from blank to the top character, the
// number and IČ from zeros to nines.
void OpenTextRanges(TSupplierRecord& from, TSupplierRecord& to) {
  // Columns without a text field are skipped, since TextOf has nothing to look up for them.
  for (const TColumnLayout& c : kColumns) {
    if (c.kind != ckText && c.kind != ckNumber) continue;
    const TSupplierText& t = TextOf(c);
    SetSupplierTextValue(from, t, "");
    SetSupplierTextValue(to, t, std::string(t.capacity, kTopChar));
  }
  // These assignments must follow the loop, which has just given the number and the IČ the blank
  // and top-character bounds of ordinary text.
  from.CisDoda = "0";
  from.IcoDoda = "00000000";
  to.CisDoda = "999999";
  to.IcoDoda = "99999999";
  from.FyzOsoba = 0;
  to.FyzOsoba = 1;
  from.Typ = 0;
  to.Typ = 9;
}

// Works on a whole record image in place. The supplier number is left out of the loop because it
// is right-aligned, not padded on the right.
void NormaliseBounds(TSupplierRecord& r) {
  for (const TColumnLayout& c : kColumns) {
    if (c.kind != ckText) continue;
    const TSupplierText& t = TextOf(c);
    SetSupplierTextValue(r, t, Pad(SupplierTextValue(r, t), t.capacity));
  }
  r.CisDoda = common::RightAlignNumber(common::TrimText(r.CisDoda.view()), 6);
  // The loop has already padded the IČ with blanks, so it is trimmed again before the zeros go in
  // front; a blank one ends as eight zeros.
  std::string ico = common::TrimText(r.IcoDoda.view());
  if (ico.size() < 8) ico.insert(0, 8 - ico.size(), '0');
  r.IcoDoda = ico;
}

// The bounds of the condition screen are the texts of the two images.
void ImagesToTexts() {
  // Copies one way only, so texts changed directly in the catalogue are lost at the next call.
  TSupplierCatalogue& cat = SupplierCatalogue();
  for (int slot = 1; slot <= kSupplierColumnCount; ++slot) {
    const TColumnLayout& c = kColumns[slot - 1];
    if (c.kind != ckText && c.kind != ckNumber) continue;
    cat.TextFrom[size_t(slot)] = std::string(SupplierTextValue(cat.From, TextOf(c)));
    cat.TextTo[size_t(slot)] = std::string(SupplierTextValue(cat.To, TextOf(c)));
  }
  // The choice comes from the From image alone; the flag in To plays no part in it.
  cat.NaturalPerson = cat.From.FyzOsoba != 0;
  cat.KindFrom = cat.From.Typ;
  cat.KindTo = cat.To.Typ;
}

}  // namespace

// One instance lives for the whole program. The column callbacks and the job's limits function
// reach it from here, so they need no captured pointer to it.
TSupplierCatalogue& SupplierCatalogue() {
  static TSupplierCatalogue c;
  return c;
}

std::string SupplierColumn(int slot, uint8_t request) {
  // Slots count from 1 while the table counts from 0, so the check also guards the index below. A
  // slot outside the range gets an empty answer.
  if (slot < 1 || slot > kSupplierColumnCount) return {};
  const TColumnLayout& c = kColumns[slot - 1];
  switch (c.kind) {
    case ckText:
    case ckNumber: return TextColumn(slot, c, request);
    case ckPerson: return PersonColumn(slot, c, request);
    case ckCount: return CountColumn(c, request);
    case ckKind: return KindColumn(slot, c, request);
    case ckKindText: return KindTextColumn(slot, c, request);
  }
  return {};
}

void RegisterSupplierColumns() {
  TSupplierCatalogue& cat = SupplierCatalogue();
  for (int slot = 1; slot <= kSupplierColumnCount; ++slot) {
    // The slot is captured by value, as the callback outlives the loop variable.
    ReportGen().Columns[size_t(slot)] = [slot](uint8_t request) { return SupplierColumn(slot, request); };
    // The map is indexed from 0 but holds slot numbers from 1, so entry 0 contains 1.
    cat.ColumnMap[size_t(slot - 1)] = uint8_t(slot);
  }
}

// Besides the two images, this writes the upper bounds into the current supplier record, so a
// record loaded there loses its values in the column fields.
void ResetSupplierConditions() {
  TSupplierCatalogue& cat = SupplierCatalogue();
  cat.From = TSupplierRecord{};
  cat.To = TSupplierRecord{};
  OpenTextRanges(cat.From, cat.To);
  // OpenTextRanges fills a pair of records, and only the upper one is wanted here, so the lower
  // one goes to a throwaway.
  TSupplierRecord scratch{};
  OpenTextRanges(scratch, Current());
  ImagesToTexts();
}

void NormaliseSupplierConditions() {
  TSupplierCatalogue& cat = SupplierCatalogue();
  NormaliseBounds(cat.From);
  NormaliseBounds(cat.To);
  NormaliseBounds(Current());
  // Comes last so that the texts read by the tests carry the normalised form.
  ImagesToTexts();
}

std::string SupplierReportFileName() {
  std::string base = shell::GetFileName(kSupplierFileCode);
  // The folder goes first, so that the search for the first dot looks only at the file name:
  // A.B\NAME.EXT gives NAME.
  const size_t slash = base.find_last_of("/\\");
  if (slash != std::string::npos) base.erase(0, slash + 1);
  const size_t dot = base.find('.');
  if (dot != std::string::npos) base.resize(dot);
  return shell::GetListFolder() + base + shell::GetPeriodListExt();
}

void RunSupplierReport() {
  TSupplierCatalogue& cat = SupplierCatalogue();
  // Starts from an empty catalogue, so bounds and the column map of an earlier run do not carry
  // over.
  cat = TSupplierCatalogue{};
  print::ResetReportGenerator();
  RegisterSupplierColumns();
  print::TReportJob& job = ReportJob();
  job.AccessActionNumber = kSupplierReportCommand;
  job.OutputFileName = SupplierReportFileName();
  job.MainFile = SupplierFile().File;
  job.MainRecord = RecordBytes(SupplierFile().Record);
  // Group() casts the accumulator blocks to TSupplierGroupRecord, so this size must match that
  // record.
  job.AccumulatorSize = kSupplierGroupRecordSize;
  // Captures nothing and works through the shared catalogue and the current record. Normalising
  // follows at once because the reset leaves the supplier number as "0", not yet right-aligned.
  job.SetExtremeLimitsProc = [] {
    ResetSupplierConditions();
    NormaliseSupplierConditions();
  };
  // The same two steps run here directly, so the ranges are open before the generator starts,
  // whether or not it calls the function above.
  ResetSupplierConditions();
  NormaliseSupplierConditions();
  print::RunReportGenerator(kSupplierReportSource, " Dodavatelé "_kam);
  print::FreeReportGenerator();
}

}  // namespace orb::partners
