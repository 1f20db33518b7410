// The keys that end, suspend or abandon a sale and drive the till, on the
// sales screen of the test dossier.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <unistd.h>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CModeRegl.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/parties/CBonAchats.h"
#include "business/parties/CClient.h"
#include "business/parties/CRepresentant.h"
#include "register/payment/CEnCompteDlg.h"
#include "register/payment/CReglementDlg.h"
#include "register/screen/keys/CReglementsEcran.h"
#include "ui/controls/GEditCombo.h"
#include "dict/Piece.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "framework/wistral/EWistral.h"
#include "register/payment/CReglementsDlg.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/keys/CTouchesCaisse.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/grid/CGridData.h"
#include "register/screen/pads/CButtonFormDivers.h"
#include "register/ticket/dialogs/CSelectionRappelTicket.h"
#include "register/ticket/dialogs/CVendeurDlg.h"
#include "register/touch/CHoverButtonEx.h"
#include "register/till/DevicesCaisse.h"
#include "tests/fixtures/FrenchFormats.h"
#include "tests/register/screen/EcranVenteFixture.h"
#include "tests/register/till/TillDevices.h"
#include "trace/ETraceState.h"

namespace TouchesCaisseTest {

using EcranVenteFixture::EcranVente;
using namespace touches_fonctions;

// Every modal window closed at once.
void Refuser(QWidget* modale) { static_cast<QDialog*>(modale)->reject(); }

double Champ(CEcranVenteFrame* frame, int offset) {
  return RecordGet<double>(static_cast<const uint8_t*>(frame->GetTicket().GetPiece().GetBuffer()), offset);
}

// The sales screen's trace category written into a file of its own while
// the object lives; its text read back.
class TraceEcran {
 public:
  TraceEcran()
      : m_avant(ETraceState::Get()),
        m_chemin((std::filesystem::temp_directory_path() /
                  ("tralon-touches-" + std::to_string(getpid()) + ".txt")).string()) {
    std::filesystem::remove(m_chemin);
    ETraceState& trace = ETraceState::Get();
    trace.enabled = trace.active = true;
    trace.mask = CTouchesCaisse::kTraceTouches;
    trace.path = m_chemin.c_str();
  }
  ~TraceEcran() {
    ETraceState::Get() = m_avant;
    std::filesystem::remove(m_chemin);
  }
  std::string Texte() const {
    std::ifstream in(m_chemin, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  ETraceState m_avant;
  std::string m_chemin;
};

// The saves a key asks of the ticket (invoice slip, exchange ticket, on
// account), recorded in place of the save.
using Enregistrements = std::vector<std::tuple<bool, bool, bool>>;
void EnregistrerDans(CTicket& ticket, Enregistrements& enregistrements) {
  ticket.m_enregistrerPiece = [&enregistrements](bool facturette, bool echange, bool enCompte) {
    enregistrements.emplace_back(facturette, echange, enCompte);
    return -1;
  };
}

// Nothing opens: an empty grid for "Règlements", no sale for "En compte".
TEST_F(EcranVente, PaymentKeysWithoutASaleOpenNothing) {
  CEcranVenteFrame* frame = Ouvrir();
  for (int commande : {int(kReglements), int(kEnCompte)})
    EXPECT_FALSE(OnModalOf([&] { frame->EnvoyerCommande(commande); }, Refuser)) << commande;
  EXPECT_FALSE(frame->IsLecteursBloques());
  EXPECT_FALSE(frame->GetEtat().ticketOuvert);
}

// The payment dialog cancelled after a footer discount keyed in it: the
// rates and totals of before, and the readers free again.
TEST_F(EcranVente, CancellingThePaymentDialogRestoresTheFooterDiscount) {
  AjouterArticle("PAIN", 10);
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_NE(frame->GetTicket().AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  const double total = Champ(frame, dict::Piece::ResteAPayer.offset);
  ASSERT_GT(total, 0);
  double tauxDansLeDialogue = -1;
  bool lecteursBloques = false;
  Chaine totalAffiche;
  ASSERT_NE(frame->GetAfficheurForm(), nullptr);
  const bool ouvert = OnModalOf([&] { frame->EnvoyerCommande(kReglements); }, [&](QWidget* modale) {
    auto* dialogue = qobject_cast<CReglementsDlg*>(modale);
    ASSERT_NE(dialogue, nullptr);
    lecteursBloques = frame->IsLecteursBloques();
    totalAffiche = frame->GetAfficheurForm()->textes[CAfficheurForm::kMontant];
    dialogue->OnChiffre(2);
    dialogue->OnChiffre(0);
    dialogue->ExecuterFonction(CReglementsDlg::kFonctionRemiseHT);
    tauxDansLeDialogue = Champ(frame, dict::Piece::TauxRemise.offset);
    dialogue->reject();
  });
  EXPECT_TRUE(ouvert);
  EXPECT_TRUE(lecteursBloques);
  EXPECT_STREQ(totalAffiche, "10.00 \x80");  // the preview shows what is due
  EXPECT_DOUBLE_EQ(tauxDansLeDialogue, 20);
  EXPECT_DOUBLE_EQ(Champ(frame, dict::Piece::TauxRemise.offset), 0);
  EXPECT_DOUBLE_EQ(Champ(frame, dict::Piece::TauxRemiseSupp.offset), 0);
  EXPECT_DOUBLE_EQ(Champ(frame, dict::Piece::ResteAPayer.offset), total);
  EXPECT_FALSE(frame->IsLecteursBloques());
  EXPECT_TRUE(frame->GetEtat().ticketOuvert);
}

// The payment dialog opens with what is due on the customer display as
// well as on the preview; a payment keyed shows it in place of the total.
TEST_F(EcranVente, ThePaymentDialogOpensWithTheTotalOnTheCustomerDisplay) {
  RegisterTillDevices();
  {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kPeripheriques, register_settings::kAfficheur,
                      KeyText(kEssaiDisplay, "A").c_str()));
    ASSERT_TRUE(w.Commit());
  }
  AjouterArticle("PAIN", 10);
  CEcranVenteFrame* frame = Ouvrir();
  auto* afficheur = static_cast<TillDisplay*>(GetLineDisplay(settings, true));
  ASSERT_NE(afficheur, nullptr);
  ASSERT_NE(frame->GetTicket().AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  std::vector<int> ouverture, saisie;
  const bool ouvert = OnModalOf([&] { frame->EnvoyerCommande(kReglements); }, [&](QWidget* modale) {
    auto* dialogue = qobject_cast<CReglementsDlg*>(modale);
    ASSERT_NE(dialogue, nullptr);
    ouverture = afficheur->kinds;
    afficheur->kinds.clear();
    dialogue->OnChiffre(5);
    dialogue->OnModeReglement(0);
    saisie = afficheur->kinds;
    dialogue->reject();
  });
  EXPECT_TRUE(ouvert);
  ASSERT_FALSE(ouverture.empty());
  EXPECT_EQ(ouverture.back(), 5);  // the total
  ASSERT_FALSE(saisie.empty());
  EXPECT_EQ(saisie.back(), 6);  // the payment, no change due
}

// Deleting the last line leaves no row to show: the preview pane and the
// customer display show the ticket's total in place of the deleted line.
TEST_F(EcranVente, DeletingTheLastLineShowsTheTotalOnBothDisplays) {
  RegisterTillDevices();
  {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kPeripheriques, register_settings::kAfficheur,
                      KeyText(kEssaiDisplay, "A").c_str()));
    ASSERT_TRUE(w.Commit());
  }
  AjouterArticle("PAIN", 10);
  CEcranVenteFrame* frame = Ouvrir();
  auto* afficheur = static_cast<TillDisplay*>(GetLineDisplay(settings, true));
  ASSERT_NE(afficheur, nullptr);
  CLigneRecord* pain = frame->GetTicket().AjouterArticle("PAIN", 0, false, 0, 0, 0, 0);
  ASSERT_NE(pain, nullptr);
  frame->GetGrille()->SetSelection({pain});
  CAfficheurForm* pane = frame->GetAfficheurForm();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetCaption(CAfficheurForm::kDesignation)->text(), QStringLiteral("PAIN"));
  afficheur->kinds.clear();
  frame->GetPadFonctions()->OnCommand(kSupprimerLigne);
  ASSERT_EQ(frame->GetGrille()->GetCount(), 0);
  EXPECT_EQ(pane->GetCaption(CAfficheurForm::kDesignation)->text(), QStringLiteral("Total"));
  EXPECT_TRUE(pane->GetCaption(CAfficheurForm::kMontant)->text().startsWith(QStringLiteral("0.00 ")));
  EXPECT_TRUE(pane->GetCaption(CAfficheurForm::kQuantite)->text().isEmpty());
  ASSERT_FALSE(afficheur->kinds.empty());
  EXPECT_EQ(afficheur->kinds.back(), 5);  // the total
}

// "Facturette" saves with the invoice-slip request, OK without; the
// dialog's payment becomes the ticket's.
TEST_F(EcranVente, ThePaymentDialogsEndingChoosesTheInvoiceSlip) {
  AjouterArticle("PAIN", 10);
  AjouterModeEspeces();
  for (bool facturette : {true, false}) {
    CEcranVenteFrame* frame = Ouvrir();
    CTicket& ticket = frame->GetTicket();
    ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
    Enregistrements enregistrements;
    EnregistrerDans(ticket, enregistrements);
    OnModalOf([&] { frame->EnvoyerCommande(kReglements); }, [&](QWidget* modale) {
      auto* dialogue = qobject_cast<CReglementsDlg*>(modale);
      ASSERT_NE(dialogue, nullptr);
      dialogue->GetModele().SetSaisie(10);
      dialogue->GetModele().AjouterReglement("ESP");
      facturette ? dialogue->OnFacturette() : dialogue->accept();
      if (modale->isVisible()) dialogue->reject();
    });
    ASSERT_EQ(enregistrements.size(), 1u) << facturette;
    EXPECT_EQ(enregistrements[0], std::make_tuple(facturette, false, false));
    CPaiement& paiements = *ticket.GetPiece().GetPaiements();
    ticket.GetPiece().SetKeyRangePaiements();
    ASSERT_GE(paiements.GetFirst(CPaiement::kCleDocument), 0);
    EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(paiements.GetBuffer()), CPaiement::kMontant), 10);
    ticket.m_enregistrerPiece = nullptr;
    ticket.NouveauTicket(false, false);
    Fermer();
  }
}

// "Rappel ticket": refused with 4590 over a sale with lines; over a sale
// without one the ticket is reset and the recall dialog opens.
TEST_F(EcranVente, RecallNeedsNoLineInTheSale) {
  AjouterArticle("PAIN", 10);
  CEcranVenteFrame* frame = Ouvrir();
  CTicket& ticket = frame->GetTicket();
  ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  std::vector<std::string> vues;
  auto noter = [&](QWidget* modale) {
    vues.push_back(modale->metaObject()->className());
    Refuser(modale);
  };
  dossier.Messages().Clear();
  OnModalOf([&] { frame->EnvoyerCommande(kRappelTicket); }, noter);
  EXPECT_TRUE(vues.empty());
  ASSERT_EQ(dossier.Messages().Messages().size(), 1u);
  EXPECT_STREQ(dossier.Messages().Messages()[0].instruction, "Cette fonction n'est pas accessible en cours de vente.");
  EXPECT_EQ(ticket.GetNbLignes(), 1);

  ticket.NouveauTicket(false, false);
  ticket.DemarrerTicket();
  ASSERT_TRUE(frame->GetEtat().ticketOuvert);
  ASSERT_EQ(ticket.GetNbLignes(), 0);
  OnModalOf([&] { frame->EnvoyerCommande(kRappelTicket); }, noter);
  EXPECT_EQ(vues, std::vector<std::string>{"CSelectionRappelTicket"});
  EXPECT_FALSE(frame->GetEtat().ticketOuvert);
  EXPECT_FALSE(ticket.IsTicketEnCours());
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
}

// A sale held, then recalled through the recall dialog and its list: the
// sale back with its lines and its amount to pay, the payment keys on.
TEST_F(EcranVente, ARecalledSaleCanBePaid) {
  const FrenchFormats francais;
  // Bread at the reduced rate, as a bakery sells it.
  uint8_t* societe = R::Record(dossier.Societe());
  RecordPut<double>(societe, CSociete::kTableTVA + 3 * CSociete::kTailleTaux + CSociete::kTaux, 5.5);
  AjouterArticle("PAIN", 10, [](uint8_t* a) {
    for (int i = 0; i < CArticle::kNbTarifs; ++i) {
      a[CArticle::kCodeTVA + i] = 3;
      RecordPut<double>(a, CArticle::kPxVenteHT + 8 * i, 10 / 1.055);
    }
  });
  CEcranVenteFrame* frame = Ouvrir();
  CTicket& ticket = frame->GetTicket();
  ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  frame->EnvoyerCommande(kMettreEnAttente);
  ASSERT_EQ(ticket.GetNbLignes(), 0);
  bool choisi = false;
  OnModalOf([&] { frame->EnvoyerCommande(kRappelTicket); }, [&](QWidget* rappel) {
    auto* enAttente = rappel->findChild<QAbstractButton*>(QStringLiteral("ctl%1").arg(CSelectionRappelTicket::IDC_EN_ATTENTE));
    ASSERT_NE(enAttente, nullptr);
    OnModalOf([&] { enAttente->click(); }, [&](QWidget* modale) {
      auto* liste = dynamic_cast<CBrowseDlgCaisse*>(modale);
      ASSERT_NE(liste, nullptr);
      CGridCtrl* grille = liste->GetGrid();
      CGridData* lignes = grille->GetDataSource();
      ASSERT_TRUE(QTest::qWaitFor([&] { return lignes->rowCount() == 1; }, 3000));
      // What a cashier knows the ticket by, not the record's every field;
      // the amount with its decimals and the French separator.
      QStringList titres, valeurs;
      for (int c = 0; c < lignes->columnCount(); ++c) {
        titres << lignes->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        valeurs << lignes->data(lignes->index(0, c), Qt::DisplayRole).toString();
      }
      EXPECT_EQ(titres, (QStringList{u"Préfixe pièce"_qs, u"Numéro pièce"_qs, u"Date pièce"_qs, u"Code tiers"_qs,
                                     u"Nom tiers"_qs, u"Adresse"_qs, u"Net à payer"_qs}));
      ASSERT_EQ(valeurs.size(), 7);
      EXPECT_EQ(valeurs[1], "1");
      EXPECT_EQ(valeurs[2], QDate::currentDate().toString(u"dd/MM/yyyy"_qs));
      EXPECT_EQ(valeurs[6], u"20,00"_qs);
      grille->GoToRow(0);
      choisi = true;
      liste->accept();
    });
  });
  ASSERT_TRUE(choisi);
  ASSERT_EQ(ticket.GetNbLignes(), 2);
  EXPECT_DOUBLE_EQ(Champ(frame, dict::Piece::ResteAPayer.offset), 20);
  const SEtatTouche* reglements = frame->GetEtatTouches().Touche(kReglements);
  ASSERT_NE(reglements, nullptr);
  EXPECT_TRUE(reglements->actif);
  const SEtatTouche* validation = frame->GetEtatTouches().Touche(kValidationTicket);
  ASSERT_NE(validation, nullptr);
  EXPECT_FALSE(validation->actif);
  ticket.NouveauTicket(false, false);
}

// Without drawer device and scale link the drawer and tare keys do
// nothing; with a drawer, layout-edit mode still opens it, for a
// salesperson holding right 228 only.
TEST_F(EcranVente, TheDrawerOpensOnlyWithADeviceAndTheRight) {
  RegisterTillDevices();
  CEcranVenteFrame* frame = Ouvrir();
  ASSERT_EQ(frame->GetTicket().GetBalance(), nullptr);
  dossier.Messages().Clear();
  for (int commande : {int(kOuvertureTiroir), int(kTare)})
    EXPECT_FALSE(OnModalOf([&] { frame->EnvoyerCommande(commande); }, Refuser)) << commande;
  EXPECT_EQ(g_till.drawersOpened, 0);
  EXPECT_TRUE(dossier.Messages().Messages().empty());
  Fermer();

  {
    CRegisterSettings::Writer w(settings);
    ASSERT_TRUE(w.Set(register_settings::kPeripheriques, register_settings::kTiroir,
                      KeyText(kEssaiDrawer, "T").c_str()));
    ASSERT_TRUE(w.Commit());
  }
  frame = Ouvrir(true);
  ASSERT_TRUE(frame->IsModeParametrage());
  CButtonFormDivers* pad = frame->GetPadFonctions();
  ASSERT_NE(pad, nullptr);
  {
    // An opening without a sale is traced with the salesperson.
    const TraceEcran trace;
    pad->OnCommand(kOuvertureTiroir);
    EXPECT_NE(trace.Texte().find("Ouverture du tiroir sans vente par le vendeur"), std::string::npos);
  }
  EXPECT_EQ(g_till.drawersOpened, 1);
  EWistral::SetCurrentUserAsking("V2", [](int droit) { return droit != 228; }, false);
  dossier.Messages().Clear();
  pad->OnCommand(kOuvertureTiroir);
  EXPECT_EQ(g_till.drawersOpened, 1);
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
  EWistral::ResetCurrentUser();
}

// "Mode formation" twice: on, then off, a trace line at each end, the grid
// showing it meanwhile; without right 241 it does not start.
TEST_F(EcranVente, TrainingModeTogglesWithATraceLineEachWay) {
  CEcranVenteFrame* frame = Ouvrir();
  CButtonFormDivers* pad = frame->GetPadFonctions();
  ASSERT_NE(pad, nullptr);
  std::string texte;
  {
    const TraceEcran trace;
    pad->OnCommand(kModeFormation);
    EXPECT_TRUE(frame->GetEtat().modeFormation);
    pad->OnCommand(kModeFormation);
    EXPECT_FALSE(frame->GetEtat().modeFormation);
    texte = trace.Texte();
  }
  const size_t debut = texte.find("Début du mode formation"), fin = texte.find("Fin du mode formation");
  EXPECT_NE(debut, std::string::npos);
  EXPECT_NE(fin, std::string::npos);
  EXPECT_LT(debut, fin);
  EXPECT_EQ(texte.find("Début du mode formation", debut + 1), std::string::npos);

  EWistral::SetCurrentUserAsking("V2", [](int droit) { return droit != 241; }, false);
  dossier.Messages().Clear();
  pad->OnCommand(kModeFormation);
  EXPECT_FALSE(frame->GetEtat().modeFormation);
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
  EWistral::ResetCurrentUser();
}

// "A imprimer" toggles the receipt's printing; "Annuler le ticket" drops
// the sale; "Mettre en attente" holds it as a new pending ticket.
TEST_F(EcranVente, PrintToggleCancelAndHold) {
  AjouterArticle("PAIN", 10);
  CEcranVenteFrame* frame = Ouvrir();
  CTicket& ticket = frame->GetTicket();
  const bool imprimer = frame->IsImprimerTicket();
  frame->EnvoyerCommande(kAImprimer);
  EXPECT_NE(frame->IsImprimerTicket(), imprimer);
  frame->EnvoyerCommande(kAImprimer);
  EXPECT_EQ(frame->IsImprimerTicket(), imprimer);

  ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  frame->EnvoyerCommande(kAnnulerTicket);
  EXPECT_FALSE(frame->GetEtat().ticketOuvert);
  EXPECT_EQ(frame->GetGrille()->GetCount(), 0);
  EXPECT_EQ(LignesEnAttente(1), -1);  // no held ticket

  // Nothing to hold without a sale.
  frame->EnvoyerCommande(kMettreEnAttente);
  EXPECT_EQ(LignesEnAttente(1), -1);
  ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  frame->EnvoyerCommande(kMettreEnAttente);
  EXPECT_EQ(LignesEnAttente(1), 1);
  EXPECT_FALSE(frame->GetEtat().ticketOuvert);
}

// "Rappel ticket" on a held ticket: the sale comes back with its line and
// the ticket leaves the held tickets.
TEST_F(EcranVente, ARecalledHeldTicketComesBackAndLeavesTheHeldTickets) {
  AjouterArticle("PAIN", 10);
  CEcranVenteFrame* frame = Ouvrir();
  CTicket& ticket = frame->GetTicket();
  ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  frame->EnvoyerCommande(kMettreEnAttente);
  ASSERT_EQ(LignesEnAttente(1), 1);
  ASSERT_EQ(frame->GetGrille()->GetCount(), 0);
  ticket.DemarrerTicket();

  EXPECT_TRUE(OnModalOf([&] { frame->EnvoyerCommande(kRappelTicket); }, [&](QWidget* modale) {
    auto* rappel = qobject_cast<CSelectionRappelTicket*>(modale);
    ASSERT_NE(rappel, nullptr);
    // The held tickets' list, then its only ticket chosen.
    QTimer::singleShot(50, [] {
      if (auto* choix = dynamic_cast<CBrowseDlgCaisse*>(QApplication::activeModalWidget())) choix->Bouton(1)->click();
    });
    rappel->findChild<CHoverButtonEx*>(QStringLiteral("ctl28354"))->click();
  }));
  EXPECT_EQ(LignesEnAttente(1), -1);
  EXPECT_TRUE(ticket.IsTicketEnCours());
  ASSERT_EQ(frame->GetGrille()->GetCount(), 1);
  EXPECT_STREQ(frame->GetGrille()->GetAt(0)->m_code.GetString(), "PAIN");
  EXPECT_FALSE(frame->GetEtat().ticketRepris);
}

// "En compte" on a sale: the customer chosen becomes the sale's and the
// sale is saved on his account; a customer the sale refuses (one with a
// held ticket) takes nothing, and the sale keeps its customer.
TEST_F(EcranVente, OnAccountSavesTheSaleOnTheChosenCustomer) {
  AjouterArticle("PAIN", 10);
  AjouterClient("C2", "Martin", 0, 0, 0);
  AjouterClient("C3", "Bernard", 0, 0, 0);
  {
    // C3 has a held ticket: the sale does not take him.
    CEcranVenteFrame* frame = Ouvrir();
    ASSERT_TRUE(frame->GetTicket().ChangerClient(Chaine("C3")));
    ASSERT_NE(frame->GetTicket().AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
    ASSERT_TRUE(frame->GetTicket().MettreEnAttente(nullptr, false));
    Fermer();
  }
  for (const char* choisi : {"C3", "C2"}) {
    const bool accepte = std::string(choisi) == "C2";
    CEcranVenteFrame* frame = Ouvrir();
    CTicket& ticket = frame->GetTicket();
    ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
    Enregistrements enregistrements;
    EnregistrerDans(ticket, enregistrements);
    if (!accepte) dossier.Messages().QueueAnswer(EMessageBoxDlg::kIdNo);
    OnModalOf([&] { frame->EnvoyerCommande(kEnCompte); }, [&](QWidget* modale) {
      auto* dialogue = qobject_cast<CEnCompteDlg*>(modale);
      ASSERT_NE(dialogue, nullptr);
      CClient clients;
      char cle[CClient::kCodeSize] = {};
      std::strncpy(cle, choisi, sizeof cle - 1);
      dialogue->GetCombo()->SetData(clients.GetEqual(0, cle, sizeof cle));
      dialogue->GetOkButton()->click();
      if (dialogue->isVisible()) dialogue->reject();
    });
    const auto* e = static_cast<const uint8_t*>(ticket.GetPiece().GetBuffer());
    const char* client = reinterpret_cast<const char*>(frame->GetEtat().client.data() + CClient::kCode);
    if (accepte) {
      ASSERT_EQ(enregistrements.size(), 1u);
      EXPECT_EQ(enregistrements[0], std::make_tuple(false, false, true));
      EXPECT_STREQ(reinterpret_cast<const char*>(e + CPiece::kCodeTiers), "C2");
      EXPECT_STREQ(client, "C2");
    } else {
      EXPECT_TRUE(enregistrements.empty());
      EXPECT_STREQ(reinterpret_cast<const char*>(e + CPiece::kCodeTiers), "DIV001");
      EXPECT_STREQ(client, "DIV001");
    }
    ticket.m_enregistrerPiece = nullptr;
    ticket.NouveauTicket(false, false);
    Fermer();
  }
}

// "Avoir" on an article given back: the one-payment dialog captioned
// "Avoir" for the amount due; cancelled, the sale stays as it was. Closed
// by "Facturette", the entry asks for the invoice slip; confirmed, the
// refund is saved.
TEST_F(EcranVente, CreditNoteKeyGoesThroughTheOnePaymentDialog) {
  AjouterArticle("PAIN", 10);
  CEcranVenteFrame* frame = Ouvrir();
  CTicket& ticket = frame->GetTicket();
  ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  ASSERT_TRUE(ticket.ChangerQuantite(Lignes(ticket)[0].data(), -1));
  QString titre;
  double montant = 0;
  EXPECT_TRUE(OnModalOf([&] { frame->EnvoyerCommande(kAvoir); }, [&](QWidget* modale) {
    auto* dialogue = qobject_cast<CReglementDlg*>(modale);
    ASSERT_NE(dialogue, nullptr);
    titre = dialogue->windowTitle();
    montant = dialogue->m_dMontantRemis;
    dialogue->reject();
  }));
  EXPECT_EQ(titre, QStringLiteral("Avoir"));
  EXPECT_DOUBLE_EQ(montant, -10);
  EXPECT_TRUE(frame->GetEtat().ticketOuvert);
  EXPECT_EQ(ticket.GetNbLignes(), 1);
  ticket.GetPiece().SetKeyRangePaiements();
  EXPECT_LT(ticket.GetPiece().GetPaiements()->GetFirst(CPaiement::kCleDocument), 0);
  EXPECT_FALSE(frame->IsLecteursBloques());

  for (bool facturette : {false, true}) {
    Chaine reference;
    bool slip = !facturette, echange = true, saisi = false;
    OnModalOf([&] { saisi = frame->SaisirAvoir(-10, reference, slip, echange); }, [&](QWidget* modale) {
      auto* dialogue = qobject_cast<CReglementDlg*>(modale);
      ASSERT_NE(dialogue, nullptr);
      facturette ? dialogue->OnFacturette() : dialogue->accept();
    });
    EXPECT_TRUE(saisi);
    EXPECT_EQ(slip, facturette);
    EXPECT_FALSE(echange);
  }

  // Confirmed, the refund is stored with its credit-note payment and the
  // credit note it issues, and the screen starts a new sale.
  EXPECT_TRUE(OnModalOf([&] { frame->EnvoyerCommande(kAvoir); }, [&](QWidget* modale) {
    auto* dialogue = qobject_cast<CReglementDlg*>(modale);
    ASSERT_NE(dialogue, nullptr);
    dialogue->accept();
  }));
  CPiece pieces;
  ASSERT_GE(pieces.GetFirst(0), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(pieces.GetBuffer()), CPiece::kTotalRegle), -10);
  CAvoirs avoirs;
  ASSERT_GE(avoirs.GetFirst(0), 0);
  EXPECT_DOUBLE_EQ(RecordGet<double>(static_cast<const uint8_t*>(avoirs.GetBuffer()), CAvoirs::kMontant), 10);
  EXPECT_EQ(ticket.GetNbLignes(), 0);
}

// The payments recorded for a taken-back ticket become the dialog's rows:
// a mode's payment labelled by its mode, a credit note not found with no
// label; another document's payment is not among them.
TEST_F(EcranVente, ATakenBackTicketsPaymentsFillTheDialog) {
  AjouterModeEspeces();
  CEcranVenteFrame* frame = Ouvrir();
  CTicket& ticket = frame->GetTicket();
  ticket.DemarrerTicket();
  const auto* e = static_cast<const uint8_t*>(ticket.GetPiece().GetBuffer());
  int32_t ordre = 0;
  auto payer = [&](int32_t numero, uint8_t nature, const char* mode, double montant) {
    Inserer(CPaiement::kTableId, [&](uint8_t* p) {
      p[CPaiement::kOrigine] = 1;
      p[CPaiement::kTypePiece] = e[CPiece::kTypePiece];
      std::memcpy(p + CPaiement::kPrefixePiece, e + CPiece::kPrefixePiece, 4);
      RecordPut<int32_t>(p, CPaiement::kNumeroPiece, numero);
      RecordPutText(p, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl, mode);
      p[CPaiement::kNature] = nature;
      RecordPut<double>(p, CPaiement::kMontant, montant);
      RecordPut<int32_t>(p, CPaiement::kNumPaiement, ++ordre);
    });
  };
  const int32_t numero = RecordGet<int32_t>(e, CPiece::kNumeroPiece);
  payer(numero, CModeRegl::natEspeces, "ESP", 10);
  payer(numero, 16, "", 5);
  payer(numero + 1, CModeRegl::natEspeces, "ESP", 7);
  const std::vector<CReglementRecord> lignes = CReglementsEcran::ReglementsEnregistres(ticket.GetPiece());
  ASSERT_EQ(lignes.size(), 2u);
  EXPECT_STREQ(lignes[0].m_strLibelle, "Especes");
  EXPECT_DOUBLE_EQ(lignes[0].m_dMontant, 10);
  EXPECT_EQ(lignes[0].m_nType, CModeRegl::natEspeces);
  EXPECT_STREQ(lignes[1].m_strLibelle, "");
  EXPECT_DOUBLE_EQ(lignes[1].m_dMontant, 5);
  EXPECT_EQ(lignes[1].m_nType, 16);
}

// "Verrouiller": another salesperson chosen at the lock takes an empty
// sale at once; over a sale with lines he waits for the next ticket, and
// the cashier is told.
TEST_F(EcranVente, TheLockKeysSalespersonWaitsForAnEmptySale) {
  AjouterArticle("PAIN", 10);
  AjouterVendeur("V3", "Durand", "Luc", true);
  CEcranVenteFrame* frame = Ouvrir();
  CTicket& ticket = frame->GetTicket();
  auto code = [&] { return Chaine(reinterpret_cast<const char*>(frame->GetEtat().vendeur.data() + CRepresentant::kCode)); };
  const Chaine avant = code();
  ASSERT_NE(avant, Chaine("V3"));
  auto choisirDurand = [](QWidget* modale) {
    auto* verrou = qobject_cast<CVerrouEdvDlg*>(modale);
    ASSERT_NE(verrou, nullptr);
    for (CHoverButtonEx* bouton : verrou->GetBoutons())
      if (bouton->text().contains(QStringLiteral("Durand"))) {
        QTest::mouseClick(bouton, Qt::LeftButton);
        break;
      }
    if (verrou->isVisible()) verrou->done(QDialog::Accepted);
  };
  ASSERT_NE(ticket.AjouterArticle("PAIN", 0, false, 0, 0, 0, 0), nullptr);
  dossier.Messages().Clear();
  EXPECT_TRUE(OnModalOf([&] { frame->EnvoyerCommande(kVerrouiller); }, choisirDurand));
  EXPECT_EQ(code(), avant);
  EXPECT_EQ(frame->GetEtat().vendeurSuivant, Chaine("V3"));
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);

  ticket.NouveauTicket(false, false);
  frame->GetEtat().vendeurSuivant = Chaine();
  const Chaine apres = code();
  EXPECT_TRUE(OnModalOf([&] { frame->EnvoyerCommande(kVerrouiller); }, choisirDurand));
  EXPECT_EQ(code(), Chaine("V3")) << apres.GetString();
  EXPECT_TRUE(frame->GetEtat().vendeurSuivant.IsEmpty());
}

}  // namespace TouchesCaisseTest
