/*
 * Runs the settings commands by their numbers against the one shared installation record and
 * checks which bytes change and how often the record is saved or applied. In most tests a command
 * reaches a hook that stands for the editor, dialog or password prompt; the hook writes into the
 * record and its return value says whether the entry was confirmed. Later fixtures go deeper, with
 * a real file of users, or with the real line editor fed by scripted keys on a headless console.
 * The record, the hooks, the dispatcher and the window state are global, so fixtures and tests
 * reset them before use and drop their own hooks afterwards.
 */
#include "shell/settings/settings_commands.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/settings/settings_fixture.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "records/shell/install_record.h"
#include "records/shell/install_vars.h"
#include "records/shell/services.h"
#include "shell/settings/settings_dialogs.h"
#include "shell/settings/settings_render.h"
#include "shell/users/users.h"
#include "recfile/record_ops.h"
#include "recfile/marks.h"
#include "recfile/user_env.h"
#include "records/shell/folders.h"
#include "shell/users/station_fixture.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "platform/keys.h"
#include "common/amount_pictures.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/message_boxes.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_menu.h"
#include "ui/kit/kit_window.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_snapshot.h"

namespace orb::shell {
namespace {

// Byte position of a field in the record, in the 16-bit form in which the edit requests carry it,
// so that a test can compare it with TSettingEdit::offset or index the raw bytes with it.
#define OFS(field) uint16_t(offsetof(TInstallationRecord, field))

// Counts saves and applies and collects warnings instead of showing them. The two counting scopes
// are optionals because they may be installed only after SetUp has reset the hooks; built as plain
// members they would be in place before that reset.
class SettingsCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A halt is thrown as ProgramHalt instead of ending the process, so a command that stops the
    // program fails one test and not the whole run.
    SetHaltThrows(true);
    ResetProgramHooks();
    ResetInstallationState();
    ResetUsers();
    save.emplace(SaveInstallationFilesHook, [this] { ++saves; });
    apply.emplace(ApplyInstallationRecordHook, [this] { ++applies; });
    ProgramLogHook.Set([this](std::string_view t) { log.emplace_back(t); });
    WarningHook.Set([this](std::string_view t) { warnings.emplace_back(t); });
  }
  void TearDown() override {
    // The tests set these hooks with lambdas that hold references to their own local variables.
    // Left in place, they would be called in a later test after those variables are gone.
    EditSettingHook.Reset();
    EditCharacterSettingHook.Reset();
    ChooseFormFileHook.Reset();
    SettingsDialogHook.Reset();
    AdminPasswordDialogHook.Reset();
    ResetProgramHooks();
  }
  // The live record seen as bytes, not a copy: what a command writes shows through it at once. A
  // test that needs the earlier state must copy the bytes first.
  const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(&InstallationRecord()); }

  int saves = 0, applies = 0;
  std::optional<THookScope<void()>> save, apply;
  std::vector<std::string> log, warnings;
};

struct TSwitchCase {
  uint16_t command;
  uint16_t offset;
  // True when the command itself calls the save hook. With false the new value stays in memory as
  // far as the command is concerned.
  bool saved;
};

// Every switch command: the byte it inverts and whether it is saved at once.
const TSwitchCase kSwitchCases[] = {
    {513, OFS(ZhasinatMonitor), true},
    {516, OFS(InsExterniStmivacOK), true},
    {519, OFS(InsExplode), true},
    {525, OFS(InsKlavQWERTZ), true},
    {530, OFS(CisFaDoLikvidace), true},
    {533, OFS(TrideniDo1000KcsProUhradu), true},
    {540, OFS(InsEditacePrikazu), true},
    {541, OFS(PrecislovatDofa), false},
    {559, OFS(KusyZvirat), false},
    {560, OFS(AutUctovatVystFakt), true},
    {561, OFS(PrecislovatFakt), false},
    {562, OFS(VypisPodleFaktury), false},
    {563, OFS(RozdilneCislovaniFF), false},
    {596, OFS(InsReal_PuvodniCisObjed), true},
    {600, OFS(InsEvidObjedNaSklKarte), true},
    {626, OFS(PrepocitatMnozstvi), false},
    {632, OFS(InsHlavKniha), true},
    {633, OFS(InsVyslZavod), true},
    {634, OFS(InsVyslSkStred), true},
    {635, OFS(InsVyslStred), true},
    {636, OFS(InsVyslStrVyk), true},
    {637, OFS(InsVyslVykon), true},
    {638, OFS(InsVyslZakaz), true},
    {639, OFS(InsVyslStrZakaz), true},
    {640, OFS(InsVyslStrVykonZakaz), true},
    {641, OFS(InsVyslStroj), true},
    {642, OFS(InsVyslStrStroj), true},
    {643, OFS(InsVyslStrVykonStroj), true},
    {644, OFS(InsVyslPozem), true},
    {645, OFS(InsVyslStrPozem), true},
    {646, OFS(InsVyslStrPozemVykon), true},
    {647, OFS(InsVyslOJ2), true},
    {648, OFS(InsKomplKlic), true},
    {649, OFS(InsVyslRok), true},
    {650, OFS(InsSaldo), true},
    {652, OFS(UctovatDofa), true},
    {653, OFS(UctovatOdFa), true},
    {654, OFS(UctovatBanka), true},
    {655, OFS(UctovatUcetDokl), true},
    {668, OFS(InsAV_Prot), true},
    {688, OFS(InsMazatSestavy), true},
    {694, OFS(SumBankaStrana), true},
    {695, OFS(InsOpravImpBanky), true},
    {696, OFS(InsKontrBankyDatumObdobi), true},
    {697, OFS(InsBankaTxtStrany), true},
    {699, OFS(InsSumObratyCM), true},
    {700, OFS(InsNoControlVS), true},
    {701, OFS(InsUpravitUcetBa), true},
    {703, OFS(InsZakazDuplDoklPokl), true},
    {704, OFS(InsExtDrive), true},
    {705, OFS(InsEraseEmptyFile), true},
    {708, OFS(InsPrepEuroKoef), true},
    {710, OFS(PovinyStred), true},
    {711, OFS(PovinyVykon), true},
    {712, OFS(PovinyZakaz), true},
    {713, OFS(PovinyStroj), true},
    {714, OFS(PovinyPozem), true},
    {715, OFS(PovinyOJ2), true},
    {716, OFS(PovinyOdCes), true},
    {717, OFS(PovinyJaTri), true},
    {718, OFS(ZakazKontrolyUctovani), true},
    {719, OFS(ZakazVazbyMeziCisel), true},
    {721, OFS(PovinyKalkulace), true},
    {722, OFS(PovinyNabidka), true},
    {723, OFS(PovinyObjedna), true},
    {724, OFS(InsEvidencniFaktury), true},
    {725, OFS(PovinyDodList), true},
    {726, OFS(PovinySlevy), true},
    {727, OFS(PovinyObaly), true},
    {728, OFS(PovinyPSC), true},
    {751, OFS(InsOznacVetyUcetUza), true},
    {752, OFS(InsOznacVetyDphUza), true},
    {753, OFS(ProtectDataByExport), true},
    {762, OFS(ZakazSignalizace), true},
    {763, OFS(Zvuk), true},
    {769, OFS(InsZakazHelpProAlt), true},
    {771, OFS(InsUseSpecChar), true},
    {772, OFS(InsReklama), true},
    {776, OFS(InsAutZapisNabidky), true},
    {797, OFS(VypisVolnouPamet), true},
    {802, OFS(InsNoveZaokrouhleni), true},
    {803, OFS(InsNovyVypocetCiziMeny), true},
};

// Compares the whole record and not just the listed byte, so a command wired to a neighbouring
// field fails at the index of the wrong byte. It relies on the reset leaving each listed switch at
// 0: the first call must give 1 and the second 0 again.
TEST_F(SettingsCommandsTest, EachSwitchInvertsExactlyItsByteAndSavesAsListed) {
  for (const TSwitchCase& c : kSwitchCases) {
    SCOPED_TRACE(c.command);
    ResetInstallationState();
    // Copied after the reset and before the command, since Bytes() would otherwise follow the
    // change.
    std::vector<uint8_t> before(Bytes(), Bytes() + kInstallationRecordSize);
    saves = 0;
    ASSERT_TRUE(SettingsCommand(c.command));
    for (size_t i = 0; i < kInstallationRecordSize; ++i)
      ASSERT_EQ(Bytes()[i], i == c.offset ? 1 : before[i]) << "byte " << i;
    // Checked between the two calls, so a saved switch counts exactly one: 513 gives 1 here, while
    // 541 gives 0.
    EXPECT_EQ(saves, c.saved ? 1 : 0);
    ASSERT_TRUE(SettingsCommand(c.command));
    EXPECT_EQ(Bytes()[c.offset], 0);
  }
}

// A command that stores a fixed value, whatever the byte held before. Several commands share one
// offset and form a group of alternatives.
struct TChoiceCase {
  uint16_t command;
  uint16_t offset;
  uint8_t value;
};
// The values do not follow the order of the command numbers. In the group 546 to 549 the stored
// values are 0, 2, 1, 3, and in 616 to 621 they are 3, 4, 1, 2, 6, 5, so a value cannot be worked
// out from the number.
const TChoiceCase kChoiceCases[] = {
    {537, OFS(TrideniPrikazu), 0}, {538, OFS(TrideniPrikazu), 1}, {539, OFS(TrideniPrikazu), 2},
    {546, OFS(ZaokrouhleniHS), 0}, {547, OFS(ZaokrouhleniHS), 2}, {548, OFS(ZaokrouhleniHS), 1},
    {549, OFS(ZaokrouhleniHS), 3}, {551, OFS(ZaokrouhleniPP), 0}, {552, OFS(ZaokrouhleniPP), 2},
    {553, OFS(ZaokrouhleniPP), 1}, {554, OFS(ZaokrouhleniPP), 3}, {616, OFS(VystupniSoubor), 3},
    {617, OFS(VystupniSoubor), 4}, {618, OFS(VystupniSoubor), 1}, {619, OFS(VystupniSoubor), 2},
    {620, OFS(VystupniSoubor), 6}, {621, OFS(VystupniSoubor), 5}, {786, OFS(FormatDatumu), 1},
    {787, OFS(FormatDatumu), 2},   {788, OFS(FormatDatumu), 3},   {793, OFS(FormatCasu), 1},
    {794, OFS(FormatCasu), 2},     {795, OFS(FormatCasu), 3},
};

TEST_F(SettingsCommandsTest, EachChoiceSetsExactlyItsByteAndSavesNothing) {
  for (const TChoiceCase& c : kChoiceCases) {
    SCOPED_TRACE(c.command);
    ResetInstallationState();
    // Plants a value that no choice stores. Without it a command that stores 0, such as 537, could
    // do nothing at all and still pass. The copy of the record is taken after this, so the planted
    // byte belongs to the state before the command.
    std::memset(reinterpret_cast<uint8_t*>(&InstallationRecord()) + c.offset, 0x77, 1);
    std::vector<uint8_t> before(Bytes(), Bytes() + kInstallationRecordSize);
    saves = 0;
    ASSERT_TRUE(SettingsCommand(c.command));
    for (size_t i = 0; i < kInstallationRecordSize; ++i)
      ASSERT_EQ(Bytes()[i], i == c.offset ? c.value : before[i]) << "byte " << i;
    EXPECT_EQ(saves, 0);
  }
  // The keyboard type flips between 1 and 0 only.
  InstallationRecord().InsKeyb_WordType = 7;
  // Starts from 7, which is neither of the two values: the first call must land on 1 and the
  // second on 0. A plain inversion of zero and non-zero would turn 7 into 0.
  SettingsCommand(522);
  EXPECT_EQ(InstallationRecord().InsKeyb_WordType, 1);
  SettingsCommand(522);
  EXPECT_EQ(InstallationRecord().InsKeyb_WordType, 0);
}

TEST_F(SettingsCommandsTest, MicroSaldoSwitchNeedsTheAdministratorPassword) {
  // The refused password. The command still returns true, because the result says that the number
  // was served and not that a setting changed; the unchanged byte and the missing save show the
  // refusal.
  AdminPasswordDialogHook.Set([](std::string&) { return false; });
  EXPECT_TRUE(SettingsCommand(729));
  EXPECT_EQ(InstallationRecord().InsMSaldo, 0);
  EXPECT_EQ(saves, 0);
}

// The character delay of the messages: a confirmed value is typed with at
// once (the sample message of 768 shows it), one left with Esc changes
// nothing.
TEST_F(SettingsCommandsTest, MessageDelayTakesEffectWhenConfirmed) {
  // The message box state is global and SetUp does not reset it, so the test does so here and once
  // more at its end; otherwise a delay of 40 would slow the messages of later tests.
  ui::ResetMessageBoxState();
  uint8_t typed = 0;
  bool confirm = false;
  EditSettingHook.Set([&](const TSettingEdit& e) {
    EXPECT_EQ(e.offset, OFS(ZpozdeniVypisu));
    // Plays the editor: the record receives the value only when the entry is confirmed. Both
    // variables are captured by reference, so the test steers the same hook from one command to
    // the next.
    if (confirm) InstallationRecord().ZpozdeniVypisu = typed;
    return confirm;
  });
  typed = 40;
  ASSERT_TRUE(SettingsCommand(767));
  // 40 was waiting to be typed but the entry was left, so the delay in use is still 0.
  EXPECT_EQ(ui::MessageBoxState().TypingDelay, 0);
  confirm = true;
  ASSERT_TRUE(SettingsCommand(767));
  EXPECT_EQ(ui::MessageBoxState().TypingDelay, 40);
  // Counts over both calls: the entry left with Esc added nothing, the confirmed one added one.
  EXPECT_EQ(saves, 1);
  ui::ResetMessageBoxState();
}

TEST_F(SettingsCommandsTest, EditorsKeepToTheirRangeWithinTheValidationAndSaveOnlyWhenConfirmed) {
  std::vector<TSettingEdit> seen;
  bool confirm = false;
  EditSettingHook.Set([&](const TSettingEdit& e) {
    // Keeps a copy of the request, because its range is examined after the command has returned.
    seen.push_back(e);
    return confirm;
  });
  // Each numeric editor offers the range of its menu item; where the
  // installation record's validation is narrower (the tone's 100..5000 Hz)
  // it keeps to that, so an accepted value is never corrected at the load.
  const struct {
    uint16_t command;
    double min, max;
  } cases[] = {{514, 1, 9999},   {531, 1, 255}, {535, 10, 50}, {564, 1, 4},   {580, 1, 255}, {585, 1, 255},
               {764, 100, 5000}, {765, 1, 999}, {767, 0, 99},  {770, 0, 999}, {816, 1, 999}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    seen.clear();
    saves = 0;
    ASSERT_TRUE(SettingsCommand(c.command));
    // Must stop the test on failure, since the lines below read the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].min, c.min);
    EXPECT_EQ(seen[0].max, c.max);
    double lo = 0, hi = 0;
    // Asks the record's own validation for the limits of the same field, found by its offset. The
    // offered range has to lie inside them: for 764 the editor offers 100 to 5000, so the limits
    // must be at most 100 and at least 5000.
    ASSERT_TRUE(InstallVariableBounds(seen[0].offset, lo, hi));
    EXPECT_GE(seen[0].min, lo);
    EXPECT_LE(seen[0].max, hi);
    EXPECT_EQ(saves, 0);  // left with Esc
  }
  // The hook reads this variable by reference, so from here on the same hook confirms.
  confirm = true;
  saves = 0;
  SettingsCommand(514);
  EXPECT_EQ(saves, 1);
}

TEST_F(SettingsCommandsTest, TextEntriesAreNormalisedAfterTheEdit) {
  // Writes a string in the record's layout: the length in the first byte, the characters after it.
  // Nothing checks the size of the field, so the text must fit it, or the bytes of the next field
  // are overwritten. Bytes beyond the new length keep their old content.
  auto setText = [](uint16_t offset, std::string_view v) {
    uint8_t* p = reinterpret_cast<uint8_t*>(&InstallationRecord()) + offset;
    p[0] = uint8_t(v.size());
    std::memcpy(p + 1, v.data(), v.size());
  };
  std::string typed;
  // Stores the text exactly as typed, so the padding and the default folder expected below can
  // come only from the command's work after the edit.
  EditSettingHook.Set([&](const TSettingEdit& e) {
    setText(e.offset, typed);
    return true;
  });
  // Padded on the left to six characters: "12" becomes four spaces and "12".
  typed = "12";
  SettingsCommand(664);
  EXPECT_EQ(InstallationRecord().InsDokladPro13Mesc.str(), "    12");
  typed = "7";
  SettingsCommand(589);  // a code entry: right-aligned
  EXPECT_EQ(InstallationRecord().VykonPenale.str(), "   7");
  typed = "Novak";
  // A name is padded on the right instead: five letters and fifteen spaces fill the twenty
  // characters.
  SettingsCommand(584);
  EXPECT_EQ(InstallationRecord().UpominkuVystavil.str(), "Novak" + std::string(15, ' '));
  // An emptied folder gets the standard folder name back.
  typed = "";
  SettingsCommand(739);
  EXPECT_FALSE(InstallationRecord().InsPathFrm.str().empty());
}

// The account entries are edited with the chart of accounts and the
// synthetic accounts open, the code entries with the shared code lists open
// under the wait boxes; the lists are closed again after the entry.
TEST_F(SettingsCommandsTest, AccountAndCodeEntriesAreEditedWithTheirListsOpen) {
  // One list for file sets, wait boxes and the edit, so that comparing it checks the order of the
  // events and not only that each took place.
  std::vector<std::string> events;
  for (std::string tag : {"CA", "SA", "CL"})
    RegisterFileSet(
        tag, [&events, tag](const TFileSetRef&) { return events.push_back("open " + tag), true; },
        [&events, tag](const TFileSetRef&) { events.push_back("close " + tag); });
  // The box texts arrive in the Kamenicky encoding, while the expected strings in this source are
  // UTF-8, so they are converted before being noted.
  WaitBoxHook.Set([&events](std::string_view t) { events.push_back("wait " + KamenickyToUtf8(t)); });
  CloseWindowHook.Set([&events] { events.push_back("box closed"); });
  // push_back returns nothing; the comma operator makes the lambda return true, which counts as a
  // confirmed entry. Other hooks in these tests use the same form.
  EditSettingHook.Set([&events](const TSettingEdit& e) { return events.push_back("edit " + e.picture), true; });
  for (uint16_t command : {556, 587, 660, 661, 662, 663}) {
    events.clear();
    SettingsCommand(command);
    // The lists are closed in the reverse order of opening, and the edit falls between, while both
    // are open.
    const std::vector<std::string> expected{"open CA", "open SA", "edit 999999", "close SA", "close CA"};
    EXPECT_EQ(events, expected) << command;
  }
  const struct {
    uint16_t command;
    const char* picture;
  } codes[] = {{557, "99999"}, {558, "9999"}, {588, "99999"}, {589, "9999"}};
  for (const auto& c : codes) {
    events.clear();
    SettingsCommand(c.command);
    // The wait box must be gone before the edit starts, and the closing of the lists gets a second
    // box of its own. Each "box closed" therefore follows directly on the open or close it covers.
    const std::vector<std::string> expected{
        "wait Otevírám číselníky", "open CL",  "box closed", std::string("edit ") + c.picture,
        "wait Uzavírám číselníky", "close CL", "box closed"};
    EXPECT_EQ(events, expected) << c.command;
  }
  // The registered callbacks hold a reference to the local event list, so they must go before the
  // test returns.
  ResetFileSets();
}

TEST_F(SettingsCommandsTest, OutsideProgramSettingsNeedTheAdministrator) {
  int edits = 0;
  EditSettingHook.Set([&](const TSettingEdit&) { return ++edits, true; });
  AdminPasswordDialogHook.Set([](std::string&) { return false; });
  for (uint16_t command : {517, 783}) {
    SCOPED_TRACE(command);
    // Cleared for each command, so the count of one below means one warning per refusal and not a
    // sum.
    warnings.clear();
    EXPECT_TRUE(SettingsCommand(command));
    EXPECT_EQ(edits, 0);
    EXPECT_EQ(warnings.size(), 1u);
  }
  // The password hook still refuses, so it is this flag alone that lets the edit through. The
  // counter, still 0 after both refusals, becomes 1.
  LoginValues().IsAdministrator = true;
  SettingsCommand(783);
  EXPECT_EQ(edits, 1);
  EXPECT_EQ(saves, 1);
}

TEST_F(SettingsCommandsTest, CharacterEntriesGoToTheMenuLineEntryWhichSavesItself) {
  std::vector<TSettingEdit> seen;
  // The way the entry is said to have ended. The hook reads it by reference, and it is changed
  // further down to try the other ending.
  uint8_t end = ceConfirmed;
  EditCharacterSettingHook.Set([&](const TSettingEdit& e) {
    seen.push_back(e);
    // Writes straight into the record, as the real entry does through its reference. 'B' lies
    // within all the ranges listed below, from 'A'..'B' to '0'..'Z'.
    reinterpret_cast<uint8_t*>(&InstallationRecord())[e.offset] = 'B';
    return end;
  });
  struct {
    uint16_t command;
    uint16_t offset;
    char low, high;
  } cases[] = {{526, OFS(CopyDataDrive), 'A', 'B'},
               {731, OFS(DocKindLetters), '0', 'Z'},
               {734, uint16_t(OFS(DocKindLetters) + 4), '0', 'Z'},  // cash, stored after accounting documents
               {735, uint16_t(OFS(DocKindLetters) + 3), '0', 'Z'},
               {736, OFS(PlaceOfEntryCode), '0', 'Z'}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.command);
    seen.clear();
    ASSERT_TRUE(SettingsCommand(c.command));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].command, c.command);
    EXPECT_EQ(seen[0].offset, c.offset);
    // The request carries its limits as numbers also for characters, so the code is turned back
    // into a character for the comparison.
    EXPECT_EQ(char(seen[0].min), c.low);
    EXPECT_EQ(char(seen[0].max), c.high);
    EXPECT_EQ(Bytes()[c.offset], 'B');
  }
  // The entry saves a confirmed character itself: the command adds no save.
  EXPECT_EQ(saves, 0);
  // The two fill characters (0..255), then applied.
  seen.clear();
  // A character taken from the table also counts as an accepted entry: the command goes on to the
  // second fill character, and still it saves nothing.
  end = ceFromTable;
  ASSERT_TRUE(SettingsCommand(707));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].offset, OFS(FillCharCrt));
  EXPECT_EQ(seen[1].offset, OFS(FillCharOther));
  EXPECT_EQ(seen[1].min, 0);
  EXPECT_EQ(seen[1].max, 255);
  EXPECT_EQ(saves, 0);
}

TEST_F(SettingsCommandsTest, FormFileChoiceStoresTheChosenName) {
  TInstallationRecord& r = InstallationRecord();
  r.InsFrmSpecKontr = "SPEC_KON.F00";
  r.InsFrmSpecKontrUsr = "SPEC_USR.F00";
  struct {
    uint16_t command;
    const char* mask;
    // Points into the live record, so the loop can set the starting name and read the result
    // without knowing which field the command uses.
    TStr<12>* field;
    const char* current;
    const char* chosen;
  } cases[] = {
      {579, "PRN_FAKT.F??", &r.InsFrmTiskFak, "", "PRN_FAKT.F01"},
      // The files of the specific and of the user's posting checks.
      {678, "SPEC_KON.F??", &r.InsFrmSpecKontr, "SPEC_KON.F00", "SPEC_KON.F07"},
      {679, "SPEC_USR.F??", &r.InsFrmSpecKontrUsr, "SPEC_USR.F00", "SPEC_USR.F12"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::string maskSeen, preselected;
    bool take = false;
    // The name goes both ways: on entry it holds the present file, to be preselected, and on a
    // true return it holds the chosen one. It is copied before it is overwritten, so the test sees
    // what the command passed in.
    ChooseFormFileHook.Set([&](std::string_view mask, std::string& name) {
      maskSeen = mask;
      preselected = name;
      if (take) name = c.chosen;
      return take;
    });
    *c.field = c.current;
    saves = 0;
    EXPECT_TRUE(SettingsCommand(c.command));  // left: nothing changes
    EXPECT_EQ(maskSeen, c.mask);
    EXPECT_EQ(preselected, c.current);
    EXPECT_EQ(c.field->str(), c.current);
    EXPECT_EQ(saves, 0);
    // The second pass with the same hook now takes a file. The save count was still 0 after the
    // first pass, so the 1 expected below belongs to this one.
    take = true;
    EXPECT_TRUE(SettingsCommand(c.command));
    EXPECT_EQ(c.field->str(), c.chosen);
    EXPECT_EQ(saves, 1);
  }
}

TEST_F(SettingsCommandsTest, DispatcherFallbackTakesOnlyTheSettingsCommands) {
  RegisterSettingsCommands();
  // Here true means that the number was taken. The changed byte on the next line shows that the
  // command was also carried out.
  EXPECT_TRUE(SettingsCommandHook(541));
  EXPECT_EQ(InstallationRecord().PrecislovatDofa, 1);
  // The printer commands and the numbers nobody serves pass on.
  for (uint16_t c : {501, 502, 503, 738, 900}) EXPECT_FALSE(SettingsCommandHook(c)) << c;
  ResetDispatcher();
}

// Through the dispatcher as the start-up wires it: the printer commands of
// the settings range reach their dialogs, and a number of the range that
// nobody serves gets the notice once.
TEST_F(SettingsCommandsTest, PrinterCommandsOfTheSettingsRangeReachTheirDialogs) {
  ResetDispatcher();
  std::vector<std::string> reports;
  ReportHook.Set([&](std::string_view t) { reports.push_back(KamenickyToUtf8(t)); });
  // Has to follow the reset of the dispatcher, which would otherwise remove what is registered
  // here.
  RegisterSettingsShell();
  std::vector<uint16_t> edited;
  EditSettingHook.Set([&](const TSettingEdit& e) { return edited.push_back(e.offset), false; });
  std::vector<std::string> choices;
  // Answers the menu with -1, the index that stands for Esc, after noting the title that shows
  // which dialog was reached.
  ChoiceMenuHook.Set([&](const TChoiceMenu& m) { return choices.push_back(KamenickyToUtf8(m.title)), -1; });

  // The dispatcher returns false for served and unserved numbers alike in this test, so the result
  // proves nothing about the dialog. That is read from the noted offset, the titles and the
  // reports.
  EXPECT_FALSE(CommandDispatcher(501));
  EXPECT_EQ(edited, std::vector<uint16_t>{OFS(DelkaStranyTisku)});
  EXPECT_EQ(saves, 0);  // left with Esc
  EXPECT_FALSE(CommandDispatcher(502));
  EXPECT_EQ(choices, std::vector<std::string>{"Výstup tisku"});
  {
    ui::testing::THeadlessScreen screen;
    ui::ResetKeyTables();
    ui::BindMenuKeys();
    std::vector<std::string> shown;
    // The reader is called when the menu is drawn and waits for a key, so this is the moment to
    // copy row 5 from the screen. Esc then closes the menu.
    ui::SetMenuKeyReader([&] {
      shown = ui::testing::SnapText(20, 5, 79, 5);
      return platform::kKeyEsc;
    });
    EXPECT_FALSE(CommandDispatcher(503));
    // The reader refers to a variable of this block, so it is removed before the block ends.
    ui::SetMenuKeyReader(nullptr);
    ui::ResetKeyTables();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Nastavení výstupů tisku"), std::string::npos) << shown[0];
  }
  EXPECT_TRUE(reports.empty()) << reports[0];
  EXPECT_EQ(saves, 0);

  // A confirmed page length is applied and saved.
  EditSettingHook.Set([](const TSettingEdit&) { return true; });
  applies = 0;
  EXPECT_FALSE(CommandDispatcher(501));
  EXPECT_EQ(applies, 1);
  EXPECT_EQ(saves, 1);
  saves = 0;

  // A number of the settings range that no settings command takes (738 only
  // shows the working folder) is reserved like any other.
  EXPECT_FALSE(CommandDispatcher(738));
  // No report came from 501, 502 and 503, so the single one here belongs to 738.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Tato akce je vyhrazena pro využití v dalších verzích programu."), std::string::npos)
      << reports[0];
  ResetDispatcher();
  ClearModuleEntries();
}

}  // namespace
}  // namespace orb::shell

namespace orb::shell {
namespace {

// The number format and the quantity decimals take effect at once: the
// value shown beside item 706 is the new amount picture.
TEST_F(SettingsCommandsTest, NumberFormatAndQuantityDecimalsTakeEffectAtOnce) {
  // Sets the format and confirms for 706 only; the && keeps the assignment from running for
  // another command.
  SettingsDialogHook.Set([](uint16_t c) { return c == 706 && (InstallationRecord().InsTypMasky = 3, true); });
  ASSERT_TRUE(SettingsCommand(706));
  // Format 3 has no thousands separator and two decimals after a comma. The bracketed text checked
  // next must hold the same picture, so the menu shows the new format without a restart.
  EXPECT_EQ(common::AmountPrintPicture(), "############,##");
  EXPECT_NE(SettingValueText(std::string(50, ' '), 706).find("[############,##]"), std::string::npos);
  EditSettingHook.Set(
      [](const TSettingEdit& e) { return e.command == 564 && (InstallationRecord().PocetMistMnozstvi = 3, true); });
  ASSERT_TRUE(SettingsCommand(564));
  // With three decimals set, a quantity ten characters wide must get the same picture as an
  // explicit request for ten and three.
  EXPECT_EQ(common::QuantityPictureWidth(10), common::NumberPicture(10, 3));
  // The pictures are kept outside the installation record, so resetting the record alone would
  // leave format 3 for later tests.
  common::ResetAmountPictureSettings();
}

TEST_F(SettingsCommandsTest, PageLengthEditorKeepsToFiftyFiveToNinetyNineAndApplies) {
  TSettingEdit seen;
  EditSettingHook.Set([&](const TSettingEdit& e) { return seen = e, true; });
  ASSERT_TRUE(PrinterSettingsCommand(501));
  EXPECT_EQ(seen.offset, offsetof(TInstallationRecord, DelkaStranyTisku));
  EXPECT_EQ(seen.min, 55);
  EXPECT_EQ(seen.max, 99);
  EXPECT_EQ(applies, 1);
  // A number that is not a printer command is refused, which lets the caller pass it on.
  EXPECT_FALSE(PrinterSettingsCommand(504));
}

}  // namespace
}  // namespace orb::shell

namespace orb::shell::test {
namespace {

// Works with a real access file holding one user, code "12". SetUp moves into the temporary folder
// and TearDown goes back in the reverse order: the station file is closed first, then the old
// folder is restored, and the base class cleans up last.
class ChangeUserTest : public TUsersTest {
 protected:
  void SetUp() override {
    TUsersTest::SetUp();
    // The user-environment file is named from the current folder.
    oldCwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    ResetInstallationState();
    // The size has to be known before the table is allocated on the next line.
    SetRightsTableSize(kMenuCommands);
    AllocRightsTable();
    TAccessUser u{};
    u.Code = "12";
    u.Name = "Novák"_kam;
    u.Version = kAccessUserVersion;
    // Brings the fields into their stored form before the record is written, because
    // AddRecordWithKeys takes the raw bytes as they are.
    NormaliseAccessUser(u);
    OpenAccessFile();
    ASSERT_TRUE(recfile::AddRecordWithKeys(AccessFileState().AccessFile, reinterpret_cast<const uint8_t*>(&u)));
    CloseAccessFile();
  }
  void TearDown() override {
    LoginDialogHook.Reset();
    recfile::CloseStationDiskFile();
    std::filesystem::current_path(oldCwd);
    TUsersTest::TearDown();
  }
  std::filesystem::path oldCwd;
  // Sets what the login dialog will receive. The text is captured by value, because the hook is
  // called after this function has returned.
  void Type(std::string text) {
    LoginDialogHook.Set([text](std::string& typed) { return typed = text, true; });
  }
};

TEST_F(ChangeUserTest, NamedUserBecomesTheIssuerAndAWrongCodeChangesNothing) {
  InstallationRecord().Vystavil = "Svoboda";
  // No user has this code. The command counts as served all the same, so only the unchanged issuer
  // and the warning tell that the login failed.
  Type("99");
  EXPECT_TRUE(SettingsCommand(759));
  EXPECT_EQ(InstallationRecord().Vystavil.str(), "Svoboda");
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("Zadané heslo nebylo v souboru oprávnění nalezeno !"), std::string::npos);
  Type("12");
  EXPECT_TRUE(SettingsCommand(759));
  EXPECT_EQ(KamenickyToUtf8(common::TrimText(InstallationRecord().Vystavil.view())), "Novák");
}

// A new work-file folder takes the selection file with it; the user's
// environment file, open beside it, stays open.
TEST_F(ChangeUserTest, NewWorkFileFolderMovesOnlyTheSelectionFile) {
  recfile::SelectionFileHook.Set(GetSelectionFileName);
  // Puts the real publishing function behind the hook, so that the new folder reaches the code
  // that names the selection file. A counting stub would leave the old name in use.
  ApplyInstallationRecordHook.Set(PublishInstallationSettings);
  recfile::OpenStationDiskFile();
  recfile::OpenSelectionFile();
  ASSERT_TRUE(recfile::UserEnvState.UserEnvironmentOpen);
  EditSettingHook.Set([](const TSettingEdit& e) {
    EXPECT_EQ(e.offset, OFS(InsPathTmp));
    // Looked at in the middle of the edit: the selection file must already be closed while the
    // folder changes, and it is opened again under the new one after the edit.
    EXPECT_FALSE(recfile::SelectionState.SelectionOpen);
    InstallationRecord().InsPathTmp = "\\TMP2";
    return true;
  });
  EXPECT_TRUE(SettingsCommand(743));
  EXPECT_TRUE(recfile::UserEnvState.UserEnvironmentOpen);
  ASSERT_TRUE(recfile::SelectionState.SelectionOpen);
  EXPECT_NE(recfile::SelectionState.Selection->Name.find("TMP2"), std::string::npos)
      << recfile::SelectionState.Selection->Name;
  // Closed while the hook that names the file is still set; the hooks go afterwards.
  recfile::CloseSelectionFile();
  recfile::SelectionFileHook.Reset();
  ApplyInstallationRecordHook.Reset();
  EditSettingHook.Reset();
}

}  // namespace
}  // namespace orb::shell::test

namespace orb::shell::test {
namespace {

class EntryLineEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetHaltThrows(true);
    ResetProgramHooks();
    ResetInstallationState();
    platform::InitConsole(&console, 80, 25);
    ui::ResetWindows();
    ui::ResetEntryState();
    ui::ResetPictureState();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
  }
  void TearDown() override {
    ui::ResetWindows();
    ui::ResetEntryState();
    ui::ResetPictureState();
    platform::ResetConsole();
    ResetProgramHooks();
  }
  // Feeds the editor a fixed list of keys. The lambda owns its copy and its position, so the list
  // may be a temporary. When the keys run out it throws, so an editor that wants one key more than
  // expected fails the test instead of waiting forever.
  void Script(std::vector<uint16_t> keys) {
    ui::EntryState().keyReader = [keys, i = size_t(0)]() mutable -> uint16_t {
      if (i >= keys.size()) throw ProgramHalt{platform::kKeyScriptRanOut};
      return keys[i++];
    };
  }
  static std::vector<uint16_t> Typed(std::string_view text, uint16_t last) {
    std::vector<uint16_t> k;
    // Goes through uint8_t so that a character above 127 does not become a negative number and
    // then a wrong key word.
    for (char c : text) k.push_back(uint8_t(c));
    k.push_back(last);
    return k;
  }
  platform::THeadlessConsole console{80, 25};
};

TEST_F(EntryLineEditorTest, WordAndTextFieldsAreEditedInTheRecordAndEscKeepsThem) {
  const TSettingEdit word = MonitorWaitEdit(514);
  InstallationRecord().DobaCekaniMonitor = 5;
  // The digits replace the old value and are not added to it: from 5, typing 120 gives 120 and not
  // 5120.
  Script(Typed("120", platform::kKeyEnter));
  ASSERT_TRUE(EntryLineEditor(word));
  EXPECT_EQ(uint16_t(InstallationRecord().DobaCekaniMonitor), 120);
  Script({platform::kKeyEsc});
  EXPECT_FALSE(EntryLineEditor(word));
  EXPECT_EQ(uint16_t(InstallationRecord().DobaCekaniMonitor), 120);

  TSettingEdit text;
  text.command = 623;
  text.kind = sekText;
  text.offset = offsetof(TInstallationRecord, FnDelimit);
  text.length = 12;
  // The picture of twelve '!' turns letters into capitals, which is why "data.txt" comes back as
  // "DATA.TXT". Those are eight characters in a field of twelve, so the result is trimmed before
  // the comparison.
  text.picture = std::string(12, '!');
  Script(Typed("data.txt", platform::kKeyEnter));
  ASSERT_TRUE(EntryLineEditor(text));
  EXPECT_EQ(common::TrimText(InstallationRecord().FnDelimit.view()), "DATA.TXT");
}

// The last closed period is stored as a closing month (14 by default): its
// dialog takes it, so that the stored value can be confirmed as it stands.
TEST_F(EntryLineEditorTest, TheLastClosedPeriodDialogTakesTheClosingMonths) {
  ui::InitColorSchemes();
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.emplace_back(t); });
  InstallationRecord().PoslUzaObdobi = "14-26";
  // Closing months are switched off for the program as a whole. The dialog has to allow month 14
  // for its own run only, and the last check of the test sees that the setting is off again
  // afterwards.
  common::PeriodSettings.closingMonths = false;
  Script({platform::kKeyCtrlEnter});
  ASSERT_TRUE(SettingsCommand(782));
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_EQ(InstallationRecord().PoslUzaObdobi.str(), "14-26");
  EXPECT_FALSE(common::PeriodSettings.closingMonths);
}

}  // namespace
}  // namespace orb::shell::test

// ---- The signal sample and the screen-mode check ----------------------------

#include "shell/main/main_loop.h"
#include "shell/main/menu_tree.h"
#include "ui/kit/text_modes.h"

namespace orb::shell {
namespace {

// A console that notes the speaker's tone while the program waits.
class TListeningConsole : public platform::THeadlessConsole {
 public:
  void SleepMs(uint32_t ms) override {
    // The tone is read when the wait begins, while it should be sounding; after the command the
    // speaker is silent and there would be nothing left to see.
    heard.push_back({platform::SpeakerFrequency(), ms});
    THeadlessConsole::SleepMs(ms);
  }
  std::vector<std::pair<uint16_t, uint32_t>> heard;
};

TEST_F(SettingsCommandsTest, SignalSampleSoundsTheSettingsToneForItsLength) {
  TListeningConsole console;
  platform::InitConsole(&console, 80, 25);
  InstallationRecord().VyskaT = 1250;
  InstallationRecord().DelkaT = 40;
  EXPECT_TRUE(SettingsCommand(766));
  ASSERT_EQ(console.heard.size(), 1u);
  // One wait only, with 1250 as the tone and 40 milliseconds as the length, both taken from the
  // record.
  EXPECT_EQ(console.heard[0], (std::pair<uint16_t, uint32_t>{1250, 40}));
  EXPECT_EQ(platform::SpeakerFrequency(), 0);  // silent again
  EXPECT_EQ(saves, 0);
  // The console is a local variable, so it must be detached before it is destroyed at the end of
  // the test.
  platform::ResetConsole();
}

// After the resolution dialog changed the mode the main screen is shown in
// it and the user is asked whether it suits; "no" goes back to mode 1. A
// dialog that kept the mode asks nothing.
TEST_F(SettingsCommandsTest, NewResolutionIsConfirmedOnTheScreen) {
  ui::testing::THeadlessScreen screen;
  ui::ResetTextModes();
  ResetMenuTree();
  ResetMainLoop();
  uint8_t chosen = 2;  // 30x80
  // Plays the resolution dialog by storing the mode held in the variable above, read by reference,
  // so later steps can choose another mode without a new hook.
  SettingsDialogHook.Set([&](uint16_t c) {
    if (c != 518) return false;
    InstallationRecord().InsVideoMode = chosen;
    return true;
  });
  InstallationRecord().InsVideoMode = 1;
  ScriptAnswers({true});
  EXPECT_TRUE(SettingsCommand(518));
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_NE(PlainMessageText(AskedQuestions()[0]).find("Je nastavené zobrazení vyhovující ?"), std::string::npos);
  EXPECT_EQ(InstallationRecord().InsVideoMode, 2);
  EXPECT_EQ(platform::ScreenRows(), 30);

  EXPECT_TRUE(SettingsCommand(518));  // the same mode again: no question
  EXPECT_EQ(AskedQuestions().size(), 1u);

  // The answer "no" must undo both the stored mode and the screen: from mode 2 through 4 it ends
  // in mode 1 with 80 columns, not in the mode 2 accepted earlier.
  chosen = 4;  // 25x94
  ScriptAnswers({false});
  EXPECT_TRUE(SettingsCommand(518));
  // The list of questions keeps growing over the whole test, so 2 here means one new question for
  // this command.
  EXPECT_EQ(AskedQuestions().size(), 2u);
  EXPECT_EQ(InstallationRecord().InsVideoMode, 1);
  EXPECT_EQ(ui::CurrentTextMode(), 1);
  EXPECT_EQ(platform::ScreenColumns(), 80);
  ResetMenuTree();
  ResetMainLoop();
}

}  // namespace
}  // namespace orb::shell
