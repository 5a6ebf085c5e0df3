#include "ui/kit/kit_editor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "base/kamenicky.h"
#include "ui/kit/kit_snapshot.h"
#include "platform/keys.h"

namespace orb::ui {
namespace {

using namespace orb::ui::testing;
using namespace orb::platform;

class KitEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(buf, 26, sizeof buf);
    SetInsertState(true);
  }
  std::string Text() const {
    const char* e = static_cast<const char*>(std::memchr(buf, 26, sizeof buf));
    return std::string(buf, e ? size_t(e - buf) : sizeof buf);
  }
  void Put(std::string_view t) { std::memcpy(buf, t.data(), t.size()); }
  char buf[40];
  THeadlessScreen screen;
};

TEST_F(KitEditorTest, TypingLinesAndTheAreaSnapshot) {
  screen.console.Type("Dobr").Key(0x0082).Type("den").Key(kKeyEnter).Type("konec");  // 0x82 é
  std::vector<std::string> seen;
  SetMemoKeyReader([&] {
    seen = SnapText(5, 3, 12, 4);
    return ReadKeyWord();
  });
  screen.console.Key(KeyF(2));
  EXPECT_EQ(EditMemo(buf, sizeof buf, 5, 3, 12, 4, 0x1F), meSave);
  SetMemoKeyReader(nullptr);
  EXPECT_EQ(Text(), "Dobr\x82" "den\r\nkonec");
  EXPECT_EQ(seen, (std::vector<std::string>{"Dobréden", "konec   "}));
  EXPECT_EQ(GetCell(5, 3).attr, 0x1F);
  EXPECT_EQ(buf[sizeof buf - 1], 26);
}

TEST_F(KitEditorTest, JoiningSplittingOverwriteAndDeleteLine) {
  Put("ab\r\ncd\r\nef");
  screen.console.Keys({kKeyDown, kKeyHome, kKeyBackspace});   // join: abcd / ef
  screen.console.Keys({kKeyEnd, kKeyDel});                    // join: abcdef
  screen.console.Keys({kKeyHome, kKeyRight, kKeyIns}).Type("XY");  // overwrite b and c
  screen.console.Keys({kKeyIns, kKeyEnd, kKeyLeft, kKeyEnter});    // split before f
  screen.console.Key(kKeyEsc);
  EXPECT_EQ(EditMemo(buf, sizeof buf, 1, 1, 20, 5, 0x07), meEscape);
  EXPECT_EQ(Text(), "aXYde\r\nf");
  screen.console.Keys({CtrlKeyWordOf('Y'), kKeyEsc});
  EditMemo(buf, sizeof buf, 1, 1, 20, 5, 0x07);
  EXPECT_EQ(Text(), "f");
}

TEST_F(KitEditorTest, TheBufferKeepsRoomForTheEndByte) {
  screen.console.Type(std::string(45, 'x')).Key(kKeyEsc);
  EditMemo(buf, sizeof buf, 1, 1, 20, 5, 0x07);
  EXPECT_EQ(Text(), std::string(39, 'x'));
  EXPECT_EQ(screen.console.bells(), 6u);
  EXPECT_EQ(buf[39], 26);
  // A long line scrolls sideways: the cursor's end stays in the area.
  std::string shown;
  SetMemoKeyReader([&] {
    shown = ReadScreenText(1, 1, 20);
    return ReadKeyWord();
  });
  screen.console.Keys({kKeyEnd, kKeyEsc});
  EditMemo(buf, sizeof buf, 1, 1, 20, 5, 0x07);
  SetMemoKeyReader(nullptr);
  EXPECT_EQ(shown, std::string(19, 'x') + " ");
}

}  // namespace
}  // namespace orb::ui
