// The stored layout of the station's installation record (install_record.h):
// one record of 3584 bytes, 3580 bytes of settings and their byte sum.
// Little-endian numbers, TStr texts (length byte and n Kamenický characters),
// six-byte reals, DATE a day number (0 = none), RECT left, top, right, bottom.
// The offset of every field is checked in install_record_offsets.cc.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/le.h"
#include "base/pstring.h"
#include "base/real48.h"

namespace orb::shell {

// The size is the 3580 bytes of settings plus the four of ByteSum. A buffer for one record has to
// hold all 3584 bytes, and the static_assert below the structure stops the build when the fields
// no longer add up to this number.
inline constexpr size_t kInstallationRecordSize = 3584;
// Equals the offset of ByteSum, so the sum covers exactly the bytes in front of it. The four bytes
// of the sum stay out, because storing the result would otherwise change the very value being
// stored.
inline constexpr size_t kInstallationDataSize = 3580;  // bytes the sum covers

#pragma pack(push, 1)
// One entry of the VAT-rate history.
struct TVatRateEntry {
  // Entry i of VatHistory begins at 74 + 19 * i, so ValidFrom of entry 2 lies at 112. A zero here
  // means no date and has to be told apart from a real day before dates are compared.
  lei32 ValidFrom;       // day number
  // The rate is held as a percentage, not as a fraction: 15 means 15 %, so a tax computation has
  // to divide by 100. The six-byte real is not an IEEE double and has to be converted, not copied
  // over one.
  TReal48 ReducedRate;   // %
  TReal48 StandardRate;  // %
  // Same size and place in the entry as VatRoundingFlags has after the separate rates at 226, so
  // the three bytes must keep their order when an entry is carried between the two places.
  uint8_t Flags[3];
};
// 4 + 6 + 6 + 3 = 19 with no padding. Eight entries then fill 74 to 225, and one extra byte here
// would move everything from VatValidFrom on by eight.
static_assert(sizeof(TVatRateEntry) == 19);

// One printer slot: definition file (name only), output kind, reaction value.
struct TPrinterSlot {
  // Eight characters and the length byte take nine bytes, which puts LptVystKod at 9 and LptReakce
  // at 10 within the slot. A name with its extension does not fit once it is longer than eight
  // characters.
  TStr<8> LptDefSoubor;
  uint8_t LptVystKod;
  uint8_t LptReakce;
};
// 9 + 1 + 1 = 11. The last of the four slots starts at 264 + 3 * 11 = 297 and ends at 307, right
// before SelFileFrm.
static_assert(sizeof(TPrinterSlot) == 11);

// One row of the discount table by document amount: the lowest document
// amount the row applies from and its discount percentage (-99 .. 99).
struct TAmountDiscountRow {
  // The bound belongs to the row: with 1000 here, a document of exactly 1000 already falls under
  // it, while 999.99 does not.
  TReal48 FromAmount;
  // The sign matters: 5 takes 5 % off and -5 adds 5 %. The real can hold far more than the
  // permitted -99 .. 99, so the code that fills a row has to keep to the range itself.
  TReal48 Discount;
};
// Two six-byte reals without padding. Ten rows make 120 bytes, so the table at 2022 ends at 2141,
// just before InsVyrobKonst.
static_assert(sizeof(TAmountDiscountRow) == 12);

// A screen window, 1-based columns and rows.
struct TWindowRect {
  // The order is part of the stored format: both coordinates of the upper left corner, then both
  // of the lower right. Counting from 1 means that code working with zero-based cells has to
  // subtract 1, and that a 0 lies outside the range.
  uint8_t Left, Top, Right, Bottom;
};
// Four single bytes. The five windows stored from 1634 on follow one another at steps of four and
// end at 1653, where Stock1654 takes over.
static_assert(sizeof(TWindowRect) == 4);

// Fields without a setting name of their own carry the name of their use and
// their offset; the modules that own them read and write them in place.
struct TInstallationRecord {
  // The record starts directly with a setting. No signature or version number stands in front of
  // it, so the offsets are counted from the very first byte and a field put here would shift the
  // whole layout.
  uint8_t InsVyslRok;                          // 0
  uint8_t CtvrtletniZO;                        // 1
  uint8_t ZhasinatMonitor;                     // 2
  // Two bytes on an odd offset. A plain aligned uint16_t would be moved to 4 and push the rest of
  // the record along, which is why the structure is packed and uses explicit little-endian types.
  le16 DobaCekaniMonitor;                      // 3
  // In the six-byte format a zero exponent byte stands for the value 0, so a field filled with
  // zero bytes reads as 0.0.
  TReal48 InsMinMarze;                         // 5
  uint8_t InsTestMinMarze;                     // 11
  uint8_t InsTypMarze;                         // 12
  uint8_t InsTypCeny;                          // 13
  uint8_t InsOpakujSklad;                      // 14
  uint8_t InsUpravitUcetBa;                    // 15
  uint8_t InsCopyStred;                        // 16
  // The 25 is the number of characters; with the length byte the field takes 26 bytes, 17 to 42.
  // Bytes behind the current text still belong to the record and enter the byte sum, even though
  // they are not part of the text.
  TStr<25> InsPathIni;                         // 17
  uint8_t InsVyslSkStred;                      // 43
  le16 InsNrOfReadsEachWrite;                  // 44
  // This and the three texts after it take seven bytes apiece: 46, 53, 60 and 67. Together they
  // end at 73, where the VAT history begins.
  TStr<6> OdUctu;                              // 46
  TStr<6> DoUctu;                              // 53
  TStr<6> SuAuR_UD;                            // 60
  TStr<6> PosledniDoklad_UD;                   // 67
  // A fixed table of eight entries with no count stored beside it. Whether an entry is filled can
  // be told from its contents, a ValidFrom of 0 meaning that it has no date.
  TVatRateEntry VatHistory[8];                 // 74, 19 bytes each
  // From here to VatRoundingFlags the fields repeat the makeup of one TVatRateEntry: date, reduced
  // rate, standard rate, three flags, 19 bytes in all. They are separate members, so the set
  // cannot be reached as VatHistory[8].
  lei32 VatValidFrom;                          // 226
  TReal48 VatReducedRate;                      // 230
  TReal48 VatStandardRate;                     // 236
  uint8_t VatRoundingFlags[3];                 // 242
  TStr<6> VatAccount245;                       // 245
  TStr<6> VatAccount252;                       // 252
  le16 EuMovementMenuPos;                      // 259
  uint8_t IntrastatSwitch;                     // 261
  // Switches are kept as uint8_t and not as bool, because a byte read from a file may hold any
  // value from 0 to 255, and reading something other than 0 or 1 through a bool is undefined.
  uint8_t StatusLineSwitch;                    // 262
  uint8_t TradeDocSwitch263;                   // 263
  // Slots are counted from 0 in the array, so the fourth one is PrinterSlots[3]. An index of 4
  // would run into SelFileFrm.
  TPrinterSlot PrinterSlots[4];                // 264, 11 bytes each
  TStr<12> SelFileFrm;                         // 308
  uint8_t VypisPodleFaktury;                   // 321
  // Held as text, so leading zeros survive: 0100 stays four characters, whereas a number would
  // come back as 100.
  TStr<4> KodBanky;                            // 322
  // The 327 in the name is the offset, not a value or a setting number. Names of this kind go
  // wrong as soon as a field in front changes its size.
  lei32 SaldoSetting327;                       // 327
  le16 SaldoSetting331;                        // 331
  le16 SaldoSetting333;                        // 333
  uint8_t CisFaDoLikvidace;                    // 335
  uint8_t NecistitCenik;                       // 336
  TStr<4> VykonPenale;                         // 337
  TStr<5> StrediskoPenale;                     // 342
  lei32 BankTrade348;                          // 348
  lei32 BankTrade352;                          // 352
  uint8_t Uzaverka;                            // 356
  uint8_t SignalizaceAnoNe;                    // 357
  uint8_t PovolEditUzivatele;                  // 358
  uint8_t Tridit;                              // 359
  // A single byte, so the 1000 in the name cannot be its value; the field holds at most 255.
  uint8_t TrideniDo1000KcsProUhradu;           // 360
  // The largest value is 255. Assigning 256 to this byte would store 0, so the input has to be
  // limited before it gets here.
  uint8_t PocetDniSplatnostiFakt;              // 361
  uint8_t PocetDniSplatnostiDofa;              // 362
  uint8_t Setting363;                          // 363
  uint8_t Setting364;                          // 364
  uint8_t PocetRadkuDokladuUhrady;             // 365
  uint8_t VystupniSoubor;                      // 366
  uint8_t Setting367;                          // 367
  uint8_t FormatDatumu;                        // 368
  uint8_t FormatCasu;                          // 369
  uint8_t VystupSestavy;                       // 370
  uint8_t VypisVolnouPamet;                    // 371
  uint8_t Zvuk;                                // 372
  le16 VyskaT;                                 // 373
  le16 DelkaT;                                 // 375
  // When this is turned into bytes the multiplication needs 64 bits: 4096 MB times 1,048,576 is 2
  // to the power of 32, which an unsigned 32-bit number turns into 0.
  le16 DiskReserveMB;                          // 377
  TStr<5> UcetniObdobi;                        // 379
  lei32 TimeData385;                           // 385
  lei32 TimeData389;                           // 389
  // Holds the place of bytes 393 to 395, so that the next text starts at 396. Reserved bytes are
  // covered by the sum as well; altering them without a new ByteSum makes the stored sum wrong.
  uint8_t Reserved393[3];                      // 393
  // The two long texts take 61 bytes apiece, 396 to 456 and 457 to 517. Their 60 characters have
  // to hold the whole list, with any separators counted in.
  TStr<60> UctyHlavniKniha;                    // 396
  TStr<60> UctyKartyADenik;                    // 457
  le16 ExtClosing518;                          // 518
  le16 ExtClosing520;                          // 520
  // Twelve characters are just enough for a file name of eight, a dot and an extension of three. A
  // folder in front of a full-length name does not fit.
  TStr<12> FnDelimit;                          // 522
  TStr<12> FnBinarni;                          // 535
  // Takes 41 bytes, 548 to 588. It holds more characters than the 25 of the InsPath texts, so a
  // folder accepted here may be too long for one of those.
  TStr<40> TransferFolder;                     // 548
  uint8_t InsNoControlVS;                      // 589
  uint8_t InsNoveZaokrouhleni;                 // 590
  uint8_t PosunNazvuHK;                        // 591
  le16 KeyRSZ;                                 // 592
  le16 KeySLD;                                 // 594
  uint8_t Reserved596[4];                      // 596
  TStr<20> PenUstav;                           // 600
  TStr<16> UcetDoda;                           // 621
  // The lower and upper ends are texts. If they are compared as texts, 99999 comes after 100000
  // because 9 is greater than 1, so numbers of unequal length have to be padded to the same width
  // first.
  TStr<6> MinDoklad141;                        // 638
  TStr<6> MaxDoklad141;                        // 645
  TStr<25> ZpusobDopr;                         // 652
  TStr<25> JednotkaVyskl;                      // 678
  TStr<6> DruhDoda;                            // 704
  TStr<17> DuvodZkrSplat;                      // 711
  TStr<4> KonstSymb;                           // 729
  TStr<6> SuAuPenale;                          // 734
  uint8_t InsFormaUhrFaktury;                  // 741
  uint8_t InsPlatebPodm;                       // 742
  uint8_t KusyZvirat;                          // 743
  uint8_t Ledger744;                           // 744
  TStr<20> Vystavil;                           // 745
  // One bare character without a length byte. Where char is signed, a Kamenický letter above 127
  // reads as a negative number, so it has to go through unsigned char before it serves as a table
  // index.
  char PlaceOfEntryCode;                       // 766
  TStr<6> Doklad141Dofa;                       // 767
  TReal48 PaymentSplitAmount;                  // 774
  lei32 TempFolderTest;                        // 780
  // The account text and KodBankyVrub form a group of 17 + 5 = 22 bytes, and the two UH fields
  // repeat it from 806. Both groups have the same capacities, so texts can be carried between them
  // without shortening.
  TStr<16> CisUctuVrub;                        // 784
  TStr<4> KodBankyVrub;                        // 801
  TStr<16> CisUctuVrubUH;                      // 806
  TStr<4> KodBankyVrubUH;                      // 823
  TStr<6> MinDoklad143;                        // 828
  TStr<6> MaxDoklad143;                        // 835
  // The rate is for one day, so a total has to be multiplied by the number of days: 0.05 over 30
  // days makes 1.5 in the same unit.
  TReal48 PenaltyRatePerDay;                   // 842
  le16 TradeDoc848;                            // 848
  uint8_t PocDnuSplatPenalFak;                 // 850
  uint8_t PocetKopiiFaktury;                   // 851
  // There is room for one character, so a colon cannot be stored with it and has to be added when
  // a path is built.
  char CopyDataDrive;                          // 852
  uint8_t TradePrint853;                       // 853
  uint8_t TradePrint854;                       // 854
  uint8_t ZaokrouhleniPP;                      // 855
  TStr<24> OdpZaUcetnic;                       // 856
  TStr<24> OdpZaZaverku;                       // 881
  TStr<14> Telefon;                            // 906
  uint8_t UctovatDofa;                         // 921
  uint8_t UctovatOdFa;                         // 922
  uint8_t UctovatBanka;                        // 923
  uint8_t UctovatUcetDokl;                     // 924
  le16 FormatNumber;                           // 925
  uint8_t ZakazKontrolyUctovani;               // 927
  // Four accounts in a row. The numbers in their names grow by 7, the six characters and the
  // length byte of a TStr<6>: 928, 935, 942, 949.
  TStr<6> ClosingAccount928;                   // 928
  TStr<6> ClosingAccount935;                   // 935
  TStr<6> ClosingAccount942;                   // 942
  TStr<6> ClosingAccount949;                   // 949
  // An array of one element, so it is used as Reserved956[0]. It keeps Setting957 at its offset.
  uint8_t Reserved956[1];                      // 956
  uint8_t Setting957;                          // 957
  // Thirteen bytes handled as one block, 958 to 970. The layout fixes only their place and number;
  // the meaning of the single bytes is left to the code that owns them.
  uint8_t MainLoopBlock[13];                   // 958
  uint8_t Settings971[6];                      // 971
  le16 LedgerPageSplit977;                     // 977
  le16 LedgerPageSplit979;                     // 979
  le16 LedgerPageSplit981;                     // 981
  uint8_t PeriodChecks983[4];                  // 983
  uint8_t ColourThemeNumber;                   // 987
  uint8_t PeriodCheck988;                      // 988
  TStr<12> DesktopFileName;                    // 989
  uint8_t Stock1002;                           // 1002
  uint8_t Ledger1003;                          // 1003
  lei32 Invoice1004;                           // 1004
  uint8_t ProtectDataByExport;                 // 1008
  uint8_t Settings1009[3];                     // 1009
  uint8_t InsOpakovatPJ;                       // 1012
  uint8_t OutPrgOn;                            // 1013
  uint8_t KontrolaMSaldo;                      // 1014
  TStr<20> InsPohyb;                           // 1015
  TStr<8> InsSA_IcoOd;                         // 1036
  TStr<8> InsSA_IcoDo;                         // 1045
  // Three two-byte numbers, 1054 to 1059. The index counts numbers and not bytes, so
  // StockRevaluation[2] lies at 1058.
  le16 StockRevaluation[3];                    // 1054
  uint8_t PrecislovatFakt;                     // 1060
  le16 Invoice1061[3];                         // 1061
  TStr<20> UpominkuVystavil;                   // 1067
  uint8_t PrepocitatMnozstvi;                  // 1088
  TStr<11> SklPolMleko;                        // 1089
  uint8_t InsTypTisku;                         // 1101
  TStr<12> InsFrmTisku;                        // 1102
  uint8_t InsUkazTisk;                         // 1115
  uint8_t InsSaldoPodleICO;                    // 1116
  uint8_t InsAnalStornoObj;                    // 1117
  uint8_t Mesic_Od;                            // 1118
  uint8_t Mesic_Do;                            // 1119
  TStr<2> PohybPrijem;                         // 1120
  uint8_t InsFiltrSklad;                       // 1123
  uint8_t InsOpakujRVN;                        // 1124
  lei32 TradeNote1125;                         // 1125
  le16 Trade1129[2];                           // 1129
  uint8_t Soukr;                               // 1133
  TStr<25> InsPathSmeti;                       // 1134
  // Nineteen single bytes, 1160 to 1178. InsExtDrive directly behind is a separate member and not
  // a twentieth element.
  uint8_t InsFrmExtDrive[19];                  // 1160, 1 each
  uint8_t InsExtDrive;                         // 1179
  uint8_t InsExtDriveFMode;                    // 1180
  TStr<5> PenaleStredDF;                       // 1181
  TStr<4> PenaleVykonDF;                       // 1187
  TStr<6> PenaleUcetDF;                        // 1192
  // Belongs with PaymentDateFrom and PaymentDateTo, which lie about 200 bytes further on. A change
  // to the notice's settings has to consider both places.
  TReal48 PaymentNoticeLimit;                  // 1199: the limit of the notice of payments to natural persons
  TReal48 PaymentLimit1205;                    // 1205
  uint8_t RozdilneCislovaniFF;                 // 1211
  uint8_t ZarovnatUcetZPravaMezerami;          // 1212
  TStr<6> OdCeniku;                            // 1213
  TStr<6> DoCeniku;                            // 1220
  // The capacities differ here: 32 characters, then 30 in the two path texts that follow, against
  // 25 in the InsPath fields. Code that copies a path has to use the limit of the target field.
  TStr<32> Adresar_Eximpo;                     // 1227
  TStr<30> PathExImpoSestav;                   // 1260
  TStr<30> PathExterniEditor;                  // 1291
  TStr<5> ZavStred;                            // 1322
  uint8_t AutUctovatVystFakt;                  // 1328
  TStr<6> SuAuKurzovniZisk;                    // 1329
  TStr<6> SuAuKurzovniZtrata;                  // 1336
  TStr<6> StartDoklad;                         // 1343
  char Setting1350;                            // 1350
  uint8_t UctovatSklady;                       // 1351
  // A plain array of five letters with neither a length byte nor a closing zero. Treated as a C
  // string it would run on into KeyRepeatRate, so the length of 5 has to be given explicitly.
  char DocKindLetters[5];                      // 1352
  uint8_t KeyRepeatRate;                       // 1357
  uint8_t KeyRepeatDelay;                      // 1358
  uint8_t AttrProZhasnuti;                     // 1359
  // Affects where a payment gets its value, so changing it alters later computations and not
  // merely what is displayed.
  uint8_t ForeignValueFromInvoice;             // 1360: a payment takes the foreign-currency value from the invoice
  uint8_t UctovatMajetek;                      // 1361
  TStr<6> UcDPH_Tuz5in;                        // 1362
  TStr<6> SuAuDphTuz23in;                      // 1369
  TStr<6> SuAuDphZah5in;                       // 1376
  TStr<6> SuAuDphZah23in;                      // 1383
  uint8_t PrintOutput1390[3];                  // 1390
  uint8_t PrintOutput1393;                     // 1393
  lei32 TradeBankDate;                         // 1394
  TStr<5> TradeBankPeriod;                     // 1398
  // Both ends are day numbers in which 0 stands for no date. A plain comparison with an upper end
  // of 0 would leave out every real day, so an empty end has to be handled separately.
  lei32 PaymentDateFrom;                       // 1404: the payment-date range of that notice
  lei32 PaymentDateTo;                         // 1408
  lei32 Payment1412;                           // 1412
  lei32 Payment1416;                           // 1416
  uint8_t InvoicePrint1420[2];                 // 1420
  uint8_t StockMap1422[4];                     // 1422
  // The X, XX and XXX switches stand in rising order at 1426, 1427 and 1428. The similar InsSumHK
  // switches at 2727 are stored the other way round, so the two groups cannot be copied as a
  // block.
  uint8_t InsSumSA_X;                          // 1426
  uint8_t InsSumSA_XX;                         // 1427
  uint8_t InsSumSA_XXX;                        // 1428
  uint8_t InsSumSA_SuAu;                       // 1429
  uint8_t InsSumSA_SuAuFa;                     // 1430
  uint8_t InsSumSA_Total;                      // 1431
  // Its counterpart TypOdberateleDo is not the next byte but lies at 1465, 33 bytes further on.
  // The two ends have to be read and written by name.
  uint8_t TypOdberateleOd;                     // 1432
  uint8_t ObnovitDokladZas;                    // 1433
  // Two characters and a length byte, three bytes in all. The aDP_ group is split: aDP_Fakt and
  // aDP_Dodl are here, aDP_Prod and aDP_Obje at 1467 and 1470.
  TStr<2> aDP_Fakt;                            // 1434
  TStr<2> aDP_Dodl;                            // 1437
  TStr<6> SuAuZaokrVynosy;                     // 1440
  TStr<6> SuAuZaokrNaklady;                    // 1447
  TStr<5> StredZaokr;                          // 1454
  TStr<4> VykonZaokr;                          // 1460
  uint8_t TypOdberateleDo;                     // 1465
  uint8_t InsDphVyvoz;                         // 1466
  TStr<2> aDP_Prod;                            // 1467
  TStr<2> aDP_Obje;                            // 1470
  uint8_t UctovatPenale;                       // 1473
  // Same type as the SuAuDph fields ending in "in", which start at 1369. The "out" pair is stored
  // apart from them, with other settings between.
  TStr<6> SuAuDphTuz5out;                      // 1474
  TStr<6> SuAuDphTuz23out;                     // 1481
  uint8_t AutOznamAkce;                        // 1488
  uint8_t ZaokrouhleniHS;                      // 1489
  uint8_t PlatceSpotDane;                      // 1490
  le16 Calculation1491[4];                     // 1491
  uint8_t gKalkPole;                           // 1499
  le16 Stock1500[3];                           // 1500
  uint8_t InsTestRVN;                          // 1506
  uint8_t InsVstupRVN;                         // 1507
  TStr<10> InsFakturaRVN;                      // 1508
  TStr<5> ObdobiFakt_Od;                       // 1519
  TStr<5> ObdobiFakt_Do;                       // 1525
  uint8_t VysledekHK;                          // 1531
  uint8_t InsHK_XXXXXX;                        // 1532
  uint8_t SaldoDruh_Vy;                        // 1533
  uint8_t Reserved1534;                        // 1534
  uint8_t ReportSwitches1535[2];               // 1535
  uint8_t SuNovaStranka;                       // 1537
  // Seven bare characters, 1538 to 1544, without a length byte or a closing zero; they are to be
  // taken one by one.
  char ReportChars[7];                         // 1538
  TStr<5> PoslUzaObdobi;                       // 1545
  TStr<4> KurzVykon;                           // 1551
  TStr<5> KurzStred;                           // 1556
  uint8_t InsHlavKniha;                        // 1562
  uint8_t InsVyslStred;                        // 1563
  uint8_t InsVyslStrVyk;                       // 1564
  uint8_t InsVyslVykon;                        // 1565
  uint8_t InsVyslZakaz;                        // 1566
  uint8_t InsVyslStroj;                        // 1567
  uint8_t InsVyslPozem;                        // 1568
  uint8_t InsSaldo;                            // 1569
  TStr<6> PrikazDoklad;                        // 1570
  uint8_t Reserved1577[1];                     // 1577
  uint8_t CrtVystKod;                          // 1578
  uint8_t PrecislovatDofa;                     // 1579
  // Fifteen one-byte fields follow without a gap, 1580 to 1594. A further one cannot be put among
  // them, since it would move all later settings; it would have to take a reserved byte elsewhere.
  uint8_t PovinyVykon;                         // 1580
  uint8_t PovinyStred;                         // 1581
  uint8_t PovinyZakaz;                         // 1582
  uint8_t PovinyStroj;                         // 1583
  uint8_t PovinyPozem;                         // 1584
  uint8_t PovinyOdCes;                         // 1585
  uint8_t PovinyJaTri;                         // 1586
  uint8_t PovinyOJ2;                           // 1587
  uint8_t PovinyPSC;                           // 1588
  uint8_t PovinySlevy;                         // 1589
  uint8_t PovinyObaly;                         // 1590
  uint8_t PovinyNabidka;                       // 1591
  uint8_t PovinyKalkulace;                     // 1592
  uint8_t PovinyObjedna;                       // 1593
  uint8_t PovinyDodList;                       // 1594
  uint8_t InsVyslZavod;                        // 1595
  // This text and the next have the same capacity as SuAuR_UD at 60 and PosledniDoklad_UD at 67.
  // They are separate storage, so writing one set leaves the other as it was.
  TStr<6> SuAuR_UD_P;                          // 1596
  TStr<6> PosledniDoklad_UD_P;                 // 1603
  uint8_t UpravaVystFaktur01;                  // 1610
  uint8_t TrideniPrikazu;                      // 1611
  uint8_t DelkaStranyTisku;                    // 1612
  lei32 Setting1613;                           // 1613
  lei32 Setting1617;                           // 1617
  TReal48 TradeTolerance;                      // 1621
  TReal48 Trade1627;                           // 1627
  uint8_t InsKeyb_WordType;                    // 1633
  // Five windows in a row, 1634 to 1653. The sixth, RectAccountingDocs, is at 1691, so a loop over
  // all of them cannot rely on neighbouring addresses.
  TWindowRect RectTradeDocs;                   // 1634
  TWindowRect RectInvoices;                    // 1638
  TWindowRect RectFull;                        // 1642
  TWindowRect RectBank;                        // 1646
  TWindowRect RectStockDocs;                   // 1650
  TReal48 Stock1654;                           // 1654
  uint8_t AutUpravCeny;                        // 1660
  uint8_t DoplnitZPrava;                       // 1661
  char StockItemFillChar;                      // 1662
  // LenMaskSklPol at 1690 is likewise a stored byte of its own. The length byte of MaskaSklPol is
  // the one at 1664, so assigning a new mask does not change either of the other two.
  uint8_t XLenSklPol;                          // 1663
  TStr<20> MaskaSklPol;                        // 1664
  uint8_t PocatecniStav;                       // 1685
  uint8_t DodacimListem;                       // 1686
  uint8_t VystavenouFakturou;                  // 1687
  uint8_t PokladnimDokladem;                   // 1688
  uint8_t PrijatouObjednavkou;                 // 1689
  uint8_t LenMaskSklPol;                       // 1690
  TWindowRect RectAccountingDocs;              // 1691
  uint8_t PocetMistMnozstvi;                   // 1695
  uint8_t InsVyslStrZakaz;                     // 1696
  uint8_t InsVyslStrVykonZakaz;                // 1697
  uint8_t InsVyslStrStroj;                     // 1698
  uint8_t InsVyslStrVykonStroj;                // 1699
  uint8_t InsVyslStrPozem;                     // 1700
  uint8_t InsVyslStrPozemVykon;                // 1701
  uint8_t InsStanice;                          // 1702
  TStr<6> PosledniDoklad_ZA;                   // 1703
  TStr<6> PosledniEvDoklad_ZA;                 // 1710
  TReal48 TradeLineLimit;                      // 1717
  uint8_t InsTestMaxMarze;                     // 1723
  uint8_t InsTestMatZas;                       // 1724
  uint8_t InsTestMatZas_Prev;                  // 1725
  uint8_t InsUzaverZakaz;                      // 1726
  // Comes into play when InsUkonceniDokladem at 1738 is on, as orders are then completed by a
  // posting on this account. The two settings have to be changed together, for an empty text would
  // leave that posting without an account.
  TStr<6> InsSuAuUkonceniZakaz;                // 1727
  uint8_t InsPodmVyslMnoziny;                  // 1734
  uint8_t InsTestPohZas;                       // 1735
  uint8_t InsTestPohZas_Prev;                  // 1736
  uint8_t InsTestPorZas;                       // 1737
  uint8_t InsUkonceniDokladem;                 // 1738: orders are completed by a posting on InsSuAuUkonceniZakaz
  uint8_t InsTestDtmZasHR;                     // 1739
  uint8_t InsFormaUhrObjednavky;               // 1740
  uint8_t InsFormaUhrDodListy;                 // 1741
  uint8_t InsFormaUhrProdejna;                 // 1742
  uint8_t InsFormaUhrNabidka;                  // 1743
  uint8_t InsFormaUhrKalkulace;                // 1744
  uint8_t InsExpDatProGrafy;                   // 1745
  le16 KeyRVY;                                 // 1746
  uint8_t InsVypisCZK;                         // 1748
  uint8_t InsSaCM;                             // 1749
  // Ten characters, against six in the MinDoklad and MaxDoklad texts. A value taken from here may
  // therefore be too long for one of those fields.
  TStr<10> VyberFakt_Od10;                     // 1750
  TStr<10> VyberFakt_Do10;                     // 1761
  char Setting1772;                            // 1772
  uint8_t Stock1773;                           // 1773
  // Nine pairs of file names run from here to 2007, the InsFrmPorizeni name first and the
  // InsFrmTisk name after it. A name takes 13 bytes and a pair 26, so the ninth pair starts at
  // 1774 + 8 * 26 = 1982.
  TStr<12> InsFrmPorizeniFakt;                 // 1774
  TStr<12> InsFrmTiskFak;                      // 1787
  TStr<12> InsFrmPorizeniUpom;                 // 1800
  TStr<12> InsFrmTiskUpom;                     // 1813
  TStr<12> InsFrmPorizeniPena;                 // 1826
  TStr<12> InsFrmTiskPena;                     // 1839
  TStr<12> InsFrmPorizeniNabidka;              // 1852
  TStr<12> InsFrmTiskNabidka;                  // 1865
  TStr<12> InsFrmPorizeniProdejna;             // 1878
  TStr<12> InsFrmTiskProdejn;                  // 1891
  TStr<12> InsFrmPorizeniPrijateObjed;         // 1904
  TStr<12> InsFrmTiskPrijateObje;              // 1917
  TStr<12> InsFrmPorizeniVystaveneObjed;       // 1930
  TStr<12> InsFrmTiskVystaveneObjed;           // 1943
  TStr<12> InsFrmPorizeniDodList;              // 1956
  TStr<12> InsFrmTiskDodList;                  // 1969
  TStr<12> InsFrmPorizeniKalkulace;            // 1982
  TStr<12> InsFrmTiskKalkulace;                // 1995
  le16 InsHelpChoice;                          // 2008
  uint8_t ZakazSignalizace;                    // 2010
  uint8_t ZpozdeniVypisu;                      // 2011
  TStr<2> PohybVydej;                          // 2012
  // Six spare bytes, 2015 to 2020. A new one-byte setting could be carved out of such a gap
  // without moving others, provided the rest of the array shrinks by as much and the offset check
  // is extended.
  uint8_t Reserved2015[6];                     // 2015
  uint8_t InsSlevaPC_OK;                       // 2021
  // No count of the used rows is stored beside the table, so a reader has to go by the contents.
  // Row i starts at 2022 + 12 * i, which puts the last one at 2130.
  TAmountDiscountRow AmountDiscountTable[10];  // 2022: the discount table by document amount
  uint8_t InsVyrobKonst;                       // 2142
  // Six account and document texts of seven bytes apiece, 2143 to 2184. They are texts of up to
  // six characters, so a longer number has no room.
  TStr<6> InsUcetZiskuAZtrat;                  // 2143
  TStr<6> InsKonecUcRozvazny;                  // 2150
  TStr<6> InsPocatUcRozvazny;                  // 2157
  TStr<6> InsUcHospodaVysled;                  // 2164
  TStr<6> InsDokladPro13Mesc;                  // 2171
  TStr<6> InsDokladPro14Mesc;                  // 2178
  uint8_t InsZakazHelpProAlt;                  // 2185
  uint8_t InsExterniStmivacOK;                 // 2186
  TStr<20> InsExterniStmivacFN;                // 2187
  uint8_t InsCilRealizaceObj;                  // 2208
  uint8_t Order2209;                           // 2209
  uint8_t InsLastMenuCommand;                  // 2210
  uint8_t InsVypisDoklad;                      // 2211
  uint8_t InsSouctovaSleva;                    // 2212
  // Three characters are enough for an extension alone; the dot does not fit beside a three-letter
  // one and has to be added when a file name is put together.
  TStr<3> ExtArc;                              // 2213
  TStr<12> ProgAr;                             // 2217
  TStr<12> ProgDeArc;                          // 2230
  TStr<20> ComAr;                              // 2243
  TStr<20> ComDeArc;                           // 2264
  // Seven names at steps of nine bytes. SelectArc has seven elements too, but at steps of 35:
  // index 6 is at 2339 here and at 2558 there, so the arrays have to be reached by index and not
  // by a common byte distance.
  TStr<8> FNameArc[7];                         // 2285, 9 each
  TStr<34> SelectArc[7];                       // 2348, 35 each
  // A block of 51 raw bytes, 2593 to 2643. It has to be carried whole, because the layout says
  // nothing about its inner division.
  uint8_t ScreenState[51];                     // 2593
  uint8_t RGB_Saved;                           // 2644
  // Six two-byte numbers on an odd offset, 12 bytes up to 2656. The values are little-endian, so
  // on a machine with another byte order they cannot be taken as a raw block.
  le16 SavedPalette[6];                        // 2645
  le16 InsAktualniPoziceMenu;                  // 2657
  uint8_t InsSumSA_Line;                       // 2659
  uint8_t InsKarty_Total;                      // 2660
  // A pair of day numbers with 0 for no date. An open end has to be recognised before the range is
  // applied to any rows.
  lei32 ReportDateFrom;                        // 2661
  lei32 ReportDateTo;                          // 2665
  le16 ChoiceVykaz;                            // 2669
  le16 PickVykaz;                              // 2671
  uint8_t dbx_AddDbf;                          // 2673
  uint8_t dbx_Message;                         // 2674
  uint8_t dbx_MakePath;                        // 2675
  uint8_t InsTextUK;                           // 2676
  uint8_t InsTextHK;                           // 2677
  uint8_t InsMSaldo;                           // 2678
  le16 InsDelayTime;                           // 2679
  TStr<5> InsMinuleObdobi;                     // 2681
  uint8_t ReportDbfCodePage;                   // 2687
  uint8_t InsAllScreen;                        // 2688
  uint8_t InsEvidObjedNaSklKarte;              // 2689
  uint8_t InsInpSumSaldo;                      // 2690
  uint8_t InsOutSumSaldo;                      // 2691
  TStr<6> InsDoklSumSaldo;                     // 2692
  uint8_t InsKlavQWERTZ;                       // 2699
  uint8_t InsSouctovatDenik;                   // 2700
  uint8_t InsSouctovatKarty;                   // 2701
  TStr<2> InsSP_Produkce;                      // 2702
  TStr<2> InsSP_Spotreba;                      // 2705
  TStr<5> InsSP_SkladSurovin;                  // 2708
  TStr<5> InsSP_ObdobiOD;                      // 2714
  TStr<5> InsSP_ObdobiDO;                      // 2720
  uint8_t InsHK_Texty;                         // 2726
  // The order falls here, XXX at 2727, XX at 2728 and X at 2729, contrary to the InsSumSA switches
  // at 1426. A loop that derives the level from the offset has to count down.
  uint8_t InsSumHK_XXX;                        // 2727
  uint8_t InsSumHK_XX;                         // 2728
  uint8_t InsSumHK_X;                          // 2729
  uint8_t InsDnk_SortSkl;                      // 2730
  uint8_t InsDnk_SumDokl;                      // 2731
  // Two pairs of limits follow, first two-character texts and then five-character ones. A shorter
  // text compares as smaller than a longer one with the same beginning, which matters when a limit
  // is only partly filled in.
  TStr<2> InsDnk_DpOd;                         // 2732
  TStr<2> InsDnk_DpDo;                         // 2735
  TStr<5> InsDnk_SkladOD;                      // 2738
  TStr<5> InsDnk_SkladDO;                      // 2744
  uint8_t InsAutZapisNabidky;                  // 2750
  uint8_t InsPodminkyKarty;                    // 2751
  uint8_t InsUlozPriznakZprac;                 // 2752
  uint8_t DanOJsouUctO;                        // 2753
  TReal48 AssetValueLimit2754;                 // 2754
  TStr<25> InsPathLst;                         // 2760
  TStr<25> InsPathTmp;                         // 2786
  uint8_t InsMazatSestavy;                     // 2812
  TStr<8> InsIcoOd;                            // 2813
  TStr<8> InsIcoDo;                            // 2822
  // Six two-byte numbers, 2831 to 2842. The element at index 5 is at 2841; index 6 would already
  // read InsZapocetNula and the byte after it.
  le16 BankTrade2831[6];                       // 2831
  uint8_t InsZapocetNula;                      // 2843
  uint8_t InsSortZFCastka;                     // 2844
  uint8_t Reserved2845[1];                     // 2845
  uint8_t Vat2846;                             // 2846
  uint8_t Settings2847[3];                     // 2847
  uint8_t InsKontrUctDPH;                      // 2850
  le16 InsSelZnak;                             // 2851
  TStr<6> SuAuKurzovniPrevod;                  // 2853
  TReal48 InvoicePercent2860;                  // 2860
  uint8_t DvaRadkyKnihyDF;                     // 2866
  uint8_t DvaRadkyKnihyOF;                     // 2867
  uint8_t UdRadkyBezVS;                        // 2868
  uint8_t InsKalkulZ;                          // 2869
  // Five path texts at steps of 26 bytes, 2870 to 2999. A path longer than 25 characters cannot be
  // kept, so its length has to be checked when it is entered; a shortened path would point to
  // another place.
  TStr<25> InsPathDoc;                         // 2870
  TStr<25> InsPathLeg;                         // 2896
  TStr<25> InsPathFrm;                         // 2922
  TStr<25> InsPathDfp;                         // 2948
  TStr<25> InsPathPrn;                         // 2974
  // Four names of up to 24 characters, 25 bytes apiece, ending at 3099. The array has as many
  // elements as PrinterSlots but is stored far from it.
  TStr<24> SetupPrnName[4];                    // 3000, 25 each
  TStr<12> InsOutFName;                        // 3100
  TStr<25> InsPathArchiv;                      // 3113
  lei32 TradeBank3139;                         // 3139
  le16 TradeBank3143[2];                       // 3143
  uint8_t Byte3147;                            // 3147
  TStr<25> InsPathEI_;                         // 3148
  uint8_t InsOznacVetyUcetUza;                 // 3174
  uint8_t InsOznacVetyDphUza;                  // 3175
  uint8_t AutOznamAkceMenu;                    // 3176
  le16 TimeAlarm;                              // 3177
  uint8_t UzavreneObdobi;                      // 3179
  uint8_t SumBankaStrana;                      // 3180
  uint8_t ZakazVazbyMeziCisel;                 // 3181
  // Three texts for masks of up to twelve characters, at 3182, 3195 and 3208. That covers a
  // pattern of eight characters, a dot and three more.
  TStr<12> MaskaDbfCom;                        // 3182
  TStr<12> MaskaAgro;                          // 3195
  TStr<12> MaskaDaxo;                          // 3208
  uint8_t PriceCorrectionBasis;                // 3221
  uint8_t Reserved3222[1];                     // 3222
  uint8_t SummaryDiscountByBases;              // 3223
  uint8_t DatSplPodleHotov;                    // 3224
  uint8_t ImportFileMode;                      // 3225
  TStr<12> InsFrmExtSpoj;                      // 3226
  uint8_t OdpisProdejnou;                      // 3239
  uint8_t OdpisObjednavkou;                    // 3240
  uint8_t SlevaCilovyDoklad;                   // 3241
  uint8_t BlokovaniPristupu;                   // 3242
  uint8_t ZakazOpravyDZ;                       // 3243
  uint8_t InsVyslOJ2;                          // 3244
  uint8_t InsFaktDL;                           // 3245
  uint8_t InsLogIn;                            // 3246
  le16 Ledger3247;                             // 3247
  TStr<24> InsUctyJU;                          // 3249
  le16 Saldo3274[3];                           // 3274
  TStr<60> UctySaldo;                          // 3280
  TStr<5> InsObd_Od;                           // 3341
  TStr<5> InsObd_Do;                           // 3347
  uint8_t InsSelPenal;                         // 3353
  uint8_t KontrolaObdobiFA;                    // 3354
  // Three separate numbers and not an array, two bytes apiece from 3355. Indexing past the first
  // member to reach the others is undefined in C++, so they have to be named one by one.
  le16 InsIsamLockTimeOut;                     // 3355
  le16 InsIsamLockTimeOut2;                    // 3357
  le16 InsIsamLockTimeOut3;                    // 3359
  uint8_t InsReal_PuvodniCisObjed;             // 3361
  uint8_t InsBerVypocitCenu;                   // 3362
  le16 ZpozdeniMakro;                          // 3363
  TReal48 Vat3365;                             // 3365
  uint8_t InsZakazDuplDoklPokl;                // 3371
  uint8_t InsTypRadkuProhlZasob;               // 3372
  uint8_t InsEvidencniFaktury;                 // 3373
  uint8_t InsUseSpecChar;                      // 3374
  uint8_t InsOpravImpBanky;                    // 3375
  uint8_t InsReklama;                          // 3376
  uint8_t InsEraseEmptyFile;                   // 3377
  uint8_t UserLevel;                           // 3378
  uint8_t InsVideoMode;                        // 3379
  TStr<2> InsDrPohRVN;                         // 3380
  uint8_t InsTriditKarty;                      // 3383
  TReal48 RateTolerance;                       // 3384
  uint8_t InsSumObratyCM;                      // 3390
  uint8_t InsKontrBankyDatumObdobi;            // 3391
  uint8_t InsBankaTxtStrany;                   // 3392
  uint8_t InsTypRamecku;                       // 3393
  uint8_t FrameSwitches[2];                    // 3394
  uint8_t InsExplode;                          // 3396
  uint8_t InsFonty;                            // 3397
  // The Kurz texts are kept in two places: KurzVykon and KurzStred at 1551 and 1556, and four more
  // from here on. Their capacities differ (4, 4, 5 and 6 characters in this group), so one common
  // limit would not do.
  TStr<4> KurzZakazka;                         // 3398
  TStr<4> KurzStroj;                           // 3403
  TStr<5> KurzPozemStaj;                       // 3408
  TStr<6> KurzOJ2;                             // 3414
  uint8_t InsEditacePrikazu;                   // 3421
  uint8_t InsTypMasky;                         // 3422
  uint8_t idPrikaz;                            // 3423
  uint8_t PrikazNovyDoklad;                    // 3424
  uint8_t Reserved3425[4];                     // 3425
  lei32 Payment3429;                           // 3429
  uint8_t InsKomplKlic;                        // 3433
  uint8_t InsSpOtevren;                        // 3434
  uint8_t InsLeveOknoDir;                      // 3435
  uint8_t InsSpecKontrOn;                      // 3436
  // Fill characters are stored as bare bytes. One from the upper half of the character set, such
  // as a shaded block, is negative where char is signed and should be compared as unsigned char.
  char FillCharCrt;                            // 3437
  char FillCharOther;                          // 3438
  uint8_t InsHlidatNeuhrFA;                    // 3439
  le16 AssetPeriods[2];                        // 3440
  uint8_t MaPlanOdpisy;                        // 3444
  uint8_t Asset3445;                           // 3445
  TStr<12> InsFrmSpecKontr;                    // 3446
  TStr<12> InsFrmSpecKontrUsr;                 // 3459
  TReal48 OverdueTotal;                        // 3472
  uint8_t InsAV_Prot;                          // 3478
  // A real, so parts of a unit can be stored, unlike InsDelayTime, which takes whole numbers.
  // Converting it to an integer would turn 0.5 into 0.
  TReal48 NetCheckInterval;                    // 3479
  uint8_t InsPrepEuroKoef;                     // 3485
  uint8_t InsOmezeniVyberu;                    // 3486 subject types by country, documents by subject
  uint8_t Reserved3487;                        // 3487
  uint8_t InsRozbor0DPH;                       // 3488
  lei32 TradeDocDate;                          // 3489
  uint8_t InsNovyVypocetCiziMeny;              // 3493
  // Ten characters, while StartDoklad at 1343 has six; the two cannot be swapped without a check
  // of the length.
  TStr<10> StartFaktura;                       // 3494
  le16 KeyPLN;                                 // 3505
  le16 RokPLN;                                 // 3507
  le16 Plan3509[3];                            // 3509
  uint8_t InsPlanStred;                        // 3515
  uint8_t InsPlanVykon;                        // 3516
  uint8_t InsPlanZakaz;                        // 3517
  uint8_t InsPlanStroj;                        // 3518
  uint8_t InsPlanPozem;                        // 3519
  uint8_t InsPlanOJ2;                          // 3520
  // The numbers fall while the offsets rise: JU_Sum3 is at 3521 and JU_Sum1 at 3523. The switch n
  // lies at 3524 - n, so copying the three bytes into an array indexed upwards from 1 would
  // exchange the first and the third.
  uint8_t JU_Sum3;                             // 3521
  uint8_t JU_Sum2;                             // 3522
  uint8_t JU_Sum1;                             // 3523
  uint8_t JU_Special;                          // 3524
  uint8_t InsVypisTypuDPH;                     // 3525
  // Ten switches, 3526 to 3535. The UskDph group repeats the same endings in the same order
  // directly behind, so a new kind would need a place in both.
  uint8_t PriDph_BeznyDD;                      // 3526
  uint8_t PriDph_ZjednDD;                      // 3527
  uint8_t PriDph_DDobrop;                      // 3528
  uint8_t PriDph_DVrubop;                      // 3529
  uint8_t PriDph_OprZakl;                      // 3530
  uint8_t PriDph_Pouziti;                      // 3531
  uint8_t PriDph_Opravny;                      // 3532
  uint8_t PriDph_Vracene;                      // 3533
  uint8_t PriDph_Neni_DD;                      // 3534
  uint8_t PriDph_UprOdpo;                      // 3535
  // A switch here lies ten bytes after the PriDph one with the same ending: PriDph_Opravny is at
  // 3532 and UskDph_Opravny at 3542. Reordering one group alone would break this match.
  uint8_t UskDph_BeznyDD;                      // 3536
  uint8_t UskDph_ZjednDD;                      // 3537
  uint8_t UskDph_DDobrop;                      // 3538
  uint8_t UskDph_DVrubop;                      // 3539
  uint8_t UskDph_OprZakl;                      // 3540
  uint8_t UskDph_Pouziti;                      // 3541
  uint8_t UskDph_Opravny;                      // 3542
  uint8_t UskDph_Vracene;                      // 3543
  uint8_t UskDph_Neni_DD;                      // 3544
  uint8_t UskDph_UprOdpo;                      // 3545
  uint8_t FrmBankyOK;                          // 3546
  lei32 TradeBank3547;                         // 3547
  uint8_t Setting3551;                         // 3551
  uint8_t AccDoc3552;                          // 3552
  uint8_t UctovatDKP;                          // 3553
  uint8_t SmallAsset3554;                      // 3554
  le16 SmallAssetPeriod;                       // 3555
  le16 SmallAsset3557;                         // 3557
  // A text although its neighbours are numbers, so it has to be read through its length byte. It
  // takes seven bytes, 3559 to 3565.
  TStr<6> Asset3559;                           // 3559
  TReal48 AssetLimit3566;                      // 3566
  TReal48 Asset3572;                           // 3572
  uint8_t Asset3578;                           // 3578
  uint8_t Asset3579;                           // 3579
  // Has to be computed after the last change of any field, reserved bytes included, and before the
  // record is written. The largest possible sum is 3580 * 255 = 912,900, too much for 16 bits but
  // well within 32.
  le32 ByteSum;                                // 3580: sum of bytes 0..3579
};
#pragma pack(pop)

// Catches a field added, dropped or resized. Two fields of equal size that change places, or one
// that grows by what another loses, leave the total as it is; those cases show up in the check of
// the single offsets.
static_assert(sizeof(TInstallationRecord) == kInstallationRecordSize);

}  // namespace orb::shell
