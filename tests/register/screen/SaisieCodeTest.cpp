// The order in which a typed, scanned or swiped code is tried, and its
// messages.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "register/screen/SaisieCode.h"

namespace SaisieCodeTest {

using namespace saisie_code;

// Records every try; the tries named in `reussis` succeed.
struct Essais : IEssaisCode {
  std::set<std::string> reussis;
  bool bonExiste = false, clientExiste = false, vendeurConnu = false;
  Choix choix = kAucun;
  std::vector<std::string> appels;
  std::vector<std::pair<unsigned, std::string>> messages;

  bool Essai(const char* nom, const Chaine& code) {
    appels.push_back(std::string(nom) + ":" + code.GetString());
    return reussis.count(nom) != 0;
  }
  bool Article(const Chaine& c) override { return Essai("article", c); }
  bool CodeBarre(const Chaine& c) override { return Essai("barre", c); }
  bool Gamme(const Chaine& c) override { return Essai("gamme", c); }
  bool BonVendable(unsigned n) override {
    appels.push_back("bon?" + std::to_string(n));
    return bonExiste;
  }
  bool VendreBon(unsigned n) override { return Essai("bon", Chaine(std::to_string(n).c_str())); }
  bool TicketAttente(const Chaine& c) override { return Essai("attente", c); }
  bool ClientExiste(const Chaine&) override { return clientExiste; }
  bool Client(const Chaine& c) override { return Essai("client", c); }
  bool CarteClient(const Chaine& c) override { return Essai("carte", c); }
  bool Vendeur(const Chaine& c, bool& inconnu) override {
    inconnu = !vendeurConnu;
    return Essai("vendeur", c);
  }
  Choix ChoisirBonOuClient(const Chaine& c) override {
    appels.push_back(std::string("choix:") + c.GetString());
    return choix;
  }
  void Message(unsigned id, const Chaine& texte) override { messages.push_back({id, texte.GetString()}); }
};

using Appels = std::vector<std::string>;

TEST(SaisieCode, EachSourceTriesItsStepsInOrder) {
  struct Cas {
    const char* code;
    int source;
    Appels appels;
    unsigned message;
  };
  const Cas cas[] = {
      {"123456789ABC", kClavier,
       {"article:123456789ABC", "barre:123456789ABC", "gamme:12345678", "attente:123456789ABC", "client:123456789ABC",
        "carte:123456789ABC", "vendeur:123456789ABC"},
       kMsgCodeInconnu},
      // Ten digits may be a voucher; eleven may not.
      {"0000000042", kClavier,
       {"article:0000000042", "barre:0000000042", "gamme:00000000", "bon?42", "attente:0000000042",
        "client:0000000042", "carte:0000000042", "vendeur:0000000042"},
       kMsgCodeInconnu},
      {"12345678901", kClavier,
       {"article:12345678901", "barre:12345678901", "gamme:12345678", "attente:12345678901", "client:12345678901",
        "carte:12345678901", "vendeur:12345678901"},
       kMsgCodeInconnu},
      // Digits only make a voucher number.
      {"12AB", kClavier, {"article:12AB", "barre:12AB", "gamme:12AB", "attente:12AB", "client:12AB", "carte:12AB",
                          "vendeur:12AB"}, kMsgCodeInconnu},
      // Scanned: no article code, range, customer code or salesperson.
      {"42", kScanner, {"barre:42", "bon?42", "attente:42", "carte:42"}, kMsgCodeBarreInconnu},
      // Swiped: the customer card alone.
      {"FID0042", kCarte, {"carte:FID0042"}, kMsgCarteInconnue},
  };
  for (const Cas& c : cas) {
    Essais e;
    EXPECT_FALSE(TraiterCode(c.code, c.source, e)) << c.code;
    EXPECT_EQ(e.appels, c.appels) << c.code;
    ASSERT_EQ(e.messages.size(), 1u) << c.code;
    EXPECT_EQ(e.messages[0].first, c.message) << c.code;
    // Every message names the code read.
    EXPECT_NE(e.messages[0].second.find(c.code), std::string::npos) << c.code << ": " << e.messages[0].second;
  }
}

TEST(SaisieCode, TheFirstStepThatSucceedsEndsTheSearch) {
  Essais e;
  e.reussis = {"barre", "client"};
  EXPECT_TRUE(TraiterCode("3760001", kClavier, e));
  EXPECT_EQ(e.appels, (Appels{"article:3760001", "barre:3760001"}));
  EXPECT_TRUE(e.messages.empty());
  // A known salesperson refused: no "unknown code".
  Essais v;
  v.vendeurConnu = true;
  EXPECT_FALSE(TraiterCode("V1", kClavier, v));
  EXPECT_TRUE(v.messages.empty());
}

TEST(SaisieCode, ScannedOrSwipedCodesChangeNoSalesperson) {
  for (int source : {kScanner, kCarte}) {
    Essais e;
    e.reussis = {"vendeur"};
    e.vendeurConnu = true;
    EXPECT_FALSE(TraiterCode("V1", source, e));
    for (const std::string& a : e.appels) EXPECT_NE(a.rfind("vendeur", 0), 0u) << source;
  }
}

TEST(SaisieCode, AVoucherThatIsAlsoACustomerIsAskedFor) {
  struct Cas {
    Choix choix;
    bool resultat;
    Appels fin;  // the calls after the choice
  };
  const Cas cas[] = {
      {kAucun, false, {}},
      {kBon, true, {"bon:42"}},
      {kClient, true, {"attente:42", "client:42"}},
  };
  for (const Cas& c : cas) {
    Essais e;
    e.bonExiste = e.clientExiste = true;
    e.choix = c.choix;
    e.reussis = {"bon", "client"};
    EXPECT_EQ(TraiterCode("42", kClavier, e), c.resultat);
    Appels attendus = {"article:42", "barre:42", "gamme:42", "bon?42", "choix:42"};
    attendus.insert(attendus.end(), c.fin.begin(), c.fin.end());
    EXPECT_EQ(e.appels, attendus) << c.choix;
    EXPECT_TRUE(e.messages.empty()) << c.choix;
  }
  // A voucher that no customer bears is sold without question; scanned, no
  // question either.
  for (int source : {kClavier, kScanner}) {
    Essais e;
    e.bonExiste = true;
    e.clientExiste = source == kScanner;
    e.reussis = {"bon"};
    EXPECT_TRUE(TraiterCode("42", source, e));
    EXPECT_EQ(e.appels.back(), "bon:42");
    for (const std::string& a : e.appels) EXPECT_NE(a.rfind("choix", 0), 0u);
  }
}

TEST(SaisieCode, APaymentCardSwipedIsRefusedMasked) {
  // A test card number in track 1 and in track 2 data.
  for (const char* piste : {"%B4111111111111111^TEST/CARTE^2512101?", ";4111 1111 1111 1111=2512101?"}) {
    Essais e;
    e.reussis = {"carte"};
    EXPECT_FALSE(TraiterCode(piste, kCarte, e)) << piste;
    EXPECT_TRUE(e.appels.empty()) << piste;
    ASSERT_EQ(e.messages.size(), 1u);
    EXPECT_EQ(e.messages[0].first, kMsgCarteInconnue);
    EXPECT_EQ(e.messages[0].second.find("411111"), std::string::npos) << e.messages[0].second;
    EXPECT_NE(e.messages[0].second.find("1111"), std::string::npos);
  }
  // Digits that fail the check are a loyalty card.
  Essais e;
  e.reussis = {"carte"};
  EXPECT_TRUE(TraiterCode("4111111111111112", kCarte, e));
  EXPECT_EQ(e.appels, (Appels{"carte:4111111111111112"}));
}

TEST(SaisieCode, BoundsAndBadSources) {
  Essais e;
  EXPECT_FALSE(TraiterCode("", kClavier, e));
  EXPECT_FALSE(TraiterCode("X", 3, e));
  EXPECT_TRUE(e.appels.empty());
  const std::string long_(1000, 'A');
  EXPECT_FALSE(TraiterCode(long_.c_str(), kCarte, e));
  EXPECT_EQ(e.appels[0].size(), std::string("carte:").size() + kTailleMaxCode);
  EXPECT_EQ(NumeroBon("4294967295"), 4294967295u);
  EXPECT_EQ(NumeroBon("4294967296"), 0u);
  EXPECT_EQ(NumeroBon("0"), 0u);
}

}  // namespace SaisieCodeTest
