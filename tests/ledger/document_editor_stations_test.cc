// The document editor's saves beside other stations: two stations saving at
// once, the locks of a save, and the take-back of a document that another
// station changed or removed meanwhile.
#include <gtest/gtest.h>

#include "ledger/document_editor_fixture.h"

namespace orb::ledger::test {
namespace {

// Two stations of one network folder.
class DocumentStations_ : public DocumentEditor_ {
 protected:
  DocumentStations_() { networkKind = recfile::nkDosRegions; }
  void SetUp() override {
    DocumentEditor_::SetUp();
    keptNetwork = recfile::RecordLayer.NetworkKind;
    recfile::RecordLayer.NetworkKind = recfile::nkDosRegions;
  }
  void TearDown() override {
    DocumentEditor_::TearDown();
    recfile::RecordLayer.NetworkKind = keptNetwork;
  }
  uint8_t keptNetwork = 0;
};

// Each station saves its new document after both reached the save: both
// documents are stored whole, under different internal numbers, and every
// line belongs to its own header.
TEST_F(DocumentStations_, TwoStationsSavingAtOnceKeepTheirDocumentsApart) {
  OpenPair();  // the files exist before the stations start
  CloseAccountingDocumentFiles();
  ResetDocumentWorkArea();
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  for (int station = 0; station < 2; ++station) {
    children[station] = fork();
    ASSERT_GE(children[station], 0);
    if (children[station] != 0) continue;
    if (OpenAccountingDocumentFiles() != 0) _exit(2);
    TDocumentWorkArea& w = DocumentWorkArea();
    w.Lines = new TDocumentLines{};
    for (auto& l : *w.Lines) ClearDocumentLine(l);
    const double base = 100.0 * (station + 1);
    w.Header = Header(0, std::to_string(station + 1), 3 * base + 3, 0, 0);
    w.Header.CISLOVETY = "";
    for (int i = 0; i < 3; ++i) {
      (*w.Lines)[size_t(i)].SUAUS = "518000";
      (*w.Lines)[size_t(i)].CASTKA = base + i;
    }
    char c = 's';
    if (write(ready[1], &c, 1) != 1) _exit(3);
    struct pollfd p = {go[0], POLLIN, 0};
    if (poll(&p, 1, int(std::chrono::milliseconds(orb::test_waits::kGenerousWait).count())) != 1 ||
        read(go[0], &c, 1) != 1)
      _exit(4);
    const bool ok = WriteDocument(w, 2, false);
    CloseAccountingDocumentFiles();
    _exit(ok ? 0 : 5);
  }
  char c = 0;
  for (int i = 0; i < 2; ++i) ASSERT_EQ(read(ready[0], &c, 1), 1);
  const char both[2] = {'g', 'g'};
  ASSERT_EQ(write(go[1], both, 2), 2);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  OpenPair();
  const auto hs = Headers();
  ASSERT_EQ(hs.size(), 2u);
  EXPECT_NE(Text(hs[0].CISLOVETY), Text(hs[1].CISLOVETY));
  for (const TAccountingDocumentHeader& h : hs) {
    ASSERT_EQ(h.POCETRADKU, 3);
    const double base = common::TrimText(h.DOKLAD.view()) == "1" ? 100 : 200;
    for (int n = 1; n <= 3; ++n) {
      TAccountingDocumentLine l{};
      l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), n);
      ASSERT_TRUE(recfile::ReadRecordByKey(DocumentWorkArea().LineFile, Bytes(l), 1)) << n;
      EXPECT_DOUBLE_EQ(double(l.CASTKA), base + n - 1) << Text(h.DOKLAD) << " " << n;
    }
  }
  EXPECT_EQ(Lines().size(), 6u);
}

// A shared save takes each file's write lock once for the whole document,
// not once per line; a refused lock on the lines gives the header's back
// and stores nothing.
TEST_F(DocumentStations_, ASaveLocksEachFileOnceAndARefusedLockStoresNothing) {
  OpenPair();
  TDocumentWorkArea& w = DocumentWorkArea();
  ASSERT_TRUE(recfile::IsRecordFileShared(w.HeaderFile));
  w.Lines = new TDocumentLines{};
  auto prepare = [&](const std::string& doklad) {
    for (auto& l : *w.Lines) ClearDocumentLine(l);
    w.Header = Header(0, doklad, 50, 0, 0);
    w.Header.CISLOVETY = "";
    for (int i = 0; i < 5; ++i) {
      (*w.Lines)[size_t(i)].SUAUS = "518000";
      (*w.Lines)[size_t(i)].CASTKA = 10.0;
    }
  };
  std::map<recfile::TRecordFile*, int> locks, unlocks;
  recfile::TRecordFile* refused = nullptr;
  recfile::LockTableWriteHook.Set([&](recfile::TRecordFile* t) {
    ++locks[t];
    return t != refused && recfile::EngineLockFileWrite(t->Block);
  });
  recfile::UnlockTableWriteHook.Set([&](recfile::TRecordFile* t) {
    ++unlocks[t];
    return recfile::EngineUnlockFile(t->Block);
  });

  prepare("1");
  ASSERT_TRUE(WriteDocument(w, 2, false));
  EXPECT_EQ(locks[w.HeaderFile], 1);
  EXPECT_EQ(locks[w.LineFile], 1);
  EXPECT_EQ(unlocks[w.HeaderFile], 1);
  EXPECT_EQ(unlocks[w.LineFile], 1);
  EXPECT_EQ(Lines().size(), 5u);

  locks.clear();
  unlocks.clear();
  refused = w.LineFile;
  prepare("2");
  EXPECT_FALSE(WriteDocument(w, 2, false));
  recfile::ResetEngineStatus();
  EXPECT_EQ(locks[w.HeaderFile], 1);
  EXPECT_EQ(unlocks[w.HeaderFile], 1);  // given back at once
  EXPECT_EQ(unlocks[w.LineFile], 0);
  EXPECT_EQ(w.HeaderFile->WriteNesting, 0);
  EXPECT_EQ(w.LineFile->WriteNesting, 0);
  recfile::LockTableWriteHook.Reset();
  recfile::UnlockTableWriteHook.Reset();
  EXPECT_EQ(Headers().size(), 1u);
  EXPECT_EQ(Lines().size(), 5u);
}

// An edited document that another station removed meanwhile cannot be taken
// back: the save fails, nothing is written and the editor keeps the document.
// A stored document of one line opened in the editor as F4 opens it; the
// answer is its record number.
class DocumentTakeBack_ : public DocumentEditor_ {
 protected:
  int32_t EditStoredDocument(const std::vector<double>& amounts = {50}) {
    OpenPair();
    DocumentMode() = 2;
    AllocDocumentEditor();
    AddDocument(Header(4, "30", 50, 0, 0), amounts);
    TDocumentWorkArea& w = DocumentWorkArea();
    w.Header = Headers()[0];
    RememberDocumentAsRead(w, w.Header);
    LoadDocumentLines();
    int32_t number = 0;
    EXPECT_TRUE(recfile::FindKeyExact(w.HeaderFile, w.Header.CISLOVETY.view(), number, 3));
    return number;
  }
};

TEST_F(DocumentTakeBack_, ASaveWhoseTakeBackFailsKeepsTheEditorsDocument) {
  const int32_t number = EditStoredDocument();
  TDocumentWorkArea& w = DocumentWorkArea();
  TAccountingDocumentHeader gone = w.Header;
  ASSERT_TRUE(DeleteDocumentWithLines(w.HeaderFile, Bytes(gone), number));
  w.Header.TEXTPLATBY = "Opraveno";
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  EXPECT_FALSE(SaveDocument(2, true));
  WarningHook.Reset();
  EXPECT_FALSE(warnings.empty());
  EXPECT_TRUE(Headers().empty());
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(Text(w.Header.TEXTPLATBY), "Opraveno");
  EXPECT_EQ(Text(w.Header.DOKLAD), Text(gone.DOKLAD));
}

// Another station saved the document after this one read it: this save is
// refused with 8101 before anything is taken back, and both keep their own.
TEST_F(DocumentTakeBack_, ASaveOfADocumentChangedElsewhereIsRefused) {
  const int32_t number = EditStoredDocument();
  TDocumentWorkArea& w = DocumentWorkArea();
  TAccountingDocumentHeader stored = w.Header, elsewhere = w.Header;
  elsewhere.TEXTPLATBY = "Jinde";
  ASSERT_TRUE(recfile::UpdateRecord(w.HeaderFile, Bytes(stored), Bytes(elsewhere), number));
  w.Header.TEXTPLATBY = "Opraveno";
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  EXPECT_FALSE(SaveDocument(2, true));
  WarningHook.Reset();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("[8101] - Nezdařený pokus o modifikaci záznamu"), std::string::npos) << warnings[0];
  ASSERT_EQ(Headers().size(), 1u);
  EXPECT_EQ(common::TrimText(Headers()[0].TEXTPLATBY.view()), "Jinde");
  EXPECT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Text(w.Header.TEXTPLATBY), "Opraveno");
}

// Another station changed one line of the document and left its header as
// it was: this station's save of another line is refused with 8101 too, and
// nothing of either is lost; read again, the document saves with both.
TEST_F(DocumentTakeBack_, ASaveOfADocumentWhoseLineChangedElsewhereIsRefused) {
  EditStoredDocument({20, 30});
  TDocumentWorkArea& w = DocumentWorkArea();
  const std::string firstAsRead = common::TrimText(Lines()[0].TEXTRADKU.view());
  TAccountingDocumentLine asRead = Lines()[1], elsewhere = asRead;
  elsewhere.TEXTRADKU = std::string("Stanice 2");
  int32_t lineNumber = 0;
  ASSERT_TRUE(recfile::FindKeyExact(w.LineFile, asRead.RADEKCISLO.view(), lineNumber, 1));
  ASSERT_TRUE(recfile::UpdateRecord(w.LineFile, Bytes(asRead), Bytes(elsewhere), lineNumber));
  (*w.Lines)[0].TEXTRADKU = std::string("Stanice 1");
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
  EXPECT_FALSE(SaveDocument(2, true));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("[8101] - Nezdařený pokus o modifikaci záznamu"), std::string::npos) << warnings[0];
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(common::TrimText(Lines()[0].TEXTRADKU.view()), firstAsRead);
  EXPECT_EQ(common::TrimText(Lines()[1].TEXTRADKU.view()), "Stanice 2");
  EXPECT_EQ(Text((*w.Lines)[0].TEXTRADKU), "Stanice 1");

  // Read again: the other station's line comes in, this one's change is
  // made once more and the save goes through with both.
  w.Header = Headers()[0];
  RememberDocumentAsRead(w, w.Header);
  LoadDocumentLines();
  (*w.Lines)[0].TEXTRADKU = std::string("Stanice 1");
  EXPECT_TRUE(SaveDocument(2, true));
  WarningHook.Reset();
  EXPECT_EQ(warnings.size(), 1u);
  ASSERT_EQ(Lines().size(), 2u);
  EXPECT_EQ(common::TrimText(Lines()[0].TEXTRADKU.view()), "Stanice 1");
  EXPECT_EQ(common::TrimText(Lines()[1].TEXTRADKU.view()), "Stanice 2");
}

}  // namespace
}  // namespace orb::ledger::test
