/*
 * Reads a page-image form into one set of shared byte buffers and finds its markers there.
 * AllocFormBuffers has to run first, because LoadFormDefinitionChecked writes into the blocks and
 * gives up when one it needs has the wrong size. The loader stores parts 1-3 in area A and parts
 * 4-6 in area C as rows of 140 bytes, then the quoted texts. The marker searches blank what they
 * find, so a repeated search moves on to the next occurrence and a new load is needed to start
 * again.
 */
#include "print/core/page_image_form.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "print/core/variables_definition.h"
#include "print/core/variables_text_io.h"
#include "records/shell/folders.h"
#include "common/document_services.h"

namespace orb::print {
namespace {

constexpr char kCommentCharacter = ';';
constexpr char kQuoteCharacter = '\'';

// A block of the given size and fill; left empty when memory is short.
void Allocate(std::vector<uint8_t>& block, size_t size, uint8_t fill) {
  // A failed allocation ends as an empty vector instead of an exception, so users of a block test
  // its size before touching it.
  try {
    block.assign(size, fill);
  } catch (const std::bad_alloc&) {
    block.clear();
  }
}

void ReportBadLine(std::string_view fileName, int lineCounter) {
  WarningHook(std::string(" Chyba formuláře "_kam) + std::string(fileName) + std::string(" řádek : ["_kam) +
              std::to_string(lineCounter) + "] ");
  WarningHook(" Použijte raději formulář z distribuční diskety"_kam);
}

// The area is searched as one run of bytes and the result is the 1-based offset in it: a marker at
// row 2, column 5, both from 0, gives 2 * 140 + 5 + 1 = 286. The match is by prefix, so a search
// for AB also stops at @ABC and blanks its first three bytes.
int FindMarker(std::vector<uint8_t>& area, std::string_view markerName) {
  if (area.empty()) return -1;
  const std::string marker = "@" + std::string(markerName.substr(0, 10));
  const auto it = std::search(area.begin(), area.end(), marker.begin(), marker.end());
  if (it == area.end()) return -1;
  std::fill(it, it + static_cast<std::ptrdiff_t>(marker.size()), uint8_t{' '});
  return static_cast<int>(it - area.begin()) + 1;
}

}  // namespace

TFormBuffers& FormBuffers() {
  static TFormBuffers buffers;
  return buffers;
}

void AllocFormBuffers() {
  TFormBuffers& b = FormBuffers();
  Allocate(b.areaA, kPageImageAreaSize, ' ');
  Allocate(b.areaB, kPageImageAreaSize, ' ');
  Allocate(b.table1, kPageImageTable1Size, 0);
  Allocate(b.table2, kPageImageTable2Size, 0);
  Allocate(b.areaC, kPageImageAreaSize, ' ');
  Allocate(b.texts, kPageImageTextsSize, 0);
}

void FreeFormBuffers() {
  TFormBuffers& b = FormBuffers();
  for (std::vector<uint8_t>* v : {&b.areaA, &b.areaB, &b.table1, &b.table2, &b.areaC, &b.texts}) {
    v->clear();
    v->shrink_to_fit();
  }
}

bool LoadFormDefinitionChecked(std::string_view fileName) {
  TFormBuffers& b = FormBuffers();
  const std::string name(fileName.substr(0, 12));
  const std::string fullName = JoinFolderAndName(shell::GetFormsFolder(), name);
  if (!common::CheckPathExists(fullName)) return false;
  b.partEnds.fill(0);
  std::vector<std::string> lines;
  if (ReadTextFileLines(fullName, lines) != 0) {
    common::ReportFileOpenError(fullName);
    return false;
  }
  if (b.areaA.size() != kPageImageAreaSize || b.areaC.size() != kPageImageAreaSize ||
      b.texts.size() != kPageImageTextsSize) {
    return false;
  }
  size_t next = 0;
  int lineCounter = 0;
  int part = 0;
  int inArea = 0;
  bool titleSkipped = false;
  while (next < lines.size() && part < 6) {
    std::string line = lines[next++];
    if (line.size() > kPageImageLineWidth) line.resize(kPageImageLineWidth);
    if (!line.empty() && line[0] == kCommentCharacter) continue;
    ++lineCounter;
    if (!titleSkipped) {
      titleSkipped = true;
      continue;
    }
    if (!line.empty() && line[0] == '!') {
      // Ends are counted from the top of the area, not of the part: parts of 10, 30 and 5 lines
      // give 10, 40 and 45. After the third one the rows start again at 0, now in area C.
      b.partEnds[static_cast<size_t>(part)] = static_cast<uint8_t>(inArea);
      ++part;
      if (part == 3) inArea = 0;
      continue;
    }
    // An area holds 85 lines; a longer one is not this kind of form.
    if (inArea >= kPageImageAreaLines) {
      ReportBadLine(name, lineCounter);
      return false;
    }
    std::vector<uint8_t>& area = part < 3 ? b.areaA : b.areaC;
    uint8_t* slot = area.data() + static_cast<ptrdiff_t>(inArea) * kPageImageLineWidth;
    // The row is blanked first so that a shorter line keeps nothing of a form loaded earlier.
    std::memset(slot, ' ', kPageImageLineWidth);
    std::memcpy(slot, line.data(), line.size());
    ++inArea;
  }
  // One line is skipped, then the ten quoted texts.
  if (next < lines.size()) {
    ++next;
    ++lineCounter;
  }
  for (int i = 0; i < kPageImageTextCount; ++i) {
    // A missing line counts as an empty one and fails the test below, so a form must carry all ten
    // texts.
    const std::string line = next < lines.size() ? lines[next++] : std::string();
    ++lineCounter;
    // The search starts behind the opening quote: 'abc' gives end 4 and length 3, and '' gives end
    // 1 and an empty text.
    const size_t end = line.size() > 1 ? line.find(kQuoteCharacter, 1) : std::string::npos;
    if (line.empty() || line[0] != kQuoteCharacter || end == std::string::npos ||
        end - 1 > static_cast<size_t>(kPageImageTextLength)) {
      ReportBadLine(name, lineCounter);
      return false;
    }
    uint8_t* slot = b.texts.data() + static_cast<ptrdiff_t>(i) * (kPageImageTextLength + 1);
    std::memset(slot, 0, kPageImageTextLength + 1);
    slot[0] = static_cast<uint8_t>(end - 1);
    std::memcpy(slot + 1, line.data() + 1, end - 1);
  }
  return true;
}

std::string PageImageText(int index) {
  const TFormBuffers& b = FormBuffers();
  if (index < 0 || index >= kPageImageTextCount || b.texts.size() != kPageImageTextsSize) return {};
  const uint8_t* slot = b.texts.data() + static_cast<ptrdiff_t>(index) * (kPageImageTextLength + 1);
  return std::string(reinterpret_cast<const char*>(slot + 1), std::min<int>(slot[0], kPageImageTextLength));
}

int LoadFormBuffers(std::string_view markerName) {
  const int position = FindMarker(FormBuffers().areaA, markerName);
  if (position > 0) ++FormBuffers().fieldCounter;
  return position;
}

int LoadFormDefinition(std::string_view markerName) { return FindMarker(FormBuffers().areaC, markerName); }

}  // namespace orb::print
