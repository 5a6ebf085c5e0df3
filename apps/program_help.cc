#include "apps/program_help.h"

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

// The item's name: its frame title, else its text without the "n. " in
// front; a name the builder completes from the settings keeps its fixed part.
std::string ItemName(const shell::TMenuEntry& e) {
  if (!e.frameTitle.empty() && e.frameTitle != shell::kScreenSizeTitle) return Trim(e.frameTitle);
  std::string_view t = e.text;
  if (t.size() > 3 && t[1] == '.' && t[2] == ' ') t.remove_prefix(3);
  return Trim(t);
}

std::string Reference(uint16_t topic, const std::string& text) {
  std::string r(1, '\x04');
  r += char(topic & 0xFF);
  r += char(topic >> 8);
  return r + "\x05 " + text + " \x05";
}

constexpr char kLine = '\r';

}  // namespace

std::vector<ui::THelpTopicText> ProgramHelpTopics() {
  const std::vector<shell::TMenuEntry>& tree = shell::FullMenuTree();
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
    if (e.sub) {
      t.text += std::string("Položky nabídky:"_kam) + kLine;
      for (size_t j = i + 1; j < tree.size() && tree[j].depth > e.depth; ++j)
        if (tree[j].depth == e.depth + 1) t.text += "  " + Reference(tree[j].command, ItemName(tree[j])) + kLine;
      t.text += kLine;
    }
    if (!path.empty()) t.text += std::string("Nabídka: "_kam) + Reference(path.back()->command, ItemName(*path.back())) + kLine;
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
