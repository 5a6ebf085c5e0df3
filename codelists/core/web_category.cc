/*
 * Writes the goods categories as SQL for the web shop. RegisterCategoryExport puts a handler into
 * a fixed slot, and the handler runs WriteCategoriesSql on the stream it is given. That function
 * checks the database name, has RecalculateCategoryParents store parents and sort order in the
 * tree's records, and then walks the tree twice, once for each table. The recalculation must come
 * first because the rows are written from the stored values. The statement counter is passed by
 * reference, so separators stay right from one handler to the next.
 */
#include "codelists/core/web_category.h"

#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "codelists/core/code_list.h"
#include "codelists/core/kind_tree.h"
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
  TCategoryTreeUse() {
    if (!IsKindTreeOpen()) {
      // OpenKindTree takes no argument, so the kind has to be in the shared state before the call.
      KindTree().CurrentTreeKind = tkCategories;
      OpenKindTree();
      opened_ = true;
    }
  }
  // Uses may be nested: WriteCategoriesSql holds one while RecalculateCategoryParents makes
  // another. The inner one finds the tree open and leaves it open, so the walks that follow still
  // have their file.
  ~TCategoryTreeUse() {
    if (opened_) CloseKindTree();
  }
  // A copy would carry the opened_ flag along and close the tree a second time.
  TCategoryTreeUse(const TCategoryTreeUse&) = delete;
  TCategoryTreeUse& operator=(const TCategoryTreeUse&) = delete;

 private:
  bool opened_ = false;
};

// Every record of the tree in code order (index 1).
template <typename Fn>
void ForEachCategory(Fn fn) {
  recfile::TRecordFile* f = KindTree().File;
  recfile::ClearKeyPosition(f, kTreeCodeIndex);
  // One record buffer serves the whole walk; fn must copy what it wants to keep beyond its call.
  TKindTreeRecord r{};
  int32_t number = 0;
  std::string key;
  while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&r), kTreeCodeIndex, number, key)) fn(r);
  recfile::ResetEngineStatus();
}

// The given value wins, then the text stored under the key, then the fallback. With both empty,
// the database name becomes "obchod".
std::string Setting(const std::string& value, std::string_view key, std::string_view fallback) {
  if (!value.empty()) return value;
  const std::string v = shell::GlobalText(kWebSection, key);
  return v.empty() ? std::string(fallback) : v;
}

// Escapes nothing. The database name must have passed IsValidDatabaseName, which admits no
// backtick.
std::string QualifiedTable(std::string_view db, std::string_view table) {
  return "`" + std::string(db) + "`.`" + std::string(table) + "`";
}

std::string DateTimeText(int32_t date, int32_t time) {
  return common::DateToText("rrrr-mm-dd", date) + " " + common::TimeToText("hh:mm:ss", time);
}

// Builds the picture's path from the record's image, or from the default image when that is blank
// or zero. With the folder "img", the image "shoes/red" becomes "img/shoes/red.gif".
std::string ImageOf(const TKindTreeRecord& r) {
  std::string name = common::TrimText(r.Image.view());
  if (common::IsBlankOrZero(name))
    name =
        common::TrimText(Setting(shell::GlobalSettings().WebImgVychozi, "Web.Kategorie.Img.Vychozi", "_noimage.gif"));
  const size_t slash = name.rfind('/');
  // The dot is sought only behind the last slash, so a dot in a folder name does not count as an
  // extension: "v1.2/red" still gets ".gif".
  if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) name += ".gif";
  const std::string folder = common::TrimText(shell::GlobalSettings().WebImgSlozka);
  if (!common::IsBlankOrZero(folder)) name = folder + "/" + name;
  return name;
}

}  // namespace

std::vector<TWebSqlHandler>& WebShopSqlHandlers() {
  static std::vector<TWebSqlHandler> handlers;
  return handlers;
}

std::string SqlStatementSeparator(int32_t& counter) { return counter++ == 0 ? std::string() : std::string("\n"); }

// Works in two passes: the first drops control characters and replaces apostrophes, which would
// end the literal early; the second doubles backslashes in the converted, trimmed text. O'Neil\x
// gives 'O"Neil\\x'.
std::string SqlQuote(std::string_view text) {
  std::string kept;
  for (char c : text) {
    if (c == '\0' || c == '\r' || c == '\n' || c == '\x1A') continue;
    kept += c == '\'' ? '"' : c;
  }
  const std::string t = common::TrimText(common::ConvertForFileOutput(kept, common::cpWindows, true));
  std::string r = "'";
  for (char c : t) {
    if (c == '\\') r += "\\\\";
    else r += c;
  }
  return r + "'";
}

bool IsValidDatabaseName(std::string_view name) {
  if (name.empty() || name.size() > 20) return false;
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    if (!ok) return false;
  }
  return true;
}

// The row "1;4;Deutsch;x" gives an entry that is on, with id 4 and caption "Deutsch"; the fourth
// part is ignored.
std::array<TWebLanguage, 3> WebLanguages() {
  std::array<TWebLanguage, 3> result;
  for (size_t i = 0; i < 3; ++i) {
    const std::string& row = shell::GlobalSettings().ShopLanguageRows[i];
    std::vector<std::string> parts;
    size_t start = 0;
    // The comparison includes the row's end, so a trailing semicolon yields one more empty part
    // and an empty row yields a single empty part.
    while (start <= row.size()) {
      const size_t semi = row.find(';', start);
      parts.push_back(row.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    // A row with fewer than two parts leaves the entry at its defaults, switched off, so the
    // export writes no names for it.
    if (parts.size() >= 2) {
      result[i].on = common::TextToLongInt(common::TrimText(parts[0])) == 1;
      result[i].id = common::TextToLongInt(common::TrimText(parts[1]));
    }
    if (parts.size() >= 3) result[i].caption = Cut(common::TrimText(parts[2]), 10);
  }
  return result;
}

void RecalculateCategoryParents() {
  TCategoryTreeUse use;
  TKindTreeState& s = KindTree();
  recfile::TRecordFile* f = s.File;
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
    progress::Step(counter, total);
    TKindTreeRecord old{};
    // A failed read or update ends the loop; records rewritten before it keep their new values.
    if (!recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&old), n)) break;
    TKindTreeRecord copy = old;
    copy.WebParentId = 0;
    const std::string code = common::TrimText(old.Code.view());
    // Tries the nearest ancestor first: for a four-character code p runs 3, 2, 1. A code of one
    // character, or an empty one, gets no pass and keeps parent 0.
    for (size_t p = code.size(); p-- > 1;) {
      int32_t parent = 0;
      if (recfile::FindKeyExact(f, AncestorCode(code, p), parent, kTreeAllNodesIndex)) {
        TKindTreeRecord a{};
        if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&a), parent)) copy.WebParentId = a.WebId;
        // The first ancestor found decides, and shorter codes are not tried. If its record cannot
        // be read, the parent stays 0.
        break;
      }
    }
    // Ancestor codes that were not found can leave a status behind, which is cleared before the
    // update.
    recfile::ResetEngineStatus();
    copy.WebSortOrder = byName ? 0 : int32_t(counter);
    if (!recfile::UpdateRecord(f, reinterpret_cast<uint8_t*>(&old), reinterpret_cast<uint8_t*>(&copy), n)) break;
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

bool WriteCategoriesSql(std::ostream& out, int32_t& counter) {
  const std::string db =
      common::TrimText(Setting(shell::GlobalSettings().WebDatabaze, "Web.Pripojeni.Jmeno_Databaze", "obchod"));
  // Checked before the first output, so a refusal leaves the stream and the counter untouched.
  if (!IsValidDatabaseName(db)) {
    WarningHook(std::string("Název databáze WEB-shopu ["_kam) + db +
                std::string("] smí obsahovat jen písmena bez diakritiky, číslice, \"_\" a \"$\" (nejvýše 20 znaků). "
                            "Export kategorií nebyl proveden."_kam));
    return false;
  }
  TCategoryTreeUse use;
  // Rewrites the tree's records, so an export also changes the stored categories.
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
    first = false;
    // The parent and sort order are those just recalculated. The change time becomes NULL when
    // either its date or its time is 0.
    out << "(" << r.WebId << "," << r.WebParentId << "," << r.WebSortOrder << ","
        << SqlQuote(DateTimeText(r.DateAdded, r.TimeAdded)) << ","
        << (r.DateChanged == 0 || r.TimeChanged == 0 ? std::string("NULL")
                                                     : SqlQuote(DateTimeText(r.DateChanged, r.TimeChanged)))
        << "," << SqlQuote(ImageOf(r)) << ")";
  });
  progress::SetLine3("Kategorie - popisy");
  out << SqlStatementSeparator(counter) << "TRUNCATE TABLE " << QualifiedTable(db, "categories_description");
  out << SqlStatementSeparator(counter) << "INSERT INTO " << QualifiedTable(db, "categories_description")
      << " (`categories_id`, `language_id`, `categories_name`) VALUES ";
  const std::array<TWebLanguage, 3> languages = WebLanguages();
  // The second INSERT has its own list of rows, so the comma logic starts again.
  first = true;
  ForEachCategory([&](const TKindTreeRecord& r) {
    if (r.OnWeb != 1) return;
    // A category gets one row for each language switched on, thus up to three.
    for (size_t i = 0; i < 3; ++i) {
      if (!languages[i].on) continue;
      std::string name = r.WebText[i].str();
      // Without a text for the language, the category's own description is used, so the row is
      // still written.
      if (common::IsBlankOrZero(name)) name = r.Description.str();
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
  KindTree().OldCode.clear();
  KindTree().NewCode.clear();
  std::vector<TWebSqlHandler>& handlers = WebShopSqlHandlers();
  // Slot 2 needs a table of at least three entries. Enlarging it leaves the new lower slots as
  // empty functions until they are filled, and calling an empty std::function throws.
  if (handlers.size() <= kCategorySqlSlot) handlers.resize(kCategorySqlSlot + 1);
  // The handler type returns nothing, so the false of a refused database name ends here; the user
  // has had the warning by then.
  handlers[kCategorySqlSlot] = [](std::ostream& out, int32_t& counter) { WriteCategoriesSql(out, counter); };
}

// Nothing calls the web-shop SQL handlers yet: the web-shop SQL export is not built.
const TStandInNote kWebShopSqlHandlersStandIn{TStandIn{"WebShopSqlHandlers", "internet"}};

}  // namespace orb::codelists
