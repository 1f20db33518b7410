// The journal-code and account-number checks, with and without a linked
// accounting dossier.
#include <gtest/gtest.h>

#include <cstring>

#include "data/GDataTable.h"
#include "tests/management/app/DossierFixture.h"

using dossier_fixture::Dossier;

namespace {

struct JournalCase {
  const char* code;
  bool required;
  bool valid;
  const char* message;  // the message left, when invalid
};

}  // namespace

TEST_F(Dossier, JournalCodes) {
  const JournalCase cases[] = {
      {"VT", false, true, ""},
      {"V T", false, true, ""},
      {"A1.", false, true, ""},
      {" VT", false, false, "Le code journal  VT est incorrect"},
      {"V-T", true, false, "Le code journal V-T est incorrect"},
      {"VÉ", false, false, "Le code journal VÉ est incorrect"},
      {"", false, true, ""},
      {"", true, false, "Vous devez renseigner le code de tous les journaux utilisés"},
  };
  for (const JournalCase& c : cases) {
    Chaine error;
    EXPECT_EQ(m_app->CheckCodeJournal(c.code, c.required, &error), c.valid) << c.code;
    EXPECT_EQ(error, Chaine(c.message)) << c.code;
  }
  EXPECT_TRUE(m_messages.Messages().empty());
  // Without an error text the check says it itself.
  EXPECT_FALSE(m_app->CheckCodeJournal("V-T", false));
  ASSERT_EQ(m_messages.Messages().size(), 1u);
  EXPECT_EQ(m_messages.Messages()[0].icon, EAppServices::kTaskIconError);
  EXPECT_EQ(m_messages.Messages()[0].buttons, EAppServices::kTaskButtonOk);
}

namespace {

struct AccountCase {
  const char* number;
  bool shortRoot;
  bool required;
  const char* label;
  const char* message;  // empty: valid
};

// The accounting dossier's record with its first account length, and a
// chart of accounts holding root account "41".
class LinkedChecks : public Dossier {
 protected:
  void SetUp() override {
    Dossier::SetUp();
    ASSERT_TRUE(Open());
    m_dossier = m_app->AllocEData(13357);
    m_dossier->InitBuffer();
    const int32_t length = 2;
    std::memcpy(static_cast<char*>(m_dossier->GetBuffer()) + 2731, &length, sizeof length);
    m_accounts = m_app->AllocEData(12854);
    m_accounts->InitBuffer();
    std::strcpy(static_cast<char*>(m_accounts->GetBuffer()), "41");
    const int32_t root = 1;
    std::memcpy(static_cast<char*>(m_accounts->GetBuffer()) + 77, &root, sizeof root);
    ASSERT_GE(m_accounts->Insert(), 0);
    m_app->m_accountingLink = 1;
  }
  bool Check(const char* number, Chaine* error, uint8_t* accepted = nullptr, bool shortRoot = false) {
    return m_app->CheckNumeroCompte(number, false, true, shortRoot, "", m_dossier.get(), m_accounts.get(), error,
                                    accepted);
  }
  std::unique_ptr<GDataTable> m_dossier, m_accounts;
};

}  // namespace

TEST_F(Dossier, AccountNumbersWithoutAccountingLink) {
  const AccountCase cases[] = {
      {"4", false, true, "", "4 est incorrect : le numéro d'un compte doit commencer par deux chiffres."},
      {"4", true, true, "", ""},
      {"41", false, true, "", ""},
      {"4A", true, true, "Compte client",
       "4A est incorrect : le numéro d'un compte doit commencer par deux chiffres (Compte client)."},
      {"A1", false, true, "", "A1 est incorrect : le numéro d'un compte doit commencer par deux chiffres."},
      {"", false, false, "", ""},
      {"", false, true, "Banque", "Vous devez renseigner tous les N° de comptes utilisés (Banque)."},
      // Without the link any length passes.
      {"4110000000000000", false, true, "", ""},
  };
  for (const AccountCase& c : cases) {
    Chaine error;
    const bool valid = m_app->CheckNumeroCompte(c.number, false, c.required, c.shortRoot, c.label, nullptr,
                                                nullptr, &error);
    EXPECT_EQ(valid, *c.message == 0) << c.number;
    EXPECT_EQ(error, Chaine(c.message)) << c.number;
  }
  EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(LinkedChecks, LengthAndRootAccounts) {
  Chaine error;
  EXPECT_TRUE(Check("41100000", &error));  // 2 + 6 characters
  EXPECT_FALSE(Check("411000000", &error));
  EXPECT_EQ(error, Chaine("Le N° de compte 411000000 est trop long."));
  EXPECT_FALSE(Check("41", &error));
  EXPECT_EQ(error, Chaine("Le N° de compte 41 n'est pas autorisé, car c'est un compte racine."));
  // A short root is not looked up in the chart.
  EXPECT_TRUE(Check("41", &error, nullptr, true));
  // The second length setting is 0 here: 6 characters at most.
  EXPECT_FALSE(m_app->CheckNumeroCompte("4110000", true, true, false, "", m_dossier.get(), m_accounts.get(), &error));
  EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(LinkedChecks, ARootConfirmedOnceIsAcceptedAfterwards) {
  uint8_t accepted = 0;
  m_messages.QueueAnswer(EAppServices::kIdCancel);
  EXPECT_FALSE(Check("41", nullptr, &accepted));
  EXPECT_EQ(accepted, 0);
  m_messages.QueueAnswer(EAppServices::kIdOk);
  EXPECT_TRUE(Check("41", nullptr, &accepted));
  EXPECT_EQ(accepted, 1);
  EXPECT_TRUE(Check("41", nullptr, &accepted));
  ASSERT_EQ(m_messages.Messages().size(), 2u);
  const ERecordedMessage& question = m_messages.Messages()[1];
  EXPECT_EQ(question.buttons, EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel);
  EXPECT_NE(std::string(question.content.GetString()).find("compte racine.\n\nCliquez sur OK"), std::string::npos);
  // Any other refusal offers Cancel alone.
  EXPECT_FALSE(Check("411000000", nullptr, &accepted));
  ASSERT_EQ(m_messages.Messages().size(), 3u);
  EXPECT_EQ(m_messages.Messages()[2].buttons, EAppServices::kTaskButtonCancel);
  EXPECT_EQ(m_messages.Messages()[2].icon, EAppServices::kTaskIconError);
}
