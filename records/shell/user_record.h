// The user record: the identity of the accounting unit (registration and
// tax numbers, name and address, workplace, numbers towards outside program
// families), one 512-byte record in the file of data-file code 7
// ("ORB.$NS", the last two characters replaced by the station number):
// bytes 0..507 the fields, 508..511 the unsigned 32-bit little-endian byte
// sum of them. The sum is tested at every load; a record changed outside the
// program ends the start-up with 605. Reserved bytes are kept as read.
//
// The record is mirrored in UZIVATEL.DBF for outside report tools. The dBASE
// writer belongs to the data-exchange subsystem; until it is built the
// exports go through hooks whose stand-ins write nothing and say so in the
// program log. UserRecordSavedHook is called after every save of the record,
// so the mirror can follow every change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"
#include "base/le.h"
#include "base/pstring.h"

namespace orb::shell {

inline constexpr size_t kUserRecordSize = 512;
inline constexpr size_t kUserDataSize = 508;

#pragma pack(push, 1)
struct TUserRecord {
  uint8_t Reserved0[4];      // 0
  TStr<8> Ico;               // 4    IČ                 ICODODAV
  TStr<16> Dic;              // 13   DIČ                DICDODAV
  TStr<30> Nazev1;           // 30   name, first line   NAZDODA1
  TStr<30> Nazev2;           // 61   name, second line  NAZDODA2
  TStr<30> Adresa;           // 92   street address     NAZDODA3
  TStr<20> Obec;             // 123  town               OBECDODA
  TStr<5> Psc;               // 144  postcode           PSCDODAV
  TStr<15> Telefon;          // 150                     TELUZIV
  TStr<15> Fax;              // 166                     FAXUZIV
  uint8_t TypUzivatele;      // 182  user type number   TYPUZIV
  uint8_t CisloInstalace;    // 183  installation order CISINST
  TStr<30> NazevStanice;     // 184  workplace name     NAZEVSTAN
  TStr<11> UzivDaxo;         // 215  outside user no.   UZIVDAXO
  le16 IdOkresu;             // 227  district           IDOKRESU
  le16 IdPodniku;            // 229  enterprise         IDPODNIKU
  uint8_t Reserved231[10];   // 231
  uint8_t DanovaEvidence;    // 241  the unit keeps tax records
  uint8_t Reserved242[105];  // 242
  TStr<40> Poznamka;         // 347  note               POZNAMKA
  TStr<40> Cinnost;          // 388  business activity  CINNOST
  uint8_t Reserved429[10];   // 429
  TStr<40> Vzkaz;            // 439  message text       VZKAZ
  uint8_t Reserved480[28];   // 480
  le32 ByteSum;              // 508  sum of bytes 0..507
};
#pragma pack(pop)
static_assert(sizeof(TUserRecord) == kUserRecordSize);
static_assert(offsetof(TUserRecord, Ico) == 4);
static_assert(offsetof(TUserRecord, Dic) == 13);
static_assert(offsetof(TUserRecord, Nazev1) == 30);
static_assert(offsetof(TUserRecord, Nazev2) == 61);
static_assert(offsetof(TUserRecord, Adresa) == 92);
static_assert(offsetof(TUserRecord, Obec) == 123);
static_assert(offsetof(TUserRecord, Psc) == 144);
static_assert(offsetof(TUserRecord, Telefon) == 150);
static_assert(offsetof(TUserRecord, Fax) == 166);
static_assert(offsetof(TUserRecord, TypUzivatele) == 182);
static_assert(offsetof(TUserRecord, CisloInstalace) == 183);
static_assert(offsetof(TUserRecord, NazevStanice) == 184);
static_assert(offsetof(TUserRecord, UzivDaxo) == 215);
static_assert(offsetof(TUserRecord, IdOkresu) == 227);
static_assert(offsetof(TUserRecord, IdPodniku) == 229);
static_assert(offsetof(TUserRecord, DanovaEvidence) == 241);
static_assert(offsetof(TUserRecord, Poznamka) == 347);
static_assert(offsetof(TUserRecord, Cinnost) == 388);
static_assert(offsetof(TUserRecord, Vzkaz) == 439);
static_assert(offsetof(TUserRecord, ByteSum) == 508);

// The one in-memory copy.
TUserRecord& UserRecord();
void ResetUserRecord();  // zeros

// True when the stored byte sum equals the sum of bytes 0..507; otherwise
// the box "Instalační soubor" / "Soubor <name> je poškozen." (the name cut
// to 67 characters) and false.
bool CheckUserFileIntegrity(std::string_view fileName, const TUserRecord& rec);

// The start-up's read of the user file into UserRecord(). An open refused
// for access clears the read-only attributes and tries once more; a file
// that still cannot be opened gives the plain-screen message, a key and end
// code 605; a read or close error the file-error box and 605; a wrong byte
// sum the integrity box and 605.
void LoadUserRecord();

// Writes the record with a fresh byte sum (opened without truncating,
// created when missing); 605 after the file-error box when it cannot be
// created or written. Then UserRecordSavedHook.
void SaveUserRecord();

// Called after every save of the user record (the UZIVATEL.DBF mirror).
extern THook<void()> UserRecordSavedHook;

// ---- UZIVATEL.DBF ----
// The fields of the two structures, in their order, with their values.
struct TUserDbfField {
  const char* name;
  char type;  // 'C' or 'N'
  uint8_t width;
  std::string value;  // Kamenický text, not yet cut or padded
};
// The firm texts of the global register that the extended structure carries.
struct TFirmRegisterTexts {
  std::string Misto, Spis, EMail, WWW;
  std::string TxtPole[3], TxtData[3];
};
// extended: the structure for outside report tools (with the current period
// and the register texts); otherwise the full structure of the record.
std::vector<TUserDbfField> UserDbfFields(bool extended, const TUserRecord& rec, std::string_view period,
                                         const TFirmRegisterTexts& texts);

// Writes UZIVATEL.DBF (extended structure) into the statement-data folder.
extern THook<void()> ExportUserRecordDbfHook;
// Writes the record as a DBF file for the running export job of an action
// file; nothing without a running job.
extern THook<void()> SaveUserRecordDbfHook;
inline void ExportUserRecordDbf() { ExportUserRecordDbfHook(); }
inline void SaveUserRecordDbf() { SaveUserRecordDbfHook(); }

// ---- Identity settings ----
// The values the identity-settings dialog edits.
struct TIdentitySettings {
  std::string Ico, Dic, Nazev1, Nazev2, Adresa, Obec, Psc, Telefon, Fax, NazevStanice;
  uint8_t CisloInstalace = 0;
  uint16_t IdOkresu = 0, IdPodniku = 0;
  std::string Poznamka, Cinnost;
  TFirmRegisterTexts Register;
};
// The current values: the user record and the program-wide register texts.
TIdentitySettings ReadIdentitySettings();
// Confirmation of the dialog: stores the record fields (texts cut to their
// lengths, the postcode to five characters), saves both records, writes each
// register text to the global register and updates the program-wide copies.
void StoreIdentitySettings(const TIdentitySettings& s);

}  // namespace orb::shell
