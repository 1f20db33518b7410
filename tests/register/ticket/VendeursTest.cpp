// The salespersons as users of the login: the list, the implicit
// administrators and guest, passwords kept hashed, the login record.
#include <cstring>
#include <string>

#include "base/NumberText.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/EMaintenance.h"
#include "tests/register/ticket/TicketFixture.h"

namespace {

namespace V = dict::Representant;

// A reference held for the test's scope.
struct Utilisateur {
  IUser* u;
  explicit Utilisateur(IUser* user) : u(user) {}
  ~Utilisateur() {
    if (u) u->Release();
  }
  IUser* operator->() const { return u; }
};

class Vendeurs : public TicketTest {
 protected:
  CUserListCommerciaux& Liste() { return connexion->Liste(); }
  void Recharger() {
    Liste().Clear();
    Liste().Load();
  }
  void Supprimer(const char* code) {
    CRepresentant vendeurs;
    char cle[CRepresentant::kCodeSize] = {};
    std::strncpy(cle, code, sizeof cle - 1);
    ASSERT_GE(vendeurs.GetEqual(0, cle, sizeof cle), 0);
    ASSERT_TRUE(vendeurs.DeleteOne());
  }
  // The salesperson's record as stored.
  std::vector<uint8_t> Stocke(const char* code) { return Vendeur(code); }
};

TEST_F(Vendeurs, UnmarkedSalespersonsAreAdministratorsUntilOneIsMarked) {
  AjouterVendeur("VD", "Dupont", "Jean", true, false);
  Recharger();
  EXPECT_TRUE(Liste().IsSansAdministrateur());
  for (const char* code : {"VD", "NR"}) {
    Utilisateur u(Liste().GetUser(code));
    ASSERT_TRUE(u.u);
    EXPECT_TRUE(u->IsAdministrator()) << code;
    EXPECT_TRUE(u->HasRight(12345)) << code;
  }
  // NR has not the right to sell, but counts as administrator: he sells,
  // and the missing administrator is told.
  CTicket ticket(&host, &settings, &caisse);
  EXPECT_TRUE(ticket.ChangerVendeur("NR", false, true, false, nullptr));
  EXPECT_EQ(host.messages, std::vector<unsigned>{CUserListCommerciaux::kMsgSansAdministrateur});
  EXPECT_STREQ(GetELogin().GetCurrentUser().GetString(), "NR");

  AjouterVendeur("NR", "Martin", "Paul", false, true);
  // Nothing changes before the list is read again.
  EXPECT_TRUE(Liste().IsSansAdministrateur());
  Recharger();
  EXPECT_FALSE(Liste().IsSansAdministrateur());
  Utilisateur vd(Liste().GetUser("VD"));
  EXPECT_FALSE(vd->IsAdministrator());
  EXPECT_TRUE(vd->HasRight(CTicket::kDroitVente));
  EXPECT_FALSE(vd->HasRight(12345));
  host.messages.clear();
  EXPECT_TRUE(ticket.ChangerVendeur("VD", false, true, false, nullptr));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(EWistral::HasRight(12345));
}

TEST_F(Vendeurs, BarredOrInactiveIsNeitherActiveNorAdministrator) {
  struct Cas {
    const char* nom;
    uint8_t interdit;
    int16_t etat;
  };
  for (const Cas& cas : {Cas{"barred", 1, 0}, Cas{"inactive", 0, 1}}) {
    AjouterVendeur("VD", "Dupont", "Jean", true, true, [&](uint8_t* v) {
      v[CRepresentant::kAccesInterdit] = cas.interdit;
      RecordPut<int16_t>(v, CRepresentant::kEtat, cas.etat);
    });
    Recharger();
    Utilisateur vd(Liste().GetUser("VD"));
    EXPECT_FALSE(vd->IsActive()) << cas.nom;
    EXPECT_FALSE(vd->IsAdministrator()) << cas.nom;
    // Only its rights set answers.
    EXPECT_TRUE(vd->HasRight(CTicket::kDroitVente)) << cas.nom;
    EXPECT_FALSE(vd->HasRight(12345)) << cas.nom;
    // Marked but not active, he defines no administrator: NR is one.
    Utilisateur nr(Liste().GetUser("NR"));
    EXPECT_TRUE(nr->IsAdministrator()) << cas.nom;
  }
}

TEST_F(Vendeurs, AutomaticLoginOfASingleSalespersonWithoutPassword) {
  Chaine code("x");
  EXPECT_FALSE(Liste().GetAutoLoginUser(&code));
  Supprimer("NR");
  Recharger();
  EXPECT_TRUE(Liste().GetAutoLoginUser(&code));
  EXPECT_STREQ(code.GetString(), "VD");
  EXPECT_TRUE(Liste().GetAutoLoginUser(nullptr));
  {
    Utilisateur vd(Liste().GetUser("VD"));
    ASSERT_TRUE(vd->SetPassword("Secret"));
  }
  Recharger();
  EXPECT_FALSE(Liste().GetAutoLoginUser(&code));
}

TEST_F(Vendeurs, PasswordsAreKeptHashedAndComparedWhateverTheirCase) {
  Utilisateur vd(Liste().GetUser("VD"));
  EXPECT_TRUE(vd->CheckPassword(""));
  ASSERT_TRUE(vd->SetPassword("Caisse7"));
  std::vector<uint8_t> r = Stocke("VD");
  const std::string stocke(reinterpret_cast<const char*>(r.data()), r.size());
  EXPECT_EQ(stocke.find("Caisse7"), std::string::npos);
  EXPECT_EQ(stocke.find("CAISSE7"), std::string::npos);
  EXPECT_EQ(r[CRepresentant::kMotDePasseCaisse], 0);
  EXPECT_TRUE(CRepresentant::HasMotDePasseCaisse(r.data()));
  for (const char* bon : {"Caisse7", "CAISSE7", "caisse7"}) EXPECT_TRUE(vd->CheckPassword(bon)) << bon;
  for (const char* faux : {"", "Caisse", "Caisse77"}) EXPECT_FALSE(vd->CheckPassword(faux)) << faux;

  // A password over 20 characters is refused whole; the old one stays.
  EXPECT_TRUE(vd->SetPassword(std::string(20, 'a').c_str()));
  EXPECT_FALSE(vd->SetPassword(std::string(21, 'b').c_str()));
  EXPECT_TRUE(vd->CheckPassword(std::string(20, 'A').c_str()));
  EXPECT_FALSE(vd->CheckPassword(std::string(20, 'b').c_str()));
  Recharger();
  Utilisateur relu(Liste().GetUser("VD"));
  EXPECT_TRUE(relu->CheckPassword(std::string(20, 'a').c_str()));
  EXPECT_FALSE(relu->CheckPassword(std::string(21, 'b').c_str()));
}

TEST_F(Vendeurs, NoMaintenancePasswordWithoutAConfiguredSecret) {
  Utilisateur vd(Liste().GetUser("VD"));
  ASSERT_TRUE(vd->IsAdministrator());
  ASSERT_TRUE(vd->SetPassword("Caisse7"));
  for (const char* essai : {"LostAdminPassword", "maintenance", "0000"}) EXPECT_FALSE(vd->CheckPassword(essai));
  EXPECT_FALSE(IsValidMaintenancePassword("", CUserCommercial::kContexteMaintenance));
}

TEST_F(Vendeurs, CodesWhateverTheirCase) {
  AjouterVendeur("JDU", "Durand", "", true);
  Recharger();
  Chaine code("jdu");
  EXPECT_TRUE(Liste().FindUser(code));
  EXPECT_STREQ(code.GetString(), "JDU");
  Utilisateur u(Liste().GetUser("Jdu"));
  ASSERT_TRUE(u.u);
  EXPECT_STREQ(u->GetCode().GetString(), "JDU");
  // Without first name, the name alone.
  EXPECT_STREQ(u->GetName().GetString(), "Durand");
  Utilisateur vd(Liste().GetUser("VD"));
  EXPECT_STREQ(vd->GetName().GetString(), "Jean Dupont");
  Chaine absent("ZZ");
  EXPECT_FALSE(Liste().FindUser(absent));
  EXPECT_STREQ(absent.GetString(), "ZZ");
  EXPECT_EQ(Liste().GetUser("ZZ"), nullptr);
  EXPECT_EQ(Liste().GetUser(""), nullptr);

  // A second code equal to another whatever its case is not saved.
  CRepresentant vendeurs;
  vendeurs.InitBuffer();
  RecordPutText(R::Record(vendeurs), CRepresentant::kCode, CRepresentant::kCodeSize, "jdu");
  EXPECT_LT(vendeurs.Insert(), 0);
  Recharger();
  EXPECT_EQ(Liste().GetUserCodes(), (std::vector<Chaine>{Chaine("JDU"), Chaine("NR"), Chaine("VD")}));
}

TEST_F(Vendeurs, ADossierWithoutSalespersonHasItsImplicitGuest) {
  Supprimer("VD");
  Supprimer("NR");
  Recharger();
  EXPECT_TRUE(Liste().IsSansAdministrateur());
  Utilisateur invite(Liste().GetUser(""));
  ASSERT_TRUE(invite.u);
  EXPECT_STREQ(invite->GetName().GetString(), "<Utilisateur par défaut>");
  EXPECT_TRUE(invite->IsActive());
  EXPECT_TRUE(invite->IsAdministrator());
  EXPECT_TRUE(invite->HasRight(CTicket::kDroitVente));
  EXPECT_TRUE(invite->CheckPassword(""));
  EXPECT_FALSE(invite->CheckPassword("x"));
  EXPECT_FALSE(invite->SetPassword("x"));
  sZelkLoginUser login{};
  EXPECT_FALSE(invite->GetLoginUser(&login));
  EXPECT_EQ(Liste().GetUser("VD"), nullptr);
  Chaine code;
  EXPECT_TRUE(Liste().FindUser(code));
  code = "x";
  EXPECT_TRUE(Liste().GetAutoLoginUser(&code));
  EXPECT_TRUE(code.IsEmpty());
}

TEST_F(Vendeurs, TheLoginRecordHoldsCodeNameAndTextsButNoPassword) {
  const std::string mail(128, 'm');
  AjouterVendeur("VD", "Dupont", "Jean", true, true, [&](uint8_t* v) {
    std::memcpy(v + V::Mail.offset, mail.data(), mail.size());
    RecordPutText(v, V::RemisInchangeWistral.offset, V::RemisInchangeWistral.width, "ident");
    RecordPutText(v, CRepresentant::kMotDePasseCaisse, CRepresentant::kMotDePasseSize, "Caisse7");
  });
  Recharger();
  Utilisateur vd(Liste().GetUser("VD"));
  sZelkLoginUser login;
  std::memset(&login, 0x55, sizeof login);
  ASSERT_TRUE(vd->GetLoginUser(&login));
  const auto* b = reinterpret_cast<const uint8_t*>(&login);
  EXPECT_EQ(b[0], 0x55);  // left to the login
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 4), "VD");
  EXPECT_EQ(b[35], 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 36), "ident");
  EXPECT_STREQ(reinterpret_cast<const char*>(b + 56), "Jean Dupont");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b + 216), 128), mail);
  EXPECT_EQ(b[344], 0);
  const std::string tout(reinterpret_cast<const char*>(b), sizeof login);
  EXPECT_EQ(tout.find("Caisse7"), std::string::npos);
  EXPECT_EQ(tout.find("CAISSE7"), std::string::npos);
  EXPECT_EQ(tout.find("$argon2"), std::string::npos);
}

TEST_F(Vendeurs, LoginRequiredFollowsTheSettings) {
  EXPECT_FALSE(Liste().IsLoginRequired());
  CRegisterSettings::Writer w(settings);
  ASSERT_TRUE(w.Set(register_settings::kVentes, register_settings::kSaisirCodeVendeurOuverture, "1"));
  ASSERT_TRUE(w.Commit());
  EXPECT_TRUE(Liste().IsLoginRequired());
}

}  // namespace
