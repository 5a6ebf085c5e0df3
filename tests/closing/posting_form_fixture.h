// Set-up of the posting-form tests: the accounting-document fixture's
// working folder and period 03-24, place-of-entry code "A", the protocol
// switch on, the automatic-posting protocol in the working folder, and
// helpers that write a form text into the forms folder and read back the
// protocol and the definition files.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "base/tool_run.h"
#include "closing/core/document_transfer.h"
#include "closing/core/posting_form_loader.h"
#include "ledger/documents_fixture.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"

namespace orb::closing::test {

class TPostingFormTest : public ledger::test::TDocumentsTest {
 protected:
  void SetUp() override {
    TDocumentsTest::SetUp();
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    ins.PlaceOfEntryCode = 'A';
    ins.InsAV_Prot = 1;
    ResetProcessingRun();
    work = TPostingWorkArea{};
    work.Protocol.Name = dir.path() + "/_P000001.TXT";
  }
  void TearDown() override {
    ResetProcessingRun();
    TDocumentsTest::TearDown();
  }

  // Writes the lines (UTF-8 in the test, Kamenický in the file, CR LF).
  static void WriteForm(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += Utf8ToKamenicky(l) + "\r\n";
    ASSERT_EQ(platform::ReplaceFileContents(shell::GetFormsFolder() + name, text), 0);
  }
  // A file's bytes; "<none>" when it does not exist.
  static std::string ReadFileBytes(const std::string& dosName) {
    platform::TDosError e{};
    if (!platform::FileExists(dosName, e)) return "<none>";
    return orb::testing::ReadWholeFile(platform::NativeFileName(dosName));
  }
  static std::string RealBytes(double v) {
    const TReal48 r(v);
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
  }
  // The protocol's lines in UTF-8.
  std::vector<std::string> ProtocolLines() const {
    std::string bytes = ReadFileBytes(work.Protocol.Name);
    std::vector<std::string> out;
    if (bytes == "<none>") return out;
    size_t start = 0;
    while (start < bytes.size()) {
      const size_t end = bytes.find("\r\n", start);
      out.push_back(KamenickyToUtf8(bytes.substr(start, end - start)));
      if (end == std::string::npos) break;
      start = end + 2;
    }
    return out;
  }
  // The messages of the error blocks in the protocol (UTF-8).
  std::vector<std::string> ErrorMessages() const {
    std::vector<std::string> out;
    for (const std::string& l : ProtocolLines())
      if (l.rfind("Chyba *** : ", 0) == 0) out.push_back(l.substr(12));
    return out;
  }

  // The records of a definition file of form n.
  template <class T>
  std::vector<T> Definitions(int n, bool inputs) {
    recfile::PRecordFile in = nullptr, out = nullptr;
    std::vector<T> records;
    EXPECT_TRUE(OpenDefinitionFiles(in, out, n, false));
    recfile::TRecordFile* f = inputs ? in : out;
    if (f == nullptr) return records;
    storedLength = recfile::StoredRecordLength(f);
    for (int32_t k = 1; k < recfile::FileSizeInRecords(f); ++k) {
      T r{};
      if (recfile::ReadRecordAt(f, RecordBytes(r), k)) records.push_back(r);
    }
    CloseDefinitionFiles(in, out, false);
    return records;
  }

  TPostingWorkArea work;
  int32_t storedLength = 0;
};

}  // namespace orb::closing::test
