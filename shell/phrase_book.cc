/*
 * Keeps the phrase book, a record file of codes and texts, and types a chosen phrase as if from
 * the keyboard. All routines share the one state from PhraseBook: OpenPhraseBook fills its File,
 * BrowsePhraseBook and AddPhrase work on it, and ClosePhraseBook releases it. Both commands open,
 * browse and close in that order, with TypePhrase sending its keys last. The browser and the key
 * player are hooks and can be replaced.
 */
#include "shell/phrase_book.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/file_block.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "shell/dispatcher.h"
#include "shell/file_names.h"
#include "shell/services.h"
#include "ui/codepage.h"
#include "ui/number_text.h"

namespace orb::shell {
namespace {

constexpr int32_t kFileNotFound = 9903;
constexpr uint16_t kPhraseAccessCommand = 806;

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }
std::string Pad(std::string_view s, size_t n) {
  std::string r(s.substr(0, n));
  r.resize(n, ' ');
  return r;
}

// The lengths 6 and 30 must agree with what PhraseKeyBuilder produces: the code and the first 30
// characters of the text.
void DescribePhraseKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {6, 0, 1, 0};
  keys[2] = {30, 1, 1, 0};
}

// Called by the record file for each mark change; BrowsePhraseBook sets the count to 0 before
// every run.
void PhraseAfterMark(bool marked) {
  PhraseBook().SelectionCount += marked ? 1 : -1;
}

}  // namespace

TPhraseBookState& PhraseBook() {
  static TPhraseBookState s;
  return s;
}

void ResetPhraseBook() {
  // Closing comes first, because overwriting the state would lose the pointer to a file that is
  // still open.
  ClosePhraseBook();
  PhraseBook() = TPhraseBookState{};
}

void PhraseKeyBuilder(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = *reinterpret_cast<const TPhraseRecord*>(record);
  // Cleared first, so a key number other than 1 or 2 yields an empty key.
  result.clear();
  if (keyNumber == 1) result = r.Code.str();
  else if (keyNumber == 2) result = ui::MakeSortKey(Cut(r.Text.view(), 30));
}

void InitPhraseFile(recfile::PRecordFile& table) {
  // Creates the block that the following lines fill in; nothing is opened here. Both callbacks
  // must be in place before OpenPhraseBook opens the file.
  recfile::InitRecordFile(table);
  table->Name = GetFileName(88);
  table->Description = std::string("Fráze"_kam);
  table->RecordLength = kPhraseRecordLength;
  table->IndexCount = 2;
  table->CurrentKey = 1;
  table->AccessArea = kPhraseAccessCommand;
  table->KeyBuilder = PhraseKeyBuilder;
  table->DescribeKeys = DescribePhraseKeys;
}

void NormalisePhrase(TPhraseRecord& r) {
  // Gives codes a fixed form of width 6, so one number typed with different leading blanks does
  // not become different keys. The text is cut or padded to 80.
  r.Code = ui::RightAlignNumber(r.Code.view(), 6);
  r.Text = Pad(r.Text.view(), 80);
}

std::string PhraseListLine(const TPhraseRecord& r, int key) {
  // The column of the active key comes first. Either way a six character code and a full text make
  // 1 + 6 + 1 + 42 = 50 characters, the width that PhraseColumnHeader keeps as well.
  if (key == 2) return " " + Cut(r.Text.view(), 42) + " " + r.Code.str();
  return " " + r.Code.str() + " " + Cut(r.Text.view(), 42);
}

std::string PhraseColumnHeader(int key) {
  if (key == 2) return std::string(" FRÁZE"_kam) + std::string(37, ' ') + "   " + std::string("KÓD "_kam);
  return std::string("    KÓD FRÁZE"_kam) + std::string(37, ' ');
}

std::string PhraseSelectionText(int32_t count) {
  if (count <= 0) return {};
  std::string n = std::to_string(count);
  if (n.size() < 4) n.resize(4, ' ');
  // Czech plural: 1 gives "věta", 2 to 4 give "věty" and from 5 on "vět" with a blank, so the text
  // keeps its length.
  const char* ending = count == 1 ? "a" : (count <= 4 ? "y" : " ");
  return std::string(" Vybráno : "_kam) + n + std::string(" vět"_kam) + ending;
}

// Removes the padding from NormalisePhrase, which would otherwise be typed as blanks.
std::string PhraseTextToType(const TPhraseRecord& r) { return ui::TrimText(r.Text.view()); }

bool OpenPhraseBook() {
  TPhraseBookState& s = PhraseBook();
  // Cleared even when the file is already open, so no phrase from an earlier run is left to be
  // typed.
  s.Edited = TPhraseRecord{};
  s.Second = TPhraseRecord{};
  s.SelectionCount = 0;
  if (s.File && s.File->Magic == recfile::RecordFileOpenMagic) return true;
  // A block can be left over from an open that failed in the last line below; it is released
  // before a new one is made.
  if (s.File) recfile::DisposeRecordFile(s.File);
  InitPhraseFile(s.File);
  s.File->AfterMark = PhraseAfterMark;
  // A first open that reports instead of stopping: a file that exists but
  // cannot be opened (another station holds it exclusively, no access) is
  // shown and the phrase book returns. A missing file is created by the
  // ordinary open below.
  recfile::ResetEngineStatus();
  recfile::LocateAndOpenFileBlock(s.File);
  if (recfile::EngineStatus().ok) {
    // The trial open served only to learn the status. It is closed again because OpenRecordFile
    // does the full open itself.
    recfile::EngineCloseFileBlock(s.File->Block);
  } else if (recfile::EngineStatus().error != kFileNotFound) {
    recfile::ReportRecordFileError(s.File);
    recfile::DisposeRecordFile(s.File);
    recfile::ResetEngineStatus();
    return false;
  }
  // Clears the "not found" of the trial, so that the real open does not start with an old error.
  recfile::ResetEngineStatus();
  return recfile::OpenRecordFile(s.File);
}

void ClosePhraseBook() {
  TPhraseBookState& s = PhraseBook();
  if (!s.File) return;
  if (s.File->Magic == recfile::RecordFileOpenMagic) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
}

bool AddPhrase(std::string_view code, std::string_view text) {
  TPhraseBookState& s = PhraseBook();
  if (!s.File || s.File->Magic != recfile::RecordFileOpenMagic) return false;
  TPhraseRecord r{};
  r.Code = code;
  r.Text = text;
  NormalisePhrase(r);
  // Checked after normalising, so a code or text made only of blanks is refused as well as an
  // empty one.
  if (ui::TrimText(r.Code.view()).empty() || ui::TrimText(r.Text.view()).empty()) return false;
  return recfile::AddRecordWithKeys(s.File, reinterpret_cast<const uint8_t*>(&r));
}

THook<int(recfile::TRecordFile*, bool)> PhraseBrowseHook([](recfile::TRecordFile*, bool) {
  LogStandIn(std::string("Seznam frází"_kam));
  return -1;
});

THook<void(std::string_view)> PlayKeyStringHook([](std::string_view keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    // Keys already placed stay in the buffer when it fills up, so the phrase is typed shortened
    // and the log says so.
    if (!platform::StuffKey(uint8_t(keys[i]))) {
      WriteProgramLogLine(std::string("Fráze zkrácena: plná vyrovnávací paměť klávesnice"_kam));
      return;
    }
  }
});

int BrowsePhraseBook(bool selectMode) {
  TPhraseBookState& s = PhraseBook();
  s.SelectionCount = 0;
  return PhraseBrowseHook(s.File, selectMode);
}

void RunPhraseBookCommand() {
  if (!OpenPhraseBook()) return;
  BrowsePhraseBook(false);
  ClosePhraseBook();
}

void TypePhrase() {
  if (!OpenPhraseBook()) return;
  // Only 0 means that a phrase was chosen. The default browser returns -1, so nothing is typed
  // with it.
  if (BrowsePhraseBook(true) == 0) {
    // The text is copied out, and the file is closed before the keys are sent, so the phrase book
    // is no longer open when they are read.
    const std::string text = PhraseTextToType(PhraseBook().Edited);
    ClosePhraseBook();
    PlayKeyStringHook(text);
    return;
  }
  ClosePhraseBook();
}

void RegisterPhraseBook() {
  RegisterModuleEntry("BrowsePhraseBook", [](const TCommandCall&) { RunPhraseBookCommand(); });
  RegisterModuleEntry("TypePhrase", [](const TCommandCall&) { TypePhrase(); });
}

}  // namespace orb::shell
