#include "apps/demo_books.h"

#include "base/program_hooks.h"
#include "partners/core/countries.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "bank/core/bank_accounts.h"
#include "bank/screens/constant_symbols.h"
#include "base/kamenicky.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/currencies.h"
#include "invoices/core/vat_settings.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "shell/install/install_wiring.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "trade/core/screen_definition.h"
#include "vat/core/vat_return_default_forms.h"
#include "apps/program_modules.h"
#include "assets/core/annual_depreciation.h"
#include "assets/core/asset_code_lists.h"
#include "assets/core/asset_files.h"
#include "assets/core/asset_movement_kinds.h"
#include "assets/core/asset_movements.h"
#include "assets/core/asset_periods.h"
#include "bank/core/bank_documents.h"
#include "codelists/core/material_groups.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/synthetic_accounts.h"
#include "codelists/core/warehouses.h"
#include "records/invoices/document_line.h"
#include "invoices/core/received_invoice.h"
#include "invoices/screens/received_invoice_rules.h"
#include "bank/core/statement_entry.h"
#include "bank/core/statement_save.h"
#include "trade/screens/document_setup.h"
#include "ledger/core/accounting_documents.h"
#include "partners/core/customers.h"
#include "partners/core/suppliers.h"
#include "platform/console.h"
#include "platform/console_headless.h"
#include "records/assets/asset_card.h"
#include "records/shell/plain_console.h"
#include "records/shell/services.h"
#include "records/stock/posting_rules.h"
#include "records/stock/stock_item.h"
#include "records/stock/item_numbers.h"
#include "shell/startup/startup.h"
#include "smallassets/core/small_asset_period.h"
#include "smallassets/core/small_asset_posting_rules.h"
#include "smallassets/core/small_asset_tables.h"
#include "records/smallassets/small_asset_records.h"
#include "stock/core/posting_rules.h"
#include "stock/core/sale_prices.h"
#include "trade/core/document_files.h"
#include "trade/core/record_helpers.h"
#include "ui/kit/colors.h"
#include "ui/tools/number_series.h"
#include "ui/kit/kit_window.h"

namespace orb::apps {

namespace {

uint8_t* Bytes(void* p) { return static_cast<uint8_t*>(p); }

struct TDemoAccount {
  std::string_view account, name;
};

// The VAT rates of the home country from 2008 on (reduced, basic), each in
// force from the first day of its year. The rates in force post on accounts
// of their own (3430.. domestic, 3431.. imports, 3434.. declared by the
// buyer, the rate in the last two digits), which the demo chart holds; the
// older rows keep the accounts of the 2005 setting.
struct TDemoVatRates {
  int year;
  double reduced, basic;
  bool ownAccounts;
};
constexpr TDemoVatRates kVatRates[] = {
    {2008, 9, 19, false}, {2010, 10, 20, false}, {2012, 14, 20, false}, {2013, 15, 21, false}, {2024, 12, 21, true},
};

// The VAT accounts of the rates in force, in the chart.
constexpr TDemoAccount kVatAccounts[] = {
    {"343012", "Daň z přidané hodnoty - 12 % - běžný měsíc"_kam},
    {"343021", "Daň z přidané hodnoty - 21 % - běžný měsíc"_kam},
    {"343112", "Daň z přidané hodnoty - 12 % - z dovozu - běžný měsíc"_kam},
    {"343121", "Daň z přidané hodnoty - 21 % - z dovozu - běžný měsíc"_kam},
    {"343412", "Daň z přidané hodnoty - 12 % - přiznaná na vstupu - běžný měsíc"_kam},
    {"343421", "Daň z přidané hodnoty - 21 % - přiznaná na vstupu - běžný měsíc"_kam},
};

// The accounts of a row with accounts of its own: each of the three kinds
// for the reduced and the basic rate; output as input, as the program's own
// rows keep them.
void SetOwnVatAccounts(invoices::TVatSettingsRecord& r, int reduced, int basic) {
  auto account = [](const char* kind, int rate) {
    std::string a = kind;
    if (rate < 10) a += '0';
    return a + std::to_string(rate);
  };
  r.InputReduced = r.OutputReduced = account("3430", reduced);
  r.InputBasic = r.OutputBasic = account("3430", basic);
  r.ImportReduced = account("3431", reduced);
  r.ImportBasic = account("3431", basic);
  r.BuyerReduced = account("3434", reduced);
  r.BuyerBasic = account("3434", basic);
}

}  // namespace

void WriteDemoChartOfAccounts() {
  static const TDemoAccount accounts[] = {
      {"022000", "Samostatné movité věci"_kam},
      {"082000", "Oprávky k samostatným movitým věcem"_kam},
      {"112000", "Materiál na skladě"_kam},
      {"132000", "Zboží na skladě"_kam},
      {"211000", "Pokladna"_kam},
      {"221000", "Bankovní účty"_kam},
      {"311000", "Odběratelé"_kam},
      {"321000", "Dodavatelé"_kam},
      {"343000", "Daň z přidané hodnoty"_kam},
      {"411000", "Základní kapitál"_kam},
      {"501000", "Spotřeba materiálu"_kam},
      {"504000", "Prodané zboží"_kam},
      {"518000", "Ostatní služby"_kam},
      {"521000", "Mzdové náklady"_kam},
      {"551000", "Odpisy dlouhodobého majetku"_kam},
      {"602000", "Tržby z prodeje služeb"_kam},
      {"604000", "Tržby za zboží"_kam},
  };
  std::vector<TDemoAccount> all(std::begin(accounts), std::end(accounts));
  all.insert(all.end(), std::begin(kVatAccounts), std::end(kVatAccounts));
  codelists::OpenChartOfAccounts();
  codelists::TChartState& chart = codelists::Chart();
  for (const TDemoAccount& a : all) {
    codelists::TAccountRecord r{};
    r.SuAu = a.account;
    r.Name = a.name;
    codelists::NormalizeAccountRecord(r);
    codelists::TAccountRecord probe = r;
    if (recfile::ReadRecordByMainKey(chart.File, Bytes(&probe))) continue;
    recfile::ResetEngineStatus();
    recfile::AddRecordWithKeys(chart.File, Bytes(&r));
  }
  recfile::ResetEngineStatus();
  codelists::CloseChartOfAccounts();
}

void WriteDemoSyntheticAccounts() {
  // The classes, groups and synthetic accounts above the demo chart's accounts.
  static const TDemoAccount levels[] = {
      {"0", "Dlouhodobý majetek"_kam},
      {"02", "Dlouhodobý hmotný majetek odpisovaný"_kam},
      {"022", "Samostatné movité věci"_kam},
      {"08", "Oprávky k dlouhodobému hmotnému majetku"_kam},
      {"082", "Oprávky k samostatným movitým věcem"_kam},
      {"1", "Zásoby"_kam},
      {"11", "Materiál"_kam},
      {"112", "Materiál na skladě"_kam},
      {"13", "Zboží"_kam},
      {"132", "Zboží na skladě"_kam},
      {"2", "Krátkodobý finanční majetek"_kam},
      {"21", "Peníze"_kam},
      {"211", "Pokladna"_kam},
      {"22", "Účty v bankách"_kam},
      {"221", "Bankovní účty"_kam},
      {"3", "Zúčtovací vztahy"_kam},
      {"31", "Pohledávky"_kam},
      {"311", "Odběratelé"_kam},
      {"32", "Závazky"_kam},
      {"321", "Dodavatelé"_kam},
      {"34", "Zúčtování daní"_kam},
      {"343", "Daň z přidané hodnoty"_kam},
      {"4", "Kapitálové účty"_kam},
      {"41", "Základní kapitál"_kam},
      {"411", "Základní kapitál"_kam},
      {"5", "Náklady"_kam},
      {"50", "Spotřebované nákupy"_kam},
      {"501", "Spotřeba materiálu"_kam},
      {"504", "Prodané zboží"_kam},
      {"51", "Služby"_kam},
      {"518", "Ostatní služby"_kam},
      {"52", "Osobní náklady"_kam},
      {"521", "Mzdové náklady"_kam},
      {"55", "Odpisy"_kam},
      {"551", "Odpisy dlouhodobého majetku"_kam},
      {"6", "Výnosy"_kam},
      {"60", "Tržby za vlastní výkony a zboží"_kam},
      {"602", "Tržby z prodeje služeb"_kam},
      {"604", "Tržby za zboží"_kam},
  };
  codelists::OpenSyntheticAccounts();
  codelists::TSyntheticListState& list = codelists::SyntheticList();
  for (const TDemoAccount& a : levels) {
    codelists::TSyntheticAccountRecord r{};
    r.Code = a.account;
    r.Name = a.name;
    codelists::NormalizeSyntheticRecord(r);
    codelists::TSyntheticAccountRecord probe = r;
    if (recfile::ReadRecordByMainKey(list.File, Bytes(&probe))) continue;
    recfile::ResetEngineStatus();
    recfile::AddRecordWithKeys(list.File, Bytes(&r));
  }
  recfile::ResetEngineStatus();
  codelists::CloseSyntheticAccounts();
}

void WriteDemoVatRates() {
  // The first open writes the program's own table (up to 2005); the later
  // rates follow it with the accounts of its last setting.
  invoices::OpenVatSettingsFile();
  invoices::TVatSettingsState& s = invoices::VatSettings();
  const std::string home = invoices::HomeCountryCode();
  int32_t number = 0;
  if (recfile::FindKeyExact(s.File, home + recfile::LongKey(common::DMYToDate(1, 1, 2005)), number, 1) &&
      recfile::ReadRecordAt(s.File, Bytes(s.Work), number)) {
    const invoices::TVatSettingsRecord last = *s.Work;
    for (const TDemoVatRates& v : kVatRates) {
      invoices::TVatSettingsRecord r = last;
      r.ValidFrom = common::DMYToDate(1, 1, int16_t(v.year));
      r.ReducedRate = v.reduced;
      r.BasicRate = v.basic;
      if (v.ownAccounts) SetOwnVatAccounts(r, int(v.reduced), int(v.basic));
      int32_t there = 0;
      if (recfile::FindKeyExact(s.File, home + recfile::LongKey(r.ValidFrom), there, 1)) continue;
      recfile::ResetEngineStatus();
      recfile::AddRecordWithKeys(s.File, Bytes(&r));
    }
  }
  recfile::ResetEngineStatus();
  invoices::CloseVatSettingsFile();
}

// The country list with the countries of the European Union, as the
// program offers to fill it on its first use.
void WriteDemoCountries() {
  THookScope<bool(std::string_view)> yes(WarningQuestionHook, [](std::string_view) { return true; });
  partners::OpenCountryFile();
  partners::CloseCountryFile();
}

// The constant symbols of payments for goods and for services, which a
// received invoice needs before it is saved.
void WriteDemoConstantSymbols() {
  bank::OpenConstantSymbolFile();
  for (auto [symbol, name] : {std::pair{"8", "Platba za zboží"_kam}, std::pair{"308", "Platba za služby"_kam}}) {
    bank::TConstantSymbolRecord r{};
    r.Symbol = symbol;
    r.Name = name;
    bank::NormalizeConstantSymbol(r);
    bank::TConstantSymbolRecord probe = r;
    if (!recfile::ReadRecordByMainKey(bank::ConstantSymbols().File, Bytes(&probe))) {
      recfile::ResetEngineStatus();
      recfile::AddRecordWithKeys(bank::ConstantSymbols().File, Bytes(&r));
    }
    recfile::ResetEngineStatus();
  }
  bank::CloseConstantSymbolFile();
}

void WriteDemoCurrencies() {
  codelists::OpenCurrencies();
  codelists::TCurrencyListState& s = codelists::CurrencyList();
  codelists::TCurrencyRecord r{};
  r.Kod = "CZK";
  r.CiselnyKod = "203";
  r.Nazev = "Česká koruna"_kam;
  r.Mnozstvi = 1.0;
  codelists::NormalizeCurrencyRecord(r);
  *s.Record = r;
  if (!recfile::ReadRecordByMainKey(s.File, Bytes(s.Record))) {
    recfile::ResetEngineStatus();
    recfile::AddRecordWithKeys(s.File, Bytes(&r));
  }
  recfile::ResetEngineStatus();
  codelists::CloseCurrencies();
}

namespace {

// A unit with stock lists: the monthly run posts its stock movements, as the
// stock posting rules expect, and orders and delivery notes are in use.
void UseDemoTradeSwitches(shell::TInstallationRecord& r) {
  r.UctovatSklady = 1;
  // The small-asset purchase kind posts on 501000 / 321000: the monthly run
  // takes the small-asset postings into the ledger.
  r.UctovatDKP = 1;
  r.PovinyObjedna = 1;
  r.PovinyDodList = 1;
  // Item numbers as they are typed: "1" is item 1, completed from the left
  // with blanks, and a new item takes the next free number.
  r.DoplnitZPrava = 0;
  r.StockItemFillChar = ' ';
}

}  // namespace

namespace {

// The number series of one station given to another: each record of the
// register stored again under the other station's number.
void CopyDemoNumberSeries(std::string_view from, std::string_view to) {
  ui::OpenNumberSeriesFile(0);
  if (!ui::IsNumberSeriesOpen()) return;
  recfile::TRecordFile* t = ui::NumberSeriesState.File;
  std::vector<ui::TNumberSeries> copies;
  ui::TNumberSeries r{};
  int32_t number = 0;
  std::string key;
  recfile::ClearKeyPosition(t, 1);
  while (recfile::ReadNextByKey(t, Bytes(&r), 1, number, key))
    if (r.station.view() == from) copies.push_back(r);
  recfile::ResetEngineStatus();
  for (ui::TNumberSeries& c : copies) {
    c.station = to;
    ui::NormalizeNumberSeries(c);
    ui::TNumberSeries probe = c;
    if (recfile::ReadRecordByMainKey(t, Bytes(&probe))) continue;
    recfile::ResetEngineStatus();
    recfile::AddRecordWithKeys(t, Bytes(&c));
  }
  recfile::ResetEngineStatus();
  ui::CloseNumberSeriesFile();
}

}  // namespace

void WriteDemoVatPayer(int station, bool stockPosted) {
  shell::TStartOptions& o = shell::StartOptions();
  if (station > 0) {
    const std::string n = std::to_string(station);
    o.StationSuffix = n.size() == 1 ? "0" + n : n;
    o.StationNumber = uint8_t(station);
  }
  const std::string own = shell::GetFileName(6);
  if (shell::FileExists(own)) return;
  // A station joining a demo unit starts where the unit's first station
  // stands: its settings (the switches, the numbers its documents reached)
  // and its number series.
  if (station > 1) {
    const std::string first = shell::GetWorkingFolder() + "ORB.&01";
    if (shell::FileExists(first) && platform::CopyFile(first, own, true) == platform::deNone)
      CopyDemoNumberSeries("01", o.StationSuffix);
  }
  // The stock item mask sets its derived length as the program's start does.
  shell::ApplyStockItemNumberMaskHook.Set([](shell::TInstallationRecord& r) { stock::ApplyStockItemNumberMask(r); });
  shell::LoadInstallationFiles(false);
  // The command the first station was left in is that station's own: a
  // joining station starts in the menu, as a new installation does.
  shell::InstallationRecord().InsAktualniPoziceMenu = 0;
  shell::InstallationRecord().InsLastMenuCommand = 0;
  shell::InstallationRecord().PlatceSpotDane = 1;
  if (stockPosted) UseDemoTradeSwitches(shell::InstallationRecord());
  shell::SaveInstallationRecord();
}

void WriteDemoBankAccount() {
  bank::OpenBankAccountFile();
  bank::TBankAccountFileState& s = bank::BankAccounts();
  if (recfile::KeyCount(s.File, 1) == 0) {
    recfile::ResetEngineStatus();
    bank::InitNewBankAccountRecord();
    bank::TBankAccountRecord& a = s.Record;
    a.KodBanky = "0100";
    a.CisloUctu = "19-2000145399";
    a.NazevUctu = "Běžný účet"_kam;
    a.NazevBanky = "Banka"_kam;
    a.SuAu = "221000";
    bank::NormalizeBankAccountRecord(a);
    recfile::AddRecordWithKeys(s.File, Bytes(&a));
  }
  recfile::ResetEngineStatus();
  bank::CloseBankAccountFile();
}

constexpr std::string_view kDemoReportRule =
    "--------------------------------------------------------------------------------";

struct TDemoForm {
  const char* name;
  std::vector<std::string_view> lines;
};

// Forms of the forms folder that the unit does not hold yet.
void WriteDemoForms(const std::vector<TDemoForm>& forms) {
  const std::string folder = shell::NativePath(shell::GetFormsFolder());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const TDemoForm& f : forms) {
    const std::string path = folder + "/" + f.name;
    if (std::filesystem::exists(path, ec)) continue;
    std::string bytes;
    for (std::string_view l : f.lines) bytes.append(l).append("\r\n");
    platform::ReplaceFileContents(path, bytes);
  }
}

void WriteDemoPaymentOrderForms() {
  WriteDemoForms({
      {"PRIKAZ.F01",
       {"Příkaz k úhradě - jednorázový"_kam, "PŘÍKAZ K ÚHRADĚ                     @BANKA"_kam,
        "                                    @POBOCKA"_kam, "Z účtu   : @UCETVRUB       Splatnost : @SPLAT"_kam,
        "Na účet  : @UCET           Částka    : @KCS"_kam, "KS : @KS   VS : @VARS     SS : @SPECIF"_kam,
        "Faktura  : @CISFA"_kam, "", "V @OBEC                    dne @DNE"_kam, "'###,###,###.##'", "'0'",
        "'dd.mm.rrrr'", "'dd.mm.rrrr'"}},
      {"HRPRIKAZ.F01",
       {"Příkaz k úhradě - hromadný"_kam, "HROMADNÝ PŘÍKAZ K ÚHRADĚ            @BANKA"_kam,
        "Z účtu   : @UCETVRUB       Splatnost : @SPLAT"_kam, "Celkem   : @SUMKCS"_kam, "",
        "Na účet                Částka           KS    VS         SS"_kam, "!",
        "@UCET          @KCS           @KS  @VARS      @SPECIF", "", "Celkem : @CELKEM"_kam,
        "V @OBEC                    dne @DNE"_kam, "'###,###,###.##'", "'0'", "'dd.mm.rrrr'", "'dd.mm.rrrr'"}},
      // The data-link form of the bank account: its statements in the
      // bank's fixed-position GPC layout, a header line (074) and an item
      // line (075) a payment.
      {"BANKY_EI.F01",
       {"Výpis GPC"_kam,
        "[Imp_Parametry]",
        "StruktZaznamu=SHlavickami",
        "!KonecSekce",
        "[Imp_TypHlavicka]",
        "'074'=P,3,1",
        "@CUPK=P,16,4",
        "@NUCPK=P,20,20",
        "@DZUST=P,6,40,'ddmmrr'",
        "@STZUST=P,14,46",
        "@ZNSTZUST=P,1,60",
        "@NOZUST=P,14,61",
        "@ZNNOZUST=P,1,75",
        "@OBRDEB=P,14,76",
        "@ZNOBRDEB=P,1,90",
        "@OBRKRE=P,14,91",
        "@ZNOBRKRE=P,1,105",
        "@PORCIS=P,3,106",
        "@DVYST=P,6,109,'ddmmrr'",
        "!KonecSekce",
        "[Imp_TypPolozka]",
        "'075'=P,3,1",
        "@CUPK=P,16,4",
        "@CUPJ=P,16,20",
        "@POLKC=P,12,49",
        "@KODUCTO=P,1,61",
        "@VSPK=P,10,62",
        "@DSPL=P,6,123,'ddmmrr'",
        "@DUDAJ=P,20,98",
        "!KonecSekce"}},
  });
}

// The page frame of the report generator's reports (form 1): the title,
// the firm, the date and the page number on top, the author at the foot.
void WriteDemoReportForm() {
  WriteDemoForms({
      {"SESTAVA.F01",
       {"Hlavička sestav generátoru"_kam, "@UZIVATEL                      Strana : @ST"_kam, "@NADPIS",
        "Datum : @DATUM    @CAS"_kam, std::string_view(kDemoReportRule), "!", std::string_view(kDemoReportRule),
        "@VERZE         @AUTOR", "!"}},
  });
}

void WriteDemoVatReturnForms() {
  const std::string folder = shell::GetFormsFolder();
  std::error_code ec;
  std::filesystem::create_directories(shell::NativePath(folder), ec);
  vat::WriteDefaultVatReturnForms(folder);
}

// The fixed-layout forms of the standard print of issued invoices: the
// distribution's form (InsFrmTiskFak) and the firm's own copy of it, which
// the print by the firm's own forms (*.U??) takes and which names the
// issuer below the lines. Each page begins with the codes of condensed print
// (^17^18, its lines pass 96 columns), the firm and the customer, one line a
// slot, the totals below the last line, the VAT summary at the foot and the
// carried sums of an invoice over several pages.
std::vector<std::string_view> DemoInvoiceForm(std::string_view title, bool issuer) {
  std::vector<std::string_view> lines = {
      title,
      "^17^18",
      "@NAZDODA1                                          @TEXFAK",
      "@NAZDODAX                                          Číslo  : @CISFA"_kam,
      "@PSCD @OBECDODA                                    Strana : @STRANA z @LISTU"_kam,
      "IČ : @ICODODAV     DIČ : @DICDODAV"_kam,
      "                                                   Odběratel : @NAZEVOD1"_kam,
      "Vystaveno : @DATVYSTA                               @ADRESA01"_kam,
      "Splatnost : @DATSPLAT                               @PSCP @ADRESA02"_kam,
      "Úhrada    : @FORMAUHR                               IČ : @ICOODB"_kam,
      "---------------------------------------------------------------------------------------------",
      " Pol.        Text                                    Množství MJ             Cena         Celkem"_kam,
      "!",
      " @CPOL       @TEXTFA                             @MNOZS     @MJ  @CENA          @CELK",
      "!",
      "---------------------------------------------------------------------------------------------",
      "Základ snížené sazby  @DPHZA          DPH @SS @DPHXA"_kam,
      "Základ základní sazby @DPHZB          DPH @HS @DPHXB"_kam,
      "!",
      "---------------------------------------------------------------------------------------------",
      "Celkem bez DPH  : @CBEZDANE"_kam,
      "Celkem k úhradě : @FACELKEM"_kam,
      "Slovy : @SLOVY",
      "!",
      "Převod ze strany @ZES        @ZESKCS"_kam,
      "---------------------------------------------------------------------------------------------",
      "!",
      "Převod na stranu @NAS        @NASKCS"_kam,
      "!",
      "; parametry",
      "'dd.mm.rrrr'",
      "'######,###'",
      "'###.###.###,##'",
      "'###.###.###,##'",
      "'Převodem'"_kam,
      "'Složenkou'"_kam,
      "'Inkasem'",
      "'Dobropis'",
      "'V hotovosti'",
      "'Na dobírku'"_kam,
  };
  // The firm's copy names the issuer below the amount in words.
  if (issuer) lines.insert(std::find(lines.begin(), lines.end(), "Slovy : @SLOVY") + 1, "Vystavil : @VYSTAVIL"_kam);
  return lines;
}

void WriteDemoTradePrintForms() {
  WriteDemoForms({
      {"PRN_FAKT.F01", DemoInvoiceForm("Faktura - standardní tisk"_kam, false)},
      {"PRN_FAKT.U01", DemoInvoiceForm("Faktura - vlastní formulář firmy"_kam, true)},
  });
}

void WriteDemoTradeScreenDefinitions() {
  const std::string folder = shell::GetFormsFolder();
  std::error_code ec;
  std::filesystem::create_directories(shell::NativePath(folder), ec);
  trade::WriteDefaultTradeScreenDefinitions(folder);
}

// The lists of the demo unit hold records, as a unit in use does ------------

namespace {

bool Add(recfile::TRecordFile* file, const void* record) {
  if (file == nullptr) return false;
  recfile::ResetEngineStatus();
  const bool ok = recfile::AddRecordWithKeys(file, static_cast<const uint8_t*>(record));
  recfile::ResetEngineStatus();
  return ok;
}

// A day of the current period.
int32_t PeriodDay(int day) {
  return common::DMYToDate(int16_t(day), int16_t(shell::PeriodMonth()), int16_t(shell::PeriodYear4()));
}

std::string PeriodText() { return shell::Naming().UcetniObdobi; }

std::string YearNumber(int n) {
  std::string y = std::to_string(shell::PeriodYear4() % 100);
  if (y.size() < 2) y = "0" + y;
  std::string t = std::to_string(n);
  return y + std::string(5 - std::min<size_t>(5, t.size()), '0') + t;
}

// The warehouse, the movement kinds of a receipt and an issue, a material
// group, the posting rules of both kinds and two stock cards.
void WriteDemoStock() {
  // The cards' numbers take the unit's item-number settings.
  UseDemoTradeSwitches(shell::InstallationRecord());
  codelists::OpenWarehouses();
  codelists::TWarehouseRecord w{};
  w.CisSklad = "1";
  w.NazSklad = "Hlavní sklad"_kam;
  w.CisStred = "0";
  codelists::NormalizeWarehouseRecord(w);
  if (recfile::KeyCount(codelists::WarehouseList().File, 1) == 0) {
    Add(codelists::WarehouseList().File, &w);
    // The shop the goods are transferred to.
    w.CisSklad = "2";
    w.NazSklad = "Prodejna";
    codelists::NormalizeWarehouseRecord(w);
    Add(codelists::WarehouseList().File, &w);
  }
  codelists::CloseWarehouses();

  codelists::OpenMovementKinds();
  if (recfile::KeyCount(codelists::MovementKindList().File, 1) == 0) {
    auto kind = [](std::string_view number, std::string_view name, uint8_t type) {
      codelists::TMovementKindRecord k{};
      k.CisDrPoh = number;
      k.NazDrPoh = name;
      k.TypPohybu = type;
      codelists::SetDefaultFieldAccess(k, type);
      codelists::MovementKindFlag(k, codelists::mkHFaktura) = 0;
      codelists::NormalizeMovementKindRecord(k);
      Add(codelists::MovementKindList().File, &k);
    };
    kind("10", "Příjem"_kam, 1);
    kind("50", "Výdej"_kam, 2);
    // A transfer: an issue into a target store and item, whose receipt
    // there is its mirror kind.
    kind("20", "Příjem převodem"_kam, 1);
    codelists::TMovementKindRecord k{};
    k.CisDrPoh = "70";
    k.NazDrPoh = "Převod"_kam;
    k.TypPohybu = 2;
    k.CisDrPohPr = "20";
    k.NazDrPohPr = "Příjem převodem"_kam;
    codelists::SetDefaultFieldAccess(k, 2);
    codelists::MovementKindFlag(k, codelists::mkHFaktura) = 0;
    codelists::MovementKindFlag(k, codelists::mkRNSklad) = 1;
    codelists::MovementKindFlag(k, codelists::mkRNSklPol) = 1;
    codelists::NormalizeMovementKindRecord(k);
    Add(codelists::MovementKindList().File, &k);
  }
  codelists::CloseMovementKinds();

  codelists::OpenMaterialGroups();
  if (recfile::KeyCount(codelists::MaterialGroupList().File, 1) == 0) {
    codelists::TMaterialGroupRecord g{};
    g.CisMaSku = "1";
    g.NazMaSku = "Zboží"_kam;
    g.SuAu = "132000";
    codelists::NormalizeMaterialGroupRecord(g);
    Add(codelists::MaterialGroupList().File, &g);
  }
  codelists::CloseMaterialGroups();

  stock::OpenStockPostingRules();
  if (recfile::KeyCount(stock::StockPostingRules().File, 1) == 0) {
    auto rule = [](std::string_view kind, std::string_view md, std::string_view dal, uint8_t type = 1) {
      stock::TStockPostingRule r;
      stock::NewStockPostingRule(r);
      r.CISDRPOH = kind;
      r.TYP = type;
      r.CISMASKUOD = "0";
      r.CISMASKUDO = "99";
      r.SUAUMD = md;
      r.SUAUDAL = dal;
      stock::NormalizeStockPostingRule(r);
      Add(stock::StockPostingRules().File, &r);
    };
    rule("10", "132000", "321000");
    rule("50", "504000", "132000");
    // Goods moved between the stores stay on the same account: the
    // transfer and its receipt post nothing.
    rule("20", "132000", "132000", 3);
    rule("70", "132000", "132000", 3);
  }
  stock::CloseStockPostingRules();

  stock::OpenStockItemFile();
  if (recfile::KeyCount(stock::StockItems().File, 1) == 0) {
    // The purchase price and the sale price without VAT; the goods bear
    // the basic rate in force.
    auto item = [](std::string_view number, std::string_view name, double quantity, double price, double sale) {
      stock::TStockItem i{};
      i.SKLAD = "1";
      i.SKLPOL = number;
      i.NAZEVPOL = name;
      i.MATSKUP = "1";
      i.POCMNOZS = i.AKTUMNOZS = quantity;
      i.POCCENA = i.AKTUCENA = price;
      i.POCHODNOTA = i.AKTUHODNOT = quantity * price;
      i.JEDNCENA = i.UPRJEDCENA = sale;
      i.SAZBADPH = 21.0;
      stock::ComputeGrossSalePrice(i);
      stock::NormalizeStockItemRecord(i);
      Add(stock::StockItems().File, &i);
    };
    item("1", "Hřebíky"_kam, 100, 2, 3);
    item("2", "Šrouby"_kam, 50, 5, 8);
  }
  stock::CloseStockItemFile();

  // The unit's record, which later stations start from.
  UseDemoTradeSwitches(shell::InstallationRecord());
  shell::SaveInstallationRecord();
}

// A tax depreciation group, a receipt kind with its posting rule, the
// classification of machines and two asset cards.
void WriteDemoAssets() {
  std::error_code ec;
  std::filesystem::create_directories("MAJ", ec);
  const int year = shell::PeriodYear4();
  // The six tax depreciation groups: the straight-line rates of the first
  // year, the further years and a raised price, then the accelerated
  // coefficients of the same three.
  assets::OpenAssetList(assets::TAssetListId::TaxGroups);
  if (recfile::KeyCount(assets::AssetList(assets::TAssetListId::TaxGroups).File, 1) == 0) {
    struct TDemoGroup {
      const char* number;
      std::string_view name;
      double rates[6];
    };
    static const TDemoGroup groups[] = {
        {"001 ", "Stroje", {20, 40, 33.3, 3, 4, 4}},
        {"002 ", "Automobily, stroje", {11, 22.25, 20, 5, 6, 5}},
        {"003 ", "Technologie", {5.5, 10.5, 10, 10, 11, 10}},
        {"004 ", "Lehké stavby"_kam, {2.15, 5.15, 5, 20, 21, 20}},
        {"005 ", "Budovy a stavby", {1.4, 3.4, 3.4, 30, 31, 30}},
        {"006 ", "Správní budovy"_kam, {1.02, 2.02, 2, 50, 51, 50}},
    };
    for (const TDemoGroup& d : groups) {
      assets::TTaxDepreciationGroup g{};
      g.Version = assets::kTaxGroupVersion;
      g.Number = d.number;
      g.Name = d.name;
      for (int i = 0; i < 6; ++i) g.Rates[i] = d.rates[i];
      assets::NormalizeTaxDepreciationGroup(g);
      Add(assets::AssetList(assets::TAssetListId::TaxGroups).File, &g);
    }
  }
  assets::CloseAssetList(assets::TAssetListId::TaxGroups);

  assets::OpenAssetList(assets::TAssetListId::Classification);
  if (recfile::KeyCount(assets::AssetList(assets::TAssetListId::Classification).File, 1) == 0) {
    assets::TProductClassification cl{};
    cl.Version = 2;
    cl.Skp = "310000";
    cl.Os = "1";
    cl.Name = "Stroje";
    assets::NormalizeClassification(cl);
    Add(assets::AssetList(assets::TAssetListId::Classification).File, &cl);
  }
  assets::CloseAssetList(assets::TAssetListId::Classification);

  assets::OpenAssetMovementKinds();
  if (recfile::KeyCount(assets::AssetMovementKindFile(), 1) == 0) {
    assets::TAssetMovementKind k{};
    k.Version = assets::kMovementKindVersion;
    k.Number = "1";
    k.Name = "Nákup"_kam;
    k.Type = assets::mtReceipt;
    assets::NormalizeAssetMovementKind(k);
    assets::SetDefaultFieldAccess(k);
    Add(assets::AssetMovementKindFile(), &k);
  }
  assets::CloseAssetMovementKinds();

  // A receipt posts the card's total accounting price to the supplier, the
  // month's accounting depreciation (kind "90") goes to the costs.
  assets::OpenAssetPostingRules();
  if (recfile::KeyCount(assets::AssetPostingRuleFile(), 1) == 0) {
    auto rule = [](const char* kind, uint8_t type, const char* md, const char* dal) {
      assets::TAssetPostingRule r{};
      assets::NewAssetPostingRule(r);
      r.CISMDRPO = kind;
      r.TYPMADO = 3;
      r.CISSKPOD = "000000";
      r.CISSKPDO = "999999";
      r.PORADI = 1;
      r.TYPUCTOVAN = type;
      r.SUAUMD = md;
      r.SUAUDAL = dal;
      assets::NormalizeAssetPostingRule(r);
      Add(assets::AssetPostingRuleFile(), &r);
    };
    rule("1", 8, "022000", "321000");
    rule("90", 6, "551000", "082000");
  }
  assets::CloseAssetPostingRules();

  recfile::PRecordFile cards = nullptr;
  assets::SetUpAssetCardFile(cards, assets::AssetStateFileName());
  if (recfile::OpenRecordFile(cards)) {
    if (recfile::KeyCount(cards, 1) == 0) {
      auto card = [&](const char* number, std::string_view name, double price, int since, double writtenOff) {
        assets::TAssetCard c;
        assets::ClearAssetCard(c, false);
        c.MAINVCIS = number;
        c.MANAZEV = name;
        c.MAOS = "1 ";
        c.MASKP = "310000";
        c.MATYPDANO = 1;
        c.MACELKDCEN = c.MACELKUCEN = c.MADPORICEN = c.MAUPORICEN = price;
        c.MADZARAZEN = c.MADNAKUPU = common::DMYToDate(1, 1, int16_t(since));
        c.MAROKYDANO = c.MAROKYUCTO = int16_t(year - since);
        c.MADOKPR = c.MAUOKPR = writtenOff;
        c.MAOBDOBIOD = since * 100 + 1;
        c.MAOBDOBIDO = assets::kOpenEndPeriod;
        Add(cards, &c);
      };
      card("       1", "Soustruh", 100000.0, year - 2, 60000.0);
      card("       2", "Frézka"_kam, 50000.0, year - 1, 10000.0);
    }
    recfile::CloseRecordFile(cards);
  }
  recfile::DisposeRecordFile(cards);
  recfile::ResetEngineStatus();
  // The machines stood before the period began: the period's opening state
  // holds them, so the recalculations of the period start from them.
  assets::EnsurePeriodOpeningSnapshot();
  recfile::ResetEngineStatus();
}

// A receipt kind with its posting rule and two small-asset cards.
void WriteDemoSmallAssets() {
  // A purchase goes to the costs; a move to another place and a disposal
  // are kept in the register only and post nothing.
  smallassets::OpenSmallAssetMovementKinds();
  if (recfile::KeyCount(smallassets::SmallAssetMovementKinds().File, 1) == 0) {
    auto kind = [](const char* code, std::string_view name, uint8_t type) {
      smallassets::TSmallAssetMovementKind k{};
      k.Code = code;
      k.Name = name;
      k.Type = type;
      smallassets::DefaultKindAccess(k);
      smallassets::NormaliseSmallAssetMovementKind(k);
      Add(smallassets::SmallAssetMovementKinds().File, &k);
    };
    kind("1", "Nákup"_kam, smallassets::smReceipt);
    kind("2", "Vyřazení"_kam, smallassets::smIssue);
    kind("3", "Přemístění"_kam, smallassets::smChange);
  }
  smallassets::CloseSmallAssetMovementKinds();
  if (smallassets::OpenSmallAssetPostingRules()) {
    if (recfile::KeyCount(smallassets::SmallAssetPostingRules().File, 1) == 0) {
      auto rule = [](const char* dp, const char* md, const char* dal, uint8_t amount) {
        smallassets::TSmallAssetPostingRule r{};
        smallassets::NewSmallAssetPostingRuleDefaults(r);
        r.DP = dp;
        r.KindTo = "99";
        r.AccountMD = md;
        r.AccountDAL = dal;
        r.Amount = amount;
        smallassets::NormaliseSmallAssetPostingRule(r);
        Add(smallassets::SmallAssetPostingRules().File, &r);
      };
      rule("1", "501000", "321000", smallassets::paTotal);
      rule("2", "", "", smallassets::paNone);
      rule("3", "", "", smallassets::paNone);
    }
    smallassets::CloseSmallAssetPostingRules();
  }
  // The buildings the small assets stand in (location 1).
  assets::OpenAssetList(assets::TAssetListId::Location1);
  assets::TAssetListState& places = assets::AssetList(assets::TAssetListId::Location1);
  if (places.File != nullptr && recfile::KeyCount(places.File, 1) == 0) {
    for (const auto& [code, name] : {std::pair<const char*, std::string_view>{" 1", "Kancelář"_kam},
                                     std::pair<const char*, std::string_view>{" 2", "Sklad"}}) {
      std::vector<uint8_t> r(assets::kLocation1Layout.recordLength, 0);
      const std::string c = code, n = std::string(name) + std::string(30 - name.size(), ' ');
      const size_t at = assets::kCodeListCodeOffset, nameAt = assets::CodeListNameOffset(assets::kLocation1Layout);
      r[at] = uint8_t(c.size());
      std::copy(c.begin(), c.end(), r.begin() + long(at) + 1);
      r[nameAt] = uint8_t(n.size());
      std::copy(n.begin(), n.end(), r.begin() + long(nameAt) + 1);
      Add(places.File, r.data());
    }
  }
  assets::CloseAssetList(assets::TAssetListId::Location1);
  if (smallassets::OpenSmallAssetCards(true, false, true)) {
    if (recfile::KeyCount(smallassets::SmallAssetCards().File, 1) == 0) {
      int32_t internal = 1;
      auto card = [&](const char* number, std::string_view name, double quantity, double price) {
        smallassets::TSmallAssetCard c{};
        c.Version = smallassets::kSmallAssetCardVersion;
        c.DMDRUH = "1";
        c.DMINVCIS = number;
        c.DMNAZEV = name;
        c.DMMNOZSTVI = quantity;
        c.DMJEDNCENA = price;
        c.DMDZARAZEN = PeriodDay(1);
        c.DMINTCIS = internal++;
        c.DMOBDOBIOD = common::PeriodNumber(PeriodText());
        c.DMOBDOBIDO = smallassets::kSmallAssetHeldPeriod;
        smallassets::NormaliseSmallAssetCard(c);
        smallassets::ComputeSmallAssetCardTotal(c);
        Add(smallassets::SmallAssetCards().File, &c);
      };
      card("1", "Židle"_kam, 3, 250);
      card("2", "Lampa", 1, 400);
    }
    smallassets::CloseSmallAssetCards();
    // The cards stood before the period began: they are its initial state,
    // from which the period's update rebuilds them.
    smallassets::EnsureSmallAssetInitialState();
    recfile::ResetEngineStatus();
  }
}

// Two customers and an invoice issued to each.
void WriteDemoCustomersAndInvoices() {
  if (partners::OpenCustomerFile()) {
    partners::TCustomerFileState& s = partners::CustomerFile();
    if (recfile::KeyCount(s.File, 1) == 0) {
      auto customer = [&s](const char* number, std::string_view name, const char* ico, std::string_view town) {
        partners::PrepareNewCustomer();
        partners::TCustomerRecord& r = s.Record;
        r.CislOdbe = number;
        r.NazOdbe1 = name;
        r.IcoOdber = ico;
        r.Adresa2 = town;
        partners::NormalizeCustomerRecord(r);
        Add(s.File, &r);
      };
      customer("1", "Alfa s.r.o.", "11111111", "Praha");
      customer("2", "Beta a.s.", "22222222", "Brno");
    }
    partners::CloseCustomerFile();
  }
  trade::TradeDocumentHelpersInit();
  trade::OpenIssuedInvoiceFiles(shell::GetFileName(trade::kFileFakturyH), shell::GetFileName(trade::kFileFakturyR));
  recfile::TRecordFile* header = trade::CurrentTradeFiles().Header;
  recfile::TRecordFile* lines = trade::CurrentTradeFiles().Lines;
  if (header != nullptr && lines != nullptr && recfile::KeyCount(header, 1) == 0) {
    auto invoice = [&](int n, const char* customer, std::string_view name, const char* ico, double quantity,
                       double price) {
      trade::TTradeDocumentHeader h{};
      h.CISLOFA = YearNumber(n);
      h.VARSYMB = YearNumber(n);
      h.OBDOBI = PeriodText();
      h.ROK = int16_t(shell::PeriodYear4());
      h.DENODESL = h.DENPOVIN = PeriodDay(2);
      h.DENSPLAT = PeriodDay(16);
      const double base = quantity * price;
      h.ZAKL23PR = base;
      h.DPH_23PR = base * 0.21;
      h.FAKTUKCS = base + h.DPH_23PR;
      h.SUMATRZEB = base;
      h.NAZODBE1 = name;
      h.CISLODBE = customer;
      h.ICOODBER = ico;
      h.SUAUODBE = "311000";
      h.TEXTFAKT = "Zboží"_kam;
      h.POCRADK = 1;
      h.LIKVI143 = 1;
      invoices::TDocumentLine l{};
      l.CISRADKU = common::MakeCodeWithSuffix(h.CISLOFA.view(), 1);
      l.TEXRADKU = "Hřebíky"_kam;
      l.JEDNOTKA = "ks";
      l.FAKTMNOZ = l.MNOZSTVI = quantity;
      l.JEDNCENA = l.UPRJCENA = price;
      l.KCS = base;
      l.PROCDANE = 21.0;
      l.SUAU = "604000";  // posted: the revenue account of the goods
      Add(lines, &l);
      trade::NormalizeTradeDocumentHeader(h);
      recfile::ResetEngineStatus();
      recfile::AddRecordWithKeys(header, trade::HeaderBytes(h));
      recfile::ResetEngineStatus();
      // The next new invoice is proposed after this one.
      trade::RememberDocumentDefaults(header, 0, h, true);
      recfile::ResetEngineStatus();
    };
    invoice(1, "1", "Alfa s.r.o.", "11111111", 10, 20);
    invoice(2, "2", "Beta a.s.", "22222222", 4, 50);
  }
  if (header != nullptr) trade::CloseIssuedInvoiceFiles();
}

// The supplier of the received invoice: a domestic VAT payer with its
// bank account, by which a new received invoice finds it.
constexpr std::string_view kDemoSupplierAccount = "1234560005", kDemoSupplierBank = "0300";

void WriteDemoSupplier() {
  if (!partners::OpenSupplierFile()) return;
  partners::TSupplierFileState& s = partners::SupplierFile();
  if (recfile::KeyCount(s.File, 1) == 0) {
    partners::InitNewSupplierRecord();
    partners::TSupplierRecord& r = s.Record;
    r.CisDoda = "1";
    r.NazDoda1 = "Dodavatel s.r.o.";
    r.IcoDoda = "12345678";
    r.DicDoda = "CZ12345678";
    r.SuAuDoda = "321000";
    r.UcetBa = kDemoSupplierAccount;
    r.KodBanky = kDemoSupplierBank;
    r.Adresa1 = "Dlouhá 1"_kam;
    r.Psc = "11000";
    r.Adresa2 = "Praha";
    r.Zeme = "CZ";
    r.Typ = 0;
    partners::NormalizeSupplierRecord(r);
    Add(s.File, &r);
  }
  partners::CloseSupplierFile();
}

// A received invoice of the supplier, the bank statement that pays it and
// three accounting documents (the capital paid into the cash, cash out,
// bank in).
void WriteDemoReceivedAndPaid() {
  WriteDemoSupplier();
  invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                     shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  invoices::TReceivedInvoiceFiles& r = invoices::ReceivedInvoiceFiles();
  if (r.Header != nullptr && recfile::KeyCount(r.Header, 1) == 0) {
    invoices::TReceivedInvoiceHeader h{};
    h.CISLOFA = YearNumber(1);
    h.OBDOBI = PeriodText();
    h.DOKLA141 = "501";
    h.VARSYMB = YearNumber(1);
    h.SUAUDODA = "321000";
    h.ICO = "12345678";
    h.DIC_DODA = "CZ12345678";
    h.NAZEDODA = "Dodavatel s.r.o.";
    h.ADRESA1 = "Dlouhá 1"_kam;
    h.ADRESA2 = "Praha";
    h.PSC = "11000";
    h.UCTBANKY = kDemoSupplierAccount;
    h.KODBANKY = kDemoSupplierBank;
    h.H_KOD_ZEME = "CZ";
    h.TYPSUBJDPH = 0;
    h.KONSTSYM = "8";
    h.TEXTFAKT = "Materiál"_kam;
    h.FAKTKCS = 1210.0;
    h.TYPFAKT = 1;
    h.ZDPH_ZS_1 = 1000.0;
    h.HDPH_ZS_1 = 210.0;
    h.DENVYSTA = h.DATUSKUT = PeriodDay(4);
    h.DATLIKVI = PeriodDay(5);
    h.DENSPLAT = PeriodDay(18);
    h.VERZE = 1;
    h.VETYB141 = 2;
    invoices::NormalizeReceivedInvoiceHeader(h);
    Add(r.Header, &h);
    const std::pair<const char*, double> lines[] = {{"501000", 1000.0}, {"343021", 210.0}};
    for (int i = 0; i < 2; ++i) {
      invoices::TReceivedInvoiceLine l{};
      l.CISRADKU = invoices::ReceivedInvoiceLineKey(h.CISLOFA.view(), i + 1);
      l.SUAUB = lines[i].first;
      l.KCS = lines[i].second;
      invoices::NormalizeReceivedInvoiceLine(l);
      Add(r.Lines, &l);
    }
    invoices::StoreReceivedInvoiceNumberSeries(h);
    recfile::ResetEngineStatus();
  }

  // The statement that pays the invoice goes in as the statement entry
  // stores it: the payment reaches the invoice (or the mikrosaldo), the
  // bank account takes the statement as its last one, so the next
  // statement follows it.
  bank::OpenBankAccountFile();
  if (bank::OpenBankDocumentFiles()) {
    bank::TBankContext& c = bank::GetBankContext();
    if (recfile::KeyCount(c.HeaderFile, 1) == 0) {
      bank::TBankAccountRecord account{};
      const bool known = bank::IsBankAccountFileOpen() && recfile::KeyCount(bank::BankAccounts().File, 1) > 0 &&
                         bank::FindBankAccount("0100", "19-2000145399", account);
      recfile::ResetEngineStatus();
      bank::TBankDocumentHeader& h = c.Header;
      h = bank::TBankDocumentHeader{};
      h.DOKLAD = "601";
      h.DATZUST = PeriodDay(20);
      h.PORADOVECI = "1";
      h.SDOKLAD = "0";
      h.SPORADOVEC = "0";
      h.KODBANKY = known ? account.KodBanky.view() : std::string_view("0100");
      h.UCETBANKY = known ? account.CisloUctu.view() : std::string_view("19-2000145399");
      h.NAZEVUCTU = "Běžný účet"_kam;
      h.NAZEVBANKY = "Banka"_kam;
      h.SUAU = "221000";
      h.KODMENY = "CZK";
      h.KURZMENY = 1.0;
      h.OBDOBI = PeriodText();
      h.DEBET = -1210.0;
      h.ZUSTATEK = -1210.0;
      h.TYPDAT = 1;
      bank::TBankDocumentLine l{};
      l.DOKLADPORADI = bank::BankLineKey(h.DOKLAD.view(), 1);
      l.DRUHUHRADY = 1;
      l.SUAU = "321000";
      l.STRANA = 1;
      l.CASTKA = -1210.0;
      l.FAKTURA = YearNumber(1);
      l.VARSYMBOL = YearNumber(1);
      l.TEXTUHR = "Úhrada faktury"_kam;
      l.DATUHRADY = PeriodDay(20);
      l.TYPDAT = 1;
      bank::NormalizeBankDocumentLine(l);
      bank::ResetStatementEntry();
      bank::StatementEntry().Items.push_back(bank::LineToPaymentItem(h, l));
      bank::SaveStatement();
      recfile::ResetEngineStatus();
    }
    bank::CloseBankDocumentFiles();
  }
  if (bank::IsBankAccountFileOpen()) bank::CloseBankAccountFile();
  invoices::CloseReceivedInvoiceFiles();

  if (ledger::OpenAccountingDocumentFiles() == 0) {
    if (recfile::KeyCount(ledger::DocumentWorkArea().HeaderFile, 1) == 0) {
      struct TDoc {
        const char *internal, *number, *account;
        double md, dal;
        std::vector<std::pair<const char*, double>> lines;
      };
      // The cash takes the capital first, so it pays the purchase from
      // what it holds.
      const TDoc docs[] = {{"1", "700", "211000", 1000, 0, {{"411000", 1000}}},
                           {"2", "701", "211000", 0, 605, {{"501000", 500}, {"343021", 105}}},
                           {"3", "801", "221000", 3000, 0, {{"602000", 3000}}}};
      for (const TDoc& d : docs) {
        ledger::TAccountingDocumentHeader h{};
        h.CISLOVETY = d.internal;
        h.DOKLAD = d.number;
        h.SUAUR = d.account;
        h.KC_MADATI = d.md;
        h.KC_DAL = d.dal;
        h.DATVYST = PeriodDay(d.md == 1000 ? 1 : 15);
        h.TEXTPLATBY = d.md == 1000 ? "Vklad základního kapitálu"_kam : "Doklad"_kam;
        if (d.dal == 605) {
          h.DATUSKUTZP = PeriodDay(15);
          h.ZDPH_ZS_1 = 500.0;
          h.HDPH_ZS_1 = 105.0;
        }
        h.POCETRADKU = uint8_t(d.lines.size());
        ledger::NormalizeDocumentHeader(h);
        Add(ledger::DocumentWorkArea().HeaderFile, &h);
        // The next new cash document (the cash account) and accounting
        // document follow the demo's own.
        shell::TInstallationRecord& ins = shell::InstallationRecord();
        if (d.account == std::string_view("211000")) {
          ins.PosledniDoklad_UD_P = h.DOKLAD.view();
          ins.SuAuR_UD_P = h.SUAUR.view();
        } else {
          ins.PosledniDoklad_UD = h.DOKLAD.view();
          ins.SuAuR_UD = h.SUAUR.view();
        }
        for (size_t i = 0; i < d.lines.size(); ++i) {
          ledger::TAccountingDocumentLine l{};
          l.RADEKCISLO = ledger::DocumentLineKey(h.CISLOVETY.view(), int(i) + 1);
          l.SUAUS = d.lines[i].first;
          l.CASTKA = d.lines[i].second;
          ledger::NormalizeDocumentLine(l);
          Add(ledger::DocumentWorkArea().LineFile, &l);
        }
      }
    }
    ledger::CloseAccountingDocumentFiles();
    shell::SaveInstallationRecord();
  }
}

}  // namespace

void WriteDemoLists() {
  WriteDemoStock();
  WriteDemoAssets();
  WriteDemoSmallAssets();
  WriteDemoCustomersAndInvoices();
  WriteDemoReceivedAndPaid();
}

bool WriteDemoListsInProgram(const std::string& folder, int station) {
  // The program's own start-up, run without a screen in the unit, names
  // the files of the unit's period and yearly lists as it names them when
  // a user works; the records go in instead of the main loop.
  platform::THeadlessConsole console;
  platform::InitConsole(&console, 80, 25);
  ui::InitScreenKit();
  ui::InitColorSchemes();
  shell::PlainWriteHook.Set([](uint8_t, std::string_view) {});
  shell::PlainLineEndHook.Set([] {});
  shell::PlainReadKeyHook.Set([] { return uint16_t(0x1C0D); });
  RegisterProgramModules(true);
  shell::AddModuleInit(shell::isMainScreen, "demo lists", [] { shell::MainLoopHook.Set(WriteDemoLists); });
  // As the station the unit is made for: what its documents leave for the
  // next one (the next numbers, the series) is that station's.
  std::vector<std::string> args = {"orb_32", "/B=" + folder};
  if (station > 0) args.push_back("/L" + std::to_string(station));
  std::vector<char*> av;
  for (auto& a : args) av.push_back(a.data());
  const int code = shell::RunProgram(int(av.size()), av.data());
  platform::ResetConsole();
  return code == 0;
}

bool WriteDemoBooks(int station, bool newUnit, std::string* why, bool stockPosted) {
  if (recfile::EngineInit(0, 16) < 8) {
    if (why) *why = "the record-file engine did not start";
    return false;
  }
  common::SetWorkingDate(common::TodayDate());
  WriteDemoVatPayer(station, stockPosted);
  if (newUnit) {
    // The register's settings (its defaults in a new unit) say whether the
    // code lists carry the period's year in their file names, as the
    // program reads them.
    shell::LoadGlobalRegisterSettings();
    WriteDemoChartOfAccounts();
    WriteDemoSyntheticAccounts();
    WriteDemoCurrencies();
    WriteDemoConstantSymbols();
    WriteDemoCountries();
    WriteDemoVatRates();
    WriteDemoBankAccount();
    WriteDemoPaymentOrderForms();
    WriteDemoReportForm();
    WriteDemoVatReturnForms();
    WriteDemoTradeScreenDefinitions();
  }
  // A unit kept from an earlier make run gets the invoice forms it lacks;
  // the forms it holds stay as they are.
  WriteDemoTradePrintForms();
  recfile::EngineDone();
  return true;
}

}  // namespace orb::apps
