// The SMS notice of the order transfer: the confirmation that counts the
// SMS or says why there are none, one message per list of orders sent
// after the run through the chosen provider, the boxes and the text kept,
// and the text dialog's checks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "business/documents/BlocsTiers.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/Contacts.h"
#include "dict/Infos.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/talquin/ESMS.h"
#include "framework/talquin/ESMSProvider.h"
#include "management/editor/CLivraisonGlobaleDlg.h"
#include "management/editor/CTransfertCommandeDlg.h"
#include "management/editor/CTransfertCommandeSMSDlg.h"
#include "tests/management/editor/CommandesFixture.h"

namespace transfert_commande_sms_test {

namespace {

using namespace commandes_test;
namespace C = dict::Contacts;

// A provider that keeps what it is given to send.
struct Envoi {
  std::string numero, texte;
  bool operator==(const Envoi&) const = default;
};

class FournisseurTest : public ESMSProvider {
 public:
  FournisseurTest(std::vector<Envoi>& envois, bool configure) : m_envois(envois), m_configure(configure) {}
  Chaine GetName() const override { return "Essai"; }
  bool Send(const Chaine& number, const Chaine& text, Chaine&) override {
    m_envois.push_back({number.GetString(), text.GetString()});
    return true;
  }
  bool IsConfigured() const override { return m_configure; }

 private:
  std::vector<Envoi>& m_envois;
  bool m_configure;
};

class TransfertCommandeSMSTest : public CommandesFixture {
 protected:
  void SetUp() override {
    CommandesFixture::SetUp();
    Article("A", 100);
    Societe("Boutique");
  }
  void TearDown() override {
    ESMSProviders::Clear();
    CommandesFixture::TearDown();
  }
  void Fournisseur(bool configure = true) {
    ESMSProviders::Register(std::make_unique<FournisseurTest>(envois, configure));
  }
  static void Societe(const char* nom) {
    GDataTable infos(dict::Infos::kTableId);
    const bool existe = infos.GetNextPhysical(-1) >= 0;
    if (!existe) infos.InitBuffer();
    RecordPutText(static_cast<uint8_t*>(infos.GetBuffer()), dict::Infos::NomSociete.offset,
                  dict::Infos::NomSociete.width, nom);
    ASSERT_GE(existe ? infos.Update() : infos.Insert(), 0);
  }
  // An order of one line of A whose billing and delivery contacts are
  // given as {name, mobile}; `tiers` its customer's name.
  long Commande(int32_t numero, int jours, const char* tiers, std::pair<const char*, const char*> facturation,
                std::pair<const char*, const char*> livraison = {"", ""}) {
    const long position = CommandesFixture::Commande(TypePiece::kCommandeClient, "CC", numero, jours, {{"A", 1}});
    CPiece p;
    EXPECT_TRUE(p.RePosPiece(position));
    uint8_t* r = R(p);
    RecordPutText(r, dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width, tiers);
    for (const auto& [bloc, contact] : {std::pair{CPiece::kContactFacturation, facturation},
                                        std::pair{CPiece::kContactLivraison, livraison}}) {
      RecordPutText(r, bloc + C::NomContact.offset - BlocsTiers::kContact, C::NomContact.width, contact.first);
      RecordPutText(r, bloc + C::Telephone3.offset - BlocsTiers::kContact, C::Telephone3.width, contact.second);
    }
    EXPECT_GE(p.Update(), 0);
    return position;
  }
  // Points `commandes` and runs the transfer with the SMS boxes as
  // given; `reponse` to the confirmation, then No to the documents made.
  // The confirmation's text.
  Chaine Livrer(const std::vector<long>& commandes, bool facturation, bool livraison, int reponse) {
    Chaine confirmation;
    CLivraisonGlobaleDlg dialogue;
    dialogue.m_executerTransfert = [&](CTransfertCommandeVenteDlg& transfert) {
      transfert.show();
      transfert.GetSMSFacturation()->setChecked(facturation);
      transfert.GetSMSLivraison()->setChecked(livraison);
      dossier.Messages().QueueAnswer(reponse);
      if (reponse == EAppServices::kIdYes) dossier.Messages().QueueAnswer(EAppServices::kIdNo);
      dossier.Messages().Clear();
      transfert.accept();
      if (!Messages().empty()) confirmation = Messages().front().content;
      return transfert.result();
    };
    Executer(dialogue, {}, false, [&] {
      for (long commande : commandes) dialogue.PointerCommande(commande);
      dialogue.OnCommande(CLivraisonGlobaleDlg::IDC_BL);
    });
    return confirmation;
  }
  static void AttendreEnvois() {
    for (int i = 0; i < 1000 && ESendSMSAsync::Running() > 0; ++i) QCoreApplication::processEvents();
  }

  std::vector<Envoi> envois;
};

// The confirmation: the base text alone without SMS; with SMS to send,
// their count and their recipients; with a provider but nobody to send
// to, or without a provider, why none goes. The transfer goes on in every
// case, and a No stops it with nothing made or sent.
TEST_F(TransfertCommandeSMSTest, TheConfirmationCountsTheSMSOrSaysWhyThereAreNone) {
  const Chaine base = Texte(CTransfertCommandeDlg::IDS_CONFIRMER);
  Chaine compte;
  compte.Format(Texte(CTransfertCommandeVenteDlg::IDS_SMS_COMPTE).GetString(), base.GetString(), 1, 1);
  Chaine aucun;
  aucun.Format("%s\n\n%s", Texte(CTransfertCommandeVenteDlg::IDS_SMS_AUCUN).GetString(), base.GetString());
  Chaine sansFournisseur;
  sansFournisseur.Format("%s\n(%s)\n\n%s", Texte(CTransfertCommandeVenteDlg::IDS_SMS_AUCUN).GetString(),
                         Texte(CTransfertCommandeVenteDlg::IDS_SMS_FOURNISSEUR).GetString(), base.GetString());
  struct Cas {
    const char* nom;
    bool fournisseur, sms;
    const char* mobile;
    Chaine attendu;
  };
  const Cas cas[] = {
      {"no box", true, false, "0612345678", base},
      {"an SMS", true, true, "0612345678", compte},
      {"an invalid number", true, true, "12", aucun},
      {"no provider", false, true, "0612345678", sansFournisseur},
  };
  int32_t numero = 0;
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ESMSProviders::Clear();
    if (c.fournisseur) Fournisseur();
    const long non = Commande(++numero, 2, "Dupont", {"Paul", c.mobile});
    EXPECT_EQ(Livrer({non}, c.sms, false, EAppServices::kIdNo), c.attendu);
    EXPECT_EQ(Lire(non).cloture, 0) << "No makes nothing";
    const long oui = Commande(++numero, 1, "Dupont", {"Paul", c.mobile});
    EXPECT_EQ(Livrer({oui}, c.sms, false, EAppServices::kIdYes), c.attendu);
    EXPECT_NE(Lire(oui).cloture, 0) << "an SMS problem never stops the transfer";
    AttendreEnvois();
  }
  EXPECT_EQ(envois.size(), 1u) << "only the case with an SMS sent one";
}

// Each telephone gets one message listing its orders in byte order, each
// once: the billing contact of two orders (the same number written two
// ways) and the delivery contact of one; a contact without a name goes by
// the party's name; an invalid number gets nothing. The messages go after
// the run.
TEST_F(TransfertCommandeSMSTest, EachTelephoneGetsOneMessageListingItsOrders) {
  Fournisseur();
  const long neuf = Commande(9, 3, "Dupont", {"", "06 12 34 56 78"}, {"Marie", "06.98.76.54.32"});
  const long dix = Commande(10, 2, "Dupont", {"Paul", "0612345678"});
  const long invalide = Commande(11, 1, "Durand", {"Luc", "12"});
  CLivraisonGlobaleDlg livraison;
  {
    CTransfertCommandeVenteDlg transfert(livraison, 1, nullptr);
    transfert.GetSMSFacturation()->setChecked(true);
    transfert.GetSMSLivraison()->setChecked(true);
    CTransfertCommandeVenteDlg::Destinataires destinataires;
    for (long commande : {neuf, dix, invalide, neuf}) {
      CPiece p;
      ASSERT_TRUE(p.RePosPiece(commande));
      transfert.AjouterDestinatairesSMS(R(p), destinataires);
    }
    ASSERT_EQ(destinataires.size(), 2u);
    EXPECT_EQ(destinataires[0].first.GetName(), Chaine("Dupont"));
    EXPECT_EQ(destinataires[1].first.GetName(), Chaine("Marie (Dupont)"));
    const std::vector<ESMS> messages = transfert.ConstruireSMS(destinataires);
    ASSERT_EQ(messages.size(), 2u);
    const std::string texte = transfert.GetTexteSMS().GetText().GetString();
    EXPECT_EQ(texte, std::string(CTransfertCommandeVenteDlg::TexteParDefaut().GetString()));
    EXPECT_EQ(messages[0].text.GetText(), Chaine((texte + "\nCC10\nCC9").c_str()));
    EXPECT_EQ(messages[0].RecipientCount(), 1);
    EXPECT_EQ(messages[1].text.GetText(), Chaine((texte + "\nCC9").c_str()));
  }
  Chaine compte;
  compte.Format(Texte(CTransfertCommandeVenteDlg::IDS_SMS_COMPTE).GetString(),
                Texte(CTransfertCommandeDlg::IDS_CONFIRMER).GetString(), 2, 2);
  EXPECT_EQ(Livrer({neuf, dix, invalide}, true, true, EAppServices::kIdYes), compte);
  EXPECT_TRUE(envois.empty()) << "nothing is sent during the run";
  AttendreEnvois();
  const std::string texte = CTransfertCommandeVenteDlg::TexteParDefaut().GetString();
  EXPECT_EQ(envois, (std::vector<Envoi>{{"0612345678", texte + "\nCC10\nCC9"}, {"0698765432", texte + "\nCC9"}}));
  EXPECT_EQ(ESendSMSAsync::LastSent(), 2);
}

// The boxes and a changed text are kept; the default text is not, so that
// a new company name changes it. "Message..." waits for a box.
TEST_F(TransfertCommandeSMSTest, BoxesAndAChangedTextAreKeptTheDefaultTextIsNot) {
  Fournisseur();
  CLivraisonGlobaleDlg livraison;
  const ERegKey cle("Livraison Commandes Vente");
  {
    CTransfertCommandeVenteDlg transfert(livraison, 1, nullptr);
    EXPECT_FALSE(transfert.GetSMSFacturation()->isChecked());
    EXPECT_FALSE(transfert.GetMessage()->isEnabled());
    transfert.GetSMSLivraison()->setChecked(true);
    EXPECT_TRUE(transfert.GetMessage()->isEnabled());
    transfert.m_executerMessage = [](CTransfertCommandeSMSDlg& message) {
      message.GetEdition()->setPlainText("Vos commandes sont parties :");
      message.accept();
      return message.result();
    };
    transfert.OnMessage();
    EXPECT_EQ(transfert.GetTexteSMS().GetText(), Chaine("Vos commandes sont parties :"));
  }
  EXPECT_EQ(cle["SMS.Livraison"].Get(0u), 1u);
  EXPECT_EQ(cle["SMS.Facturation"].Get(1u), 0u);
  EXPECT_EQ(cle["SMSText"].Get(Chaine()), Chaine("Vos commandes sont parties :"));
  {
    CTransfertCommandeVenteDlg transfert(livraison, 1, nullptr);
    EXPECT_TRUE(transfert.GetSMSLivraison()->isChecked());
    EXPECT_EQ(transfert.GetTexteSMS().GetText(), Chaine("Vos commandes sont parties :"));
    transfert.SetTexteSMS(ESMSText(CTransfertCommandeVenteDlg::TexteParDefaut()));
  }
  EXPECT_EQ(cle["SMSText"].Get(Chaine("aucun")), Chaine("aucun")) << "the default text is not stored";
  Societe("Atelier");
  CTransfertCommandeVenteDlg transfert(livraison, 1, nullptr);
  Chaine attendu;
  attendu.Format(Texte(CTransfertCommandeVenteDlg::IDS_SMS_TEXTE).GetString(), "Atelier");
  EXPECT_EQ(transfert.GetTexteSMS().GetText(), attendu);
}

// The text dialog's OK needs a provider, its settings and a text, in that
// order; each lack is said and the dialog stays open. Cancel keeps the
// transfer's text and provider.
TEST_F(TransfertCommandeSMSTest, TheTextDialogNeedsAProviderItsSettingsAndAText) {
  struct Cas {
    const char* nom;
    bool fournisseur, configure;
    const char* texte;
    unsigned message;  // 0: accepted
  };
  const Cas cas[] = {
      {"no provider", false, true, "Bonjour", CTransfertCommandeSMSDlg::IDS_CHOISIR},
      {"settings missing", true, false, "Bonjour", CTransfertCommandeSMSDlg::IDS_PARAMETRES},
      {"blank text", true, true, " \n ", CTransfertCommandeSMSDlg::IDS_SAISIR},
      {"all there", true, true, "Bonjour", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ESMSProviders::Clear();
    if (c.fournisseur) Fournisseur(c.configure);
    CTransfertCommandeSMSDlg dialogue(ESMSText(c.texte), "Essai", nullptr);
    dialogue.show();
    dossier.Messages().Clear();
    dialogue.accept();
    if (c.message == 0) {
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(dialogue.result(), QDialog::Accepted);
      EXPECT_EQ(dialogue.GetFournisseur(), Chaine("Essai"));
      continue;
    }
    ASSERT_EQ(Messages().size(), 1u);
    Chaine attendu;
    attendu.Format(Texte(c.message).GetString(), "Essai");
    EXPECT_TRUE(Messages()[0].instruction == attendu || Messages()[0].content == attendu);
    EXPECT_TRUE(dialogue.isVisible()) << "the dialog stays open";
  }
  CLivraisonGlobaleDlg livraison;
  CTransfertCommandeVenteDlg transfert(livraison, 1, nullptr);
  const Chaine avant = transfert.GetTexteSMS().GetText();
  transfert.m_executerMessage = [](CTransfertCommandeSMSDlg& message) {
    message.GetEdition()->setPlainText("Autre");
    message.reject();
    return message.result();
  };
  transfert.OnMessage();
  EXPECT_EQ(transfert.GetTexteSMS().GetText(), avant);
  EXPECT_EQ(transfert.GetFournisseur(), Chaine("Essai"));
}

// The SMS a text needs: 160 GSM characters in one, then parts of 153; a
// character of the extension table counts two; one outside the alphabet
// turns the text to UCS-2 (70, then 67), unless the provider keeps GSM.
TEST(ESMSText, CountsTheMessagesATextNeeds) {
  const struct {
    std::string texte;
    ESMSText::Encoding codage;
    int sms;
  } cas[] = {
      {"", ESMSText::encodingAuto, 0},
      {std::string(160, 'a'), ESMSText::encodingAuto, 1},
      {std::string(161, 'a'), ESMSText::encodingAuto, 2},
      {std::string(306, 'a'), ESMSText::encodingAuto, 2},
      {std::string(307, 'a'), ESMSText::encodingAuto, 3},
      {std::string(159, 'a') + "€", ESMSText::encodingAuto, 2},
      {std::string(69, 'a') + "œ", ESMSText::encodingAuto, 1},
      {std::string(70, 'a') + "œ", ESMSText::encodingAuto, 2},
      {std::string(70, 'a') + "œ", ESMSText::encodingGSM, 1},
      {std::string(71, 'a'), ESMSText::encodingUnicode, 2},
  };
  for (const auto& c : cas)
    EXPECT_EQ(ESMSText(Chaine(c.texte.c_str())).SMSCount(c.codage), c.sms) << c.texte.size() << " " << c.codage;
}

}  // namespace

}  // namespace transfert_commande_sms_test
