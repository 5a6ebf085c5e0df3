/*
 * Selects ledger records for a posting form and gathers them into items, one per posting key.
 * FilterInputBase and FilterOutputBase each walk the ledger in two passes: the first sums the
 * amounts that fit the definition, the second looks on the posting account itself for keys without
 * an item and stores them as foreign. Both work on the item file of the form context, where index
 * 1 finds items and indexes 4 and 5 hold the keys of ledger records used by the input and the
 * output. The input must be filtered before the output, whose overlap test relies on index 4.
 * False from either filter means the form cannot go on.
 */
#include "closing/core/posting_bases.h"
#include <cmath>
#include <type_traits>

#include "base/kamenicky.h"
#include "closing/core/base_item_file.h"
#include "closing/core/document_transfer.h"
#include "closing/core/posting_conditions.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/normalisers.h"
#include "records/ledger/general_ledger.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "common/amount_pictures.h"
#include "common/num_picture.h"
#include "common/number_text.h"

namespace orb::closing {
namespace {

std::string S(std::string_view kam) { return std::string(kam); }

// A record is live while its four link bytes are all zero; the walks below pass over the others.
bool Live(const ledger::TLedgerRecord& r) {
  return r.Link[0] == 0 && r.Link[1] == 0 && r.Link[2] == 0 && r.Link[3] == 0;
}

std::string Amount(double v) { return common::FormatNumberPicture(common::AmountPrintPicture(), v); }

// Must cover the same fd values as LedgerDimension. The same number also indexes the form's sets,
// so the two switches and those arrays have to keep one order. An unknown number changes nothing.
void SetDimension(TBaseItem& item, int d, std::string_view v) {
  switch (d) {
    case fdStred: item.Stred = v; break;
    case fdVykon: item.Vykon = v; break;
    case fdZakaz: item.Zakaz = v; break;
    case fdStroj: item.Stroj = v; break;
    case fdPozem: item.Pozem = v; break;
    case fdOj2: item.Oj2 = v; break;
    default: break;
  }
}

std::string LedgerDimension(const ledger::TLedgerRecord& r, int d) {
  switch (d) {
    case fdStred: return r.XZAVSTRED.str();
    case fdVykon: return r.XVYKON.str();
    case fdZakaz: return r.XZAKAZ.str();
    case fdStroj: return r.XSTROJ.str();
    case fdPozem: return r.XPOZEM.str();
    case fdOj2: return r.XOJ2.str();
    default: return {};
  }
}

// Brings the item's texts to their stored form: the dimensions of the
// ledger's key, the account padded with "0".
void NormalizeBaseItem(TBaseItem& item) {
  // The item is turned into a ledger key record and read back, so item keys and ledger keys are
  // written alike and can be compared as text. The separate record k keeps the views valid while
  // the item is overwritten.
  const ledger::TLedgerRecord k = BaseItemLedgerKeyRecord(item, item.Account.view());
  item.Account = k.PS_UCET.view();
  item.Stred = k.XZAVSTRED.view();
  item.Vykon = k.XVYKON.view();
  item.Zakaz = k.XZAKAZ.view();
  item.Stroj = k.XSTROJ.view();
  item.Pozem = k.XPOZEM.view();
  item.Oj2 = k.XOJ2.view();
}

// Key zeroing: a dimension whose X set is given and holds the value becomes "0".
void ZeroKeyParts(TBaseItem& item, const ledger::TLedgerRecord& r, const TFormSets7& x) {
  // The test reads the ledger record, not the item, so zeroing one dimension cannot influence the
  // next. If a set holds both centres 120 and 130, records of either get "0" there and, when the
  // rest of the key agrees, fall into the same item. An empty set zeroes nothing.
  for (int d = 0; d < kFormDimensions; ++d) {
    const std::string_view set = x[size_t(d)].view();
    if (!common::TrimText(set).empty() && codelists::AccountInSetExpression(LedgerDimension(r, d), set))
      SetDimension(item, d, "0");
  }
}

// The ledger gains an empty level-17 record for every key a form may post to.
bool EnsureLedgerRecord(const TBaseItem& item) {
  ledger::TLedgerRecord found;
  // The search comes first so that an existing key is not added twice. False therefore means that
  // the new record could not be stored.
  if (FindLevel17Record(item, item.Account.view(), found)) return true;
  const ledger::TLedgerRecord empty = BaseItemLedgerKeyRecord(item, item.Account.view());
  return recfile::AddRecordWithKeys(ledger::GeneralLedger().File, ledger::LedgerBytes(empty));
}

// Finds the item of the key by index 1; number 0 when there is none.
bool FindItem(recfile::TRecordFile* items, const TBaseItem& probe, TBaseItem& item, int32_t& number) {
  number = 0;
  // Not finding a key is expected for the first record of each item, so the engine status is
  // cleared and the number goes back to 0.
  if (!recfile::FindKeyExact(items, BaseItemKeyText(probe), number, 1)) {
    recfile::ResetEngineStatus();
    number = 0;
    return false;
  }
  return recfile::ReadRecordAt(items, RecordBytes(item), number);
}

std::string KeyParts(const TBaseItem& item) {
  std::string s;
  for (int d = 0; d < kFormDimensions; ++d) s += BaseItemDimension(item, d) + " ";
  return s + item.Account.str();
}

// Adds a ledger record's key to index 4 or 5; when it cannot be stored the
// protocol names the key and the run's error flag is set.
bool AddLedgerKey(recfile::TRecordFile* items, const TBaseItem& item, int32_t ledgerNumber, int index,
                  const TPostingProtocol& protocol) {
  // The entry pairs the key with the number of the ledger record, not of an item, although the
  // index belongs to the item file. The item must still carry the ledger's own key here, before
  // zeroing and before the posting account is set.
  if (recfile::AddKeyEntry(items, BaseItemKeyText(item), ledgerNumber, index)) return true;
  recfile::ResetEngineStatus();
  WriteProtocolLine(protocol, S("Nelze uložit klíč :"_kam));
  WriteProtocolLine(protocol, KeyParts(item));
  ProcessingRun().ProcessingErrors = true;
  return false;
}

// The records of the ledger as they stand when the walk starts (the walk
// itself adds empty records, which it does not revisit).
int32_t LedgerSize() { return recfile::FileSizeInRecords(ledger::GeneralLedger().File); }

}  // namespace

TBaseItem BaseItemFromLedgerRecord(const ledger::TLedgerRecord& r) {
  // The item starts zeroed, so flags such as Foreign, InputItem and OutputItem are off until a
  // filter sets them.
  TBaseItem item{};
  item.Account = r.PS_UCET.view();
  for (int d = 0; d < kFormDimensions; ++d) SetDimension(item, d, LedgerDimension(r, d));
  NormalizeBaseItem(item);
  return item;
}

bool LedgerRecordPasses(const ledger::TLedgerRecord& r, std::string_view accounts, const TFormSets6& sets) {
  // The account and every dimension must fit; the first one that does not ends the test.
  if (!codelists::AccountMatchesSet(r.PS_UCET.view(), accounts)) return false;
  for (int d = 0; d < kFormDimensions; ++d)
    if (!codelists::AccountInSetExpression(LedgerDimension(r, d), sets[size_t(d)].view())) return false;
  return true;
}

// The listing of a definition in the protocol: one line per non-empty
// value, the labels padded to the width of the definition's kind.
std::string Label(std::string_view text, size_t width) {
  std::string s(text);
  // Texts are in Kamenický, one byte per character, so the byte count is also the width in
  // columns. A longer label is left uncut.
  if (s.size() < width) s.resize(width, ' ');
  return s;
}

// The pointer must lead to at least kFormDimensions sets. Taking a pointer lets the same listing
// serve set arrays of different lengths.
void ListDimensionSets(const TPostingProtocol& p, std::string_view group, const TFormSet* sets, size_t width) {
  static const std::string_view kNames[kFormDimensions] = {"Středisko"_kam, "Výkon"_kam,   "Zakázka"_kam,
                                                           "Stroj"_kam,     "Pozemek"_kam, "OJ2"};
  for (int d = 0; d < kFormDimensions; ++d)
    WriteProtocolField(p, Label(std::string(group) + "." + std::string(kNames[d]), width), sets[d].view());
}

std::string MethodLine(const TPostingFormGlobals& g, uint8_t method) {
  // Methods are numbered from 1 while GM starts at 0, so method 3 shows GM[2]. A number outside 1
  // to 10 is printed with an empty text instead of reading past the table.
  std::string text = method >= 1 && method <= 10 ? common::TrimText(g.GM[size_t(method - 1)].view()) : "";
  return std::to_string(method) + " : " + text;
}

// The filter sets, the key zeroing and the blocking, alike in an input and
// an output definition.
template <typename TDefinition>
void ListFilterSets(const TPostingProtocol& p, size_t w, const TDefinition& d) {
  // The two definition types name this field differently. The branch not chosen is discarded when
  // the template is instantiated, so it may name a member the other type lacks.
  if constexpr (std::is_same_v<TDefinition, TInputDefinition>)
    WriteProtocolField(p, Label("F.Suau", w), d.ISUAUF.view());
  else WriteProtocolField(p, Label("F.Suau", w), d.OSUAUF.view());
  ListDimensionSets(p, "F", d.F.data(), w);
  if (d.KeyZeroing != 0) {
    WriteProtocolRule(p);
    WriteProtocolLine(p, S("X.Nulování položek klíče ..."_kam));
    ListDimensionSets(p, "X", d.X.data(), w);
  }
  if (d.Blocking != 0) {
    WriteProtocolRule(p);
    WriteProtocolLine(p, S("B.Blokace účtování ..."_kam));
    if constexpr (std::is_same_v<TDefinition, TInputDefinition>)
      WriteProtocolField(p, Label(S("B.Podmínka"_kam), w), d.IPODMB.view());
    else WriteProtocolField(p, Label(S("B.Podmínka"_kam), w), d.OPODMB.view());
    ListDimensionSets(p, "B", d.B.data(), w);
  }
}

void ListInputDefinition(const TFormContext& c, const TInputDefinition& D) {
  if (!PostingProtocolOn()) return;
  const TPostingProtocol& p = c.Protocol;
  // Equals the length of the fixed labels written below, so the values line up in one column.
  constexpr size_t w = 12;
  ListFilterSets(p, w, D);
  if (D.Reversal != 0) {
    WriteProtocolRule(p);
    WriteProtocolLine(p, S("S.Storno účtování ..."_kam));
    WriteProtocolField(p, Label(S("S.Podmínka"_kam), w), D.IPODMS.view());
    ListDimensionSets(p, "S", D.S.data(), w);
  }
  WriteProtocolRule(p);
  WriteProtocolField(p, S("  Účtování  "_kam),
                     D.ITYPZPRAC == imOneSided ? S("jednostranné"_kam) : S("oboustranné"_kam));
  // The side chosen for ISUAUR decides the labels: with sdCredit it is listed under Dal and ISUAUS
  // under Md, otherwise the other way round.
  if (D.IUCTOVAT == sdCredit) {
    WriteProtocolField(p, "  SuAuR/Dal ", D.ISUAUR.view());
    WriteProtocolField(p, "  SuAuS/Md  ", D.ISUAUS.view());
  } else {
    WriteProtocolField(p, "  SuAuR/Md  ", D.ISUAUR.view());
    WriteProtocolField(p, "  SuAuS/Dal ", D.ISUAUS.view());
  }
  WriteProtocolField(p, "  MinusN    ", D.IMINUSN == swOn ? "Ano" : S("Ne {nedokončená výroba - nelze počítat}"_kam));
  WriteProtocolRule(p);
  WriteProtocolField(p, "  OtocStr   ", D.IOTOCSTRANU == swOn ? "Ano" : "Ne");
  WriteProtocolRule(p);
  WriteProtocolField(p, "  MetodaN   ", MethodLine(c.Globals, D.IMETN));
  WriteProtocolField(p, "  MetodaZ   ", MethodLine(c.Globals, D.IMETZ));
  WriteProtocolRule(p);
  WriteProtocolField(p, "  Doklad    ", common::TrimText(D.IDOKLAD.view()));
  WriteProtocolField(p, "  Typ       ", common::TrimText(D.ITYP.view()));
  WriteProtocolRule(p);
  WriteProtocolLine(p, "");
}

// The accounts come from the input definition D, because an output posts between the same two
// accounts as its input; O supplies the filter, the coefficient, the methods and the texts.
void ListOutputDefinition(const TFormContext& c, const TInputDefinition& D, const TOutputDefinition& O) {
  if (!PostingProtocolOn()) return;
  const TPostingProtocol& p = c.Protocol;
  constexpr size_t w = 13;
  ListFilterSets(p, w, O);
  WriteProtocolRule(p);
  WriteProtocolField(p, "  Koeficient ", common::FormatNumberPicture("###.##########", double(O.OKOEF)));
  WriteProtocolField(p, S("  Účtování   "_kam), S("oboustranné"_kam));
  WriteProtocolField(p, "  SuAu : Md  ", D.ISUAUS.view());
  WriteProtocolField(p, "  SuAu : Dal ", D.ISUAUR.view());
  WriteProtocolField(p, "  MetodaN    ", MethodLine(c.Globals, O.OMETN));
  WriteProtocolField(p, "  MetodaZ    ", MethodLine(c.Globals, O.OMETZ));
  WriteProtocolField(p, "  Doklad     ", common::TrimText(O.ODOKLAD.view()));
  WriteProtocolField(p, "  Typ        ", common::TrimText(O.OTYP.view()));
  WriteProtocolRule(p);
  WriteProtocolLine(p, "");
}

bool FilterInputBase(TFormContext& c, const TInputDefinition& D, int inputNumber, int pass) {
  recfile::TRecordFile* ledgerFile = ledger::GeneralLedger().File;
  const int32_t size = LedgerSize();
  // Record numbers start at 1, so a size of 1 is an empty ledger, and a form without ledger
  // records cannot be processed.
  if (ledgerFile == nullptr || size <= 1) return false;
  const std::string label = InputLabel(c, inputNumber);
  const TPostingProtocol& p = c.Protocol;
  if (pass == 1) {
    WriteDetailLine(p, "");
    if (PostingProtocolOn()) WriteProtocolBox(p, S("Vstupní filtr"_kam) + label);
    WriteProtocolField(p, "  Text      ", common::TrimText(D.ITEXT.view()));
    WriteProtocolField(p, "  Zpracovat ", D.IPODM.view());
    double condition = 0;
    // The condition is evaluated once for the whole definition, with an empty item, because no
    // ledger record has been read yet. Failure to evaluate it returns false, while a condition
    // that is not met is a normal result: true, with no items made.
    if (!EvaluatePlainCondition(p, c.Globals, TBaseItem{}, D.IPODM.view(), condition)) return false;
    if (!ConditionHolds(condition)) {
      WriteDetailLine(p, S("Není splněna podmínka pro zpracování "_kam));
      WriteProtocolRule(p);
      return true;
    }
    ListInputDefinition(c, D);
  }
  // The first pass selects by the filter's accounts. The second takes the posting account as its
  // set, to find what already stands there.
  const std::string accounts = pass == 2 ? D.ISUAUR.str() : D.ISUAUF.str();
  const std::string postAccount = codelists::NormalizeAccount(D.ISUAUR.view());
  // Stays empty when no initial account is given, because the comparison below uses emptiness as
  // the sign that there is nothing to compare.
  const std::string initialAccount =
      D.ISUAUPS.str().empty() ? std::string() : codelists::NormalizeAccount(D.ISUAUPS.view());
  int taken = 0;
  double total = 0;
  for (int32_t n = 1; n < size; ++n) {
    ledger::TLedgerRecord r;
    // Unlike the closing passes, which skip an unreadable record, this ends the filter, since a
    // base with a record missing would give a wrong total.
    if (!recfile::ReadRecordAt(ledgerFile, ledger::LedgerBytes(r), n)) return false;
    if (!Live(r) || r.TYPMATSOUB != 17 || !LedgerRecordPasses(r, accounts, D.F)) continue;
    double v = 0;
    // A record for which the method gives no value is left out entirely: no key, no item, no
    // count. The second pass evaluates nothing, so its new items are stored with the value 0.
    if (pass == 1 && !EvaluateMethod(p, v, D.IMETN, c.Globals, r, true)) continue;
    TBaseItem item = BaseItemFromLedgerRecord(r);
    if (pass == 1) {
      // Stored before the key is changed below, so index 4 keeps the ledger record's own key,
      // which FilterOutputBase later looks up.
      if (!AddLedgerKey(c.Items, item, n, 4, p)) return false;
      if (D.KeyZeroing != 0) ZeroKeyParts(item, r, D.X);
      // Has to be tested before the account is replaced by the posting account, after which it
      // would hold for every record. It warns without dropping the record.
      if (item.Account.view() == postAccount || (!initialAccount.empty() && item.Account.view() == initialAccount))
        WriteProtocolLine(
            p, S("[!] SuAu ["_kam) + item.Account.str() + S("] nesmí být součástí vstupní základny ==="_kam) + label);
    }
    // From here the key is the posting account with the record's dimensions, so source accounts
    // with equal dimensions share an item. If 501100 brings 100 and 501200 brings 50, the item
    // ends with InputValue 150 and Count 2, while InputValueFirst stays 100.
    item.Account = postAccount;
    TBaseItem found{};
    int32_t number = 0;
    if (!FindItem(c.Items, item, found, number)) {
      if (pass == 2) {
        // A key on the posting account for which the first pass made no item comes from other
        // postings, so the second pass must run after the first.
        item.Foreign = 1;
        if (c.Globals.GPOPIS >= 2) WriteDetailLine(p, ">X< " + KeyParts(item) + S(" cizí účtování ..."_kam));
      }
      item.Count = 1;
      item.InputItem = 1;
      item.Side = D.IUCTOVAT;
      item.IMINUSN = D.IMINUSN;
      item.IOTOCSTRANU = D.IOTOCSTRANU;
      // The definition's sets are copied into the item, so that it carries its own blocking and
      // reversal rules. Places 0 to 5 hold the dimensions and place 6 the condition.
      for (int d = 0; d < kFormDimensions; ++d) {
        item.BlockingGroup[size_t(d)] = D.B[size_t(d)].view();
        item.ReversalGroup[size_t(d)] = D.S[size_t(d)].view();
      }
      item.BlockingGroup[6] = D.IPODMB.view();
      item.ReversalGroup[6] = D.IPODMS.view();
      item.BlockingFlag = D.Blocking;
      item.ReversalFlag = D.Reversal;
      item.IKOEF = D.IKOEF.view();
      item.Coefficient = TReal48(1.0);
      item.AccountA = postAccount;
      item.AccountB = codelists::NormalizeAccount(D.ISUAUS.view());
      item.Text = D.ITEXT.view();
      item.Document = D.IDOKLAD.view();
      item.Type = D.ITYP.view();
      item.InputMethodN = D.IMETN;
      item.InputMethodZ = D.IMETZ;
      item.ISUAUPS = initialAccount;
      item.InputValue = TReal48(v);
      item.InputValueFirst = TReal48(v);
      total += v;
      if (!recfile::AddRecordWithKeys(c.Items, RecordBytes(item))) return false;
    } else if (pass == 1) {
      // The value and the count change, while the sets, texts and methods stay those of the record
      // that created the item. The key is untouched, so the record is rewritten at its number.
      found.InputValue = TReal48(double(found.InputValue) + v);
      found.Count = int32_t(found.Count) + 1;
      total += v;
      if (!recfile::WriteRecordAt(c.Items, RecordBytes(found), number)) return false;
    }
    // Zeroed dimensions and the posting account can form a key the ledger does not have yet, so
    // the target record is created now.
    if (!EnsureLedgerRecord(item)) return false;
    // Counts ledger records, not items; several records may have gone into one item.
    ++taken;
  }
  if (pass == 1) {
    if (taken > 0) WriteDetailLine(p, S("Výsledek, hodnota vstupní základny celkem *** "_kam) + Amount(total));
    else WriteDetailLine(p, S("  Žádné věty MS nevyhovovaly podmínkám filtru ..."_kam));
  }
  return true;
}

bool FilterOutputBase(TFormContext& c, const TInputDefinition& D, const TOutputDefinition& O, int inputNumber,
                      int outputNumber, int pass) {
  recfile::TRecordFile* ledgerFile = ledger::GeneralLedger().File;
  const int32_t size = LedgerSize();
  if (ledgerFile == nullptr || size <= 1) return false;
  const std::string label = OutputLabel(c, inputNumber, outputNumber);
  const TPostingProtocol& p = c.Protocol;
  if (pass == 1) {
    WriteDetailLine(p, "");
    if (PostingProtocolOn()) WriteProtocolBox(p, S("Výstupní filtr"_kam) + label);
    WriteProtocolField(p, "  Text       ", common::TrimText(O.OTEXT.view()));
    ListOutputDefinition(c, D, O);
  }
  const double k = double(O.OKOEF);
  // A coefficient that is practically zero, or 1e7 and more in size, counts as 1. So 0 leaves the
  // amounts unscaled, while 0.25 turns 200 into 50.
  const double coefficient = std::abs(k) > 1e-8 && std::abs(k) < 1e7 ? k : 1.0;
  // As in the input filter, the second pass searches the posting account itself, which for an
  // output is the input's ISUAUS.
  const std::string accounts = pass == 2 ? D.ISUAUS.str() : O.OSUAUF.str();
  const std::string postAccount = codelists::NormalizeAccount(D.ISUAUS.view());
  int taken = 0;
  double total = 0;
  for (int32_t n = 1; n < size; ++n) {
    ledger::TLedgerRecord r;
    if (!recfile::ReadRecordAt(ledgerFile, ledger::LedgerBytes(r), n)) return false;
    if (!Live(r) || r.TYPMATSOUB != 17 || !LedgerRecordPasses(r, accounts, O.F)) continue;
    double v = 0;
    if (pass == 1) {
      if (!EvaluateMethod(p, v, O.OMETN, c.Globals, r, true)) continue;
      v *= coefficient;
    }
    TBaseItem item = BaseItemFromLedgerRecord(r);
    TBaseItem found{};
    int32_t number = 0;
    // Ends the pass when a key belongs to both bases. The item is captured by reference, so the
    // key printed is the one it has at the moment of the call: the ledger's own at the first use,
    // the posting key at the second.
    auto sharedKey = [&] {
      const std::string line = S("[!] Vstupní i výstupní základna má shodný komplexní klíč"_kam);
      print::WriteReportLine(line);
      print::WriteReportLine(KeyParts(item));
      WriteProtocolLine(p, line + " ***" + label);
      WriteProtocolLine(p, KeyParts(item));
      return false;
    };
    if (pass == 1) {
      int32_t inInput = 0;
      // A ledger record already taken into an input base must not enter the output as well, or its
      // amount would stand on both sides. The number found is not needed, just the fact that the
      // key exists.
      if (recfile::FindKeyExact(c.Items, BaseItemKeyText(item), inInput, 4)) return sharedKey();
      recfile::ResetEngineStatus();
      // Index 5 gets the ledger's own key, so this too must precede the zeroing and the change of
      // account.
      if (!AddLedgerKey(c.Items, item, n, 5, p)) return false;
      if (O.KeyZeroing != 0) ZeroKeyParts(item, r, O.X);
      if (item.Account.view() == postAccount)
        WriteProtocolLine(
            p, S("[!] Chyba, účet "_kam) + item.Account.str() + S(" nesmí být součástí výstupní základny === "_kam));
    }
    item.Account = postAccount;
    if (!FindItem(c.Items, item, found, number)) {
      if (pass == 2) item.Foreign = 1;
      item.Count = 1;
      item.OutputItem = 1;
      for (int d = 0; d < kFormDimensions; ++d) item.BlockingGroup[size_t(d)] = O.B[size_t(d)].view();
      item.BlockingGroup[6] = O.OPODMB.view();
      item.BlockingFlag = O.Blocking;
      item.AccountA = postAccount;
      // The counter account is the input's posting account, which makes the output item the mirror
      // of the input item.
      item.AccountB = codelists::NormalizeAccount(D.ISUAUR.view());
      item.Text = O.OTEXT.view();
      item.Document = O.ODOKLAD.view();
      item.Type = O.OTYP.view();
      // The output posts on the side opposite to the input: a credit input gives a debit output.
      item.Side = D.IUCTOVAT == sdCredit ? sdDebit : sdCredit;
      item.OutputMethodN = O.OMETN;
      item.OutputMethodZ = O.OMETZ;
      // The value was already multiplied by the definition's coefficient, so the item records 1.
      item.Coefficient = TReal48(1.0);
      item.OutputValue = TReal48(v);
      total += v;
      if (!recfile::AddRecordWithKeys(c.Items, RecordBytes(item))) return false;
    } else if (found.InputItem == 1) {
      // Zeroing can bring different ledger keys to one posting key, which the test on index 4
      // cannot see, so the clash is caught here. In the second pass an input item under this key
      // is accepted and left as it is.
      if (pass == 1) return sharedKey();
    } else if (pass == 1) {
      // The sum takes the already scaled value, so outputs with different coefficients can add to
      // the same item.
      found.OutputValue = TReal48(double(found.OutputValue) + v);
      found.Count = int32_t(found.Count) + 1;
      total += v;
      if (!recfile::WriteRecordAt(c.Items, RecordBytes(found), number)) return false;
    }
    if (!EnsureLedgerRecord(item)) return false;
    ++taken;
  }
  // The second pass adds no amounts worth a total, so the result is reported after the first
  // alone.
  if (pass == 1) {
    if (taken > 0) WriteDetailLine(p, S("Výsledek - dílčí výstupní základna celkem *** "_kam) + Amount(total));
    else WriteDetailLine(p, S("Žádné věty MS nevyhovovaly podmínkám filtru"_kam) + label);
  }
  return true;
}

}  // namespace orb::closing
