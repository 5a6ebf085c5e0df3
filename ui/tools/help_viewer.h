// The help viewer: one binary help file of numbered topics with cross
// references and a topic list (layout in docs/formats.md). A topic is read,
// decompressed (4-bit codes over a 15-character table), divided into pages of
// the window's height, drawn in a framed window and paged, with its cross
// references followed, a history ring to go back and the topic list.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_window.h"

namespace orb::ui {

#pragma pack(push, 1)
struct THelpHeader {
  char id[4];             // 0 "TPH2"
  uint8_t topics[2];      // 4 topic count N
  uint8_t bufferSize[2];  // 6 largest topic after decompression
  uint8_t listCount[2];   // 8 entries of the topic list (0 none)
  uint8_t nameSize;       // 10 size L of one name entry
  uint8_t width;          // 11 window width, frame included
  uint8_t charTable[15];  // 12 the compression's characters
  uint8_t reserved;       // 27
};
#pragma pack(pop)
static_assert(sizeof(THelpHeader) == 28);

inline constexpr char kHelpFileId[5] = "TPH2";
inline constexpr int kHelpHistorySize = 20;
inline constexpr int kHelpMaxPages = 99;
inline constexpr int kHelpMaxLinks = 50;

// Opening errors (besides the system's own codes).
inline constexpr int heHelpNotFound = 2;
inline constexpr int heHelpShortHeader = 100;
inline constexpr int heHelpWrongFormat = 106;
inline constexpr int heHelpNoMemory = 203;

// Help colours: 0 frame and page indicator, 1 text, 2 title, 3 selected
// cross reference, 4 other cross references, 5..7 text colours 1..3, 8..10
// further colours of the topic list.
using THelpColors = std::array<uint8_t, 11>;

struct THelpHistoryEntry {
  uint16_t topic = 0, page = 0, link = 0;
};

struct THelpLink {
  int page = 0, line = 0, column = 0;  // line from 1
  int textStart = 0, textLength = 0;   // textStart: the byte after the 2 target bytes
  uint16_t target = 0;
};

struct THelpPageStart {
  int position = 0;
  std::vector<uint8_t> colorStack;  // colour codes 1..3 and 4 (a reference)
};

struct THelpFile {
  THelpHeader header{};
  std::vector<uint8_t> topic;  // the topic buffer (header bufferSize bytes)
  int top = 1, left = 1, height = 0;
  int listColumns = 0;
  THelpColors colors{};
  TFrameChars frame{};
  bool frameOn = true, pageIndicatorOn = true, scrollBarOn = true;
  std::array<THelpHistoryEntry, kHelpHistorySize> history{};
  int historyHead = 0, historyTail = 0;
  platform::TFileHandle file = platform::InvalidFileHandle;
  // Names and list order, read on first use.
  std::vector<std::string> names;
  std::vector<uint16_t> listOrder;
  // The topic being shown.
  uint16_t currentTopic = 0;
  int firstColumn = 2, lastColumn = 0;
  int page = 1, pageCount = 0;
  std::vector<THelpPageStart> pages;
  std::vector<THelpLink> links;
  int selectedLink = -1;  // index into links, -1 none
};

uint16_t HelpTopicCount(const THelpFile& h);

// 0, or an error code (above; another value: the system's error). On failure
// help is null.
int OpenHelpFile(std::string_view name, int leftColumn, int topRow, int bottomRow, int listColumns,
                 const THelpColors& colors, THelpFile*& help);
void CloseHelpFile(THelpFile*& help);
// Runs the viewer from page 1 of the topic: false when the topic is 0, above
// N, has no text or cannot be read (or a followed reference cannot be
// loaded); true when left with Esc.
bool ShowHelpTopic(THelpFile* help, uint16_t topic);
// " " + name + " ", or "" for no such topic.
std::string TopicName(THelpFile* help, uint16_t topic);
// The message of an opening error, as the F1 handler shows it after
// "Nápověda : " + the file name.
std::string_view HelpOpenErrorText(int code);

// Steps the viewer is made of, open for tests.
bool LoadHelpTopic(THelpFile& h, uint16_t topic);
void PaginateHelpTopic(THelpFile& h);
void DrawHelpPage(THelpFile& h);
std::vector<uint8_t> DecompressHelpText(const uint8_t charTable[15], const uint8_t* data, size_t size);
void PushHelpHistory(THelpFile& h, const THelpHistoryEntry& e);
THelpHistoryEntry PopHelpHistory(THelpFile& h);

// The help key table and its commands.
enum : uint8_t {
  hcUp = 2,
  hcDown = 3,
  hcPgUp = 4,
  hcPgDn = 5,
  hcLeft = 6,
  hcRight = 7,
  hcQuit = 8,
  hcFollow = 9,
  hcBack = 10,
  hcHome = 11,
  hcEnd = 12,
  hcTopicList = 13,
  hcMouse = 14,
};
inline constexpr uint8_t kPickBackCommand = 40;
TKeyTable& HelpKeyTable();

struct THelpState {
  int listChoice = 1;                   // the last item chosen in the topic list
  int listFirstRow = 1;                 // the list's top row
  bool hideCursor = true;               // the shell asks for a hidden cursor
  std::function<uint16_t()> keyReader;  // platform key read unless set
};
THelpState& HelpState();
void ResetHelpState();

}  // namespace orb::ui
