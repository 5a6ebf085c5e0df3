/*
 * Keeps the numbered account sets in a record file and fills the text cache from it.
 * SetupAccountSetFile describes the file and its two keys, OpenAccountSets opens it, and
 * LoadAccountSets then reads the sets by number, adds the missing ones from the default table and
 * stores the joined definitions. One state object holds the file, the record buffers and the flags
 * of the definition check; a load without a file object returns at once. The year of the current
 * accounting period decides which default variant a new set receives.
 */
#include "codelists/core/account_sets.h"

#include <cstring>
#include <initializer_list>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::codelists {

namespace {

struct TDefaultSet {
  std::string_view name;
  std::initializer_list<std::string_view> before2002;
  std::initializer_list<std::string_view> from2002;  // empty: the same
};

// The default sets, exact to the byte (blanks and trailing commas kept).
const TDefaultSet kDefaultSets[kAccountSetCount] = {
    {"Rozvahové účty"_kam, {"0..4"_kam}, {}},
    {"Aktívní účty "_kam,
     {"01..06,097,11..13,15,21,222,25,26,31,335,35,373,"_kam, "375,378,381,382,385,386,388,5,"_kam},
     {"01..06,097,11..13,21,221,-2218,25,26,31,335,"_kam, "35,371,3730..3734,374,375,377,378,381,382,385,"_kam,
      "386,388,4810..4814,5"_kam}},
    {"Pasívní účty"_kam,
     {"07..08,090..096,098,19,23,24,29,32,331,333,346,"_kam, "347,36,374,377,379,383,384,387,389,391,41,42,"_kam,
      "45..47,49,6,"_kam},
     {"07..08,090..096,098,19,23,24,29,32,331,333,346,"_kam, "347,36,372,3735..3739,376,379,383,384,387,389,"_kam,
      "391,41,42,45..47,4815..4819,49,6,"_kam}},
    {"Aktivní i pasívní účty"_kam,
     {"221,336,341,342,343,345,371,395,398,43"_kam},
     {"2218,336,341,342,343,345,395,398,43"_kam}},
    {"Naturální účty"_kam, {"8,9,"_kam}, {}},
    {"Provozní výsledek"_kam, {"50..55,60..65,697,597,"_kam}, {}},
    {"Finanční výsledek"_kam, {"56,57,66,67,698,598,"_kam}, {}},
    {"Mimořádný výsledek"_kam, {"58,68,"_kam}, {}},
    {"Výnosy"_kam, {"6"_kam}, {}},
    {"Výnosy nedaňové"_kam, {"6??9,-699,654,659,674,679,684,689,"_kam}, {}},
    {"Náklady"_kam, {"5"_kam}, {}},
    {"Náklady nedaňové"_kam,
     {"5??9,-599,513,523,525,528,543,545,554,559,574,"_kam, "579,584,589,"_kam},
     {"5??9,-599,513,523,525,528,543,545,554,559,"_kam, "574,579,584,589,"_kam}},
    {"Saldokonto"_kam,
     {"04,05,066,067,24,111,119,131,139,31..33,"_kam, "341,342,345..379,38,391,398,47,"_kam},
     {"04,05,066,067,111,119,131,139,24,259,31..33,"_kam, "341,342,345..379,38,391,398,47,481,"_kam}},
    {"Saldokonto, zákaz součtování"_kam, {"311,"_kam}, {}},
    {"Pokladna, peníze na cestě"_kam, {"211,261,"_kam}, {}},
    {"Bankovní účty, úvěry"_kam, {"22,231,46"_kam}, {}},
    {"Nedokončená výroba - výpočet"_kam, {"5,6111,61311,61313,61331,61341,"_kam}, {}},
    {"Rozbory realizace"_kam, {"504,541,542,601,613?20,604,641,642"_kam}, {}},
    {"Spotřeba PHM"_kam, {"999150"_kam}, {}},
    {"Podrozvahové účty"_kam, {"75..78"_kam}, {}},
    {"Mikrosaldo"_kam, {"311,315,321,325,335,341,342,345,378,379,479"_kam}, {}},
    {"Režie a nedokončená výroba"_kam, {"121,5,6,9"_kam}, {}},
    {"Odběratelé"_kam, {"311,315,324,335,35,378"_kam}, {}},
    {"Dodavatelé"_kam, {"23,249,314,321,325,333,336,34,36,379,46,47"_kam}, {}},
    {"Náklady na materiál"_kam, {"50"_kam}, {}},
    {"Náklady na mzdy"_kam, {"52"_kam}, {}},
    {"Režijní náklady"_kam, {"5999??"_kam}, {}},
    {"Vnitropodnikové účetnictví"_kam, {"599, 699"_kam}, {}},
    {"Vnitřní zúčtování"_kam, {"395"_kam}, {}},
    {"Opravné položky k pohledávkám"_kam, {"391"_kam}, {}},
    {"Daň z přidané hodnoty"_kam, {"343"_kam}, {}},
    {"Saldokonto - cizí měna"_kam, {"31..33,345..379,38,391,398,47,481,"_kam}, {}},
};

TAccountSetsState& State() {
  static TAccountSetsState s;
  return s;
}

// Right alignment makes text order agree with number order; unaligned, "10" would sort before "2".
std::string ThreeDigits(int n) { return common::RightAlignNumber(std::to_string(n), 3); }

// The 3 and the 50 agree with the longest texts AccountSetKeyBuilder makes for keys 1 and 2, so
// change both together.
void DescribeAccountSetKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {3, 0, 1, 0};
  keys[2] = {50, 1, 1, 0};
}

// length comes in as the old record's size and goes out as the new one. A shorter old image leaves
// zeros in the new tail, a longer one is cut. When the pointer test holds, false is returned with
// newImage and length untouched.
bool ConvertAccountSetRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;
  std::memset(newImage, 0, sizeof(TAccountSetRecord));
  std::memcpy(newImage, oldImage, std::min<size_t>(length, sizeof(TAccountSetRecord)));
  length = sizeof(TAccountSetRecord);
  return true;
}

uint8_t* Bytes(TAccountSetRecord& r) { return reinterpret_cast<uint8_t*>(&r); }

}  // namespace

TAccountSetsState& AccountSets() { return State(); }

// The assignment overwrites File, so the file object has to be disposed of first. Both flags of
// the definition check go back to false as well.
void ResetAccountSets() {
  if (State().File != nullptr) recfile::DisposeRecordFile(State().File);
  State() = TAccountSetsState{};
}

// Matters when a default is filled in: LoadAccountSets does that for sets it cannot read, so a
// stored set keeps its definition when the period crosses 2002.
bool IsNewChartYear() { return common::YearOfPeriod(common::PeriodSettings.ucetniObdobi) >= 2002; }

void FillDefaultAccountSet(TAccountSetRecord& record, int n) {
  record = TAccountSetRecord{};
  record.Number = int16_t(n);
  if (n < 1 || n > kAccountSetCount) return;
  const TDefaultSet& d = kDefaultSets[n - 1];
  record.Name = d.name;
  // Set 4 begins with 221 for a period in 2001 and with 2218 for one in 2002. Set 1 has an empty
  // second list and gets 0..4 in both.
  const auto& parts = IsNewChartYear() && d.from2002.size() > 0 ? d.from2002 : d.before2002;
  int i = 0;
  // i is not checked, so a default may not list more parts than Definition has elements.
  for (std::string_view p : parts) record.Definition[i++] = p;
}

std::string JoinAccountSetDefinition(const TAccountSetRecord& record) {
  std::string text;
  for (const TStr<50>& part : record.Definition) {
    if (part.empty()) continue;
    // Many stored parts already end in a comma, and this test avoids doubling it. The older set 12
    // joins "...559,574," and "579,584,589," to "...559,574,579,584,589,"; the comma at the very
    // end stays.
    if (!text.empty() && text.back() != ',') text += ',';
    text += common::TrimText(part.view());
  }
  if (text.size() > 255) text.resize(255);
  return text;
}

void AccountSetKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  TAccountSetRecord r;
  std::memcpy(&r, record, sizeof r);
  result.clear();
  if (keyNumber == 1) result = ThreeDigits(r.Number.Get());
  if (keyNumber == 2) {
    result = common::MakeSortKey(r.Name.view());
    // The cut comes after the conversion, so it limits the sort key and not the name it was made
    // from.
    if (result.size() > 50) result.resize(50);
  }
}

void SetupAccountSetFile(recfile::PRecordFile& table) {
  recfile::InitRecordFile(table);
  table->Name = shell::GetCostCentreSetName();
  table->Description = std::string("Množiny účtů"_kam);
  table->IndexCount = 2;
  table->RecordLength = sizeof(TAccountSetRecord);
  table->KeyBuilder = AccountSetKeyBuilder;
  table->DescribeKeys = DescribeAccountSetKeys;
  table->ConvertRecord = ConvertAccountSetRecord;
  table->AccessArea = kAccountSetsAccessCommand;
  table->KeepPlace = 1;
}

void OpenAccountSets() {
  TAccountSetsState& s = State();
  s.Record = TAccountSetRecord{};
  s.Old = TAccountSetRecord{};
  s.Marked = 0;
  // An open file is kept, but the buffers and the mark counter above have been cleared by then
  // even so. An object that exists without being open is replaced by a fresh one.
  if (s.File != nullptr && s.File->Magic == recfile::RecordFileOpenMagic) return;
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  SetupAccountSetFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kAccountSetsHalt);
  s.File->CurrentKey = 1;
}

void CloseAccountSets() {
  TAccountSetsState& s = State();
  if (s.File == nullptr) return;
  if (s.File->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
}

// checkOnly leaves out the cache store and nothing else: missing sets are still created and empty
// definitions still asked about.
void LoadAccountSets(bool checkOnly) {
  TAccountSetsState& s = State();
  if (s.File == nullptr) return;
  // A buffer of its own: a load while the list runs leaves the list's
  // record as it is.
  TAccountSetRecord record;
  for (int n = 1; n <= kAccountSetCount; ++n) {
    // Clearing drops the previous set's data; Number is then the field from which key 1 is built
    // for the read.
    record = TAccountSetRecord{};
    record.Number = int16_t(n);
    if (!recfile::ReadRecordByKey(s.File, Bytes(record), 1)) {
      // A failed read is taken as a missing set, so its status is cleared before the default is
      // added.
      recfile::ResetEngineStatus();
      FillDefaultAccountSet(record, n);
      recfile::AddRecordWithKeys(s.File, Bytes(record));
    }
    const std::string definition = JoinAccountSetDefinition(record);
    if (s.CheckAccountSetDefinitions && common::IsBlankOrZero(definition)) {
      // The height step is shared by the program's message boxes, so it is put back after the
      // question.
      const int16_t keep = MessageGlobals.MessageBoxHeightStep;
      MessageGlobals.MessageBoxHeightStep = 2;
      const std::string question = BoxedLineHook(common::TrimText(record.Name.view())) +
                                   std::string("~Chybí definice množiny účtů ["_kam) + '\x01' + std::to_string(n) +
                                   '\x01' + "]." + "~~" + '\x02' +
                                   std::string("Pokračovat v kontrole dalších množin"_kam) + '\x02' + "\x03?\x03";
      // A "no" ends the questions for the remaining sets and for later loads until the flag is set
      // again; the loop itself goes on creating and caching sets.
      s.CheckAccountSetDefinitions = QuestionHook(question);
      MessageGlobals.MessageBoxHeightStep = keep;
      s.AccountSetDefinitionMissing = true;
    }
    if (!checkOnly) common::StoreCachedString(n, definition);
  }
}

}  // namespace orb::codelists
