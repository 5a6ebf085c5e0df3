// Set-up of the tests of the trade documents' service runs and the invoice
// book: the trade fixture with the report output ready, the viewer and the
// warning question recorded, and the lines of a report file read back as
// UTF-8 text with the printer codes taken out.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "base/kamenicky.h"
#include "base/tool_run.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/screens/viewer_screen.h"
#include "recfile/rebuild.h"
#include "trade/core/document_store.h"
#include "trade_fixture.h"

namespace orb::trade::test {

class TTradeServiceTest : public TTradeTest {
 protected:
  void SetUp() override {
    TTradeTest::SetUp();
    print::ResetReportOutput();
    print::InitReportOutput();
    recfile::ViewReportHook.Set([this](std::string_view name) { viewed.emplace_back(name); });
    WarningQuestionHook.Set([this](std::string_view t) {
      warningQuestions.emplace_back(t);
      return answer;
    });
    answer = true;
  }
  void TearDown() override {
    recfile::ViewReportHook.Reset();
    print::ResetReportOutput();
    TTradeTest::TearDown();
  }
  // The lines of a report file, codes stripped, UTF-8 (empty when missing).
  static std::vector<std::string> ReportLines(const std::string& dosName) {
    const std::string bytes = orb::testing::ReadWholeFile(platform::NativeFileName(dosName));
    std::vector<std::string> out;
    size_t from = 0;
    while (from < bytes.size()) {
      size_t end = bytes.find('\n', from);
      if (end == std::string::npos) end = bytes.size();
      std::string l = bytes.substr(from, end - from);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      print::StripPrintCodes(l);
      out.push_back(KamenickyToUtf8(l));
      from = end + 1;
    }
    return out;
  }
  // The lines of a report that hold the text.
  static std::vector<std::string> LinesWith(const std::vector<std::string>& lines, std::string_view text) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) out.push_back(l);
    return out;
  }
  static bool Exists(const std::string& dosName) {
    platform::TDosError err = platform::deNone;
    return platform::FileExists(dosName, err);
  }
  // A trade-document line of the document with the quantity, price and rate.
  static TDocumentLine DocumentLine(std::string_view number, int order, double quantity = 1, double price = 100,
                                    double rate = 19) {
    TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(number, order);
    l.FAKTMNOZ = quantity;
    l.UPRJCENA = price;
    l.PROCDANE = rate;
    return l;
  }
  static bool AddLine(recfile::TRecordFile* lines, const TDocumentLine& l) {
    return recfile::AddRecordWithKeys(lines, reinterpret_cast<const uint8_t*>(&l));
  }
  // The header stored under the document number (key 1).
  static TTradeDocumentHeader Stored(recfile::TRecordFile* header, std::string_view number) {
    TTradeDocumentHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    int32_t n = 0;
    if (!recfile::FindRecordByKey(header, HeaderBytes(h), n, 1) || !recfile::ReadRecordAt(header, HeaderBytes(h), n))
      ADD_FAILURE() << "no header " << number;
    recfile::ResetEngineStatus();
    return h;
  }
  // The key-1 entries of a file, in order.
  static std::vector<std::string> KeysOf(recfile::TRecordFile* f) {
    std::vector<std::string> out;
    std::string key;
    int32_t n = 0;
    if (recfile::ClearKeyPosition(f, 1))
      while (recfile::NextKeyEntry(f, key, n, 1)) out.push_back(key);
    recfile::ResetEngineStatus();
    return out;
  }
  std::vector<std::string> viewed, warningQuestions;
};

}  // namespace orb::trade::test
