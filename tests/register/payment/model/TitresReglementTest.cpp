// Vouchers, gift cheques and credit notes paying a ticket: which are taken,
// how they are reserved and given back, the expired ones, the numbers
// typed or scanned, and two registers reaching for one voucher.
#include <QThreadPool>
#include <cstring>
#include <string>

#include "business/parties/CBonAchats.h"
#include "dict/Societe.h"
#include "framework/orvasse/EDate.h"
#include "register/payment/CTitresReglement.h"
#include "tests/data/TralonDossier.h"
#include "tests/fixtures/ChildProcess.h"
#include "tests/register/payment/model/PaymentFixture.h"

namespace titres_reglement_test {

namespace {

EDate Aujourdhui() {
  EDate jour;
  jour.Today();
  return jour;
}

// The lists answer with the records the test chose.
class TitresChoisis : public CTitresReglement {
 public:
  using CTitresReglement::CTitresReglement;
  std::vector<long> choix;
  std::vector<uint32_t> tables;

 protected:
  std::vector<long> Choisir(uint32_t table, int, const Chaine&) override {
    tables.push_back(table);
    return choix;
  }
};

// The dialog's host gives the documents of removed lines back.
class HoteTitres : public PaymentHost {
 public:
  CTitresReglement* titres = nullptr;
  void LibererBon(const CReglementRecord& ligne) override { titres->Liberer(ligne); }
};

struct Bon {
  uint8_t famille;
  int32_t numero;
  int32_t etat;
  const char* client;
  bool perime = false;
};

class TitresTest : public PaymentTest {
 protected:
  void SetUp() override {
    PaymentTest::SetUp();
    if (HasFatalFailure()) return;
    // Credit notes valid a year.
    RecordPut<uint16_t>(R::Record(dossier.Societe()), dict::Societe::ValiditeNoteCreditMois.offset, 12);
    modele = std::make_unique<CReglementsModele>(ticket->GetPiece(), &settings, &hoteTitres);
    modele->Initialiser();
    titres = std::make_unique<TitresChoisis>(ticket->GetPiece(), *modele);
    hoteTitres.titres = titres.get();
    char prefixe[CPiece::kTaillePrefixe + 1] = {};
    ticket->GetPiece().GetPrefixeNumero(prefixe, numeroTicket);
    prefixeTicket = prefixe;
    dossier.Messages().Clear();
  }
  void AccepterPerimes(bool bons, bool cheques) {
    R::Record(dossier.Societe())[dict::Societe::AccepteBonsAchatExpire.offset] = bons;
    R::Record(dossier.Societe())[dict::Societe::AccepteChequesCadeauExpire.offset] = cheques;
  }
  long AjouterBon(const Bon& b) {
    CBonAchats bons;
    bons.InitBuffer();
    auto* r = R::Record(bons);
    r[CBonAchats::kTypeBon] = b.famille;
    RecordPut(r, CBonAchats::kNumBon, b.numero);
    RecordPut(r, CBonAchats::kEtatBon, b.etat);
    RecordPut(r, CBonAchats::kDateEmission, b.perime ? EDate(2020, 1, 1) : Aujourdhui());
    RecordPut<uint16_t>(r, CBonAchats::kDureeValidite, b.perime ? 1 : 12);
    RecordPut(r, CBonAchats::kMontant, 3.0);
    std::strcpy(reinterpret_cast<char*>(r + CBonAchats::kCodeClient), b.client);
    return bons.Insert();
  }
  // A credit note of 4.00 in state `etat`; its number.
  uint32_t AjouterAvoir(int32_t etat = CAvoirs::kEmis) {
    CAvoirs avoirs;
    avoirs.InitBuffer();
    auto* r = R::Record(avoirs);
    RecordPut(r, CAvoirs::kDateAvoir, Aujourdhui());
    RecordPut(r, CAvoirs::kMontant, 4.0);
    RecordPut(r, CAvoirs::kEtatAvoir, etat);
    EXPECT_GE(avoirs.Insert(), 0);
    return RecordGet<uint32_t>(R::Record(avoirs), CAvoirs::kNumAvoir);
  }
  struct Etat {
    int32_t etat = -1;
    std::string prefixe;
    int32_t numero = -1;
    bool operator==(const Etat&) const = default;
  };
  static Etat LireBon(uint8_t famille, int32_t numero) {
    CBonAchats bons;
    uint8_t cle[CBonAchats::kTailleCle] = {famille};
    RecordPut(cle, CBonAchats::kNumBon, numero);
    if (bons.GetEqual(0, cle, sizeof cle) < 0) return {};
    const auto* r = R::Record(bons);
    return {RecordGet<int32_t>(r, CBonAchats::kEtatBon), reinterpret_cast<const char*>(r + CBonAchats::kReglPrefixe),
            RecordGet<int32_t>(r, CBonAchats::kReglNumero)};
  }
  static Etat LireAvoir(uint32_t numero) {
    CAvoirs avoirs;
    if (avoirs.GetEqual(0, &numero, sizeof numero) < 0) return {};
    const auto* r = R::Record(avoirs);
    return {RecordGet<int32_t>(r, CAvoirs::kEtatAvoir), reinterpret_cast<const char*>(r + CAvoirs::kUtilPrefixe),
            RecordGet<int32_t>(r, CAvoirs::kUtilNumero)};
  }
  Etat Reserve(int32_t etat) const { return {etat, prefixeTicket, numeroTicket}; }
  static Etat Libre(int32_t etat) { return {etat, "", 0}; }
  static long Position(uint8_t famille, int32_t numero) {
    CBonAchats bons;
    uint8_t cle[CBonAchats::kTailleCle] = {famille};
    RecordPut(cle, CBonAchats::kNumBon, numero);
    return bons.GetEqual(0, cle, sizeof cle);
  }
  static bool EnTransaction() {
    CBonAchats bons;
    CAvoirs avoirs;
    return bons.IsInTransaction() || avoirs.IsInTransaction();
  }

  HoteTitres hoteTitres;
  std::unique_ptr<CReglementsModele> modele;
  std::unique_ptr<TitresChoisis> titres;
  std::string prefixeTicket;
  int32_t numeroTicket = 0;
};

constexpr uint8_t kBon = CBonAchats::kBonAchat, kCheque = CBonAchats::kChequeCadeau;

}  // namespace

// Which documents pay, whether typed, scanned or added by number: only a
// sold one (an expired one when the company accepts it), a voucher only for
// the ticket's customer, a credit note only while issued. A refused one is
// left exactly as it was, and nothing is added.
TEST_F(TitresTest, OnlyDocumentsThatMayPayAreTaken) {
  ASSERT_FALSE(prefixeTicket.empty() && numeroTicket == 0) << "the ticket has no key to reserve for";
  AccepterPerimes(true, true);
  const struct {
    Bon bon;
    bool pris;
    const char* cas;
  } cas[] = {
      {{kCheque, 101, CBonAchats::kNouveau, ""}, false, "gift cheque never sold"},
      {{kCheque, 102, CBonAchats::kReglementEnCours, ""}, false, "gift cheque in state 4 attached to nothing"},
      {{kCheque, 103, CBonAchats::kRegle, ""}, false, "gift cheque spent"},
      {{kCheque, 104, CBonAchats::kVendu, ""}, true, "gift cheque sold"},
      {{kCheque, 105, CBonAchats::kVendu, "", true}, true, "gift cheque expired, accepted"},
      {{kBon, 106, CBonAchats::kVendu, "C2"}, false, "voucher of another customer"},
      {{kBon, 107, CBonAchats::kVendu, "DIV001"}, true, "voucher of the customer"},
      {{kBon, 108, CBonAchats::kReglementEnCours, "DIV001"}, false, "voucher in state 4"},
      {{kBon, 109, CBonAchats::kNouveau, "DIV001"}, false, "voucher never issued"},
  };
  for (const auto& c : cas) ASSERT_GE(AjouterBon(c.bon), 0) << c.cas;
  for (int voie = 0; voie < 3; ++voie) {
    for (const auto& c : cas) {
      SCOPED_TRACE(std::string(c.cas) + (voie == 0 ? " (by number)" : voie == 1 ? " (scanned)" : " (direct)"));
      const Etat avant = LireBon(c.bon.famille, c.bon.numero);
      const size_t lignes = modele->GetReglements().size();
      const Chaine code(std::to_string(c.bon.numero).c_str());
      if (voie == 0)
        titres->AjouterTitreParNumero(c.bon.numero);
      else if (voie == 1)
        titres->OnCodeBarre(CTitresReglement::kNotificationCode, code);
      else
        titres->AjouterBon(c.bon.numero, c.bon.famille == kBon, false);
      EXPECT_FALSE(EnTransaction());
      if (c.pris) {
        ASSERT_EQ(modele->GetReglements().size(), lignes + 1);
        const CReglementRecord& ligne = modele->GetReglements().back();
        EXPECT_EQ(ligne.m_nType, CReglementsModele::kBonAchat);
        EXPECT_EQ(ligne.m_nFamilleBon, c.bon.famille);
        EXPECT_EQ(ligne.m_nNumero, c.bon.numero);
        EXPECT_DOUBLE_EQ(ligne.m_dMontant, 3.0);
        EXPECT_TRUE(ligne.m_strCode.IsEmpty());
        EXPECT_EQ(LireBon(c.bon.famille, c.bon.numero), Reserve(CBonAchats::kReglementEnCours));
        // Given back for the next way in.
        modele->Selectionner({static_cast<int>(lignes)});
        modele->SupprimerReglements();
        EXPECT_EQ(LireBon(c.bon.famille, c.bon.numero), avant);
      } else {
        EXPECT_EQ(modele->GetReglements().size(), lignes);
        EXPECT_EQ(LireBon(c.bon.famille, c.bon.numero), avant);
      }
    }
  }
  // A scanned code that nothing took is told; the expired gift cheque is
  // asked about when looked up by number or scanned.
  int inconnus = 0, perimes = 0;
  for (const ERecordedMessage& m : dossier.Messages().Messages()) {
    inconnus += Texte(m).rfind("Ce code barre", 0) == 0;
    perimes += Texte(m).find("N°105") != std::string::npos;
  }
  EXPECT_EQ(inconnus, 6);
  EXPECT_EQ(perimes, 2);
  EXPECT_EQ(dossier.Messages().Messages().size(), 8u);
  // Without the company's leave an expired gift cheque is refused too.
  AccepterPerimes(false, false);
  EXPECT_FALSE(titres->AjouterBon(105, false, false));
  EXPECT_EQ(LireBon(kCheque, 105), Libre(CBonAchats::kPerime));
}

TEST_F(TitresTest, CreditNotesPayWhileIssuedAndComeBackFree) {
  const uint32_t emis = AjouterAvoir();
  const uint32_t utilise = AjouterAvoir(CAvoirs::kUtilise);
  const uint32_t enCours = AjouterAvoir(CAvoirs::kReglementEnCours);
  ASSERT_TRUE(titres->AjouterAvoir(emis));
  ASSERT_EQ(modele->GetReglements().size(), 1u);
  EXPECT_EQ(modele->GetReglements()[0].m_nType, CReglementsModele::kAvoir);
  EXPECT_DOUBLE_EQ(modele->GetReglements()[0].m_dMontant, 4.0);
  EXPECT_DOUBLE_EQ(modele->GetResteAPayer(), 6.0);
  EXPECT_EQ(LireAvoir(emis), Reserve(CAvoirs::kReglementEnCours));
  // Taken already, used, in use elsewhere, missing.
  for (uint32_t n : {emis, utilise, enCours, 999u}) EXPECT_FALSE(titres->AjouterAvoir(n)) << n;
  EXPECT_EQ(modele->GetReglements().size(), 1u);
  EXPECT_EQ(LireAvoir(utilise), Libre(CAvoirs::kUtilise));
  // Its line removed: free again.
  modele->Selectionner({0});
  modele->SupprimerReglements();
  EXPECT_EQ(LireAvoir(emis), Libre(CAvoirs::kEmis));
  EXPECT_FALSE(EnTransaction());
}

// A gift cheque before a voucher before a credit note of the same number.
TEST_F(TitresTest, ANumberIsLookedUpInOrder) {
  ASSERT_GE(AjouterBon({kBon, 12, CBonAchats::kVendu, "DIV001"}), 0);
  ASSERT_GE(AjouterBon({kCheque, 12, CBonAchats::kVendu, ""}), 0);
  ASSERT_TRUE(titres->AjouterTitreParNumero(12));
  EXPECT_EQ(modele->GetReglements().back().m_nFamilleBon, kCheque);
  ASSERT_TRUE(titres->AjouterTitreParNumero(12));
  EXPECT_EQ(modele->GetReglements().back().m_nFamilleBon, kBon);
  const uint32_t avoir = AjouterAvoir();
  ASSERT_TRUE(titres->AjouterTitreParNumero(avoir));
  EXPECT_EQ(modele->GetReglements().back().m_nType, CReglementsModele::kAvoir);
}

// Scanned codes come from outside: only digits, at most ten, are looked up.
TEST_F(TitresTest, ScannedCodesOtherThanShortNumbersAreIgnored) {
  ASSERT_GE(AjouterBon({kCheque, 5, CBonAchats::kVendu, ""}), 0);
  for (const char* code : {"12345678901", "5x", "-5", " 5", "", "5.0"}) {
    EXPECT_TRUE(titres->OnCodeBarre(CTitresReglement::kNotificationCode, Chaine(code))) << code;
    EXPECT_TRUE(modele->GetReglements().empty()) << code;
  }
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  // Another notification is not the dialog's.
  EXPECT_FALSE(titres->OnCodeBarre(3, Chaine("5")));
  EXPECT_TRUE(titres->OnCodeBarre(CTitresReglement::kNotificationCode, Chaine("0000000005")));
  EXPECT_EQ(modele->GetReglements().size(), 1u);
  // An unknown number is told with the code scanned.
  EXPECT_TRUE(titres->OnCodeBarre(CTitresReglement::kNotificationCode, Chaine("77")));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_NE(DernierTexte().find("n° 77"), std::string::npos) << DernierTexte();
}

// Two vouchers chosen, one expired, expired vouchers accepted: one question
// naming the expired one; No adds the valid one alone; Yes both, and each
// goes back to the state it had when the dialog is cancelled.
TEST_F(TitresTest, ExpiredVouchersOfAChoiceAreAskedOnceAndGoBackExpired) {
  AccepterPerimes(true, false);
  ASSERT_GE(AjouterBon({kBon, 21, CBonAchats::kVendu, "DIV001"}), 0);
  ASSERT_GE(AjouterBon({kBon, 22, CBonAchats::kVendu, "DIV001", true}), 0);
  titres->choix = {Position(kBon, 21), Position(kBon, 22)};
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  EXPECT_TRUE(titres->ChoisirBons(true));
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  const std::string question = DernierTexte();
  EXPECT_NE(question.find("N°22"), std::string::npos) << question;
  EXPECT_EQ(question.find("N°21"), std::string::npos) << question;
  ASSERT_EQ(modele->GetReglements().size(), 1u);
  EXPECT_EQ(modele->GetReglements()[0].m_nNumero, 21);
  EXPECT_EQ(LireBon(kBon, 22), Libre(CBonAchats::kPerime));
  EXPECT_EQ(titres->tables, std::vector<uint32_t>{16967});

  modele->Selectionner({0});
  modele->SupprimerReglements();
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  EXPECT_TRUE(titres->ChoisirBons(true));
  ASSERT_EQ(modele->GetReglements().size(), 2u);
  EXPECT_EQ(LireBon(kBon, 22), Reserve(CBonAchats::kReglementEnCours));
  // Cancelling gives both back as they were.
  modele->Annuler();
  EXPECT_EQ(LireBon(kBon, 21), Libre(CBonAchats::kVendu));
  EXPECT_EQ(LireBon(kBon, 22), Libre(CBonAchats::kPerime));
  EXPECT_FALSE(EnTransaction());
}

// Expired documents refused anyway are not asked about.
TEST_F(TitresTest, NoQuestionWhenExpiredOnesAreRefusedAnyway) {
  AccepterPerimes(false, false);
  ASSERT_GE(AjouterBon({kCheque, 31, CBonAchats::kVendu, "", true}), 0);
  ASSERT_GE(AjouterBon({kCheque, 32, CBonAchats::kVendu, ""}), 0);
  titres->choix = {Position(kCheque, 31), Position(kCheque, 32)};
  EXPECT_TRUE(titres->ChoisirBons(false));
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  ASSERT_EQ(modele->GetReglements().size(), 1u);
  EXPECT_EQ(modele->GetReglements()[0].m_nNumero, 32);
  // A list cancelled adds nothing.
  titres->choix.clear();
  EXPECT_FALSE(titres->ChoisirBons(false));
  EXPECT_FALSE(titres->ChoisirAvoirs());
}

// A release never frees what another ticket holds.
TEST_F(TitresTest, ReleaseLeavesDocumentsOfOtherTickets) {
  ASSERT_GE(AjouterBon({kCheque, 41, CBonAchats::kVendu, ""}), 0);
  ASSERT_TRUE(titres->AjouterBon(41, false, false));
  {
    CBonAchats bons;
    ASSERT_GE(bons.RePos(Position(kCheque, 41)), 0);
    std::memset(R::Record(bons) + CBonAchats::kReglPrefixe, 0, 4);
    std::memcpy(R::Record(bons) + CBonAchats::kReglPrefixe, "ZZ", 2);
    ASSERT_GE(bons.Update(), 0);
  }
  modele->Annuler();
  EXPECT_EQ(LireBon(kCheque, 41).prefixe, "ZZ");
  EXPECT_EQ(LireBon(kCheque, 41).etat, CBonAchats::kReglementEnCours);
}

// Two registers reach for one voucher, in two processes: the second is
// refused and the record holds the first ticket; a voucher that the other
// register holds locked is refused with nothing changed.
TEST_F(TitresTest, TwoRegistersReservingOneVoucher) {
  ASSERT_GE(AjouterBon({kCheque, 51, CBonAchats::kVendu, ""}), 0);
  ASSERT_GE(AjouterBon({kCheque, 52, CBonAchats::kVendu, ""}), 0);
  const Etat libre52 = LireBon(kCheque, 52);
  QThreadPool::globalInstance()->waitForDone();
  Pipe aller, retour;
  const pid_t pid = fork();
  if (pid == 0) {
    char resultat = 'x';
    {
      TralonDossier autre(dossier.Folder(), false);
      if (aller.Receive() == 'g' && autre.IsOpen()) {
        CPiece pieces;
        DocumentsDossier::NouvellePiece(pieces, 24, "B", 2);
        CReglementsModele sien(pieces, nullptr, nullptr);
        CTitresReglement titresB(pieces, sien);
        resultat = titresB.AjouterBon(51, false, false) ? '1' : '0';
        // Then holds voucher 52 locked while the other register tries it.
        CBonAchats bons;
        uint8_t cle[CBonAchats::kTailleCle] = {kCheque};
        RecordPut(cle, CBonAchats::kNumBon, 52);
        const long pos = bons.GetEqual(0, cle, sizeof cle);
        if (pos < 0 || bons.Lock(pos, false) < 0) resultat = 'L';
        retour.Send(resultat);
        aller.Receive();
        bons.Unlock();
      }
    }
    retour.Send('.');
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  ChildGuard garde(pid);
  aller.Send('g');
  ASSERT_EQ(retour.Receive(), '1');
  EXPECT_FALSE(titres->AjouterBon(51, false, false));
  EXPECT_FALSE(titres->AjouterBon(52, false, false));
  EXPECT_TRUE(modele->GetReglements().empty());
  EXPECT_FALSE(EnTransaction());
  EXPECT_EQ(LireBon(kCheque, 51), (Etat{CBonAchats::kReglementEnCours, "B", 2}));
  EXPECT_EQ(LireBon(kCheque, 52), libre52);
  aller.Send('u');
  EXPECT_EQ(retour.Receive(), '.');
  // Once given back it is taken.
  EXPECT_TRUE(titres->AjouterBon(52, false, false));
}

}  // namespace titres_reglement_test
