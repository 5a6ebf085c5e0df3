// The text lines of documents in the dBASE exchange: exported into the
// text-lines DBF beside the header file (read by python3-dbfread), imported
// back with their header, and left out with a warning when the table cannot
// count them.
#include <cstring>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "codelists_fixture.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"

namespace orb::codelists::test {
namespace {

// A document header: its number (key 1, 10 characters) and the count of its
// text lines of kind 2.
constexpr uint16_t kHeadLength = 4 + 10 + 1 + 9;  // the engine wants at least 21 bytes

// The number starts behind the record's first four bytes. The index argument is not used, because
// this table has a single index.
void HeadKey(std::string& key, const uint8_t* r, int) { key.assign(reinterpret_cast<const char*>(r + 4), 10); }
// The length 10 has to agree with the number of characters HeadKey puts into the key.
void HeadKeys(recfile::TKeyDescriptors& d) { d[1] = {10, 0, 1, 0}; }
// The slot is the kind less one, so the count of kind 2 goes into counts[1]. The rest are zeroed
// first, as the caller's array may hold anything.
void HeadTexts(const uint8_t* r, std::array<uint16_t, 15>& counts) {
  counts.fill(0);
  counts[1] = r[14];
}
// WriteHead and ReadHead find the fields by these names, so a change here has to be made in all
// three.
void DefineHead(exchange::TDbfFile& d) {
  d.DbfAddField("CISLOFA", 'N', 10, 0);
  d.DbfAddField("TEXTU", 'N', 2, 0);
}
void WriteHead(exchange::TDbfFile& d, const uint8_t* r) {
  d.DbfSetFieldText("CISLOFA", std::string(reinterpret_cast<const char*>(r + 4), 10));
  d.DbfSetFieldText("TEXTU", std::to_string(r[14]));
}
// The number is right-aligned again after reading, "123" becoming seven blanks and 123. Otherwise
// the header would get a different key from the one its text lines are stored under.
void ReadHead(exchange::TDbfFile& d, uint8_t* r) {
  const std::string n = common::RightAlignNumber(d.DbfGetFieldText("CISLOFA"), 10);
  std::memcpy(r + 4, n.data(), 10);
  r[14] = uint8_t(common::TextToLongInt(common::TrimText(d.DbfGetFieldText("TEXTU"))));
}

// Two tables work together: head holds the documents, and its TextLines and TextCounts tell the
// exchange where the lines are and how many of each kind to expect. The tests call only the
// header's export and import; the lines have to follow by themselves.
class TextLineExchangeTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    InstallTextLineExchange();
    SetTextLineKind(1);
    // The DBF is written in the Windows code page, the same one the outside reader is told to use
    // as cp1250.
    exchange::ExchangeCodePage() = common::cpWindows;
    // A halt while opening would otherwise escape as a bare exception. Caught here, it is reported
    // with its code and the warnings given before it.
    try {
      OpenTables();
    } catch (const ProgramHalt& h) {
      ADD_FAILURE() << "halt " << h.code << " " << ::testing::PrintToString(warnings);
    }
  }
  void TearDown() override {
    CloseTables();
    exchange::ResetTextLineDbfHooks();
    TCodeListTest::TearDown();
  }
  void OpenTables() {
    // The text file comes first, because the header table takes its pointer below. A new file is
    // asked for only when there is none, so reopening keeps the stored lines.
    OpenTextLineFile(dir / "DOKLADYT", texts, !Has("DOKLADYT.DAT"));
    recfile::InitRecordFile(head);
    head->Name = dir / "DOKLADYH";
    head->Description = "Doklady";
    head->RecordLength = kHeadLength;
    head->IndexCount = 1;
    head->KeyBuilder = HeadKey;
    head->DescribeKeys = HeadKeys;
    head->TextLines = texts;
    head->TextCounts = HeadTexts;
    ASSERT_TRUE(recfile::OpenRecordFile(head));
  }
  void CloseTables() {
    // The header may never have been opened if SetUp failed. It is closed before the text file it
    // points to.
    if (head != nullptr) {
      recfile::CloseRecordFile(head);
      recfile::DisposeRecordFile(head);
    }
    CloseTextLineFile(texts);
    SetTextLineKind(1);
  }
  // Stores the header and then its lines of kind 2, numbered from 1. The count in byte 14 has to
  // equal the number of lines, because the exchange learns it only from there.
  void AddDocument(std::string_view number, const std::vector<std::string>& lines) {
    std::vector<uint8_t> r(kHeadLength, 0);
    const std::string n = common::RightAlignNumber(number, 10);
    std::memcpy(r.data() + 4, n.data(), 10);
    r[14] = uint8_t(lines.size());
    ASSERT_TRUE(recfile::AddRecordWithKeys(head, r.data()));
    for (size_t i = 0; i < lines.size(); ++i) {
      TTextLineRecord t;
      // The record is cleared before its fields are set and its key normalized after them: the
      // number goes in as it was given and is brought to its stored form only at the end.
      ClearTextLineRecord(t);
      t.Typ = 2;
      t.Klic = number;
      t.Poradi = uint16_t(i + 1);
      t.Text = lines[i];
      NormalizeTextLineKey(t);
      ASSERT_TRUE(recfile::AddRecordWithKeys(texts, reinterpret_cast<const uint8_t*>(&t)));
    }
  }
  void Export() {
    std::string name = "DOKLADYH.DBF", none;
    exchange::ExportRecordsToDbf(head, nullptr, 1, 0, 0, name, none, "Doklad", "9999999999", nullptr, DefineHead,
                                 nullptr, WriteHead, nullptr, nullptr, nullptr);
  }
  void Import() {
    std::string name = "DOKLADYH.DBF", none;
    exchange::ImportRecordsFromDbf(head, nullptr, 1, 0, name, none, "Doklad", "9999999999", nullptr, ReadHead, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  }
  recfile::PRecordFile head = nullptr, texts = nullptr;
};

TEST_F(TextLineExchangeTest, TheLinesTravelInTheirOwnDbfAndComeBackWithTheirHeader) {
  // Document 123 is added before 7, but the export goes by key, where the right-aligned 7 comes
  // first. In the DBF the line of 7 is therefore record 0 and the lines of 123 are records 1 and
  // 2.
  AddDocument("123", {std::string("Dodáno do skladu"_kam), std::string("druhý řádek"_kam)});
  AddDocument("7", {std::string("jediný"_kam)});
  Export();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  ASSERT_TRUE(Has("DOKLADYT.DBF"));
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
       dir / "DOKLADYT.DBF", "cp1250"},
      "");
  // Checked apart from the exit status: a tool that could not be started is another failure than a
  // script that ended with an error.
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("F CISLOFA N 10 0\nF PORADI N 4 0\nF TEXT C 150 0\nF TYP N 2 0\n"));
  EXPECT_THAT(r.out, HasSubstr("R 0 CISLOFA 7\nR 0 PORADI 1\nR 0 TEXT jediný\nR 0 TYP 2\n"));
  EXPECT_THAT(r.out, HasSubstr("R 2 CISLOFA 123\nR 2 PORADI 2\nR 2 TEXT druhý řádek\nR 2 TYP 2\n"));
  ASSERT_FALSE(reports.empty());
  // Two lines of 123 and one of 7 make the three reported.
  EXPECT_THAT(reports.back(), HasSubstr("DOKLADYT.DBF (3)"));

  // Into empty tables: the documents with their lines.
  CloseTables();
  // Both file sets are erased, so whatever is found after the import can have come only from the
  // DBF files.
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "DOKLADYH"));
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "DOKLADYT"));
  OpenTables();
  Import();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  EXPECT_EQ(recfile::UsedRecordCount(head), 2);
  EXPECT_EQ(GetTextLine(texts, 2, "123", 1), "Dodáno do skladu"_kam);
  EXPECT_EQ(GetTextLine(texts, 2, "123", 2), "druhý řádek"_kam);
  EXPECT_EQ(GetTextLine(texts, 2, "7", 1), "jediný"_kam);
  // Exactly three: no line was lost, and none was stored twice.
  EXPECT_EQ(recfile::UsedRecordCount(texts), 3);
}

TEST_F(TextLineExchangeTest, ATableThatCannotCountItsLinesIsExchangedWithoutThem) {
  AddDocument("5", {"text"});
  // Taken away only after the document is stored, so a line does exist and is left out just
  // because it cannot be counted. The header still goes out, and the exchange still ends as done.
  head->TextCounts = nullptr;
  Export();
  EXPECT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone);
  ASSERT_FALSE(warnings.empty());
  EXPECT_THAT(warnings[0], HasSubstr("Chybí procedura pro čtení textů"));
  EXPECT_TRUE(Has("DOKLADYH.DBF"));
  EXPECT_FALSE(Has("DOKLADYT.DBF"));
}

}  // namespace
}  // namespace orb::codelists::test
