// The fixture of the document editor's tests: the accounting documents' entry
// fixture with the editor's services reset, a working date in March 2024, the
// chart of the accounts the documents use and the keys of a new document.
#pragma once
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/eventually.h"
#include "codelists/screens/account_services.h"
#include "records/codelists/account_sets.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/machines.h"
#include "codelists/core/orders.h"
#include "records/codelists/synthetic_accounts.h"
#include "ledger/screens/accounting_documents_init.h"
#include "ledger/screens/document_editor.h"
#include "ledger/core/document_lines.h"
#include "ledger/screens/document_lines_screen.h"
#include "ledger/screens/document_module.h"
#include "ledger/core/document_save.h"
#include "ledger/core/document_services.h"
#include "ledger/screens/document_services_screen.h"
#include "ledger/documents_fixture.h"
#include "ledger/documents/document_validation.h"
#include "codelists/core/dimension_texts.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/shared_access.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "shell/users/admin_password.h"
#include "shell/users/users.h"
#include "records/shell/paths.h"
#include "base/le.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/enum_names.h"
#include "common/number_text.h"
#include "common/period_checks.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_loop.h"
#include "common/group_totals.h"

namespace orb::ledger::test {

using platform::KeyF;
inline constexpr uint16_t kClear = 0x19;  // Ctrl+Y clears the field
inline constexpr uint16_t kEnter = 0x0D;

class DocumentEditor_ : public TDocumentEntryTest {
 protected:
  void SetUp() override {
    TDocumentEntryTest::SetUp();
    ResetDocumentServices();
    shell::InstallationRecord().ZakazKontrolyUctovani = 0;
    workingDate = common::WorkingDate();
    common::SetWorkingDate(common::DMYToDate(15, 3, 2024));
  }
  void TearDown() override {
    FreeDocumentEditor();
    ResetDocumentServices();
    common::SetWorkingDate(workingDate);
    TDocumentEntryTest::TearDown();
  }
  // The chart of accounts with the accounts the documents use.
  static void Chart() {
    codelists::OpenChartOfAccounts();
    for (auto [suau, name] : {std::pair{"211000", "Pokladna"},
                              {"221000", "Banka"},
                              {"602000", "Tržby z prodeje služeb"},
                              {"343000", "DPH"},
                              {"518000", "Ostatní služby"}}) {
      codelists::TAccountRecord r{};
      r.SuAu = suau;
      r.Name = Utf8ToKamenicky(name);
      codelists::NormalizeAccountRecord(r);
      ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::Chart().File, reinterpret_cast<const uint8_t*>(&r)));
    }
    codelists::CloseChartOfAccounts();
  }
  // A field retyped; a field typed full moves on by itself.
  void Typed(std::string_view text, bool enter = true) {
    Keys().Key(kClear).Type(text);
    if (enter) Keys().Key(kEnter);
  }
  // The keys of a new document from its first field. Header: the number
  // proposed, the evidence number, date, variable symbol and invoice taken
  // as they are; the text, a bank account (command 116 lists the documents
  // of the accounts that are not cash accounts) and MD 1210.00. Lines:
  // 602000 1000.00 (over the prefilled remaining amount) and 343000
  // 210.00. F2 saves it.
  void TypeBankDocument(std::string_view text) {
    Keys().Pause(1).Key(kEnter).Key(kEnter).Key(kEnter).Key(kEnter).Key(kEnter);
    Keys().Key(kClear).Type(text).Key(kEnter);
    Typed("221000", false);
    Typed("1210");
    Keys().Key(platform::kKeyPgDn);
    Typed("602000", false);
    Typed("1000");
    Keys().Key(kEnter).Key(kEnter).Key(kEnter);
    Typed("343000", false);
    Typed("210");
    Keys().Key(platform::KeyF(2));
  }
  int32_t workingDate = 0;
};

}  // namespace orb::ledger::test
