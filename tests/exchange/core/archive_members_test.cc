// The files an outside archiver unpacked, matched to the members the
// archive lists: a file lacking only its zero tail (as the machine's lha
// leaves some) is completed and taken, anything else that differs from the
// listing refuses the archive.
#include "exchange/core/archive_members.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/tool_run.h"
#include "exchange/core/lzh_archive.h"
#include "platform/scratch_folder.h"

namespace orb::exchange {
namespace {

namespace fs = std::filesystem;
using orb::testing::ReadWholeFile;
using orb::testing::RunTool;
using orb::testing::TScratchFolder;

// 300 bytes of varied content (its last byte not zero) followed by a run
// of zero bytes.
std::string EndingInZeros(size_t zeros) {
  std::string s;
  uint32_t x = 12345;
  for (int i = 0; i < 300; ++i) {
    x = x * 1103515245u + 12345u;
    s += char((x >> 16) % 256);
  }
  s.back() = 'x';
  return s + std::string(zeros, '\0');
}

// The index file of an empty lines table of the received-invoice exchange
// as the program writes it: its head and a zeroed page.
std::string EmptyIndex() {
  std::string s(1308, '\0');
  s.replace(0, 4, 4, '\xFF');
  s[12] = 0x1C;
  s[13] = 0x05;
  s[26] = 0x3E;
  return s;
}

TArchiveMember LzhMember(const std::string& name, const std::string& content) {
  return {name, uint32_t(content.size()), LzhCrc16(0, content.data(), content.size())};
}

TEST(ArchiveMembersTest, AFileShortOfItsZeroTailIsCompletedAndAnyOtherDifferenceRefused) {
  const std::string zeros = EndingInZeros(300), plain(600, 'Z');
  const struct {
    const char* name;
    std::string listed;    // the member's content as the archive lists it
    std::string unpacked;  // what the archiver wrote
    TArchiveKind kind;
    bool taken;
  } cases[] = {
      {"whole", zeros, zeros, TArchiveKind::Lzh, true},
      {"short of 256 zeros", zeros, zeros.substr(0, 344), TArchiveKind::Lzh, true},
      {"short of all its zeros", zeros, zeros.substr(0, 300), TArchiveKind::Lzh, true},
      {"short of content that is not zeros", plain, plain.substr(0, 400), TArchiveKind::Lzh, false},
      {"short of zeros and more", zeros, zeros.substr(0, 299), TArchiveKind::Lzh, false},
      {"longer than listed", zeros, zeros + std::string(10, '\0'), TArchiveKind::Lzh, false},
      {"empty", zeros, "", TArchiveKind::Lzh, false},
      // 'Z' * 300 + 257 zeros has the CRC-32 0x4BA9B2EF (Python's zlib).
      {"a ZIP member short of its zeros", std::string(300, 'Z') + std::string(257, '\0'), std::string(300, 'Z'),
       TArchiveKind::Zip, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TScratchFolder fresh;
    fresh.Put("DOFAKTUR.IX", c.unpacked);
    TArchiveMember m = LzhMember("DOFAKTUR.IX", c.listed);
    if (c.kind == TArchiveKind::Zip) m.crc = 0x4BA9B2EFu;
    std::vector<TUnpackedMember> unpacked;
    EXPECT_EQ(MatchUnpackedMembers(fresh.Path(), {m}, c.kind, unpacked), c.taken);
    EXPECT_EQ(unpacked.size(), c.taken ? 1u : 0u);
    // A taken file holds the member whole; a refused one is left as it came.
    EXPECT_EQ(fresh.Get("DOFAKTUR.IX"), c.taken ? c.listed : c.unpacked);
  }
  // A listing that claims a tail longer than any archiver's window is not
  // taken for one, even where the zeros would match.
  TScratchFolder fresh;
  const std::string huge = EndingInZeros(70000);
  fresh.Put("BIG.DAT", huge.substr(0, 300));
  std::vector<TUnpackedMember> unpacked;
  EXPECT_FALSE(MatchUnpackedMembers(fresh.Path(), {LzhMember("BIG.DAT", huge)}, TArchiveKind::Lzh, unpacked));
}

// The machine's lha (Debian's jlha) writes some members that end in zero
// bytes short of their last zeros (an empty table's index among them, with
// exit status 0): through the check every member comes out as the archive
// lists it.
TEST(ArchiveMembersTest, TheMachinesLhaUnpacksTablesEndingInZerosAsListed) {
  if (!orb::testing::ToolOnPath("lha")) GTEST_SKIP() << "no lha on the path";
  orb::testing::KeepJavaOutOfTmp();
  TScratchFolder dir;
  fs::create_directories(dir / "src");
  fs::create_directories(dir / "fresh");
  std::vector<std::string> names{"DOFAKTUR.IX"};
  std::ofstream(dir / "src/DOFAKTUR.IX", std::ios::binary) << EmptyIndex();
  for (size_t zeros : {256, 257, 512, 4096}) {
    const std::string name = "T" + std::to_string(zeros) + ".IX";
    std::ofstream(dir / ("src/" + name), std::ios::binary) << EndingInZeros(zeros);
    names.push_back(name);
  }
  const std::string archive = dir / "DOFAKTUH.LZH";
  auto packed = RunTool({"/bin/sh", "-c", "cd '" + (dir / "src") + "' && lha aq '" + archive + "' *.IX"}, "");
  ASSERT_TRUE(packed.started && packed.status == 0) << packed.err;
  std::vector<TArchiveMember> members;
  TArchiveKind kind;
  ASSERT_TRUE(ListArchiveEntries(archive, members, kind));
  ASSERT_EQ(members.size(), names.size());
  auto unpackedRun = RunTool({"/bin/sh", "-c", "cd '" + (dir / "fresh") + "' && lha eq '" + archive + "'"}, "");
  ASSERT_TRUE(unpackedRun.started && unpackedRun.status == 0) << unpackedRun.err;
  std::vector<TUnpackedMember> unpacked;
  ASSERT_TRUE(MatchUnpackedMembers(dir / "fresh", members, kind, unpacked));
  ASSERT_EQ(unpacked.size(), names.size());
  for (const TUnpackedMember& u : unpacked)
    EXPECT_EQ(ReadWholeFile(u.path), ReadWholeFile(dir / ("src/" + u.name))) << u.name;
}

}  // namespace
}  // namespace orb::exchange
