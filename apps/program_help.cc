#include "apps/program_help.h"

#include <algorithm>
#include <filesystem>

#include "base/kamenicky.h"
#include "platform/file.h"
#include "shell/main/menu_tree.h"

namespace orb::apps {

namespace {

std::string Trim(std::string_view t) {
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  return std::string(t.substr(a, t.find_last_not_of(' ') - a + 1));
}

// The item as its pull-down shows it: its text completed as the menu
// builder completes it (the names of the dimension levels).
std::string ItemText(const shell::TMenuEntry& e) { return Trim(shell::ComposeMenuText(e)); }

// The item's name: its frame title, else its text without the "n. " in
// front.
std::string ItemName(const shell::TMenuEntry& e) {
  if (!e.frameTitle.empty() && e.frameTitle != shell::kScreenSizeTitle) return Trim(e.frameTitle);
  const std::string t = ItemText(e);
  if (t.size() > 3 && t[1] == '.' && t[2] == ' ') return Trim(t.substr(3));
  return t;
}

std::string Reference(uint16_t topic, const std::string& text) {
  std::string r(1, '\x04');
  r += char(topic & 0xFF);
  r += char(topic >> 8);
  return r + "\x05 " + text + " \x05";
}

constexpr char kLine = '\r';
// The help window is the screen's width; its text runs from column 2 to
// the third column from the right, and a text line is kept a little shorter.
constexpr size_t kTextWidth = 74;

// One paragraph of the source broken into lines at blanks; the lines after
// the first of a "- " item stand under its text.
std::vector<std::string> Wrap(const std::string& para, std::vector<std::string>& problems) {
  std::vector<std::string> out;
  const bool item = para.rfind("- ", 0) == 0;
  std::string rest = para;
  std::string indent;
  while (indent.size() + rest.size() > kTextWidth) {
    const size_t room = kTextWidth - indent.size();
    const size_t cut = rest.rfind(' ', room);
    if (cut == std::string::npos || cut == 0 || rest.find_first_not_of(' ') >= cut) {
      problems.push_back("no blank to break at: " + KamenickyToUtf8(rest));
      break;
    }
    out.push_back(indent + rest.substr(0, cut));
    rest = rest.substr(rest.find_first_not_of(' ', cut));
    if (item) indent = "  ";
  }
  out.push_back(indent + rest);
  return out;
}

}  // namespace

// The source, a line at a time:
//   # ...          a comment
//   @N M ...       the text of the commands N, M, ... follows
//   =name          a shared block follows (used with +name)
//   +name          the shared block's lines here
//   (empty)        an empty line of the topic
//   any other      a paragraph, wrapped to the help window
THelpTexts ReadHelpTexts(std::string_view source) {
  THelpTexts r;
  std::map<std::string, std::vector<std::string>> shared;
  std::vector<uint16_t> commands;
  std::vector<std::string>* block = nullptr;
  auto finish = [&] {
    if (block && !block->empty() && block->back().empty()) block->pop_back();
    if (!commands.empty() && block) {
      for (size_t i = 1; i < commands.size(); ++i) r.lines[commands[i]] = *block;
    }
    commands.clear();
    block = nullptr;
  };
  size_t pos = 0;
  while (pos <= source.size()) {
    size_t end = source.find('\n', pos);
    if (end == std::string_view::npos) end = source.size();
    std::string_view raw = source.substr(pos, end - pos);
    pos = end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (!raw.empty() && raw[0] == '#') continue;
    if (!raw.empty() && raw[0] == '@') {
      finish();
      std::string nums(raw.substr(1));
      size_t p = 0;
      while (p < nums.size()) {
        while (p < nums.size() && nums[p] == ' ') ++p;
        size_t q = p;
        while (q < nums.size() && nums[q] >= '0' && nums[q] <= '9') ++q;
        if (q == p) {
          if (p < nums.size()) r.problems.push_back("not a topic number: " + std::string(raw));
          break;
        }
        const uint16_t n = uint16_t(std::stoi(nums.substr(p, q - p)));
        if (r.lines.count(n)) r.problems.push_back("topic given twice: " + std::to_string(n));
        commands.push_back(n);
        p = q;
      }
      if (!commands.empty()) block = &r.lines[commands[0]];
      continue;
    }
    if (!raw.empty() && raw[0] == '=') {
      finish();
      const std::string name = Trim(raw.substr(1));
      if (shared.count(name)) r.problems.push_back("shared block given twice: " + name);
      block = &shared[name];
      continue;
    }
    if (!block) {
      if (!Trim(raw).empty()) r.problems.push_back("text outside a topic: " + std::string(raw));
      continue;
    }
    if (!raw.empty() && raw[0] == '+') {
      const std::string name = Trim(raw.substr(1));
      const auto it = shared.find(name);
      if (it == shared.end()) {
        r.problems.push_back("unknown shared block: " + name);
      } else {
        block->insert(block->end(), it->second.begin(), it->second.end());
      }
      continue;
    }
    const std::string text = Trim(raw);
    if (text.empty()) {
      if (!block->empty() && !block->back().empty()) block->push_back({});
      continue;
    }
    const std::string kam = Utf8ToKamenicky(text);
    if (std::count(kam.begin(), kam.end(), '?') != std::count(text.begin(), text.end(), '?'))
      r.problems.push_back("a character outside the code page: " + text);
    for (std::string& l : Wrap(kam, r.problems)) block->push_back(std::move(l));
  }
  finish();
  return r;
}

std::vector<ui::THelpTopicText> ProgramHelpTopics() {
  const std::vector<shell::TMenuEntry>& tree = shell::FullMenuTree();
  const THelpTexts texts = ReadHelpTexts(ProgramHelpSource());
  uint16_t highest = 0;
  for (const shell::TMenuEntry& e : tree) highest = std::max(highest, e.command);
  std::vector<ui::THelpTopicText> topics(highest);
  // The open pull-downs above the entry: their commands and names.
  std::vector<const shell::TMenuEntry*> path;
  for (size_t i = 0; i < tree.size(); ++i) {
    const shell::TMenuEntry& e = tree[i];
    path.resize(size_t(e.depth - 1));
    ui::THelpTopicText& t = topics[e.command - 1];
    t.name = ItemName(e);
    std::string place;
    for (const shell::TMenuEntry* p : path) place += ItemName(*p) + " \xAF ";
    t.text = "\x02" + place + t.name + "\x02" + kLine + kLine;
    if (!e.hint.empty()) t.text += Trim(e.hint) + kLine + kLine;
    if (const auto it = texts.lines.find(e.command); it != texts.lines.end() && !it->second.empty()) {
      for (const std::string& l : it->second) t.text += l + kLine;
      t.text += kLine;
    }
    if (e.sub) {
      t.text += std::string("Položky nabídky:"_kam) + kLine;
      for (size_t j = i + 1; j < tree.size() && tree[j].depth > e.depth; ++j)
        if (tree[j].depth == e.depth + 1) t.text += "  " + Reference(tree[j].command, ItemText(tree[j])) + kLine;
      t.text += kLine;
    }
    if (!path.empty())
      t.text += std::string("Nabídka: "_kam) + Reference(path.back()->command, ItemName(*path.back())) + kLine;
    path.push_back(&e);
  }
  return topics;
}

std::string ProgramHelpFileBytes() {
  std::vector<uint16_t> order;
  for (const shell::TMenuEntry& e : shell::FullMenuTree()) order.push_back(e.command);
  return ui::BuildHelpFile(ProgramHelpTopics(), order, 80);
}

bool WriteProgramHelpFile(const std::string& folder) {
  const std::string path = folder + "/ORB.HLP";
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) return true;
  return platform::ReplaceFileContents(path, ProgramHelpFileBytes()) == platform::deNone;
}

}  // namespace orb::apps
