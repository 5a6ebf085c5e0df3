// The merging of the yearly archives of issued invoices into the merged
// archive: year archives of the working folder before those of the archive
// folder, the merged archive itself never taken as a year, a number of two
// years taken from the first, lines and text lines carried, a second merge
// adding nothing and protocolling every document as present.
#include "service/core/archive_merge.h"

#include <gtest/gtest.h>

#include <sstream>

#include "codelists/core/text_lines.h"
#include "records/shell/folders.h"
#include "records/shell/file_names.h"
#include "trade/trade_fixture.h"

namespace orb::service::test {
namespace {

using trade::TTradeDocumentHeader;

class ArchiveMergeTest : public trade::test::TTradeTest {
 protected:
  // A year archive (or the merged one) with documents of the given numbers,
  // each of two lines and one text line, the total telling the year.
  void MakeArchive(const std::string& folder, const std::string& year, std::vector<std::string> numbers, double total) {
    const std::string h = folder + "FAKT" + year + "H", r = folder + "FAKT" + year + "R";
    trade::OpenIssuedInvoiceFiles(h, r);
    recfile::TRecordFile* header = trade::CurrentTradeFiles().Header;
    for (const std::string& n : numbers) {
      TTradeDocumentHeader d = Invoice(n, total, 0);
      d.POCRADK = 2;
      d.POCRADTX[0] = 1;
      ASSERT_TRUE(recfile::AddRecordWithKeys(header, trade::HeaderBytes(d)));
      for (int line = 1; line <= 2; ++line) {
        invoices::TDocumentLine l{};
        l.CISRADKU = trade::TradeDocumentLineKey(d.CISLOFA.view(), line);
        l.TEXRADKU = "radek " + std::to_string(line) + " z " + year;
        ASSERT_TRUE(recfile::SaveRecord(trade::CurrentTradeFiles().Lines, reinterpret_cast<const uint8_t*>(&l)));
      }
      ASSERT_TRUE(trade::test::AddTextBlock(header->TextLines, d.CISLOFA.view(), 1, 1));
    }
    trade::CloseIssuedInvoiceFiles();
  }
  std::vector<std::pair<std::string, double>> Merged() {
    trade::OpenIssuedInvoiceFiles(Work() + "FAKT##H", Work() + "FAKT##R");
    std::vector<std::pair<std::string, double>> out;
    recfile::TRecordFile* f = trade::CurrentTradeFiles().Header;
    for (int32_t n = 1; n < recfile::FileSizeInRecords(f); ++n) {
      TTradeDocumentHeader h{};
      if (recfile::ReadRecordAt(f, trade::HeaderBytes(h), n) && !recfile::IsPointerSet(&h))
        out.emplace_back(common::TrimText(h.CISLOFA.view()), double(h.FAKTUKCS));
    }
    recfile::ResetEngineStatus();
    lines = recfile::UsedRecordCount(trade::CurrentTradeFiles().Lines);
    texts = recfile::UsedRecordCount(f->TextLines);
    trade::CloseIssuedInvoiceFiles();
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::string Work() { return shell::GetWorkingFolder(); }
  int32_t lines = 0, texts = 0;
};

TEST_F(ArchiveMergeTest, YearArchivesOfBothFoldersGoIntoTheMergedArchiveOnce) {
  std::string archive = shell::GetArchiveFolder();
  if (archive.back() != '\\') archive += '\\';
  ASSERT_TRUE(shell::CreateDirectoryPath(archive.substr(0, archive.size() - 1)));
  MakeArchive(Work(), "23", {"2300000001", "0000000007"}, 23);
  MakeArchive(archive, "22", {"2200000001", "0000000007"}, 22);
  MakeArchive(Work(), "##", {"0000000099"}, 99);

  std::ostringstream protocol;
  EXPECT_EQ(MergeDocumentArchives(protocol, akIssuedInvoices), 3);
  const auto merged = Merged();
  EXPECT_EQ(merged, (std::vector<std::pair<std::string, double>>{
                        {"0000000007", 23.0}, {"0000000099", 99.0}, {"2200000001", 22.0}, {"2300000001", 23.0}}));
  EXPECT_EQ(lines, 8);
  EXPECT_EQ(texts, 4);
  const std::string text = PlainMessageText(protocol.str());
  EXPECT_NE(text.find("Soubor archívu  : <"), std::string::npos);
  EXPECT_NE(text.find("Záznam [0000000007] už v archívu existuje ..."), std::string::npos);
  EXPECT_NE(text.find("Načteno záznamů : <3>"), std::string::npos);
  EXPECT_LT(text.find("FAKT23H.DAT> ==="), text.find("FAKT22H.DAT> ==="));

  std::ostringstream again;
  EXPECT_EQ(MergeDocumentArchives(again, akIssuedInvoices), 0);
  const std::string second = PlainMessageText(again.str());
  for (const char* n : {"2300000001", "0000000007", "2200000001"})
    EXPECT_NE(second.find(std::string("Záznam [") + n + "] už v archívu existuje"), std::string::npos) << n;
  EXPECT_NE(second.find("Načteno záznamů : <0>"), std::string::npos);
  EXPECT_EQ(Merged().size(), 4u);
}

}  // namespace
}  // namespace orb::service::test
