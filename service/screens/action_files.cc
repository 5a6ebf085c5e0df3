/*
 * Reads a text action file line by line and turns it into settings and actions. ProcessActionFile
 * keeps one TActionRun per file: a section header goes to BeginActionSection, and a key line goes
 * to ApplyActionKey and then to ExecuteAction. Words become small codes through lookup tables, and
 * code 0 means an unknown word. Errors and progress pass through WriteProtocolLine, which finds
 * the current run through g_run and the open protocol through g_protocol. State that outlasts one
 * run, such as the error code, the repeat interval and the open protocol, lives in BatchActions().
 */
#include "service/screens/action_files.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/chart_of_accounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/file_utils.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "platform/file_stream.h"
#include "recfile/error_texts.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/paths.h"
#include "records/shell/plain_console.h"

namespace orb::service {

namespace fs = std::filesystem;

namespace {

// The keys, in the order of their codes.
enum TActionKey : uint8_t {
  // Zero is what Lookup returns for a word it does not find, so no real key may have this code.
  akNone = 0,
  akAkce,
  akNazevProtokolu,
  akAdresarProtokolu,
  akKodProtokolu,
  akZobrazeniProtokolu,
  akGPocetSekundCekani,
  akGAdresar,
  akGKodSouboru,
  akKodSouboru,
  akGTypExportu,
  akGRokObdobi,
  akRokObdobi,
  akGMesicObdobi,
  akMesicObdobi,
  akTypSouboru,
  akTypKnihy,
  akTypAkce,
  akJmenoSouboru,
  akJmenoSouboruH,
  akJmenoSouboruR,
  akJmenoSouboruT,
  akAdresarSouboru,
  akHodnotaOd,
  akHodnotaDo,
  akPrikaz,
  akOdeslatZpravu,
  akKonec,
};

// The cast matters where char is signed: Kamenicky letters lie above 127, and toupper is undefined
// for the negative values they would give.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = char(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Counts bytes, which equal characters as long as the text is in a single-byte code page such as
// Kamenicky.
std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

using TWordTable = std::map<std::string, uint8_t>;

// The code is the position plus one, so Protokol is 1 and Konec is 11. The order has to agree with
// the as... constants that BeginActionSection and ProcessActionFile compare the code with.
const TWordTable& SectionTable() {
  static const TWordTable t = [] {
    TWordTable m;
    const char* names[] = {"Protokol",     "GlobalniNastaveni", "Export_DBF",    "Import_DBF", "Import", "Export_SQL",
                           "Rekonstrukce", "ArchivSlouceni",    "SpecialniAkce", "System",     "Konec"};
    for (uint8_t i = 0; i < 11; ++i) m[Upper(names[i])] = uint8_t(i + 1);
    return m;
  }();
  return t;
}

// The names stand in the same order as TActionKey: Akce is 1, the value of akAkce, and Konec is
// 27, the value of akKonec. A new key has to go into both lists at the same place, and the loop
// bound has to grow with it.
const TWordTable& KeyTable() {
  static const TWordTable t = [] {
    TWordTable m;
    const char* names[] = {"Akce",
                           "NazevProtokolu",
                           "AdresarProtokolu",
                           "KodProtokolu",
                           "ZobrazeniProtokolu",
                           "GPocetSekundCekani",
                           "GAdresar",
                           "GKodSouboru",
                           "KodSouboru",
                           "GTypExportu",
                           "GRokObdobi",
                           "RokObdobi",
                           "GMesicObdobi",
                           "MesicObdobi",
                           "TypSouboru",
                           "TypKnihy",
                           "TypAkce",
                           "JmenoSouboru",
                           "JmenoSouboruH",
                           "JmenoSouboruR",
                           "JmenoSouboruT",
                           "AdresarSouboru",
                           "HodnotaOd",
                           "HodnotaDo",
                           "Prikaz",
                           "OdeslatZpravu",
                           "Konec"};
    for (uint8_t i = 0; i < 27; ++i) m[Upper(names[i])] = uint8_t(i + 1);
    return m;
  }();
  return t;
}

// The position plus one is the file type, and ActionFileTypeTitle lists its titles in this same
// order. The split after the thirteenth word in ValueTable and ApplyActionKey depends on the
// positions too.
const char* const kFileTypeWords[43] = {"PrijateFaktury",
                                        "VystaveneFaktury",
                                        "VystaveneFakturyArchiv",
                                        "DokladyBanky",
                                        "Prodejky",
                                        "DodaciListy",
                                        "PrijateObjednavky",
                                        "VystaveneObjednavky",
                                        "StavZasob",
                                        "PohybZasob",
                                        "OpravaZasob",
                                        "RocniHlavniKniha",
                                        "HlavniKniha",
                                        "Plan",
                                        "UctovaOsnova",
                                        "UctoveSkupiny",
                                        "MnozinyUctu",
                                        "UdajeUzivatele",
                                        "UcetSpojMesic",
                                        "UcetSpojRok",
                                        "Saldokonto",
                                        "MikroSaldo",
                                        "Odberatele",
                                        "Dodavatele",
                                        "Zavody",
                                        "Strediska",
                                        "Vykony",
                                        "Stroje",
                                        "Pozemky",
                                        "Zakazky",
                                        "OJ2",
                                        "Pracovnici",
                                        "Objednavky",
                                        "CenikFakturace",
                                        "Psc",
                                        "KonstantniSymboly",
                                        "Sklady",
                                        "MatSkupiny",
                                        "MerJednotky",
                                        "DruhyPohybu",
                                        "DruhyPolozek",
                                        "UctoPohybuZasob",
                                        "UctoProdejeZasob"};
// The position plus one is the book type, 1 to 17.
const char* const kBookWords[17] = {
    "VyslHlavKniha",       "VyslStred",      "VyslStredVyk",        "VyslVykon",           "VyslZakaz",
    "VyslStroj",           "VyslPozem",      "VyslStredStroj",      "VyslStredVykonStroj", "VyslStredZakaz",
    "VyslStredVykonZakaz", "VyslStredPozem", "VyslStredPozemVykon", "VyslZavod",           "VyslOJ2",
    "VyslSkStred",         "VyslKomplKlic"};
// The position plus one is the special action's type, except for the last word, which becomes 30
// because 29 belongs to the OdeslatZpravu key.
const char* const kSpecialWords[29] = {"StavZasobDoplnitKodZeme",
                                       "RadkyHlavickyZasob",
                                       "Prevod_BaPo_RocniNaMesicni",
                                       "Prevod_BaPo_MesicniNaRocni",
                                       "KontrolaPrevMustku",
                                       "DoplneniUdajuSaldokonta",
                                       "GenerujFormulare",
                                       "Robot_VypocetFaktury",
                                       "Cash_Trideni_Mesicni_Zkraceny",
                                       "Cash_Trideni_Mesicni_Uplny",
                                       "Cash_Vypis_Mesicni_Zkraceny",
                                       "Cash_Vypis_Mesicni_Uplny",
                                       "Cash_Trideni_ZaObdob_Zkraceny",
                                       "Cash_Trideni_ZaObdob_Uplny",
                                       "Cash_Vypis_ZaObdob_Zkraceny",
                                       "Cash_Vypis_ZaObdob_Uplny",
                                       "Cash_Trideni_Rocni_Zkraceny",
                                       "Cash_Trideni_Rocni_Uplny",
                                       "Cash_Vypis_Rocni_Zkraceny",
                                       "Cash_Vypis_Rocni_Uplny",
                                       "OpravIcoCenaPohybuZasob",
                                       "OpravIco_Fakt",
                                       "OpravIco_Dodl",
                                       "OpravIco_Prod",
                                       "OpravIco_Obje",
                                       "OpravIco_Objv",
                                       "OpravIco_Nabi",
                                       "OpravIco_Kalk",
                                       "CekejNaUkonceni"};

// Value words of all keys share one range of codes: 1-4 code pages, 5-6 export kinds, 7-8 on and
// off, 12-24 and 42-71 file types, 25-41 books, 72-100 special actions. ApplyActionKey tests the
// same bounds, so a change here needs the same change there. Several words may share a code, as
// Zapnuto and Ano do.
const TWordTable& ValueTable() {
  static const TWordTable t = [] {
    TWordTable m;
    const struct {
      const char* word;
      uint8_t code;
    } fixed[] = {{"ASC", 1},       {"KAM", 2},        {"LAT", 3},        {"WIN", 4},    {"Normal", 5},  {"Special", 6},
                 {"1", 7},         {"Zapnuto", 7},    {"Ano", 7},        {"0", 8},      {"Vypnuto", 8}, {"Ne", 8},
                 {"ExportSQL", 9}, {"ExportDBF", 10}, {"ImportDBF", 11}, {"Konec", 101}};
    for (const auto& f : fixed) m[Upper(f.word)] = f.code;
    // The file types fill two separate ranges because 25-41 are taken by the books: HlavniKniha,
    // at index 12, gets 24, and Plan, at index 13, gets 42.
    for (int i = 0; i < 43; ++i) m[Upper(kFileTypeWords[i])] = uint8_t(i < 13 ? 12 + i : 42 + (i - 13));
    for (int i = 0; i < 17; ++i) m[Upper(kBookWords[i])] = uint8_t(25 + i);
    for (int i = 0; i < 29; ++i) m[Upper(kSpecialWords[i])] = uint8_t(72 + i);
    return m;
  }();
  return t;
}

// Both the stored words and the searched one go through Upper, so matching ignores the case of
// unaccented letters.
uint8_t Lookup(const TWordTable& t, std::string_view word) {
  const auto it = t.find(Upper(word));
  return it == t.end() ? 0 : it->second;
}

// Points at a TActionRun on the stack of ProcessActionFile and is null when no file is being
// processed. A nested run puts its own address here and restores the outer one when it ends.
TActionRun* g_run = nullptr;
// One protocol serves all runs, and it may stay open between them when the action repeats. It has
// to be set and cleared together with protocolOpen in BatchActions().
std::unique_ptr<platform::TFileOutStream> g_protocol;

std::string NowStamp() {
  return "<" + common::DateToText("dd-mm-rrrr", common::WorkingDate()) + "> <" +
         common::TimeToText("hh:mm:ss", common::CurrentTime()) + ">";
}

// Turns 3725 seconds into 01:02:05 and a negative time into 00:00:00. Hours are not wrapped at 24;
// even the largest int32_t gives six digits of hours, which still fit the buffer.
std::string Duration(int32_t seconds) {
  if (seconds < 0) seconds = 0;
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return b;
}

// A piece of one byte gives 80 bytes, exactly the length WriteProtocolLine lets through.
std::string Rule(std::string_view piece) {
  std::string r;
  for (int i = 0; i < 80; ++i) r += piece;
  return r;
}

std::string AsciiText(std::string_view kam) { return common::ConvertToCodePage(common::cpAscii, kam); }

// Returns false so that a caller can report and leave in one statement. The run is not needed
// here, since WriteProtocolLine takes the file and line number from g_run.
bool Fail(TActionRun&, std::string_view text) {
  WriteProtocolLine(true, text);
  BatchActions().batchErrorCode = kBatchBadLine;
  return false;
}

// Accepts digits only, so a sign or a decimal point is refused. The limit of nine digits keeps
// std::stoi within int, as 999999999 is below 2147483647. On failure the caller's value is left
// untouched.
bool ParseWhole(std::string_view text, int& value) {
  const std::string t = common::TrimText(text);
  if (t.empty() || t.size() > 9) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  value = std::stoi(t);
  return true;
}

// The folder of a key: a full path without its trailing backslash.
std::string FolderValue(std::string_view value) {
  // The loop below stops at one character, so a path that is just a backslash is kept.
  std::string f = shell::ExpandPath(common::TrimText(value));
  while (f.size() > 1 && (f.back() == '\\' || f.back() == '/')) f.pop_back();
  return f;
}

// Handles one "key and value" line held in r.line. The key picks the field, and the value is
// either a word from ValueTable or free text and numbers, each with its own switch. A refused line
// has already been reported when false is returned, and the caller then stops reading the file.
bool ApplyActionKey(TActionRun& r) {
  std::string key, value;
  common::SplitKeyValue(r.line, key, value);
  key = common::TrimText(key);
  value = common::TrimText(value);
  r.keyCode = Lookup(KeyTable(), key);
  if (r.keyCode == akNone) return Fail(r, std::string("Neznámý identifikátor : <"_kam) + key + ">");
  // A key or value longer than the fields hold is refused, never cut.
  if (key.size() > 30 || value.size() > 80) return Fail(r, std::string("Neznámý parametr : <"_kam) + value + ">");
  r.key = key;
  r.value = value;
  r.valueCode = Lookup(ValueTable(), value);
  TBatchActionState& b = BatchActions();
  // Null until BeginActionSection has met a DBF section, hence the tests below: without the
  // parameters the file name, folder and range keys are accepted but store nothing.
  exchange::TBatchDbfParams* dbf = exchange::DbfExchange().BatchDbfParams;
  const uint8_t v = r.valueCode;
  // These eight keys take their value only from ValueTable; a word that is not there is refused
  // further down.
  const bool needsWord = r.keyCode == akKodProtokolu || r.keyCode == akZobrazeniProtokolu ||
                         r.keyCode == akGKodSouboru || r.keyCode == akKodSouboru || r.keyCode == akGTypExportu ||
                         r.keyCode == akTypSouboru || r.keyCode == akTypAkce || r.keyCode == akTypKnihy;
  if (v != 0) {
    if (!needsWord) return Fail(r, std::string("Neznámá hodnota : <"_kam) + value + ">");
    switch (r.keyCode) {
      case akKodProtokolu:
        // The words' codes are one above the enum's values: KAM has code 2 and becomes
        // TCodePage(1). A known word of another kind leaves the code page as it was.
        if (v >= 1 && v <= 4) r.protocolCodePage = common::TCodePage(v - 1);
        break;
      case akZobrazeniProtokolu: r.showProtocol = v == 7; break;
      case akGKodSouboru:
      case akKodSouboru:
        if (v >= 1 && v <= 4) exchange::ExchangeCodePage() = common::TCodePage(v - 1);
        break;
      case akGTypExportu:
        // The special export takes its code page from the global settings and so replaces one set
        // by an earlier GKodSouboru or KodSouboru line. Such a line placed after this one wins
        // again.
        r.specialExport = v == 6;
        if (r.specialExport) exchange::ExchangeCodePage() = common::TCodePage(shell::GlobalSettings().KodRB_Data);
        break;
      case akTypSouboru:
        // Undoes the two ranges of ValueTable: codes 12-24 give types 1-13 and codes 42-71 give
        // types 14-43. Psc, at index 34, has code 63 and becomes type 35.
        if (v >= 12 && v <= 24) r.fileType = uint8_t(v - 11);
        else if (v >= 42 && v <= 71) r.fileType = uint8_t(v - 28);
        break;
      case akTypAkce:
        // Codes 72-99 give types 1-28. CekejNaUkonceni has code 100 and would become 29, the type
        // used by OdeslatZpravu below, so it is given 30.
        if (v >= 72 && v <= 99) r.specialType = uint8_t(v - 71);
        else if (v == 100) r.specialType = 30;
        break;
      case akTypKnihy:
        if (v >= 25 && v <= 41) r.bookType = uint8_t(v - 24);
        break;
      default: break;
    }
    return true;
  }
  // An empty value also has code 0 and arrives here, which is how an Akce line with nothing after
  // it passes on to the switch.
  if (needsWord || r.keyCode == akKonec) return Fail(r, std::string("Neznámý parametr : <"_kam) + value + ">");
  int n = 0;
  switch (r.keyCode) {
    // Only marks the action as due; ProcessActionFile calls ExecuteAction right after this line
    // has been applied.
    case akAkce: r.actionDue = true; break;
    // Twelve characters are the length of a DOS name: eight, a dot and three.
    case akNazevProtokolu: r.protocolName = Cut(value, 12); break;
    case akAdresarProtokolu: {
      std::string f = FolderValue(value);
      // Stations other than 00 get a protocol folder of their own. FolderValue has removed the
      // trailing backslash, so the suffix extends the last folder's name: C:\PROT at station 03
      // becomes C:\PROT03.
      const std::string station = shell::StartOptions().StationSuffix;
      if (station != "00") f += station;
      r.protocolFolder = Cut(f, 79);
      break;
    }
    case akGPocetSekundCekani:
      if (!ParseWhole(value, n) || n < 1 || n > 3600)
        return Fail(r, std::string("Počet sekund pro opakování akce je mimo rozsah 1..3600 : <"_kam) + value + ">");
      // Kept in the batch state and not in the run, because it is needed after the file has been
      // read: a non-zero value makes ProcessActionFile leave the protocol open.
      b.repeatSeconds = n;
      break;
    case akGAdresar: {
      // One folder goes to three places with different length limits. The copies in BatchActions()
      // and in codelists are still there after the run has ended.
      const std::string f = FolderValue(value);
      r.exchangeFolder = Cut(f, 79);
      b.exchangeFolder = Cut(f, 255);
      codelists::SqlExportFolderSetting = Cut(f, 79);
      break;
    }
    case akGRokObdobi:
    // The key with G and the key without it do the same. The period belongs to the whole program,
    // and ProcessActionFile puts the saved one back at the end of the run.
    case akRokObdobi:
      if (!ParseWhole(value, n) || n < 1990 || n > 2050)
        return Fail(r, std::string("Rok mimo povolený rozsah 1990..2050 : <"_kam) + value + ">");
      common::SetPeriodYear(n, shell::Naming().UcetniObdobi);
      break;
    case akGMesicObdobi:
    case akMesicObdobi:
      if (!ParseWhole(value, n) || n < 1 || n > 12)
        return Fail(r, std::string("Měsíc mimo povolený rozsah 1..12 : <"_kam) + value + ">");
      common::SetPeriodMonth(n, shell::Naming().UcetniObdobi);
      break;
    case akJmenoSouboru:
    // Both names fill the same field, so the later line wins.
    case akJmenoSouboruH:
      if (dbf) dbf->FileName = Cut(value, 12);
      break;
    case akJmenoSouboruR:
      if (dbf) dbf->LinesFileName = Cut(value, 12);
      break;
    case akJmenoSouboruT:
      if (dbf) dbf->TextLinesFileName = Cut(value, 12);
      break;
    case akAdresarSouboru:
      if (dbf) dbf->Folder = Cut(FolderValue(value), 255);
      break;
    case akHodnotaOd:
      if (dbf) dbf->From = Cut(value, 16);
      break;
    case akHodnotaDo:
      if (dbf) dbf->To = Cut(value, 16);
      break;
    case akPrikaz:
      WriteProtocolLine(false, value);
      // The command is collected only after a System section has opened the batch; elsewhere it is
      // just written to the protocol.
      if (r.batchOpen) r.batchLines.push_back(value);
      break;
    case akOdeslatZpravu:
      r.message = Cut(value, 80);
      // A message needs no TypAkce line, since this key selects the special action itself. A
      // TypAkce line after it would replace the type.
      r.specialType = 29;
      break;
    default: break;
  }
  return true;
}

// Admits a new section only when the previous one has run its action. After one section with its
// action done both counters are 1; with the action missing they are 1 and 0, and the file is
// refused. Each section admitted here counts, Protokol and GlobalniNastaveni included.
bool BeginActionSection(TActionRun& r, uint8_t section) {
  if (r.sectionsBegun != r.actionsExecuted) {
    WriteProtocolLine(true, "Chybí příkaz : <Akce>, pro ukončení sekce."_kam);
    BatchActions().batchErrorCode = kBatchBadLine;
    return false;
  }
  ++r.sectionsBegun;
  r.section = section;
  if (section == asExportDbf || section == asImportDbf) {
    exchange::TDbfExchangeState& d = exchange::DbfExchange();
    // Owned by the exchange state and released by FreeBatchDbfParams. A second DBF section reuses
    // parameters that are still there, so their earlier values remain until a key replaces them.
    if (d.BatchDbfParams == nullptr) d.BatchDbfParams = new exchange::TBatchDbfParams();
  } else if (section == asSystem) {
    WriteProtocolLine(false, "");
    WriteProtocolLine(false, std::to_string(r.actionsExecuted) + std::string(". Příkazy systému"_kam) + " ===");
    WriteProtocolLine(false, Rule("─"_kam));
    // Without the clearing, commands from an earlier System section would stay in the list ahead
    // of the new ones.
    r.batchLines.clear();
    r.batchOpen = true;
  }
  return true;
}

// Deleting null does nothing, so this may be called when no DBF section was met. The pointer has
// to be nulled, because BeginActionSection creates new parameters only when it is null.
void FreeBatchDbfParams() {
  exchange::TDbfExchangeState& d = exchange::DbfExchange();
  delete d.BatchDbfParams;
  d.BatchDbfParams = nullptr;
}

void ConsoleLine(uint8_t colour, std::string_view text) {
  // The empty write that follows makes 7 the last colour used on the console.
  shell::PlainWriteLn(colour, text);
  shell::PlainWrite(7, "");
}

}  // namespace

TBatchActionState& BatchActions() {
  static TBatchActionState s;
  return s;
}

// Drops the protocol without the closing lines that CloseActionProtocol writes. Stream and state
// are reset together, so that neither claims an open protocol without the other.
void ResetBatchActions() {
  g_protocol.reset();
  BatchActions() = TBatchActionState{};
  FreeBatchDbfParams();
}

// The pointer is valid only while ProcessActionFile is running, since the run lives on its stack.
TActionRun* CurrentActionRun() { return g_run; }

std::string ProtocolRule(std::string_view piece) { return Rule(piece); }
std::string ProtocolDuration(int32_t seconds) { return Duration(seconds); }

// An error is first shown to the user, on the console in a command-line run and in a box in a menu
// run, and then every line goes to the protocol. While no protocol is open, an ordinary line
// leaves no trace and an error is only shown. Text beyond 80 bytes is cut in both places.
void WriteProtocolLine(bool isError, std::string_view text) {
  const std::string t = Cut(std::string(text), 80);
  TActionRun* r = g_run;
  if (isError && r != nullptr) {
    if (r->mode == 1) {
      shell::PlainWriteLn(10, "Soubor = " + r->path);
      // The number is still 0 when the file could not be opened, and then no line is named.
      if (r->lineNumber > 0) shell::PlainWriteLn(10, std::string("Řádek  = "_kam) + std::to_string(r->lineNumber));
      shell::PlainWriteLn(10, "Chyba  = " + AsciiText(t));
      shell::PlainWrite(7, "");
    } else {
      const fs::path p(platform::NativeFileName(r->path));
      WarningHook(BoxedLineHook("Akce") + std::string("Soubor  : \x01"_kam) + p.filename().string() + "\x01~" +
                  std::string("Adresář : \x01"_kam) + p.parent_path().string() + "\x01~" +
                  std::string("Řádek   : \x02"_kam) + std::to_string(r->lineNumber) + "\x02~" +
                  std::string("Chyba   : \x02"_kam) + t + "\x02");
    }
  }
  // A stream in a failed state is passed over, so a protocol that cannot be written does not stop
  // the actions.
  if (g_protocol && *g_protocol) {
    *g_protocol << common::ConvertToCodePage(BatchActions().protocolCodePage, t) << ' ' << (isError ? "[!]" : "")
                << "\r\n";
    // Flushing after each line keeps the protocol complete up to the last step if the program ends
    // in the middle of an action.
    g_protocol->flush();
  }
}

// The stamp takes 23 bytes and the line is cut at 80, so the text before it may have up to 57
// bytes for the stamp to stay whole.
void WriteProtocolStamp(std::string_view text) { WriteProtocolLine(false, std::string(text) + NowStamp()); }

// May be called repeatedly, because an open protocol is kept and written on. The name, folder and
// code page are those set by the lines read so far; later keys do not move a protocol that is
// already open. On failure the reason is left in batchErrorCode.
bool OpenActionProtocol(TActionRun& r) {
  TBatchActionState& b = BatchActions();
  if (b.protocolOpen) return true;
  std::string folder = r.protocolFolder.empty() ? std::string() : Cut(shell::ExpandPath(r.protocolFolder), 80);
  if (!folder.empty() && !shell::CreateDirectoryPath(folder)) {
    b.batchErrorCode = kBatchProtocolFolder;
    return false;
  }
  // With no folder the bare name is used, so the file is created in the current directory.
  const std::string dos = (folder.empty() ? std::string() : folder + "\\") + r.protocolName;
  g_protocol = std::make_unique<platform::TFileOutStream>(dos);
  if (!*g_protocol) {
    // The failed stream is dropped, so that a non-null g_protocol means a protocol that was really
    // opened.
    g_protocol.reset();
    b.batchErrorCode = kBatchProtocolFile;
    return false;
  }
  b.protocolOpen = true;
  b.protocolPath = platform::NativeFileName(dos);
  b.lastProtocolPath = b.protocolPath;
  // Has to be set before the first line is written below, since WriteProtocolLine converts with
  // it. KodProtokolu takes effect only in a command-line run.
  b.protocolCodePage = r.mode == 1 ? r.protocolCodePage : common::cpKamenicky;
  WriteProtocolLine(false, "* " + r.title);
  WriteProtocolLine(false, Rule("═"_kam));
  b.protocolStart = common::CurrentTime();
  return true;
}

void CloseActionProtocol() {
  TBatchActionState& b = BatchActions();
  if (!b.protocolOpen) return;
  WriteProtocolLine(false, "");
  // A repeated run keeps its protocol open past its run: the time counts
  // from the opening, across midnight too.
  int32_t elapsed = common::CurrentTime() - b.protocolStart;
  // A start at 86000 seconds and an end at 100 give -85900; adding a day makes 500 seconds,
  // written as 00:08:20.
  if (elapsed < 0) elapsed += 24 * 3600;
  // The total has to be written before the stream is released on the next line.
  WriteProtocolLine(false, std::string("*** Celková doba trvání : "_kam) + Duration(elapsed) + " ***");
  g_protocol.reset();
  b.protocolOpen = false;
}

namespace {

// A read of the action file failed: in a command-line run the error lines
// name the file, its folder and the error, and the result code is 5; a menu
// run shows the file-error box and keeps the error's number as the code.
void CheckActionFileRead(const TActionRun& r, int error) {
  if (error == 0) error = 29;  // a read fault the system did not name
  const fs::path p(platform::NativeFileName(r.path));
  if (r.mode == 1) {
    // Each part is a separate error line, and each is also copied to the protocol if one is open.
    WriteProtocolLine(true, std::string("Soubor  : ") + p.filename().string());
    WriteProtocolLine(true, std::string("Adresář : "_kam) + p.parent_path().string());
    WriteProtocolLine(
        true, std::string("Chyba   : ") + std::to_string(error) + " " + AsciiText(recfile::DosErrorText(error)));
    BatchActions().batchErrorCode = kBatchReadError;
  } else {
    exchange::ReportFileError("Formulář"_kam, r.path, error);
    BatchActions().batchErrorCode = error;
  }
}

}  // namespace

// Mode 1 is a command-line run and mode 0 a menu run. The result is true only when the file was
// read up to its end mark, its Konec section or its last line with no line refused and no read
// fault. There is no early return, so the clean-up at the bottom is reached after a failure too.
bool ProcessActionFile(std::string_view path, int mode) {
  TActionRun r;
  // An action may process another file, so the outer run is remembered and put back at the end.
  TActionRun* outer = g_run;
  g_run = &r;
  r.mode = mode;
  TBatchActionState& b = BatchActions();
  if (mode == 1) ConsoleLine(2, std::string("Zacátek zpracování : "_kam) + NowStamp());
  r.savedPeriod = shell::Naming().UcetniObdobi;
  r.savedCodePage = exchange::ExchangeCodePage();
  // Each file starts with Kamenicky, whatever the caller had set; the keys may change it from
  // there.
  exchange::ExchangeCodePage() = common::cpKamenicky;
  std::string p = Cut(std::string(path), 79);
  // Only a bare name is looked for in the forms folder. A name with a slash, backslash or colon is
  // taken as given.
  if (p.find_first_of("\\/:") == std::string::npos) p = shell::GetFormsFolder() + p;
  r.path = p;
  // The protocol's name: the file's name with ".L" and the second and third
  // characters of its extension; the list folder in a menu run.
  {
    const std::string name = fs::path(platform::NativeFileName(p)).filename().string();
    const size_t dot = name.find_last_of('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // DENNI.AKC gives DENNI.LKC, while an extension of one character or none gives just DENNI.L. A
    // NazevProtokolu line may replace this name later.
    r.protocolName = Cut(stem + ".L" + (ext.size() > 1 ? ext.substr(1, 2) : std::string()), 12);
    if (mode == 0) {
      std::string list = shell::GetListFolder();
      while (!list.empty() && (list.back() == '\\' || list.back() == '/')) list.pop_back();
      r.protocolFolder = list;
    }
  }
  // Binary mode leaves the carriage returns in the lines, so they are removed below by hand.
  std::ifstream in(platform::NativeFileName(p), std::ios::binary);
  bool ended = false;
  if (!in) {
    const int error = 2;
    WriteProtocolLine(true, "[" + std::to_string(error) + "] - " + AsciiText(recfile::DosErrorText(error)));
    b.batchErrorCode = kBatchFileNotOpened;
  } else {
    std::string line;
    // The first line is the title of the file and is never read as a section or a key, even if it
    // looks like one.
    if (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      r.title = Cut(line, 80);
    }
    r.lineNumber = 1;
    bool failed = false;
    while (!failed && !ended && std::getline(in, line)) {
      ++r.lineNumber;
      line = Cut(line, 255);
      const size_t comment = line.find(';');
      // A semicolon starts a comment anywhere in the line, so a value cannot contain one.
      if (comment != std::string::npos) line.resize(comment);
      // Bytes up to 32 are trimmed at both ends, which also takes the carriage return. The casts
      // to uint8_t keep accented letters above 127 from counting as negative and being trimmed
      // away.
      std::string t = line;
      while (!t.empty() && uint8_t(t.back()) <= 32) t.pop_back();
      size_t lead = 0;
      while (lead < t.size() && uint8_t(t[lead]) <= 32) ++lead;
      t.erase(0, lead);
      if (t.empty()) continue;
      r.line = t;
      if (t[0] == '!') {
        ended = true;
      } else if (t[0] == '[') {
        // The name ends at the first dot, so a header may carry a suffix: [Import_DBF.2] is read
        // as IMPORT_DBF. Without a dot it ends at the bracket, and without either it runs to the
        // end of the line.
        size_t end = t.find('.');
        if (end == std::string::npos) end = t.find(']');
        const std::string name = Cut(Upper(t.substr(1, end == std::string::npos ? std::string::npos : end - 1)), 30);
        // Such a section does not reach BeginActionSection, so it is not counted and needs no
        // action of its own.
        if (!name.empty() && name[0] == '_') {
          // A section passed over whole: its lines apply to nothing.
          r.section = asNone;
          continue;
        }
        const uint8_t code = Lookup(SectionTable(), name);
        if (code == 0) {
          Fail(r, std::string("Neznámý identifikátor : ["_kam) + name + "]");
          failed = true;
        } else if (code == asEnd) {
          ended = true;
        } else if (!BeginActionSection(r, code)) {
          failed = true;
        }
      } else if (r.section != asNone) {
        // ExecuteAction is called after each applied line and not only after Akce. It is not
        // reached when the key was refused. Lines outside a section are ignored.
        if (!ApplyActionKey(r) || !ExecuteAction(r)) failed = true;
      }
    }
    // Running out of lines is a proper end too; the end mark and Konec are optional.
    if (!failed) ended = true;
    // Reaching the end of the file sets only the eof and fail bits, so the bad bit tells a real
    // read fault from a normal end. It withdraws the success set just above.
    if (in.bad()) {
      ended = false;
      CheckActionFileRead(r, int(platform::DosErrorFromErrno(errno)));
    }
  }
  // These lines need g_run and the protocol, so they come before both are let go.
  if (ended) {
    r.result = true;
    WriteProtocolLine(false, "");
    WriteProtocolStamp(std::string("Konec zpracování souboru   : "_kam));
    WriteProtocolLine(false, Rule("="));
    WriteProtocolLine(false, "");
    if (mode == 1) ConsoleLine(2, std::string("Konec zpracování   : "_kam) + NowStamp());
  }
  // The period and the code page are program-wide, so they are restored after a failed run as
  // well.
  shell::Naming().UcetniObdobi = r.savedPeriod;
  exchange::ExchangeCodePage() = r.savedCodePage;
  FreeBatchDbfParams();
  // A repeated action leaves its protocol open, and the next pass goes on writing to the same
  // file.
  if (b.protocolOpen && b.repeatSeconds == 0) {
    CloseActionProtocol();
    if (mode == 0 && r.showProtocol) b.viewProtocol = true;
  }
  // Comes last, because messages above still look up the run here, and r ceases to exist on
  // return.
  g_run = outer;
  return r.result;
}

// Takes the type as ApplyActionKey stores it, starting from 1: type 14 comes from the word Plan
// and reads title 13 counted from 0. Anything outside 1-43, such as 0 for a type not yet set,
// gives question marks.
std::string ActionFileTypeTitle(uint8_t type) {
  static constexpr std::string_view kTitles[43] = {"Přijaté faktury"_kam,
                                                   "Vystavené faktury"_kam,
                                                   "Vystavené faktury - archív"_kam,
                                                   "Bankovní doklady"_kam,
                                                   "Prodejky"_kam,
                                                   "Dodací listy"_kam,
                                                   "Přijaté objednávky"_kam,
                                                   "Vystavené objednávky"_kam,
                                                   "Stav zásob"_kam,
                                                   "Pohyb zásob"_kam,
                                                   "Oprava zásob"_kam,
                                                   "Roční hlavní kniha"_kam,
                                                   "Hlavní kniha"_kam,
                                                   "Plán"_kam,
                                                   "Účtová osnova"_kam,
                                                   "Účtové skupiny"_kam,
                                                   "Množiny účtů"_kam,
                                                   "Údaje o uživateli programu"_kam,
                                                   "Účetní spojovací soubor - měsíční"_kam,
                                                   "Účetní spojovací soubor - roční"_kam,
                                                   "Saldokonto - měsíční"_kam,
                                                   "MikroSaldo"_kam,
                                                   "Odběratelé"_kam,
                                                   "Dodavatelé"_kam,
                                                   "Závody"_kam,
                                                   "Střediska"_kam,
                                                   "Výkony"_kam,
                                                   "Stroje"_kam,
                                                   "Pozemky"_kam,
                                                   "Zakázky"_kam,
                                                   "OJ2"_kam,
                                                   "Pracovníci"_kam,
                                                   "Objednávky"_kam,
                                                   "Ceník fakturace"_kam,
                                                   "PSČ"_kam,
                                                   "Konstantní symboly"_kam,
                                                   "Sklady"_kam,
                                                   "Materiálové skupiny"_kam,
                                                   "Měrné jednotky"_kam,
                                                   "Druhy pohybu"_kam,
                                                   "Druhy skladových položek"_kam,
                                                   "Zaúčtování pohybu zásob"_kam,
                                                   "Zaúčtování prodeje zásob"_kam};
  return type >= 1 && type <= 43 ? std::string(kTitles[type - 1]) : std::string("???");
}

// The numbers are those stored by ApplyActionKey for TypAkce, with 29 set by OdeslatZpravu and 30
// by CekejNaUkonceni.
std::string SpecialActionTitle(uint8_t type) {
  switch (type) {
    case 1: return std::string("Doplnění kódu země z čísla země"_kam);
    case 2: return std::string("Datum pohybu zásob z hlavičky do řádku dokladu"_kam);
    case 3: return std::string("Převod souborů: [roční -> měsíční]"_kam);
    case 4: return std::string("Převod souborů: [měsíční -> roční]"_kam);
    case 5: return std::string("Kontrola převodového můsku účetnictví"_kam);
    case 6: return std::string("Doplnění údajů saldokonta z knihy faktur"_kam);
    case 8: return std::string("Robot : testování práce programu"_kam);
    case 21: return std::string("Doplnění IČ do řádků pohybu zásob"_kam);
    case 22: return std::string("Doplnění IČ do řádků faktury"_kam);
    case 23: return std::string("Doplnění IČ do řádků dodacího listu"_kam);
    case 24: return std::string("Doplnění IČ do řádků prodejky"_kam);
    case 25: return std::string("Doplnění IČ do řádků objednávky přijaté"_kam);
    case 26: return std::string("Doplnění IČ do řádků objednávky vystavené"_kam);
    case 27: return std::string("Doplnění IČ do řádků nabídky"_kam);
    case 28: return std::string("Doplnění IČ do řádků kalkulace"_kam);
    case 29: return std::string("Odeslat všem zprávu"_kam);
    case 30: return std::string("Čekej, dokud ostatní stanice neskončí"_kam);
    // The twelve Cash_ words have types 9 to 20 and share one title.
    default: return type >= 9 && type <= 20 ? std::string("Peněžní tok"_kam) : std::string("???");
  }
}

}  // namespace orb::service
