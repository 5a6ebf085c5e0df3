// The external linking files of the period folder: the own data and dBASE
// files, AGRO text and DAXO record files reaching the month's linking file
// with their sums in the protocol, the masks of the periods 13 and 14, and
// malformed files skipped without harm.
#include "closing/core/external_link_files.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/tool_run.h"
#include "closing/core/document_transfer.h"
#include "ledger/core/link_files.h"
#include "ledger/link_fixture.h"
#include "print/core/report_output.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/dates.h"
#include "ui/entry/progress.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"

namespace orb::closing {
namespace {

using ledger::TLinkRecord;
using ::testing::HasSubstr;

// The tests put real files into the period folder, run the import and then check two results: the
// protocol lines and the records appended to the month's linking file, which stays open from SetUp
// to TearDown.
class ExternalLinkFilesTest : public ledger::test::TLinkTest {
 protected:
  void SetUp() override {
    TLinkTest::SetUp();
    ui::ResetWindows();
    ui::ResetProgressState();
    ui::InitColorSchemes();
    ResetProcessingRun();
    ASSERT_TRUE(shell::CreateDirectoryPath(shell::GetPeriodDataFolder()));
    // The native form of the path is kept for the standard streams. It belongs to the period
    // current at this moment, so a test that changes the period has to work it out again.
    folder = shell::NativePath(shell::GetPeriodDataFolder());
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(ledger::LinkFiles().File, ledger::lfPeriod));
  }
  void TearDown() override {
    ledger::CloseLinkFile(ledger::LinkFiles().File);
    print::ResetReportOutput();
    ResetProcessingRun();
    ui::ResetWindows();
    ui::ResetProgressState();
    TLinkTest::TearDown();
  }
  // The step run into a protocol file; its lines.
  std::vector<std::string> Run() {
    print::ReportOutput().ReportFileName = dir.path() + "/PROTOKOL.TXT";
    // False is the good result here, the opposite of the import on the next line, which reports
    // success with true.
    EXPECT_FALSE(print::OpenReportOutput(print::EmptyProcedure));
    EXPECT_TRUE(ImportExternalLinkFiles());
    // The protocol is closed before it is read back, so that the lines still held by the output
    // are in the file.
    print::CloseReportOutput();
    std::vector<std::string> lines;
    std::ifstream in(dir.path() + "/PROTOKOL.TXT", std::ios::binary);
    for (std::string l; std::getline(in, l);) {
      // getline leaves the carriage return of a CRLF line end in place; it is removed so that
      // whole lines can be compared.
      if (!l.empty() && l.back() == '\r') l.pop_back();
      print::StripPrintCodes(l);
      lines.push_back(PlainMessageText(l));
    }
    return lines;
  }
  std::vector<TLinkRecord> Appended() {
    std::vector<TLinkRecord> out;
    recfile::TRecordFile* f = ledger::LinkFiles().File;
    // Slot 0 holds no posting, though the file size counts it: with six postings the size is 7 and
    // the loop reads records 1 to 6.
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      TLinkRecord r;
      if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), n)) out.push_back(r);
    }
    // Clears the status a failed read may have left, so that it does not carry over into later
    // engine calls.
    recfile::ResetEngineStatus();
    return out;
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the line ends and lengths exactly as given. The temporary stream is closed
    // at the end of the statement, so the file is complete when the method returns.
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
  }
  // An own linking data file written by the engine, as the year end writes
  // its closing files.
  void WriteOwnData(std::vector<TLinkRecord> records) {
    // Uses a handle of its own, apart from the open linking file of the month, and closes it so
    // that the import finds a finished file. In period 03-24 the file is SP_V0324.DAT.
    recfile::PRecordFile f = nullptr;
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(f, ledger::lfClosingResult));
    for (TLinkRecord& r : records) ASSERT_TRUE(ledger::AppendLinkRecord(f, r));
    ledger::CloseLinkFile(f);
  }
  std::string folder;
  ui::testing::THeadlessScreen screen;
};

TLinkRecord Posting(std::string_view account, std::string_view counter, double md, double dal) {
  // The shared helper takes only the debit amount; the credit amount is set afterwards, which
  // allows one-sided postings such as 0 and 100.
  TLinkRecord r = ledger::test::Posting(account, counter, md);
  r.DAL = dal;
  return r;
}

// A DAXO record file: the information record in slot 0, then 109-byte slots.
struct TDaxo {
  std::string bytes = std::string(109, '\0');
  TDaxo() {
    const int32_t length = 109;
    // The information record carries the slot length, 109, as a four-byte integer at offset 12;
    // the rest of slot 0 stays zero.
    std::memcpy(&bytes[12], &length, 4);
  }
  // Writes a length byte and then at most width characters, so a field takes width + 1 bytes: the
  // account at 87 with width 6 ends at 93 and the next one starts at 94. forcedLength stores a
  // false length without adding characters, which the malformed-file test uses.
  static void Str(std::string& slot, size_t at, std::string_view text, size_t width, int forcedLength = -1) {
    slot[at] = char(forcedLength >= 0 ? forcedLength : int(std::min(width, text.size())));
    std::memcpy(&slot[at + 1], text.data(), std::min(width, text.size()));
  }
  // Kind 0 posts the amount on the debit side and kind 1 on the credit side. The fields end
  // exactly with the slot, since the amount at 101 takes 8 bytes and 101 + 8 = 109.
  void Add(uint8_t kind, std::string_view account, std::string_view counter, double amount,
           int forcedAccountLength = -1) {
    std::string slot(109, '\0');
    slot[4] = char(kind);
    // This field and the next are joined by the reader: "1" and "20" are expected as "  120" in
    // STREDISKO.
    Str(slot, 5, "1", 2);
    Str(slot, 8, "20", 3);
    Str(slot, 43, "77", 6);
    Str(slot, 50, "2024005", 10);
    // The date is stored as a two-byte short date at 61, directly before the text at 63.
    const uint16_t date = uint16_t(common::DayNumberToShortDate(common::DMYToDate(15, 3, 2024)));
    std::memcpy(&slot[61], &date, 2);
    Str(slot, 63, "MATERIAL", 15);
    const double quantity = 2.5;
    std::memcpy(&slot[79], &quantity, 8);
    Str(slot, 87, account, 6, forcedAccountLength);
    Str(slot, 94, counter, 6);
    std::memcpy(&slot[101], &amount, 8);
    bytes += slot;
  }
};

// An AGRO line of 88 characters and its line end.
std::string AgroLine(std::string_view account, std::string_view counter, std::string_view md, std::string_view dal) {
  // The fields lie at fixed columns, and each replacement has to be as long as the part it
  // replaces; an account shorter than six characters would shift the columns behind it. The
  // amounts have 13 columns each, from 62 and from 75.
  std::string l(88, ' ');
  l.replace(0, 5, "   12");
  l.replace(5, 6, account);
  l.replace(11, 6, counter);
  l.replace(28, 6, "  4711");
  // Day, month and two-digit year: 150324 is read as 15 March 2024.
  l.replace(34, 6, "150324");
  l.replace(40, 6, "   301");
  l.replace(62, md.size(), md);
  l.replace(75, dal.size(), dal);
  return l + "\r\n";
}

TEST_F(ExternalLinkFilesTest, EveryKindReachesTheLinkingFileWithItsSumsInTheProtocol) {
  // A pair of mirrored postings, 100 debit and 100 credit, so that this file balances with a
  // difference of 0,00.
  WriteOwnData({Posting("311000", "601000", 100, 0), Posting("601000", "311000", 0, 100)});
  // The own dBASE layout, written by python3-dbf.
  const std::string script =
      "import dbf, datetime, sys\n"
      "t = dbf.Table(sys.argv[1], 'OBDOBI C(5); SUAU_R C(6); SUAU_S C(6); MD N(13,2); DAL N(13,2); CM_KOD C(3); "
      "CM_KURZ N(13,8); CM_MADATI N(13,2); CM_DAL N(13,2); DOKLAD N(6,0); FAKTURA N(10,0); VARSYMBOL N(10,0); "
      "ICO C(8); DATUM D; DATUM_VYST D; DENSPLAT D; ZAKAZKA N(4,0); STROJ N(4,0); VYKON N(4,0); POZEMEK N(5,0); "
      "STREDISKO N(5,0); OJ2 N(6,0); KUSY N(13,2); MNOZSTVI N(13,2); TYP C(3); SKLAD N(5,0); POHYB N(2,0); "
      "TECHNOL C(15); TEXT C(50)', dbf_type='db3', codepage='cp852')\n"
      "t.open(dbf.READ_WRITE)\n"
      "t.append(('24-03', '501000', '321000', 50, 0, '', 0, 0, 0, 12, 2024001, 0, '12345678', "
      "datetime.date(2024, 3, 15), datetime.date(2024, 3, 10), datetime.date(2024, 3, 25), 0, 0, 0, 0, 0, 0, 0, 0, "
      "'DB+', 0, 0, '', 'prijem'))\n"
      "t.close()\n";
  const orb::testing::TToolResult py =
      orb::testing::RunTool({"/usr/bin/python3", "-c", script, folder + "/SP_D0324.DBF"}, "");
  // A missing interpreter is told apart from a script that fails; in the second case the script's
  // error output is shown.
  ASSERT_TRUE(py.started) << "/usr/bin/python3 is missing";
  ASSERT_EQ(py.status, 0) << py.err;
  // AGRO: the first line is skipped; one record posts 20.00 on its debit side
  // only, so the file does not balance.
  WriteFile("B0000001.TXT", std::string(88, 'H') + "\r\n" + AgroLine("501000", "211000", "20.00", "0"));
  TDaxo daxo;
  daxo.Add(0, "518000", "321000", 30);
  daxo.Add(1, "321000", "518000", 30);
  WriteFile("E1234560.C01", daxo.bytes);

  const std::vector<std::string> protocol = Run();
  const std::string text = ::testing::PrintToString(protocol);
  // Finds a protocol line by its beginning. When there is none it returns an empty string, so the
  // comparison fails with the whole protocol printed.
  const auto line = [&protocol](std::string_view start) {
    for (const std::string& l : protocol)
      if (l.rfind(start, 0) == 0) return l;
    return std::string();
  };
  EXPECT_THAT(text, HasSubstr("[Spojovací soubory]"));
  EXPECT_THAT(text, HasSubstr("   [Název       ]             ΣMD            ΣDAL          Rozdíl"));
  EXPECT_EQ(line("   [SP_V0324.DAT]"), "   [SP_V0324.DAT]          100,00          100,00            0,00") << text;
  EXPECT_EQ(line("   [SP_D0324.DBF]"), "   [SP_D0324.DBF]           50,00            0,00           50,00 [!]") << text;
  EXPECT_EQ(line("   [B0000001.TXT]"), "   [B0000001.TXT]           20,00            0,00           20,00 [!]") << text;
  EXPECT_EQ(line("   [E1234560.C01]"), "   [E1234560.C01]           30,00           30,00            0,00") << text;
  // The import itself succeeds, as Run checks; the two files whose debit and credit differ, 50 and
  // 20 against 0, get [!] and raise this flag.
  EXPECT_TRUE(ProcessingRun().ProcessingErrors);

  const std::vector<TLinkRecord> records = Appended();
  // Two own postings, one dBASE record, one AGRO line and two DAXO slots make 6. The test stops
  // here on another count, because the indexes up to 5 are read below.
  ASSERT_EQ(records.size(), 6u);
  // In processing order: own data, own dBASE, AGRO, DAXO.
  EXPECT_EQ(std::string(records[2].SUAU_R, 6), "501000");
  EXPECT_EQ(std::string(records[2].TYP, 3), "DB+");
  EXPECT_EQ(records[2].ICO.str(), "12345678");
  EXPECT_EQ(int32_t(records[2].DATUM), common::DMYToDate(15, 3, 2024));
  EXPECT_EQ(std::string(records[3].TYP, 3), "AGR");
  EXPECT_EQ(std::string(records[3].STREDISKO, 5), "   12");
  EXPECT_EQ(std::string(records[3].FAKTURA, 10), "      4711");
  EXPECT_EQ(int32_t(records[3].DATUM), common::DMYToDate(15, 3, 2024));
  EXPECT_EQ(std::string(records[4].TYP, 1), "E");
  // The third character of TYP follows the slot's kind: "+" for kind 0 and "-" for kind 1, while
  // the first is the letter of the file name.
  EXPECT_EQ(std::string(records[4].TYP + 2, 1), "+");
  EXPECT_EQ(std::string(records[5].TYP + 2, 1), "-");
  EXPECT_EQ(std::string(records[4].STREDISKO, 5), "  120");
  EXPECT_EQ(std::string(records[4].DOKLAD, 6), "    77");
  EXPECT_DOUBLE_EQ(records[5].DAL.ToDouble(), 30);
  EXPECT_DOUBLE_EQ(records[4].MNOZSTVI.ToDouble(), 2.5);
  // The files stay as they were: read, never written.
  std::error_code ec;
  // With an error code, file_size returns the largest value on failure, so a file that has
  // vanished fails the comparison too.
  EXPECT_EQ(std::filesystem::file_size(folder + "/E1234560.C01", ec), daxo.bytes.size());
}

TEST_F(ExternalLinkFilesTest, Periods13And14TakeOnlyTheOwnDataFilesAndNoFileSaysSo) {
  std::vector<std::string> protocol = Run();
  EXPECT_THAT(::testing::PrintToString(protocol), HasSubstr(" = nenalezeny ..."));
  WriteFile("B0000001.TXT", std::string(88, 'H') + "\r\n" + AgroLine("501000", "211000", "20.00", "0"));
  SetPeriod("13-24");
  ASSERT_TRUE(shell::CreateDirectoryPath(shell::GetPeriodDataFolder()));
  // The folder of 13-24 is another one than that of SetUp, so the AGRO file is written again
  // there; otherwise its absence from the list would prove nothing about the mask.
  folder = shell::NativePath(shell::GetPeriodDataFolder());
  WriteFile("B0000001.TXT", std::string(88, 'H') + "\r\n" + AgroLine("501000", "211000", "20.00", "0"));
  WriteOwnData({Posting("431000", "710000", 5, 0)});
  const std::vector<TExternalFile> files = FindExternalLinkFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].kind, efOwnData);
}

TEST_F(ExternalLinkFilesTest, APeriodFolderThatCannotBeEnteredIsAFileErrorOfTheStep) {
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.emplace_back(t); });
  // The folder disappears after SetUp has opened the linking file. The run is still expected to
  // return true: the error shows as one warning, and no record is appended.
  std::filesystem::remove_all(folder);
  const std::vector<std::string> protocol = Run();
  // The hook refers to the local vector, so it is taken back before that goes out of scope.
  WarningHook.Reset();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(PlainMessageText(warnings[0]), HasSubstr(" Externí data "));
  EXPECT_TRUE(Appended().empty());
}

TEST_F(ExternalLinkFilesTest, MalformedFilesAreSkippedWithAProtocolLine) {
  // A DAXO string longer than its field is cut to the field; an amount that
  // is not a number, a short last slot and an unreadable AGRO amount leave
  // their records out.
  TDaxo daxo;
  // The length byte claims 200 characters in a field of 6. The reader has to cut it to 6, so the
  // account is still 518000 and this is the one record that survives.
  daxo.Add(0, "518000", "321000", 10, 200);
  daxo.Add(0, "518000", "321000", std::numeric_limits<double>::quiet_NaN());
  // Fifty bytes are less than a slot of 109, so the file ends in the middle of a record.
  daxo.bytes += std::string(50, '\0');
  WriteFile("M1234567.C02", daxo.bytes);
  // The heading line is not counted: the line with "1x.5" is reported as record 1 and the one with
  // the account "50A000" as record 2.
  WriteFile("B0000002.TXT", std::string(88, 'H') + "\r\n" + AgroLine("501000", "211000", "1x.5", "0") +
                                AgroLine("50A000", "211000", "3", "0"));
  // The name fits an own data file, but the contents do not give the expected record length, so
  // the whole file is passed over.
  WriteFile("SP_X0324.DAT", std::string(300, '\x01'));
  const std::vector<std::string> protocol = Run();
  const std::string text = ::testing::PrintToString(protocol);
  EXPECT_THAT(text, HasSubstr("      Chyba v zadání čísla, věta : [1], soubor : [B0000002.TXT]"));
  EXPECT_THAT(text, HasSubstr("věta [2] souboru [B0000002.TXT] vynechána"));
  EXPECT_THAT(text, HasSubstr("věta [2] souboru [M1234567.C02] vynechána"));
  EXPECT_THAT(text, HasSubstr("soubor [SP_X0324.DAT] nemá očekávanou délku věty"));
  const std::vector<TLinkRecord> records = Appended();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(std::string(records[0].SUAU_R, 6), "518000");
}

// Random damage to a DAXO file never crashes the reader, and whatever it
// appends has an account of digits and amounts that are numbers.
TEST_F(ExternalLinkFilesTest, MutatedDaxoFilesAreReadSafely) {
  TDaxo daxo;
  for (int i = 0; i < 6; ++i) daxo.Add(uint8_t(i % 2), "518000", "321000", 10.0 * i);
  // A fixed seed gives the same damage in every run, so a failure can be repeated.
  std::mt19937 random(20261227);
  for (int round = 0; round < 200; ++round) {
    std::string bytes = daxo.bytes;
    const int changes = 1 + int(random() % 12);
    for (int c = 0; c < changes; ++c) bytes[random() % bytes.size()] = char(random() % 256);
    // Every seventh round also cuts the file to a random shorter length, possibly 0, which reaches
    // the information record as well as the slots.
    if (round % 7 == 0) bytes.resize(random() % bytes.size());
    const TExternalFile f{"E0000000.C03", folder + "/E0000000.C03", efDaxo};
    std::ofstream(f.path, std::ios::binary | std::ios::trunc) << bytes;
    TExternalFileSums sums;
    // The reader is called directly, without the folder search and the protocol. The records of
    // all rounds gather in the one linking file and are checked after the loop.
    ReadDaxoFile(f, sums);
  }
  for (const TLinkRecord& r : Appended()) {
    const std::string account(r.SUAU_R, 6);
    // All six characters have to be digits; a blank or a zero byte in the account would fail as
    // well.
    EXPECT_EQ(account.find_first_not_of("0123456789"), std::string::npos) << account;
    EXPECT_TRUE(std::isfinite(r.MD.ToDouble()) && std::isfinite(r.DAL.ToDouble()));
  }
}

TEST_F(ExternalLinkFilesTest, DaxoClassesFollowTheNameOfTheFile) {
  // The first letter alone does not settle the class: SK123450 gives 0 and ST123450 gives 1,
  // Z1234510 gives 0 and Z1234520 gives 1, and E1234560 gives 0 but E1234561 gives 2.
  const struct {
    const char* name;
    int reading;
  } cases[] = {{"E1234560.C01", 0}, {"M1234567.C01", 0}, {"SK123450.C01", 0}, {"ST123450.C01", 1}, {"Z1234510.C01", 0},
               {"Z1234520.C01", 1}, {"F1234567.C01", 0}, {"X1234567.C01", 2}, {"E1234561.C01", 2}};
  for (const auto& c : cases) EXPECT_EQ(DaxoFileClass(c.name), c.reading) << c.name;
}

}  // namespace
}  // namespace orb::closing
