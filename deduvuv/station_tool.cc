/*
 * Writes a station number into the last byte of the data records of stock files in the current
 * folder. After the banner and one key, StationToolMain takes the masks in order; for each,
 * ProcessStationFiles picks the matching names, reads the number from the name and hands the file
 * to StampStationNumber. A file that cannot be handled is reported through PassOver and the run
 * goes on, but a mask without files ends it. Output and the key go through TStationToolConsole, so
 * both its functions must be set.
 */
#include "deduvuv/station_tool.h"

#include <dirent.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/file.h"

// The tool writes to a console of its own, in UTF-8, as the terminal takes it.

namespace orb::deduvuv {
namespace {

constexpr const char* kNormal = "\x1b[0m";
constexpr const char* kBright = "\x1b[1m";
constexpr const char* kWhite = "\x1b[37m";
constexpr const char* kBrightWhite = "\x1b[1;37m";
constexpr const char* kLightCyan = "\x1b[1;36m";
constexpr const char* kRed = "\x1b[31m";
constexpr const char* kYellow = "\x1b[1;33m";

// Records stamped per read and write.
constexpr size_t kRecordsPerPass = 64;

void Colour(const TStationToolConsole& c, const char* sequence) {
  if (c.colours) c.write(sequence);
}

void Line(const TStationToolConsole& c, std::string_view text = "") {
  c.write(text);
  c.write("\n");
}

char Upper(char ch) { return (ch >= 'a' && ch <= 'z') ? char(ch - 'a' + 'A') : ch; }

bool PartMatches(std::string_view mask, std::string_view part) {
  size_t i = 0;
  for (; i < mask.size(); ++i) {
    if (mask[i] == '*') return true;
    if (i >= part.size()) {
      if (mask[i] != '?') return false;
      continue;
    }
    if (mask[i] != '?' && Upper(mask[i]) != Upper(part[i])) return false;
  }
  return i >= part.size();
}

// Splits at the last dot: "A.B.DAT" gives "A.B" and "DAT". Without a dot the whole text is the
// name and the extension is empty.
void SplitAtDot(std::string_view s, std::string_view& name, std::string_view& ext) {
  const size_t dot = s.find_last_of('.');
  name = s.substr(0, dot);
  ext = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
}

// The regular files of the current folder (no hidden names, no folders,
// no links), in name order.
std::vector<std::string> FolderFiles() {
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  // An unreadable folder looks the same as an empty one to the caller.
  if (!dir) return names;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    struct stat st;
    // lstat looks at the link itself, not its target, which is what keeps links out.
    if (lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.push_back(name);
  }
  closedir(dir);
  // readdir promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

// Prints the reason only, so the line with the file name must already be out.
void PassOver(const TStationToolConsole& c, std::string_view why) {
  c.write("    přeskočen: ");  // utf-8: the console
  Line(c, why);
}

}  // namespace

bool StationFileMatches(std::string_view mask, std::string_view name) {
  std::string_view maskName, maskExt, fileName, fileExt;
  SplitAtDot(mask, maskName, maskExt);
  SplitAtDot(name, fileName, fileExt);
  return PartMatches(maskName, fileName) && PartMatches(maskExt, fileExt);
}

void ShowStationToolBanner(const TStationToolConsole& c) {
  std::string rule;
  // The character takes several bytes in UTF-8, so it is appended as a string 79 times.
  for (int i = 0; i < 79; ++i) rule += "─";  // utf-8: the console
  Colour(c, kBrightWhite);
  Line(c, rule);
  Colour(c, kLightCyan);
  Line(c, "  <DEDUVUV>  ... program pro zápis císla stanice do souboru zásob ORBANEX ");  // utf-8: the console
  Colour(c, kBrightWhite);
  Line(c, rule);
  Line(c);
  Colour(c, kNormal);
}

// Ends in the prompt without a line break; StationToolMain adds it before waiting for the key.
void ShowStationToolUsage(const TStationToolConsole& c) {
  Colour(c, kBright);
  c.write("Pouziti :");
  Colour(c, kNormal);
  Line(c);
  Line(c, "  Program prohledá aktuální adresár podle masky :");  // utf-8: the console
  for (const char* mask : kStationFileMasks) Line(c, std::string("   <") + mask + ">");
  Line(c, "  Do kazdé vety souboru zapíse cislo stanice podle jmena souboru.");  // utf-8: the console
  Line(c);
  Colour(c, kRed);
  Line(c, "! Program nesmite spoustet na centrale, kam importujete data ostatnich skladu !");
  Colour(c, kWhite);
  Line(c);
  Colour(c, kYellow);
  c.write(" *** Pokracovat ? ***\a");
  Colour(c, kNormal);
  Colour(c, kWhite);
  c.write("  ENTER = Ano\a, jina klavesa NE ...");
}

// All 21 bytes must be present, though only two are used. The low byte comes first: 0x2C, 0x01
// gives 44 + 256 = 300. The range of the length is left to the caller to check.
int32_t ReadStationFileRecordLength(const std::string& fileName) {
  platform::TFileHandle h;
  if (platform::OpenFile(fileName, true, true, h) != platform::deNone) return -1;
  uint8_t info[21];
  size_t done = 0;
  const platform::TDosError err = platform::ReadAt(h, 0, info, sizeof info, done);
  platform::CloseFile(h);
  if (err != platform::deNone || done < sizeof info) return -1;
  return int32_t(info[12] | (info[13] << 8));
}

void StampStationNumber(const std::string& fileName, uint8_t station, const TStationToolConsole& c) {
  Line(c, "  >" + fileName + "<");
  const int32_t length = ReadStationFileRecordLength(fileName);
  if (length < 0) return PassOver(c, "soubor nelze číst nebo je kratší než informační věta");  // utf-8: the console
  // A length of 0 would divide by zero below, and the upper limit keeps the block within 64 * 2000
  // = 128000 bytes.
  if (length == 0 || uint32_t(length) > kMaxStationRecordLength)
    return PassOver(c, "délka věty " + std::to_string(length) + " je mimo rozsah 1 až 2000");  // utf-8: the console
  platform::TFileHandle h;
  if (platform::OpenFile(fileName, false, false, h) != platform::deNone)
    return PassOver(c, "soubor nelze otevřít pro čtení a zápis");  // utf-8: the console
  uint64_t size = 0;
  platform::GetFileSize(h, size);
  // Counts whole records, the information record included; a partial one at the end falls outside
  // and is not touched.
  const uint64_t records = size / uint64_t(length);
  std::vector<uint8_t> block(kRecordsPerPass * size_t(length));
  bool failed = false;
  // Starts at 1 because record 0 is the information record. With length 100 and size 1050 there
  // are 10 records: 1 to 9 are stamped, at bytes 199, 299 and so on to 999, and the last 50 bytes
  // stay as they are.
  for (uint64_t n = 1; n < records && !failed; n += kRecordsPerPass) {
    const uint64_t count = std::min<uint64_t>(kRecordsPerPass, records - n);
    const uint64_t pos = n * uint64_t(length);
    const size_t bytes = size_t(count) * size_t(length);
    size_t done = 0;
    // A short read counts as a failure, so the block is never written back with bytes that did not
    // come from this pass.
    if (platform::ReadAt(h, pos, block.data(), bytes, done) != platform::deNone || done != bytes) {
      failed = true;
      break;
    }
    // Only the last byte of each record changes; the others go back as they were read.
    for (uint64_t k = 0; k < count; ++k) block[size_t(k + 1) * size_t(length) - 1] = station;
    if (platform::WriteAt(h, pos, block.data(), bytes, done) != platform::deNone || done != bytes) failed = true;
  }
  platform::CloseFile(h);
  // Passes written before the error keep their new number.
  if (failed) return PassOver(c, "chyba čtení nebo zápisu, soubor nebyl zpracován celý");       // utf-8: the console
  if (size % uint64_t(length) != 0) PassOver(c, "neúplná poslední věta ponechána beze změny");  // utf-8: the console
}

bool ProcessStationFiles(std::string_view mask, const TStationToolConsole& c) {
  Line(c);
  Line(c, "Hledám soubory : " + std::string(mask));  // utf-8: the console
  std::vector<std::string> found;
  for (const std::string& name : FolderFiles())
    if (StationFileMatches(mask, name)) found.push_back(name);
  if (found.empty()) {
    Line(c, "Zádne soubory ...");  // utf-8: the console
    return false;
  }
  Colour(c, kBright);
  c.write("Zpracované soubory :");  // utf-8: the console
  Colour(c, kNormal);
  Line(c);
  for (const std::string& name : found) {
    // The "?" of a mask accepts any character, so the digits are checked here. "S07POH01.DAT"
    // gives 0 * 10 + 7 = 7; the result lies between 0 and 99 and fits the byte.
    if (name.size() < 3 || name[1] < '0' || name[1] > '9' || name[2] < '0' || name[2] > '9') {
      Line(c, "  >" + name + "<");
      PassOver(c, "jméno souboru nenese číslo stanice");  // utf-8: the console
      continue;
    }
    StampStationNumber(name, uint8_t((name[1] - '0') * 10 + (name[2] - '0')), c);
  }
  // True means that names matched, even if every one of them was passed over.
  return true;
}

int StationToolMain(const TStationToolConsole& c) {
  ShowStationToolBanner(c);
  ShowStationToolUsage(c);
  Line(c);
  const int key = c.readKey();
  // Either form of Enter goes on; any other key, or -1 at the end of input, leaves before a file
  // is touched.
  if (key != '\r' && key != '\n') return 0;
  // The order matters: when the first mask finds nothing, the other two are not tried and the
  // closing message is not shown.
  for (const char* mask : kStationFileMasks)
    if (!ProcessStationFiles(mask, c)) return 0;
  Line(c);
  Colour(c, kBright);
  c.write("Hotovo ...");
  Line(c);
  Colour(c, kNormal);
  return 0;
}

TStationToolConsole ProcessConsole() {
  TStationToolConsole c;
  // Colour depends on standard output and the key on standard input, so either may be redirected
  // alone.
  c.colours = isatty(STDOUT_FILENO) != 0;
  c.write = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    // The prompt has no line break and could otherwise sit in the buffer while the tool waits for
    // the key.
    std::fflush(stdout);
  };
  c.readKey = [] {
    unsigned char ch = 0;
    // From a pipe or file one byte is taken as it comes, with no terminal settings to change.
    if (!isatty(STDIN_FILENO)) return read(STDIN_FILENO, &ch, 1) == 1 ? int(ch) : -1;
    termios saved;
    tcgetattr(STDIN_FILENO, &saved);
    termios raw = saved;
    // Without ICANON a key arrives before Enter is pressed, and without ECHO it is not shown. VMIN
    // 1 and VTIME 0 make the read wait for one byte with no time limit.
    raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    const int key = read(STDIN_FILENO, &ch, 1) == 1 ? int(ch) : -1;
    // The settings belong to the terminal and would outlast the program, leaving the shell without
    // echo.
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return key;
  };
  return c;
}

}  // namespace orb::deduvuv
