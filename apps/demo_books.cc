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
