// The code-list family on the machines list: the stored record, the file of
// the current year with the import from the previous one, the name lookup,
// the validation of a machine field, STROJ.DBF read by python3-dbfread and
// imported back, and the list on the screen (both orders, a new machine,
// the print).
#include <cstring>
#include <map>
#include <sstream>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "codelists/screens/machines_screen.h"
#include "codelists_fixture.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "ui/lists/code_lookup.h"
#include "common/report_hooks.h"

namespace orb::codelists::test {
namespace {

// Exercises the machines list from the stored record up to the browse screen, working on real
// record files in the fixture's folder. Machine builds a record and normalises it, Add stores it
// with its keys in the open list, and InKeyOrder reads the file back through either index for
// comparison. Prompts, reports and screens are observed through hooks, and dialogs are fed from a
// key queue. Hooks, answers and keys therefore have to be in place before the call that uses them,
// because the tested call runs its whole dialog before it returns.
TMachineRecord Machine(std::string_view number, std::string_view name, std::string_view centre = "",
                       std::string_view performance = "") {
  TMachineRecord r{};
  r.CisStroj = number;
  r.NazStroj = name;
  r.CisStred = centre;
  r.CisVykon = performance;
  NormalizeMachineRecord(r);
  return r;
}

// Clearing the position makes the walk start at the first key of the given index. The loop ends on
// a read that fails, so the engine status is reset before returning and the end of the index is
// not left behind as an error for the next call.
std::vector<TMachineRecord> InKeyOrder(recfile::TRecordFile* f, int index) {
  std::vector<TMachineRecord> out;
  recfile::ClearKeyPosition(f, index);
  TMachineRecord r{};
  int32_t n = 0;
  std::string key;
  while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), index, n, key)) out.push_back(r);
  recfile::ResetEngineStatus();
  return out;
}

class MachinesTest : public TCodeListTest {
 protected:
  // The list must be open, since its File is used directly. A failed ASSERT leaves only this
  // helper: the failure is recorded, but the calling test runs on.
  void Add(const TMachineRecord& r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(MachineList().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  // Call it before OpenMachineList, which picks the file by these settings. The period ends in the
  // year: "05-06" lies before 2007 and keeps the undivided file, while "01-07" is the first year
  // with a file of its own.
  void UseYearlyLists(std::string_view period) {
    shell::Naming().RocniPodnikoveCiselniky = true;
    shell::Naming().RocniPodnikoveCiselnikyOd = 2007;
    shell::Naming().UcetniObdobi = std::string(period);
  }
};

TEST_F(MachinesTest, RecordsAreStoredNormalisedInFullWidthWithTheirTwoKeys) {
  // Numbers lose their leading zeros and are right-aligned to four characters, so "0012" and "12"
  // both become "  12". An empty number is stored as "   0", not as blanks.
  struct {
    std::string_view number, stored;
  } numbers[] = {{"", "   0"}, {"12", "  12"}, {"0012", "  12"}, {"1234", "1234"}, {" 7 ", "   7"}};
  for (const auto& c : numbers) EXPECT_EQ(Machine(c.number, "Lis").CisStroj.str(), c.stored) << c.number;
  const TMachineRecord r = Machine("12", "Lis", "3", "");
  EXPECT_EQ(r.NazStroj.str(), "Lis" + std::string(17, ' '));
  EXPECT_EQ(r.CisStred.str(), "    3");
  EXPECT_EQ(r.CisVykon.str(), "   0");
  recfile::TKeyDescriptors keys{};
  DescribeMachineKeys(keys);
  // Descriptors are counted from 1, like the index numbers given to the key functions. The number
  // is unique; two machines may share a name.
  EXPECT_EQ(keys[1].length, 4);
  EXPECT_EQ(keys[1].duplicates, 0);
  EXPECT_EQ(keys[1].complete, 1);
  EXPECT_EQ(keys[2].length, 20);
  EXPECT_EQ(keys[2].duplicates, 1);
  EXPECT_EQ(keys[2].complete, 0);
  std::string key;
  // The key is the right-aligned number itself, which makes text order agree with numeric order: "
  // 2" sorts before "  10", whereas "2" would sort after "10".
  BuildMachineKey(key, reinterpret_cast<const uint8_t*>(&r), 1);
  EXPECT_EQ(key, "  12");
  // Machine rows: order 1 number first, order 2 the name first.
  EXPECT_EQ(FormatMachineListLine(Machine("1", "Lis"), 1), "     1   Lis" + std::string(17, ' '));
  EXPECT_EQ(FormatMachineListLine(Machine("1", "Lis"), 2), " Lis" + std::string(17, ' ') + "      1");

  // A record of a shorter stored layout is converted; a deleted one is not.
  uint8_t old[30] = {};
  // Only the first 30 bytes are copied. A field beyond them has to be filled in by the conversion,
  // with an empty performance coming out as "   0".
  std::memcpy(old, &r, 30);
  uint8_t converted[42];
  uint16_t length = 30;
  ASSERT_TRUE(ConvertMachineRecord(old, converted, length));
  EXPECT_EQ(reinterpret_cast<TMachineRecord*>(converted)->CisStroj.str(), "  12");
  EXPECT_EQ(reinterpret_cast<TMachineRecord*>(converted)->CisVykon.str(), "   0");
  // A non-zero first byte marks a deleted slot. The length is set again because the conversion may
  // have replaced it with the new one.
  old[0] = 1;
  length = 30;
  EXPECT_FALSE(ConvertMachineRecord(old, converted, length));
}

TEST_F(MachinesTest, StrojeOpensInTheWorkingFolderAndTheNameLookupUsesTheListBuffer) {
  EXPECT_EQ(GetMachineName("1"), std::string(20, ' '));  // closed: blanks
  OpenMachineList();
  ASSERT_TRUE(IsMachineListOpen());
  EXPECT_EQ(MachineList().File->Description, "Stroje");
  EXPECT_EQ(MachineList().File->CurrentKey, 2);
  EXPECT_EQ(MachineList().File->AccessArea, 435);
  Add(Machine("12", "Lis"));
  // The lookup reads into the list's shared Record, so whatever stood there before is overwritten.
  // Code that still needs that record must copy it first.
  EXPECT_EQ(GetMachineName("12"), "Lis" + std::string(17, ' '));
  EXPECT_EQ(MachineList().Record.NazStroj.str(), "Lis" + std::string(17, ' '));
  EXPECT_EQ(GetMachineName("99"), std::string(20, ' '));
  EXPECT_EQ(MachineList().Record.CisStroj.str(), "  99");  // the cleared record with the number
  CloseMachineList();
  EXPECT_TRUE(Has("STROJE.DAT"));
  EXPECT_FALSE(IsMachineListOpen());
}

// The import is offered while the list opens, and only when the year's own file is empty. The test
// goes through an undivided year, the first divided year, a reopening of the filled file, and a
// year whose offer is declined.
TEST_F(MachinesTest, AnEmptyYearlyFileOffersTheRecordsOfThePreviousYear) {
  // 2006 keeps the undivided file: two machines and a deleted one.
  UseYearlyLists("05-06");
  OpenMachineList();
  EXPECT_TRUE(questions.empty());
  Add(Machine("1", "Lis"));
  Add(Machine("2", "Bagr"));
  Add(Machine("3", "Pila"));
  // The record passed in supplies the key, here number 3 in index 1. The deletion leaves two live
  // machines, which is why the import must report 2 and not 3.
  TMachineRecord gone = Machine("3", "Pila");
  ASSERT_TRUE(recfile::DeleteRecordByKey(MachineList().File, reinterpret_cast<uint8_t*>(&gone), 1));
  CloseMachineList();

  // The first yearly year: STROJE07 is empty and offers the import.
  UseYearlyLists("01-07");
  OpenMachineList();
  EXPECT_EQ(shell::FileNamePart(MachineList().File->Name), "STROJE07");
  // ASSERT rather than EXPECT, because the next lines index questions[0].
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr("Stroje pro rok 2007"));
  EXPECT_THAT(questions[0], HasSubstr("Soubor dat pro rok [2007] je prázdný."));
  EXPECT_THAT(questions[0], HasSubstr("Chcete provést import dat z roku [2006]?"));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Hotovo, import proveden pro [2] záznamů."));
  std::vector<TMachineRecord> got = InKeyOrder(MachineList().File, 1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].NazStroj.str(), "Bagr" + std::string(16, ' '));
  // The previous year's file is also chosen by the period. If the import left the period changed,
  // later openings would go to the file of 2006.
  EXPECT_EQ(shell::Naming().UcetniObdobi, "01-07");  // the period is back
  CloseMachineList();

  // A file that holds records asks nothing; "no" leaves an empty file.
  questions.clear();
  OpenMachineList();
  CloseMachineList();
  EXPECT_TRUE(questions.empty());
  UseYearlyLists("03-08");
  // The question is asked inside OpenMachineList, so the answer has to be set before it.
  answer = false;
  OpenMachineList();
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(recfile::UsedRecordCount(MachineList().File), 0);
  CloseMachineList();
  // Declining the import still leaves a file for 2008, just without records.
  EXPECT_TRUE(Has("STROJE08.DAT"));
}

TEST_F(MachinesTest, TheFieldCheckAcceptsAnEmptyOptionalFieldAndOffersTheListForAMissingCode) {
  OpenMachineList();
  Add(Machine("5", "Lis"));
  std::vector<std::string> offered;
  // The answer 2 gives up the entry, so a missing code makes the check return false. Each offer is
  // collected, which lets the test tell a silent pass from one that asked.
  ui::ListOrNewCodeHook.Set([&](std::string_view t) {
    offered.push_back(PlainMessageText(t));
    return uint8_t(2);  // back
  });
  ui::TEntryField field;
  uint8_t code = 0;
  std::string message;
  field.flags = ui::effValueDiffers;  // typed anew
  field.text = "";
  EXPECT_TRUE(ValidateMachineCode(field, code, message));
  EXPECT_TRUE(offered.empty());
  field.text = "5";
  EXPECT_TRUE(ValidateMachineCode(field, code, message));
  field.text = "77";
  EXPECT_FALSE(ValidateMachineCode(field, code, message));
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_THAT(offered[0], HasSubstr("77"));
  // The checks against the company lists off and machines not in documents:
  // any text passes; machines in documents: looked up again.
  shell::InstallationRecord().ZakazKontrolyUctovani = 1;
  EXPECT_TRUE(ValidateMachineCode(field, code, message));
  shell::InstallationRecord().PovinyStroj = 1;
  EXPECT_FALSE(ValidateMachineCode(field, code, message));
  // The count goes from 1 to 2: the call with the checks switched off accepted "77" without
  // asking.
  EXPECT_EQ(offered.size(), 2u);
}

TEST_F(MachinesTest, AMissingCodeIsAddedInADialogThatKeepsTheTypedNumber) {
  using namespace platform;
  OpenMachineList();
  Add(Machine("5", "Lis"));
  ui::ListOrNewCodeHook.Set([](std::string_view) { return uint8_t(4); });  // a new record
  std::vector<std::string> shown;
  // The form state is shared by all record forms, so it is put back to its defaults before the
  // dialog runs.
  ui::RecordFormState = ui::TRecordFormState{};
  // The dialog runs inside ValidateMachineCode, so its keys are queued first. Only the name is
  // typed, because the number 77 is taken over from the field.
  Keys().Type("Pila");
  Keys().Key(KeyF(2));
  ui::TEntryField field;
  field.flags = ui::effValueDiffers;
  field.text = "77";
  uint8_t code = 0;
  std::string message;
  EXPECT_TRUE(ValidateMachineCode(field, code, message));
  EXPECT_EQ(common::TrimText(field.text), "77");
  EXPECT_EQ(GetMachineName("77"), "Pila" + std::string(16, ' '));
}

TEST_F(MachinesTest, StrojDbfHasItsFourFieldsAndComesBackThroughTheImport) {
  OpenMachineList();
  Add(Machine("12", "Lis na ovoce", "101", "7"));
  Add(Machine("3", "Traktor"_kam));
  ExportMachineDbf(MachineList().File);
  ASSERT_TRUE(Has("STROJ.DBF"));
  // A separate DBF reader checks the file, so a mistake made alike by the export and the import
  // cannot hide in the round trip.
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
       dir / "STROJ.DBF", "cp1250"},
      "");
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("F CISSTROJ N 4 0\nF NAZSTROJ C 20 0\nF CISSTRED N 5 0\nF CISVYKON N 4 0\n"));
  // The export follows the number order: 3 is record 0 and 12 is record 1, although 12 was added
  // first.
  EXPECT_THAT(r.out, HasSubstr("R 0 CISSTROJ 3\nR 0 NAZSTROJ Traktor\n"));
  EXPECT_THAT(r.out, HasSubstr("R 1 CISSTROJ 12\nR 1 NAZSTROJ Lis na ovoce\nR 1 CISSTRED 101\nR 1 CISVYKON 7\n"));
  for (int n = 0; n < 4; ++n) EXPECT_FALSE(MachineDbfFieldName(n).empty());
  // Field numbers run from 0 to 3; the first one past the end gives an empty name.
  EXPECT_EQ(MachineDbfFieldName(4), "");

  // Into an empty list: the same records.
  const std::vector<TMachineRecord> before = InKeyOrder(MachineList().File, 1);
  CloseMachineList();
  // The list is closed before its files are erased, and the next opening starts with an empty
  // file. Without this the comparison would see the old records again.
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "STROJE"));
  OpenMachineList();
  ImportMachineDbf(MachineList().File);
  const std::vector<TMachineRecord> after = InKeyOrder(MachineList().File, 1);
  ASSERT_EQ(after.size(), before.size());
  // Whole records are compared byte by byte, so the import must rebuild the complete image and not
  // just the visible text. The size check above keeps the index within both vectors.
  for (size_t i = 0; i < after.size(); ++i)
    EXPECT_EQ(std::memcmp(&after[i], &before[i], sizeof(TMachineRecord)), 0) << i;
}

TEST_F(MachinesTest, TheListShowsBothOrdersAddsAMachineInItsFormAndPrintsIt) {
  using namespace platform;
  OpenMachineList();
  Add(Machine("2", "Bagr"));
  Add(Machine("10", "Autojeřáb"_kam));
  std::vector<std::string> printed, viewed;
  // The replacement calls the header procedure itself, so the header lines reach the printed
  // vector, and returns true to let the print go on.
  ui::ListReportHooks.Open.Set([](std::string_view, recfile::TPlainProc header) {
    if (header) header();
    return true;
  });
  ui::ListReportHooks.View.Set([&](std::string_view name) { viewed.emplace_back(name); });
  common::WriteReportLineHook.Set([&](std::string_view t) { printed.push_back(KamenickyToUtf8(t)); });
  std::vector<std::string> screens;
  // Three pictures are expected: names before the first F7, numbers after it, and names again
  // after the second.
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  L(KeyF(7));  // the number order
  L(KeyF(7));  // back to names
  // The message line names the field the cursor is in.
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) {
    if (!t.empty()) hints.push_back(KamenickyToUtf8(t));
  });
  L(KeyF(3));
  Keys().Type("7").Key(kKeyEnter);
  Keys().Type("Lis").Key(kKeyEnter);
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);  // the next new record, left unchanged
  L(KeyF(9));
  L(kKeyEsc);
  // The whole session is scripted above; this call consumes the keys, and the last Esc ends the
  // list.
  RunMachineListCommand();
  ASSERT_GE(screens.size(), 3u);
  EXPECT_THAT(screens[0], HasSubstr(" Stroje "));
  EXPECT_THAT(screens[0], HasSubstr(" NÁZEV                 ČÍSLO"));
  EXPECT_THAT(screens[0], HasSubstr(" Autojeřáb                10"));
  EXPECT_THAT(screens[0], HasSubstr(" Bagr                      2"));
  // The number order stays on the machine the cursor was on.
  EXPECT_THAT(screens[1], HasSubstr(" ČÍSLO   NÁZEV"));
  EXPECT_THAT(screens[1], HasSubstr("    10   Autojeřáb"));
  EXPECT_THAT(screens[2], HasSubstr(" NÁZEV                 ČÍSLO"));
  EXPECT_THAT(screens[0], HasSubstr("Stroj :"));  // the form below the list
  ASSERT_GE(hints.size(), 2u);
  EXPECT_EQ(hints[0], "Číslo");
  EXPECT_EQ(hints[1], "Název");
  const std::vector<TMachineRecord> got = InKeyOrder(MachineList().File, 1);
  // In number order the machines are 2, 7 and 10, so the new one is got[1].
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[1].CisStroj.str(), "   7");
  EXPECT_EQ(got[1].NazStroj.str(), "Lis" + std::string(17, ' '));
  bool header = false, line = false;
  for (const std::string& l : printed) {
    header = header || l.find("* Stroj *") != std::string::npos;
    line = line || l.find("Lis") != std::string::npos;
  }
  EXPECT_TRUE(header) << ::testing::PrintToString(printed);
  EXPECT_TRUE(line) << ::testing::PrintToString(printed);
  ASSERT_EQ(viewed.size(), 1u);
  EXPECT_THAT(viewed[0], HasSubstr("STROJE"));
}

}  // namespace
}  // namespace orb::codelists::test
