// The inventory of the program's screens, made from the code: every command
// the menu tree reaches is run in the real program, headless, on the demo
// unit, with the screen inventory's recorder set. Each entry form the entry
// loop starts (its fields with the check each has) and each list the browse
// loop shows (what its caller gave it, its function menu and the keys its
// hint line shows, read from its text as the menu crawl reads it; a key the
// line draws in the key colour that the text reading misses fails the
// test) becomes rows of the inventory; on a list of its own the
// command is followed into F3 and F4 to reach the record forms; every other
// key is Esc, a question is answered No (Yes to the offer of new records of
// an empty list, and to a question asked again, which asks whether to leave).
// A second walk runs every command again and goes further: it chooses each
// item of a menu a command shows of its own (the screen kit's recorder
// hands it each menu and pick list; a command whose own menu ends after one
// choice runs again for each item left, from the unit's files and settings
// as they stood when that menu first opened, and the walk goes on from the
// state its first run left), and types into each code field of a
// form a code no list holds, answering for the list, so the code list or
// pick list the field offers is recorded and its hint-line keys pressed
// (Enter, which takes a record and ends the list, last; a pick list ends on
// each key its caller handles, and the code is typed again for the keys
// left). Each such key the list reads itself must change the screen or
// start or end a screen the recorder sees (a form, list, menu, pick list or
// question; a pick list its caller shows again at once is no change),
// unless its row says it "may do nothing". The walk runs with the
// program's help file beside the unit and the menu's cursor on the
// command, as the main menu leaves it, so F1 shows the command's help.
//
// The rows are compared with the checked-in table screen_inventory.txt: a
// form, field, list or key the code has and the table lacks fails, and so
// does a row of the table the code no longer has; the difference is printed.
// The table's last column says what the system's documentation gives for
// the row (or "none given"); a row's key that "may do nothing" there is
// allowed to leave its list as it was by the menu crawl of tests/e2e.
//
// ORB_INVENTORY_WRITE=1 writes the table anew from the code, keeping the
// last column of the rows that stay.
#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/source_tree.h"
#include "apps/demo_books.h"
#include "apps/program_help.h"
#include "base/program_hooks.h"
#include "list_records.h"
#include "platform/console_glyphs.h"
#include "platform/keys.h"
#include "print/core/print_choice.h"
#include "program_fixture.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "shell/settings/apply_settings.h"
#include "shell/settings/settings_commands.h"
#include "shell/settings/settings_render.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/services.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "ui/entry/screen_inventory.h"
#include "ui/entry/user_forms.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_inventory.h"
#include "ui/lists/code_lookup.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/record_browser.h"

namespace orb::testing {
namespace {

using platform::KeyF;
using platform::kKeyEsc;

constexpr const char* kNewRecordsOffer = "Chcete pořizovat nové záznamy?";
// Commands that leave the program's screen by design (as the menu crawl
// skips them): the end of the program and the operating system's shell.
const std::set<uint16_t> kSkipped = {830, 823};
// Keys one command may take before it counts as one that Esc cannot leave.
constexpr int kKeysPerCommand = 2000;
// Runs of one command again, for the items of its own menus left.
constexpr int kRunsPerCommand = 40;

std::string Utf8(std::string_view kam) { return platform::CellBytesToUtf8(platform::gsKamenicky, kam); }

// Blanks trimmed and runs of blanks made one.
std::string Squeeze(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch == ' ' || ch == '\t') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += ch;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A text of the screen without the clock's year and dates, which a fresh
// demo unit takes from the clock.
std::string Steady(std::string text) {
  static const std::regex date(R"(\b\d{1,2}\.\s?\d{1,2}\.\s?\d{2,4}\b)"), year(R"(\b(19|20)\d\d\b)");
  text = std::regex_replace(text, date, "d.m.r");
  return std::regex_replace(text, year, "rrrr");
}

std::string Demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// A function's or lambda's name without parameter lists, the program's
// namespace and the anonymous ones: "codelists::ValidateWarehouseCode",
// "partners::BuildCustomerCard lambda".
std::string ShortName(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size();) {
    if (name.compare(i, 21, "(anonymous namespace)") == 0) {
      i += 21;
      if (name.compare(i, 2, "::") == 0) i += 2;
      continue;
    }
    if (name[i] == '(') {
      int depth = 0;
      for (; i < name.size(); ++i) {
        if (name[i] == '(') ++depth;
        if (name[i] == ')' && --depth == 0) break;
      }
      ++i;
      continue;
    }
    out += name[i++];
  }
  static const std::regex lambda(R"(::\{lambda#\d+\})"), op(R"(::operator const)"), ns(R"(\borb::)"),
      cls(R"( const\b)");
  out = std::regex_replace(out, lambda, " lambda");
  out = std::regex_replace(out, op, "");
  out = std::regex_replace(out, cls, "");
  return std::regex_replace(out, ns, "");
}

// Names of the functions in the loaded objects: the dynamic symbol when the
// object exports it, else the object's own symbol table (read with nm).
class TSymbols {
 public:
  std::string Name(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return "?";
    const auto a = reinterpret_cast<uintptr_t>(address);
    const auto base = reinterpret_cast<uintptr_t>(info.dli_fbase);
    if (info.dli_sname != nullptr && reinterpret_cast<uintptr_t>(info.dli_saddr) == a) return Demangle(info.dli_sname);
    std::string file = info.dli_fname;
    // The program itself (named as it was started): its file by the link of
    // this process, which nm, another process, would read as its own.
    if (file.empty() || file[0] != '/') file = fs::read_symlink("/proc/self/exe").string();
    const auto& table = Table(file);
    for (uintptr_t v : {a - base, a})
      if (auto it = table.find(v); it != table.end()) return it->second;
    return "?";
  }

 private:
  const std::map<uintptr_t, std::string>& Table(const std::string& file) {
    auto [it, made] = tables_.try_emplace(file);
    if (!made) return it->second;
    FILE* p = popen(("nm -C --defined-only '" + file + "' 2>/dev/null").c_str(), "r");
    if (p == nullptr) return it->second;
    char line[4096];
    while (std::fgets(line, sizeof line, p) != nullptr) {
      char* end = nullptr;
      const unsigned long long value = std::strtoull(line, &end, 16);
      if (end == line || end[0] != ' ' || end[1] == 0 || end[2] != ' ') continue;
      if (end[1] != 't' && end[1] != 'T' && end[1] != 'W' && end[1] != 'w') continue;
      std::string name = end + 3;
      while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
      it->second.emplace(uintptr_t(value), name);
    }
    pclose(p);
    return it->second;
  }
  std::map<std::string, std::map<uintptr_t, std::string>> tables_;
};

using TValidateFn = bool (*)(ui::TEntryField&, uint8_t&, std::string&);

std::string FieldKind(const ui::TEntryField& f) {
  static const std::pair<ui::TFieldConvertProc, const char*> kinds[] = {
      {ui::ConvertStringField, "text"},     {ui::ConvertPictureStringField, "picture"},
      {ui::ConvertCharField, "char"},       {ui::ConvertYesNoField, "yes/no"},
      {ui::ConvertLongIntField, "long"},    {ui::ConvertWordField, "word"},
      {ui::ConvertIntegerField, "integer"}, {ui::ConvertByteField, "byte"},
      {ui::ConvertRealField, "real"},       {ui::ConvertDateField, "date"},
      {ui::ConvertTimeField, "time"},       {ui::ConvertActionField, "action"},
      {ui::ConvertButtonField, "button"},   {ui::ConvertCustomField, "choice"},
  };
  for (const auto& [convert, name] : kinds)
    if (f.convert == convert) return name;
  return "other";
}

std::string Number(double v) {
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

// The check a field has: its type's own range, a check procedure of the
// module (by the name of the function that makes it), the choices of a
// choice field, required and protected; "none" without any.
std::string FieldCheck(const ui::TEntryField& f, TSymbols& symbols) {
  std::vector<std::string> parts;
  if (f.validate) {
    const TValidateFn* p = f.validate.target<TValidateFn>();
    if (p != nullptr && *p == ui::ValidateIntegerField) {
      parts.push_back("range " + std::to_string(f.minLong) + ".." + std::to_string(f.maxLong));
    } else if (p != nullptr && *p == ui::ValidateRealField) {
      parts.push_back("range " + Number(f.minReal) + ".." + Number(f.maxReal));
    } else if (p != nullptr && *p == ui::ValidateCharField) {
      parts.push_back("range " + std::to_string(f.minLong) + ".." + std::to_string(f.maxLong));
    } else if (p != nullptr &&
               (*p == ui::ValidateDateField || *p == ui::ValidateTimeField || *p == ui::ValidateYesNoField)) {
      // the type's own reading of the value
    } else if (p != nullptr) {
      parts.push_back("check " + ShortName(symbols.Name(reinterpret_cast<const void*>(*p))));
    } else {
      parts.push_back("check " + ShortName(Demangle(f.validate.target_type().name())));
    }
  }
  if (f.customText) {
    using TTextFn = void (*)(void*, int, int, std::string&);
    const TTextFn* p = f.customText.target<TTextFn>();
    parts.push_back("choices " + ShortName(p != nullptr ? symbols.Name(reinterpret_cast<const void*>(*p))
                                                        : Demangle(f.customText.target_type().name())));
  }
  if (f.options & ui::efoRequired) parts.push_back("required");
  if (f.options & ui::efoProtected) parts.push_back("protected");
  if (parts.empty()) return "none";
  std::string out = parts[0];
  for (size_t i = 1; i < parts.size(); ++i) out += "; " + parts[i];
  return out;
}

bool IsFrameGlyph(uint32_t cp) { return (cp >= 0x2500 && cp <= 0x259F) || cp == 0x25C4 || cp == 0x25BA; }

// The text of a screen row without frame and shadow characters.
std::string WithoutFrame(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = uint8_t(utf8[i]);
    const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    uint32_t cp = c;
    if (n == 3 && i + 2 < utf8.size())
      cp = ((c & 0x0F) << 12) | ((uint8_t(utf8[i + 1]) & 0x3F) << 6) | (uint8_t(utf8[i + 2]) & 0x3F);
    out += IsFrameGlyph(cp) ? std::string(" ") : utf8.substr(i, n);
    i += n;
  }
  return Squeeze(out);
}

// The title on the frame line above the entry screen's window, when a frame
// stands there.
std::string FormTitle(const ui::TEntryScreen& s) {
  if (s.windowTop < 1) return "";
  const int columns = platform::ScreenColumns();
  const int left = std::max(1, int(s.windowLeft));
  const int count = std::min(columns - left + 1, int(s.windowRight) - int(s.windowLeft) + 3);
  const std::string row = Utf8(platform::ReadScreenText(left, s.windowTop, count));
  if (row.find("─") == std::string::npos && row.find("═") == std::string::npos) return "";
  return WithoutFrame(row);
}

// The keys a hint line names, as the menu crawl reads them.
std::vector<std::string> HintKeys() {
  static const std::regex token(
      R"((^|[\s,])((?:Ctrl[_+]|Alt[_+]|Shift[_+])?(?:F1[0-2]|F[1-9]|ESC|Esc|Enter|Ins|Del|Bs|Tab|PgUp|PgDn|Home|End|Space|Mezerník|<[+*-]>|◄─┘|[+-]|[a-zA-Z])(?=[-,])|\+(?=\s*$)))");
  std::vector<std::string> keys;
  for (int row = platform::ScreenRows() - 1; row <= platform::ScreenRows(); ++row) {
    const std::string text = Utf8(platform::ReadScreenText(1, row, platform::ScreenColumns()));
    for (std::sregex_iterator m(text.begin(), text.end(), token), end; m != end; ++m) {
      const std::string key = (*m)[2];
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
  }
  return keys;
}

// The keys a hint line shows, read by their colour: each run of cells in
// the hint line's key colour names one key, or several parted by commas
// ("+,◄─┘", "Ins, Mezerník").
std::vector<std::string> HintKeysByColour() {
  const uint8_t keyColour = ui::ColorSets().HintColors[1];
  std::vector<std::string> keys;
  auto add = [&](std::string run) {
    std::stringstream in(run);
    for (std::string key; std::getline(in, key, ',');) {
      key = Squeeze(key);
      if (!key.empty() && key[0] == ' ') key.erase(0, 1);
      if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
  };
  for (int row = platform::ScreenRows() - 1; row <= platform::ScreenRows(); ++row) {
    std::string run;
    for (int col = 1; col <= platform::ScreenColumns() + 1; ++col) {
      const bool inKey = col <= platform::ScreenColumns() && platform::GetCell(col, row).attr == keyColour;
      if (inKey) {
        run += Utf8(std::string(1, char(platform::GetCell(col, row).ch)));
      } else if (!run.empty()) {
        add(run);
        run.clear();
      }
    }
  }
  return keys;
}

std::string Join(const std::vector<std::string>& items, const char* by) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : by) + s;
  return out;
}

// The rows of the inventory, tab-separated, without the table's last
// column:
//   form   FORM                  first command, fields
//   field  FORM  N  PROMPT       kind, check
//   list   LIST                  commands, what the caller gave, menu
//   key    LIST  KEY
// FORM is the form's frame title (or its first prompt) with the command
// that first reached it; LIST the list's title.
class TInventory {
 public:
  void Form(ui::TEntryScreen& s, uint16_t command) {
    std::vector<std::string> fields;
    std::string firstPrompt;
    for (ui::TEntryField* f = s.first; f != nullptr; f = f->next) {
      const std::string prompt = Steady(Squeeze(Utf8(f->prompt)));
      if (firstPrompt.empty()) firstPrompt = prompt;
      fields.push_back(std::to_string(f->number) + "\t" + prompt + "\t" + FieldKind(*f) + "\t" +
                       FieldCheck(*f, symbols_));
    }
    // A form without a frame title is named by its first prompt, or by the
    // command that opened it.
    std::string title = Steady(FormTitle(s));
    if (title.empty()) title = "(" + (firstPrompt.empty() ? "command " + std::to_string(command) : firstPrompt) + ")";
    const std::string signature = title + "\n" + Join(fields, "\n");
    if (!forms_.insert(signature).second) return;
    std::string id = title;
    for (int n = 2; !formIds_.insert(id).second; ++n) id = title + " #" + std::to_string(n);
    rows_.push_back("form\t" + id + "\t" + std::to_string(command) + "\t" + std::to_string(fields.size()) + " fields");
    for (const std::string& field : fields) rows_.push_back("field\t" + id + "\t" + field);
  }

  // The list's row name (its title, "#2" for another list of that title).
  std::string List(const ui::TListInventory& l, uint16_t command) {
    const std::string title = Steady(WithoutFrame(Utf8(l.title)));
    std::vector<std::string> gave;
    const std::pair<bool, const char*> flags[] = {
        {l.selectMode, "select"},
        {l.nested, "nested"},
        {l.marksAllowed, "marks"},
        {l.search, "search"},
        {l.sort, "sort"},
        {l.frame, "frame"},
        {l.markedTest, "marked-filter"},
        {l.newRecord, "new-record"},
        {l.form, "form"},
        {l.formBelow, "form-below"},
        {l.moduleCommands, "module-keys"},
        {l.moduleMenuKey, "module-F10"},
    };
    for (const auto& [on, name] : flags)
      if (on) gave.push_back(name);
    std::vector<std::string> menu;
    for (const ui::TBrowseMenuItem& item : ui::BrowseFunctionMenuItems(l.table))
      if (!item.text.empty()) menu.push_back(Squeeze(Utf8(item.text)));
    const std::vector<std::string> keys = HintKeys();
    // Every key the hint line draws as a key is one the menu crawl reads
    // (it reads the screen's text only); the range of a typed search
    // ("A..Z", "1..9") is the list's search, not a key.
    for (const std::string& key : HintKeysByColour())
      if (key.find("..") == std::string::npos && std::find(keys.begin(), keys.end(), key) == keys.end())
        unread_ += "  " + title + " (command " + std::to_string(command) + "): " + key + " in \"" +
                   Squeeze(Utf8(platform::ReadScreenText(1, platform::ScreenRows() - 1, platform::ScreenColumns()))) +
                   "\"\n";
    return Entry("list", title, Join(gave, " ") + "\tmenu: " + (menu.empty() ? "none" : Join(menu, ", ")), keys,
                 command, l.nested);
  }

  // A menu a command shows of its own (or a list key shows): its title (or
  // its first item's text) and its items, a submenu's after its item's.
  void Menu(const ui::TMenu& m, uint16_t command) {
    std::vector<std::string> items;
    std::function<void(const ui::TSubMenu&, const std::string&)> walk = [&](const ui::TSubMenu& sub,
                                                                            const std::string& above) {
      for (const ui::TMenuItem& item : sub.items) {
        // Lines shown only (no command: a heading, the state of the periods)
        // are left out; a year in an item is the clock's.
        if (item.command == 0 && !item.sub) continue;
        static const std::regex year(R"(\b(19|20)\d\d\b)");
        const std::string text = above + std::regex_replace(Squeeze(Utf8(item.text)), year, "rrrr");
        items.push_back(text);
        if (item.sub) walk(*item.sub, text + " › ");
      }
    };
    walk(m.root, "");
    std::string title = Steady(Squeeze(Utf8(m.root.title)));
    if (title.empty()) title = "(" + (items.empty() ? "command " + std::to_string(command) : items[0]) + ")";
    Entry("menu", title, "items: " + (items.empty() ? "none" : Join(items, ", ")), {}, command, false);
  }

  // A pick list the screen kit shows (a list of choices outside the browse
  // loop): its title, or the title of the window it stands in, and the keys
  // its hint line shows.
  std::string Pick(const ui::TPickList& p, uint16_t command) {
    std::string title = Steady(WithoutFrame(Utf8(p.title)));
    for (int row = p.top - 1; title.empty() && row >= 1; --row) {
      const int left = std::max(1, p.left - 2),
                count = std::min(platform::ScreenColumns() - left + 1, p.right - p.left + 5);
      const std::string text = Utf8(platform::ReadScreenText(left, row, count));
      if (text.find("─") != std::string::npos || text.find("═") != std::string::npos)
        title = Steady(WithoutFrame(text));
    }
    if (title.empty()) title = "(pick list of command " + std::to_string(command) + ")";
    // A folder in the title (the files of a mask) without the unit's path.
    static const std::regex folder(R"((/[^/\s]+)+/)");
    title = std::regex_replace(title, folder, ".../");
    return Entry("pick", title, p.columns > 1 ? std::to_string(p.columns) + " columns" : "one column", HintKeys(),
                 command, false);
  }

  // Keys drawn as keys on a hint line that the text of the line does not
  // name in the form the menu crawl reads.
  const std::string& Unread() const { return unread_; }

  std::vector<std::string> Rows() const {
    std::vector<std::string> out = rows_;
    for (const auto& [signature, list] : lists_) {
      std::vector<std::string> commands;
      for (uint16_t c : list.order) commands.push_back(std::to_string(c));
      out[list.row] = list.kind + "\t" + list.id + "\tcommands " + (commands.empty() ? "-" : Join(commands, " ")) +
                      "\t" + list.rest;
    }
    return out;
  }

  std::string Check(const ui::TEntryField& f) { return FieldCheck(f, symbols_); }

 private:
  // A list, menu or pick list (kind) by its title and what sets it apart,
  // with the keys its hint line shows; the commands that reached it, not
  // counting those that reached it below another list.
  std::string Entry(const std::string& kind, const std::string& title, const std::string& rest,
                    const std::vector<std::string>& keys, uint16_t command, bool nested) {
    const std::string signature = kind + "\t" + title + "\t" + rest + "\t" + Join(keys, " ");
    auto [it, made] = lists_.try_emplace(signature);
    if (made) {
      it->second.row = rows_.size();
      rows_.push_back("");
      std::string id = title;
      for (int n = 2; !listIds_.insert(id).second; ++n) id = title + " #" + std::to_string(n);
      it->second.id = id;
      it->second.kind = kind;
      it->second.rest = rest;
      for (const std::string& key : keys) rows_.push_back("key\t" + id + "\t" + key);
    }
    if (!nested && it->second.commands.insert(command).second) it->second.order.push_back(command);
    return it->second.id;
  }

  struct TList {
    size_t row = 0;
    std::string id, rest, kind;
    std::set<uint16_t> commands;
    std::vector<uint16_t> order;
  };
  TSymbols symbols_;
  std::vector<std::string> rows_;
  std::string unread_;
  std::set<std::string> forms_, formIds_, listIds_;
  std::map<std::string, TList> lists_;
};

// The columns of a row that identify it (type and names), for keeping the
// table's last column when the table is written anew.
std::string RowKey(const std::string& row) {
  std::vector<std::string> cells;
  std::stringstream in(row);
  for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
  const size_t n = cells.empty() ? 0 : cells[0] == "field" ? 4 : cells[0] == "key" ? 3 : 2;
  std::vector<std::string> key(cells.begin(), cells.begin() + std::min(n, cells.size()));
  return Join(key, "\t");
}

// Beside this source, in the source folder.
std::string TablePath() { return std::string(orb::test_folders::SourceDir()) + "/tests/apps/screen_inventory.txt"; }

class ScreenInventoryTest : public TListProgramTest {
 protected:
  // One list the browse loop runs, innermost last.
  struct TOpenList {
    bool own = false;                                    // a list of the command's own (not a pick list of a form)
    std::vector<std::pair<uint16_t, std::string>> keys;  // its hint line's keys still to press, F3 and F4 first
    bool offered = false;
    bool started = false;
    recfile::TRecordFile* table = nullptr;
    std::string id;       // its row name in the table
    bool lookup = false;  // opened by a code typed into a field
  };
  // The screen as the user sees it, the clock's row left out, and the
  // cursor.
  struct TScreen {
    std::vector<platform::TCell> cells;
    int column = 0, row = 0;
    bool operator==(const TScreen& o) const {
      return column == o.column && row == o.row &&
             std::equal(
                 cells.begin(), cells.end(), o.cells.begin(), o.cells.end(),
                 [](const platform::TCell& a, const platform::TCell& b) { return a.ch == b.ch && a.attr == b.attr; });
    }
  };
  static TScreen Screen() {
    TScreen s;
    for (int row = 2; row <= platform::ScreenRows(); ++row)
      for (int col = 1; col <= platform::ScreenColumns(); ++col) s.cells.push_back(platform::GetCell(col, row));
    s.column = platform::WhereXAbs();
    s.row = platform::WhereYAbs();
    return s;
  }
  // A key of a lookup list's hint line that left the screen as it was: the
  // list's row name, the key as the hint line names it, the command.
  struct TIdleKey {
    std::string list, key;
    uint16_t command = 0;
    std::string screen;
  };

  // The key word of a key a hint line names; 0 for one left out (Esc
  // leaves, letters search).
  static uint16_t KeyWord(const std::string& name) {
    // Ctrl, Alt and Shift with a function key ("Ctrl+F2", "Alt_F9").
    static const std::regex shifted(R"((Ctrl|Alt|Shift)[_+]F(\d{1,2}))");
    if (std::smatch m; std::regex_match(name, m, shifted)) {
      const int n = std::stoi(m[2]);
      return m[1] == "Ctrl" ? platform::KeyCtrlF(n) : m[1] == "Alt" ? platform::KeyAltF(n) : platform::KeyShiftF(n);
    }
    if (name.size() >= 2 && name[0] == 'F' && std::isdigit(uint8_t(name[1]))) return KeyF(std::stoi(name.substr(1)));
    if (name == "Enter" || name == "◄─┘") return platform::kKeyEnter;
    if (name == "Ctrl_◄─┘" || name == "Ctrl+◄─┘") return platform::kKeyCtrlEnter;
    if (name == "<+>" || name == "+") return platform::kKeyGreyPlus;
    if (name == "<->" || name == "-") return platform::kKeyGreyMinus;
    if (name == "<*>") return platform::kKeyGreyStar;
    if (name == "Ins") return platform::kKeyIns;
    if (name == "Del") return platform::kKeyDel;
    if (name == "Bs") return platform::kKeyBackspace;
    if (name == "Tab") return platform::kKeyTab;
    if (name == "PgUp") return platform::kKeyPgUp;
    if (name == "PgDn") return platform::kKeyPgDn;
    if (name == "Home") return platform::kKeyHome;
    if (name == "End") return platform::kKeyEnd;
    if (name == "Space" || name == "Mezerník") return platform::kKeySpace;
    return 0;
  }
  // The keys to press on a list, each with its name on the hint line (none
  // for F3 and F4 where the line does not show them).
  static std::vector<std::pair<uint16_t, std::string>> ListKeys() {
    std::vector<std::pair<uint16_t, std::string>> keys = {{KeyF(3), ""}, {KeyF(4), ""}};
    for (const std::string& name : HintKeys()) {
      const uint16_t k = KeyWord(name);
      if (k == 0) continue;
      auto it = std::find_if(keys.begin(), keys.end(), [k](const auto& key) { return key.first == k; });
      if (it == keys.end()) keys.emplace_back(k, name);
      else if (it->second.empty()) it->second = name;
    }
    return keys;
  }

  // The next key the program gets: on a list of the command's own each key
  // of its hint line once, whenever the list reads its key (the first at
  // once: a form the list opens on its offer of new records takes the
  // list's turn), else Esc; more keys are scripted as the program asks for
  // them.
  void NextKey() {
    // The key pressed last on a lookup list or pick list: whether it changed
    // the screen.
    if (pressed_) {
      if (events_ == pressed_->events && Screen() == pressed_->before)
        idle_.push_back({pressed_->list, pressed_->key, command_, ScreenText()});
      pressed_.reset();
    }
    if (++keys_ > kKeysPerCommand) {
      ADD_FAILURE() << "command " << command_ << " is not left after " << kKeysPerCommand << " keys\n" << ScreenText();
      return;  // the script runs out: the program ends
    }
    uint16_t key = kKeyEsc;
    if (saveNext_) {
      saveNext_ = false;
      key = KeyF(2);
    }
    if (menuEnter_) {
      // The menu that has just started stands on its next item: chosen.
      menuEnter_ = false;
      key = platform::kKeyEnter;
    } else if (pick_ && pick_->list != nullptr && !pick_->keys.empty() && ui::PickListReadingKey() == pick_->list) {
      std::string name;
      std::tie(key, name) = pick_->keys.front();
      pick_->keys.erase(pick_->keys.begin());
      pressed_ = TPressed{pick_->id, name, Screen(), events_, true};
      pickKeysPressed_.insert({pick_->id, name});
    } else if (!open_.empty() && open_.back().own && !open_.back().keys.empty() &&
               (ui::BrowserState().waitingForKey || !open_.back().started)) {
      TOpenList& list = open_.back();
      std::string name;
      std::tie(key, name) = list.keys.front();
      list.keys.erase(list.keys.begin());
      list.started = true;
      // A key the list reads itself (not one a box over it takes).
      if (list.lookup && !name.empty() && ui::BrowserState().waitingForKey)
        pressed_ = TPressed{list.id, name, Screen(), events_};
    }
    if (const char* t = std::getenv("ORB_INVENTORY_TRACE"); t && *t == '2')
      std::fprintf(stderr, "  key %04x lists %zu waiting %d | %s\n", key, open_.size(),
                   int(ui::BrowserState().waitingForKey),
                   Squeeze(Utf8(platform::ReadScreenText(1, platform::ScreenRows(), 80))).c_str());
    if (const char* t = std::getenv("ORB_INVENTORY_TRACE"); t && *t == '3')
      std::fprintf(stderr, "%s\n", ScreenText().c_str());
    con.Key(key);
    con.Call([this] { NextKey(); });
  }

  // The code fields of a form the crawl reaches, each typed once with a
  // code no list holds, as the field's editor leaves it with Enter: the
  // list-or-new question is answered with the list, the question whether to
  // look into the list with Yes, so that the code list or pick list the
  // field offers opens (and is recorded, its hint-line keys pressed as on a
  // list of the command's own); the field then gets its text back. A check
  // is typed into once for each prompt; checks that change settings or
  // ask for a password are left out.
  void TypeUnknownCodes(ui::TEntryScreen& s, TInventory& inventory) {
    if (!further_ || sweeping_) return;
    static const std::regex leftOut(R"(Password|Period|CalculationTable|EditCharacterSetting|StockSettingsDialog|)"
                                    R"(Phrase|InvoicingConditions|NumberGiven|NumberFree|InvNumber|RightAligned)");
    sweeping_ = true;
    THookScope<uint8_t(std::string_view)> listOrNew(ui::ListOrNewCodeHook, [](std::string_view) { return uint8_t(3); });
    for (ui::TEntryField* f = s.first; f != nullptr; f = f->next) {
      if (!f->validate || (f->options & ui::efoProtected)) continue;
      const std::string check = inventory.Check(*f);
      if (check.rfind("check ", 0) != 0 || std::regex_search(check, leftOut)) continue;
      if (!typed_.insert(check + "\t" + Squeeze(Utf8(f->prompt))).second) continue;
      const std::string entry = f->text;
      pick_.reset();
      // A pick list the code opens ends on each key its caller handles:
      // the code is typed again while its keys left are pressed.
      for (size_t left = SIZE_MAX; !pick_ || (!pick_->keys.empty() && pick_->keys.size() < left);) {
        if (pick_) left = pick_->keys.size();
        f->text = std::string(entry.empty() ? std::max<size_t>(1, f->width) : entry.size(), '8');
        f->flags |= ui::effValueDiffers;
        const uint8_t last = std::exchange(ui::LastEntryCommand(), uint8_t(ui::ecEnter));
        uint8_t code = 0;
        std::string message;
        f->validate(*f, code, message);
        f->flags &= uint16_t(~ui::effValueDiffers);
        f->text = entry;
        if (f->convert != nullptr) f->convert(*f, true);
        ui::LastEntryCommand() = last;
        // The pick list's last key ended it and the field was left: the
        // list closed.
        if (pressed_ && pressed_->pick) pressed_.reset();
        if (!pick_) break;
      }
      pick_.reset();
    }
    sweeping_ = false;
  }

  // A menu a command shows of its own: each of its items chosen in turn,
  // one each time the menu starts (the command shows it again after the
  // item's work), the menu left with Esc when all were chosen. A list's
  // function menu (its F10) is neither recorded nor walked: the list's row
  // holds its items, which are the list's keys.
  bool IsListMenu(const ui::TMenu& m) const {
    if (open_.empty() || open_.back().table == nullptr) return false;
    std::vector<std::string> listMenu, items;
    for (const ui::TBrowseMenuItem& item : ui::BrowseFunctionMenuItems(open_.back().table))
      if (item.command != 0) listMenu.push_back(item.text);
    for (const ui::TMenuItem& item : m.root.items) items.push_back(item.text);
    return items == listMenu;
  }
  // A menu's items chosen in turn: an item not chosen yet, else, when the
  // command runs again, an item that led to a menu with items left (a
  // submenu the command shows as a menu of its own), once on each run.
  void ChooseNextMenuItem(ui::TMenu& m) {
    std::vector<std::string> texts;
    std::vector<uint32_t> leaves;
    std::function<void(const ui::TSubMenu&)> walk = [&](const ui::TSubMenu& sub) {
      for (const ui::TMenuItem& item : sub.items) {
        texts.push_back(item.text);
        if (!item.enabled || item.access == 255) continue;
        if (item.sub) walk(*item.sub);
        else if (item.command != 0) leaves.push_back(item.command);
      }
    };
    walk(m.root);
    const std::string signature = Join(texts, "\n");
    if (lastChoice_ && open_.empty()) leadsTo_[*lastChoice_].insert(signature);
    lastChoice_.reset();
    menuLeaves_[signature] = leaves;
    if (open_.empty()) ownMenus_.insert(signature);
    std::set<uint32_t>& chosen = menuChosen_[signature];
    auto choose = [&](uint32_t command) {
      if (!ui::SetMenuPosition(m, command)) return false;
      menuEnter_ = true;
      if (open_.empty()) lastChoice_ = {signature, command};
      return true;
    };
    for (uint32_t command : leaves)
      if (chosen.insert(command).second && choose(command)) return;
    for (uint32_t command : leaves) {
      std::set<std::string> seen = {signature};
      bool left = false;
      for (const std::string& next : leadsTo_[{signature, command}]) left = left || ItemsLeft(next, seen);
      if (left && again_ && pathChosen_.insert({signature, command}).second && choose(command)) return;
    }
  }
  // Items not chosen yet of a menu or of the menus its items led to.
  bool ItemsLeft(const std::string& signature, std::set<std::string>& seen) {
    if (!seen.insert(signature).second) return false;
    for (uint32_t c : menuLeaves_[signature])
      if (!menuChosen_[signature].count(c)) return true;
    for (uint32_t c : menuLeaves_[signature])
      for (const std::string& next : leadsTo_[{signature, c}])
        if (ItemsLeft(next, seen)) return true;
    return false;
  }

  // Items of a menu the command showed of its own not chosen yet.
  bool OwnMenuItemsLeft() {
    for (const std::string& signature : ownMenus_) {
      std::set<std::string> seen;
      if (ItemsLeft(signature, seen)) return true;
    }
    return false;
  }
  size_t ChosenCount() const {
    size_t n = 0;
    for (const auto& [signature, chosen] : menuChosen_) n += chosen.size();
    return n;
  }

  // What a command's run may change: the unit's files and the settings in
  // memory (the installation record, the colour themes, the global
  // register's settings, what file names are built from).
  struct TKeptState {
    std::map<std::string, std::string> files;
    shell::TInstallationRecord record;
    shell::TDesktopThemes themes;
    shell::TGlobalSettings global;
    shell::TNamingState naming;
  };
  TKeptState KeptState() const {
    TKeptState kept{{}, shell::InstallationRecord(), shell::DesktopThemes(), shell::GlobalSettings(), shell::Naming()};
    for (const auto& entry : fs::recursive_directory_iterator(unit))
      if (entry.is_regular_file()) {
        std::ifstream in(entry.path(), std::ios::binary);
        kept.files[entry.path().string()].assign(std::istreambuf_iterator<char>(in), {});
      }
    return kept;
  }
  // The unit's files as they were kept (those made since removed, those
  // changed written back), the settings put back and applied as a start
  // applies them. A file the program holds open (the user's environment
  // and menu-use files, open for the whole session) stays as it is: its
  // table cannot be put back under the program.
  void Restore(const TKeptState& kept) const {
    std::set<std::string> open;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
      std::error_code e;
      open.insert(fs::read_symlink(fd.path(), e).string());
    }
    std::vector<fs::path> made;
    for (const auto& entry : fs::recursive_directory_iterator(unit))
      if (entry.is_regular_file() && !kept.files.count(entry.path().string()) && !open.count(entry.path().string()))
        made.push_back(entry.path());
    for (const fs::path& path : made) fs::remove(path);
    for (const auto& [path, bytes] : kept.files) {
      if (open.count(path)) continue;
      std::string now;
      if (std::ifstream in(path, std::ios::binary); in) now.assign(std::istreambuf_iterator<char>(in), {});
      if (now != bytes || !fs::exists(path)) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
      }
    }
    shell::InstallationRecord() = kept.record;
    shell::DesktopThemes() = kept.themes;
    shell::GlobalSettings() = kept.global;
    shell::Naming() = kept.naming;
    shell::ApplyInstallationRecordHook();
    shell::EnableMenuCommands();
    shell::RefreshMenuValues();
  }

  std::vector<std::string> Crawl() {
    std::vector<std::string> rows;
    // The demo unit as make run makes it: its books, the program's help
    // file beside it, and its lists written in the program before the
    // commands run.
    fs::current_path(unit);
    std::string why;
    EXPECT_TRUE(apps::WriteDemoBooks(1, true, &why, true)) << why;
    EXPECT_TRUE(apps::WriteProgramHelpFile(unit));
    const int code = Run([&] {
      apps::WriteDemoLists();
      // The form chooser, a pick list of its own, takes the unit's only form
      // of a kind as Enter would (an entry screen drawn from a user form
      // follows it: the VAT returns, the cards in a form of the firm's).
      THookScope<bool(std::string_view, std::string&)> pickForm(
          ui::PickFormHook, [outer = ui::PickFormHook.Get()](std::string_view mask, std::string& name) {
            print::TPrintChoiceState& choice = print::PrintChoice();
            const bool kept = std::exchange(choice.AutoChooseSingleForm, true);
            const bool chosen = outer(mask, name);
            choice.AutoChooseSingleForm = kept;
            return chosen;
          });
      TInventory inventory;
      ui::ScreenInventory.form = [&](ui::TEntryScreen& s) {
        ++events_;
        inventory.Form(s, command_);
        TypeUnknownCodes(s, inventory);
        // The VAT return settings, which a unit without returns must save
        // once before the returns list opens: saved the first time.
        if (!vatSettingsSaved_ && FormTitle(s) == "Nastavení" && s.last != nullptr &&
            Squeeze(Utf8(s.last->prompt)) == "> Uložit <") {
          vatSettingsSaved_ = true;
          saveNext_ = true;
        }
      };
      ui::ScreenInventory.list = [&](const ui::TListInventory& l, bool opened) {
        ++events_;
        if (!opened) {
          if (!open_.empty()) open_.pop_back();
          if (sweepList_ > open_.size()) sweepList_ = 0;
          return;
        }
        const std::string id = inventory.List(l, command_);
        if (const char* t = std::getenv("ORB_INVENTORY_TRACE"); t && *t == '2')
          std::fprintf(stderr, "  list %s nested %d select %d\n", Utf8(l.title).c_str(), l.nested, l.selectMode);
        // A list a typed code opened is pressed through as a list of its own.
        const bool own = (!l.nested && !l.selectMode) || (sweeping_ && !sweepList_);
        const bool lookup = sweeping_ && !sweepList_;
        if (lookup) sweepList_ = open_.size() + 1;
        TOpenList& list = open_.emplace_back();
        list.own = own;
        if (own) list.keys = ListKeys();
        // Enter takes the record a lookup list stands on and ends it: its
        // other keys first.
        if (lookup)
          std::stable_partition(list.keys.begin(), list.keys.end(),
                                [](const auto& key) { return key.first != platform::kKeyEnter; });
        list.table = l.table;
        list.id = id;
        list.lookup = lookup;
      };
      // Menus and pick lists are recorded on the second walk, after every
      // list the first one names.
      ui::KitInventory.menu = [&](ui::TMenu& m, bool opened) {
        ++events_;
        if (!opened || !further_ || IsListMenu(m)) return;
        if (keepAtMenu_ && open_.empty() && !keptBefore_) keptBefore_ = KeptState();
        inventory.Menu(m, command_);
        ChooseNextMenuItem(m);
      };
      ui::KitInventory.pick = [&](const ui::TPickList& p, bool opened) {
        // The pick list a typed code opened, ended by its key and shown
        // again by its caller, is no screen of the key's own: the screen
        // tells whether the key did anything.
        const std::string id = opened && further_ ? inventory.Pick(p, command_) : "";
        const bool again = pressed_ && pressed_->pick && pick_ &&
                           (opened ? pick_->list == nullptr && pick_->id == id : pick_->list == &p);
        if (!again) ++events_;
        if (!opened) {
          if (pick_ && pick_->list == &p) pick_->list = nullptr;
          return;
        }
        if (!further_ || !sweeping_ || sweepList_ || (pick_ && (pick_->list != nullptr || pick_->id != id))) return;
        if (!pick_) {
          pick_.emplace();
          pick_->id = id;
          for (const std::string& name : HintKeys()) {
            const uint16_t k = KeyWord(name);
            if (k != 0 &&
                std::none_of(pick_->keys.begin(), pick_->keys.end(), [k](const auto& key) { return key.first == k; }))
              pick_->keys.emplace_back(k, name);
          }
          std::stable_partition(pick_->keys.begin(), pick_->keys.end(),
                                [](const auto& key) { return key.first != platform::kKeyEnter; });
        }
        pick_->list = &p;
      };
      std::map<std::string, int> asked;
      QuestionHook.Set([&](std::string_view t) {
        ++events_;
        const std::string text = PlainMessageText(t);
        if (sweeping_ && !sweepList_ && text.find("Chcete se podívat do seznamu") != std::string::npos) return true;
        if (sweeping_ && !sweepList_ && text.find(kNewRecordsOffer) != std::string::npos) return false;
        if (text.find(kNewRecordsOffer) != std::string::npos) {
          if (open_.empty() || open_.back().offered) return false;
          open_.back().offered = true;
          open_.back().started = true;
          return true;
        }
        return ++asked[text] > 1;  // asked again: whether to leave
      });
      WarningQuestionHook.Set([&](std::string_view) {
        ++events_;
        return false;
      });
      // The menu as the main loop builds it before its first key.
      if (!shell::MainMenuBuilt()) shell::BuildMainMenu();
      shell::EnableMenuCommands();
      std::vector<std::pair<uint16_t, std::string>> commands;
      for (const shell::TMenuTreeItem& item : shell::MainMenuItems())
        if (!item.hasSubmenu && item.command != 0 && !kSkipped.count(item.command))
          commands.emplace_back(item.command, item.text);
      std::set<uint16_t> ran;
      auto runEnabled = [&] {
        for (const auto& [command, text] : commands) {
          bool enabled = false;
          for (const shell::TMenuTreeItem& item : shell::MainMenuItems())
            if (item.command == command) enabled = !item.disabled;
          if (!enabled || !ran.insert(command).second) continue;

          auto run = [&] {
            command_ = command;
            keys_ = 0;
            asked.clear();
            open_.clear();
            ownMenus_.clear();
            lastChoice_.reset();
            pathChosen_.clear();
            if (con.Pending() == 0) con.Call([this] { NextKey(); });
            // The menu's cursor on the command, as the main menu leaves it
            // (the help of the command's screens is the command's).
            shell::RememberMenuCommand(command);
            shell::CommandDispatcher(command);
          };
          if (!further_) {
            run();
          } else {
            // A menu of the command's own that ends after one choice: the
            // command run again for each item left, each time from the
            // state its first run had when that menu first opened (a
            // command shows its menu before it changes anything); the rest
            // of the walk goes on from the state its first run left.
            keptBefore_.reset();
            keepAtMenu_ = true;
            run();
            keepAtMenu_ = false;
            if (keptBefore_ && OwnMenuItemsLeft()) {
              const TKeptState before = std::move(*keptBefore_), after = KeptState();
              keptBefore_.reset();
              for (int again = 0; again < kRunsPerCommand && OwnMenuItemsLeft(); ++again) {
                const size_t chosen = ChosenCount();
                Restore(before);
                again_ = true;
                run();
                again_ = false;
                if (std::getenv("ORB_INVENTORY_TRACE"))
                  std::fprintf(stderr, "command %u again: %zu items chosen, %d keys\n", unsigned(command),
                               ChosenCount() - chosen, keys_);
                if (ChosenCount() == chosen) break;
              }
              Restore(after);
            }
          }
          if (std::getenv("ORB_INVENTORY_TRACE"))
            std::fprintf(stderr, "command %u %s: %d keys, %zu rows\n", unsigned(command), Utf8(text).c_str(), keys_,
                         inventory.Rows().size());
        }
      };
      // The commands the demo's settings leave disabled, run once more with
      // the settings that enable them in force: the optional code lists
      // (cost centres, performances, machines, plots, orders, the second
      // organisational unit) and what follows them, the calculations and
      // offers of the trade documents, the payment orders' own editing, the
      // results by plant, centre group, centre, performance, order, machine,
      // plot and second unit.
      shell::TInstallationRecord& ir = shell::InstallationRecord();
      uint8_t* const optional[] = {&ir.PovinyStred,       &ir.PovinyVykon,   &ir.PovinyStroj,     &ir.PovinyPozem,
                                   &ir.PovinyZakaz,       &ir.PovinyOJ2,     &ir.PovinyKalkulace, &ir.PovinyNabidka,
                                   &ir.InsEditacePrikazu, &ir.InsVyslZavod,  &ir.InsVyslSkStred,  &ir.InsVyslStred,
                                   &ir.InsVyslOJ2,        &ir.InsVyslStrVyk, &ir.InsVyslVykon,    &ir.InsVyslZakaz,
                                   &ir.InsVyslStroj,      &ir.InsVyslPozem,  &ir.InsVyslStrZakaz, &ir.InsVyslStrStroj,
                                   &ir.InsVyslStrPozem};
      auto runAll = [&] {
        ran.clear();
        runEnabled();
        std::vector<uint8_t> kept;
        for (uint8_t* f : optional) kept.push_back(std::exchange(*f, uint8_t(1)));
        shell::EnableMenuCommands();
        runEnabled();
        for (size_t n = 0; n < kept.size(); ++n) *optional[n] = kept[n];
        shell::EnableMenuCommands();
      };
      runAll();
      // Then every command again, going further: each item of a menu a
      // command shows of its own is chosen, and each code field of a form
      // typed with a code no list holds (what this finds comes after the
      // rows the first walk made, which keep their names).
      further_ = true;
      runAll();
      further_ = false;
      ui::ScreenInventory = {};
      ui::KitInventory = {};
      rows = inventory.Rows();
      unreadKeys_ = inventory.Unread();
    });
    ui::ScreenInventory = {};
    ui::KitInventory = {};
    EXPECT_EQ(code, 0) << "the program ended during command " << command_;
    return rows;
  }

  uint16_t command_ = 0;
  int keys_ = 0;
  std::string unreadKeys_;
  bool vatSettingsSaved_ = false, saveNext_ = false;
  std::vector<TOpenList> open_;
  struct TPressed {
    std::string list, key;
    TScreen before;
    int events = 0;
    bool pick = false;  // a key of the pick list a typed code opened
  };
  // The pick list a typed code opened (not one under a list or another pick
  // list it opened): its hint line's keys still to press, Enter last, kept
  // while its caller shows it again after a key that ended it, and while
  // the code is typed again for the keys left.
  struct TSweepPick {
    std::string id;
    std::vector<std::pair<uint16_t, std::string>> keys;
    const ui::TPickList* list = nullptr;  // while it stands on the screen
  };
  std::optional<TSweepPick> pick_;
  std::set<std::pair<std::string, std::string>> pickKeysPressed_;
  // The forms, lists, menus and pick lists the recorder saw start (and the
  // lists it saw end): a key after which it saw one did something.
  int events_ = 0;
  std::optional<TPressed> pressed_;
  std::vector<TIdleKey> idle_;
  bool further_ = false, sweeping_ = false, menuEnter_ = false;
  size_t sweepList_ = 0;  // the place in open_ (from 1) of the list a typed code opened
  std::set<std::string> typed_;
  std::map<std::string, std::set<uint32_t>> menuChosen_;
  // The menus the command showed of its own (no list open) in its last
  // run, with their items.
  std::set<std::string> ownMenus_;
  std::map<std::string, std::vector<uint32_t>> menuLeaves_;
  // The menus an item of a menu led to, the item chosen last, and the
  // items chosen once more on the command's run for the menus they lead to.
  std::map<std::pair<std::string, uint32_t>, std::set<std::string>> leadsTo_;
  std::optional<std::pair<std::string, uint32_t>> lastChoice_;
  std::set<std::pair<std::string, uint32_t>> pathChosen_;
  // The state kept when the command's first own menu opened, on its first
  // run of the second walk.
  bool keepAtMenu_ = false, again_ = false;
  std::optional<TKeptState> keptBefore_;
};

TEST_F(ScreenInventoryTest, TheTableHoldsEveryFormFieldListAndKeyTheMenuReaches) {
  const std::string path = TablePath();
  const std::vector<std::string> found = Crawl();
  ASSERT_FALSE(found.empty());
  if (std::getenv("ORB_INVENTORY_TRACE")) {
    std::set<std::string> picks;
    for (const auto& [pick, key] : pickKeysPressed_) {
      picks.insert(pick);
      std::fprintf(stderr, "pick key pressed: %s: %s\n", pick.c_str(), key.c_str());
    }
    std::fprintf(stderr, "%zu keys pressed on %zu pick lists\n", pickKeysPressed_.size(), picks.size());
  }
  EXPECT_EQ(unreadKeys_, "") << "hint-line keys the list's hint text does not name as the menu crawl reads keys";
  // The table: the rows and, after the last tab, what the documentation
  // gives; "#" starts a comment line.
  std::vector<std::string> table;
  std::map<std::string, std::string> documented;
  {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      const size_t tab = line.rfind('\t');
      const std::string row = tab == std::string::npos ? line : line.substr(0, tab);
      table.push_back(row);
      documented[RowKey(row)] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
  }
  if (const char* write = std::getenv("ORB_INVENTORY_WRITE"); write != nullptr && *write == '1') {
    std::ofstream out(path);
    out << "# The program's forms, fields, lists and list keys, made from the code by\n"
           "# screen_inventory_test.cc (ORB_INVENTORY_WRITE=1 writes it anew, keeping the\n"
           "# last column). Columns, tab-separated:\n"
           "#   form  FORM  FIRST-COMMAND  FIELDS                       DOCUMENTED\n"
           "#   field FORM  NUMBER  PROMPT  KIND  CHECK                 DOCUMENTED\n"
           "#   list  LIST  COMMANDS  WHAT-THE-CALLER-GAVE  MENU        DOCUMENTED\n"
           "#   key   LIST  KEY                                         DOCUMENTED\n"
           "#   menu  MENU  COMMANDS  ITEMS                             DOCUMENTED\n"
           "#   pick  PICK  COMMANDS  COLUMNS                           DOCUMENTED\n"
           "# (a key row names a list or a pick list; a menu is one a command or a\n"
           "# list key shows of its own, a pick list one of the screen kit's.)\n"
           "# DOCUMENTED: what the system's documentation gives for the row (the\n"
           "# expected check or behaviour), \"none given\", or \"not reviewed\"; a key\n"
           "# whose entry says \"may do nothing\" may leave its list as it was.\n";
    for (const std::string& row : found) {
      auto it = documented.find(RowKey(row));
      out << row << "\t" << (it != documented.end() && !it->second.empty() ? it->second : "not reviewed") << "\n";
    }
    return;
  }
  const std::set<std::string> have(table.begin(), table.end()), made(found.begin(), found.end());
  std::string missing, gone;
  for (const std::string& row : found)
    if (!have.count(row)) missing += "  + " + row + "\n";
  for (const std::string& row : table)
    if (!made.count(row)) gone += "  - " + row + "\n";
  EXPECT_TRUE(missing.empty() && gone.empty())
      << "the code differs from " << path << " (ORB_INVENTORY_WRITE=1 writes it anew):\n"
      << (missing.empty() ? "" : "rows the table lacks:\n" + missing)
      << (gone.empty() ? "" : "rows the code no longer has:\n" + gone);
  // Each key a lookup list's hint line shows changes the screen, unless its
  // row says it may do nothing.
  std::string idle;
  for (const TIdleKey& k : idle_) {
    auto it = documented.find("key\t" + k.list + "\t" + k.key);
    if (it == documented.end() || it->second.find("may do nothing") != std::string::npos) continue;
    idle += "  " + k.list + " (command " + std::to_string(k.command) + "): " + k.key + "\n" + k.screen;
  }
  EXPECT_EQ(idle, "") << "keys of a lookup list's or pick list's hint line that leave the screen as it was";
}

}  // namespace
}  // namespace orb::testing
