/*
 * Keeps the stored records of asset movements: the movement kinds with their field flags, the
 * posting rules and the movement documents. Flags of a kind are addressed by byte offset in the
 * record, and KindFlag and SetKindFlag are the gate that limits which bytes can be reached. A
 * document holds two card blocks, Before and After; code that needs their fields copies a block
 * into a TAssetCard, works on that and writes it back. Conversion runs an old record through the
 * version steps it still lacks. SetUpAssetMovementFile joins the key builder, key descriptions and
 * converter of the documents to the record file.
 */
#include "records/assets/asset_movements.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/key_encoders.h"
#include "records/codelists/code_list.h"

namespace orb::assets {

using codelists::Cut;
using codelists::Pad;

namespace {

// The width comes from the field's own type here and in the next three helpers, so a call cannot
// pass a width that differs from the field.
template <size_t N>
void RightAlign(TStr<N>& field) {
  field = common::RightAlignNumber(field.view(), int(N));
}
template <size_t N>
void RightAlignOrZero(TStr<N>& field) {
  field = common::RightAlignNumberOrZero(field.view(), int(N));
}
template <size_t N>
void PadTo(TStr<N>& field) {
  field = Pad(Cut(field.view(), N), N);
}
template <size_t N>
std::string Padded(const TStr<N>& field) {
  return Pad(field.view(), N);
}

// The first flag of the card fields and the last, and the further flags.
constexpr int kFirstCardFlag = 51, kLastCardFlag = 98;
// Offsets 99 to 101 are in neither range, and SetKindFlag ignores them.
constexpr int kFirstFurtherFlag = 102, kLastFurtherFlag = 111;

void SetCardFlags(TAssetMovementKind& k, uint8_t value) {
  for (int o = kFirstCardFlag; o <= kLastCardFlag; ++o) SetKindFlag(k, o, value);
  for (int o = kFirstFurtherFlag; o <= kLastFurtherFlag; ++o) SetKindFlag(k, o, value);
}
// Offsets outside the flag ranges are dropped without a sign, as each write goes through
// SetKindFlag.
void SetFlags(TAssetMovementKind& k, std::initializer_list<int> offsets, uint8_t value) {
  for (int o : offsets) SetKindFlag(k, o, value);
}

// Kinds 01..09: a number that is not numeric counts as outside.
bool KindBelowTen(std::string_view number) {
  // " 5" and "05" both count as below ten; "00", "10", "1A" and a blank number do not.
  const std::string t = common::TrimText(number);
  if (t.empty()) return false;
  int v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  return v >= 1 && v <= 9;
}

}  // namespace

// ---- Movement kinds ----

uint8_t KindFlag(const TAssetMovementKind& k, int offset) {
  const auto* r = reinterpret_cast<const uint8_t*>(&k);
  // The offset is a byte position in the stored record. The two ranges keep callers to the flags;
  // anything else reads as 0.
  if ((offset >= 45 && offset <= 98) || (offset >= kFirstFurtherFlag && offset <= kLastFurtherFlag)) return r[offset];
  return 0;
}

void SetKindFlag(TAssetMovementKind& k, int offset, uint8_t value) {
  auto* r = reinterpret_cast<uint8_t*>(&k);
  // The same ranges as in KindFlag, so a wrong offset cannot overwrite the version, the number or
  // the name.
  if ((offset >= 45 && offset <= 98) || (offset >= kFirstFurtherFlag && offset <= kLastFurtherFlag)) r[offset] = value;
}

std::string AssetMovementTypeName(uint8_t type) {
  static constexpr std::string_view kNames[kLastMovementType] = {"Příjem"_kam,
                                                                 "Výdej"_kam,
                                                                 "Změna"_kam,
                                                                 "Dodat.zařazení"_kam,
                                                                 "Tech.zhodnocení"_kam,
                                                                 "Rozdělení karty"_kam,
                                                                 "Oddělení karty"_kam,
                                                                 "Změna SKP"_kam,
                                                                 "Generovaný pohyb"_kam,
                                                                 "Storno příjem"_kam,
                                                                 "Storno výdej"_kam,
                                                                 "Storno zhodnocení"_kam,
                                                                 "Aktivace zhodnocení"_kam};
  // Types count from 1, so type 1 reads kNames[0]; 0 has to be caught here before the subtraction.
  if (type < 1 || type > kLastMovementType) return std::string(30, ' ');
  return Pad(kNames[type - 1], 30);
}

// Number and Type must be set before the call, as both choose the defaults. A case first sets all
// card flags to one value and then writes its exceptions, so earlier settings are lost. A type
// without a case keeps its card flags except 92 and 110.
void SetDefaultFieldAccess(TAssetMovementKind& k) {
  SetKindFlag(k, 45, 1);
  SetKindFlag(k, 46, 1);
  SetKindFlag(k, 47, 0);
  SetKindFlag(k, 48, 1);
  SetKindFlag(k, 49, 0);
  SetKindFlag(k, 50, 0);
  const bool low = KindBelowTen(k.Number.view());
  switch (k.Type) {
    case mtReceipt:
      SetCardFlags(k, 0);
      SetFlags(k, {54, 65, 66, 67, 68, 69, 74, 75, 76, 80, 81, 82, 89, 90, 91, 96, 97}, 1);
      // Kind 05 ends with 51, 66 to 69, 76, 82, 89 to 91 and 96 set, besides 110 from the end of
      // the function; kind 12 has 54, 65, 74, 75, 80, 81 and 97 as well, but not 51.
      if (low) {
        SetKindFlag(k, 51, 1);
        SetFlags(k, {54, 65, 74, 75, 80, 81, 97}, 0);
      }
      break;
    case mtDisposal:
      SetCardFlags(k, 1);
      SetFlags(k, {52, 67, 68, 69}, 0);
      break;
    case mtChange:
      // The two branches start from opposite ends: kinds 01 to 09 open a few fields on a closed
      // card, other kinds close a few on an open one.
      if (low) {
        SetCardFlags(k, 0);
        SetFlags(k, {51, 66, 76, 82, 89, 90, 91, 96}, 1);
      } else {
        SetCardFlags(k, 1);
        SetFlags(k, {52, 55, 56, 57, 58, 59, 60, 63, 68, 83, 84, 85, 86, 87, 88}, 0);
      }
      break;
    case mtAddition:
      SetCardFlags(k, 1);
      SetFlags(k, {51, 52, 97}, 0);
      break;
    case mtImprovement:
      SetCardFlags(k, 1);
      SetFlags(k, {51, 52, 65, 97}, 0);
      break;
    case mtSkpChange:
      SetCardFlags(k, 1);
      SetFlags(k, {52, 53, 54}, 0);
      break;
    case mtImprovementCancel:
    case mtImprovementActivation:
      SetCardFlags(k, 1);
      SetFlags(k, {52, 65, 97}, 0);
      break;
    case mtSplit:
    case mtSeparation:
    case mtGenerated:
    case mtReceiptCancel:
    case mtDisposalCancel:
      SetCardFlags(k, 1);
      SetKindFlag(k, 52, 0);
      break;
    default: break;
  }
  // These two come last because SetCardFlags has already written 92 and 110 along with the rest.
  SetKindFlag(k, 92, 0);
  SetKindFlag(k, 110, 1);
}

// Dependent flags take the new value of the switched one; they are not flipped themselves.
// Switching 94 from 0 to 1 sets 61, 62, 63 and 95 to 1 whatever they held. They are written
// directly, so a dependent flag sets off no further group.
void ToggleKindFlag(TAssetMovementKind& k, int offset) {
  const uint8_t v = KindFlag(k, offset) == 0 ? 1 : 0;
  SetKindFlag(k, offset, v);
  switch (offset) {
    case 52:
      // Flag 52 carries nearly the whole card with it. 64 and 92 keep their values, and so do 104
      // to 109, which are missing from the list below.
      for (int o = 53; o <= 98; ++o)
        if (o != 64 && o != 92) SetKindFlag(k, o, v);
      SetFlags(k, {102, 103, 110, 111}, v);
      break;
    case 53: SetFlags(k, {54, 110}, v); break;
    case 94: SetFlags(k, {61, 95, 62, 63}, v); break;
    case 65: SetKindFlag(k, 97, v); break;
    case 67: SetFlags(k, {68, 69}, v); break;
    default: break;
  }
}

void NormalizeAssetMovementKind(TAssetMovementKind& k) {
  // 47 and 48 are fixed at the values SetDefaultFieldAccess gives them, so a change made through
  // ToggleKindFlag does not outlast normalising.
  SetKindFlag(k, 47, 0);
  SetKindFlag(k, 48, 1);
  RightAlign(k.Number);
  RightAlign(k.PostAs);
  PadTo(k.Name);
}

void BuildMovementKindKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& k = *reinterpret_cast<const TAssetMovementKind*>(record);
  // An unknown key number therefore gives an empty key instead of the caller's old text.
  result.clear();
  if (keyNumber == 1) result = k.Number.str();
  else if (keyNumber == 2) result = common::MakeSortKey(k.Name.view());
}

void DescribeMovementKindKeys(recfile::TKeyDescriptors& keys) {
  keys = {};
  keys[1] = {2, 1, 1, 0};
  keys[2] = {35, 1, 1, 0};
}

// The version steps add up: version 0 runs through all of them, version 3 only through the last
// two. Each step fills flags that the older record did not have, so their order from old to new
// must stay.
bool ConvertAssetMovementKind(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (codelists::IsDeletedSlot(oldImage)) return false;
  TAssetMovementKind k{};
  std::memcpy(&k, oldImage, std::min<size_t>(length, sizeof k));
  const int version = oldImage[4];
  k.Version = kMovementKindVersion;
  if (version == 0) {
    k.PostAs = k.Number;
    // Has to run before the next step, which copies flags 71 and 78 into 102 and 103 and would
    // otherwise copy values from before the defaults. That step also replaces the defaults of 102
    // to 107.
    SetDefaultFieldAccess(k);
  }
  if (version <= 1) {
    SetKindFlag(k, 102, KindFlag(k, 71));
    SetKindFlag(k, 103, KindFlag(k, 78));
    SetFlags(k, {104, 105, 106, 107}, k.Type == mtReceipt ? 0 : 1);
  }
  if (version <= 2) SetFlags(k, {108, 109}, 0);
  if (version <= 4) SetKindFlag(k, 110, 1);
  if (version <= 5) SetKindFlag(k, 111, KindFlag(k, 62));
  std::memcpy(newImage, &k, sizeof k);
  length = kMovementKindLength;
  return true;
}

// ---- Posting rules ----

std::string PostingTypeName(uint8_t type) {
  static constexpr std::string_view kNames[kLastPostingType + 1] = {
      "Neúčtuje se"_kam,
      "Změna účetní pořizovací ceny"_kam,
      "Změna daňové pořizovací ceny"_kam,
      "Rozdíl (účetní pořiz.ceny - daňové pořiz.ceny)"_kam,
      "Navýšení o"_kam,
      "Daňový odpis od počátku roku (DOPR)"_kam,
      "Účetní odpis od počátku roku (UOPR)"_kam,
      "Rozdíl (účet.odpisů (UOPR) - daň.odpisů (DOPR))"_kam,
      "Celková účetní pořizovací cena"_kam,
      "Celková daňová pořizovací cena"_kam,
      "Rozdíl (celkové účetní PC - celkové daňové PC)"_kam,
      "Výstupní cena"_kam,
      "Daňová zůstatková cena"_kam,
      "Účetní zůstatková cena"_kam,
      "Daňové oprávky celkem"_kam,
      "Účetní oprávky celkem"_kam,
      "Rozdíl (celk.daňové oprávky - celk.účetní oprávky)"_kam,
      "Rozdíl (celk.účetní oprávky - celk.daňové oprávky)"_kam,
      "Daňové oprávky celkem k předchozímu měsíci"_kam,
      "Účetní oprávky celkem k předchozímu měsíci"_kam,
      "Rozdíl (celk.DO - celk.UO) k předchozímu měsíci"_kam,
      "Rozdíl (celk.UO - celk.DO) k předchozímu měsíci"_kam,
      "Změna daňových odpisů k počátku roku"_kam,
      "Rozdíl (celkové účetní ZC - celkové daňové ZC)"_kam,
      "Celková účetní zůstat.cena k předchozímu měsíci"_kam,
      "Celková daňová zůstat.cena k předchozímu měsíci"_kam};
  return Pad(type <= kLastPostingType ? kNames[type] : std::string_view("???"), 50);
}

namespace {
// An account right-aligned with blanks, its leading zeros kept.
std::string AccountForm(std::string_view account) {
  // "082100" stays whole and "211" becomes "   211"; going through a number would lose the zero of
  // the first.
  const std::string t = Cut(common::TrimText(account), 6);
  return std::string(6 - t.size(), ' ') + t;
}
// The remainder keeps the key part one character wide for any byte value.
std::string Digit(uint8_t v) { return std::string(1, char('0' + v % 10)); }
}  // namespace

void NormalizeAssetPostingRule(TAssetPostingRule& r) {
  RightAlign(r.CISMDRPO);
  PadTo(r.CISSKPOD);
  PadTo(r.CISSKPDO);
  r.SUAUMD = AccountForm(r.SUAUMD.view());
  r.SUAUDAL = AccountForm(r.SUAUDAL.view());
}

void BuildPostingRuleKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = *reinterpret_cast<const TAssetPostingRule*>(record);
  // The padding gives each part its full width even if the stored text is shorter, so the parts
  // behind it stay at fixed places in the key.
  const std::string kind = Padded(r.CISMDRPO), from = Padded(r.CISSKPOD), to = Padded(r.CISSKPDO);
  result.clear();
  switch (keyNumber) {
    // Key 3 is the same key without the two type digits, hence the described lengths 17 and 15.
    // PORADI stands last and orders the rules that agree in everything before it.
    case 1: result = kind + Digit(r.TYPMAOD) + Digit(r.TYPMADO) + from + to + recfile::ByteKey(r.PORADI); break;
    case 2: result = from + kind; break;
    case 3: result = kind + from + to + recfile::ByteKey(r.PORADI); break;
    default: break;
  }
}

void DescribePostingRuleKeys(recfile::TKeyDescriptors& keys) {
  keys = {};
  keys[1] = {17, 0, 1, 0};
  keys[2] = {8, 1, 0, 0};
  keys[3] = {15, 1, 0, 0};
}

bool ConvertAssetPostingRule(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (codelists::IsDeletedSlot(oldImage)) return false;
  TAssetPostingRule r{};
  if (oldImage[4] == 0 || oldImage[4] == kPostingRuleVersion) {
    std::memcpy(&r, oldImage, std::min<size_t>(length, sizeof r));
    // A version 0 record does not carry these two over: whatever its bytes held there is replaced
    // by 0.
    if (oldImage[4] == 0) r.ZNMD = r.ZNDAL = 0;
    r.Version = kPostingRuleVersion;
  }
  std::memcpy(newImage, &r, sizeof r);
  length = kPostingRuleLength;
  return true;
}

// ---- Movement documents ----

TAssetCard CardOfBlock(const TCardBlock& block) {
  // A block is a slice of the card record that starts at kCardBlockOffset. Card fields outside the
  // slice are zero in the result, so they must not be taken for data.
  TAssetCard c{};
  CopyBlockIntoCard(block, c);
  return c;
}
void BlockOfCard(const TAssetCard& card, TCardBlock& block) {
  // Only the slice goes back; changes to card fields outside it are lost.
  std::memcpy(block, reinterpret_cast<const uint8_t*>(&card) + kCardBlockOffset, kCardBlockLength);
}
void CopyBlockIntoCard(const TCardBlock& block, TAssetCard& card) {
  // The rest of the card stays as it was, so a block can be laid over a fully loaded card.
  std::memcpy(reinterpret_cast<uint8_t*>(&card) + kCardBlockOffset, block, kCardBlockLength);
}

namespace {
void FillMovementAccount(TStr<6>& account, const TAssetCard& c, char letter, bool mainAccount) {
  // An account that was entered is kept; only a blank or zero one is filled from the hook, using
  // the card's MASKP and MATYPMAJET.
  if (common::IsBlankOrZero(account.view()))
    account = AssetDefaultAccountHook(c.MASKP.view(), c.MATYPMAJET, mainAccount, letter);
}
}  // namespace

// Handles the document's own fields and one block per call, so a full document needs a call for
// Before and another for After. The second call only repeats the work on the document's fields.
void NormalizeAssetMovement(TAssetMovement& m, TCardBlock& block) {
  RightAlignOrZero(m.Kind);
  RightAlignOrZero(m.Number);
  RightAlignOrZero(m.Invoice);
  TAssetCard c = CardOfBlock(block);
  RightAlign(c.MAINVCIS);
  NormalizeCardCodeFields(c);
  c.MACZCC = Pad(Cut(common::TrimText(c.MACZCC.view()), 6), 6);
  // The accounts are filled after the code fields have been normalised, so the hook is asked with
  // the final card values.
  FillMovementAccount(c.MAUCETST, c, 'P', true);
  FillMovementAccount(c.MAUCETOP, c, 'O', true);
  FillMovementAccount(c.MAUCETKST, c, 'P', false);
  FillMovementAccount(c.MAUCETKOP, c, 'O', false);
  if (c.MAREOD.empty()) c.MAREOD = "00";
  // c is a copy; without this step none of the changes would reach the block.
  BlockOfCard(c, block);
}

void ZeroMovementDimensions(TAssetMovement& m) {
  // Only After is changed; Before keeps the dimensions it had.
  TAssetCard c = CardOfBlock(m.After);
  c.MASTREDISK = "0";
  c.MAOJ2 = "0";
  c.MAVYKON = "0";
  c.MASTROJ = "0";
  c.MAZAKAZ = "0";
  c.MAPOZEM = "0";
  BlockOfCard(c, m.After);
}

namespace {
// The inventory number of a block (block offset 1, up to 8 characters).
std::string BlockInventory(const TCardBlock& b) {
  // Byte 1 of the block is the length and the text starts at byte 2; a length above 8 is cut to
  // the field.
  return std::string(reinterpret_cast<const char*>(b + 2), std::min<size_t>(b[1], 8));
}
}  // namespace

void BuildAssetMovementKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& m = *reinterpret_cast<const TAssetMovement*>(record);
  result.clear();
  switch (keyNumber) {
    case 1: result = m.Number.str(); break;
    case 2: result = common::PeriodCodeText(m.Period.view()) + m.Number.str(); break;
    // The period takes 2 characters and the number 6, which makes the described 8.
    case 3: result = m.Kind.str() + m.Number.str(); break;
    case 4: result = Pad(BlockInventory(m.After), 8) + recfile::LongKey(m.Sequence); break;
    // The inventory number is not padded here as in key 4, so the period stands at its fixed
    // place, behind 2 + 8 characters, only when the block was normalised.
    case 5: result = m.Kind.str() + BlockInventory(m.After) + common::PeriodCodeText(m.Period.view()); break;
    default: break;
  }
}

void DescribeAssetMovementKeys(recfile::TKeyDescriptors& keys) {
  keys = {};
  keys[1] = {6, 0, 1, 0};
  keys[2] = {8, 0, 1, 0};
  keys[3] = {8, 0, 1, 0};
  keys[4] = {12, 1, 1, 0};
  keys[5] = {12, 1, 0, 0};
  keys[6] = {20, 1, 0, 0};
}

uint32_t& UnconvertedAssetMovements() {
  // One count for the whole program, returned by reference so that a caller can read it and set it
  // back to 0. Nothing here resets it, so it adds up over all files converted.
  static uint32_t count = 0;
  return count;
}

bool ConvertAssetMovement(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (codelists::IsDeletedSlot(oldImage)) return false;
  const int version = oldImage[4];
  if (version < 2 || version > kAssetMovementVersion) {
    // No layout of these is known: the record stays as it is stored.
    const uint16_t n = std::min<uint16_t>(length, kAssetMovementLength);
    // The target is cleared first, so a record shorter than the current length ends in zeros. Its
    // version byte is copied unchanged.
    std::memset(newImage, 0, kAssetMovementLength);
    std::memcpy(newImage, oldImage, n);
    length = kAssetMovementLength;
    ++UnconvertedAssetMovements();
    return true;
  }
  TAssetMovement m{};
  std::memcpy(&m, oldImage, std::min<size_t>(length, sizeof m));
  // Versions below 2 have left already, so this applies to version 2 alone. The number is read
  // from oldImage: "123456" becomes four blanks and "123456", and a shorter one is aligned by the
  // normalising below.
  if (version <= 2) {
    // The invoice number moves from 25 (up to 6) to 759 (up to 10) behind four blanks.
    const size_t n = std::min<size_t>(oldImage[25], 6);
    m.Invoice = "    " + std::string(reinterpret_cast<const char*>(oldImage + 26), n);
  }
  for (TCardBlock* block : {&m.Before, &m.After}) {
    TAssetCard c = CardOfBlock(*block);
    if (version <= 3) {
      // The values are copied before their old fields are cleared; the other way round both would
      // be lost.
      c.MAUCTOZAST = c.MAUCTOPRER;
      c.MADANOZAST = c.MADANOPRER;
      c.MAUCTOPRER = 0;
      c.MADANOPRER = 0;
    }
    if (version <= 4) c.MACZCC = "      ";
    if (version <= 5) {
      // The former group gains a trailing blank, so "3" becomes "3 ", the same form
      // ConvertClassification gives to Os.
      c.MAOS = c.OldGroup.str() + " ";
      c.MAREOD = "00";
    }
    BlockOfCard(c, *block);
  }
  m.Version = kAssetMovementVersion;
  // Normalising comes after the version steps because it works on fields they have just filled,
  // and it also proposes accounts for blocks where they are blank or zero.
  NormalizeAssetMovement(m, m.Before);
  NormalizeAssetMovement(m, m.After);
  std::memcpy(newImage, &m, sizeof m);
  length = kAssetMovementLength;
  return true;
}

void SetUpAssetMovementFile(recfile::PRecordFile& file, std::string_view name) {
  // The builder, the key descriptions, the converter and the record length are handed over
  // together. A change to the record layout or to a key has to be made in all of them, or stored
  // keys no longer fit their description.
  SetUpAssetTableFile(file,
                      {"Doklady pohybu majetku"_kam, kAssetMovementKeyCount, kAssetMovementLength,
                       BuildAssetMovementKey, DescribeAssetMovementKeys, ConvertAssetMovement, kAssetMovementCommand},
                      name);
}

}  // namespace orb::assets
