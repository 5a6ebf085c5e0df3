#include "recfile/open_close.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file.h"
#include "platform/file_system.h"
#include "record_layer_fixture.h"

namespace orb::recfile::testing {
namespace {

class OpenClose : public RecordLayerTest {
 protected:
  mode_t Mode(std::string_view name) {
    struct stat st;
    EXPECT_EQ(stat(Path(name).c_str(), &st), 0) << name;
    return st.st_mode & 0777;
  }
  // The end code of an open that must end the program (0 when it did not).
  int OpenHaltCode(PRecordFile& t) {
    try {
      OpenRecordFile(t);
    } catch (const ProgramHalt& h) {
      return h.code;
    }
    return 0;
  }
  // A fresh table LOCKED (the engine started again after a halt), with the
  // hooks collecting warnings and log lines anew.
  PRecordFile& FreshLockedTable() {
    if (!EngineStarted()) {
      EXPECT_GE(EngineInit(nkNone, buffers), 8);
    }  // the halt's exit chain ended it
    PRecordFile& t = Slot();
    DescribePartners(t, "LOCKED");
    EXPECT_TRUE(CreateRecordFile(t));
    ResetProgramHooks();
    warnings.clear();
    WarningHook.Set([this](std::string_view s) { warnings.emplace_back(s); });
    ProgramLogHook.Set([this](std::string_view s) { logLines.emplace_back(s); });
    return t;
  }
};

TEST_F(OpenClose, AMissingTableIsCreatedOnOpenAndNumbered) {
  PRecordFile& t = Slot();
  DescribePartners(t, "AB");
  EXPECT_FALSE(Exists("AB.DAT"));
  ASSERT_TRUE(OpenRecordFile(t));
  EXPECT_EQ(t->Magic, RecordFileOpenMagic);
  EXPECT_TRUE(Exists("AB.DAT"));
  EXPECT_TRUE(Exists("AB.IX"));
  EXPECT_EQ(t->TableNumber, 660);
  EXPECT_EQ(StoredKeyCount(t), 3);
  EXPECT_EQ(KeyLength(t, 1), 8);
  EXPECT_TRUE(KeyAllowsDuplicates(t, 2));
  EXPECT_TRUE(IsRecordFileEmpty(t));
  EXPECT_EQ(FileSizeInRecords(t), 1) << "the information record";
  EXPECT_FALSE(IsRecordFileShared(t));
  ASSERT_TRUE(CloseRecordFile(t));
  EXPECT_EQ(t->Magic, RecordFileClosedMagic);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(OpenClose, TheTableIsFoundInTheSecondListedFolder) {
  std::filesystem::create_directories(Path("one"));
  std::filesystem::create_directories(Path("two"));
  PRecordFile& made = Slot();
  DescribePartners(made, "two/CENIK");
  ASSERT_TRUE(CreateRecordFile(made));
  PRecordFile& t = Slot();
  DescribePartners(t, "CENIK");
  t->DirectoryList = " " + Path("one") + " ; " + Path("two") + " ";
  ASSERT_TRUE(OpenRecordFile(t));
  EXPECT_EQ(t->Name, Path("two") + "\\CENIK");
  EXPECT_TRUE(t->DirectoryList.empty());
  EXPECT_FALSE(Exists("CENIK.DAT")) << "nothing was created in the first place";
  EXPECT_FALSE(Exists("one/CENIK.DAT"));
}

TEST_F(OpenClose, AnEmptyWorkTableIsDeletedAtCloseAndAFullOneKept) {
  RecordLayer.NewTablesTemporary = true;
  PRecordFile& empty = Slot();
  PRecordFile& full = Slot();
  OpenPartners(empty, "TMP1");
  OpenPartners(full, "TMP2");
  RecordLayer.NewTablesTemporary = false;
  EXPECT_EQ(empty->Temporary, 1);
  Add(full, Partner("00000001", "Novak"));
  ASSERT_TRUE(CloseRecordFile(empty));
  ASSERT_TRUE(CloseRecordFile(full));
  EXPECT_FALSE(Exists("TMP1.DAT"));
  EXPECT_FALSE(Exists("TMP1.IX"));
  EXPECT_TRUE(Exists("TMP2.DAT"));
  EXPECT_TRUE(Exists("TMP2.IX"));
}

// A work table is never made where others may plant links: in a folder
// others may change it goes to the station's private work folder.
TEST_F(OpenClose, WorkTablesAreMadeOnlyInPrivateFolders) {
  std::filesystem::create_directories(Path("shared"));
  chmod(Path("shared").c_str(), 0777);
  RecordLayer.NewTablesTemporary = true;
  PRecordFile& t = Slot();
  OpenPartners(t, "shared/WORK01");
  RecordLayer.NewTablesTemporary = false;
  EXPECT_FALSE(Exists("shared/WORK01.DAT"));
  EXPECT_EQ(t->Name, SelectionState.WorkFolder + "/WORK01");
  EXPECT_TRUE(std::filesystem::exists(t->Name + ".DAT"));
  ASSERT_EQ(logLines.size(), 1u);
  ASSERT_TRUE(CloseRecordFile(t));
  EXPECT_FALSE(std::filesystem::exists(t->Name + ".DAT")) << "empty: deleted at close";

  std::ofstream(Path("victim")) << "keep";
  ASSERT_EQ(symlink(Path("victim").c_str(), Path("WORK02.DAT").c_str()), 0);
  PRecordFile& u = Slot();
  DescribePartners(u, "WORK02");
  u->Temporary = 1;
  EXPECT_FALSE(CreateRecordFile(u));
  EXPECT_EQ(FileBytes("victim"), "keep");
}

// A data file whose change flag is set (an interrupted run) is damaged: the
// first time the user is asked, later the rebuild runs without a question.
TEST_F(OpenClose, ADamagedTableIsRebuiltAfterOneQuestion) {
  PRecordFile& t = Slot();
  DescribePartners(t, "DAMAGED");
  ASSERT_TRUE(CreateRecordFile(t));
  auto damage = [&] {
    std::fstream f(Path("DAMAGED.DAT"), std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(20);
    f.put('\x01');
  };
  int rebuilds = 0;
  RebuildRecordFileHook.Set([&](TRecordFile* table) {
    ++rebuilds;
    return CreateRecordFile(table);  // a fresh table stands in for the rebuilt one
  });
  damage();
  ScriptAnswers({true});
  ASSERT_TRUE(OpenRecordFile(t));
  EXPECT_EQ(rebuilds, 1);
  ASSERT_EQ(AskedQuestions().size(), 1u);
  EXPECT_TRUE(Contains(AskedQuestions()[0], "Zkusit rekonstrukci dat?"));
  EXPECT_FALSE(RecordLayer.AskBeforeRebuild);
  ASSERT_TRUE(CloseRecordFile(t));
  damage();
  ASSERT_TRUE(OpenRecordFile(t));
  EXPECT_EQ(rebuilds, 2);
  EXPECT_EQ(AskedQuestions().size(), 1u) << "no second question";
}

// An information record whose counters contradict each other, or whose
// record length no data file can have, is damage as a damaged index is:
// the rebuild is offered, mends it, and the records and keys stay.
TEST_F(OpenClose, ADamagedInformationRecordIsRebuiltAfterTheQuestion) {
  struct TCase {
    const char* what;
    long pos;
    std::string bytes;
    const char* text;
  };
  const TCase cases[] = {
      {"first free past the highest slot", 0, std::string("\x09\0\0\0", 4),
       "Poškozená informační věta, blok souboru není konzistentní"},
      {"record length 5", 12, std::string("\x05\0\0\0", 4), "Chybná délka záznamu"},
  };
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "INFO" + std::to_string(++n);
    PRecordFile& made = Slot();
    OpenPartners(made, name);
    Add(made, Partner("P1", "Alfa", "Brno"));
    Add(made, Partner("P2", "Beta", "Cheb"));
    const TTableSnapshot before = Snapshot(made);
    ASSERT_TRUE(CloseRecordFile(made));
    {
      std::fstream f(Path(name + ".DAT"), std::ios::binary | std::ios::in | std::ios::out);
      f.seekp(c.pos);
      f.write(c.bytes.data(), std::streamsize(c.bytes.size()));
    }
    RecordLayer.AskBeforeRebuild = true;
    ScriptAnswers({true});
    const size_t asked = AskedQuestions().size();
    PRecordFile& t = Slot();
    DescribePartners(t, name);
    ASSERT_EQ(OpenHaltCode(t), 0);
    ASSERT_EQ(AskedQuestions().size(), asked + 1);
    const std::string& question = AskedQuestions().back();
    EXPECT_TRUE(Contains(question, Kam(c.text))) << question;
    EXPECT_TRUE(Contains(question, "Zkusit rekonstrukci dat?"));
    ASSERT_EQ(t->Magic, RecordFileOpenMagic);
    EXPECT_EQ(Snapshot(t), before);
    ASSERT_TRUE(CloseRecordFile(t));
  }
}

TEST_F(OpenClose, ARefusedRebuildEndsTheProgram) {
  PRecordFile& t = Slot();
  DescribePartners(t, "DAMAGED");
  ASSERT_TRUE(CreateRecordFile(t));
  std::fstream(Path("DAMAGED.DAT"), std::ios::binary | std::ios::in | std::ios::out).seekp(20).put('\x01');
  ScriptAnswers({false});
  try {
    OpenRecordFile(t);
    FAIL() << "no halt";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, 503);
  }
}

// A refused open clears the read-only attribute of the table's own files
// only, after asking, and logs each file it changed.
TEST_F(OpenClose, ARefusedOpenClearsOnlyTheTablesOwnReadOnlyFilesAfterAsking) {
  PRecordFile& t = Slot();
  DescribePartners(t, "LOCKED");
  ASSERT_TRUE(CreateRecordFile(t));
  std::ofstream(Path("OTHER.DAT")) << "x";
  chmod(Path("LOCKED.DAT").c_str(), 0444);
  chmod(Path("OTHER.DAT").c_str(), 0444);
  ScriptAnswers({true});
  {
    platform::TFaultFileSystem fs;
    platform::TFileSystemScope scope(fs);
    fs.FailOpen(1, EACCES);  // the attribute refuses the open (also for a superuser)
    ASSERT_TRUE(OpenRecordFile(t));
  }
  EXPECT_EQ(AskedQuestions().size(), 1u);
  EXPECT_EQ(Mode("LOCKED.DAT") & 0200, 0200u);
  EXPECT_EQ(Mode("OTHER.DAT"), 0444u) << "a file of another table is left alone";
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(Contains(logLines[0], "LOCKED.DAT"));

  // The attribute's own service answers true for every file it could look
  // at, changed or not: only the file that was read-only counts and is
  // logged.
  ClearReadOnlyAttributeHook.Set([&](std::string_view file) {
    const std::string name(file);
    struct stat st;
    if (stat(name.c_str(), &st) != 0) return false;
    return chmod(name.c_str(), st.st_mode | S_IWUSR) == 0;
  });
  logLines.clear();
  EXPECT_FALSE(ClearReadOnlyAttributes(Path("LOCKED.DAT")));
  EXPECT_TRUE(logLines.empty());
  chmod(Path("LOCKED.IX").c_str(), 0444);
  EXPECT_TRUE(ClearReadOnlyAttributes(Path("LOCKED.DAT")));
  EXPECT_EQ(Mode("LOCKED.IX") & 0200, 0200u);
  ASSERT_EQ(logLines.size(), 1u);
  EXPECT_TRUE(Contains(logLines[0], "LOCKED.IX"));
}

TEST_F(OpenClose, ARefusedOpenWithoutReadOnlyFilesOrWithANoEndsTheProgram) {
  struct TCase {
    bool readOnly;
    bool answer;
    size_t questions;
  };
  const TCase cases[] = {{false, true, 0}, {true, false, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.readOnly);
    PRecordFile& t = FreshLockedTable();
    if (c.readOnly) chmod(Path("LOCKED.DAT").c_str(), 0444);
    ScriptAnswers({c.answer});
    platform::TFaultFileSystem fs;
    platform::TFileSystemScope scope(fs);
    fs.FailOpen(1, EACCES);
    EXPECT_EQ(OpenHaltCode(t), 503);
    EXPECT_EQ(AskedQuestions().size(), c.questions);
    if (c.readOnly) {
      EXPECT_EQ(Mode("LOCKED.DAT"), 0444u) << "nothing changed after a no";
      chmod(Path("LOCKED.DAT").c_str(), 0644);
    }
  }
}

// Opens of one kind of file refused for access, as for files the user may
// not read.
class TRefusedFiles : public platform::TFileSystem {
 public:
  explicit TRefusedFiles(std::string suffix) : suffix_(std::move(suffix)) {}
  int Open(const char* path, int flags, mode_t mode) override {
    const std::string p(path);
    if (p.size() >= suffix_.size() && p.compare(p.size() - suffix_.size(), suffix_.size(), suffix_) == 0)
      return -EACCES;
    return TFileSystem::Open(path, flags, mode);
  }

 private:
  std::string suffix_;
};

// A file the user may not read is no read-only file, and an index that
// cannot be opened for access is no damaged index: neither is offered the
// attribute's clearing or a rebuild; the box names the file that refused.
TEST_F(OpenClose, AnUnreadableDataFileOrIndexIsReportedAsSuchNamingThatFile) {
  struct TCase {
    const char* suffix;
    const char* named;
    const char* notNamed;
  };
  const TCase cases[] = {{".DAT", "LOCKED.DAT", "LOCKED.IX"}, {".IX", "LOCKED.IX", "LOCKED.DAT"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.suffix);
    PRecordFile& t = FreshLockedTable();
    chmod(Path(std::string("LOCKED") + c.suffix).c_str(), 0);
    int rebuilds = 0;
    RebuildRecordFileHook.Set([&](TRecordFile*) { return ++rebuilds, false; });
    TRefusedFiles refused(c.suffix);
    platform::TFileSystemScope scope(refused);
    EXPECT_EQ(OpenHaltCode(t), 503);
    EXPECT_EQ(AskedQuestions().size(), 0u);
    EXPECT_EQ(rebuilds, 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], c.named)) << warnings[0];
    EXPECT_FALSE(Contains(warnings[0], c.notNamed)) << warnings[0];
    EXPECT_TRUE(Contains(warnings[0], "10140")) << warnings[0];
    chmod(Path(std::string("LOCKED") + c.suffix).c_str(), 0644);
  }
}

// A table whose path is longer than the file layer takes is told so, not
// as a missing folder or file.
TEST_F(OpenClose, AnOverLongPathSaysSo) {
  PRecordFile& t = Slot();
  DescribePartners(t, std::string(platform::MaxFileNameLength, 'N'));
  warnings.clear();
  EXPECT_EQ(OpenHaltCode(t), 503);
  ASSERT_FALSE(warnings.empty());
  EXPECT_TRUE(Contains(warnings[0], "Jméno souboru nebo cesty je příliš dlouhé"_kam)) << warnings[0];
}

TEST_F(OpenClose, WrongStatesEndTheProgram) {
  PRecordFile& closed = Slot();
  DescribePartners(closed, "CLOSED");
  EXPECT_THROW(CloseRecordFile(closed), ProgramHalt);
  PRecordFile& t = Slot();
  OpenPartners(t);
  EXPECT_THROW(OpenRecordFile(t), ProgramHalt);
  PRecordFile none = nullptr;
  EXPECT_THROW(OpenRecordFile(none), ProgramHalt);
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_TRUE(Contains(warnings[0], Kam("Soubor není otevřen ...")));
  EXPECT_TRUE(Contains(warnings[1], Kam("Soubor nemá alokovanou paměť ...")));
  EXPECT_TRUE(Contains(warnings[2], Kam("Soubor nemá alokovanou paměť ...")));
}

TEST_F(OpenClose, AStoredRecordLengthOtherThanTheDeclaredOneIsRefused) {
  PRecordFile& made = Slot();
  DescribePartners(made, "SHORT");
  made->RecordLength = 30;
  ASSERT_TRUE(CreateRecordFile(made));
  PRecordFile& t = Slot();
  DescribePartners(t, "SHORT");
  EXPECT_FALSE(ReopenRecordFile(t));
  EXPECT_EQ(EngineStatus().error, 8103);
  EXPECT_EQ(t->Block, nullptr) << "the engine refused the block: its buffers would not fit";
  EXPECT_NE(t->Magic, RecordFileOpenMagic);
  EXPECT_THROW(OpenRecordFile(t), ProgramHalt);
  EXPECT_EQ(t->StoredLength, 30);
  EXPECT_EQ(t->Magic, RecordFileClosedMagic) << "not left open with the wrong length";
  ASSERT_FALSE(warnings.empty());
  EXPECT_TRUE(Contains(warnings.back(), "8103"));
}

TEST_F(OpenClose, ExclusiveAccessKeepsTheTableOpenAndSeesAnotherStation) {
  PRecordFile& t = Slot();
  OpenPartners(t);
  Add(t, Partner("00000001", "Novak"));
  EXPECT_TRUE(ExclusiveAccessHook(t));
  EXPECT_EQ(t->Magic, RecordFileOpenMagic);
  EXPECT_EQ(UsedRecordCount(t), 1) << "still open and usable";
  // Another station holds the data file open (this one has it closed).
  ASSERT_TRUE(CloseRecordFile(t));
  platform::TFileHandle other = platform::InvalidFileHandle;
  ASSERT_EQ(platform::OpenFile(Path("PARTNERS.DAT"), true, true, other), platform::deNone);
  EXPECT_FALSE(CheckExclusiveAccess(t));
  platform::CloseFile(other);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(Contains(warnings[0], Kam("Soubor je již otevřen jinou stanicí.")));
  EXPECT_EQ(t->Magic, RecordFileClosedMagic);
  EXPECT_TRUE(CheckExclusiveAccess(t));
}

TEST_F(OpenClose, EraseOfAMissingSetIsNoFailureAndQueriesOfAClosedTableAreZero) {
  EXPECT_TRUE(EraseRecordFileSet(Path("NOTHING")));
  PRecordFile& t = Slot();
  DescribePartners(t);
  EXPECT_EQ(UsedRecordCount(t), 0);
  EXPECT_FALSE(HasRecords(t));
  EXPECT_EQ(KeyCount(t, 1), 0);
  EXPECT_EQ(warnings.size(), 3u);
  EXPECT_TRUE(FlushRecordFile(t)) << "a closed table has nothing to flush";
}

TEST_F(OpenClose, CloseAndEraseDeletesTheFilesAndTheControlRecord) {
  PRecordFile t = nullptr;
  InitRecordFile(t);
  t->Name = Path("GONE");
  t->RecordLength = kPartnerLength;
  t->IndexCount = 3;
  t->KeyBuilder = PartnerKeys;
  t->DescribeKeys = PartnerDescriptors;
  ASSERT_TRUE(CreateAndOpenRecordFile(t));
  Add(t, Partner("00000001", "Novak"));
  CloseAndEraseRecordFile(t);
  EXPECT_EQ(t, nullptr);
  EXPECT_FALSE(Exists("GONE.DAT"));
  EXPECT_FALSE(Exists("GONE.IX"));
}

}  // namespace
}  // namespace orb::recfile::testing
