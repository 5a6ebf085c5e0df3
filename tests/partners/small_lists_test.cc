// Workers, postal codes and plants: the stored images, the postal-code
// normaliser (left zero padding, "99999" for an empty code, unlike the
// partner fields that pad on the right), the conversion that drops a bad
// postal code, the name lookups, and PRACOVNI.DBF, PSC.DBF and ZAVOD.DBF
// read by python3-dbfread and imported back.
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "exchange/core/dbf_file.h"
#include "partners_fixture.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"

namespace orb::partners::test {
namespace {

class SmallListsTest : public TPartnersTest {};

TEST_F(SmallListsTest, NormalisedRecordsAreStoredAsTheLayoutSays) {
  TWorkerRecord w{};
  w.Cislo = "17";
  w.Nazev = "Novák, Jan"_kam;
  NormalizeWorkerRecord(w);
  EXPECT_EQ(Differences(Bytes(w), Image(33, {{5, Text("    17", 6)}, {12, Text(Pad("Novák, Jan"_kam, 20), 20)}})),
            std::vector<size_t>{});
  TPostalCodeRecord p{};
  p.Psc = "602 0";
  p.Obec = "Brno";
  NormalizePostalCodeRecord(p);
  EXPECT_EQ(Differences(Bytes(p), Image(41, {{4, Text("06020", 5)}, {10, Text(Pad("Brno", 30), 30)}})),
            std::vector<size_t>{});
  TPlantRecord z{};
  z.Nazev = "Hlavní závod"_kam;
  NormalizePlantRecord(z);
  EXPECT_EQ(Differences(Bytes(z), Image(38, {{4, Text(" 0", 2)}, {7, Text(Pad("Hlavní závod"_kam, 30), 30)}})),
            std::vector<size_t>{});
}

TEST_F(SmallListsTest, PostalCodesPadLeftWhileThePartnerFieldsPadRight) {
  struct Case {
    const char* typed;
    const char* list;     // the postal-code list
    const char* partner;  // a customer's or supplier's field
  };
  const Case cases[] = {
      {"1234", "01234", "12340"}, {"", "99999", "00000"}, {"12345", "12345", "12345"}, {"123 4", "01234", "12340"}};
  for (const Case& c : cases) {
    TPostalCodeRecord p{};
    p.Psc = c.typed;
    NormalizePostalCodeRecord(p);
    EXPECT_EQ(p.Psc.str(), c.list) << c.typed;
    EXPECT_EQ(codelists::NormalizePostalCode(c.typed), c.partner) << c.typed;
  }
  EXPECT_EQ(SpacedPostalCode("60200"), "602 00");
  TPostalCodeRecord p{};
  p.Psc = "60200";
  p.Obec = "Brno";
  NormalizePostalCodeRecord(p);
  EXPECT_EQ(PostalCodeListRow(p, 1), " 602 00 " + Pad("Brno", 30));
  EXPECT_EQ(PostalCodeListRow(p, 2), " " + Pad("Brno", 30) + " 602 00");
}

TEST_F(SmallListsTest, ConversionDropsPostalCodesThatAreNotFiveLong) {
  TPostalCodeRecord good{}, bad{};
  good.Psc = "11000";
  good.Obec = "Praha";
  bad.Psc = "110";
  const uint8_t* images[2] = {reinterpret_cast<const uint8_t*>(&good), reinterpret_cast<const uint8_t*>(&bad)};
  TPostalCodeRecord out{};
  uint16_t length = 30;
  EXPECT_TRUE(ConvertPostalCodeRecord(images[0], reinterpret_cast<uint8_t*>(&out), length));
  EXPECT_EQ(length, 41);
  EXPECT_EQ(out.Obec.str(), Pad("Praha", 30).substr(0, 19) + std::string(11, ' '));
  length = 41;
  EXPECT_FALSE(ConvertPostalCodeRecord(images[1], reinterpret_cast<uint8_t*>(&out), length));
}

TEST_F(SmallListsTest, NamesOfMissingCodesAreBlanks) {
  OpenWorkerFile();
  OpenPlantFile();
  TWorkerRecord w{};
  w.Cislo = "5";
  w.Nazev = "Svoboda";
  NormalizeWorkerRecord(w);
  AddTo(WorkerList().File, w);
  TPlantRecord z{};
  z.Cislo = "3";
  z.Nazev = "Sever";
  NormalizePlantRecord(z);
  AddTo(PlantList().File, z);
  EXPECT_EQ(GetWorkerName("005"), Pad("Svoboda", 20));
  EXPECT_EQ(GetWorkerName("6"), std::string(20, ' '));
  EXPECT_EQ(GetPlantName("3"), Pad("Sever", 30));
  EXPECT_EQ(GetPlantName("4"), std::string(30, ' '));
}

TEST_F(SmallListsTest, PostalCodeCheckFindsTheTownOrPassesAnythingWhenNotRequired) {
  shell::InstallationRecord().PovinyPSC = 0;
  ui::TEntryField f = codelists::test::Typed("12345");
  uint8_t code = 0;
  std::string message;
  EXPECT_TRUE(PickPostalCode(f, code, message));
  EXPECT_FALSE(IsPostalCodeFileOpen());
  // Required: a typed code of four digits finds the list's "01234" and
  // leaves its record in the buffer for the card that copies the town.
  OpenPostalCodeFile();
  TPostalCodeRecord p{};
  p.Psc = "1234";
  p.Obec = "Praha";
  NormalizePostalCodeRecord(p);
  AddTo(PostalCodeList().File, p);
  ClosePostalCodeFile();
  shell::InstallationRecord().PovinyPSC = 1;
  ui::TEntryField typed = codelists::test::Typed("1234");
  EXPECT_TRUE(PickPostalCode(typed, code, message)) << message;
  EXPECT_EQ(PostalCodeList().Record.Obec.str(), Pad("Praha", 30));
}

TEST_F(SmallListsTest, WorkerCheckOpensAndClosesTheList) {
  OpenWorkerFile();
  TWorkerRecord w{};
  w.Cislo = "31";
  w.Nazev = "Malá, Eva"_kam;
  NormalizeWorkerRecord(w);
  AddTo(WorkerList().File, w);
  CloseWorkerFile();
  ui::TEntryField typed = codelists::test::Typed("31");
  uint8_t code = 0;
  std::string message;
  EXPECT_TRUE(PickWorker(typed, code, message)) << message;
  EXPECT_FALSE(IsWorkerFileOpen());
}

TEST_F(SmallListsTest, DbfFilesAreReadByDbfreadAndComeBack) {
  OpenWorkerFile();
  OpenPostalCodeFile();
  OpenPlantFile();
  TWorkerRecord w{};
  w.Cislo = "12";
  w.Nazev = "Dvořák, Petr"_kam;
  NormalizeWorkerRecord(w);
  AddTo(WorkerList().File, w);
  TPostalCodeRecord p{};
  p.Psc = "60200";
  p.Obec = "Brno";
  NormalizePostalCodeRecord(p);
  AddTo(PostalCodeList().File, p);
  TPostalCodeRecord four{};  // a code stored without its leading zero
  four.Psc = "1234";
  four.Obec = Pad("Praha", 30);
  AddTo(PostalCodeList().File, four);
  TPlantRecord z{};
  z.Cislo = "7";
  z.Nazev = "Jih";
  NormalizePlantRecord(z);
  AddTo(PlantList().File, z);

  exchange::ExchangeCodePage() = common::cpWindows;  // the code page the dump reads
  ExportWorkerDbf(WorkerList().File);
  ExportPostalCodeDbf(PostalCodeList().File);
  ExportPlantDbf(PlantList().File);
  const std::string workers = DbfDump(dir / "PRACOVNI.DBF");
  EXPECT_THAT(workers, HasSubstr("F CISPRAC N 6 0\nF NAZPRAC C 20 0\n"));
  EXPECT_THAT(workers, HasSubstr("R 0 CISPRAC 12\nR 0 NAZPRAC Dvořák, Petr\n"));
  const std::string codes = DbfDump(dir / "PSC.DBF");
  EXPECT_THAT(codes, HasSubstr("F CISPSC N 5 0\nF NAZPSC C 30 0\n"));
  EXPECT_THAT(codes, HasSubstr("R 0 CISPSC 1234\nR 0 NAZPSC Praha\n"));
  EXPECT_THAT(codes, HasSubstr("R 1 CISPSC 60200\nR 1 NAZPSC Brno\n"));
  const std::string plants = DbfDump(dir / "ZAVOD.DBF");
  EXPECT_THAT(plants, HasSubstr("F CISZAVOD N 2 0\nF NAZZAVOD C 30 0\n"));
  EXPECT_THAT(plants, HasSubstr("R 0 CISZAVOD 7\nR 0 NAZZAVOD Jih\n"));

  // Read back into empty lists: the four-digit code gets its leading zero.
  ClosePostalCodeFile();
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "PSC"));
  OpenPostalCodeFile();
  ImportPostalCodeDbf(PostalCodeList().File);
  const std::vector<TPostalCodeRecord> back = InKeyOrder<TPostalCodeRecord>(PostalCodeList().File, 1);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Psc.str(), "01234");
  EXPECT_EQ(back[1].Psc.str(), "60200");
  codelists::test::ExpectRoundTrip<TWorkerRecord>(WorkerList().File, ExportWorkerDbf, ImportWorkerDbf, OpenWorkerFile,
                                                  CloseWorkerFile, dir / "PRAC");
  codelists::test::ExpectRoundTrip<TPlantRecord>(PlantList().File, ExportPlantDbf, ImportPlantDbf, OpenPlantFile,
                                                 ClosePlantFile, shell::GetFileName(kPlantFileCode));
}

TEST_F(SmallListsTest, MarkingDrawsTheBracketedCountOfWorkersAndPostalCodes) {
  std::vector<std::pair<std::string, bool>> shown;
  THookScope<void(recfile::TRecordFile*, const std::string&, bool)> frame(
      codelists::BrowseFrameInfoHook,
      [&shown](recfile::TRecordFile*, const std::string& t, bool on) { shown.emplace_back(t, on); });
  int window = 0;
  OpenWorkerFile();
  OpenPostalCodeFile();
  for (recfile::TRecordFile* f : {WorkerList().File, PostalCodeList().File}) {
    shown.clear();
    f->BrowseWindow = &window;
    f->AfterMark(true);
    f->AfterMark(true);
    f->AfterMark(false);
    f->BrowseWindow = nullptr;
    const std::vector<std::pair<std::string, bool>> expected = {{"[1]", true}, {"[2]", true}, {"[1]", true}};
    EXPECT_EQ(shown, expected) << f->Name;
  }
}

}  // namespace
}  // namespace orb::partners::test
