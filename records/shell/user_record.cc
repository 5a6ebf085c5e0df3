/*
 * Holds the user record in memory, moves it to and from its file, and turns it into DBF fields and
 * dialog values. Loading and saving work on the single record behind UserRecord(), with a byte sum
 * renewed at each save and tested at each load; a failure ends the program with 605 instead of
 * being returned. The dialog takes a copy, and storing it changes the record, the global register
 * and the register texts in memory. The DBF field list is built only from its arguments.
 */
#include "records/shell/user_record.h"

#include <cstring>

#include "platform/file.h"
#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/error_texts.h"
#include "records/shell/file_names.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/plain_console.h"
#include "records/shell/services.h"

namespace orb::shell {

using platform::TDosError;

// Built zeroed at the first call, so it can be used at any time; before a load its texts are empty
// and its numbers 0. Every caller gets the same object, so a reference kept across a load or reset
// sees the new contents.
TUserRecord& UserRecord() {
  static TUserRecord r{};
  return r;
}

// Clears in place. Zero bytes add up to 0, so a freshly reset record already agrees with its
// ByteSum of 0.
void ResetUserRecord() { std::memset(static_cast<void*>(&UserRecord()), 0, sizeof(TUserRecord)); }

THook<void()> UserRecordSavedHook([] {}, TStandIn{"UserRecordSavedHook", "exchange"});
THook<void()> ExportUserRecordDbfHook([] { LogStandIn("Export identifikace firmy do UZIVATEL.DBF"_kam); },
                                      TStandIn{"ExportUserRecordDbfHook", "exchange"});
THook<void()> SaveUserRecordDbfHook([] {}, TStandIn{"SaveUserRecordDbfHook", "servicetools"});

bool CheckUserFileIntegrity(std::string_view fileName, const TUserRecord& rec) {
  // Only the first 508 bytes are summed; the last four hold the sum itself and must stay outside
  // it.
  return CheckRecordFileIntegrity(fileName, &rec, kUserDataSize, rec.ByteSum.Get());
}

namespace {

// The plain-screen message of a user file that cannot be opened.
[[noreturn]] void UserFileNotOpened(const std::string& name, TDosError err) {
  PlainLineEnd();
  PlainWrite(pcLightCyan, "Soubor [");
  PlainWrite(pcYellow, platform::ShownPath(name));
  PlainWrite(pcLightCyan, "] nelze otevrít."_kam);
  PlainLineEnd();
  PlainWrite(pcLightRed, "Chyba [" + std::to_string(err) + "] : " + recfile::DosErrorText(err));
  PlainLineEnd();
  PlainLineEnd();
  PlainWrite(pcLightGrey, "Stisknete jakoukoliv klavesu ...\a");
  PlainReadKey();
  // Halt must not come back: the function is marked noreturn, and LoadUserRecord would otherwise
  // go on to test a record that was never read.
  Halt(605);
}

}  // namespace

void LoadUserRecord() {
  TUserRecord& r = UserRecord();
  const std::string name = GetFileName(7);
  TDosError openError = platform::deNone;
  // An open refused for access clears the attributes and is tried once
  // more; a file that still cannot be opened ends with 605 like any other
  // unreadable user file.
  TRecordReadResult res = ReadSettingsRecord(name, &r, sizeof r, openError, true);
  // Only this case still needs a message here; for rrFailed the file-error box has already been
  // shown. The byte sum is tested last because it needs a completely read record, so a normal
  // return means a record that passed.
  if (res == rrNotOpened) UserFileNotOpened(name, openError);
  if (res == rrFailed) Halt(605);
  if (!CheckUserFileIntegrity(name, r)) Halt(605);
}

void SaveUserRecord() {
  TUserRecord& r = UserRecord();
  // Has to follow the last change of a field, or the next load would end with 605. Reserved bytes
  // count too. The largest possible sum is 508 * 255 = 129540, too big for 16 bits but well within
  // 32.
  r.ByteSum = RecordByteSum(&r, kUserDataSize);
  if (!WriteSettingsRecord(GetFileName(7), &r, sizeof r)) Halt(605);
  // Reached only after a successful write, so a mirror never follows a record that was not stored.
  UserRecordSavedHook();
}

// The order of the calls is the order of the DBF columns. Both structures share eleven fields; the
// extended one has 24 in all, the full one 18. The period and the register texts are used only for
// the extended one.
std::vector<TUserDbfField> UserDbfFields(bool extended, const TUserRecord& rec, std::string_view period,
                                         const TFirmRegisterTexts& t) {
  std::vector<TUserDbfField> f;
  // The width is only noted, the value is not cut to it. The name is kept as a pointer, so it has
  // to be a literal or other text that outlives the list.
  auto text = [&](const char* n, uint8_t w, std::string_view v) { f.push_back({n, 'C', w, std::string(v)}); };
  auto number = [&](const char* n, uint8_t w, long v) { f.push_back({n, 'N', w, std::to_string(v)}); };
  text("ICODODAV", 8, rec.Ico.view());
  text("DICDODAV", 16, rec.Dic.view());
  text("NAZDODA1", 30, rec.Nazev1.view());
  text("NAZDODA2", 30, rec.Nazev2.view());
  text("NAZDODA3", 30, rec.Adresa.view());
  text("OBECDODA", 20, rec.Obec.view());
  text("PSCDODAV", 5, rec.Psc.view());
  text("TELUZIV", 15, rec.Telefon.view());
  text("FAXUZIV", 15, rec.Fax.view());
  if (!extended) number("TYPUZIV", 3, rec.TypUzivatele);
  number("CISINST", 3, rec.CisloInstalace);
  text("NAZEVSTAN", 30, rec.NazevStanice.view());
  if (extended) {
    // The period as month, hyphen and four-digit year (RR below 50: 20RR).
    std::string mm = std::string(period.substr(0, 2));
    // The character at index 2 is a separator and is skipped. "03/24" gives month "03", rr 24 and
    // year 2024, so AKT_OBDOBI is "03-2024"; rr 50 gives 1950. A period shorter than five
    // characters counts as rr 0, the year 2000.
    int rr = period.size() >= 5 ? (period[3] - '0') * 10 + (period[4] - '0') : 0;
    int year = rr < 50 ? 2000 + rr : 1900 + rr;
    text("AKT_OBDOBI", 7, mm + "-" + std::to_string(year));
    // The number loses the leading zero: "03" becomes 3. An empty month gives 0.
    number("AKT_MESIC", 2, std::atoi(mm.c_str()));
    number("AKT_ROK", 4, year);
    text("MISTO", 50, t.Misto);
    text("SPIS", 50, t.Spis);
    text("EMAIL", 40, t.EMail);
    text("WWW", 40, t.WWW);
    static const char* kPole[3] = {"TXTPOLE1", "TXTPOLE2", "TXTPOLE3"};
    static const char* kData[3] = {"TXTDATA1", "TXTDATA2", "TXTDATA3"};
    // Label and data alternate: TXTPOLE1, TXTDATA1, TXTPOLE2 and so on.
    for (int i = 0; i < 3; ++i) {
      text(kPole[i], 20, t.TxtPole[i]);
      text(kData[i], 35, t.TxtData[i]);
    }
  } else {
    text("UZIVDAXO", 11, rec.UzivDaxo.view());
    // Five places hold the largest 16-bit value, 65535.
    number("IDOKRESU", 5, rec.IdOkresu.Get());
    number("IDPODNIKU", 5, rec.IdPodniku.Get());
    text("POZNAMKA", 40, rec.Poznamka.view());
    text("CINNOST", 40, rec.Cinnost.view());
    text("VZKAZ", 40, rec.Vzkaz.view());
  }
  return f;
}

// Returns copies, so edits reach the record only through StoreIdentitySettings. The user type,
// UzivDaxo, Vzkaz and the tax-records flag are not part of the settings and keep their values when
// these are stored.
TIdentitySettings ReadIdentitySettings() {
  const TUserRecord& r = UserRecord();
  TIdentitySettings s;
  s.Ico = r.Ico.str();
  s.Dic = r.Dic.str();
  s.Nazev1 = r.Nazev1.str();
  s.Nazev2 = r.Nazev2.str();
  s.Adresa = r.Adresa.str();
  s.Obec = r.Obec.str();
  s.Psc = r.Psc.str();
  s.Telefon = r.Telefon.str();
  s.Fax = r.Fax.str();
  s.NazevStanice = r.NazevStanice.str();
  s.CisloInstalace = r.CisloInstalace;
  s.IdOkresu = r.IdOkresu.Get();
  s.IdPodniku = r.IdPodniku.Get();
  s.Poznamka = r.Poznamka.str();
  s.Cinnost = r.Cinnost.str();
  // Taken from the texts in memory; the global register is not read again.
  s.Register = GlobalSettings().Firm;
  return s;
}

void StoreIdentitySettings(const TIdentitySettings& s) {
  TUserRecord& r = UserRecord();
  r.Ico = s.Ico;
  r.Dic = s.Dic;
  r.Nazev1 = s.Nazev1;
  r.Nazev2 = s.Nazev2;
  r.Adresa = s.Adresa;
  r.Obec = s.Obec;
  r.Psc = s.Psc;
  r.Telefon = s.Telefon;
  r.Fax = s.Fax;
  r.NazevStanice = s.NazevStanice;
  r.CisloInstalace = s.CisloInstalace;
  r.IdOkresu = s.IdOkresu;
  r.IdPodniku = s.IdPodniku;
  r.Poznamka = s.Poznamka;
  r.Cinnost = s.Cinnost;
  // Comes after the last record field is set, so that the save covers all of them.
  SaveInstallationFiles();
  const TFirmRegisterTexts& t = s.Register;
  // An emptied text is passed on as well, so clearing a field in the dialog replaces the old
  // value. A text shorter than the limit passes whole.
  auto put = [](std::string_view section, std::string_view key, const std::string& v, size_t n) {
    WriteGlobalRegisterValueHook(section, key, v.substr(0, n));
  };
  put("Registrace", "Misto", t.Misto, 50);
  put("Registrace", "Spis", t.Spis, 50);
  put("Firma", "EMail", t.EMail, 40);
  put("Firma", "WWW", t.WWW, 40);
  static const char* kPole[3] = {"TxtPole1", "TxtPole2", "TxtPole3"};
  static const char* kData[3] = {"TxtData1", "TxtData2", "TxtData3"};
  for (int i = 0; i < 3; ++i) {
    put("Firma", kPole[i], t.TxtPole[i], 20);
    put("Firma", kData[i], t.TxtData[i], 35);
  }
  // The same limits as above, so that the next ReadIdentitySettings returns exactly what was sent
  // to the register. They also equal the widths in UserDbfFields; change all three places
  // together.
  TFirmRegisterTexts& g = GlobalSettings().Firm;
  g.Misto = t.Misto.substr(0, 50);
  g.Spis = t.Spis.substr(0, 50);
  g.EMail = t.EMail.substr(0, 40);
  g.WWW = t.WWW.substr(0, 40);
  for (int i = 0; i < 3; ++i) {
    g.TxtPole[i] = t.TxtPole[i].substr(0, 20);
    g.TxtData[i] = t.TxtData[i].substr(0, 35);
  }
}

}  // namespace orb::shell
