/*
 * Builds the web shop's SQL script by letting the writers in a shared handler table append their
 * statements to one output stream. RegisterShopSqlWriters puts this module's writers into the
 * table, and WriteShopSqlFile later checks the database name, opens the file and calls the filled
 * slots in order with one counter, which SqlStatementSeparator takes before each statement. The
 * language list is state shared by the writers: LoadShopLanguage has to fill it before an export,
 * or the defaults are written. The product writer walks the stock items once for each of its three
 * tables and needs the stock item file and the category tree open throughout.
 */
#include "internet/core/web_shop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/kinds/kind_tree.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "exchange/core/file_utils.h"
#include "platform/file_stream.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/user_record.h"
#include "records/stock/stock_item.h"

namespace orb::internet {
namespace {

using codelists::SqlQuote;
using codelists::SqlStatementSeparator;

constexpr int kShopItemIndex = 14;

// Quotes both names but escapes neither, so the database name must already have passed
// RequireValidShopDatabaseName.
std::string Table(std::string_view db, std::string_view table) {
  return "`" + std::string(db) + "`.`" + std::string(table) + "`";
}

// Opens what the export reads and is not open yet (the stock item file,
// the goods-category tree when no tree is open); closes only that again.
class TShopFilesUse {
 public:
  // Each flag records that this object did the opening, so a file the caller already had open
  // stays open afterwards.
  TShopFilesUse() {
    if (!stock::StockItemFileIsOpen()) {
      stock::OpenStockItemFile();
      items_ = true;
    }
    if (!codelists::IsKindTreeOpen()) {
      codelists::KindTree().CurrentTreeKind = codelists::tkCategories;
      codelists::OpenKindTree();
      tree_ = true;
    }
  }
  ~TShopFilesUse() {
    if (tree_) codelists::CloseKindTree();
    if (items_) stock::CloseStockItemFile();
  }
  // A copy would close the same files a second time.
  TShopFilesUse(const TShopFilesUse&) = delete;
  TShopFilesUse& operator=(const TShopFilesUse&) = delete;

 private:
  bool items_ = false, tree_ = false;
};

// One pass over the items of index 14 with its progress steps; fn gets
// each item marked for the shop.
template <typename Fn>
void ForEachShopItem(Fn fn) {
  // The same index must serve the count, the position reset and the reads. The total counts every
  // key of the index, marked or not, and a negative count is taken as 0.
  recfile::TRecordFile* f = stock::StockItems().File;
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::KeyCount(f, kShopItemIndex), 0));
  uint32_t done = 0;
  recfile::ClearKeyPosition(f, kShopItemIndex);
  stock::TStockItem item{};
  int32_t number = 0;
  std::string key;
  while (recfile::ReadNextByKey(f, reinterpret_cast<uint8_t*>(&item), kShopItemIndex, number, key)) {
    // The step comes before the mark is tested, so items that are passed over also move the
    // progress on.
    progress::Step(done, total);
    if (item.W_SHOPXPOL != 0) fn(item);
  }
  // The loop ends on a read that fails, so the engine status is reset before other file work
  // follows.
  recfile::ResetEngineStatus();
}

// The values stand in the order of the column list in WriteShopProductsSql, 13 of each; a change
// to one needs the same change in the other.
std::string ProductRow(const stock::TStockItem& item) {
  const double shopPrice = double(item.W_CENA_POL);
  // An item without a shop price of its own goes out at UPRJEDCENA.
  const double price = common::IsZeroReal(shopPrice) ? double(item.UPRJEDCENA) : shopPrice;
  return "(" + std::to_string(item.W_IDENTPOL) + "," + FormatShopNumber(double(item.W_MNOZSPOL), 0) + "," +
         SqlQuote(item.W_MODELPOL.view()) + "," + SqlQuote(codelists::WebImageName(item.W_OBRAZPOL.view())) + "," +
         FormatShopNumber(price, 4) + "," + codelists::SqlDateTime(item.W_DATNPPOL, item.W_CASNPPOL) + "," +
         codelists::SqlDateTime(item.W_DATOPPOL, item.W_CASOPPOL) + "," +
         codelists::SqlDateTime(item.W_DATDSPOL, item.W_CASDSPOL) + "," + FormatShopNumber(double(item.W_HMOTNPOL), 2) +
         "," + (item.W_ZAKAZPOL != 0 ? "0" : "1") +
         // The shop knows one tax class.
         ",1," + std::to_string(item.W_VYROBCEI) + "," + FormatShopNumber(double(item.W_ObjedPol), 0) + ")";
}

// The item's name in shop language n (0 .. 2): its own web text, else the
// item's name.
std::string ProductName(const stock::TStockItem& item, size_t n) {
  // n is the position in ShopLanguages, not the language's id, and is not checked against the
  // three texts.
  const TStr<30>* texts[3] = {&item.W_POPISPO1, &item.W_POPISPO2, &item.W_POPISPO3};
  std::string name = texts[n]->str();
  if (common::IsBlankOrZero(name)) name = item.NAZEVPOL.str().substr(0, 64);
  return common::TrimText(name);
}

// "," before every row but the first.
class TRowList {
 public:
  // Keeps only a reference to the stream. Every INSERT needs a new object, because the first row
  // after VALUES must have no comma before it.
  explicit TRowList(std::ostream& out) : out_(out) {}
  void Add(const std::string& row) {
    if (!first_) out_ << ",";
    first_ = false;
    out_ << row;
  }

 private:
  std::ostream& out_;
  bool first_ = true;
};

}  // namespace

std::array<codelists::TShopLanguage, 3>& ShopLanguages() {
  // Built from the defaults on the first call and handed out by reference, so rows loaded later
  // replace entries in place.
  static std::array<codelists::TShopLanguage, 3> languages = [] {
    std::array<codelists::TShopLanguage, 3> l;
    for (int i = 0; i < 3; ++i) l[size_t(i)] = codelists::ParseShopLanguage(shell::kShopLanguageDefaults[i], i + 1);
    return l;
  }();
  return languages;
}

void LoadShopLanguage(const std::string& row, int entry) {
  // Entries count from 1 and the array from 0: entry 3 lands at index 2, while 0 or 4 is ignored.
  if (entry < 1 || entry > 3) return;
  ShopLanguages()[size_t(entry - 1)] = codelists::ParseShopLanguage(row, entry);
}

std::string ShopAddress() { return common::TrimText(shell::GlobalSettings().WebServer); }

std::string FormatShopNumber(double value, int decimals) {
  if (common::IsZeroReal(value)) return "0";
  const int d = std::clamp(decimals, 0, 10);
  // The value written to d + 6 places, then rounded half away from zero on
  // those digits, so that 2.675 (stored as 2.67499999...) gives 2.68.
  char buffer[400];
  // The sign is left out here and put back at the end, so the digit work sees only digits and the
  // point. The largest double has 309 digits before the point, which with at most 16 places fits
  // the buffer.
  std::snprintf(buffer, sizeof buffer, "%.*f", d + 6, std::fabs(value));
  std::string digits = buffer;
  const size_t point = digits.find('.');
  // The first digit to be dropped decides alone. For 2.675 and 2 decimals the text is 2.67500000,
  // the digit after 2.67 is 5, and the result is 2.68.
  const bool up = digits[point + 1 + size_t(d)] >= '5';
  digits.resize(point + 1 + size_t(d));
  // With no decimals the cut text still ends in the point, as in "3.", which is removed here.
  if (d == 0) digits.pop_back();
  // Carries the rounding leftwards past the point: 9.996 to 2 decimals is cut to 9.99, each 9
  // turns to 0, and a 1 is put in front to give 10.00.
  for (size_t i = digits.size(); up && i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] == '9') {
      digits[i] = '0';
      if (i == 0) digits.insert(digits.begin(), '1');
    } else {
      ++digits[i];
      break;
    }
  }
  // A value that rounds to nothing but zeros gets no minus sign, so "-0.00" is never written.
  if (value < 0 && digits.find_first_not_of("0.") != std::string::npos) digits.insert(digits.begin(), '-');
  return digits.substr(0, 20);
}

int32_t ShopCategoryIdOfCode(std::string_view code) {
  codelists::TKindTreeRecord node{};
  // The record doubles as the search key, so the code must have its full stored width; a longer
  // one is cut, a shorter one filled with blanks.
  std::string padded(code.substr(0, std::min<size_t>(code.size(), codelists::kTreeCodeWidth)));
  padded.resize(codelists::kTreeCodeWidth, ' ');
  node.Code = padded;
  node.Description = std::string(100, ' ');
  const bool found = recfile::ReadRecordByKey(codelists::KindTree().File, reinterpret_cast<uint8_t*>(&node),
                                              codelists::kTreeCodeIndex);
  // A code that is not found is an ordinary outcome here, so its status is cleared and the caller
  // sees only the 0.
  recfile::ResetEngineStatus();
  return found ? node.WebId : 0;
}

void WriteShopConfigurationSql(std::ostream& out, int32_t& counter) {
  const shell::TUserRecord& u = shell::UserRecord();
  const std::string line = std::string(" OBCHOD: ") + common::TrimText(u.Nazev1.view()) + ", " +
                           common::TrimText(u.Psc.view()) + " " + common::TrimText(u.Obec.view());
  out << SqlStatementSeparator(counter) << "UPDATE `configuration` SET `configuration_value` = " << SqlQuote(line)
      << " WHERE `configuration_id` = '1' LIMIT 1";
}

void WriteShopLanguagesSql(std::ostream& out, int32_t& counter) {
  const std::string db = codelists::WebDatabaseName();
  WriteShopConfigurationSql(out, counter);
  out << SqlStatementSeparator(counter) << "TRUNCATE TABLE " << Table(db, "languages");
  out << SqlStatementSeparator(counter) << "INSERT INTO " << Table(db, "languages")
      << " (`languages_id`, `name`, `code`, `image`, `directory`, `sort_order`) VALUES ";
  TRowList rows(out);
  // Languages that are off are left out without renumbering the rest. The ids written here are the
  // ones the product descriptions refer to.
  for (const codelists::TShopLanguage& l : ShopLanguages())
    if (l.on)
      rows.Add("(" + std::to_string(l.id) + "," + SqlQuote(l.name) + "," + SqlQuote(l.code) + "," + SqlQuote(l.image) +
               "," + SqlQuote(l.directory) + "," + std::to_string(l.sortOrder) + ")");
}

void WriteShopProductsSql(std::ostream& out, int32_t& counter) {
  const std::string db = codelists::WebDatabaseName();
  // Must live to the end of the function: the last pass still looks up categories in the tree.
  TShopFilesUse use;
  progress::Open("Export do SQL souboru");
  progress::SetLine3("Zboží"_kam);
  out << SqlStatementSeparator(counter) << "TRUNCATE TABLE " << Table(db, "products");
  out << SqlStatementSeparator(counter) << "INSERT INTO " << Table(db, "products") << " "
      << "(`products_id`,`products_quantity`,`products_model`,`products_image`,`products_price`,"
         "`products_date_added`,`products_last_modified`,`products_date_available`,`products_weight`,"
         "`products_status`,`products_tax_class_id`,`manufacturers_id`,`products_ordered`)"
      << " VALUES ";
  {
    TRowList rows(out);
    ForEachShopItem([&](const stock::TStockItem& item) { rows.Add(ProductRow(item)); });
  }

  progress::SetLine3("Zboží - popisy"_kam);
  out << SqlStatementSeparator(counter) << "TRUNCATE TABLE " << Table(db, "products_description");
  out << SqlStatementSeparator(counter) << "INSERT INTO " << Table(db, "products_description") << " "
      << "(`products_id`, `language_id`, `products_name`, `products_description`,"
      << " `products_url`, `products_viewed`)"
      << " VALUES ";
  {
    TRowList rows(out);
    const std::array<codelists::TShopLanguage, 3> languages = ShopLanguages();
    // Writes one row per item and language: 10 marked items with 2 languages on give 20 rows. The
    // description and the address stay empty texts.
    ForEachShopItem([&](const stock::TStockItem& item) {
      for (size_t n = 0; n < 3; ++n)
        if (languages[n].on)
          rows.Add("(" + std::to_string(item.W_IDENTPOL) + "," + std::to_string(languages[n].id) + "," +
                   SqlQuote(ProductName(item, n)) + ",'',''," + std::to_string(item.W_ZOBRAPOL) + ")");
    });
  }

  out << SqlStatementSeparator(counter) << "TRUNCATE TABLE " << Table(db, "products_to_categories");
  out << SqlStatementSeparator(counter) << "INSERT INTO " << Table(db, "products_to_categories") << " "
      << "(`products_id`, `categories_id`)"
      << " VALUES ";
  {
    TRowList rows(out);
    ForEachShopItem([&](const stock::TStockItem& item) {
      rows.Add("(" + std::to_string(item.W_IDENTPOL) + "," +
               std::to_string(ShopCategoryIdOfCode(item.W_CISDRUHX.view())) + ")");
    });
  }
  progress::Close();
}

std::string GetSqlExportFolder() {
  std::string path = common::ExpandPath("\\!_SQL");
  if (!common::CreateDirectoryPath(path))
    WarningHook(BoxedLineHook(path) + std::string("Adresář nelze použít. Bude nastaven standardní adresář."_kam));
  // ShopSqlFilePath appends the file name directly, so the path has to end in a separator.
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  return path;
}

std::string ShopSqlFilePath() { return GetSqlExportFolder() + std::string(kShopSqlFileName); }
std::string ShopLogFilePath() { return common::JoinPath(shell::GetTempFolder(), kShopLogFileName); }

bool RequireValidShopDatabaseName() {
  const std::string db = codelists::WebDatabaseName();
  if (codelists::IsValidDatabaseName(db)) return true;
  codelists::WarnInvalidDatabaseName(db, "Export nebyl proveden."_kam);
  return false;
}

bool WriteShopSqlFile() {
  // The name stands between backticks in every statement.
  if (!RequireValidShopDatabaseName()) return false;
  // Reached only with a valid name, so a refused export leaves an earlier script as it was.
  const std::string path = ShopSqlFilePath();
  const std::string caption = "Export do SQL tvaru";
  platform::TFileOutStream out(path);
  if (!out) {
    exchange::ReportFileError(caption, path, int(out.Error()));
    return false;
  }
  // One counter runs through all slots, so the separators stay right across writers; a writer must
  // pass on the counter it was given.
  int32_t counter = 0;
  const std::vector<codelists::TWebSqlHandler>& slots = codelists::WebShopSqlHandlers();
  // Empty slots are skipped, and a table shorter than the slot count is accepted.
  for (size_t slot = 0; slot < kShopSlotCount && slot < slots.size(); ++slot)
    if (slots[slot]) slots[slot](out, counter);
  // Closing comes before the test because buffered text may reach the disk only now, and a failure
  // then must count as well.
  out.close();
  if (!out) {
    // A script cut short would empty the shop's tables without refilling them.
    exchange::ReportFileError(caption, path, out.Error() != platform::deNone ? int(out.Error()) : 29);
    return false;
  }
  return true;
}

void RegisterShopSqlWriters() {
  std::vector<codelists::TWebSqlHandler>& slots = codelists::WebShopSqlHandlers();
  // The table only ever grows here, so writers that other modules have already stored keep their
  // slots. Registering again just stores the same two writers.
  if (slots.size() < kShopSlotCount) slots.resize(kShopSlotCount);
  slots[kShopLanguagesSlot] = WriteShopLanguagesSql;
  slots[kShopProductsSlot] = WriteShopProductsSql;
}

}  // namespace orb::internet
