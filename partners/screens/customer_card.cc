// The customer card on screen (its options and checks: customer_card_checks.cc).
#include "partners/screens/customer_card.h"

#include <array>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/core/code_list.h"
#include "codelists/core/currencies.h"
#include "codelists/currencies/currencies_screen.h"
#include "codelists/screens/kind_tree.h"
#include "codelists/screens/movement_kinds_screens.h"
#include "codelists/screens/warehouses_screens.h"
#include "codelists/core/payment_forms.h"
#include "partners/core/countries.h"
#include "partners/screens/countries_list.h"
#include "partners/screens/customer_register.h"
#include "partners/screens/small_lists.h"
#include "partners/screens/supplier_register.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/currency.h"
#include "common/number_text.h"
#include "common/enum_names.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/user_forms.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"
#include "ui/lists/browse_access.h"
#include "ui/lists/record_form.h"
#include "ui/lists/table_passes.h"

namespace orb::partners {

namespace {
using codelists::Cut;
}  // namespace

namespace {

// The card's variables: the texts of the stored strings, and copies of the
// packed record's words, dates, counts and switches (an entry field keeps a
// reference to its variable, which a packed field cannot give).
struct TCardValues {
  // All four arrays are indexed by the card's tag, 0 to 96, and a tag uses the array of its own
  // kind. Most slots stay unused; in return a field is bound without any further mapping.
  std::string s[97];
  uint16_t words[97] = {};
  int32_t longs[97] = {};
  bool flags[97] = {};
  TReal48 remaining, undelivered;  // tags 70 and 94: shown, never stored
};
// One set of values for the card, the extra-data dialog and the bulk change. Screens hold
// references into it, so it must outlive them, and whoever changes the record directly has to call
// LoadValues before the next StoreValues.
TCardValues gCard;

// Tag -> the record's string field and its width.
struct TStringPlace {
  // The width is the number of characters, without the length byte that stands at the offset.
  int tag;
  uint16_t offset, width;
};
// A stored string is a length byte followed by its characters, hence the minus one: a field of 7
// bytes has room for 6 characters.
#define PLACE(tag, field) \
  { tag, uint16_t(offsetof(TCustomerRecord, field)), uint16_t(sizeof(TCustomerRecord::field) - 1) }
// The string fields with a place of their own. The six Pole texts, tags 36 to 41, are an array in
// the record and are handled by a loop in LoadValues and StoreValues.
const TStringPlace kStrings[] = {PLACE(1, CislOdbe),   PLACE(2, IcoOdber),  PLACE(3, DicOdber),   PLACE(4, Zeme),
                                 PLACE(6, SuAuOdbe),   PLACE(7, SuAuZalo),  PLACE(8, NazOdbe1),   PLACE(10, NazOdbe2),
                                 PLACE(11, Adresa1),   PLACE(12, Adresa2),  PLACE(13, KonPrij1),  PLACE(14, KonPrij2),
                                 PLACE(15, Prijemc1),  PLACE(16, Prijemc2), PLACE(17, Psc),       PLACE(18, UcetBa),
                                 PLACE(22, KodBanky),  PLACE(24, Oblast),   PLACE(25, SZastupce), PLACE(26, STelefon),
                                 PLACE(27, OZastupce), PLACE(28, OTelefon), PLACE(29, Fax),       PLACE(33, NazOdbe3),
                                 PLACE(34, Varovani),  PLACE(35, Poznamka), PLACE(42, ObecKPrij), PLACE(43, PscK),
                                 PLACE(44, Email),     PLACE(45, Www),      PLACE(47, SkladOdb),  PLACE(48, DpOdb),
                                 PLACE(49, Dealer),    PLACE(52, KodMeny),  PLACE(53, FinUrad),   PLACE(55, CisDruhX)};
#undef PLACE

// The offset of the record's 32-bit fields shown on the card (dates and
// counts); 0 for another tag. The fields are unaligned: they are copied.
size_t LongOffsetOfTag(int tag) {
  // Callers take 0 as "no such field", so a field at the very start of the record could not be
  // listed here. A new date or count needs its case here as well as its entry in CardFieldKind.
  switch (tag) {
    case 56: return offsetof(TCustomerRecord, DatumOtev);
    case 57: return offsetof(TCustomerRecord, DatumUzav);
    case 59: return offsetof(TCustomerRecord, APocatObd);
    case 60: return offsetof(TCustomerRecord, AKonecObd);
    case 61: return offsetof(TCustomerRecord, ADnyCelkm);
    case 71: return offsetof(TCustomerRecord, DatPoprve);
    case 72: return offsetof(TCustomerRecord, DatNaposle);
    case 86: return offsetof(TCustomerRecord, APocetFa);
    case 95: return offsetof(TCustomerRecord, ADlNFakt);
    default: return 0;
  }
}
// The record's switches shown as check boxes.
uint8_t* FlagOfTag(TCustomerRecord& r, int tag) {
  if (tag == 32) return &r.ZakazSlevy;
  // The ten own selections lie in a row: tag 80 is Vyber[4].
  if (tag >= 76 && tag <= 85) return &r.Vyber[tag - 76];
  if (tag == 88) return &r.LimitOn;
  if (tag == 89) return &r.StopEvid;
  if (tag == 90) return &r.StopAnal;
  if (tag == 91) return &r.StopObch;
  return nullptr;
}

// A string field of the record by its place (length byte first).
std::string ReadPlace(const TCustomerRecord& r, const TStringPlace& p) {
  // The stored length is limited to the field's width, so a length byte that is too large cannot
  // make the copy run into the neighbouring fields.
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&r) + p.offset;
  return std::string(reinterpret_cast<const char*>(b + 1), std::min<size_t>(b[0], p.width));
}
// Longer values are cut: in a field of width 6, "12345678" is stored with length 6 as "123456".
// The field is cleared first so that a shorter text leaves nothing of the old one behind it.
void WritePlace(TCustomerRecord& r, const TStringPlace& p, std::string_view v) {
  uint8_t* b = reinterpret_cast<uint8_t*>(&r) + p.offset;
  const size_t n = std::min<size_t>(v.size(), p.width);
  std::memset(b, 0, size_t(p.width) + 1);
  b[0] = uint8_t(n);
  std::memcpy(b + 1, v.data(), n);
}

// Copies the record into gCard. It is called again after every change made directly in the record,
// otherwise the card would show, and later store, the old values.
void LoadValues(TCustomerRecord& r) {
  for (const TStringPlace& p : kStrings) gCard.s[p.tag] = ReadPlace(r, p);
  for (int i = 0; i < 6; ++i) gCard.s[36 + i] = r.Pole[i].str();
  gCard.words[31] = r.Skupina;
  gCard.words[50] = r.Trasa;
  for (int tag = 0; tag < 97; ++tag) {
    if (const size_t at = LongOffsetOfTag(tag))
      std::memcpy(&gCard.longs[tag], reinterpret_cast<const uint8_t*>(&r) + at, sizeof(int32_t));
    if (uint8_t* f = FlagOfTag(r, tag)) gCard.flags[tag] = *f != 0;
  }
  // The two derived values are worked out on each load: 1000 in AFaktura and 400 in AUhrada show
  // 600. StoreValues has no counterpart for them.
  gCard.remaining = TReal48(r.AFaktura.ToDouble() - r.AUhrada.ToDouble());
  gCard.undelivered = TReal48(r.ADlVysta.ToDouble() - r.ADlFaktu.ToDouble());
}

// Writes back every value held in gCard, not just the field being edited, so gCard must have been
// loaded from this same record before. The reals, bytes, Typ, FormaUhr and Abc are absent because
// their entry fields work on the record itself. Normalising may change the texts, which is why the
// callers that go on editing load them again.
void StoreValues(TCustomerRecord& r) {
  for (const TStringPlace& p : kStrings) WritePlace(r, p, gCard.s[p.tag]);
  for (int i = 0; i < 6; ++i) r.Pole[i] = Cut(gCard.s[36 + i], 25);
  r.Skupina = gCard.words[31];
  r.Trasa = gCard.words[50];
  for (int tag = 0; tag < 97; ++tag) {
    if (const size_t at = LongOffsetOfTag(tag))
      std::memcpy(reinterpret_cast<uint8_t*>(&r) + at, &gCard.longs[tag], sizeof(int32_t));
    if (uint8_t* f = FlagOfTag(r, tag)) *f = gCard.flags[tag] ? 1 : 0;
  }
  NormalizeCustomerRecord(r);
}

void PrepareCardForm(void*, uint8_t* record) { LoadValues(*reinterpret_cast<TCustomerRecord*>(record)); }

// Returns null when the form has no such field, which is ordinary with user forms, so callers have
// to test the result.
ui::TEntryField* FieldOfTag(ui::TEntryScreen& s, int tag) {
  for (ui::TEntryField* f = s.first; f != nullptr; f = f->next)
    if (f->tag == tag) return f;
  return nullptr;
}

// What the card check sees of a field. False means that the field is not on this form. A field
// whose own text is still empty falls back to the loaded string; tags that hold no string give an
// empty text there.
bool DisplayedText(ui::TEntryScreen& s, int tag, std::string& text) {
  ui::TEntryField* f = FieldOfTag(s, tag);
  if (f == nullptr) return false;
  text = f->text;
  if (text.empty() && tag < 97) text = gCard.s[tag];
  return true;
}

// The field kinds of the card.
enum TCardKind : uint8_t {
  fkText,
  fkByte,
  fkWord,
  fkReal,
  fkCheck,
  fkDate,
  fkLong,
  fkChar,
  fkType,
  fkPayment,
  fkButton
};
// One entry per tag. A literal picture, if given, wins over the repeated character; minimum,
// maximum and decimals matter to the numeric and character kinds alone.
struct TCardFieldKind {
  std::string_view keyword;
  TCardKind kind;
  char pictureChar;  // the picture: count times this character, or the literal picture below
  uint8_t count;
  std::string_view picture;
  uint8_t width;  // shown width of a text
  double minimum, maximum;
  uint8_t decimals;
};

// The keywords of user entry forms, their fields and pictures, by tag.
const TCardFieldKind& CardFieldKind(int tag) {
  // The table is built on the first call and then shared. A tag outside 1 to 95 gets kNone, whose
  // empty keyword marks it as unknown.
  static const TCardFieldKind kNone{"", fkText, 'X', 0, "", 0, 0, 0, 0};
  static const std::array<TCardFieldKind, 96> kKinds = [] {
    std::array<TCardFieldKind, 96> k{};
    // Without a width of its own a text is shown in full. Tags 34 and 35 give one: their picture
    // has 80 characters, of which 58 are shown.
    auto text = [&k](int tag, std::string_view keyword, char c, uint8_t n, uint8_t width = 0) {
      k[size_t(tag)] = {keyword, fkText, c, n, "", width != 0 ? width : n, 0, 0, 0};
    };
    auto literal = [&k](int tag, std::string_view keyword, TCardKind kind, std::string_view picture, double lo = 0,
                        double hi = 0, uint8_t decimals = 0) {
      // The shown width follows from the picture, so "!!" gives 2.
      k[size_t(tag)] = {keyword, kind, 0, 0, picture, uint8_t(picture.size()), lo, hi, decimals};
    };
    text(1, "CISLO", '9', 6);
    text(2, "IDENCIS", '9', 8);
    text(3, "DICODBER", '!', 16);
    literal(4, "K", fkText, "!!");
    literal(5, "TYP_SUBJ", fkType, "XXXXXXXXXXXXXXXXXX");
    text(6, "SUAU", '9', 6);
    text(7, "SUAUZ", '9', 6);
    text(8, "NAZEV1", 'X', 25);
    literal(9, "T", fkByte, "##", 0, 99);
    text(10, "NAZEV2", 'X', 25);
    text(11, "ADRESA", 'X', 25);
    text(12, "OBEC", 'X', 25);
    text(13, "ONAZEV3", 'X', 20);
    text(14, "OADRESA", 'X', 20);
    text(15, "ONAZEV1", 'X', 20);
    text(16, "ONAZEV2", 'X', 20);
    text(17, "PSC", '9', 5);
    text(18, "UCETBANKY", '#', 16);
    literal(19, "SP", fkReal, "999", 0, 999);
    literal(20, "PENA", fkReal, "#.###%", 0, 9.999, 3);
    literal(21, "F", fkByte, "99", 0, 99);
    text(22, "KOD", '9', 4);
    literal(23, "KORE", fkReal, "###.###%", -999.999, 999.999, 3);
    text(24, "OBLA", 'X', 5);
    text(25, "SZASTUPCE", 'X', 25);
    text(26, "STELEFON", 'X', 15);
    text(27, "OZASTUPCE", 'X', 25);
    text(28, "OTELEFON", 'X', 15);
    text(29, "FAX", '#', 15);
    literal(30, "C", fkByte, "99", 0, 10);
    literal(31, "SKUP", fkWord, "999", 0, 999);
    literal(32, "Z", fkCheck, "XXX");
    text(33, "NAZEV3", 'X', 25);
    text(34, "VAROVANI", 'X', 80, 58);
    text(35, "POZNAMKA", 'X', 80, 58);
    static const std::string_view kFree[6] = {"POLE1", "POLE2", "POLE3", "POLE4", "POLE5", "POLE6"};
    for (int i = 0; i < 6; ++i) text(36 + i, kFree[i], 'X', 25);
    text(42, "OOBEC", 'X', 25, 20);
    text(43, "OPSC", '9', 5);
    text(44, "EMAILODB", 'X', 40);
    text(45, "WWWODB", 'X', 40);
    literal(46, "S", fkByte, "9", 0, 9);
    text(47, "SKLD", '9', 5);
    text(48, "P", '9', 2);
    text(49, "DEALE", '9', 6);
    literal(50, "TR", fkWord, "99999", 0, 65535);
    literal(51, "FU", fkPayment, "XXXXXXXXXXXXXXX");
    literal(52, "CM", fkText, "!AA");
    text(53, "FI", '9', 3);
    literal(54, "DALSI", fkButton, "");
    text(55, "DRUH", 'X', 15);
    literal(56, "OTEVREN", fkDate, "dd.mm.rrrr");
    literal(57, "UZAVREN", fkDate, "dd.mm.rrrr");
    // The range is given as character codes: 32 is the blank and 90 is "Z".
    literal(58, "A", fkChar, "!", 32, 90);
    literal(59, "START", fkDate, "dd.mm.rrrr");
    literal(60, "STOP", fkDate, "dd.mm.rrrr");
    literal(61, "DNY", fkLong, "######", 0, 999999);
    static const std::string_view kAnalysis[5] = {"HNAKUPC", "HPRODEJ", "NPRODEJ", "HOMARZE", "PRMARZE"};
    for (int i = 0; i < 5; ++i) literal(62 + i, kAnalysis[i], fkReal, "########.##", -99999999.99, 99999999.99, 2);
    literal(67, "PODIL", fkReal, "####.##[%]", -9999.99, 9999.99, 2);
    literal(68, "FAKTURY", fkReal, "########.##", -99999999.99, 99999999.99, 2);
    literal(69, "UHRAZEN", fkReal, "########.##", -99999999.99, 99999999.99, 2);
    literal(70, "ZBYVAUH", fkReal, "########.##", -99999999.99, 99999999.99, 2);
    literal(71, "POPRVE", fkDate, "dd.mm.rrrr");
    literal(72, "NAPOSL", fkDate, "dd.mm.rrrr");
    literal(73, "PRUMSPL", fkReal, "########.##", -99999999.99, 99999999.99, 2);
    literal(74, "UVER", fkReal, "########.##", -99999999.99, 99999999.99, 2);
    literal(75, "LIMIT", fkReal, "########.##", -99999999.99, 99999999.99, 2);
    static const std::string_view kOwn[10] = {"V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9"};
    for (int i = 0; i < 10; ++i) literal(76 + i, kOwn[i], fkCheck, "XXX");
    literal(86, "POCETFA", fkLong, "9999999", 0, 9999999);
    literal(87, "PRUMERFA", fkReal, "########.##", -99999999.99, 99999999.99, 2);
    literal(88, "HL", fkCheck, "XXX");
    literal(89, "SE", fkCheck, "XXX");
    literal(90, "SA", fkCheck, "XXX");
    literal(91, "SO", fkCheck, "XXX");
    literal(92, "HDODLVYST", fkReal, "########.##", -99999999.99, 99999999.99, 2);
    literal(93, "HDODLFAKT", fkReal, "########.##", -99999999.99, 99999999.99, 2);
    literal(94, "HDODLZBYV", fkReal, "########.##", -99999999.99, 99999999.99, 2);
    literal(95, "PNDL", fkLong, "#####", 0, 99999);
    return k;
  }();
  return tag >= 1 && tag <= 95 ? kKinds[size_t(tag)] : kNone;
}

// The record's real field of a tag (70 and 94 are the card's own values).
TReal48* RealOfTag(TCustomerRecord& r, int tag) {
  // AddCustomerCardField dereferences the result for every fkReal tag, so a new real in
  // CardFieldKind needs its case here. Most addresses lead into the record, which means that
  // editing such a field changes the record at once, without StoreValues.
  switch (tag) {
    case 19: return &r.SmlSplat;
    case 20: return &r.Penale;
    case 23: return &r.Prirazka;
    case 62: return &r.ANakupH;
    case 63: return &r.AProdejH;
    case 64: return &r.AProdejH0;
    case 65: return &r.AMarzeH;
    case 66: return &r.AMarzeP;
    case 67: return &r.APodilP;
    case 68: return &r.AFaktura;
    case 69: return &r.AUhrada;
    case 70: return &gCard.remaining;
    case 73: return &r.PrumSplatn;
    case 74: return &r.Uver;
    case 75: return &r.LimitFaktu;
    case 87: return &r.APrumerFa;
    case 92: return &r.ADlVysta;
    case 93: return &r.ADlFaktu;
    case 94: return &gCard.undelivered;
    default: return nullptr;
  }
}
// As with RealOfTag, every tag of kind fkByte must have a case, because its result is dereferenced
// without a test.
uint8_t* ByteOfTag(TCustomerRecord& r, int tag) {
  switch (tag) {
    case 9: return &r.TypOdber;
    case 21: return &r.Formular;
    case 30: return &r.CislCeniku;
    case 46: return &r.CenSkupOdb;
    default: return nullptr;
  }
}

// The entry-field check of a tag.
ui::TFieldValidateProc CheckOfTag(int tag) {
  // Asked for text fields alone; null means that any text the picture allows is accepted.
  switch (tag) {
    case 4: return PickCountry;
    // The accounts whichever command opened the card (the documents'
    // partner pick opens no chart): the customer's within the customers'
    // accounts, the advance account any.
    case 6:
      return [](ui::TEntryField& f, uint8_t& code, std::string& message) {
        return codelists::ValidateAccountCodeOfKind(f, code, message, 23, "SuAu - odběratelé"_kam);
      };
    case 7:
      return [](ui::TEntryField& f, uint8_t& code, std::string& message) {
        return codelists::ValidateAccountCodeOfKind(f, code, message, 0, "");
      };
    // Both postal codes share the check, but the town is filled in for tag 17 only, in
    // FillDependentFields.
    case 17:
    case 43: return PickPostalCode;
    case 47: return codelists::ValidateWarehouseCode;
    case 48: return codelists::ValidateMovementKindCode;
    case 49: return PickWorker;
    case 52: return codelists::ValidateCurrencyCode;
    case 55: return codelists::ValidateKindCode;
    default: return nullptr;
  }
}

void VatPayerKindText(void* variable, int, int step, std::string& text) {
  text = codelists::Pad(common::CycleVatPayerKind(*static_cast<uint8_t*>(variable), step), 18);
}
void CheckBoxText(void* variable, int, int step, std::string& text) {
  bool& b = *static_cast<bool*>(variable);
  // Step 0 only asks for the text; any other step flips the switch first.
  if (step != 0) b = !b;
  text = ui::CheckBoxText(b);
}
void PaymentFormText(void* variable, int, int step, std::string& text) {
  codelists::PaymentFormFieldStep(*static_cast<uint8_t*>(variable), step, text);
}

// The picture of a text field, with the entry option 0x0004 off for the DIČ.
std::string PictureOf(const TCardFieldKind& k, int tag) {
  // The picture of tag 55 comes from the mask of the partner kind tree, so it can change between
  // two openings of the card. With an empty mask it falls through to the table like the others,
  // where tag 1, for example, gives six times "9".
  if (tag == 55) {
    const std::string mask = codelists::TreeKindMask(codelists::tkPartnerKinds);
    if (!mask.empty()) return codelists::MaskToPicture(mask);
  }
  if (!k.picture.empty()) return std::string(k.picture);
  return std::string(k.count, k.pictureChar);
}

}  // namespace

// The one place where a tag becomes an entry field, used by the fixed layout and by user forms
// alike. The record bound is the file's current one, so the card always edits that buffer. A
// non-empty pictureOverride replaces the picture; the limits and the check still come from the
// tag.
void AddCustomerCardField(ui::TEntryScreen& s, int tag, std::string_view prompt, int promptRow, int promptColumn,
                          int fieldRow, int fieldColumn, uint16_t help, std::string_view pictureOverride) {
  TCustomerRecord& r = CustomerFile().Record;
  const TCardFieldKind& k = CardFieldKind(tag);
  const std::string picture = pictureOverride.empty() ? PictureOf(k, tag) : std::string(pictureOverride);
  switch (k.kind) {
    case fkText:
      // The option is a default for the fields added next, so it is switched off around the DIČ
      // alone and put back right after it.
      if (tag == 3) ui::SetDefaultOption0004(false);
      if (tag == 55)
        ui::AddPictureStringField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, 15, help,
                                  CheckOfTag(tag), gCard.s[tag]);
      else
        ui::AddStringField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, k.width, help,
                           CheckOfTag(tag), gCard.s[tag]);
      if (tag == 3) ui::SetDefaultOption0004(true);
      break;
    case fkByte:
      ui::AddByteField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, help, uint8_t(k.minimum),
                       uint8_t(k.maximum), *ByteOfTag(r, tag));
      break;
    case fkWord:
      ui::AddWordField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, help, uint16_t(k.minimum),
                       uint16_t(k.maximum), gCard.words[tag]);
      break;
    case fkReal:
      ui::AddRealField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, help, k.minimum, k.maximum,
                       k.decimals, *RealOfTag(r, tag));
      break;
    case fkCheck:
      ui::AddCustomField(s, prompt, promptRow, promptColumn, "XXX", fieldRow, fieldColumn, help, 1, CheckBoxText,
                         &gCard.flags[tag]);
      break;
    case fkDate:
      ui::AddDateField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, help, 0, 0x7FFFFFFF,
                       gCard.longs[tag]);
      break;
    case fkLong:
      ui::AddLongIntField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, help, int32_t(k.minimum),
                          int32_t(k.maximum), gCard.longs[tag]);
      break;
    case fkChar:
      ui::AddCharField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, help, char(k.minimum),
                       char(k.maximum), r.Abc);
      break;
    case fkType:
      ui::AddCustomField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, help, 1, VatPayerKindText,
                         &r.Typ);
      break;
    case fkPayment:
      ui::AddCustomField(s, prompt, promptRow, promptColumn, picture, fieldRow, fieldColumn, help, 1, PaymentFormText,
                         &r.FormaUhr);
      break;
    case fkButton: ui::AddButtonField(s, "Další údaje"_kam, fieldRow, fieldColumn, help, false); break;
  }
  // The new field is the last in the list. Its tag has to be set here, because the descriptions,
  // checks, protection and dependent fields all find a field by its tag.
  if (s.last != nullptr) s.last->tag = uint16_t(tag);
}

std::string_view CustomerFormKeyword(int tag) { return CardFieldKind(tag).keyword; }

// The number stored with a keyword is its tag, the same number that CustomerFormField takes to
// build the field.
void CustomerFormKeywords(common::TStringHashTable& table) {
  for (int tag = 1; tag <= 95; ++tag)
    if (!CardFieldKind(tag).keyword.empty()) common::HashTableAdd(table, CardFieldKind(tag).keyword, uint32_t(tag));
}

// Prompt and field get the same position and the prompt is empty, since a user form carries its
// own texts. Row and column are left unchanged.
void CustomerFormField(ui::TEntryScreen& s, int& row, int& column, int tag) {
  AddCustomerCardField(s, tag, "", row, column, row, column, 0);
}

namespace {

// The fixed layout: each field's prompt, places and help, and whether it is
// added while the required option is on.
struct TFixedPlace {
  int tag;
  std::string_view prompt;
  int promptRow, promptColumn, fieldRow, fieldColumn;
  uint16_t help;
  bool required;
};
// The fields are added in the order of this table, not by tag. Some captions belong to a
// neighbour: the prompt of tag 18 ends with the slash that stands before tag 22, whose own prompt
// is empty.
const TFixedPlace kFixedCard[] = {
    {1, " Číslo : "_kam, 1, 1, 1, 11, 425, false},
    {2, "    IČ : "_kam, 2, 1, 2, 11, 426, false},
    {3, "   DIČ : "_kam, 3, 1, 3, 11, 426, false},
    {4, "Země :"_kam, 4, 3, 4, 11, 0, false},
    {5, "", 4, 15, 4, 16, 0, false},
    {6, " SuAu : ", 1, 19, 1, 28, 427, true},
    {7, " Za : ", 2, 21, 2, 28, 427, true},
    {30, "Ceník : [  ]"_kam, 1, 36, 1, 45, 0, true},
    {46, "CSkup : [X]"_kam, 2, 36, 2, 45, 0, true},
    {32, "Zákaz slevy : "_kam, 3, 30, 3, 45, 0, true},
    {51, "Úhrada:"_kam, 4, 36, 4, 43, 0, true},
    {20, "   Penále : "_kam, 1, 48, 1, 61, 230, true},
    {19, "Splatnost : [   ] dnů "_kam, 2, 48, 2, 61, 230, true},
    {23, "  Korekce : "_kam, 3, 48, 3, 61, 230, true},
    {52, "Měna"_kam, 4, 61, 4, 66, 0, true},
    {8, " Název1: "_kam, 6, 1, 6, 11, 429, true},
    {10, " Název2: "_kam, 7, 1, 7, 11, 430, false},
    {33, " Název3: "_kam, 8, 1, 8, 11, 430, false},
    {11, " Ulice : ", 9, 1, 9, 11, 431, false},
    {17, "", 10, 3, 10, 3, 428, false},
    {12, "", 10, 1, 10, 11, 432, false},
    {15, " Název1: "_kam, 6, 39, 6, 49, 433, false},
    {16, " Název2: "_kam, 7, 39, 7, 49, 434, false},
    {13, " Název3: "_kam, 8, 39, 8, 49, 435, false},
    {14, " Ulice : ", 9, 39, 9, 49, 436, false},
    {43, "", 10, 41, 10, 41, 428, false},
    {42, "", 10, 49, 10, 49, 0, false},
    {25, " Jméno : "_kam, 12, 1, 12, 11, 433, false},
    {26, " Telefon ", 13, 1, 13, 11, 433, false},
    {27, " Jméno : "_kam, 15, 1, 15, 11, 433, false},
    {28, " Telefon ", 16, 1, 16, 11, 433, false},
    {18, " Č.úč.                  /"_kam, 12, 38, 12, 45, 426, false},
    {22, "", 12, 38, 12, 64, 426, false},
    {29, " FAX : ", 13, 38, 13, 45, 426, false},
    {21, " Formulář [  ] "_kam, 15, 38, 15, 49, 230, false},
    {9, " Typ odb. [  ] "_kam, 16, 38, 16, 49, 230, false},
    {31, " Skupina ", 15, 53, 15, 63, 230, false},
    {24, "  Oblast ", 16, 53, 16, 63, 426, false},
    {35, "Poznámka"_kam, 18, 1, 18, 11, 0, false},
    {34, "Varování"_kam, 19, 1, 19, 11, 0, false},
    {44, " EMail : ", 20, 1, 20, 11, 0, false},
    {45, " WWW   : ", 21, 1, 21, 11, 0, false},
    {49, "Dealer : ", 20, 53, 20, 63, 0, false},
    // The route is a word: values above 65535 are refused on entry.
    {50, "Trasa  : ", 21, 53, 21, 64, 0, false},
    {47, " Sklad : ", 22, 1, 22, 11, 0, false},
    {48, " Druh pohybu : ", 22, 18, 22, 32, 0, false},
    {53, " Fin. úřad "_kam, 22, 36, 22, 48, 0, false},
    {54, "", 22, 54, 22, 54, 0, false},
};

void BuildFixedCard(ui::TEntryScreen& s) {
  for (const TFixedPlace& p : kFixedCard) {
    // Set for each field because the default stays in force until changed; the reset after the
    // loop keeps it from reaching forms built later.
    ui::SetDefaultRequired(p.required);
    if (p.tag == 32) {
      // The fixed card asks the discount ban as one letter (A/N), where a
      // user form places a check box.
      ui::AddYesNoField(s, p.prompt, p.promptRow, p.promptColumn, "!", p.fieldRow, p.fieldColumn, p.help,
                        gCard.flags[32]);
      // This field does not go through AddCustomerCardField, so it has to get its tag here.
      s.last->tag = uint16_t(p.tag);
    } else {
      // The due days and the customer type have pictures of their own here.
      const std::string_view picture = p.tag == 19 ? "###" : p.tag == 9 ? "99" : "";
      AddCustomerCardField(s, p.tag, p.prompt, p.promptRow, p.promptColumn, p.fieldRow, p.fieldColumn, p.help, picture);
    }
  }
  ui::SetDefaultRequired(false);
}

// The frame lines and titles of the fixed layout.
void DrawFixedCardFrame(ui::TEntryScreen& s) {
  std::string line;
  for (int i = 0; i < 69; ++i) line += "─"_kam;
  // The lines go first, because the titles on rows 5, 11 and 14 are written over them.
  for (int row : {5, 11, 14, 17}) ui::WriteInWindow(1, row, line, s.promptColor);
  const struct {
    int column, row;
    std::string_view text;
  } kTitles[] = {{11, 5, " Adresa odběratele "_kam},      {48, 5, " Adresa příjemce "_kam},
                 {11, 11, " Statutární zástupce "_kam},   {45, 11, " Bankovní spojení "_kam},
                 {11, 14, " Zmocněnec pro jednání "_kam}, {45, 14, " Doplňující údaje "_kam}};
  for (const auto& t : kTitles) ui::WriteInWindow(t.column, t.row, t.text, s.promptColor);
}

// The country list's currency of a country code, empty when the list is
// not open or has no such country.
std::string CurrencyOfCountry(std::string_view country) {
  // Looks the country up by its code into a buffer of its own, so the country list's current
  // record stays as it was.
  if (!IsCountryFileOpen() || common::TrimText(country).empty()) return "";
  TCountryRecord probe{};
  probe.Kod = Cut(country, 2);
  NormalizeCountryRecord(probe);
  TCountryRecord found{};
  std::memcpy(&found, &probe, sizeof(found));
  // The engine status is put back after the read, so a code that is not found leaves no error for
  // the caller.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  const bool ok = recfile::ReadRecordByKey(CountryFile().File, reinterpret_cast<uint8_t*>(&found), 1);
  recfile::EngineStatus() = kept;
  return ok ? common::TrimText(found.Mena.view()) : std::string();
}

// The steps of tags 6, 51 and 55 before a field, shared with the bulk change.
void SideStepsBefore(int tag) {
  // Each step here has its counterpart in SideStepsAfter: the account filter is cleared, the
  // payment panel closed and the tree kind reset. Calling one without the other would leave that
  // state set for the next field or list.
  if (tag == 6) codelists::SetAccountBrowseFilter(23, "SuAu - odběratelé"_kam);
  if (tag == 51) codelists::PickPaymentFormAndRounding(CustomerFile().Record.FormaUhr);
  if (tag == 55) codelists::KindTree().CurrentTreeKind = codelists::tkPartnerKinds;
}
// ... and after it; false when the payment form is being cycled (the
// procedure stops there).
bool SideStepsAfter(int tag, uint8_t command) {
  if (tag == 6) codelists::ClearAccountBrowseFilter();
  if (tag == 51) {
    // Plus and minus only move to another payment form, so the panel stays open for the next key.
    if (command == ui::ecPlus || command == ui::ecMinus) return false;
    codelists::ClosePaymentFormPanel();
  }
  if (tag == 55) codelists::KindTree().CurrentTreeKind = codelists::tkNone;
  return true;
}

// Keeps the read-only set and the field's protection in step. Both are needed: CardPreEdit sets
// the protection again from the set on every entry, and CardPostEdit removes it on leaving. A form
// without the country field is left alone, as is everything outside the EU mode.
void LockCountryByVatId(ui::TEntryScreen& s) {
  if (!CustomerCardOptions().euMode) return;
  ui::TEntryField* f = FieldOfTag(s, 4);
  if (f == nullptr) return;
  const bool locked = IsCountryLocked(CustomerFile().Record);
  if (locked) CustomerCardSets().readOnly.insert(4);
  else CustomerCardSets().readOnly.erase(4);
  ui::ChangeFieldProtection(s, f->number, locked);
}

void CardPreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int tag = s.current->tag;
  MessageLineHook(CustomerFieldDescription(tag));
  SideStepsBefore(tag);
  // Protection is applied on entering a field and taken off in CardPostEdit. Tag 70 is protected
  // whatever the set says, since it is a derived value.
  const bool readOnly = tag == 70 || CustomerCardSets().readOnly.count(tag) > 0;
  ui::ChangeFieldProtection(s, s.current->number, readOnly);
}

// The fields that follow the IČ, the DIČ, the country and the postal code.
void FillDependentFields(int tag, const TCustomerRecord& previous, uint8_t command) {
  TCustomerFileState& file = CustomerFile();
  TCustomerRecord& r = file.Record;
  switch (tag) {
    case 2:
      // The last argument tells whether the IČ differs from the one before this edit.
      CopyIcoToDic(r, command, !(previous.IcoOdber == r.IcoOdber));
      if (!CheckDuplicateIco(r, file.Saved, file.File != nullptr && file.File->UpdateMode != 0))
        ui::LastEntryCommand() = 0;
      break;
    case 3:
      if (CustomerCardOptions().euMode && !(previous.DicOdber == r.DicOdber)) {
        const std::string country = CountryOfVatId(r.DicOdber.view());
        // Each step depends on the one before: a DIČ that yields a country sets it, and that
        // country's currency, if one is found, goes into KodMeny. An empty result leaves the
        // stored value alone.
        if (!country.empty()) {
          r.Zeme = country;
          const std::string currency = CurrencyOfCountry(country);
          if (!currency.empty()) r.KodMeny = currency;
        }
      }
      break;
    case 4:
      if (!(previous.Zeme == r.Zeme)) {
        const std::string currency = CurrencyOfCountry(r.Zeme.view());
        if (!currency.empty()) r.KodMeny = currency;
      }
      break;
    case 17:
      // The town comes from the record that the postal code list holds at this moment, so the list
      // must be open. The installation switch PovinyPSC must be on as well, and an empty town does
      // not erase the one entered.
      if (!(previous.Psc == r.Psc) && shell::InstallationRecord().PovinyPSC != 0 && IsPostalCodeFileOpen()) {
        const std::string town = common::TrimText(PostalCodeList().Record.Obec.view());
        if (!town.empty()) r.Adresa2 = Cut(town, 25);
      }
      break;
    default: break;
  }
}

// The number of a new or renumbered customer: not blank or zero, not used by
// another customer.
bool CheckNewCustomerNumber(TCustomerRecord& r, const TCustomerRecord& saved) {
  TCustomerFileState& file = CustomerFile();
  if (file.File == nullptr) return true;
  std::string number = r.CislOdbe.str();
  if (!ui::CheckNewRecordNumber(file.File, reinterpret_cast<const uint8_t*>(&r),
                                reinterpret_cast<const uint8_t*>(&saved), 1, number))
    return false;
  r.CislOdbe = common::RightAlignNumber(common::TrimText(number), 6);
  return true;
}

// The caption of own selection 0 ... 9; the keyword END gives the empty text.
std::string SelectionCaptionText(int i) {
  return i >= 0 && i <= 9 ? SelectionCaption(CustomerRegisterSettings(), i) : std::string();
}

// Runs after each field. The order is fixed: store the card into the record, fill the dependent
// values, undo the side steps, load the result back and only then check the whole card. Loading
// earlier would miss the dependent values; checking earlier would judge a record that is not
// finished.
void CardPostEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  TCustomerFileState& file = CustomerFile();
  const int tag = s.current->tag;
  // The button's dialog writes into the record and reloads gCard, so the StoreValues below writes
  // the new texts and not the old ones. The command is then used up.
  if (ui::LastEntryCommand() == ui::ecAction) {
    EditCustomerExtraData(ui::ColorSets().DialogColors);
    ui::LastEntryCommand() = 0;
  }
  const uint8_t command = ui::LastEntryCommand();
  // Taken before StoreValues, as the only image of the values before this field's edit.
  TCustomerRecord previous = file.Record;
  StoreValues(file.Record);
  // Cancel and leave-without-storing skip the number check, so that a user with a refused number
  // can still get out of the card.
  if (tag == 1 && !(previous.CislOdbe == file.Record.CislOdbe) && command != ui::ecCancel &&
      command != ui::ecLeaveNoStore && !CheckNewCustomerNumber(file.Record, file.Saved)) {
    ui::LastEntryCommand() = 0;
    return;
  }
  FillDependentFields(tag, previous, command);
  // While the payment form is being cycled the field has not been left, so its protection and the
  // card stay as they are.
  if (!SideStepsAfter(tag, command)) return;
  ui::ChangeFieldProtection(s, s.current->number, false);
  // Comes after the dependent values, because a changed DIČ may have changed the country just now.
  SetAllowedSubjectTypes(common::TrimText(file.Record.Zeme.view()));
  LoadValues(file.Record);
  if (command == ui::ecCancel || command == ui::ecLeaveNoStore) return;
  // Plus and minus only step a value, so they need neither a new lock nor a redraw of the card.
  if (command != ui::ecPlus && command != ui::ecMinus) {
    LockCountryByVatId(s);
    ui::DrawEntryScreen(s);
  }
  // Read again rather than taken from command, since a refused IČ may have cleared it in the
  // meantime.
  const uint8_t now = ui::LastEntryCommand();
  // Only these two commands bring the check of the whole card; moving between fields does not.
  if (now == 38 || now == 48) {
    const bool existing = file.File != nullptr && file.File->UpdateMode != 0;
    const TCustomerCardCheckResult r = CheckCustomerCardRecord(
        file.Record, file.Saved, existing, [&s](int t, std::string& text) { return DisplayedText(s, t, text); });
    if (r.check != ccOk) {
      ui::LastEntryCommand() = 0;
      // The cursor goes to the field at fault. The pointer and the number describe the same
      // position and have to change together. If the form does not show that field, the cursor
      // stays, but the command is still refused.
      if (ui::TEntryField* f = FieldOfTag(s, r.tag)) {
        s.current = f;
        s.currentNumber = f->number;
      }
    }
  }
}

// The user-form procedures of the card and the bulk change: the keywords,
// the field builder and the captions of the own selections.
ui::TUserFormProcs CustomerFormProcs() {
  ui::TUserFormProcs procs;
  procs.fillVariables = CustomerFormKeywords;
  procs.addField = CustomerFormField;
  procs.fillLabels = [](common::TStringHashTable& t) {
    static const std::string_view kCaptions[10] = {"TX0", "TX1", "TX2", "TX3", "TX4",
                                                   "TX5", "TX6", "TX7", "TX8", "TX9"};
    // Labels are numbered from 1 while captions count from 0, and labelText takes the one off
    // again: TX0 is label 1 and caption 0, while END is label 11 and so index 10, which gives the
    // empty text.
    for (int i = 0; i < 10; ++i) common::HashTableAdd(t, kCaptions[i], uint32_t(i + 1));
    common::HashTableAdd(t, "END", 11);
  };
  procs.labelText = [](std::string& text, int label) { text = SelectionCaptionText(label - 1); };
  return procs;
}

// Kept for the whole run, so the chosen form is used again the next time a card opens. Empty means
// that none has been chosen yet.
std::string& CardFormName() {
  static std::string name;
  return name;
}

// Builds the card from the chosen user form, or from the fixed layout when that form cannot be
// loaded. Both ways end with the same callbacks and the same tags, so the rest of the code need
// not know which was used.
void BuildCustomerCard(recfile::TRecordFile* table, int x1, int y1, int x2, int y2, const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, std::string(" Odběratel "_kam), colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  // The country follows the DIČ prefix by the same global switch as the
  // supplier card.
  CustomerCardOptions().euMode = EuCountryLockOn();
  if (CardFormName().empty()) CardFormName() = kDefaultCustomerCardForm;
  ui::TVariableSet readOnly, required, forbidden, used;
  uint16_t formNumber = 0;
  const bool loaded = ui::LoadUserEntryForm(0, CardFormName(), false, 0, shell::GetFormsFolder(), formNumber, *s,
                                            readOnly, required, forbidden, used, CustomerFormProcs());
  // The sets are shared by all cards, so the rules of the form used before must go first.
  CustomerCardSets().readOnly.clear();
  CustomerCardSets().required.clear();
  if (loaded) {
    // The bit number in these sets is the tag.
    for (int t = 0; t < 256; ++t) {
      if (readOnly.test(size_t(t))) CustomerCardSets().readOnly.insert(t);
      if (required.test(size_t(t))) CustomerCardSets().required.insert(t);
    }
  }
  // Added after the form's own rules, so a user form cannot open these tags for editing.
  CustomerCardSets().readOnly.insert({0, 86, 87, 96});
  for (int t = 58; t <= 73; ++t) CustomerCardSets().readOnly.insert(t);
  if (!loaded) {
    BuildFixedCard(*s);
    // Drawn with every field, into the form's own screen when it scrolls in
    // the window, so a redraw or a scroll keeps the section titles.
    s->afterDraw = DrawFixedCardFrame;
  }
  s->preEdit = CardPreEdit;
  s->postEdit = CardPostEdit;
  table->Form = s;
  LoadValues(CustomerFile().Record);
  // Needs both the fields and the current record, so it comes after the building and the loading,
  // and before the first drawing.
  LockCountryByVatId(*s);
  ui::DrawEntryScreen(*s);
}

}  // namespace

std::string& CustomerCardFormName() { return CardFormName(); }

// Edits the six Pole texts in local strings, which reach the record only when the dialog is not
// cancelled. The fields refer to those strings, so the screen is disposed before the function
// ends.
void EditCustomerExtraData(const ui::TDialogColors& colours) {
  ui::TWindow* w =
      ui::MakeWindow(20, 10, 60, 17, true, true, true, colours[0], colours[1], colours[2], " Další údaje "_kam);
  if (w == nullptr || !ui::DisplayWindow(w)) ui::OutOfMemoryHalt();
  ui::TEntryScreen s;
  ui::InitEntryScreen(s);
  ui::ApplyEntryColors(s, colours);
  const ui::TWindowArea a = ui::CurrentWindow();
  ui::SetEntryWindow(s, a.left, a.top, a.right, a.bottom, 0, colours[0], colours[1]);
  ui::SetFieldDelimiters(s, '[', ']', colours[11], colours[12]);
  ui::SetDefaultRequired(false);
  std::string values[6];
  TCustomerRecord& r = CustomerFile().Record;
  for (int i = 0; i < 6; ++i) {
    values[i] = r.Pole[i].str();
    ui::AddStringField(s, " Pole" + std::to_string(i + 1) + " : ", i + 1, 1, std::string(25, 'X'), i + 1, 10, 25, 0,
                       nullptr, values[i]);
  }
  const uint8_t command = ui::EditEntryScreen(s, 0, false);
  if (command != ui::ecCancel && command != ui::ecLeaveNoStore)
    for (int i = 0; i < 6; ++i) r.Pole[i] = Cut(values[i], 25);
  ui::DisposeEntryScreen(s);
  ui::EraseTopWindow();
  ui::DisposeWindow(w);
  // Refreshes tags 36 to 41 in gCard; otherwise the card's next StoreValues would write the old
  // texts over the new ones.
  LoadValues(r);
}

// The bulk-change form's counterpart of CardPreEdit: the same description and side steps, but no
// protection from the card's read-only set.
void CustomerExtraPreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  MessageLineHook(CustomerFieldDescription(s.current->tag));
  SideStepsBefore(s.current->tag);
}

// The shorter form of CardPostEdit for the bulk change: it stores, undoes the side steps and loads
// back, without the number check, the dependent fields or the check of the whole card, because the
// record is a template and not a customer.
void CustomerExtraPostEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  StoreValues(CustomerFile().Record);
  if (!SideStepsAfter(s.current->tag, ui::LastEntryCommand())) return;
  ui::ChangeFieldProtection(s, s.current->number, false);
  SetAllowedSubjectTypes(common::TrimText(CustomerFile().Record.Zeme.view()));
  LoadValues(CustomerFile().Record);
}

void LoadCustomerCard(ui::TEntryScreen&) { LoadValues(CustomerFile().Record); }

// With create false the card is a dialog; with true it is a pane under the list. An attached card
// is left as it is, so changing its form means disposing of it first.
void OpenCustomerCard(recfile::TRecordFile* table, bool create) {
  if (table == nullptr || table->Form != nullptr) return;
  table->PrepareForm = PrepareCardForm;
  if (!create) {
    BuildCustomerCard(table, 5, 5, 76, 22, ui::ColorSets().DialogColors);
    return;
  }
  // Beside the list the card takes the rows the list can give up for its
  // 18 rows; where the list cannot, no card is built now and every edit
  // opens it as a dialog over the list.
  constexpr int kCardRows = 18, kCardBottom = 22;
  // The height is a request that FitBrowseToScreen reads, so it is set before the call. With
  // listBottom 4 the card takes rows 5 to 22, which are the 18 rows asked for.
  table->WindowHeight = kCardRows;
  int listBottom = 0, lastRow = 0;
  if (ui::FitBrowseToScreen(table, kCardBottom, listBottom, lastRow, platform::ScreenRows()) == 0) return;
  BuildCustomerCard(table, 5, listBottom + 1, 76, kCardBottom, ui::ColorSets().FormColors);
}

// The old card has to be closed and disposed before the new one is opened, because
// OpenCustomerCard does nothing while the table has a form. A picker left without a choice changes
// nothing.
void ChooseCustomerCardForm(recfile::TRecordFile* table) {
  if (table == nullptr) return;
  std::string dir = shell::GetFormsFolder();
  // Ends the folder with one separator before the file mask is added; an empty folder stays empty,
  // which leaves the mask alone.
  if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
  const std::string current = CardFormName().empty() ? std::string(kDefaultCustomerCardForm) : CardFormName();
  std::string chosen = current;
  if (!ui::PickFormHook(dir + "SCR_ODBK.F??", chosen) || chosen.empty()) return;
  CardFormName() = std::string(common::TrimText(chosen));
  ui::CloseRecordFormWindow(table);
  ui::DisposeRecordForm(table);
  OpenCustomerCard(table, true);
}

// Lets the user fill in a template and returns the tags placed on the form used. The file's Record
// and Saved serve as the work area and are overwritten. The caller's template changes only when
// the form is confirmed; otherwise the list comes back empty.
std::vector<int> ChooseCustomerBulkChange(TCustomerRecord& templateRecord) {
  TCustomerFileState& file = CustomerFile();
  file.Saved = templateRecord;
  file.Record = templateRecord;
  LoadValues(file.Record);
  ui::TVariableSet used, forbidden;
  // A customer number belongs to one customer, so it cannot be set for many at once.
  forbidden.set(1);
  forbidden.set(96);
  std::string form;
  std::vector<int> chosen;
  if (ui::EditWithUserForm(form, "SCR_ODBO.F??", shell::GetFormsFolder(), CustomerExtraPreEdit, CustomerExtraPostEdit,
                           used, forbidden, CustomerFormProcs())) {
    // Takes over the values as they stand in gCard at the end, before the record is copied out as
    // the template.
    StoreValues(file.Record);
    templateRecord = file.Record;
    for (int tag = 0; tag <= 96; ++tag)
      if (used.test(size_t(tag))) chosen.push_back(tag);
  }
  return chosen;
}

void RunCustomerBulkChange(recfile::TRecordFile* table) {
  if (table == nullptr) return;
  // A copy, because the choice below works in the current record itself. An empty list of tags
  // ends the command before any customer is changed.
  TCustomerRecord templateRecord = CustomerFile().Record;
  const std::vector<int> chosen = ChooseCustomerBulkChange(templateRecord);
  if (chosen.empty()) return;
  const int changed = ApplyCustomerBulkChange(templateRecord, chosen);
  WriteProgramLogLine(std::string("Hromadná oprava odběratelů: "_kam) + std::to_string(changed));
}

}  // namespace orb::partners
