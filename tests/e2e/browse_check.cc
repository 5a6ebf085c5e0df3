// A small program for the end-to-end test of the browse and edit loop in a
// real terminal: the partner list of a data folder kept through BrowseLoop,
// with its form below the list (code and name).
//
//   browse_check FOLDER
// The table PARTNERS is made in FOLDER when it is missing. Esc in the list
// ends the program ("browse_check: normal end").
#include <cstdio>
#include <cstring>
#include <string>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "platform/terminal.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "common/codepage.h"
#include "ui/kit/colors.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/kit_window.h"
#include "ui/entry/message_boxes.h"
#include "ui/lists/record_browser.h"
#include "ui/kit/text_modes.h"

using namespace orb;
using namespace orb::platform;
using namespace orb::recfile;
using namespace orb::ui;
using namespace orb::common;

namespace {

constexpr int kLength = 40;  // 4..11 code, 12..31 name
// Both buffers go to BrowseLoop as raw pointers, so they must keep kLength bytes and must not be
// resized or reassigned while the list runs.
std::string gRecord(kLength, '\0'), gSaved(kLength, '\0');
std::string gCode, gName;

// Cuts spaces and zero bytes from the end only, so a code stored as "AB" and six spaces comes back
// as "AB"; a blank field gives an empty string.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

// Key 1 is the code with its padding, always eight bytes, the same 8 that Descriptors gives for
// it. Other key numbers yield an empty key.
void Keys(std::string& result, const uint8_t* r, int key) {
  const char* c = reinterpret_cast<const char*>(r);
  if (key == 1) result.assign(c + 4, 8);
  else result.clear();
}
void Descriptors(TKeyDescriptors& d) {
  d = TKeyDescriptors{};
  d[1] = {8, 0, 1, 0};
}

void ClearRecord() {
  std::memset(gRecord.data(), 0, kLength);
  // 28 is 8 for the code plus 20 for the name, so bytes 4..31 hold the same padding StoreVars
  // writes; the bytes around them stay zero.
  std::memset(gRecord.data() + 4, ' ', 28);
  gCode.clear();
  gName.clear();
}
// Works on copies, so the form's variables stay unpadded. The resize pads or cuts to the exact
// field width, which keeps memcpy from reading past a short string or writing past its field.
void StoreVars() {
  std::string c = gCode, n = gName;
  c.resize(8, ' ');
  n.resize(20, ' ');
  std::memcpy(gRecord.data() + 4, c.data(), 8);
  std::memcpy(gRecord.data() + 12, n.data(), 20);
}

void BuildForm(TRecordFile* t, bool) {
  TWindow* w = MakeWindow(1, 19, 80, 23, true, true, true, 0x1F, 0x1E, 0x1E, " Partner ");
  DisplayWindow(w);
  t->FormWindow = w;
  auto* s = new TEntryScreen;
  InitEntryScreen(*s);
  const TWindowArea in = w->Inner();
  SetEntryWindow(*s, in.left, in.top, in.right, in.bottom, 0, 0x1F, 0x1F);
  SetFieldColor(*s, 0x1F);
  SetEditColor(*s, 0x70);
  SetPromptColor(*s, 0x1E);
  AddStringField(*s, "Kód"_kam, 1, 2, "", 1, 10, 8, 0, nullptr, gCode);
  AddStringField(*s, "Název"_kam, 2, 2, "", 2, 10, 20, 0, nullptr, gName);
  // Without this step the typed text would stay in gCode and gName and never reach gRecord.
  s->postEdit = [](TEntryScreen&) { StoreVars(); };
  t->Form = s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "browse_check FOLDER\n");
    return 2;
  }
  TTerminalConsole term;
  std::string why;
  if (!term.Start(&why)) {
    std::fprintf(stderr, "browse_check: %s\n", why.c_str());
    return 2;
  }
  // The console gets a pointer to the local term, so each return below this point calls
  // ResetConsole first.
  InitConsole(&term, 80, 25);
  InitScreenKit();
  SetTextMode(1);
  CodePageSettings().screen = TCodePage(1);
  SetCurrentDisplay(3);
  InitColorSchemes();
  InitPictureCharSets();
  BindEntryScreenKeys();
  ResetBrowseHooks();
  SetBrowseKeyCommands();
  InstallMessageHooks();
  EngineInit(nkNone, 16);

  PRecordFile t = nullptr;
  InitRecordFile(t);
  t->Name = std::string(argv[1]) + "/PARTNERS";
  t->Description = "Partneři"_kam;
  t->RecordLength = kLength;
  t->IndexCount = 1;
  t->KeyBuilder = Keys;
  t->DescribeKeys = Descriptors;
  // Equals the rows of the form's window, 19 to 23; change the two together.
  t->WindowHeight = 5;
  t->Colours.fill(0x1F);
  // Has to follow the fill, which would overwrite it.
  t->Colours[3] = 0x70;
  t->Colours[4] = 0x70;
  // The reverse of StoreVars: loads the form's variables from a record. The fields have no
  // terminating zero, hence the explicit lengths.
  t->PrepareForm = [](void*, uint8_t* r) {
    gCode = Trimmed(std::string(reinterpret_cast<const char*>(r) + 4, 8));
    gName = Trimmed(std::string(reinterpret_cast<const char*>(r) + 12, 20));
  };
  if (!OpenRecordFile(t)) {
    ResetConsole();
    std::fprintf(stderr, "browse_check: the table could not be opened\n");
    return 3;
  }
  BrowseLoop(
      t, false, BuildForm, 1, 1, 80, 23, " Partneři "_kam,
      [](TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        const char* c = reinterpret_cast<const char*>(buffer);
        // The code keeps its padding here, so the names line up in one column.
        row.text = std::string(c + 4, 8) + " " + std::string(c + 12, 20);
      },
      [t](TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        DrawBrowseRow(t, "", row, index, rowNumber, firstRow, isCurrent, offset);
      },
      nullptr, nullptr, nullptr, nullptr, nullptr, ClearRecord, nullptr, reinterpret_cast<uint8_t*>(gSaved.data()),
      reinterpret_cast<uint8_t*>(gRecord.data()));
  CloseRecordFile(t);
  DisposeRecordFile(t);
  EngineDone();
  ResetConsole();
  std::puts("browse_check: normal end");
  return 0;
}
