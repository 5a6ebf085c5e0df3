/*
 * Keeps the built-in text of seven default forms in one table and gives it out three ways: as a
 * list of names, as the text of one form, and as files in a folder. The table is built at the
 * first call and only read afterwards, so the public functions need no order of calls between
 * them. The folder writer takes each text from the same function that serves outside callers, so
 * the bytes handed to the file are the ones that function returns. Lines are stored without line
 * ends; CR LF is added only when a text is put together.
 */
#include "vat/core/vat_return_default_forms.h"

#include <string_view>
#include <vector>

#include "base/kamenicky.h"
#include "platform/file.h"

namespace orb::vat {

namespace {

// An entry is filled by position from the braces in the table, the name first and the lines
// second, so a change in the order of the two members would have to be made in each entry too.
// Neither member owns its characters: both refer to literals that live as long as the program.
struct TDefaultForm {
  // The file name and the lookup key in one. It must stay unique in the table: with two entries of
  // one name, the text lookup would stop at the first, and the folder writer would then find the
  // file it had just written and skip the second.
  const char* name;
  // Views, not copies, so what they point to must outlive the table; a literal does, a local
  // std::string would not. The texts are in the Kamenický code page: a line with an accented
  // letter needs the _kam suffix, a line of plain ASCII can do without it, and the ruled lines
  // give their \xC4 bytes directly. A hex escape swallows any hex digits that follow it, so text
  // such as "A" or "1" right after \xC4 would have to start a new literal.
  std::vector<std::string_view> lines;
};

// The screen forms of the return (the detail area of the list holds 78
// columns), the settings forms and the print forms of both generations.
const std::vector<TDefaultForm>& DefaultForms() {
  // Built once, even if two threads arrive together, because it is a local static. The frame of
  // the entries differs by kind: the screen and settings forms have a title, [FORMULAR_H], the
  // rows and [KONEC]; the print forms have [ZAHLAVI] in the second line instead; PRIZ_DPH.FRM has
  // no section line at all and ends with @END. A new form has to follow the frame of its kind.
  static const std::vector<TDefaultForm> forms = {
      {"SCR_DPH2.F01",
       {
           "Přiznání k DPH"_kam,
           "[FORMULAR_H]",
           " Období @O  Rok @ROK Typ @TYP       Pořadí @P Subjekt @TYPSUBJ"_kam,
           " Poznámka @POZNAMKA                                Zpracováno @DATMZPRAC"_kam,
           " Bez plnění @NE Odesláno @DATMODESL Uhrazeno @DATMUHRADY Příkaz @DATMPRIKAZ"_kam,
           " Uskutečněná plnění   základ     daň             základ     daň"_kam,
           " 210  @R210B     @R210C       215  @R215B     @R215C",
           " 220  @R220B     @R220C       225  @R225B     @R225C",
           " 230  @R230B     @R230C       235  @R235B     @R235C",
           " 240  @R240B     @R240C       245  @R245B     @R245C",
           " 250  @R250B     @R250C       255  @R255B     @R255C",
           " 260  @R260B     @R260C       265  @R265B     @R265C",
           " 270  @R270B     @R270C       275  @R275B     @R275C",
           " Přijatá plnění      základ     v plné výši  krácený odpočet"_kam,
           " 310  @R310A     @R310B     @R310C",
           " 315  @R315A     @R315B     @R315C",
           " 320  @R320A     @R320B     @R320C",
           " 325  @R325A     @R325B     @R325C",
           " 330  @R330A     @R330B     @R330C",
           " 335  @R335A     @R335B     @R335C",
           " 340  @R340A     @R340B     @R340C",
           " 345  @R345A     @R345B     @R345C",
           " 350  @R350A     @R350B     @R350C",
           " 355  @R355A     @R355B     @R355C",
           " 360  @R360A     @R360B     @R360C",
           " 365  @R365A     @R365B     @R365C",
           " 370             @R370B     @R370C      380 @R380C      390 @R390B",
           " 410 @R410C     420 @R420C     425 @R425C     430 @R430C     440 @R440C",
           " 500 @R500X     510 @R510X     @R510C     520 @R520C     530 @R530C",
           " 540 @R540C     550 @R550B @R550C     560 @R560B @R560C",
           " 570 @R570C     580 @R580C     600 @R600C     710 @R710C",
           " Daň na výstupu @R730C     na vstupu @R750B     Rozdíl @R780C"_kam,
           " Povinnost @R753C     Odpočet @R754B"_kam,
           " 810 @R810X     @R810C     815 @R815C",
           "[KONEC]",
       }},
      {"SCR^DPH2.F01",
       {
           "Nastavení přiznání k DPH"_kam,
           "[FORMULAR_H]",
           " DIČ @DIC         Subjekt @TYPSUBJ             Zástupce @DICZASTUP"_kam,
           " Finanční úřad @FINURAD"_kam,
           " Obchodní jméno @OBCHJMENO1"_kam,
           "                @OBCHJMENO2               @OBCHJMENO3",
           " Příjmení @PRIJMENI             Jméno @JMENO       Titul @TITUL"_kam,
           " Obec @XOBEC             PSČ @XPSC Ulice @XULICE"_kam,
           " Telefon @XTELEFON    Fax @XFAX     Okres @XOKRES",
           " Stát @XSTAT       Sestavil @HSESTAVIL"_kam,
           " Podpis: příjmení @PPRIJMENI            jméno @PJMENO"_kam,
           "         postavení @PPOSTAVENI"_kam,
           " Zákaz vstupu na součtové položky @ZS  Součtové přiznání @SP"_kam,
           " Odchylka sazby @ODCH    Koeficient @KOEFZ  Ano @VA  Ne @VN",
           " Příkaz k úhradě: z účtu @CISUCTUV        /@KBV na účet @UCETBANKY       /@KBA"_kam,
           " VS @VARSYMB   KS @KSM SS @SPECSYMB  Účet @SUAU  Faktura @CISFAKT10"_kam,
           " Příjemce @SUBJPLATBY"_kam,
           " Text     @TEXTPLATBY",
           "[KONEC]",
       }},
      {"PRN-DPH2.F01",
       {
           "Přiznání k DPH - tisk"_kam,
           "[ZAHLAVI]",
           "PŘIZNÁNÍ K DANI Z PŘIDANÉ HODNOTY"_kam,
           "",
           "DIČ @DIC            Finanční úřad @FINURAD"_kam,
           "@OBCHJMENO1                           @OBCHJMENO2               @OBCHJMENO3",
           "@TEXTOBD  Měsíc @MS Čtvrtletí @CT Rok @ROK Řádné @RP Opravné @OP Dodatečné @DP"_kam,
           "Poznámka @POZNAMKA"_kam,
           "",
           "210B @R210B        210C @R210C        215B @R215B        215C @R215C",
           "220B @R220B        220C @R220C        225B @R225B        225C @R225C",
           "230B @R230B        230C @R230C        235B @R235B        235C @R235C",
           "240B @R240B        240C @R240C        245B @R245B        245C @R245C",
           "250B @R250B        250C @R250C        255B @R255B        255C @R255C",
           "260B @R260B        260C @R260C        265B @R265B        265C @R265C",
           "270B @R270B        270C @R270C        275B @R275B        275C @R275C",
           "310A @R310A        310B @R310B        310C @R310C        315A @R315A",
           "315B @R315B        315C @R315C        320A @R320A        320B @R320B",
           "320C @R320C        325A @R325A        325B @R325B        325C @R325C",
           "330A @R330A        330B @R330B        330C @R330C        335A @R335A",
           "335B @R335B        335C @R335C        340A @R340A        340B @R340B",
           "340C @R340C        345A @R345A        345B @R345B        345C @R345C",
           "350A @R350A        350B @R350B        350C @R350C        355A @R355A",
           "355B @R355B        355C @R355C        360A @R360A        360B @R360B",
           "360C @R360C        365A @R365A        365B @R365B        365C @R365C",
           "370B @R370B        370C @R370C        380C @R380C        390B @R390B",
           "410C @R410C        420C @R420C        425C @R425C        430C @R430C",
           "440C @R440C        500X @R500X        510X @R510X        510C @R510C",
           "520C @R520C        530C @R530C        540C @R540C        550B @R550B",
           "550C @R550C        560B @R560B        560C @R560C        570C @R570C",
           "580C @R580C        600C @R600C        710C @R710C        730C @R730C",
           "750B @R750B        753C @R753C        754B @R754B        780C @R780C",
           "810X @R810X        810C @R810C        815C @R815C",
           "",
           "Daňová povinnost @R753C     Nadměrný odpočet @R754B"_kam,
           "Zpracováno @DATMZPRAC Podpis @PPRIJMENI            @PJMENO"_kam,
           "[KONEC]",
       }},
      {"SCR_PDPH.F01",
       {
           "Přiznání k DPH"_kam,
           "[FORMULAR_H]",
           " Období @O  Rok @ROK Typ @TYP       Pořadí @P EU @EU Bez plnění @NE"_kam,
           " Poznámka @POZNAMKA                                Zpracováno @DATMZPRAC"_kam,
           " 201 @R201A     @R201B                  202 @R202A     @R202B",
           " 203 @R203A     @R203B                  204 @R204B",
           " 210 @R210B                             301 @R301B",
           " 302 @R302A     @R302B     @R302K       303 @R303A     @R303B     @R303K",
           " 304 @R304A     @R304B     @R304K       305 @R305A     @R305B     @R305K",
           " 310 @R310B                             321 @R321B",
           " 322 @R322A     @R322B     @R322K       323 @R323A     @R323B     @R323K",
           " 324 @R324A     @R324B     @R324K       325 @R325A     @R325B     @R325K",
           " 331 @R331B                             332 @R332A     @R332B     @R332K",
           " 333 @R333A     @R333B     @R333K       334 @R334A     @R334B     @R334K",
           " 335 @R335A     @R335B     @R335K       340 @R340B",
           " 360 @R360A @R360B                      400 @R400A",
           " 410 @R410A                             411 @R411A",
           " 420 @R420A                             430 @R430A",
           " 444 @R444A     @R444C     @R444K       445 @R445A     @R445C     @R445K",
           " 450 @R450B                             451 @R451A     @R451C",
           " 534 @R534A     @R534C     @R534K       535 @R535A     @R535C     @R535K",
           " 651 @R651B                             652 @R652C",
           " 753 @R753C                             754 @R754B",
           " 780 @R780C",
           "[KONEC]",
       }},
      {"SCR^PDPH.F01",
       {
           "Nastavení přiznání k DPH"_kam,
           "[FORMULAR_H]",
           " Odchylka sazby @ODCH    Označení ano @VA  ne @VN"_kam,
           " Příkaz k úhradě: z účtu @CISUCTUV        /@KBV na účet @UCETBANKY       /@KBA"_kam,
           " VS @VARSYMB   KS @KSM SS @SPECSYMB  Účet @SUAU  Faktura @CISFAKT10"_kam,
           " Příjemce @SUBJPLATBY"_kam,
           " Text     @TEXTPLATBY",
           "[KONEC]",
       }},
      {"PRN-PDPH.F01",
       {
           "Přiznání k DPH - tisk"_kam,
           "[ZAHLAVI]",
           "PŘIZNÁNÍ K DANI Z PŘIDANÉ HODNOTY"_kam,
           "",
           "DIČ @DIC            Finanční úřad @FINURAD"_kam,
           "@OBCHJMENO1                           @OBCHJMENO2               @OBCHJMENO3",
           "@TEXTOBD  Měsíc @MS Čtvrtletí @CT Rok @ROK Řádné @RP Opravné @OP Dodatečné @DP"_kam,
           "Poznámka @POZNAMKA"_kam,
           "",
           "201A @R201A        201B @R201B        202A @R202A        202B @R202B",
           "203A @R203A        203B @R203B        204B @R204B        210B @R210B",
           "301B @R301B        302A @R302A        302B @R302B        303A @R303A",
           "303B @R303B        304A @R304A        304B @R304B        305A @R305A",
           "305B @R305B        310B @R310B        321B @R321B        322A @R322A",
           "322B @R322B        323A @R323A        323B @R323B        324A @R324A",
           "324B @R324B        325A @R325A        325B @R325B        331B @R331B",
           "332A @R332A        332B @R332B        333A @R333A        333B @R333B",
           "334A @R334A        334B @R334B        335A @R335A        335B @R335B",
           "340B @R340B        360A @R360A        360B @R360B        400A @R400A",
           "410A @R410A        411A @R411A        420A @R420A        430A @R430A",
           "444A @R444A        444C @R444C        445A @R445A        445C @R445C",
           "450B @R450B        451A @R451A        451C @R451C        534A @R534A",
           "534C @R534C        535A @R535A        535C @R535C        651B @R651B",
           "652C @R652C        753C @R753C        754B @R754B        780C @R780C",
           "",
           "Daňová povinnost @R753C     Nadměrný odpočet @R754B"_kam,
           "Zpracováno @DATMZPRAC Podpis @PPRIJMENI            @PJMENO"_kam,
           "[KONEC]",
       }},
      // The return on form files: the default form of a period without its
      // own official form "D????P??.FRM".
      {"PRIZ_DPH.FRM",
       {
           "                  PŘIZNÁNÍ K DANI Z PŘIDANÉ HODNOTY"_kam,
           " Finanční úřad  @FIN_URAD                    DIČ @DIC"_kam,
           " Měsíc @M  Čtvrtletí @Q  Rok @ROK   Sazby @SS a @HS                    NP @NP"_kam,
           " Jméno (fyzická osoba)    @FYZ_OS_JMENO"_kam,
           " Příjmení (fyzická osoba) @FYZ_OS_PRIJM"_kam,
           " Obchodní jméno @OBCHOD_JMENO"_kam,
           " Dodatek        @DODATEK",
           " Adresa         @ADRESA",
           " \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
           "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
           "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
           " Řádky přiznání (Kč)"_kam,
           " 01 @RAD01     02 @RAD02     03 @RAD03     04 @RAD04     05 @RAD05",
           " 06 @RAD06     07 @RAD07     08 @RAD08     09 @RAD09     10 @RAD10",
           " 11 @RAD11     12 @RAD12     13 @RAD13     14 @RAD14     15 @RAD15",
           " 16 @RAD16     17 @RAD17     18 @RAD18     19 @RAD19     20 @RAD20",
           " 21 @RAD21     22 @RAD22     23 @RAD23     24 @RAD24     25 @RAD25",
           " 26 @RAD26     27 @RAD27     28 @RAD28     29 @RAD29     30 @RAD30",
           " 31 @RAD31     32 @RAD32     33 @RAD33     34 @RAD34     35 @RAD35",
           " 36 @RAD36     37 @RAD37     38 @RAD38     39 @RAD39     40 @RAD40",
           " 41 @RAD41     42 @RAD42     43 @RAD43     44 @RAD44     45 @RAD45",
           " 46 @RAD46     47 @RAD47     48 @RAD48     49 @RAD49     50 @RAD50",
           " 51 @RAD51     52 @RAD52     53 @RAD53     54 @RAD54     55 @RAD55",
           " 56 @RAD56     57 @RAD57     58 @RAD58     59 @RAD59     60 @RAD60",
           " 61 @RAD61     62 @RAD62     63 @RAD63     64 @RAD64     65 @RAD65",
           " 66 @RAD66     67 @RAD67     68 @RAD68     69 @RAD69     70 @RAD70",
           " 32a @RAD32a    35a @RAD35a    36a @RAD36a    37a @RAD37a    38a @RAD38a",
           " \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
           "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
           "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4",
           " Sestavil @SESTAVIL                    Telefon @TELEFON",
           " Podepisující osoba : jméno    @JMENO"_kam,
           "                      příjmení @PRIJMENI"_kam,
           " Postavení @POSTAVENI"_kam,
           " Datum @DATUM",
           "@END",
       }},
  };
  // The reference stays valid until the program ends, so the loops below can use the names and
  // lines in place without copying the table.
  return forms;
}

}  // namespace

// The names come in table order, from SCR_DPH2.F01 to PRIZ_DPH.FRM. A form added to the table
// appears here and in the folder writer with no other change, since both walk the same entries.
std::vector<std::string> DefaultVatReturnFormNames() {
  std::vector<std::string> names;
  // Each pointer is turned into a std::string of its own, so the caller may keep or change the
  // list without touching the table.
  for (const TDefaultForm& f : DefaultForms()) names.emplace_back(f.name);
  return names;
}

// Finds the entry by a linear search and joins its lines. SCR^PDPH.F01, for example, has eight
// lines, so its text is the characters of those lines plus eight CR LF pairs, 16 bytes more.
std::string DefaultVatReturnFormText(std::string_view name) {
  for (const TDefaultForm& f : DefaultForms()) {
    // One side is a string_view, so this compares the characters and not the pointers. The match
    // is exact and case-sensitive: "priz_dph.frm" finds nothing, and neither does a name with a
    // folder in front of it.
    if (name != f.name) continue;
    std::string bytes;
    // The last line gets its CR LF as well, so the text always ends with a line end. An empty
    // entry, as used between the blocks of the print forms, gives a bare CR LF and so a blank line
    // in the file.
    for (std::string_view l : f.lines) bytes.append(l).append("\r\n");
    return bytes;
  }
  // No form in the table is without lines, so an empty result can only mean an unknown name and
  // the caller needs no separate error flag. A form added with an empty list of lines would break
  // that.
  return {};
}

// Goes through all the forms and never stops early. With two of the seven already in the folder
// and every write succeeding it returns 5, and a second call then returns 0. A result below seven
// therefore does not by itself mean a failure, as forms found in place are not counted either.
int WriteDefaultVatReturnForms(std::string_view folder) {
  int written = 0;
  for (const TDefaultForm& f : DefaultForms()) {
    // The slash is always put in here, so the folder is given without one at its end. The form
    // name follows unchanged, including the ^ or - that tells the settings and print forms from
    // the screen forms.
    const std::string path = std::string(folder) + "/" + f.name;
    platform::TDosError err = platform::deNone;
    // This test has to come before the write, because the call below replaces whatever is there.
    // Only the presence of the name counts: the content is not compared with the default, so an
    // old or shortened form stays as the user left it.
    if (platform::FileExists(path, err)) continue;
    // Only a write that reports deNone is counted. After any other result the loop simply goes on
    // to the next form, so one file that cannot be written does not keep the rest from the folder.
    if (platform::ReplaceFileContents(path, DefaultVatReturnFormText(f.name)) == platform::deNone) ++written;
  }
  return written;
}

}  // namespace orb::vat
