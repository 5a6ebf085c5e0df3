// Two records in each of the lists of the miscellaneous menu and the
// shell's own lists: the phrase book, the diary and its action kinds, the
// first message register of the definition file and the station list
// (called with the program started in the unit, so the records go into its
// files).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "bank/core/posting_codes.h"
#include "base/kamenicky.h"
#include "common/dates.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "service/core/diary.h"
#include "service/core/message_register.h"
#include "shell/main/phrase_book.h"
#include "shell/users/station_file.h"
#include "trade/core/order_form_blocks.h"

namespace orb::testing {

inline void AddPhrases() {
  ASSERT_TRUE(shell::OpenPhraseBook());
  for (auto [code, text] : {std::pair{"1", "Alfa pozdrav"}, std::pair{"2", "Beta podpis"}})
    EXPECT_TRUE(shell::AddPhrase(code, text));
  shell::ClosePhraseBook();
}

// Two open actions of the user's diary, due today at noon and at two.
inline void AddDiaryActions() {
  service::OpenDiaryFile();
  for (auto [time, text] : {std::pair{12 * 3600, "Alfa porada"}, std::pair{14 * 3600, "Beta revize"}}) {
    service::NewDiaryRecord();
    service::TDiaryRecord& r = service::Diary().Record;
    r.Popis = text;
    r.TerminDatum = common::WorkingDate();
    r.TerminCas = time;
    service::ComputeDiaryDates(r);
    service::NormaliseDiaryRecord(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(service::Diary().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  recfile::ResetEngineStatus();
  service::CloseDiaryFile();
}

inline void AddActionKinds() {
  service::OpenActionKindsFile();
  for (auto [code, name] : {std::pair{"1", "Alfa schůzka"}, std::pair{"2", "Beta telefon"}}) {
    service::NewActionKindRecord();
    service::TActionKindRecord& k = service::ActionKinds().Record;
    k.Kod = code;
    k.Nazev = Utf8ToKamenicky(name);
    service::NormaliseActionKindRecord(k);
    EXPECT_TRUE(recfile::AddRecordWithKeys(service::ActionKinds().File, reinterpret_cast<const uint8_t*>(&k)));
  }
  service::CloseActionKindsFile();
}

// Two messages of the first register of the definition file (the default
// definitions, written on first use).
inline void AddMessages() {
  const std::vector<service::TMessageRegisterName> registers =
      service::ReadMessageDefinitions(service::MessageDefinitionFileName());
  ASSERT_FALSE(registers.empty());
  service::OpenMessageRegister(registers.front().path, registers.front().name);
  for (auto [name, dealer] : {std::pair{"Alfa chyba tisku", "Alfa servis"}, std::pair{"Beta námět", "Beta obchod"}}) {
    service::NewMessageRecord();
    service::TMessageRecord& m = service::MessageRegister().Record;
    m.Nazev = Utf8ToKamenicky(name);
    m.NazDealer = Utf8ToKamenicky(dealer);
    service::NormaliseMessageRecord(m);
    EXPECT_TRUE(recfile::AddRecordWithKeys(service::MessageRegister().File, reinterpret_cast<const uint8_t*>(&m)));
  }
  recfile::ResetEngineStatus();
  service::CloseMessageRegister();
}

// Two other stations logged in today, beside this one (station 01).
inline void AddStations() {
  const shell::TStationSession session;
  ASSERT_TRUE(session.ok());
  for (auto [number, workplace] : {std::pair{"02", "Alfa sklad"}, std::pair{"03", "Beta kancelář"}}) {
    shell::TStationRecord r{};
    r.Station = number;
    r.Workplace = shell::PaddedText(Utf8ToKamenicky(workplace), 30);
    r.Operator = shell::PaddedText("Anonym", 25);
    r.Version = shell::StationState().Current.Version;
    r.LoggedIn = 1;
    r.Activity = shell::PaddedText("Nečinnost ..."_kam, 40);
    r.Date = common::TodayDate();
    EXPECT_TRUE(recfile::AddRecordWithKeys(shell::StationState().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  recfile::ResetEngineStatus();
}

// Two order-form blocks: orders 1 to 50 with worker Alfa, 51 to 99 with Beta.
inline void AddOrderFormBlocks() {
  trade::OpenOrderFormBlockFile();
  for (auto [from, to, name] : {std::tuple{"1", "50", "Alfa"}, std::tuple{"51", "99", "Beta"}}) {
    trade::TOrderFormBlockRecord r{};
    r.CISOBJED = from;
    r.CISOBJEDDO = to;
    r.NAZPRAC = name;
    trade::NormalizeOrderFormBlock(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(trade::OrderFormBlocks().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  trade::CloseOrderFormBlockFile();
}

// Two bank posting codes.
inline void AddBankPostingCodes() {
  bank::OpenBankPostingCodeFile();
  for (auto [code, name] : {std::pair{"1", "Alfa nájem"}, std::pair{"2", "Beta energie"}}) {
    bank::TBankPostingCodeRecord r{};
    r.Kod = code;
    r.Nazev = Utf8ToKamenicky(name);
    bank::NormalizeBankPostingCode(r);
    EXPECT_TRUE(recfile::AddRecordWithKeys(bank::PostingCodes().File, reinterpret_cast<const uint8_t*>(&r)));
  }
  bank::CloseBankPostingCodeFile();
}

}  // namespace orb::testing
