// The accounting documents between two units through the real exchange: the
// export of unit A onto the transfer diskette (the cover file, the archive
// packed by jlha, the export stamps), the import of unit B (lhasa unpacks;
// headers, lines and texts arrive renumbered, the cover records the import),
// the second import's question, and the refusals that leave the target as
// it was.
#include <filesystem>
#include <fstream>

#include "documents_fixture.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "exchange/core/document_exchange.h"
#include "exchange/core/file_utils.h"
#include "exchange/screens/document_exchange_run.h"
#include "ledger/core/documents_dbf.h"
#include "recfile/marks.h"
#include "records/shell/paths.h"
#include "records/shell/user_record.h"
#include "exchange/document_exchange_fixture.h"

namespace orb::ledger::test {
namespace {

namespace fs = std::filesystem;

class DocumentExchangeEngineTest : public TDocumentsTest {
 public:
  // The table of refusals drives the fixture through a reference.
  using TDocumentsTest::AddDocument;
  using TDocumentsTest::dir;
  using TDocumentsTest::Header;
  using TDocumentsTest::Headers;

  void SetUp() override {
    TDocumentsTest::SetUp();
    common::SetWorkingDate(common::DMYToDate(20, 3, 2024));
    unitA = fs::path(dir.path()) / "A";
    unitB = fs::path(dir.path()) / "B";
    transfer = fs::path(dir.path()) / "disketa";
    for (const fs::path& p : {unitA, unitB, transfer}) fs::create_directories(p);
    exchange::test::UseExchangeDiskette(transfer);
    shell::UserRecord().Nazev1 = "Pobočka Brno"_kam;
    // The diskette is always in the drive; the import's questions take
    // the test's answer.
    QuestionHook.Set([this](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return questions.back().find("vložte disketu") != std::string::npos || answer;
    });
    WarningQuestionHook.Set([this](std::string_view t) {
      questions.push_back(PlainMessageText(t));
      return answer;
    });
    exchange::ResetDocumentExchange();
  }
  void TearDown() override {
    exchange::TransferDriveFolderHook.Reset();
    exchange::ResetDocumentExchange();
    shell::SetProgramDirectoryOverride(dir.path());
    TDocumentsTest::TearDown();
  }
  // Makes a unit current with its period pair open.
  void Unit(const fs::path& folder) {
    if (IsDocumentWorkAreaAllocated() && DocumentWorkArea().HeaderFile != nullptr)
      recfile::ResetSelection(recfile::SelectionState.Selection, DocumentWorkArea().HeaderFile);
    CloseAccountingDocumentFiles();
    shell::SetProgramDirectoryOverride(folder.string());
    OpenPair();
  }
  void MarkAll() {
    recfile::TRecordFile* f = DocumentWorkArea().HeaderFile;
    for (int32_t n = 1; n <= recfile::UsedRecordCount(f); ++n)
      recfile::ToggleRecordMark(f, n, recfile::SelectionState.Selection);
  }
  // Unit A with two documents, both exported.
  void ExportTwoFromA() {
    Unit(unitA);
    AddDocument(Header(7, "120", 0, 30.0, 2), {10.0, 20.0});
    AddDocument(Header(8, "121", 0, 5.0, 0), {});
    MarkAll();
    ExportSelectedAccountingDocuments();
  }
  // The import of the period's documents keeping their numbers.
  static TDocumentImportCall ImportCallWithoutRenumbering() {
    TDocumentImportCall c;
    c.headers = DocumentWorkArea().HeaderFile;
    c.lines = DocumentWorkArea().LineFile;
    c.setupExchangeHeaders = OpenExchangeDocumentHeaders;
    c.setupExchangeLines = OpenExchangeDocumentLines;
    c.lineCount = GetDocumentLineCount;
    c.setHeaderNumber = SetImportedHeaderNumber;
    c.setLineNumber = SetImportedLineNumber;
    c.duplicateMode = 0;
    return c;
  }
  exchange::TExchangeCover Cover() {
    exchange::TExchangeCover c{};
    int err = 0;
    EXPECT_TRUE(exchange::ReadExchangeCover((transfer / "DOK0324H.IDF").string(), c, err)) << err;
    return c;
  }
  bool Warned(std::string_view text) const {
    for (const std::string& w : warnings)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }
  fs::path unitA, unitB, transfer;
};

TEST_F(DocumentExchangeEngineTest, ExportAtOneUnitImportAtAnotherCarriesHeadersLinesAndTexts) {
  ExportTwoFromA();
  ASSERT_TRUE(fs::exists(transfer / "DOK0324H.LZH")) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(fs::file_size(transfer / "DOK0324H.IDF"), exchange::kExchangeCoverSize);
  // The label the user writes on the diskette: the stem's character codes.
  EXPECT_EQ(exchange::DisketteCode("DOK0324H"), uint32_t('D' + 'O' + 'K' + '0' + '3' + '2' + '4' + 'H'));
  EXPECT_TRUE(std::any_of(reports.begin(), reports.end(), [](const std::string& r) {
    return r.find("Disketu označte kódem [#" + std::to_string(exchange::DisketteCode("DOK0324H")) + "]") !=
           std::string::npos;
  }));
  const exchange::TExchangeCover sent = Cover();
  EXPECT_EQ(sent.DocumentCount.Get(), 2);
  EXPECT_EQ(sent.ExportDate.Get(), common::DMYToDate(20, 3, 2024));
  EXPECT_EQ(sent.UserText.str(), "Pobočka Brno"_kam);
  EXPECT_TRUE(sent.ImportFolder.empty());
  EXPECT_EQ(sent.ImportDate.Get(), 0);
  EXPECT_EQ(sent.SourceFolder.str(), exchange::TableFolder(DocumentWorkArea().HeaderFile->Name));
  for (const auto& h : Headers()) EXPECT_EQ(h.DATUMEXPOR, common::DMYToDate(20, 3, 2024));
  // The exchange tables are gone again.
  EXPECT_FALSE(exchange::FileMaskHasMatch(shell::GetExportImportFolder() + "DOK0324*.*"));

  // Unit B already holds a document of number 1: the imported ones follow it.
  Unit(unitB);
  AddDocument(Header(1, "900", 0, 1.0, 1), {1.0});
  ImportAccountingDocuments();
  const auto hs = Headers();
  ASSERT_EQ(hs.size(), 3u) << (warnings.empty() ? "" : warnings.back());
  EXPECT_EQ(Text(hs[1].CISLOVETY), "     2");
  EXPECT_EQ(common::TrimText(hs[1].DOKLAD.view()), "120");
  EXPECT_EQ(common::TrimText(hs[1].TEXTPLATBY.view()), "Nákup kancelářských potřeb"_kam);
  EXPECT_EQ(Text(hs[2].CISLOVETY), "     3");
  EXPECT_EQ(common::TrimText(hs[2].DOKLAD.view()), "121");
  const auto ls = Lines();
  ASSERT_EQ(ls.size(), 3u);
  EXPECT_EQ(Text(ls[1].RADEKCISLO), "     2 1");
  EXPECT_EQ(Text(ls[2].RADEKCISLO), "     2 2");
  EXPECT_DOUBLE_EQ(double(ls[2].CASTKA), 20.0);
  EXPECT_EQ(common::TrimText(ls[2].TEXTRADKU.view()), "Papír A4"_kam);
  // The cover now records the import; the protocol names both documents.
  const exchange::TExchangeCover stamped = Cover();
  EXPECT_EQ(stamped.ImportDate.Get(), common::DMYToDate(20, 3, 2024));
  EXPECT_TRUE(exchange::SameFolderOnSameDisk(
      stamped.ImportFolder.view(), stamped.ImportSerial, exchange::TableFolder(DocumentWorkArea().HeaderFile->Name),
      exchange::FolderDiskSerial(exchange::TableFolder(DocumentWorkArea().HeaderFile->Name))));
  const std::vector<std::string>& protocol = exchange::DocumentExchange().protocol;
  ASSERT_EQ(protocol.size(), 3u);
  EXPECT_EQ(protocol[1], "Nový záznam --- : {2} 1"_kam);
  EXPECT_EQ(protocol[2], "Nový záznam --- : {3} 2"_kam);

  // The same diskette again: the user is asked and declines.
  questions.clear();
  answer = false;
  ImportAccountingDocuments();
  EXPECT_TRUE(std::any_of(questions.begin(), questions.end(), [](const std::string& q) {
    return q.find("Soubory na disketě už byly na tento disk importovány.") != std::string::npos;
  }));
  EXPECT_EQ(Headers().size(), 3u);
}

// Each line the import stores is handed on (for its payments) under its
// document's new number, after it was stored; a header alone is not.
TEST_F(DocumentExchangeEngineTest, EachImportedLineIsHandedOnUnderItsNewNumber) {
  ExportTwoFromA();
  Unit(unitB);
  AddDocument(Header(1, "900", 0, 1.0, 1), {1.0});
  std::vector<std::pair<std::string, std::string>> told;
  TDocumentImportCall c = AccountingDocumentImportCall();
  c.lineImported = [&](const uint8_t* h, const uint8_t* l) {
    const auto& header = *reinterpret_cast<const TAccountingDocumentHeader*>(h);
    const auto& line = *reinterpret_cast<const TAccountingDocumentLine*>(l);
    told.emplace_back(Text(header.CISLOVETY), Text(line.RADEKCISLO));
    EXPECT_EQ(recfile::UsedRecordCount(DocumentWorkArea().LineFile), int32_t(told.size()) + 1)
        << "the line is stored before it is handed on";
    return true;
  };
  ImportAccountingDocumentsThroughEngine(c);
  const std::vector<std::pair<std::string, std::string>> expected{{"     2", "     2 1"}, {"     2", "     2 2"}};
  EXPECT_EQ(told, expected);
  EXPECT_EQ(Headers().size(), 3u);
}

TEST_F(DocumentExchangeEngineTest, ImportBackIntoTheSourceFolderIsQuestioned) {
  ExportTwoFromA();
  questions.clear();
  answer = false;
  ImportAccountingDocuments();
  ASSERT_FALSE(questions.empty());
  EXPECT_NE(questions.back().find("Data nemají být běžně importována na stejný disk a do stejného adresáře"),
            std::string::npos);
  EXPECT_EQ(Headers().size(), 2u);
}

// A batch action's import: no questions, the cover file and the archive
// taken from the action's folder and deleted afterwards, and a document of
// a number already there replacing it with its lines.
TEST_F(DocumentExchangeEngineTest, TheAutomaticImportReplacesADocumentOfTheSameNumber) {
  ExportTwoFromA();
  const fs::path folder = fs::path(dir.path()) / "akce";
  fs::create_directories(folder);
  for (const char* f : {"DOK0324H.IDF", "DOK0324H.LZH"}) fs::copy_file(transfer / f, folder / f);
  Unit(unitB);
  AddDocument(Header(7, "999", 0, 3.0, 3), {1.0, 1.0, 1.0});
  exchange::DocumentExchange().automatic = true;
  exchange::DocumentExchange().importFolder = folder.string();
  questions.clear();
  const TDocumentImportCall c = ImportCallWithoutRenumbering();
  ImportAccountingDocumentsThroughEngine(c);
  EXPECT_TRUE(questions.empty()) << questions.front();
  const auto hs = Headers();
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_EQ(common::TrimText(hs[0].DOKLAD.view()), "120");
  const auto ls = Lines();
  ASSERT_EQ(ls.size(), 2u);  // the replaced document's three lines went with it
  EXPECT_DOUBLE_EQ(double(ls[1].CASTKA), 20.0);
  const std::vector<std::string>& protocol = exchange::DocumentExchange().protocol;
  ASSERT_EQ(protocol.size(), 3u);
  EXPECT_EQ(protocol[1], "Oprava záznamu  : {7} 1"_kam);
  EXPECT_EQ(protocol[2], "Nový záznam --- : {8} 2"_kam);
  EXPECT_FALSE(fs::exists(folder / "DOK0324H.IDF"));
  EXPECT_FALSE(fs::exists(folder / "DOK0324H.LZH"));
  // Without a cover file in the folder the automatic import ends silently.
  warnings.clear();
  ImportAccountingDocumentsThroughEngine(c);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(Headers().size(), 2u);
}

// Each refusal leaves the target's tables as they were.
TEST_F(DocumentExchangeEngineTest, RefusalsWriteNothing) {
  const struct {
    const char* name;
    std::function<void(DocumentExchangeEngineTest&)> act;
    const char* warning;
  } cases[] = {
      {"a second export onto a diskette holding a cover file",
       [](DocumentExchangeEngineTest& t) {
         t.ExportTwoFromA();
         std::ofstream(t.transfer / "DOK0324H.LZH", std::ios::trunc) << "old";
         TAccountingDocumentHeader h = t.Header(9, "122", 0, 1.0, 0);
         t.AddDocument(h, {});
         t.MarkAll();
         ExportSelectedAccountingDocuments();
         // Nothing was sent: the old archive stays, the new document is unstamped.
         EXPECT_EQ(fs::file_size(t.transfer / "DOK0324H.LZH"), 3u);
         EXPECT_EQ(t.Headers().back().DATUMEXPOR, 0);
         t.Unit(t.unitB);
       },
       "Cílový soubor už existuje."},
      {"a duplicate number without renumbering",
       [](DocumentExchangeEngineTest& t) {
         t.ExportTwoFromA();
         t.Unit(t.unitB);
         t.AddDocument(t.Header(3, "1", 0, 1.0, 0), {});
         t.AddDocument(t.Header(8, "2", 0, 1.0, 0), {});
         ImportAccountingDocumentsThroughEngine(ImportCallWithoutRenumbering());
       },
       "V souboru dat existuje záznam [8] se stejným číslem."},
      {"a document with fewer lines than its header states",
       [](DocumentExchangeEngineTest& t) {
         t.Unit(t.unitA);
         t.AddDocument(t.Header(7, "120", 0, 30.0, 2), {10.0, 20.0});
         t.AddDocument(t.Header(8, "121", 0, 5.0, 1), {5.0});
         t.MarkAll();
         // The first document's header claims a third line it never had.
         TDocumentExportCall c;
         c.headers = DocumentWorkArea().HeaderFile;
         c.lines = DocumentWorkArea().LineFile;
         c.setupExchangeHeaders = OpenExchangeDocumentHeaders;
         c.setupExchangeLines = OpenExchangeDocumentLines;
         c.exportOne = [](TAccountingDocumentHeader& h, int32_t number, recfile::TRecordFile* xh,
                          recfile::TRecordFile* xl) {
           TAccountingDocumentHeader claimed = h;
           if (h.POCETRADKU == 2) claimed.POCETRADKU = 3;
           if (!ExportOneAccountingDocument(h, number, xh, xl)) return false;
           // The header just appended is rewritten with the claim.
           return recfile::WriteRecordAt(xh, Bytes(claimed), recfile::UsedRecordCount(xh));
         };
         ExportAccountingDocumentsThroughEngine(c);
         ASSERT_TRUE(fs::exists(t.transfer / "DOK0324H.LZH"));
         t.Unit(t.unitB);
         ImportAccountingDocuments();
       },
       "Doklad [7] nemá správný počet řádků"},
      {"an archive with a member outside its folder",
       [](DocumentExchangeEngineTest& t) {
         shell::TInstallationRecord& r = shell::InstallationRecord();
         r.ProgAr = "zip", r.ComAr = "-q", r.ProgDeArc = "unzip", r.ComDeArc = "-o -q", r.ExtArc = "ZIP";
         t.ExportTwoFromA();
         const std::string py =
             "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\nz.writestr('../DOK0324H.DAT','x')\nz.close()\n";
         ASSERT_EQ(orb::testing::RunTool({"python3", "-c", py, (t.transfer / "DOK0324H.ZIP").string()}, "").status, 0);
         t.Unit(t.unitB);
         ImportAccountingDocuments();
         EXPECT_FALSE(fs::exists(fs::path(t.dir.path()) / "DOK0324H.DAT"));
       },
       "nepřípustné názvy souborů"},
      {"a damaged member through an unpacker that always ends with 0",
       [](DocumentExchangeEngineTest& t) {
         exchange::test::UseExchangeDiskette(t.transfer);
         t.ExportTwoFromA();
         const fs::path archive = t.transfer / "DOK0324H.LZH";
         std::string bytes = orb::testing::ReadWholeFile(archive.string());
         // A byte in the middle of the first member's packed content (its
         // level-2 header, as jlha writes it, gives its whole size in its
         // first two bytes and the packed size at 7). A byte flipped in the
         // final zero run of a member may leave its content whole, which
         // the check then rightly takes.
         ASSERT_GT(bytes.size(), 24u);
         ASSERT_EQ(bytes[20], 2);
         const size_t header = uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8;
         const size_t packed = uint8_t(bytes[7]) | uint8_t(bytes[8]) << 8;
         ASSERT_LT(header + packed, bytes.size());
         bytes[header + packed / 2] = char(bytes[header + packed / 2] ^ 0x40);
         std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
         // The unpacker stands in for an archiver that ends with 0 whatever it met.
         const fs::path tools = fs::path(t.dir.path()) / "tools";
         fs::create_directories(tools);
         std::ofstream(tools / "unpacker") << "#!/bin/sh\nlhasa \"$@\" >/dev/null 2>&1\nexit 0\n";
         fs::permissions(tools / "unpacker", fs::perms::owner_all);
         const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin";
         setenv("PATH", (tools.string() + ":" + path).c_str(), 1);
         shell::InstallationRecord().ProgDeArc = "unpacker";
         t.Unit(t.unitB);
         ImportAccountingDocuments();
         setenv("PATH", path.c_str(), 1);
         shell::InstallationRecord().ProgDeArc = "lhasa";
         EXPECT_TRUE(t.Headers().empty());
       },
       "Soubor zálohy dat nelze přečíst"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(transfer);
    fs::remove_all(unitB);
    fs::create_directories(transfer);
    fs::create_directories(unitB);
    warnings.clear();
    c.act(*this);
    EXPECT_TRUE(Warned(c.warning)) << (warnings.empty() ? "no warning" : warnings.back());
    // Unit B holds only what the case put there itself.
    for (const auto& h : Headers()) EXPECT_NE(common::TrimText(h.DOKLAD.view()), "120");
    CloseAccountingDocumentFiles();
    fs::remove_all(unitA);
    fs::create_directories(unitA);
  }
}

}  // namespace
}  // namespace orb::ledger::test
