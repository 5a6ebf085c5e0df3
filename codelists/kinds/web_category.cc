/*
 * Exports the goods categories as SQL that refills the web shop's category tables. The handler
 * stored in the shared slot list checks the database name, opens the tree if none is open, and
 * first rewrites each record's parent identifier and sort order. Only then does it walk the tree
 * twice, once for the categories and once for their names in each language switched on. The
 * statement counter is passed by reference through the handlers, so separators stay right across
 * exports. Settings come from the global settings, then the WebShop section, then built-in values.
 */
#include "codelists/kinds/web_category.h"

#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/core/code_list.h"
#include "codelists/kinds/kind_tree.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "base/progress.h"

namespace orb::codelists {

namespace {

constexpr std::string_view kWebSection = "WebShop";

// Opens the category tree when no tree is open; closes it again on
// destruction when it opened it.
class TCategoryTreeUse {
 public:
  // The kind must be set before the opening, which selects the file by it. Uses may be nested: an
  // inner one finds the tree open and leaves the closing to the outer one.
  TCategoryTreeUse() {
    if (!IsKindTreeOpen()) {
      KindTree().CurrentTreeKind = tkCategories;
      OpenKindTree();
      opened_ = true;
    }
  }
  ~TCategoryTreeUse() {
    if (opened_) CloseKindTree();
  }
  // A copy would carry opened_ along and close the tree a second time.
  TCategoryTreeUse(const TCategoryTreeUse&) = delete;
  TCategoryTreeUse& operator=(const TCategoryTreeUse&) = delete;

 private:
  bool opened_ = false;
};

// Every record of the tree in code order (index 1).
template <typename Fn>
void ForEachCategory(Fn fn) {
  recfile::TRecordFile* f = KindTree().File;
  // Without this the walk would go on from wherever the file's last use of the index ended. One
  // record buffer serves the whole walk, so fn must not keep a reference to it.
  recfile::ClearKeyPosition(f, kTreeCodeIndex);
  TKindTreeRecord r{};
  int32_t number = 0;
  std::string key;
  while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), kTreeCodeIndex, number, key)) fn(r);
  recfile::ResetEngineStatus();
}

std::string Setting(const std::string& value, std::string_view key, std::string_view fallback) {
  if (!value.empty()) return value;
  const std::string v = shell::GlobalText(kWebSection, key);
  return v.empty() ? std::string(fallback) : v;
}

// The names are not escaped, so the database name has to pass IsValidDatabaseName before it gets
// here.
std::string QualifiedTable(std::string_view db, std::string_view table) {
  return "`" + std::string(db) + "`.`" + std::string(table) + "`";
}

std::string DateTimeText(int32_t date, int32_t time) {
  return common::DateToText("rrrr-mm-dd", date) + " " + common::TimeToText("hh:mm:ss", time);
}

// The ";"-separated fields of a row.
std::vector<std::string> Fields(std::string_view row) {
  std::vector<std::string> parts;
  size_t start = 0;
  // The comparison includes the end of the row, so "1;2;" gives three fields, the last one empty,
  // and an empty row gives one empty field.
  while (start <= row.size()) {
    const size_t semi = row.find(';', start);
    parts.emplace_back(row.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return parts;
}

// A whole decimal number (an optional sign, then digits only).
bool ParseWhole(std::string_view text, int32_t& value) {
  const std::string t = common::TrimText(text);
  size_t i = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
  // Nine digits at most keep the value within int32_t, so the conversion below cannot overflow. A
  // lone sign is refused, and value stays untouched on failure.
  if (i >= t.size() || t.size() - i > 9) return false;
  for (size_t j = i; j < t.size(); ++j)
    if (t[j] < '0' || t[j] > '9') return false;
  value = int32_t(std::stol(t));
  return true;
}

}  // namespace

std::string WebImageName(std::string_view stored) {
  std::string name = common::TrimText(stored);
  if (common::IsBlankOrZero(name))
    name =
        common::TrimText(Setting(shell::GlobalSettings().WebImgVychozi, "Web.Kategorie.Img.Vychozi", "_noimage.gif"));
  const size_t slash = name.rfind('/');
  // The dot is looked for only after the last slash, so one in a folder name does not count:
  // "v1.2/boot" becomes "v1.2/boot.gif". The configured folder is put in front afterwards.
  if (!name.empty() && name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) name += ".gif";
  const std::string folder = common::TrimText(shell::GlobalSettings().WebImgSlozka);
  if (!common::IsBlankOrZero(folder)) name = folder + "/" + name;
  return name;
}

std::string SqlDateTime(int32_t date, int32_t time) {
  // A zero date or time counts as not given and yields the bare keyword, without quotes.
  return date == 0 || time == 0 ? std::string("NULL") : SqlQuote(DateTimeText(date, time));
}

std::string WebDatabaseName() {
  return common::TrimText(Setting(shell::GlobalSettings().WebDatabaze, "Web.Pripojeni.Jmeno_Databaze", "obchod"));
}

void WarnInvalidDatabaseName(std::string_view name, std::string_view notDone) {
  WarningHook(std::string("Název databáze WEB-shopu ["_kam) + std::string(name) +
              std::string("] smí obsahovat jen písmena bez diakritiky, číslice a \"_\" (nejvýše 20 znaků). "_kam) +
              std::string(notDone));
}

// Each field falls back on its own, so a short or damaged row still gives a complete language. The
// row "1;;English" at position 2 is on, has id and sort order 2 and the name English, and takes
// the rest from the built-in row.
TShopLanguage ParseShopLanguage(std::string_view row, int position) {
  const int p = position >= 1 && position <= 3 ? position : 1;
  const std::vector<std::string> given = Fields(row), builtIn = Fields(shell::kShopLanguageDefaults[p - 1]);
  auto field = [&](size_t i) { return i < given.size() ? given[i] : std::string(); };
  auto text = [&](size_t i, size_t width) {
    const std::string t = Cut(common::TrimText(field(i)), width);
    return t.empty() ? builtIn[i] : t;
  };
  auto number = [&](size_t i) {
    int32_t v = 0;
    return ParseWhole(field(i), v) ? v : int32_t(p);
  };
  TShopLanguage l;
  const std::string on = field(0).empty() ? builtIn[0] : field(0);
  l.on = on[0] == '1';
  l.id = number(1);
  l.name = text(2, 30);
  const std::string code = common::TrimText(field(3));
  // Only a code of exactly two characters is accepted; a longer one is replaced, not cut.
  l.code = code.size() == 2 ? code : builtIn[3];
  l.image = text(4, 20);
  l.directory = text(5, 30);
  l.sortOrder = number(6);
  l.displayName = text(7, 30);
  return l;
}

namespace {}  // namespace

std::vector<TWebSqlHandler>& WebShopSqlHandlers() {
  // One list for the whole program, created at the first call; a handler's position in it is its
  // slot.
  static std::vector<TWebSqlHandler> handlers;
  return handlers;
}

// The first statement gets no separator and each later one starts on a new line, so every
// statement must ask for its separator exactly once.
std::string SqlStatementSeparator(int32_t& counter) { return counter++ == 0 ? std::string() : std::string("\n"); }

std::string SqlQuote(std::string_view text) {
  // Conversion comes first, so that trimming and escaping work on the bytes that are really
  // written.
  const std::string converted = common::ConvertForFileOutput(text, common::cpWindows, true);
  // Both ends lose spaces and control characters. The bytes are compared unsigned, because
  // accented letters above 127 could be negative as plain char and would be trimmed too.
  size_t a = 0, b = converted.size();
  while (a < b && uint8_t(converted[a]) <= ' ') ++a;
  while (b > a && uint8_t(converted[b - 1]) <= ' ') --b;
  std::string r = "'";
  for (char c : std::string_view(converted).substr(a, b - a)) {
    switch (c) {
      case '\\': r += "\\\\"; break;
      case '\'': r += "\\'"; break;
      case '\0': r += "\\0"; break;
      // Line breaks inside a value are written as escapes, so a value cannot split its statement
      // over two lines.
      case '\n': r += "\\n"; break;
      case '\r': r += "\\r"; break;
      case '\x1A': r += "\\Z"; break;
      default: r += c;
    }
  }
  return r + "'";
}

bool IsValidDatabaseName(std::string_view name) {
  if (name.empty() || name.size() > 20) return false;
  for (char c : name) {
    // Plain ASCII ranges, so the outcome does not depend on the locale and accented letters are
    // refused.
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::array<TWebLanguage, 3> WebLanguages() {
  std::array<TWebLanguage, 3> result;
  for (size_t i = 0; i < 3; ++i) {
    const TShopLanguage l = ParseShopLanguage(shell::GlobalSettings().ShopLanguageRows[i], int(i) + 1);
    result[i].on = l.on;
    result[i].id = l.id;
    result[i].caption = Cut(l.name, 10);
  }
  return result;
}

void RecalculateCategoryParents() {
  TCategoryTreeUse use;
  TKindTreeState& s = KindTree();
  recfile::TRecordFile* f = s.File;
  // With the switch on, every category gets sort order 0; otherwise the order follows the codes.
  const bool byName = shell::GlobalSwitch(kWebSection, "Orb.Kategorie.TrideniPodleNazvu");
  const uint32_t total = uint32_t(recfile::KeyCount(f, kTreeCodeIndex));
  progress::Open("Oprava");
  progress::SetLine3("Kategorie");
  // The numbers in code order first: the rewrites below do not move them.
  std::vector<int32_t> numbers;
  {
    recfile::ClearKeyPosition(f, kTreeCodeIndex);
    std::string key;
    int32_t number = 0;
    while (recfile::NextKeyEntry(f, key, number, kTreeCodeIndex)) numbers.push_back(number);
    recfile::ResetEngineStatus();
  }
  uint32_t counter = 0;
  for (int32_t n : numbers) {
    // Nothing else here advances counter, so the sort order stored below depends on what this call
    // does to it.
    progress::Step(counter, total);
    TKindTreeRecord old{};
    if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&old), n)) break;
    TKindTreeRecord copy = old;
    // Zero stays when no ancestor has a record, as for a code of one character.
    copy.WebParentId = 0;
    const std::string code = common::TrimText(old.Code.view());
    // Tries the nearest ancestor first: for 123 it looks up 12, then 1, and stops at the first
    // that exists. A blank code never enters the loop.
    for (size_t p = code.size(); p-- > 1;) {
      int32_t parent = 0;
      if (recfile::FindKeyExact(f, AncestorCode(code, p), parent, kTreeAllNodesIndex)) {
        TKindTreeRecord a{};
        if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&a), parent)) copy.WebParentId = a.WebId;
        break;
      }
    }
    recfile::ResetEngineStatus();
    copy.WebSortOrder = byName ? 0 : int32_t(counter);
    // A failed write ends the run, and the remaining records keep their former parents and order.
    if (!recfile::UpdateRecord(f, reinterpret_cast<uint8_t*>(&old), reinterpret_cast<uint8_t*>(&copy), n)) break;
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

bool WriteCategoriesSql(std::ostream& out, int32_t& counter) {
  const std::string db = WebDatabaseName();
  // Checked before anything is opened or written, so a refusal leaves the output and the counter
  // as they were.
  if (!IsValidDatabaseName(db)) {
    WarnInvalidDatabaseName(db, "Export kategorií nebyl proveden."_kam);
    return false;
  }
  // Held until the end, so the recalculation below does not close the tree before the two walks.
  TCategoryTreeUse use;
  // Must come before the walks, which write the parent and the sort order straight from the
  // records.
  RecalculateCategoryParents();
  progress::Open("Export do SQL souboru");
  progress::SetLine3("Kategorie");
  out << SqlStatementSeparator(counter) << "TRUNCATE TABLE " << QualifiedTable(db, "categories");
  out << SqlStatementSeparator(counter) << "INSERT INTO " << QualifiedTable(db, "categories")
      << " (`categories_id`,`parent_id`,`sort_order`,`date_added`,`last_modified`,`categories_image`) VALUES ";
  bool first = true;
  ForEachCategory([&](const TKindTreeRecord& r) {
    if (r.OnWeb != 1) return;
    if (!first) out << ",";
    // Rows are joined by a comma before each one but the first; the flag is set again for the
    // second table.
    first = false;
    out << "(" << r.WebId << "," << r.WebParentId << "," << r.WebSortOrder << ","
        << SqlQuote(DateTimeText(r.DateAdded, r.TimeAdded)) << "," << SqlDateTime(r.DateChanged, r.TimeChanged) << ","
        << SqlQuote(WebImageName(r.Image.view())) << ")";
  });
  progress::SetLine3("Kategorie - popisy");
  out << SqlStatementSeparator(counter) << "TRUNCATE TABLE " << QualifiedTable(db, "categories_description");
  out << SqlStatementSeparator(counter) << "INSERT INTO " << QualifiedTable(db, "categories_description")
      << " (`categories_id`, `language_id`, `categories_name`) VALUES ";
  const std::array<TWebLanguage, 3> languages = WebLanguages();
  first = true;
  ForEachCategory([&](const TKindTreeRecord& r) {
    if (r.OnWeb != 1) return;
    for (size_t i = 0; i < 3; ++i) {
      if (!languages[i].on) continue;
      // The texts and the languages share their position, so text i belongs to language i; a blank
      // one is replaced by the tree's description.
      std::string name = r.WebText[i].str();
      if (common::IsBlankOrZero(name)) name = r.Description.str();
      // Trimmed after the cut, since cutting at 32 characters can leave a space at the end.
      name = common::TrimText(Cut(name, 32));
      if (!first) out << ",";
      first = false;
      out << "(" << r.WebId << "," << languages[i].id << "," << SqlQuote(name) << ")";
    }
  });
  progress::Close();
  return true;
}

void RegisterCategoryExport() {
  // With a blank old code RunChildCorrection returns without touching the tree or the host file.
  KindTree().OldCode.clear();
  KindTree().NewCode.clear();
  std::vector<TWebSqlHandler>& handlers = WebShopSqlHandlers();
  // The list only grows, so handlers already stored keep their slots; registering again replaces
  // just this one.
  if (handlers.size() <= kCategorySqlSlot) handlers.resize(kCategorySqlSlot + 1);
  // The result is dropped here; a refused name is reported to the user by the warning alone.
  handlers[kCategorySqlSlot] = [](std::ostream& out, int32_t& counter) { WriteCategoriesSql(out, counter); };
}

}  // namespace orb::codelists
