// The kind trees: the record and its 19 indexes, the code helpers and the
// masks, the conversion of the old 83-byte file, the outline rows drawn with
// the settings of F_GLDRUH.INI, opening and closing nodes, the field check,
// the child correction against a fake host file, the DBF exchange read by
// python3-dbfread, the web identifiers inside their prompt's brackets, and
// the whole way from the menu to a saved node.
#include <cstring>
#include <map>

#include "base/source_tree.h"
#include "base/tool_run.h"
#include "codelists/screens/kind_tree.h"
#include "codelists_fixture.h"
#include "recfile/engine_status.h"
#include "recfile/header_check.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/main/command_files.h"
#include "shell/users/access_rights.h"
#include "shell/main/dispatcher.h"
#include "common/date_text.h"
#include "exchange/core/dbf_settings.h"
#include "ui/lists/code_lookup.h"

namespace orb::codelists::test {
namespace {

// Builds a ready-to-store node: normalized like a real one, shown on the web, with nonzero date
// and time stamps. A test that compares stamps has to set its own afterwards.
TKindTreeRecord Node(std::string_view code, std::string_view description, uint8_t hierarchy = 0) {
  TKindTreeRecord r{};
  r.Code = code;
  r.Description = description;
  r.Hierarchy = hierarchy;
  r.OnWeb = 1;
  r.DateAdded = 1;
  r.TimeAdded = 1;
  NormalizeKindTreeRecord(r);
  return r;
}

// Walks one index from its first key to its end. A node whose key is empty in that index does not
// turn up, so the result shows the membership of a view as well as its order.
std::vector<TKindTreeRecord> InKeyOrder(int index) {
  std::vector<TKindTreeRecord> out;
  recfile::TRecordFile* f = KindTree().File;
  // The walk goes on from the file's position in this index, so an earlier search or walk would
  // otherwise decide where it starts.
  recfile::ClearKeyPosition(f, index);
  TKindTreeRecord r{};
  int32_t n = 0;
  std::string key;
  while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), index, n, key)) out.push_back(r);
  // The read that runs off the end leaves its status in the engine; it is cleared so that the next
  // file operation does not start with it.
  recfile::ResetEngineStatus();
  return out;
}

std::vector<std::string> Codes(int index) {
  std::vector<std::string> out;
  for (const TKindTreeRecord& r : InKeyOrder(index)) out.push_back(common::TrimText(r.Code.view()));
  return out;
}

// ---- The fake host file: records holding a kind code, index 1 the kind
// code followed by the record's own number.
#pragma pack(push, 1)
struct THostRecord {
  uint8_t Link[4];
  TStr<15> Kind;
  int32_t Id;
  uint8_t Spare[5];
};
#pragma pack(pop)
// 4 link bytes, 16 for the string with its length byte, 4 for the number and 5 spare make 29.
// Without the packing the alignment of the number would round the size up to 32, and it is this
// size that goes into RecordLength.
static_assert(sizeof(THostRecord) == 29);

recfile::PRecordFile gHost = nullptr;
// Counts real openings: OpenHost returns before the increment when the file is already open. One
// test uses it to see how often the correction opens the host.
int gHostOpens = 0;

// The key length 19 is the 15 characters of the padded kind plus the 4 bytes LongKey makes of the
// number. It has to change together with HostKey.
void HostKeys(recfile::TKeyDescriptors& keys) { keys[1] = {19, 0, 1, 0}; }
// The kind leads the key, so records of one branch stand together; the number behind it keeps the
// keys of two records with the same kind apart. Without padding to 15 the number would start at a
// different place for kinds of different length.
void HostKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = *reinterpret_cast<const THostRecord*>(record);
  result = keyNumber == 1 ? Pad(r.Kind.view(), 15) + recfile::LongKey(r.Id) : std::string();
}

class KindTreeTest : public TCodeListTest {
 protected:
  // The tree state, the host hooks and the dialog hook are shared by the whole process, so they
  // are put back to empty here as well as in TearDown. A test then starts the same way whichever
  // test ran before it.
  void SetUp() override {
    TCodeListTest::SetUp();
    KindTree() = TKindTreeState{};
    for (TTreeHostHook& h : TreeHostHooks()) h = nullptr;
    ChildCorrectionDialogHook.Reset();
    shell::GlobalSettings().ShopLanguageRows[0] = "1;1;Čeština;cz"_kam;
    shell::GlobalSettings().ShopLanguageRows[1] = "0;2;English;en";
    shell::GlobalSettings().ShopLanguageRows[2] = "1;3;Deutsch;de";
  }
  // The files are closed first, while the state still holds their handles; assigning a fresh
  // TKindTreeState before that would lose the open tree file. The hooks go too, because the one
  // from InstallHostHook captures this fixture.
  void TearDown() override {
    CloseKindTree();
    CloseHost();
    for (TTreeHostHook& h : TreeHostHooks()) h = nullptr;
    ChildCorrectionDialogHook.Reset();
    KindTree() = TKindTreeState{};
    TCodeListTest::TearDown();
  }
  // The kind has to be set before the opening because it decides which file is opened.
  // CloseKindTree puts it back to tkNone, so a reopening goes through here again or sets the kind
  // itself.
  void Open(uint8_t kind) {
    KindTree().CurrentTreeKind = kind;
    OpenKindTree();
  }
  // A failed ASSERT in a helper leaves the helper, not the test that called it; the test goes on
  // with the record missing.
  void Add(const TKindTreeRecord& r) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(KindTree().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  // Finds a node and makes it the current record (its image in both buffers).
  int32_t Current(std::string_view code) {
    int32_t n = 0;
    EXPECT_TRUE(recfile::FindKeyExact(KindTree().File, NormalizeTreeCode(code), n, 1)) << code;
    recfile::ReadRecordAt(KindTree().File, reinterpret_cast<uint8_t*>(&KindTree().Record), n);
    // Saved is the old image that UpdateRecord is given next to the changed one. Tests that change
    // a node therefore call Current first and edit a copy of Record.
    KindTree().Saved = KindTree().Record;
    KindTree().File->CurrentRecord = n;
    return n;
  }
  // Recodes a node the way the form stores it.
  void Recode(std::string_view from, std::string_view to) {
    const int32_t n = Current(from);
    // The change is made on a copy, so Saved and Record keep the old image for the update. The
    // descendants are left with their old codes, which is the state the child correction has to
    // start from.
    TKindTreeRecord changed = KindTree().Record;
    changed.Code = NormalizeTreeCode(to);
    ASSERT_TRUE(recfile::UpdateRecord(KindTree().File, reinterpret_cast<uint8_t*>(&KindTree().Saved),
                                      reinterpret_cast<uint8_t*>(&changed), n));
    // The correction learns what was recoded from this pair of codes, not from the record itself.
    KindTree().OldCode = NormalizeTreeCode(from);
    KindTree().NewCode = NormalizeTreeCode(to);
  }

  // The host file and its hook for kind 1.
  void OpenHost() {
    // An open host is left as it is and not counted again. A handle whose file was closed
    // elsewhere is disposed before a new one is set up.
    if (gHost != nullptr && !recfile::IsRecordFileClosed(gHost)) return;
    if (gHost != nullptr) recfile::DisposeRecordFile(gHost);
    recfile::InitRecordFile(gHost);
    gHost->Name = dir / "KARTY";
    gHost->Description = "Karty";
    gHost->IndexCount = 1;
    gHost->RecordLength = sizeof(THostRecord);
    gHost->KeyBuilder = HostKey;
    gHost->DescribeKeys = HostKeys;
    ASSERT_TRUE(recfile::OpenRecordFile(gHost));
    ++gHostOpens;
  }
  // Static, so that the closing lambda in InstallHostHook can call it without capturing the
  // fixture.
  static void CloseHost() {
    if (gHost == nullptr) return;
    if (!recfile::IsRecordFileClosed(gHost)) recfile::CloseRecordFile(gHost);
    recfile::DisposeRecordFile(gHost);
  }
  // Leaves the host open. Tests that want to see the correction open it by itself call CloseHost
  // after the last record.
  void AddHost(int32_t id, std::string_view kind) {
    OpenHost();
    THostRecord r{};
    r.Kind = NormalizeTreeCode(kind);
    r.Id = id;
    ASSERT_TRUE(recfile::AddRecordWithKeys(gHost, reinterpret_cast<const uint8_t*>(&r)));
  }
  // Maps record number to kind, so a comparison does not depend on the key order, which shifts
  // when kinds are rewritten. It opens the host if needed, which raises gHostOpens, and leaves it
  // open.
  std::map<int32_t, std::string> HostKinds() {
    OpenHost();
    std::map<int32_t, std::string> out;
    recfile::ClearKeyPosition(gHost, 1);
    THostRecord r{};
    int32_t n = 0;
    std::string key;
    while (recfile::ReadNextByKey(gHost, reinterpret_cast<uint8_t*>(&r), 1, n, key))
      out[r.Id] = common::TrimText(r.Kind.view());
    recfile::ResetEngineStatus();
    return out;
  }
  void InstallHostHook() {
    // The link tells the correction how to reach a foreign record: the file handle, the index led
    // by the kind code, the record length, an accessor and the open and close steps. The handle is
    // passed by address because OpenHost creates it later.
    TreeHostHooks()[tkStockKinds] = [this](PTreeHostLink& link) {
      return MakeTreeHostLink(
          link, &gHost, 1, sizeof(THostRecord),
          [](int direction, uint8_t* record, std::string& code) {
            auto& r = *reinterpret_cast<THostRecord*>(record);
            // Direction 1 writes the code into the record, cut to the field's 15 characters;
            // otherwise the code is read out of it.
            if (direction == 1) r.Kind = Cut(code, 15);
            else code = r.Kind.str();
          },
          [this] { OpenHost(); }, [] { CloseHost(); });
    };
  }
};

TEST_F(KindTreeTest, TheRecordKeepsItsLayoutAndEachNodeStandsInTheIndexesOfItsLevel) {
  // The size is the record length on disk, and the conversion of the old file writes into buffers
  // of exactly this length.
  EXPECT_EQ(sizeof(TKindTreeRecord), 266u);
  TKindTreeRecord r = Node("123", "Tři"_kam);
  r.WebId = 7;
  std::string key;
  for (int k = 2; k <= 16; ++k) {
    BuildKindTreeKey(key, reinterpret_cast<const uint8_t*>(&r), k);
    // Index k is the view of level k - 1 and takes codes up to that length. The three-character
    // code 123 has no key in indexes 2 and 3, and has one from index 4, level 3, up to 16.
    EXPECT_EQ(key.empty(), k <= 3) << k;
  }
  BuildKindTreeKey(key, reinterpret_cast<const uint8_t*>(&r), 17);
  EXPECT_EQ(key, "");  // not opened, not level 1
  // The flag belongs to the node that is shown, not to its parent: setting it on 123 is what
  // brings 123 into the hierarchy index. Nodes of level 1, such as 4 below, are there without it.
  r.Hierarchy = 1;
  BuildKindTreeKey(key, reinterpret_cast<const uint8_t*>(&r), 17);
  EXPECT_EQ(key, Pad("123", 15));
  TKindTreeRecord top = Node("4", "Čtyři"_kam);
  BuildKindTreeKey(key, reinterpret_cast<const uint8_t*>(&top), 17);
  EXPECT_EQ(key, Pad("4", 15));
  BuildKindTreeKey(key, reinterpret_cast<const uint8_t*>(&r), 19);
  EXPECT_EQ(key, recfile::LongKey(7));
  // A web identifier of 0 means none and gives an empty key, so nodes without one stay out of
  // index 19.
  BuildKindTreeKey(key, reinterpret_cast<const uint8_t*>(&top), 19);
  EXPECT_EQ(key, "");
  BuildKindTreeKey(key, reinterpret_cast<const uint8_t*>(&r), 18);
  EXPECT_EQ(key.size(), common::MakeSortKey(r.Description.view().substr(0, 40)).size());
  // A number past the last index gives an empty key and does not keep the previous content of the
  // string.
  BuildKindTreeKey(key, reinterpret_cast<const uint8_t*>(&r), 20);
  EXPECT_EQ(key, "");
  recfile::TKeyDescriptors keys{};
  DescribeKindTreeKeys(keys);
  EXPECT_EQ(keys[1].length, 15);
  EXPECT_EQ(keys[18].length, 40);
  // Two nodes may carry the same description, and its key covers just the first 40 characters, so
  // this index has to accept equal keys.
  EXPECT_EQ(keys[18].duplicates, 1);
  EXPECT_EQ(keys[19].length, 4);
}

TEST_F(KindTreeTest, CodeHelpersAndMasks) {
  EXPECT_EQ(NormalizeTreeCode("1 2 3"), Pad("123", 15));
  // An empty or blank code becomes 0, so a normalized code has at least one character. The child
  // correction resets host kinds to the same 0.
  EXPECT_EQ(NormalizeTreeCode(""), Pad("0", 15));
  EXPECT_EQ(NormalizeTreeCode("    "), Pad("0", 15));
  EXPECT_EQ(NormalizeTreeCode("12345678901234567890"), "123456789012345");
  // The cut to 15 comes before the blanks are removed. The input has 16 characters; the cut drops
  // the final 5, then the blank goes and 14 digits remain. In the other order 15 digits would
  // survive.
  EXPECT_EQ(NormalizeTreeCode("1234567 89012345"), Pad("12345678901234", 15));
  EXPECT_EQ(UsedCodeLength(Pad("0", 15)), 1);
  EXPECT_EQ(UsedCodeLength("123456789012345"), 15);
  EXPECT_TRUE(CodePrefixEqual("12", "123", 2));
  EXPECT_FALSE(CodePrefixEqual("12", "123", 3));  // beyond the end counts as code 0
  // With a length of 0 nothing is compared, so two different codes count as equal.
  EXPECT_TRUE(CodePrefixEqual("", "9", 0));
  EXPECT_EQ(AncestorCode("1234", 2), Pad("12", 15));
  // The middle argument is tested against the outer two. In the second case 22 lies above 19,
  // hence N; in the third a small b falls between A and C, so letter case does not matter.
  EXPECT_EQ(KindCodeInRange("1", "12", "19", 1), 'A');
  EXPECT_EQ(KindCodeInRange("1", "22", "19", 2), 'N');
  EXPECT_EQ(KindCodeInRange("A", "b", "C", 1), 'A');
  struct TMaskCase {
    uint8_t kind;
    // The number of code characters, which is the number of exclamation marks in the picture. The
    // separators are not counted: three single marks and a group of three give 6 for the stock
    // kinds.
    uint8_t length;
    std::string picture;
  };
  const TMaskCase cases[] = {
      {tkStockKinds, 6, "!\x01!\x01!\x01!!!"},
      {tkCategories, 6, "!\x01!\x01!\x01!\x01!!"},
      {tkAccountKinds, 0, ""},
      {tkPartnerKinds, 4, "!!\x01!!"},
  };
  for (const TMaskCase& c : cases) {
    EXPECT_EQ(MaskCodeLength(TreeKindMask(c.kind)), c.length) << int(c.kind);
    EXPECT_EQ(FormatKindCode(c.kind), c.picture) << int(c.kind);
  }
  // A small a turns into a capital and x into an exclamation mark, while dashes and brackets pass
  // through. The last three characters together leave a single separator byte.
  EXPECT_EQ(MaskToPicture("9A-a(x)[ ]|Z."), "9A-A(!)[ ]\x01");
  EXPECT_EQ(KindCodePictureToLevel(tkStockKinds, 2), "!\x01!");
  // A level beyond the mask's 4 positions returns the whole picture.
  EXPECT_EQ(KindCodePictureToLevel(tkPartnerKinds, 9), "!!\x01!!");
  // Set after the table above on purpose: the picture is worked out from the setting on each call,
  // so this line changes what tkStockKinds gives from here on.
  shell::GlobalSettings().MaskaDruhuSklKarty = "XX-XX";
  EXPECT_EQ(FormatKindCode(tkStockKinds), "!!-!!");
  EXPECT_EQ(KindCodePictureToLevel(tkStockKinds, 3), "!!-!");  // the dash is a literal, not a code position
  EXPECT_EQ(TreeKindListTitle(tkPartnerKinds), "Druhy obchodních partnerů"_kam);
  EXPECT_EQ(TreeKindTitle(tkStockKinds), "Druh skladové položky"_kam);
  EXPECT_EQ(TreeKindTitle(7), "");
  // The total code length: 1 before the first opening, then the mask's.
  EXPECT_EQ(KindTree().TreeCodeLength, 1);
  Open(tkPartnerKinds);
  EXPECT_EQ(KindTree().TreeCodeLength, 4);
  EXPECT_EQ(KindTree().File->CurrentKey, 2);  // the level-1 order of the first opening
  EXPECT_EQ(KindCodeHeading(), "DRUH");
  EXPECT_THAT(KindTree().File->Name, ::testing::EndsWith("DR_PARTN"));
  CloseKindTree();
  EXPECT_EQ(KindTree().CurrentTreeKind, tkNone);
  // The closing has set the kind to tkNone, and there is no file to open for that; the opening
  // stops the program, which a test sees as an exception.
  EXPECT_THROW(OpenKindTree(), ProgramHalt);
}

TEST_F(KindTreeTest, AnOldFileOfEightyThreeByteRecordsIsConvertedOnOpening) {
  // The old layout: link word, hierarchy flag, code string[15], description
  // string[60], selection flag.
  {
    recfile::PRecordFile old = nullptr;
    recfile::InitRecordFile(old);
    // The old file stands under the very name the stock kinds tree opens, so the opening further
    // down meets 83-byte records where it expects 266.
    old->Name = dir / "SK_DRUHY";
    old->IndexCount = 1;
    old->RecordLength = 83;
    old->DescribeKeys = [](recfile::TKeyDescriptors& k) { k[1] = {15, 0, 1, 0}; };
    old->KeyBuilder = [](std::string& result, const uint8_t* record, int) {
      // Byte 5 is the length of the code and its characters start at byte 6, as in the layout
      // written by add below.
      result = Pad(std::string(reinterpret_cast<const char*>(record) + 6, record[5]), 15);
    };
    ASSERT_TRUE(recfile::OpenRecordFile(old));
    auto add = [&](std::string_view code, std::string_view text, uint8_t hierarchy, uint8_t selected) {
      // Offsets in the old record: link 0 to 3, flag 4, code length 5 and text 6 to 20,
      // description length 21 and text 22 to 81, selection 82. The zeroed link marks the record as
      // a live one.
      uint8_t r[83] = {};
      r[4] = hierarchy;
      r[5] = uint8_t(code.size());
      std::memcpy(r + 6, code.data(), code.size());
      r[21] = uint8_t(text.size());
      std::memcpy(r + 22, text.data(), text.size());
      r[82] = selected;
      ASSERT_TRUE(recfile::AddRecordWithKeys(old, r));
    };
    add("1", "Materiál"_kam, 0, 1);
    // Sixty characters fill the old description up to the byte before the selection flag, so a
    // conversion that is off by one position would show in the text or in the flag.
    add("12", std::string(60, 'D'), 1, 0);
    recfile::CloseRecordFile(old);
    recfile::DisposeRecordFile(old);
  }
  // Has to come before the opening, because that is where the old record length is found and the
  // conversion is run.
  recfile::InstallRebuildServices();
  answer = true;  // the conversion is confirmed
  Open(tkStockKinds);
  const std::vector<TKindTreeRecord> got = InKeyOrder(1);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Code.str(), Pad("1", 15));
  EXPECT_EQ(got[0].Description.str(), Pad("Materiál"_kam, 100));
  EXPECT_EQ(got[0].Selected, 1);
  EXPECT_EQ(got[0].Hierarchy, 0);
  EXPECT_EQ(got[1].Description.str(), Pad(std::string(60, 'D'), 100));
  EXPECT_EQ(got[1].Hierarchy, 1);
  // The old record has no web identifier and no dates. The identifier starts at none, and the day
  // and time of the conversion stand in as the date the node was added.
  EXPECT_EQ(int32_t(got[1].WebId), 0);
  EXPECT_EQ(int32_t(got[1].DateAdded), common::TodayDate());
  EXPECT_NE(int32_t(got[1].TimeAdded), 0);
  EXPECT_EQ(recfile::StoredRecordLength(KindTree().File), 266);
  EXPECT_EQ(Codes(17), (std::vector<std::string>{"1", "12"}));  // level 1 and the opened node
  // A deleted old slot is not carried over.
  uint8_t deleted[83] = {1};
  uint8_t converted[266] = {};
  uint16_t length = 83;
  // The nonzero link byte is what marks the slot as deleted; false tells the caller that there is
  // no record to write.
  EXPECT_FALSE(ConvertOldKindTreeRecord(deleted, converted, length));
}

class KindTreeOutlineTest : public KindTreeTest {
 protected:
  void SetUp() override {
    KindTreeTest::SetUp();
    Write("F_GLDRUH.INI",
          "[Globalni_Druh]\r\nDruhXSpecZnakZ=\"(+)\"\r\nDruhXSpecZnakO=\"(-)\"\r\nDruhXSpecZnakL=\"(\"\r\n"
          "DruhXSpecZnakP=\")-\"\r\nDruhXSpecZnakX=\"*\"\r\nDruhXKodBarvyP=2\r\nDruhXVlozZnak=0\r\n"
          "DruhXRozpadZleva=1\r\nDruhXPrvniUroven=1\r\nDruhXPocetMezerZleva=1\r\n");
    // The drawing settings are read from the file just written, so the order of these two steps
    // matters: rows drawn from older settings would carry other signs.
    shell::LoadTreeDrawingSettings();
    Open(tkCategories);
    Add(Node("1", "Jedna"));
    // The tree starts with node 1 open: its children 11 and 12 carry the flag and are shown. Node
    // 111 does not, so 11 is drawn as closed although it has a child.
    Add(Node("11", "Jedna-jedna", 1));
    Add(Node("111", "Jedna-jedna-jedna"));
    Add(Node("12", "Jedna-dva", 1));
    Add(Node("2", "Dva"));
  }
  // Draws the rows of whichever index is current, so a test picks the view by setting CurrentKey
  // first. The row text comes in the Kamenicky code page and is converted to compare with the
  // UTF-8 literals.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (const TKindTreeRecord& r : InKeyOrder(KindTree().File->CurrentKey))
      out.push_back(KamenickyToUtf8(KindTreeRowText(r)));
    return out;
  }
};

TEST_F(KindTreeOutlineTest, TheHierarchyViewDrawsTheOutlineWithTheSettingsOfTheIniFile) {
  EXPECT_EQ(shell::TreeDrawingSettings().KodBarvyP, 2);
  KindTree().File->CurrentKey = kTreeHierarchyIndex;
  // The leading x marks nodes that have descendants, and the outline starts after the 15 places of
  // the code. The bar in front of 11 and 12 is the column of node 1, which goes on because node 2
  // follows; 12 gets the corner as the last child.
  const std::vector<std::string> want = {
      "x1" + std::string(15, ' ') + "├─(-)Jedna",
      "x11" + std::string(14, ' ') + "│  ├─(+)Jedna-jedna",
      " 12" + std::string(14, ' ') + "│  └─*Jedna-dva",
      " 2" + std::string(15, ' ') + "└─*Dva",
  };
  EXPECT_EQ(Rows(), want);
  EXPECT_EQ(KamenickyToUtf8(KindTreeColumnHeading()), " DRUH-(0)        POPIS");
  // The description order: marker, description, code and the web mark.
  KindTree().File->CurrentKey = kTreeDescriptionIndex;
  // Dva sorts before the descriptions that begin with Jedna. The X stands there because Node sets
  // OnWeb.
  EXPECT_EQ(Rows()[0], " " + Pad("Dva", 50) + " " + Pad("2", 15) + "X ");
  // The level-1 order: the nodes of level 1 only.
  KindTree().File->CurrentKey = 2;
  // The same node 1 that had the open sign in the hierarchy view has the closed one here, since
  // this view shows none of its children.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"x1" + std::string(15, ' ') + "├─(+)Jedna",
                                              " 2" + std::string(15, ' ') + "└─*Dva"}));
}

TEST_F(KindTreeOutlineTest, AnAncestorFollowedByANonSiblingDoesNotShortenTheNodesOwnColumn) {
  // 111 is the last child of 11; the next node of its level, 121, lies under
  // another parent (there is no node 12).
  Recode("12", "121");
  Current("111");
  TKindTreeRecord open = KindTree().Record;
  open.Hierarchy = 1;
  ASSERT_TRUE(recfile::UpdateRecord(KindTree().File, reinterpret_cast<uint8_t*>(&KindTree().Saved),
                                    reinterpret_cast<uint8_t*>(&open), KindTree().File->CurrentRecord));
  KindTree().File->CurrentKey = kTreeHierarchyIndex;
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 5u);
  // Two columns stand before the corner. The first is node 1's, with a bar because 2 follows. The
  // second is node 11's and is blank, as 11 has no later sibling; it still takes its three places,
  // otherwise the node would slide left under the wrong parent. The corner shows that 121 does not
  // count as a sibling of 111.
  EXPECT_EQ(rows[2], " 111" + std::string(13, ' ') + "│     └─*Jedna-jedna-jedna");
}

TEST_F(KindTreeOutlineTest, TheFormBelowTheListTakesTheLevelOfTheViewAndIsRebuiltOnALevelSwitch) {
  recfile::TRecordFile* f = KindTree().File;
  f->CurrentKey = 2;
  std::vector<std::string> pictures;
  std::string firstScreen;
  // The hook serves as a probe: it runs while the browse is working and looks at the form at that
  // moment. It notes the picture when the field with help number 1, the code, is current, and
  // keeps the first screen it sees.
  MessageLineHook.Set([&](std::string_view) {
    const ui::TEntryScreen* form = static_cast<const ui::TEntryScreen*>(KindTree().File->Form);
    if (form != nullptr && form->current != nullptr && form->current->helpNumber == 1)
      pictures.push_back(form->current->picture);
    if (firstScreen.empty()) firstScreen = Screen();
  });
  L(platform::KeyF(4));
  L(platform::kKeyEsc);
  L(platform::kKeyCtrlEnter);  // one level deeper
  L(platform::KeyF(4));
  L(platform::kKeyEsc);
  L(platform::kKeyEsc);
  BrowseKindTree(f, false);
  // The hook refers to local variables of this test and has to be gone before they are.
  MessageLineHook.Reset();
  // Level 1 allows one code character and level 2 two, with the separator between them. A form
  // kept from the first F4 would give the first picture twice.
  EXPECT_EQ(pictures, (std::vector<std::string>{"!", "!\x01!"}));
  // The parent identifier's prompt: the line under the description.
  std::string line;
  for (int i = 0; i < 70; ++i) line += "─";
  EXPECT_THAT(firstScreen, HasSubstr(line));
}

// A category's identifier and its parent's stand inside the two brackets
// of the identifier's prompt on the image row.
TEST_F(KindTreeOutlineTest, TheIdentifiersStandInsideTheBracketsOfTheirPrompt) {
  Current("2");
  TKindTreeRecord web = KindTree().Record;
  web.WebId = 12;
  web.WebParentId = 34;
  ASSERT_TRUE(recfile::UpdateRecord(KindTree().File, reinterpret_cast<uint8_t*>(&KindTree().Saved),
                                    reinterpret_cast<uint8_t*>(&web), KindTree().File->CurrentRecord));
  std::string imageRow;
  L(platform::kKeyEnd);  // the last node, 2, in the form below the list
  // Runs between the two keys, when the browse has already moved to the last node and drawn its
  // form. After the browse returns, the row could no longer be read.
  Keys().Call([&] {
    for (int r = 1; r <= 25; ++r)
      if (Row(r).find(" Obrázek") != std::string::npos) imageRow = Row(r);
  });
  L(platform::kKeyEsc);
  BrowseKindTree(KindTree().File, false);
  // Identifiers are left-aligned in four places, so 12 is followed by two blanks before the
  // closing bracket.
  EXPECT_THAT(imageRow, HasSubstr(" ID: [12  ] ──► [34  ]")) << imageRow;
}

TEST_F(KindTreeOutlineTest, OpeningShowsTheChildrenAndClosingHidesEveryDescendant) {
  // Close node 1 although its grandchild 111 is open too.
  Current("111");
  TKindTreeRecord open = KindTree().Record;
  open.Hierarchy = 1;
  ASSERT_TRUE(recfile::UpdateRecord(KindTree().File, reinterpret_cast<uint8_t*>(&KindTree().Saved),
                                    reinterpret_cast<uint8_t*>(&open), KindTree().File->CurrentRecord));
  EXPECT_EQ(Codes(17), (std::vector<std::string>{"1", "11", "111", "12", "2"}));
  Current("1");
  ToggleNodeChildren();
  // Closing clears the flag of the whole branch, 111 included. If only 11 and 12 were cleared, 111
  // would stay in the index and be drawn without its parents.
  EXPECT_EQ(Codes(17), (std::vector<std::string>{"1", "2"}));
  ToggleNodeChildren();
  // Because 111 lost its flag in the closing, opening node 1 again brings back one level and not
  // the earlier state.
  EXPECT_EQ(Codes(17), (std::vector<std::string>{"1", "11", "12", "2"}));  // the children only
  EXPECT_EQ(common::TrimText(KindTree().Record.Code.view()), "1");         // the current node again
  // The hierarchy flags are kept in the shared file.
  CloseKindTree();
  Open(tkCategories);
  // The flags are part of the stored records, so the opened nodes come back after the file is
  // closed and opened again.
  EXPECT_EQ(Codes(17), (std::vector<std::string>{"1", "11", "12", "2"}));
  // The reset asks and clears every flag.
  answer = true;
  ResetHierarchyView();
  EXPECT_EQ(Codes(17), (std::vector<std::string>{"1", "2"}));
}

TEST_F(KindTreeOutlineTest, FrameTextsLevelSwitchesAndTheEmptyViewFallBack) {
  EXPECT_EQ(KamenickyToUtf8(SelectedCountText(1)), " Vybráno : 1    věta");
  // Czech takes one form for 1, another for 2 to 4 and a third from 5 up. The last is a letter
  // shorter and gets a blank, so the frame text keeps its width.
  EXPECT_EQ(KamenickyToUtf8(SelectedCountText(3)), " Vybráno : 3    věty");
  EXPECT_EQ(KamenickyToUtf8(SelectedCountText(12)), " Vybráno : 12   vět ");
  recfile::TRecordFile* f = KindTree().File;
  f->CurrentKey = 2;
  Current("1");
  f->BrowseCommand = 46;
  EXPECT_TRUE(KindTreeCommand(f));
  // Command 46 goes one level deeper, from index 2 to 3, and command 57 below goes back. The key
  // text is set to the current node so that the new view opens at node 1 and not at the top.
  EXPECT_EQ(f->CurrentKey, 3);
  EXPECT_EQ(f->CurrentKeyText, Pad("1", 15));
  EXPECT_THAT(KamenickyToUtf8(KindTreeHint()), HasSubstr("Bs"));
  f->BrowseCommand = 57;
  KindTreeCommand(f);
  EXPECT_EQ(f->CurrentKey, 2);
  f->BrowseCommand = 40;
  KindTreeCommand(f);
  // Command 40 deletes the node. Its code is noted beforehand because the child correction needs
  // it when the record is already gone.
  EXPECT_EQ(KindTree().OldCode, Pad("1", 15));
  // An empty level order falls back to the code order.
  KindTree().OldCode.clear();
  CloseKindTree();
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "SK_KATEG"));
  Open(tkCategories);
  KindTree().File->CurrentKey = 2;
  EXPECT_TRUE(KindTreeOrderCheck(KindTree().File));  // an empty tree: the browse offers new records
  EXPECT_EQ(KindTree().File->CurrentKey, 2);
  Add(Node("11", "Bez rodiče"_kam));
  // The lone node has two characters, so the level 1 index is empty while the file is not. False
  // reports that the order was changed, here to the code order, where the node can be seen.
  EXPECT_FALSE(KindTreeOrderCheck(KindTree().File));
  EXPECT_EQ(KindTree().File->CurrentKey, 1);
}

TEST_F(KindTreeOutlineTest, TheFieldCheckAcceptsOnlyLeavesWhenTheKindHasAHierarchy) {
  ui::ListOrNewCodeHook.Set([](std::string_view) { return uint8_t(2); });
  CloseKindTree();
  // The closing above cleared the kind, and the check needs it to know which tree to open.
  KindTree().CurrentTreeKind = tkCategories;
  ui::TEntryField field;
  uint8_t code = 0;
  std::string message;
  field.flags = ui::effValueDiffers;
  field.text = "111";
  // 111 has nothing below it and is accepted at once, without the picker and without a key being
  // read.
  EXPECT_TRUE(ValidateKindCode(field, code, message));
  EXPECT_FALSE(IsKindTreeOpen());  // opened for the check and closed again
  // A node with descendants opens the picker on it; Esc there refuses it.
  L(platform::kKeyEsc);
  field.text = "11";
  EXPECT_FALSE(ValidateKindCode(field, code, message));
  // The lookup mode is put back after a refused choice too; if it stayed, the next ordinary browse
  // would still act as a picker.
  EXPECT_EQ(KindTree().LookupMode, 0);
  // The partner kinds have no hierarchy: any existing node is accepted.
  KindTree().CurrentTreeKind = tkPartnerKinds;
  OpenKindTree();
  Add(Node("10", "Odběratelé"_kam));
  Add(Node("101", "Velkoodběratelé"_kam));
  field.text = "10";
  // 10 has 101 below it and would be refused among the categories.
  EXPECT_TRUE(ValidateKindCode(field, code, message));
}

// ---- The child correction -------------------------------------------------------

class ChildCorrectionTest : public KindTreeTest {
 protected:
  void SetUp() override {
    KindTreeTest::SetUp();
    Open(tkStockKinds);
    // 12, 121 and 1211 form one branch to be corrected; 13 has to come through unchanged. One host
    // record is added for each of the four nodes.
    for (std::string_view c : {"12", "121", "1211", "13"}) Add(Node(c, c));
    AddHost(1, "12");
    AddHost(2, "121");
    AddHost(3, "1211");
    AddHost(4, "13");
    CloseHost();
    // Adding the host records opened the file too, so the count starts again from here, with the
    // host closed and the hook ready.
    gHostOpens = 0;
    InstallHostHook();
  }
};

TEST_F(ChildCorrectionTest, RecodingANodeRewritesEveryDescendantAndHostKindOnce) {
  Recode("12", "15");
  // Mode 2 is the correction after a recoding, mode 1 after a deletion. The old code at the front
  // is replaced and the rest kept: 1211 begins with 12, so it becomes 15 and 11, that is 1511.
  RunChildCorrection(2);
  EXPECT_EQ(Codes(1), (std::vector<std::string>{"13", "15", "151", "1511"}));
  // This comparison has to stand before the count below, as HostKinds adds the second opening.
  EXPECT_EQ(HostKinds(), (std::map<int32_t, std::string>{{1, "15"}, {2, "151"}, {3, "1511"}, {4, "13"}}));
  EXPECT_EQ(gHostOpens, 2);  // opened for the correction (closed after it) and for the look here
  EXPECT_EQ(common::TrimText(KindTree().Record.Code.view()), "15");  // the current node read again
}

TEST_F(ChildCorrectionTest, ANewCodeThatBeginsWithTheOldOneIsAppliedOnce) {
  CloseKindTree();
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "SK_DRUHY"));
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "KARTY"));
  Open(tkStockKinds);
  for (std::string_view c : {"1", "11", "111", "2"}) Add(Node(c, c));
  AddHost(1, "1");
  AddHost(2, "11");
  AddHost(3, "111");
  AddHost(4, "2");
  CloseHost();
  // The risky case: a rewritten code still begins with the old one and lands further on in the
  // index being read. 11 becomes 121; taken a second time it would turn into 1221.
  Recode("1", "12");
  RunChildCorrection(2);
  EXPECT_EQ(Codes(1), (std::vector<std::string>{"12", "121", "1211", "2"}));
  EXPECT_EQ(HostKinds(), (std::map<int32_t, std::string>{{1, "12"}, {2, "121"}, {3, "1211"}, {4, "2"}}));
}

TEST_F(ChildCorrectionTest, DeletingResetsHostKindsOnlyWhenTheSwitchSaysSo) {
  // The browse deletes node 12 and records its code.
  int32_t n = Current("12");
  ASSERT_TRUE(recfile::DeleteRecordWithKeys(KindTree().File, reinterpret_cast<uint8_t*>(&KindTree().Record), n));
  // Stands in for what command 40 does in the browse, since the record was deleted here directly.
  KindTree().OldCode = NormalizeTreeCode("12");
  KindTree().SwitchesLoaded = true;
  KindTree().ResetHost = false;
  RunChildCorrection(1);
  // The descendants 121 and 1211 are deleted with their node, while the host records below keep
  // kinds that no longer exist, as the switch asked.
  EXPECT_EQ(Codes(1), (std::vector<std::string>{"13"}));
  EXPECT_EQ(HostKinds(), (std::map<int32_t, std::string>{{1, "12"}, {2, "121"}, {3, "1211"}, {4, "13"}}));
  KindTree().ResetHost = true;
  // The second run finds no descendants left in the tree and still resets three host records: they
  // are found by the old code at the front of their kind, not through the nodes. OldCode has
  // stayed set since the first run.
  RunChildCorrection(1);
  EXPECT_EQ(HostKinds(), (std::map<int32_t, std::string>{{1, "0"}, {2, "0"}, {3, "0"}, {4, "13"}}));
  // A user without full rights to the host list may neither delete nodes
  // nor have the host records corrected.
  TreeHostHooks()[tkStockKinds] = [](PTreeHostLink& link) {
    MakeTreeHostLink(
        link, &gHost, 1, sizeof(THostRecord), [](int, uint8_t*, std::string&) {}, [] {}, [] {});
    // Ties the host to menu command 5. Its right is the fifth byte of the table below and is set
    // to less than full access.
    link->accessCommand = 5;
    return true;
  };
  std::vector<uint8_t> rights(shell::kUserRightsBytes, 0);
  rights[4] = shell::atReadNewChange;
  shell::SetRightsTableSize(shell::kMenuCommands);
  shell::AllocRightsTable();
  shell::LoadRightsTable(rights.data());
  Current("13");
  KindTree().OldCode.clear();
  KindTree().File->BrowseCommand = 40;
  EXPECT_FALSE(KindTreeCommand(KindTree().File));
  EXPECT_EQ(KindTree().File->BrowseCommand, 0);
  // A refused deletion must not leave a code behind, or the correction would treat the node as
  // deleted.
  EXPECT_TRUE(KindTree().OldCode.empty());
  shell::ResetRightsTable();
  // Without a hook the host step is skipped silently.
  TreeHostHooks()[tkStockKinds] = nullptr;
  KindTree().OldCode = NormalizeTreeCode("13");
  RunChildCorrection(1);
  // The node 13 counts as deleted here, yet its host record keeps the kind because there is no
  // link to reach it.
  EXPECT_EQ(HostKinds()[4], "13");
}

TEST_F(ChildCorrectionTest, TheAfterStepAsksAndACancelLeavesEverythingAndClearsTheCodes) {
  std::vector<int> asked;
  std::map<std::string, std::string> written;
  shell::WriteGlobalRegisterValueHook.Set([&](std::string_view sec, std::string_view key, std::string_view v) {
    written[std::string(sec) + "/" + std::string(key)] = v;
  });
  // Replaces the dialog. It chooses the tree without the host, and its return value says whether
  // the user confirmed, which is false for the first question and true from the second on.
  ChildCorrectionDialogHook.Set([&](int mode, bool& tree, bool& host) {
    asked.push_back(mode);
    tree = true;
    host = false;
    return asked.size() > 1;  // the first one is cancelled
  });
  Recode("12", "15");
  // The after step looks at the last command of the form; a saved form together with a noted old
  // code is what makes it ask.
  ui::LastEntryCommand() = ui::kFormSaved;
  CorrectKindTreeChildren();
  // The recoding itself stays, the cancel only leaves the children behind: 121 and 1211 keep the
  // codes they had under 12.
  EXPECT_EQ(Codes(1), (std::vector<std::string>{"121", "1211", "13", "15"}));
  EXPECT_TRUE(KindTree().OldCode.empty());
  EXPECT_TRUE(KindTree().NewCode.empty());
  // A cancelled dialog does not store its switches, even though the hook had already changed them.
  EXPECT_TRUE(written.empty());
  // Confirmed with the host switch off: the tree only, the switches stored.
  Recode("121", "14");
  ui::LastEntryCommand() = ui::kFormSaved;
  CorrectKindTreeChildren();
  EXPECT_EQ(asked, (std::vector<int>{2, 2}));
  // 1211 follows its parent from 121 to 14 and becomes 141, while host record 2 still says 121.
  EXPECT_EQ(Codes(1), (std::vector<std::string>{"13", "14", "141", "15"}));
  EXPECT_EQ(HostKinds()[2], "121");
  EXPECT_EQ(written["Zasoby_SkladoveKarty/OpravPotomkyDzSklKarty"], "0");
  EXPECT_EQ(written["Globalni_Druh/DruhXOpravaPotomku"], "1");
  EXPECT_EQ(ui::LastEntryCommand(), 0);
  // A store that did not change the code asks nothing.
  ui::LastEntryCommand() = ui::kFormSaved;
  // The form was saved again, but the codes were cleared by the previous correction, so there is
  // nothing to correct and no third question.
  CorrectKindTreeChildren();
  EXPECT_EQ(asked.size(), 2u);
}

// ---- DBF ---------------------------------------------------------------------------

TEST_F(KindTreeTest, TheDbfCarriesTheWebFieldsAndTheOwnExportComesBackWithItsIds) {
  Open(tkCategories);
  TKindTreeRecord a = Node("1", "Naradi");
  a.WebId = 5;
  a.WebParentId = 0;
  a.WebSortOrder = 1;
  a.DateAdded = common::TextToDate("dd.mm.rrrr", "03.02.2024");
  // 1 hour, 1 minute and 1 second, 3661 seconds since midnight, which is the number expected in
  // the DBF.
  a.TimeAdded = 3600 + 60 + 1;
  a.Image = "vrtak.jpg";
  a.WebText[0] = "Naradi";
  TKindTreeRecord b = Node("11", "Vrtaky");
  b.WebId = 6;
  b.WebParentId = 5;
  b.WebSortOrder = 2;
  b.DateChanged = common::TextToDate("dd.mm.rrrr", "31.12.2025");
  // The last second of a day, 86399, uses the full five digits of the time column.
  b.TimeChanged = 86399;
  b.OnWeb = 0;
  Add(a);
  Add(b);
  ExportKindTreeDbf(KindTree().File);
  ASSERT_TRUE(Has("SK_KATEG.DBF"));
  // The file is read by a separate library, so a mistake made alike in the export and the import
  // of this program would still be noticed.
  const orb::testing::TToolResult r = orb::testing::RunTool(
      {"/usr/bin/python3", std::string(orb::test_folders::SourceDir()) + "/tests/exchange/fixtures/dbfread_dump.py",
       dir / "SK_KATEG.DBF", "cp1250"},
      "");
  ASSERT_TRUE(r.started);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_THAT(r.out, HasSubstr("F DRUH C 15 0\nF POPIS C 100 0\nF VYBER L 1 0\nF W_SHOPXKAT L 1 0\n"
                               "F W_IDENTKAT N 4 0\nF W_VLASTKAT N 4 0\nF W_TRIDEKAT N 3 0\nF W_DATNPKAT D 8 0\n"
                               "F W_CASNPKAT N 5 0\nF W_DATOPKAT D 8 0\nF W_CASOPKAT N 5 0\nF W_OBRAZKAT C 20 0\n"
                               "F W_POPISKA1 C 30 0\nF W_POPISKA2 C 30 0\nF W_POPISKA3 C 30 0\n"));
  // A date that was not set is stored blank, which the library reports as None, while an unset
  // time is a plain 0.
  EXPECT_THAT(r.out,
              HasSubstr("R 0 DRUH 1\nR 0 POPIS Naradi\nR 0 VYBER F\nR 0 W_SHOPXKAT T\nR 0 W_IDENTKAT 5\n"
                        "R 0 W_VLASTKAT 0\nR 0 W_TRIDEKAT 1\nR 0 W_DATNPKAT 2024-02-03\nR 0 W_CASNPKAT 3661\n"
                        "R 0 W_DATOPKAT None\nR 0 W_CASOPKAT 0\nR 0 W_OBRAZKAT vrtak.jpg\nR 0 W_POPISKA1 Naradi\n"));
  EXPECT_THAT(r.out, HasSubstr("R 1 W_SHOPXKAT F\nR 1 W_IDENTKAT 6\nR 1 W_VLASTKAT 5\nR 1 W_TRIDEKAT 2\n"));
  EXPECT_THAT(r.out, HasSubstr("R 1 W_DATOPKAT 2025-12-31\nR 1 W_CASOPKAT 86399\n"));

  // The tree's own export read back over the same records keeps every id.
  const std::vector<TKindTreeRecord> before = InKeyOrder(1);
  ImportKindTreeDbf(KindTree().File);
  const std::vector<TKindTreeRecord> after = InKeyOrder(1);
  ASSERT_EQ(after.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    // The identifiers are already in use here, but by the very nodes being imported; that must not
    // count as a clash.
    EXPECT_EQ(int32_t(after[i].WebId), int32_t(before[i].WebId)) << i;
    EXPECT_EQ(int32_t(after[i].WebParentId), int32_t(before[i].WebParentId)) << i;
    EXPECT_EQ(int32_t(after[i].DateAdded), int32_t(before[i].DateAdded)) << i;
    EXPECT_EQ(int32_t(after[i].DateChanged), int32_t(before[i].DateChanged)) << i;
  }
  // Into a tree where another node holds id 5: a fresh id for the shown one.
  CloseKindTree();
  // Removes the record file and its indexes. The DBF of the same stem has to stay, because the
  // import below reads it again.
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "SK_KATEG"));
  Open(tkCategories);
  TKindTreeRecord other = Node("7", "Jiné"_kam);
  other.WebId = 5;
  Add(other);
  ImportKindTreeDbf(KindTree().File);
  const std::vector<TKindTreeRecord> mixed = InKeyOrder(1);
  ASSERT_EQ(mixed.size(), 3u);
  EXPECT_EQ(int32_t(mixed[0].WebId), 6);  // 1: shown, id 5 taken by node 7: the next one
  EXPECT_EQ(int32_t(mixed[1].WebId), 7);  // 11: not shown, but its id 6 is now taken
  EXPECT_EQ(int32_t(mixed[2].WebId), 5);
  // A node not shown keeps a free id.
  CloseKindTree();
  ASSERT_TRUE(recfile::EraseRecordFileSet(dir / "SK_KATEG"));
  Open(tkCategories);
  ImportKindTreeDbf(KindTree().File);
  EXPECT_EQ(int32_t(InKeyOrder(1)[1].WebId), 6);
}

TEST_F(KindTreeTest, TheTextExportStandsOnF12AndWritesCodeBlankDescriptionWithinItsRange) {
  Open(tkStockKinds);
  Add(Node("1", "Material"));
  Add(Node("12", "Plechy"));
  Add(Node("2", "Zbozi"));
  Add(Node("3", "Obaly"));
  recfile::TRecordFile* f = KindTree().File;
  EXPECT_EQ(f->Procedure50, nullptr);
  // An ASSERT, because the test later calls the export through this pointer.
  ASSERT_EQ(f->Procedure51, &ExportKindTreeText);
  EXPECT_EQ(f->Caption51, std::string("Export v textovém tvaru"_kam));
  std::string title;
  exchange::DbfExchangeDialogHook.Set([&title](exchange::TDbfExchangeSettings& s) {
    title = s.title;
    s.fileName = "DRUHY.TXT";
    // The limits are compared as text in code order, 1, 12, 2, 3, and both belong to the range, so
    // 12 and 2 are written.
    s.from = "12";
    s.to = "2";
    return true;
  });
  f->Procedure51(f);
  exchange::DbfExchangeDialogHook.Reset();
  EXPECT_EQ(title, std::string("Druhy skladových položek-Txt"_kam));
  // Opened as binary so that the carriage returns of the line ends reach the comparison unchanged.
  std::ifstream in(dir / "DRUHY.TXT", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Lines have a fixed width: 15 for the code, a blank, 100 for the description and two for the
  // line end, 118 bytes in all.
  EXPECT_EQ(text, Pad("12", 15) + " " + Pad("Plechy", 100) + "\r\n" + Pad("2", 15) + " " + Pad("Zbozi", 100) + "\r\n");
}

// ---- The whole way --------------------------------------------------------------

TEST_F(KindTreeTest, FromTheMenuCommandThroughTheBrowseAndTheFormToASavedNode) {
  using namespace platform;
  shell::ClearModuleEntries();
  shell::ResetFileSets();
  // The entries are cleared first, so the dispatcher can reach the browse only through what
  // InitKindTrees registers here.
  InitKindTrees();
  ChildCorrectionDialogHook.Set([](int, bool&, bool&) { return true; });
  KindTree().CurrentTreeKind = tkStockKinds;
  OpenKindTree();
  Add(Node("1", "Materiál"_kam));
  Add(Node("12", "Plechy"));
  // The tree is closed again so that the menu command has to open it by itself, as it does for a
  // user.
  CloseKindTree();
  std::vector<std::string> screens;
  L(KeyF(3));  // a new node in the form below the list
  Keys().Type("2").Key(kKeyEnter);
  Keys().Type("Zboží"_kam).Key(kKeyEnter);
  // F2 saves the form; the two Esc keys after it leave the form and the list. The keys are
  // prepared in advance because the dispatcher returns only when the browse has ended.
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);
  L(kKeyEsc);
  const bool quit = shell::CommandDispatcher(160);
  EXPECT_FALSE(quit);
  EXPECT_FALSE(IsKindTreeOpen());
  KindTree().CurrentTreeKind = tkStockKinds;
  OpenKindTree();
  const std::vector<TKindTreeRecord> got = InKeyOrder(1);
  ASSERT_EQ(got.size(), 3u);
  // The new node is third because 2 sorts after 12 in the code order.
  EXPECT_EQ(common::TrimText(got[2].Code.view()), "2");
  EXPECT_EQ(common::TrimText(got[2].Description.view()), "Zboží"_kam);
  EXPECT_EQ(int32_t(got[2].DateAdded), common::TodayDate());
}

}  // namespace
}  // namespace orb::codelists::test
