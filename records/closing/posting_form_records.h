// The stored records of automatic posting: the global block of one posting
// form, its input and output definitions (one per section of the form
// text) and the base item that sums ledger records under one analytic key.
//
// The definition files live in the period data folder and the global
// block in the temporary folder only while the form is loaded and
// processed; their layouts are fixed because the processing reads them back
// by offset (docs/formats.md). The key of a base item (the ledger's
// level-17 key) and the base-item file are in closing/core/base_item_file.h.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"
#include "recfile/record_file.h"

namespace orb::closing {

inline constexpr uint16_t kFormGlobalsLength = 1053;
inline constexpr uint16_t kInputDefinitionLength = 4911;
inline constexpr uint16_t kOutputDefinitionLength = 2789;
inline constexpr uint16_t kBaseItemLength = 2129;
inline constexpr int kFormMethods = 10;
inline constexpr int kBaseItemKeys = 5;
inline constexpr int kBaseItemKeyLength = 35;

// The six analytic dimensions in the order of the definition records:
// cost centre, performance, order, machine, plot, OJ2 unit.
enum TFormDimension : uint8_t { fdStred, fdVykon, fdZakaz, fdStroj, fdPozem, fdOj2 };
inline constexpr int kFormDimensions = 6;

using TFormSet = TStr<128>;
using TFormSets6 = std::array<TFormSet, 6>;
using TFormSets7 = std::array<TFormSet, 7>;  // six sets and one spare (or condition) text

// Form modes, input modes and sides as stored.
enum : uint8_t { fmInputOutput = 0, fmInputOnly = 1 };
enum : uint8_t { imNormal = 1, imClosing = 2, imOneSided = 3 };
enum : uint8_t { sdCredit = 1, sdDebit = 2 };
// A switch of a definition: 1 on, 2 off, 0 not given.
enum : uint8_t { swOn = 1, swOff = 2 };

#pragma pack(push, 1)
struct TPostingFormGlobals {
  uint8_t GTYPZPRAC;                       // 0: fmInputOutput / fmInputOnly
  uint8_t GSTOPZPRAC;                      // 1: 1 on, 0 off
  uint8_t Zero;                            // 2
  uint8_t GPOPIS;                          // 3: protocol detail 1..3
  std::array<TStr<100>, kFormMethods> GM;  // 4: method k at 4 + 101 (k - 1)
  uint8_t GIMETN;                          // 1014
  uint8_t GIMETZ;                          // 1015
  uint8_t GOMETN;                          // 1016
  uint8_t GOMETZ;                          // 1017
  std::array<TStr<6>, 5> FixedAccounts;    // 1018: written, never read
};

struct TInputDefinition {
  uint8_t Link[4];      // 0: record-file engine
  lei32 FirstOutput;    // 4: set by the distribution
  lei32 LastOutput;     // 8
  TStr<128> IPODM;      // 12
  uint8_t ITYPZPRAC;    // 141: imNormal, imClosing, imOneSided
  uint8_t IUCTOVAT;     // 142: sdCredit, sdDebit
  uint8_t IMINUSN;      // 143: swOn / swOff
  uint8_t IOTOCSTRANU;  // 144
  TFormSets6 F;         // 145: filter sets ISTRED .. IOJ2
  TStr<128> ISUAUF;     // 919
  TFormSets7 X;         // 1048: ISTREDX .. IOJ2X and a spare text
  uint8_t KeyZeroing;   // 1951
  TFormSets6 B;         // 1952: ISTREDB .. IOJ2B
  TStr<128> IPODMB;     // 2726
  uint8_t Blocking;     // 2855
  TFormSets6 S;         // 2856: ISTREDS .. IOJ2S
  TStr<128> IPODMS;     // 3630
  uint8_t Reversal;     // 3759
  TFormSets6 U;         // 3760: ISTREDU .. IOJ2U
  TStr<128> IPODMU;     // 4534
  TReal48 One;          // 4663: 1.0
  TStr<128> IKOEF;      // 4669
  TStr<6> ISUAUPS;      // 4798
  TStr<6> ISUAU1YU;     // 4805
  TStr<6> ISUAU1XU;     // 4812
  TStr<6> ISUAU2YU;     // 4819
  TStr<6> ISUAU2XU;     // 4826
  TStr<6> ISUAUR;       // 4833
  TStr<6> ISUAUS;       // 4840
  uint8_t IMETN;        // 4847
  uint8_t IMETZ;        // 4848
  TStr<50> ITEXT;       // 4849: padded with blanks to 50
  TStr<6> IDOKLAD;      // 4900: right-aligned
  TStr<3> ITYP;         // 4907
};

struct TOutputDefinition {
  uint8_t Link[4];     // 0: record-file engine
  lei32 InputOrdinal;  // 4: the VSTUP section this output follows (0: none)
  TFormSets6 F;        // 8: OSTRED .. OOJ2
  TStr<128> OSUAUF;    // 782
  TFormSets7 X;        // 911: OSTREDX .. OOJ2X and a spare text
  uint8_t KeyZeroing;  // 1814
  TFormSets6 B;        // 1815: OSTREDB .. OOJ2B
  TStr<128> OPODMB;    // 2589
  uint8_t Blocking;    // 2718
  TReal48 OKOEF;       // 2719
  TStr<50> OTEXT;      // 2725: padded with blanks to 50
  TStr<6> ODOKLAD;     // 2776: right-aligned
  TStr<3> OTYP;        // 2783
  uint8_t OMETN;       // 2787
  uint8_t OMETZ;       // 2788
};

// One item of a base: the ledger records of one analytic key, summed.
struct TBaseItem {
  uint8_t Link[4];           // 0: record-file engine
  TStr<6> Account;           // 4: ISUAUR in an input item, ISUAUS in an output item
  TStr<5> Stred;             // 11: cost centre
  TStr<4> Vykon;             // 17: performance
  TStr<4> Stroj;             // 22: machine
  TStr<4> Zakaz;             // 27: order
  TStr<5> Pozem;             // 32: plot
  TStr<6> Oj2;               // 38: OJ2 unit
  lei32 Count;               // 45: ledger records summed into the item
  uint8_t InputItem;         // 49
  uint8_t OutputItem;        // 50
  uint8_t Foreign;           // 51: found only by the second pass
  TFormSets7 BlockingGroup;  // 52: six B sets and the B condition (826)
  uint8_t Blocked;           // 955
  uint8_t BlockingFlag;      // 956
  TFormSets7 ReversalGroup;  // 957: six S sets and IPODMS (1731)
  uint8_t Reversed;          // 1860
  uint8_t ReversalFlag;      // 1861
  TReal48 Coefficient;       // 1862
  TStr<128> IKOEF;           // 1868
  TStr<6> Document;          // 1997: right-aligned
  TStr<3> Type;              // 2004: padded with blanks
  TStr<6> AccountA;          // 2008: the account the item is posted on
  TStr<6> AccountB;          // 2015: the counter-account
  TStr<50> Text;             // 2022
  uint8_t Side;              // 2073: sdCredit, sdDebit, 0 none
  uint8_t IMINUSN;           // 2074
  uint8_t IOTOCSTRANU;       // 2075
  TReal48 InputValue;        // 2076
  TReal48 InputValueFirst;   // 2082
  TReal48 InputPosted;       // 2088
  TReal48 InputPostedPrev;   // 2094
  uint8_t InputMethodN;      // 2100
  uint8_t InputMethodZ;      // 2101
  TStr<6> ISUAUPS;           // 2102
  TReal48 OpeningBalance;    // 2109
  TReal48 OutputValue;       // 2115
  TReal48 OutputPosted;      // 2121
  uint8_t OutputMethodN;     // 2127
  uint8_t OutputMethodZ;     // 2128
};

// The globals of a form that only the loading uses (defaults of the
// definitions and the parameters for references); kept in memory, laid out
// like the records so that the variable tables name their fields by offset.
struct TPostingLoadGlobals {
  TReal48 GKOEF;
  TStr<50> GTEXT;
  TStr<6> GDOKLAD;
  TStr<3> GITYP;
  TStr<3> GOTYP;
  TFormSets7 GIX;  // GISTREDX .. GIOJ2X and a spare text
  TFormSets7 GOX;  // GOSTREDX .. GOOJ2X and a spare text
  TFormSets6 GIB;
  TStr<128> GIPODMB;
  TFormSets6 GOB;
  TStr<128> GOPODMB;
  std::array<TStr<128>, 10> GP;
  uint8_t GITYPZPRAC;
  uint8_t GIUCTOVAT;
  uint8_t GIMINUSN;  // swOn / swOff
  uint8_t GIOTOCSTRANU;
};
#pragma pack(pop)

static_assert(sizeof(TPostingFormGlobals) == kFormGlobalsLength);
static_assert(offsetof(TPostingFormGlobals, GPOPIS) == 3);
static_assert(offsetof(TPostingFormGlobals, GM) == 4);
static_assert(offsetof(TPostingFormGlobals, GIMETN) == 1014);
static_assert(offsetof(TPostingFormGlobals, FixedAccounts) == 1018);

static_assert(sizeof(TInputDefinition) == kInputDefinitionLength);
static_assert(offsetof(TInputDefinition, IPODM) == 12);
static_assert(offsetof(TInputDefinition, ITYPZPRAC) == 141);
static_assert(offsetof(TInputDefinition, F) == 145);
static_assert(offsetof(TInputDefinition, ISUAUF) == 919);
static_assert(offsetof(TInputDefinition, X) == 1048);
static_assert(offsetof(TInputDefinition, KeyZeroing) == 1951);
static_assert(offsetof(TInputDefinition, B) == 1952);
static_assert(offsetof(TInputDefinition, IPODMB) == 2726);
static_assert(offsetof(TInputDefinition, Blocking) == 2855);
static_assert(offsetof(TInputDefinition, S) == 2856);
static_assert(offsetof(TInputDefinition, IPODMS) == 3630);
static_assert(offsetof(TInputDefinition, Reversal) == 3759);
static_assert(offsetof(TInputDefinition, U) == 3760);
static_assert(offsetof(TInputDefinition, IPODMU) == 4534);
static_assert(offsetof(TInputDefinition, One) == 4663);
static_assert(offsetof(TInputDefinition, IKOEF) == 4669);
static_assert(offsetof(TInputDefinition, ISUAUPS) == 4798);
static_assert(offsetof(TInputDefinition, ISUAUR) == 4833);
static_assert(offsetof(TInputDefinition, ISUAUS) == 4840);
static_assert(offsetof(TInputDefinition, IMETN) == 4847);
static_assert(offsetof(TInputDefinition, ITEXT) == 4849);
static_assert(offsetof(TInputDefinition, IDOKLAD) == 4900);
static_assert(offsetof(TInputDefinition, ITYP) == 4907);

static_assert(sizeof(TOutputDefinition) == kOutputDefinitionLength);
static_assert(offsetof(TOutputDefinition, InputOrdinal) == 4);
static_assert(offsetof(TOutputDefinition, F) == 8);
static_assert(offsetof(TOutputDefinition, OSUAUF) == 782);
static_assert(offsetof(TOutputDefinition, X) == 911);
static_assert(offsetof(TOutputDefinition, KeyZeroing) == 1814);
static_assert(offsetof(TOutputDefinition, B) == 1815);
static_assert(offsetof(TOutputDefinition, OPODMB) == 2589);
static_assert(offsetof(TOutputDefinition, Blocking) == 2718);
static_assert(offsetof(TOutputDefinition, OKOEF) == 2719);
static_assert(offsetof(TOutputDefinition, OTEXT) == 2725);
static_assert(offsetof(TOutputDefinition, ODOKLAD) == 2776);
static_assert(offsetof(TOutputDefinition, OTYP) == 2783);
static_assert(offsetof(TOutputDefinition, OMETZ) == 2788);

static_assert(sizeof(TBaseItem) == kBaseItemLength);
static_assert(offsetof(TBaseItem, Stred) == 11);
static_assert(offsetof(TBaseItem, Stroj) == 22);
static_assert(offsetof(TBaseItem, Zakaz) == 27);
static_assert(offsetof(TBaseItem, Oj2) == 38);
static_assert(offsetof(TBaseItem, Count) == 45);
static_assert(offsetof(TBaseItem, BlockingGroup) == 52);
static_assert(offsetof(TBaseItem, Blocked) == 955);
static_assert(offsetof(TBaseItem, ReversalGroup) == 957);
static_assert(offsetof(TBaseItem, Coefficient) == 1862);
static_assert(offsetof(TBaseItem, IKOEF) == 1868);
static_assert(offsetof(TBaseItem, Document) == 1997);
static_assert(offsetof(TBaseItem, Type) == 2004);
static_assert(offsetof(TBaseItem, AccountA) == 2008);
static_assert(offsetof(TBaseItem, Text) == 2022);
static_assert(offsetof(TBaseItem, Side) == 2073);
static_assert(offsetof(TBaseItem, InputValue) == 2076);
static_assert(offsetof(TBaseItem, InputMethodN) == 2100);
static_assert(offsetof(TBaseItem, ISUAUPS) == 2102);
static_assert(offsetof(TBaseItem, OpeningBalance) == 2109);
static_assert(offsetof(TBaseItem, OutputValue) == 2115);
static_assert(offsetof(TBaseItem, OutputMethodZ) == 2128);

template <class T>
uint8_t* RecordBytes(T& r) {
  return reinterpret_cast<uint8_t*>(&r);
}
template <class T>
const uint8_t* RecordBytes(const T& r) {
  return reinterpret_cast<const uint8_t*>(&r);
}

// The dimension value of a base item in the order of TFormDimension.
std::string BaseItemDimension(const TBaseItem& item, int dimension);
// A work file of automatic posting set up in file: opened (created empty
// with create); on failure the control record is freed. Closing disposes
// of the control record and, with erase, deletes the files.
bool OpenPostingWorkFile(recfile::PRecordFile& file, bool create);
void ClosePostingWorkFile(recfile::PRecordFile& file, bool erase);

}  // namespace orb::closing
