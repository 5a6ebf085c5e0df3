// Shared set-up of the exchange's screen tests over media: the headless
// console with the pick lists' keys, a private folder, and an empty mount
// table so that the machine's own media stay out of the lists.
#pragma once
#include <filesystem>
#include <fstream>

#include "base/tool_run.h"
#include "exchange/core/disk_copies.h"
#include "ui/entry/entry_fixture.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"

namespace orb::exchange::testing {

class MediaScreenTest : public ui::testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    ui::InitColorSchemes();
    ui::ResetKeyTables();
    ui::BindPickListKeys();
    root = dir.path();
    std::ofstream(root / "mounts") << "";
    MountTableHook.Set([this] { return (root / "mounts").string(); });
  }
  void TearDown() override {
    MountTableHook.Reset();
    SysfsRootHook.Reset();
    ui::SetPickKeyReader(nullptr);
    EntryTest::TearDown();
  }

  orb::testing::TTempDir dir;
  std::filesystem::path root;
};

}  // namespace orb::exchange::testing
