// The header record of every trade document (issued and penalty invoices,
// received and issued orders, delivery notes, cash sales, offers, costing):
// one 1307-byte layout in the header file of each kind.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "base/pstring.h"
#include "base/real48.h"

namespace orb::trade {

#pragma pack(push, 1)
struct TTradeDocumentHeader {
  uint8_t Link[4];        // 0: record-file engine link (0 in a live record)
  uint8_t TYPFAKT;        // 4: document type: 0 ordinary document, 1 penalty invoice, 2 document ...
  TStr<6> CISLOFA6;       // 5: six-character form of CISLOFA (last six characters of the number, ...
  TStr<6> VARSYMB6;       // 12: six-character form of VARSYMB, kept in step with it
  uint8_t POCRADK;        // 19: number of lines, 0–99
  TReal48 FAKTUKCS;       // 20: document total including VAT
  TStr<6> DRUHDODA;       // 26: kind of delivery
  TStr<4> KONSTSYM;       // 33: constant symbol
  TStr<18> CISOBJ;        // 38: the customer's order number
  TStr<20> TEXTFAKT;      // 57: text of the document
  TStr<20> VYSTAVIL;      // 78: issued by
  uint16_t KODMISTA;      // 99: customer group
  TStr<16> DICODBER;      // 101: customer's VAT number
  int32_t DATLIKVID;      // 118: date of the cost settlement of the document
  TStr<6> SUAUODBE;       // 122: customer's account
  TStr<6> CISLODBE;       // 129: customer number
  TStr<25> NAZODBE1;      // 136: customer name, line 1
  TStr<25> NAZODBE2;      // 162: customer name, line 2
  TStr<25> ADRESA1;       // 188: street
  TStr<25> ADRESA2;       // 214: town
  TStr<8> ICOODBER;       // 240: customer's company number (IČ)
  TStr<20> KONPRIJ1;      // 249: final recipient, line 1
  TStr<20> KONPRIJ2;      // 270: final recipient, line 2
  TStr<20> PRIJEMC1;      // 291: recipient, line 1
  TStr<20> PRIJEMC2;      // 312: recipient, line 2
  TStr<5> PSCPRIJ;        // 333: postal code of the customer's address
  TStr<25> ZPUSDOPR;      // 339: way of transport
  TStr<17> DUVODZKR;      // 365: reason for a shortened payment term
  TStr<25> JEDVYSKL;      // 383: dispatching unit
  uint8_t PLATPODM;       // 409: 0 "bez daně", 1 "s daní"; stored as 1 unless VYVOZ is set
  uint8_t FORMAUHR;       // 410: form of payment: 0 "Převodní příkaz", 1 "Složenka", 2 "Inkasní ...
  int32_t DENSPLAT;       // 411: due date
  int32_t DENODESL;       // 415: date of issue
  int32_t DENPOVIN;       // 419: date of the taxable supply (also the date of the exchange rate)
  int32_t POZADAVEK;      // 423: production demand, a quantity stored as an integer scaled by the ...
  uint16_t TRASA;         // 427: delivery route
  uint8_t LIKVI143;       // 429: "Zaúčtováno": the document has been posted
  int32_t DATVY143;       // 430: "Datum zaúčtování": date of posting
  int32_t DATUZ143;       // 434: "Datum účetní uzávěrky": date of the accounting closing that took ...
  uint8_t CISUZ143;       // 438: "Číslo účetní uzávěrky": number of that closing (255 when taken by ...
  TReal48 KURZ;           // 439: exchange rate of the foreign currency (0 when the document is in ...
  TStr<5> OBLAST;         // 445: region
  TReal48 ZAKL05PR;       // 451: VAT base at the reduced rate
  TReal48 ZAKL23PR;       // 457: VAT base at the basic rate
  TStr<3> KODMENY;        // 463: currency code
  int32_t DATUZ147;       // 467: date of the cash-journal processing that took the payment (−1 ...
  uint8_t CISUZ147;       // 471: number of that processing (255 when done outside a numbered run, 0 ...
  TStr<4> KODBANKY;       // 472: the firm's bank code printed on the document
  TStr<16> UCTBANKY;      // 477: the firm's bank account printed on the document
  int32_t DATUHRAD;       // 494: "Datum úhrady": date of payment
  uint8_t FORMULAR;       // 498: print form number, 0–99
  TReal48 UHRADKCS;       // 499: "Uhrazená částka celkem": amount paid (used when no mikrosaldo is ...
  TStr<6> DOKLA143;       // 505: number of the accounting document
  int32_t DATUPOMI;       // 512: "Datum tisku upomínky": date the last reminder was printed
  TStr<5> OBDOBI;         // 516: accounting period as TPeriod "MM-RR"
  uint8_t Work522;        // 522: spare, always 0
  TReal48 PRIRAZKA;       // 523: surcharge (positive) or discount (negative) for the customer, in ...
  uint8_t UZAV_DPH;       // 529: "Uzávěrka DPH": the document has been taken by a VAT closing ...
  TReal48 PENALEPR;       // 530: penalty rate of the document in percent (0 = the default rate of ...
  int8_t HALROZDIL;       // 536: rounding difference in hundredths as kept by records older than ...
  TReal48 SUMATRZEB;      // 537: total without VAT
  TReal48 ZAKL00PR;       // 543: base at the zero rate (not taxed)
  TReal48 DPH_05PR;       // 549: VAT at the reduced rate
  TReal48 DPH_23PR;       // 555: VAT at the basic rate
  uint8_t ZAPOCET_OK;     // 561: the document has been offset
  uint8_t TYP_DPH;        // 562: 0 "1. prodej", 1 "2. montáž"
  uint8_t Work563;        // 563: work byte, stored as 0
  uint8_t Work564;        // 564: work byte, stored as 0
  uint8_t TYPODBER;       // 565: customer type, 0–99
  TStr<5> STRED;          // 566: cost centre
  uint8_t SKLADOVAFA;     // 572: stock document: the document moves stock
  uint8_t TYPZAOKR;       // 573: rounding type; carried only through the dBASE exchange of headers
  uint8_t CISLCENIKU;     // 574: price-list number, 0–99
  uint8_t ZBYTEKRADO;     // 575: carried only through the dBASE exchange of headers
  int32_t DENTISKU;       // 576: "Datum tisku faktury": date the document was printed
  TStr<6> PENFACIS6;      // 580: six-character form of PENFACIS
  int32_t DENPENAL;       // 587: "Datum poslední penalizace": date of the last penalisation
  TStr<6> CISPENFA6;      // 591: six-character form of CISPENFA
  int32_t DENXPORT;       // 598: "Datum exportu/realizace": date of export, realisation or ...
  TStr<16> UCTB_ODB;      // 602: customer's bank account
  TStr<4> KODB_ODB;       // 619: customer's bank code
  TStr<6> ODKAZFA6;       // 624: six-character form of ODKAZFA
  TStr<6> STORNOFA6;      // 631: six-character form of STORNOFA
  TStr<6> CISDEALER;      // 638: dealer number
  TReal48 SUMPREDPIS;     // 645: amount charged as kept with the mikrosaldo
  uint8_t PUVOD;          // 651: station that created the document
  int32_t OPERATOR;       // 652: number of the operator who created the document
  TStr<25> NAZODBE3;      // 656: customer name, line 3
  TStr<25> POLE1;         // 682: free field 1
  TStr<25> POLE2;         // 708: free field 2
  TStr<25> POLE3;         // 734: free field 3
  TStr<25> POLE4;         // 760: free field 4
  TStr<25> POLE5;         // 786: free field 5
  TStr<25> POLE6;         // 812: free field 6
  TStr<10> CISLOFA;       // 838: document number (right-aligned digits), unique
  TStr<10> VARSYMB;       // 849: variable symbol
  TReal48 SUM_UHRADA;     // 860: amount paid as kept with the mikrosaldo
  TStr<2> DRUHPOHYBU;     // 866: stock movement kind of the document
  TStr<6> CISUCETY1;      // 869: account 1 of the document
  TStr<6> CISUCETY2;      // 876: account 2 of the document
  TReal48 HODMENY;        // 883: amount in the foreign currency
  TReal48 KOEFEURO;       // 889: conversion coefficient to the euro
  TReal48 HODNEURO;       // 895: value in euro
  TStr<25> OBECKPRIJ;     // 901: town of the final recipient
  TStr<5> PSCK;           // 927: postal code of the final recipient
  uint8_t TYPDOKLDPH;     // 933: VAT document type
  TStr<10> PENFACIS;      // 934: "Penále k faktuře číslo": on a penalty invoice, the number of the ...
  TStr<10> CISPENFA;      // 945: "Číslo penalizační FA": number of the penalty invoice issued for ...
  TStr<10> ODKAZFA;       // 956: number of the predecessor document
  TStr<10> STORNOFA;      // 967: number of the cancelled document
  TReal48 PLACENO;        // 978: amount handed over by the customer (cash sale)
  uint8_t VYVOZ;          // 984: export
  TReal48 SPOTRDAN_H;     // 985: excise duty of the document
  TStr<6> DOKLAD_ZAS;     // 991: number of the stock movement document
  int32_t SMLUVSPLAT;     // 998: contractual payment term in days
  TStr<10> CISNABIDKY;    // 1002: number of the internal offer
  TStr<10> CISOBJEDNA;    // 1013: number of the internal order
  TStr<10> CISDODLIST;    // 1024: number of the delivery note
  TStr<10> CISPOTOMKA;    // 1035: number of the direct successor document
  uint8_t TYPPOTOMKA;     // 1046: kind of the successor: 0 "Není", 1 "Dodací list", 2 "Faktura", 3 ...
  int32_t DATVZNIKU;      // 1047: date created
  int32_t CASVZNIKU;      // 1051: time created
  int32_t DATOPRAVY;      // 1055: date of the last change
  int32_t CASOPRAVY;      // 1059: time of the last change
  TStr<30> KONTAKT;       // 1063: contact person
  uint16_t POCRADTX[15];  // 1094: numbers of text lines of the document in the attached text-line ...
  TStr<5> SKLADPREVO;     // 1124: stock of the header (target stock of a transfer, stock of the ...
  uint8_t TYP_PREVOD;     // 1130: transfer type of the stock document
  uint8_t CENSKUPODB;     // 1131: customer's price group
  TStr<15> SKLPOLKALK;    // 1132: stock item of the header (the product of a costing)
  TReal48 PEVNACENA;      // 1148: fixed price
  uint8_t VYPOCET_CM;     // 1154: the document is computed in the foreign currency
  TReal48 CM_ZADPH_N;     // 1155: base at the zero rate, foreign currency
  TReal48 CM_ZADPH_S;     // 1161: base at the reduced rate, foreign currency
  TReal48 CM_ZADPH_Z;     // 1167: base at the basic rate, foreign currency
  TReal48 CM_DPH_SS;      // 1173: VAT at the reduced rate, foreign currency
  TReal48 CM_DPH_ZS;      // 1179: VAT at the basic rate, foreign currency
  TReal48 CMCELKCAST;     // 1185: total, foreign currency
  TReal48 CMSUMASPDA;     // 1191: excise duty, foreign currency
  TReal48 CMROZDILFA;     // 1197: rounding difference, foreign currency
  TReal48 ROZDILFAKT;     // 1203: rounding difference of the document
  uint8_t ID;             // 1209: "Importováno ze stanice": station the document was imported from ...
  uint8_t EXPORT1;        // 1210: exchange mark 1
  uint8_t EXPORT2;        // 1211: exchange mark 2
  uint8_t KOD_PLNENI;     // 1212: code of the supply
  uint16_t ROK;           // 1213: four-digit year of the document
  TReal48 SUMKROZDIL;     // 1215: "Kurzové rozdíly": exchange-rate differences, added to the total ...
  int32_t DENPRIKA;       // 1221: date of the payment order made for the document
  TStr<2> ZEME_KOD;       // 1225: country code
  uint8_t TYP_SUBJ;       // 1228: type of the customer as a VAT subject
  int32_t DATUSKUT2;      // 1229: second date of the taxable supply
  uint8_t AKTZALOHA;      // 1233: advance invoice
  TStr<50> PRIPOMINKA;    // 1234: payment reminder note
  int32_t SPLNENO;        // 1285: date the reminder note was fulfilled
  TStr<2> STAT_URCEN;     // 1289: state of destination (goods movement within the EU)
  TStr<2> TRANSAKCE;      // 1292: nature of the transaction
  TStr<3> DODACIPODM;     // 1295: delivery terms
  TStr<1> DRUHDOPRAV;     // 1299: mode of transport
  TStr<2> ZVLAPOHYB;      // 1301: special movement
  TStr<2> KRAJ_PUVOD;     // 1304: region of origin
};
#pragma pack(pop)
static_assert(sizeof(TTradeDocumentHeader) == 1307);
static_assert(offsetof(TTradeDocumentHeader, Link) == 0);
static_assert(offsetof(TTradeDocumentHeader, TYPFAKT) == 4);
static_assert(offsetof(TTradeDocumentHeader, CISLOFA6) == 5);
static_assert(offsetof(TTradeDocumentHeader, VARSYMB6) == 12);
static_assert(offsetof(TTradeDocumentHeader, POCRADK) == 19);
static_assert(offsetof(TTradeDocumentHeader, FAKTUKCS) == 20);
static_assert(offsetof(TTradeDocumentHeader, DRUHDODA) == 26);
static_assert(offsetof(TTradeDocumentHeader, KONSTSYM) == 33);
static_assert(offsetof(TTradeDocumentHeader, CISOBJ) == 38);
static_assert(offsetof(TTradeDocumentHeader, TEXTFAKT) == 57);
static_assert(offsetof(TTradeDocumentHeader, VYSTAVIL) == 78);
static_assert(offsetof(TTradeDocumentHeader, KODMISTA) == 99);
static_assert(offsetof(TTradeDocumentHeader, DICODBER) == 101);
static_assert(offsetof(TTradeDocumentHeader, DATLIKVID) == 118);
static_assert(offsetof(TTradeDocumentHeader, SUAUODBE) == 122);
static_assert(offsetof(TTradeDocumentHeader, CISLODBE) == 129);
static_assert(offsetof(TTradeDocumentHeader, NAZODBE1) == 136);
static_assert(offsetof(TTradeDocumentHeader, NAZODBE2) == 162);
static_assert(offsetof(TTradeDocumentHeader, ADRESA1) == 188);
static_assert(offsetof(TTradeDocumentHeader, ADRESA2) == 214);
static_assert(offsetof(TTradeDocumentHeader, ICOODBER) == 240);
static_assert(offsetof(TTradeDocumentHeader, KONPRIJ1) == 249);
static_assert(offsetof(TTradeDocumentHeader, KONPRIJ2) == 270);
static_assert(offsetof(TTradeDocumentHeader, PRIJEMC1) == 291);
static_assert(offsetof(TTradeDocumentHeader, PRIJEMC2) == 312);
static_assert(offsetof(TTradeDocumentHeader, PSCPRIJ) == 333);
static_assert(offsetof(TTradeDocumentHeader, ZPUSDOPR) == 339);
static_assert(offsetof(TTradeDocumentHeader, DUVODZKR) == 365);
static_assert(offsetof(TTradeDocumentHeader, JEDVYSKL) == 383);
static_assert(offsetof(TTradeDocumentHeader, PLATPODM) == 409);
static_assert(offsetof(TTradeDocumentHeader, FORMAUHR) == 410);
static_assert(offsetof(TTradeDocumentHeader, DENSPLAT) == 411);
static_assert(offsetof(TTradeDocumentHeader, DENODESL) == 415);
static_assert(offsetof(TTradeDocumentHeader, DENPOVIN) == 419);
static_assert(offsetof(TTradeDocumentHeader, POZADAVEK) == 423);
static_assert(offsetof(TTradeDocumentHeader, TRASA) == 427);
static_assert(offsetof(TTradeDocumentHeader, LIKVI143) == 429);
static_assert(offsetof(TTradeDocumentHeader, DATVY143) == 430);
static_assert(offsetof(TTradeDocumentHeader, DATUZ143) == 434);
static_assert(offsetof(TTradeDocumentHeader, CISUZ143) == 438);
static_assert(offsetof(TTradeDocumentHeader, KURZ) == 439);
static_assert(offsetof(TTradeDocumentHeader, OBLAST) == 445);
static_assert(offsetof(TTradeDocumentHeader, ZAKL05PR) == 451);
static_assert(offsetof(TTradeDocumentHeader, ZAKL23PR) == 457);
static_assert(offsetof(TTradeDocumentHeader, KODMENY) == 463);
static_assert(offsetof(TTradeDocumentHeader, DATUZ147) == 467);
static_assert(offsetof(TTradeDocumentHeader, CISUZ147) == 471);
static_assert(offsetof(TTradeDocumentHeader, KODBANKY) == 472);
static_assert(offsetof(TTradeDocumentHeader, UCTBANKY) == 477);
static_assert(offsetof(TTradeDocumentHeader, DATUHRAD) == 494);
static_assert(offsetof(TTradeDocumentHeader, FORMULAR) == 498);
static_assert(offsetof(TTradeDocumentHeader, UHRADKCS) == 499);
static_assert(offsetof(TTradeDocumentHeader, DOKLA143) == 505);
static_assert(offsetof(TTradeDocumentHeader, DATUPOMI) == 512);
static_assert(offsetof(TTradeDocumentHeader, OBDOBI) == 516);
static_assert(offsetof(TTradeDocumentHeader, Work522) == 522);
static_assert(offsetof(TTradeDocumentHeader, PRIRAZKA) == 523);
static_assert(offsetof(TTradeDocumentHeader, UZAV_DPH) == 529);
static_assert(offsetof(TTradeDocumentHeader, PENALEPR) == 530);
static_assert(offsetof(TTradeDocumentHeader, HALROZDIL) == 536);
static_assert(offsetof(TTradeDocumentHeader, SUMATRZEB) == 537);
static_assert(offsetof(TTradeDocumentHeader, ZAKL00PR) == 543);
static_assert(offsetof(TTradeDocumentHeader, DPH_05PR) == 549);
static_assert(offsetof(TTradeDocumentHeader, DPH_23PR) == 555);
static_assert(offsetof(TTradeDocumentHeader, ZAPOCET_OK) == 561);
static_assert(offsetof(TTradeDocumentHeader, TYP_DPH) == 562);
static_assert(offsetof(TTradeDocumentHeader, Work563) == 563);
static_assert(offsetof(TTradeDocumentHeader, Work564) == 564);
static_assert(offsetof(TTradeDocumentHeader, TYPODBER) == 565);
static_assert(offsetof(TTradeDocumentHeader, STRED) == 566);
static_assert(offsetof(TTradeDocumentHeader, SKLADOVAFA) == 572);
static_assert(offsetof(TTradeDocumentHeader, TYPZAOKR) == 573);
static_assert(offsetof(TTradeDocumentHeader, CISLCENIKU) == 574);
static_assert(offsetof(TTradeDocumentHeader, ZBYTEKRADO) == 575);
static_assert(offsetof(TTradeDocumentHeader, DENTISKU) == 576);
static_assert(offsetof(TTradeDocumentHeader, PENFACIS6) == 580);
static_assert(offsetof(TTradeDocumentHeader, DENPENAL) == 587);
static_assert(offsetof(TTradeDocumentHeader, CISPENFA6) == 591);
static_assert(offsetof(TTradeDocumentHeader, DENXPORT) == 598);
static_assert(offsetof(TTradeDocumentHeader, UCTB_ODB) == 602);
static_assert(offsetof(TTradeDocumentHeader, KODB_ODB) == 619);
static_assert(offsetof(TTradeDocumentHeader, ODKAZFA6) == 624);
static_assert(offsetof(TTradeDocumentHeader, STORNOFA6) == 631);
static_assert(offsetof(TTradeDocumentHeader, CISDEALER) == 638);
static_assert(offsetof(TTradeDocumentHeader, SUMPREDPIS) == 645);
static_assert(offsetof(TTradeDocumentHeader, PUVOD) == 651);
static_assert(offsetof(TTradeDocumentHeader, OPERATOR) == 652);
static_assert(offsetof(TTradeDocumentHeader, NAZODBE3) == 656);
static_assert(offsetof(TTradeDocumentHeader, POLE1) == 682);
static_assert(offsetof(TTradeDocumentHeader, POLE2) == 708);
static_assert(offsetof(TTradeDocumentHeader, POLE3) == 734);
static_assert(offsetof(TTradeDocumentHeader, POLE4) == 760);
static_assert(offsetof(TTradeDocumentHeader, POLE5) == 786);
static_assert(offsetof(TTradeDocumentHeader, POLE6) == 812);
static_assert(offsetof(TTradeDocumentHeader, CISLOFA) == 838);
static_assert(offsetof(TTradeDocumentHeader, VARSYMB) == 849);
static_assert(offsetof(TTradeDocumentHeader, SUM_UHRADA) == 860);
static_assert(offsetof(TTradeDocumentHeader, DRUHPOHYBU) == 866);
static_assert(offsetof(TTradeDocumentHeader, CISUCETY1) == 869);
static_assert(offsetof(TTradeDocumentHeader, CISUCETY2) == 876);
static_assert(offsetof(TTradeDocumentHeader, HODMENY) == 883);
static_assert(offsetof(TTradeDocumentHeader, KOEFEURO) == 889);
static_assert(offsetof(TTradeDocumentHeader, HODNEURO) == 895);
static_assert(offsetof(TTradeDocumentHeader, OBECKPRIJ) == 901);
static_assert(offsetof(TTradeDocumentHeader, PSCK) == 927);
static_assert(offsetof(TTradeDocumentHeader, TYPDOKLDPH) == 933);
static_assert(offsetof(TTradeDocumentHeader, PENFACIS) == 934);
static_assert(offsetof(TTradeDocumentHeader, CISPENFA) == 945);
static_assert(offsetof(TTradeDocumentHeader, ODKAZFA) == 956);
static_assert(offsetof(TTradeDocumentHeader, STORNOFA) == 967);
static_assert(offsetof(TTradeDocumentHeader, PLACENO) == 978);
static_assert(offsetof(TTradeDocumentHeader, VYVOZ) == 984);
static_assert(offsetof(TTradeDocumentHeader, SPOTRDAN_H) == 985);
static_assert(offsetof(TTradeDocumentHeader, DOKLAD_ZAS) == 991);
static_assert(offsetof(TTradeDocumentHeader, SMLUVSPLAT) == 998);
static_assert(offsetof(TTradeDocumentHeader, CISNABIDKY) == 1002);
static_assert(offsetof(TTradeDocumentHeader, CISOBJEDNA) == 1013);
static_assert(offsetof(TTradeDocumentHeader, CISDODLIST) == 1024);
static_assert(offsetof(TTradeDocumentHeader, CISPOTOMKA) == 1035);
static_assert(offsetof(TTradeDocumentHeader, TYPPOTOMKA) == 1046);
static_assert(offsetof(TTradeDocumentHeader, DATVZNIKU) == 1047);
static_assert(offsetof(TTradeDocumentHeader, CASVZNIKU) == 1051);
static_assert(offsetof(TTradeDocumentHeader, DATOPRAVY) == 1055);
static_assert(offsetof(TTradeDocumentHeader, CASOPRAVY) == 1059);
static_assert(offsetof(TTradeDocumentHeader, KONTAKT) == 1063);
static_assert(offsetof(TTradeDocumentHeader, POCRADTX) == 1094);
static_assert(offsetof(TTradeDocumentHeader, SKLADPREVO) == 1124);
static_assert(offsetof(TTradeDocumentHeader, TYP_PREVOD) == 1130);
static_assert(offsetof(TTradeDocumentHeader, CENSKUPODB) == 1131);
static_assert(offsetof(TTradeDocumentHeader, SKLPOLKALK) == 1132);
static_assert(offsetof(TTradeDocumentHeader, PEVNACENA) == 1148);
static_assert(offsetof(TTradeDocumentHeader, VYPOCET_CM) == 1154);
static_assert(offsetof(TTradeDocumentHeader, CM_ZADPH_N) == 1155);
static_assert(offsetof(TTradeDocumentHeader, CM_ZADPH_S) == 1161);
static_assert(offsetof(TTradeDocumentHeader, CM_ZADPH_Z) == 1167);
static_assert(offsetof(TTradeDocumentHeader, CM_DPH_SS) == 1173);
static_assert(offsetof(TTradeDocumentHeader, CM_DPH_ZS) == 1179);
static_assert(offsetof(TTradeDocumentHeader, CMCELKCAST) == 1185);
static_assert(offsetof(TTradeDocumentHeader, CMSUMASPDA) == 1191);
static_assert(offsetof(TTradeDocumentHeader, CMROZDILFA) == 1197);
static_assert(offsetof(TTradeDocumentHeader, ROZDILFAKT) == 1203);
static_assert(offsetof(TTradeDocumentHeader, ID) == 1209);
static_assert(offsetof(TTradeDocumentHeader, EXPORT1) == 1210);
static_assert(offsetof(TTradeDocumentHeader, EXPORT2) == 1211);
static_assert(offsetof(TTradeDocumentHeader, KOD_PLNENI) == 1212);
static_assert(offsetof(TTradeDocumentHeader, ROK) == 1213);
static_assert(offsetof(TTradeDocumentHeader, SUMKROZDIL) == 1215);
static_assert(offsetof(TTradeDocumentHeader, DENPRIKA) == 1221);
static_assert(offsetof(TTradeDocumentHeader, ZEME_KOD) == 1225);
static_assert(offsetof(TTradeDocumentHeader, TYP_SUBJ) == 1228);
static_assert(offsetof(TTradeDocumentHeader, DATUSKUT2) == 1229);
static_assert(offsetof(TTradeDocumentHeader, AKTZALOHA) == 1233);
static_assert(offsetof(TTradeDocumentHeader, PRIPOMINKA) == 1234);
static_assert(offsetof(TTradeDocumentHeader, SPLNENO) == 1285);
static_assert(offsetof(TTradeDocumentHeader, STAT_URCEN) == 1289);
static_assert(offsetof(TTradeDocumentHeader, TRANSAKCE) == 1292);
static_assert(offsetof(TTradeDocumentHeader, DODACIPODM) == 1295);
static_assert(offsetof(TTradeDocumentHeader, DRUHDOPRAV) == 1299);
static_assert(offsetof(TTradeDocumentHeader, ZVLAPOHYB) == 1301);
static_assert(offsetof(TTradeDocumentHeader, KRAJ_PUVOD) == 1304);

inline constexpr uint16_t kTradeDocumentHeaderLength = 1307;
inline constexpr int kTradeDocumentKeyCount = 22;

inline uint8_t* HeaderBytes(TTradeDocumentHeader& h) { return reinterpret_cast<uint8_t*>(&h); }
inline const uint8_t* HeaderBytes(const TTradeDocumentHeader& h) { return reinterpret_cast<const uint8_t*>(&h); }

// A header as the bytes of its record, and the header over such bytes.
using TTradeDocumentHeaderImage = std::array<uint8_t, kTradeDocumentHeaderLength>;
inline TTradeDocumentHeader& HeaderOf(uint8_t* image) { return *reinterpret_cast<TTradeDocumentHeader*>(image); }
inline const TTradeDocumentHeader& HeaderOf(const uint8_t* image) {
  return *reinterpret_cast<const TTradeDocumentHeader*>(image);
}
inline TTradeDocumentHeader& HeaderOf(TTradeDocumentHeaderImage& image) { return HeaderOf(image.data()); }
inline const TTradeDocumentHeader& HeaderOf(const TTradeDocumentHeaderImage& image) { return HeaderOf(image.data()); }

}  // namespace orb::trade
