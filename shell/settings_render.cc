/*
 * Renders the current value of a setting over the end of its padded menu text. SettingValueText
 * picks the installation record field by command number and passes it, as a check box or a
 * bracketed string, to WithCheckBox or WithBracketValue; both end in PutAtEnd, which draws the
 * dotted leader first and then lays the value over it. SettingValueSuffix runs the same path on a
 * padded copy of the text and cuts the value back out, so the two cannot disagree about a setting.
 * Nothing is cached here: the record is read afresh on each call.
 */
#include "shell/settings_render.h"

#include "base/kamenicky.h"
#include "shell/install_record.h"
#include "ui/dialogs.h"

namespace orb::shell {

namespace {

// Blanks left of the sixth-last position become the dotted leader, up to the
// first non-blank or the second position.
void DotLeader(std::string& t) {
  // Index size - 6 is the sixth-last character and index 1 the second. "Zvuk" padded to 20 columns
  // gets dots at indexes 14 down to 4 and stops at the "k"; indexes 15 to 19 stay blank. The size
  // is cast to int before the subtraction so that a text under six characters gives a negative
  // start and no pass through the loop, where an unsigned size would wrap to a huge index.
  for (int i = int(t.size()) - 6; i >= 1 && t[size_t(i)] == ' '; --i) t[size_t(i)] = char(0xFA);
}

// The result has exactly the length of itemText, so the menu's column width holds whatever the
// value is.
std::string PutAtEnd(std::string_view itemText, std::string_view value) {
  std::string t(itemText);
  DotLeader(t);
  // A value as wide as the item or wider takes the whole line and loses its tail. This test must
  // precede the replacement below, whose start position t.size() - value.size() would otherwise
  // wrap below zero. An empty item text also leaves here, as an empty string.
  if (value.size() >= t.size()) return std::string(value.substr(0, t.size()));
  // The leader is already drawn, so the value covers part of it: in a 20-column item a 9-character
  // value fills indexes 11 to 19 and the dots before index 11 remain. A 3-character value starts
  // at index 17, which leaves two blanks between the dots and the value.
  t.replace(t.size() - value.size(), value.size(), value);
  return t;
}

// Short names for the switch below; they reach the two public forms through their declarations in
// the header, as the definitions come later.
std::string Check(std::string_view t, bool on) { return WithCheckBox(t, on); }
std::string Bracket(std::string_view t, const std::string& v) { return WithBracketValue(t, v); }

}  // namespace

std::string WithCheckBox(std::string_view itemText, bool on) { return PutAtEnd(itemText, ui::CheckBoxText(on)); }

// The cut to 40 applies to the value alone, so with both brackets the result takes up to 42
// columns. An empty value still shows as "[]", which tells a setting left empty from a command
// that has no value.
std::string WithBracketValue(std::string_view itemText, std::string_view value) {
  return PutAtEnd(itemText, "[" + std::string(value.substr(0, 40)) + "]");
}

// One case per command, and the order of the cases has no effect. A setting added here also
// becomes visible to SettingValueSuffix, which has no list of its own.
std::string SettingValueText(std::string_view t, uint32_t command) {
  // A reference to the shared record, not a copy; the function only reads it.
  const TInstallationRecord& r = InstallationRecord();
  switch (command) {
    case 513: return Check(t, r.ZhasinatMonitor != 0);
    case 516: return Check(t, r.InsExterniStmivacOK != 0);
    case 519: return Check(t, r.InsExplode != 0);
    case 533: return Check(t, r.TrideniDo1000KcsProUhradu != 0);
    case 540: return Check(t, r.InsEditacePrikazu != 0);
    case 541: return Check(t, r.PrecislovatDofa != 0);
    case 559: return Check(t, r.KusyZvirat != 0);
    case 560: return Check(t, r.AutUctovatVystFakt != 0);
    case 561: return Check(t, r.PrecislovatFakt != 0);
    case 565: return Check(t, r.DatSplPodleHotov != 0);
    case 567: return Check(t, r.InsSlevaPC_OK != 0);
    case 571: return Check(t, r.SlevaCilovyDoklad != 0);
    case 572: return Check(t, r.BlokovaniPristupu != 0);
    case 573: return Check(t, r.KontrolaObdobiFA != 0);
    case 575: return Check(t, r.InsHlidatNeuhrFA != 0);
    case 596: return Check(t, r.InsReal_PuvodniCisObjed != 0);
    case 600: return Check(t, r.InsEvidObjedNaSklKarte != 0);
    case 626: return Check(t, r.PrepocitatMnozstvi != 0);
    case 632: return Check(t, r.InsHlavKniha != 0);
    case 633: return Check(t, r.InsVyslZavod != 0);
    case 634: return Check(t, r.InsVyslSkStred != 0);
    case 635: return Check(t, r.InsVyslStred != 0);
    case 636: return Check(t, r.InsVyslStrVyk != 0);
    case 637: return Check(t, r.InsVyslVykon != 0);
    case 638: return Check(t, r.InsVyslZakaz != 0);
    case 639: return Check(t, r.InsVyslStrZakaz != 0);
    case 640: return Check(t, r.InsVyslStrVykonZakaz != 0);
    case 641: return Check(t, r.InsVyslStroj != 0);
    case 642: return Check(t, r.InsVyslStrStroj != 0);
    case 643: return Check(t, r.InsVyslStrVykonStroj != 0);
    case 644: return Check(t, r.InsVyslPozem != 0);
    case 645: return Check(t, r.InsVyslStrPozem != 0);
    case 646: return Check(t, r.InsVyslStrPozemVykon != 0);
    case 647: return Check(t, r.InsVyslOJ2 != 0);
    case 648: return Check(t, r.InsKomplKlic != 0);
    case 649: return Check(t, r.InsVyslRok != 0);
    case 650: return Check(t, r.InsSaldo != 0);
    case 652: return Check(t, r.UctovatDofa != 0);
    case 653: return Check(t, r.UctovatOdFa != 0);
    case 654: return Check(t, r.UctovatBanka != 0);
    case 655: return Check(t, r.UctovatUcetDokl != 0);
    case 656: return Check(t, r.UctovatSklady != 0);
    case 657: return Check(t, r.UctovatMajetek != 0);
    case 658: return Check(t, r.UctovatDKP != 0);
    case 668: return Check(t, r.InsAV_Prot != 0);
    case 676: return Check(t, r.InsSpecKontrOn != 0);
    case 695: return Check(t, r.InsOpravImpBanky != 0);
    case 696: return Check(t, r.InsKontrBankyDatumObdobi != 0);
    case 697: return Check(t, r.InsBankaTxtStrany != 0);
    case 699: return Check(t, r.InsSumObratyCM != 0);
    case 700: return Check(t, r.InsNoControlVS != 0);
    case 701: return Check(t, r.InsUpravitUcetBa != 0);
    case 703: return Check(t, r.InsZakazDuplDoklPokl != 0);
    case 710: return Check(t, r.PovinyStred != 0);
    case 711: return Check(t, r.PovinyVykon != 0);
    case 712: return Check(t, r.PovinyZakaz != 0);
    case 713: return Check(t, r.PovinyStroj != 0);
    case 714: return Check(t, r.PovinyPozem != 0);
    case 715: return Check(t, r.PovinyOJ2 != 0);
    case 716: return Check(t, r.PovinyOdCes != 0);
    case 717: return Check(t, r.PovinyJaTri != 0);
    case 721: return Check(t, r.PovinyKalkulace != 0);
    case 722: return Check(t, r.PovinyNabidka != 0);
    case 723: return Check(t, r.PovinyObjedna != 0);
    case 724: return Check(t, r.InsEvidencniFaktury != 0);
    case 725: return Check(t, r.PovinyDodList != 0);
    case 726: return Check(t, r.PovinySlevy != 0);
    case 727: return Check(t, r.PovinyObaly != 0);
    case 728: return Check(t, r.PovinyPSC != 0);
    case 729: return Check(t, r.InsMSaldo != 0);
    case 751: return Check(t, r.InsOznacVetyUcetUza != 0);
    case 752: return Check(t, r.InsOznacVetyDphUza != 0);
    case 763: return Check(t, r.Zvuk != 0);
    case 771: return Check(t, r.InsUseSpecChar != 0);
    case 772: return Check(t, r.InsReklama != 0);
    case 776: return Check(t, r.InsAutZapisNabidky != 0);
    case 797: return Check(t, r.VypisVolnouPamet != 0);
    case 802: return Check(t, r.InsNoveZaokrouhleni != 0);
    case 803: return Check(t, r.InsNovyVypocetCiziMeny != 0);
    case 814: return Check(t, r.AutOznamAkce != 0);
    case 815: return Check(t, r.AutOznamAkceMenu != 0);
    case 886: return Check(t, r.OutPrgOn != 0);
    // These four fields store a prohibition, so the test is reversed: the box is ticked when the
    // field is 0. Turning them into "!= 0" like the cases above would show the opposite of the
    // setting.
    case 718: return Check(t, r.ZakazKontrolyUctovani == 0);
    case 719: return Check(t, r.ZakazVazbyMeziCisel == 0);
    case 762: return Check(t, r.ZakazSignalizace == 0);
    case 769: return Check(t, r.InsZakazHelpProAlt == 0);
    case 739: return Bracket(t, r.InsPathFrm.str());
    case 740: return Bracket(t, r.InsPathDfp.str());
    case 741: return Bracket(t, r.InsPathLst.str());
    case 742: return Bracket(t, r.InsPathPrn.str());
    case 743: return Bracket(t, r.InsPathTmp.str());
    case 744: return Bracket(t, r.InsPathDoc.str());
    case 745: return Bracket(t, r.InsPathLeg.str());
    case 746: return Bracket(t, r.InsPathEI_.str());
    case 747: return Bracket(t, r.InsPathIni.str());
    case 748: return Bracket(t, r.InsPathArchiv.str());
    case 749: return Bracket(t, r.InsPathSmeti.str());
    case 517: return Bracket(t, r.InsExterniStmivacFN.str());
    case 556: return Bracket(t, r.SuAuZaokrVynosy.str());
    case 557: return Bracket(t, r.StredZaokr.str());
    case 558: return Bracket(t, r.VykonZaokr.str());
    case 578: return Bracket(t, r.InsFrmPorizeniFakt.str());
    case 579: return Bracket(t, r.InsFrmTiskFak.str());
    case 583: return Bracket(t, r.InsFrmTiskPena.str());
    case 584: return Bracket(t, r.UpominkuVystavil.str());
    case 587: return Bracket(t, r.SuAuPenale.str());
    case 588: return Bracket(t, r.StrediskoPenale.str());
    case 589: return Bracket(t, r.VykonPenale.str());
    case 591: return Bracket(t, r.InsFrmTiskUpom.str());
    case 594: return Bracket(t, r.InsFrmPorizeniPrijateObjed.str());
    case 595: return Bracket(t, r.InsFrmTiskPrijateObje.str());
    case 598: return Bracket(t, r.InsFrmPorizeniVystaveneObjed.str());
    case 599: return Bracket(t, r.InsFrmTiskVystaveneObjed.str());
    case 602: return Bracket(t, r.InsFrmPorizeniDodList.str());
    case 603: return Bracket(t, r.InsFrmTiskDodList.str());
    case 605: return Bracket(t, r.InsFrmPorizeniProdejna.str());
    case 606: return Bracket(t, r.InsFrmTiskProdejn.str());
    case 608: return Bracket(t, r.InsFrmPorizeniNabidka.str());
    case 609: return Bracket(t, r.InsFrmTiskNabidka.str());
    case 611: return Bracket(t, r.InsFrmPorizeniKalkulace.str());
    case 612: return Bracket(t, r.InsFrmTiskKalkulace.str());
    case 627: return Bracket(t, r.SklPolMleko.str());
    case 660: return Bracket(t, r.InsPocatUcRozvazny.str());
    case 661: return Bracket(t, r.InsKonecUcRozvazny.str());
    case 662: return Bracket(t, r.InsUcetZiskuAZtrat.str());
    case 663: return Bracket(t, r.InsUcHospodaVysled.str());
    case 664: return Bracket(t, r.InsDokladPro13Mesc.str());
    case 665: return Bracket(t, r.InsDokladPro14Mesc.str());
    case 670: return Bracket(t, r.InsFrmExtSpoj.str());
    case 672: return Bracket(t, r.MaskaDaxo.str());
    case 673: return Bracket(t, r.MaskaDbfCom.str());
    case 674: return Bracket(t, r.MaskaAgro.str());
    case 678: return Bracket(t, r.InsFrmSpecKontr.str());
    case 679: return Bracket(t, r.InsFrmSpecKontrUsr.str());
    case 782: return Bracket(t, r.PoslUzaObdobi.str());
    case 783: return Bracket(t, r.PathExterniEditor.str());
    // Numeric fields are converted to long first, so they all print as plain decimal digits
    // whatever their stored width: 30 becomes "[30]".
    case 501: return Bracket(t, std::to_string(long(r.DelkaStranyTisku)));
    case 514: return Bracket(t, std::to_string(long(r.DobaCekaniMonitor)));
    case 531: return Bracket(t, std::to_string(long(r.PocetDniSplatnostiDofa)));
    case 535: return Bracket(t, std::to_string(long(r.PocetRadkuDokladuUhrady)));
    case 564: return Bracket(t, std::to_string(long(r.PocetMistMnozstvi)));
    case 580: return Bracket(t, std::to_string(long(r.PocetDniSplatnostiFakt)));
    case 585: return Bracket(t, std::to_string(long(r.PocDnuSplatPenalFak)));
    case 764: return Bracket(t, std::to_string(long(r.VyskaT)));
    case 765: return Bracket(t, std::to_string(long(r.DelkaT)));
    case 767: return Bracket(t, std::to_string(long(r.ZpozdeniVypisu)));
    case 770: return Bracket(t, std::to_string(long(r.ZpozdeniMakro)));
    case 816: return Bracket(t, std::to_string(long(r.TimeAlarm)));
    case 390:
    case 391: {
      std::string p = r.UcetniObdobi.str();
      // Only a five-character period is widened to a four-digit year; the length test also guards
      // the reads of p[3] and p[4]. Any other length, an empty period included, is shown as
      // stored.
      if (p.size() == 5) {
        // The last two characters are the year. Values 0 to 49 get the century 20 and 50 to 99 get
        // 19: "03-24" gives 24 and shows "03-2024", "12-97" gives 97 and shows "12-1997". The
        // first three characters, separator included, are kept.
        int y = (p[3] - '0') * 10 + (p[4] - '0');
        p = p.substr(0, 3) + (y < 50 ? "20" : "19") + p.substr(3, 2);
      }
      return Bracket(t, p);
    }
    // A two-way setting shown as a word instead of a box: nonzero gives "vymazat", zero
    // "ponechat".
    case 688: return Bracket(t, r.InsMazatSestavy ? "vymazat" : "ponechat");
    case 705: return Bracket(t, r.InsEraseEmptyFile ? "vymazat" : "ponechat");
    // The text comes back untouched, without even the dotted leader. SettingValueSuffix depends on
    // this to recognise a command that has no value.
    default: return std::string(t);
  }
}

// Gets the value by rendering the whole item and taking the part from the last opening bracket on.
// With command 501 and a stored 72, the 50-column line ends in "[72]", the bracket is found at
// index 46 and "[72]" is returned.
std::string SettingValueSuffix(uint32_t command, std::string_view itemText) {
  std::string padded(itemText);
  // Padding only widens; a longer text keeps its length. Fifty columns hold the longest bracketed
  // value, 42 characters, so a short or empty item text does not truncate it.
  if (padded.size() < 50) padded.resize(50, ' ');
  std::string r = SettingValueText(padded, command);
  // The comparison must be made with the padded text, not with itemText, because the blanks added
  // above are part of the result too.
  if (r == padded) return {};
  // The search runs from the end because the item's own wording may contain a bracket as well. A
  // rendering without any bracket yields an empty string.
  size_t open = r.find_last_of('[');
  return open == std::string::npos ? std::string() : r.substr(open);
}

}  // namespace orb::shell
