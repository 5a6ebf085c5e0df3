// Set-up of the tests of the VAT lists: the VAT fixture with the viewer and
// the warnings captured, and the issued invoices and lines a test stores.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/program_hooks.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "print/core/viewer.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {

// SetUp installs two callbacks that capture this, one on the viewer and one on the warning hook.
// Both hooks outlive the test object, so TearDown resets them before the base class is torn down.
class TVatListsTest : public TVatTest {
 protected:
  void SetUp() override {
    TVatTest::SetUp();
    common::SetWorkingDate(D(20, 4, 2005));
    // The list is read at the moment it is shown, so text holds the content of the last list while
    // viewed keeps the names of all of them, in order.
    print::ViewerScreen().Show.Set([this](std::string_view name) {
      viewed.push_back(std::string(name));
      text = Read(Native(std::string(name)));
    });
    WarningHook.Set([this](std::string_view t) { warnings.push_back(std::string(t)); });
  }
  void TearDown() override {
    print::ViewerScreen().Show.Reset();
    WarningHook.Reset();
    TVatTest::TearDown();
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  template <typename T>
  static void Add(recfile::TRecordFile* file, const T& record) {
    // ASSERT_TRUE leaves Add alone, not its caller: after a failed record StoreIssued goes on with
    // the next one, and the test is marked as failed.
    ASSERT_TRUE(recfile::AddRecordWithKeys(file, reinterpret_cast<const uint8_t*>(&record)));
  }
  // An issued invoice of 03-05 with its number right-aligned.
  static trade::TTradeDocumentHeader Issued(const char* number, int lines) {
    trade::TTradeDocumentHeader h{};
    // The number 143 becomes seven blanks and 143. IssuedLine builds its keys from this aligned
    // field, so a line belongs to its header only when it is made from the finished header.
    h.CISLOFA = common::RightAlignNumber(number, 10);
    h.DOKLA143 = number;
    h.OBDOBI = "03-05";
    h.DENPOVIN = D(15, 3, 2005);
    h.POCRADK = uint8_t(lines);
    h.TEXTFAKT = "Prodej";
    return h;
  }
  static invoices::TDocumentLine IssuedLine(const trade::TTradeDocumentHeader& h, int k, uint8_t kind, double amount,
                                            const char* text) {
    invoices::TDocumentLine l{};
    l.CISRADKU = trade::TradeDocumentLineKey(h.CISLOFA.view(), k);
    l.PRIZNAK = kind;
    l.KCS = amount;
    l.TEXRADKU = text;
    return l;
  }
  static void StoreIssued(const std::vector<trade::TTradeDocumentHeader>& headers,
                          const std::vector<invoices::TDocumentLine>& lines) {
    // StoreIssued opens and closes the two files itself, so it is called while they are closed and
    // leaves them closed for the code under test.
    trade::OpenIssuedInvoiceFiles(shell::GetFileName(69), shell::GetFileName(70));
    for (const auto& h : headers) Add(trade::CurrentTradeFiles().Header, h);
    for (const auto& l : lines) Add(trade::CurrentTradeFiles().Lines, l);
    trade::CloseIssuedInvoiceFiles();
  }

  std::vector<std::string> viewed, warnings;
  std::string text;
};

}  // namespace orb::vat::test
