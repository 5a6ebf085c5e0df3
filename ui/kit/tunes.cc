/*
 * Loads up to nine tunes from a fixed-column text file into byte records and hands a record to
 * PlayTune when its event comes. LoadTunes looks for the file under the given name and then along
 * PATH, and writes the built-in tunes under that name when neither has it. The records use the
 * layout PlayTune reads, so both must change together. Settings and table are one shared state;
 * until the table is loaded and SoundsOn is set, the play routines stay silent.
 */
#include "ui/kit/tunes.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/console.h"
#include "ui/kit/tone_queue.h"
#include "platform/file.h"

namespace orb::ui {

namespace {

struct TTunesState {
  TTuneSettings settings;
  TTuneTable table;
};

TTunesState& S() {
  static TTunesState s;
  return s;
}

// The header goes into the file as it stands, and LoadTunes reads the note count from its columns
// 16 to 22, so the spacing and the number must match the notes.
struct TDefaultTune {
  const char* header;
  std::vector<std::array<int, 4>> notes;
};

const std::vector<TDefaultTune>& DefaultTunes() {
  static const std::vector<TDefaultTune> t = {
      {"@01 #  Ton Stac      8 <=  {1}-FirstSong_SNG",
       {{4, 1, 1, 180},
        {4, 3, 1, 180},
        {4, 5, 1, 180},
        {4, 8, 1, 180},
        {4, 3, 1, 180},
        {4, 5, 1, 180},
        {4, 8, 1, 180},
        {5, 1, 1, 180}}},
      {"@02 #  Ton Stac      8 <=  {2}-StartProgramu_SNG",
       {{4, 5, 5, 180},
        {4, 5, 5, 180},
        {4, 5, 2, 180},
        {4, 8, 2, 180},
        {4, 3, 5, 180},
        {4, 5, 5, 180},
        {4, 8, 1, 180},
        {5, 1, 2, 180}}},
      {"@03 #  Ton Stac      8 <=  {3}-KonecProgramu_SNG",
       {{5, 1, 1, 180},
        {4, 12, 1, 180},
        {4, 5, 1, 180},
        {4, 8, 1, 180},
        {4, 3, 1, 180},
        {4, 5, 1, 180},
        {3, 8, 1, 180},
        {3, 1, 1, 180}}},
      {"@04 #  Ton Stac      7 <=  {4}-Err_SNG",
       {{4, 10, 0, 150},
        {5, 1, 0, 150},
        {5, 5, 0, 150},
        {4, 12, 0, 150},
        {5, 1, 0, 150},
        {5, 4, 0, 150},
        {4, 10, 0, 150}}},
      {"@05 #  Ton Stac      4 <=  {5}-Ano_Ne_SNG", {{4, 1, 3, 45}, {4, 5, 3, 45}, {4, 8, 3, 45}, {5, 1, 3, 45}}},
      {"@06 #  Ton Stac      4 <=  {6}-Ano_Ne0_SNG", {{5, 1, 3, 45}, {4, 8, 3, 45}, {4, 5, 3, 45}, {4, 1, 3, 45}}},
      {"@07 #  Ton Stac      7 <=  {7}-EndOfPrint_SNG",
       {{4, 8, 5, 90}, {5, 1, 5, 270}, {5, 3, 5, 90}, {5, 5, 5, 270}, {5, 6, 5, 90}, {5, 8, 5, 360}, {5, 8, 5, 720}}},
      {"@08 #  Ton Stac      6 <=  {8}-Prompt_SNG",
       {{4, 1, 0, 130}, {4, 9, 0, 130}, {4, 1, 0, 130}, {4, 9, 0, 130}, {4, 1, 0, 130}, {4, 9, 0, 130}}},
      {"@09 #  Ton Stac      2 <=  {9}-LastSong_SNG", {{4, 8, 5, 90}, {5, 1, 5, 270}}},
  };
  return t;
}

// Characters from..to (1-based) of a line as a whole number; 0 when it does
// not parse.
int Field(const std::string& line, size_t from, size_t to) {
  if (line.size() < from) return 0;
  std::string f = line.substr(from - 1, to - from + 1);
  size_t a = f.find_first_not_of(' ');
  if (a == std::string::npos) return 0;
  size_t b = f.find_last_not_of(" \r");
  f = f.substr(a, b - a + 1);
  char* end = nullptr;
  long v = std::strtol(f.c_str(), &end, 10);
  // The whole field has to be a number: "12a" gives 0, not 12.
  if (!end || *end != 0) return 0;
  return int(v);
}

// The name through the file layer's case-insensitive lookup (a tune file
// copied from DOS is often lower-case); "" when no regular file answers.
std::string ExistingFile(const std::string& name) {
  std::string path;
  std::error_code ec;
  if (platform::ResolveDosName(name, path) != platform::deNone) return "";
  return std::filesystem::is_regular_file(path, ec) ? path : "";
}

std::string FindTuneFile(const std::string& name) {
  namespace fs = std::filesystem;
  if (std::string found = ExistingFile(name); !found.empty()) return found;
  // The plain name wins; then the PATH folders are tried in order, with empty entries passed over.
  if (const char* path = std::getenv("PATH")) {
    std::string p(path);
    size_t start = 0;
    while (start <= p.size()) {
      size_t end = p.find(':', start);
      std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
      if (!dir.empty()) {
        if (std::string found = ExistingFile((fs::path(dir) / name).string()); !found.empty()) return found;
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return "";
}

void Play(int n) {
  if (!S().settings.SoundsOn) return;
  const TTuneRecord& t = S().table[size_t(n - 1)];
  if (t) PlayTune(t->data());
}

}  // namespace

TTuneSettings& TuneSettings() { return S().settings; }
TTuneTable& TuneTable() { return S().table; }

bool WriteDefaultTuneFile(const std::string& fileName) {
  std::string text;
  char line[64];
  for (const auto& t : DefaultTunes()) {
    text += t.header;
    text += "\r\n";
    for (const auto& n : t.notes) {
      // The widths 5, 5, 5 and 7 give the columns 1-5, 6-10, 11-15 and 16-22 that LoadTunes cuts
      // out.
      std::snprintf(line, sizeof line, "%5d%5d%5d%7d\r\n", n[0], n[1], n[2], n[3]);
      text += line;
    }
  }
  text += "@END OF FILE\r\n------------\r\n\r\n\r\n";
  // Through the file layer, never written through a symbolic link.
  return platform::ReplaceFileContents(fileName, text) == platform::deNone;
}

bool LoadTunes(std::string_view baseName, TTuneTable& table) {
  std::string name = std::string(baseName) + ".SNG";
  // Emptied before the search, so a load that fails leaves no tune of an earlier one.
  for (auto& t : table) t.reset();
  std::string path = FindTuneFile(name);
  if (path.empty()) {
    WriteDefaultTuneFile(name);
    path = name;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  int n = 0;      // tunes read
  int count = 0;  // notes announced for tune n
  int stored = 0;
  std::string line;
  while (std::getline(in, line)) {
    // Tested before the plain '@', or the end line would count as one more tune.
    if (line.find("@END") != std::string::npos) break;
    if (line.find('@') != std::string::npos) {
      // The place in the file numbers the tune; the digits after '@' are not read. Tunes past the
      // ninth are skipped with their notes.
      ++n;
      if (n > 9) continue;
      count = std::max(0, Field(line, 16, 22));
      // Zero-filled, so a note that is announced but absent stays note 0, which QueueMusicalNote
      // passes over. Eight notes take 8 * 5 + 5 = 45 bytes.
      std::vector<uint8_t> rec(size_t(count) * 5 + 5, 0);
      rec[3] = uint8_t(count & 0xFF);
      rec[4] = uint8_t(count >> 8);
      table[size_t(n - 1)] = std::move(rec);
      stored = 0;
      continue;
    }
    if (n < 1 || n > 9 || stored >= count) continue;
    std::vector<uint8_t>& rec = *table[size_t(n - 1)];
    ++stored;
    // stored is already raised, so the first note lands at byte 5, just after the head.
    uint8_t* p = rec.data() + 5 * stored;
    p[0] = uint8_t(Field(line, 1, 5));
    p[1] = uint8_t(Field(line, 6, 10));
    p[2] = uint8_t(Field(line, 11, 15));
    int d = Field(line, 16, 22);
    // Low byte first, as PlayTune joins them: 360 is stored as 104 and 1.
    p[3] = uint8_t(d & 0xFF);
    p[4] = uint8_t((d >> 8) & 0xFF);
  }
  return true;
}

void LoadProgramTunes() { LoadTunes(S().settings.TuneFileBase, S().table); }
void FreeTunes(TTuneTable& table) {
  for (auto& t : table) t.reset();
}
void FreeProgramTunes() { FreeTunes(S().table); }

void PlayStartTune() { Play(2); }
void PlayEndTune() { Play(3); }
void PlayErrorTune() { Play(4); }
void PlayQuestionTune() { Play(5); }
void PlayWarningQuestionTune() { Play(6); }
void PlayEndOfPrintTune() { Play(7); }
void PlayReportTune() { Play(8); }
void PlayLastTune() { Play(9); }

// IsPlaying runs the ticks that are due, so the loop itself moves the tune on; 55 ms is about one
// tick.
void WaitForTuneEnd() {
  if (!S().settings.SoundsOn) return;
  // Without the tick routine nothing would ever finish: do not wait then.
  if (!ToneState().installed) return;
  while (IsPlaying()) platform::Delay(55);
}

// The settings go back as well, so sounds are off again until SoundsOn is set.
void ResetTunes() { S() = TTunesState{}; }

}  // namespace orb::ui
