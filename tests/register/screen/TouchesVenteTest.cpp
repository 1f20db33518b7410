// The keys that build and correct the sale, pressed on the function-key pad
// of a sales screen on a test dossier: the grid's rows, the ticket and its
// stored temporary lines afterwards.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "base/StringText.h"
#include "business/documents/CReservArt.h"
#include "business/parties/CAbonnement.h"
#include "business/parties/CClient.h"
#include "dict/Client.h"
#include "framework/orvasse/EDate.h"
#include "dict/Fidelite.h"
#include "dict/Ligne.h"
#include "dict/Societe.h"
#include "framework/qt/QtText.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/pads/CButtonFormDivers.h"
#include "register/screen/lists/CBrowseDlgCaisse.h"
#include "register/ticket/dialogs/CDialoguesLigne.h"
#include "ui/grid/CGridCtrl.h"
#include "register/ticket/dialogs/CNumeroSerieDlg.h"
#include "register/ticket/dialogs/CVendeurDlg.h"
#include "register/ticket/dialogs/DialoguesVente.h"
#include "register/touch/CCaisseDialog.h"
#include "register/touch/TactileControls.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "register/touch/CHoverButtonEx.h"
#include "tests/register/screen/EcranVenteFixture.h"
#include "tests/register/ticket/dialogs/Toucher.h"

namespace TouchesVenteTest {

namespace tf = touches_fonctions;
namespace LL = dict::Ligne;

// The salesperson entry of the program; no other prompt is answered.
class DialoguesCaisse : public IDialoguesVente {
 public:
  bool SaisirPrixUnitaire(QWidget*, const Chaine&, double&) override { return false; }
  bool ChoisirGamme(QWidget*, CTicket&, const Chaine&, bool) override { return false; }
  std::vector<SArticleLie> ChoisirArticlesLies(QWidget*, const Chaine&, const std::vector<SArticleLie>&) override {
    return {};
  }
  bool SaisirMotDePasseVendeur(QWidget*, const Chaine&) override { return true; }
  bool ChoisirArticleFidelite(QWidget*, CTicket&, const uint8_t*, int) override { return false; }
  bool SaisirVendeur(QWidget* parent, CTicket& ticket) override { return dialogues_vente::SaisirVendeur(parent, ticket); }
};

class TouchesVente : public EcranVenteFixture::EcranVente {
 protected:
  void SetUp() override {
    EcranVente::SetUp();
    SContexteEcranVente contexte = CEcranVenteFrame::GetContexte();
    contexte.dialogues = &dialogues;
    CEcranVenteFrame::SetContexte(contexte);
    for (const char* code : {"PAIN", "LAIT", "OEUF", "MIEL"}) AjouterArticle(code, 2);
    frame = Ouvrir();
    ASSERT_NE(frame, nullptr);
  }
  void Touche(int commande) { frame->GetPadFonctions()->OnCommand(commande); }
  CTicket& Ticket() { return frame->GetTicket(); }
  CGrilleTicket& Grille() { return *frame->GetGrille(); }
  CLigneRecord* Ligne(const char* code) {
    CLigneRecord* r = Ticket().AjouterArticle(code, 0, false, 0, 0, 0, 0);
    EXPECT_NE(r, nullptr) << code;
    return r;
  }
  void Choisir(std::initializer_list<CLigneRecord*> lignes) { Grille().SetSelection(lignes); }
  std::vector<std::string> Codes() {
    std::vector<std::string> codes;
    for (int i = 0; i < Grille().GetCount(); ++i) codes.push_back(Grille().GetAt(i)->m_code.GetString());
    return codes;
  }
  std::vector<std::string> CodesSelectionnes() {
    std::vector<std::string> codes;
    for (CLigneRecord* r : Grille().GetSelection()) codes.push_back(r->m_code.GetString());
    return codes;
  }
  // The stored lines' article codes (the text of a comment).
  std::vector<std::string> CodesStockes() {
    std::vector<std::string> codes;
    for (const auto& l : Lignes(Ticket())) {
      const int offset = l[LL::TypeLigne.offset] == CLigne::kLigneTexte ? LL::Designation.offset : LL::CodeArticle.offset;
      codes.emplace_back(reinterpret_cast<const char*>(l.data() + offset));
    }
    return codes;
  }
  // Changes the stored line of row `r`.
  void Modifier(CLigneRecord* r, const std::function<void(uint8_t*)>& changer) {
    CPieceTemp& piece = Ticket().GetPiece();
    piece.SetKeyRangeLignes();
    CLigne& lignes = *piece.GetLignes();
    ASSERT_GE(lignes.GetEqual(CLigne::kCleLigne, r->m_cle, CLigneRecord::kTailleCle), 0);
    changer(R::Record(lignes));
    ASSERT_GE(lignes.Update(), 0);
  }
  std::vector<uint8_t> LigneStockee(const CLigneRecord* r) {
    for (const auto& l : Lignes(Ticket()))
      if (std::memcmp(l.data(), r->m_cle, CLigneRecord::kTailleCle) == 0) return l;
    return {};
  }
  std::vector<std::string> Textes() {
    std::vector<std::string> textes;
    for (const ERecordedMessage& m : dossier.Messages().Messages())
      textes.emplace_back(m.instruction.GetString());
    return textes;
  }
  // Runs `etape` on the next dialog, then cancels it when still open.
  void SurDialogue(const std::function<void(QWidget*)>& etape) {
    OnNextModal([etape](QWidget* w) {
      etape(w);
      if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    });
  }
  // Runs `action`; any dialog it opens is counted and cancelled.
  int Dialogues(const std::function<void()>& action) {
    int vus = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++vus;
        d->reject();
      }
    });
    timer.start();
    action();
    return vus;
  }
  // Row `rang` of a touch list chosen, then OK.
  static void ChoisirRang(QWidget* w, int rang) {
    auto* liste = dynamic_cast<CBrowseDlgCaisse*>(w);
    ASSERT_TRUE(liste && liste->GetGrid());
    CGridCtrl* grille = liste->GetGrid();
    // The rows come once the list has read them.
    ASSERT_TRUE(QTest::qWaitFor([=] { return grille->model() && grille->model()->rowCount() > rang; }, 2000));
    grille->selectRow(rang);
    QTest::mouseClick(liste->Bouton(1), Qt::LeftButton);
  }
  static void Ok(QWidget* w) {
    if (auto* d = dynamic_cast<CCaisseDialog*>(w)) QTest::mouseClick(d->GetOkButton(), Qt::LeftButton);
  }

  DialoguesCaisse dialogues;
  CEcranVenteFrame* frame = nullptr;
};

TEST_F(TouchesVente, DeletingRowsMovesTheSelectionAndEmptiesTheTicket) {
  CLigneRecord* pain = Ligne("PAIN");
  CLigneRecord* lait = Ligne("LAIT");
  CLigneRecord* oeuf = Ligne("OEUF");
  Ligne("MIEL");
  // The last row: back one row, then forward to the new last one.
  Choisir({Grille().GetAt(3)});
  Touche(tf::kSupprimerLigne);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"PAIN", "LAIT", "OEUF"}));
  EXPECT_EQ(CodesSelectionnes(), std::vector<std::string>{"OEUF"});
  // A row in the middle: only back to the row before it.
  Choisir({lait});
  Touche(tf::kSupprimerLigne);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"PAIN", "OEUF"}));
  EXPECT_EQ(CodesSelectionnes(), std::vector<std::string>{"PAIN"});
  EXPECT_EQ(CodesStockes(), (std::vector<std::string>{"PAIN", "OEUF"}));
  // Every row: the preview pane shows the total.
  Choisir({pain, oeuf});
  Touche(tf::kSupprimerLigne);
  EXPECT_EQ(Grille().GetCount(), 0);
  EXPECT_TRUE(CodesStockes().empty());
  ASSERT_NE(frame->GetAfficheurForm(), nullptr);
  EXPECT_EQ(frame->GetAfficheurForm()->textes[CAfficheurForm::kDesignation], Texte(4668));
}

TEST_F(TouchesVente, ACommentGoesWithTheArticleLinesLinkedToIt) {
  CLigneRecord* commentaire = Ticket().AjouterCommentaire("Panier", 0, 0, 0);
  ASSERT_NE(commentaire, nullptr);
  CLigneRecord* pain = Ligne("PAIN");
  CLigneRecord* lait = Ligne("LAIT");
  CLigneRecord* oeuf = Ligne("OEUF");
  for (auto [r, lien] : {std::pair{commentaire, 12}, {pain, 12}, {lait, 12}, {oeuf, 13}})
    Modifier(r, [lien = lien](uint8_t* l) { RecordPut<int32_t>(l, LL::NumAbonnement.offset, lien); });

  // A linked line that refuses to go (an unconfirmed loyalty gift): the
  // comment and its lines all stay.
  uint8_t programme[CTicket::kTailleFidelite] = {};
  RecordPut<uint16_t>(programme, dict::Fidelite::CodeFidelite.offset, 1);
  RecordPut<int32_t>(programme, dict::Fidelite::TypeGain.offset, 2);
  Ticket().SetFidelite(programme);
  Modifier(lait, [](uint8_t* l) { RecordPut<int16_t>(l, LL::NumFidelite.offset, 1); });
  const double total = RecordGet<double>(R::Record(Ticket().GetPiece()), dict::Piece::TotalTTCBrut.offset);
  Choisir({commentaire});
  Touche(tf::kSupprimerLigne);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"Panier", "PAIN", "LAIT", "OEUF"}));
  EXPECT_EQ(CodesStockes(), (std::vector<std::string>{"Panier", "PAIN", "LAIT", "OEUF"}));
  EXPECT_DOUBLE_EQ(RecordGet<double>(R::Record(Ticket().GetPiece()), dict::Piece::TotalTTCBrut.offset), total);
  EXPECT_FALSE(Ticket().GetPiece().IsInTransaction());

  // Without the gift: the comment and its two lines, not the third.
  Modifier(lait, [](uint8_t* l) { RecordPut<int16_t>(l, LL::NumFidelite.offset, 0); });
  Choisir({commentaire});
  Touche(tf::kSupprimerLigne);
  EXPECT_EQ(Codes(), std::vector<std::string>{"OEUF"});
  EXPECT_EQ(CodesStockes(), std::vector<std::string>{"OEUF"});
}

TEST_F(TouchesVente, CancellingALineAddsItsCounterLineOnce) {
  CLigneRecord* pain = Ligne("PAIN");
  CLigneRecord* lait = Ligne("LAIT");
  CLigneRecord* commentaire = Ticket().AjouterCommentaire("Note", 0, 0, 0);
  frame->SetValeurPave(-1);
  CLigneRecord* retour = Ticket().AjouterArticle("OEUF", 0, false, 0, 0, -1, 0);
  ASSERT_NE(retour, nullptr);
  const size_t avant = CodesStockes().size();
  // Two rows, a comment row, a line of quantity -1: nothing.
  for (auto selection : {std::vector<CLigneRecord*>{pain, lait}, {commentaire}, {retour}}) {
    Grille().SetSelection(selection);
    Touche(tf::kAnnulationLigne);
    EXPECT_EQ(CodesStockes().size(), avant);
  }
  Modifier(pain, [](uint8_t* l) { RecordPut<double>(l, LL::TauxRemise.offset, 10); });
  Ticket().RedrawListeTicket(0, nullptr);
  pain = Grille().GetAt(0);
  Choisir({pain});
  Touche(tf::kAnnulationLigne);
  ASSERT_EQ(CodesStockes().size(), avant + 1);
  const std::vector<uint8_t> annulee = LigneStockee(pain);
  const std::vector<uint8_t> contre = Lignes(Ticket()).back();
  EXPECT_EQ(annulee[LL::TypeLigneTicket.offset], 6);
  EXPECT_EQ(contre[LL::TypeLigneTicket.offset], 6);
  EXPECT_STREQ(reinterpret_cast<const char*>(contre.data() + LL::CodeArticle.offset), "PAIN");
  EXPECT_DOUBLE_EQ(D(contre, LL::Quantite.offset), -1);
  EXPECT_DOUBLE_EQ(D(contre, LL::TauxRemise.offset), 10);
  // Pressed again on the same line: nothing more.
  Choisir({Grille().GetAt(0)});
  Touche(tf::kAnnulationLigne);
  EXPECT_EQ(CodesStockes().size(), avant + 1);
}

TEST_F(TouchesVente, CommentAndDesignationDialogs) {
  // A new comment line.
  SurDialogue([](QWidget* w) {
    w->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("Livrer lundi"));
    Ok(w);
  });
  Touche(tf::kCommentaire);
  ASSERT_EQ(Codes(), std::vector<std::string>{"Livrer lundi"});
  // The same comment cleared to empty: nothing changes.
  CLigneRecord* commentaire = Grille().GetAt(0);
  Choisir({commentaire});
  QString propose;
  SurDialogue([&](QWidget* w) {
    auto* edit = w->findChild<QPlainTextEdit*>();
    propose = edit->toPlainText();
    edit->clear();
    Ok(w);
  });
  Touche(tf::kCommentaire);
  EXPECT_EQ(propose, QStringLiteral("Livrer lundi"));
  EXPECT_EQ(Codes(), std::vector<std::string>{"Livrer lundi"});
  EXPECT_EQ(CodesStockes(), std::vector<std::string>{"Livrer lundi"});

  // An article row and a comment row: 6615 and no dialog.
  CLigneRecord* pain = Ligne("PAIN");
  Choisir({pain, commentaire});
  dossier.Messages().Clear();
  EXPECT_EQ(Dialogues([&] { Touche(tf::kDesignation); }), 0);
  EXPECT_EQ(Textes(), std::vector<std::string>{Texte(6615).GetString()});
  // Article rows only: every one takes the designation.
  CLigneRecord* lait = Ligne("LAIT");
  Choisir({pain, lait});
  SurDialogue([](QWidget* w) {
    auto* edit = w->findChild<QPlainTextEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("PAIN"));
    edit->setPlainText(QStringLiteral("Petit déjeuner"));
    Ok(w);
  });
  Touche(tf::kDesignation);
  for (CLigneRecord* r : {pain, lait}) {
    const std::vector<uint8_t> l = LigneStockee(r);
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(ToQString(Chaine(reinterpret_cast<const char*>(l.data() + LL::Designation.offset))),
              QStringLiteral("Petit déjeuner"));
  }
  EXPECT_EQ(CodesSelectionnes(), (std::vector<std::string>{"PAIN", "LAIT"}));
}

TEST_F(TouchesVente, PriceListKeyStartsASale) {
  ASSERT_FALSE(frame->GetEtat().ticketOuvert);
  Touche(tf::kTarif2);
  EXPECT_TRUE(frame->GetEtat().ticketOuvert);
  EXPECT_EQ(frame->GetTarifCourant(), 1);
  // "Tarifs": the price list touched in its dialog.
  SurDialogue([](QWidget* w) { Toucher(w->findChild<CHoverButtonEx*>(QStringLiteral("ctl26705"))); });
  Touche(tf::kTarifs);
  EXPECT_EQ(frame->GetTarifCourant(), 2);
}

TEST_F(TouchesVente, ArticleSearchAddsTheChosenArticleWithThePadsOperation) {
  Touche(tf::kRetourArticle);
  SurDialogue([](QWidget* w) { ChoisirRang(w, 1); });  // LAIT, MIEL, OEUF, PAIN
  Touche(tf::kRechercheArticle);
  ASSERT_EQ(CodesStockes(), std::vector<std::string>{"MIEL"});
  EXPECT_DOUBLE_EQ(D(Lignes(Ticket()).back(), LL::Quantite.offset), -1);
  // The operation was used up: the next article is sold as usual.
  Ligne("PAIN");
  frame->AppliquerOperationPave(true);
  EXPECT_DOUBLE_EQ(D(Lignes(Ticket()).back(), LL::Quantite.offset), 1);
}

TEST_F(TouchesVente, CustomerListCancelledKeepsTheCustomerAndFreesTheReaders) {
  AjouterClient("DUPONT", "Dupont", 2, 0, 0);
  Ligne("PAIN");
  const std::vector<uint8_t> client = frame->GetEtat().client;
  dossier.Messages().Clear();
  size_t messagesPendant = 99;
  SurDialogue([&](QWidget*) {
    // A code scanned while the list is open is ignored.
    frame->OnScanner("INCONNU");
    messagesPendant = dossier.Messages().Messages().size();
  });
  Touche(tf::kClient);
  EXPECT_EQ(messagesPendant, 0u);
  EXPECT_EQ(frame->GetEtat().client, client);
  // Afterwards the scanner is heard again: the unknown code is told.
  frame->OnScanner("INCONNU");
  EXPECT_EQ(dossier.Messages().Messages().size(), 1u);
  // A customer chosen becomes the ticket's.
  SurDialogue([](QWidget* w) { ChoisirRang(w, 1); });  // DIV001, DUPONT
  Touche(tf::kClient);
  EXPECT_STREQ(reinterpret_cast<const char*>(R::Record(Ticket().GetPiece()) + CPiece::kCodeTiers), "DUPONT");
}

// "Utiliser un abonnement" offers the subscriptions of the ticket's
// customer still usable, only: none on an idle screen, whose ticket has no
// customer yet; a use the ticket then refuses (its customer changed while
// the list showed) says why.
TEST_F(TouchesVente, TheSubscriptionKeyOffersTheTicketCustomersOwnOnly) {
  AjouterClient("DUPONT", "Dupont", 2, 0, 0);
  const auto usage = [](int32_t numero, const char* client, int16_t restants) {
    CAbtUsage usages;
    usages.InitBuffer();
    uint8_t* u = R::Record(usages);
    RecordPut<int32_t>(u, CAbtUsage::kNumAbonnement, numero);
    RecordPutText(u, CAbtUsage::kCodeClient, CAbtUsage::kTailleCodeClient, client);
    RecordPut<int16_t>(u, CAbtUsage::kNbPassages, 10);
    RecordPut<int16_t>(u, CAbtUsage::kNbPassagesRestants, restants);
    EDate fin;
    fin.Today();
    fin += 365;
    RecordPut<EDate>(u, CAbtUsage::kDateFin, fin);
    return usages.Insert();
  };
  ASSERT_GE(usage(77, "DIV001", 10), 0);
  ASSERT_GE(usage(78, "DUPONT", 10), 0);
  ASSERT_GE(usage(79, "DIV001", 0), 0);  // used up
  ASSERT_TRUE(frame->GetEtat().client.empty());
  const auto rangs = [](QWidget* w) {
    auto* liste = dynamic_cast<CBrowseDlgCaisse*>(w);
    if (!liste || !liste->GetGrid()) return -1;
    if (!QTest::qWaitFor([=] { return liste->GetGrid()->model() != nullptr; }, 2000)) return -1;
    QCoreApplication::processEvents();
    return liste->GetGrid()->model()->rowCount();
  };
  int vus = -1;
  SurDialogue([&](QWidget* w) { vus = rangs(w); });
  Touche(tf::kUtiliserAbonnement);
  EXPECT_EQ(vus, 0);
  EXPECT_TRUE(Lignes(Ticket()).empty());

  // A sale for the default customer: its usable subscription alone.
  Ligne("PAIN");
  const std::vector<uint8_t> divers = frame->GetEtat().client;
  vus = -1;
  SurDialogue([&](QWidget* w) {
    vus = rangs(w);
    ChoisirRang(w, 0);
  });
  Touche(tf::kUtiliserAbonnement);
  EXPECT_EQ(vus, 1);
  EXPECT_EQ(CodesStockes(), (std::vector<std::string>{"PAIN", "Utilisation Abonnement N°77 - 10 passages autorisés"}));

  // The ticket's customer changed while the list showed: refused, and told.
  CClient clients;
  char cle[CClient::kCodeSize] = "DUPONT";
  ASSERT_GE(clients.GetEqual(0, cle, sizeof cle), 0);
  const auto* dupont = R::Record(clients);
  dossier.Messages().Clear();
  SurDialogue([&](QWidget* w) {
    frame->GetEtat().client.assign(dupont, dupont + dict::Client::kSize);
    ChoisirRang(w, 0);
  });
  Touche(tf::kUtiliserAbonnement);
  EXPECT_EQ(CodesStockes().size(), 2u);
  EXPECT_EQ(Textes(), std::vector<std::string>{"Un problème a été constaté à l'utilisation de l'abonnement N°77. Cet "
                                               "abonnement n'est pas utilisable par ce client."});
  frame->GetEtat().client = divers;
}

TEST_F(TouchesVente, SalespersonKey) {
  Ligne("PAIN");
  const std::vector<uint8_t> avant = frame->GetEtat().vendeur;
  // The code typed and OK: whether the dialog closed.
  auto taper = [this](const char* code, bool& fermee) {
    SurDialogue([code, &fermee](QWidget* w) {
      auto* d = dynamic_cast<CVendeurDlg*>(w);
      ASSERT_NE(d, nullptr);
      QTest::keyClicks(d->GetEditCode(), QString::fromUtf8(code));
      Ok(w);
      fermee = !w->isVisible();
    });
    Touche(tf::kVendeur);
  };
  // An unknown code is refused by the dialog; cancelled, nothing changes.
  bool fermee = true;
  taper("ZZ", fermee);
  EXPECT_FALSE(fermee);
  EXPECT_EQ(frame->GetEtat().vendeur, avant);
  // A known one becomes the ticket's, his name on the preview pane.
  dossier.Messages().Clear();
  taper("VD", fermee);
  EXPECT_TRUE(fermee);
  EXPECT_STREQ(reinterpret_cast<const char*>(frame->GetEtat().vendeur.data() + CRepresentant::kCode), "VD");
  EXPECT_EQ(frame->GetAfficheurForm()->textes[CAfficheurForm::kVendeur], Chaine("Dupont Jean"));
  EXPECT_EQ(Textes(), std::vector<std::string>{});
}

TEST_F(TouchesVente, ReservedArticlesWithoutReservation) {
  Ligne("PAIN");
  dossier.Messages().Clear();
  Touche(tf::kArticlesReserves);
  EXPECT_EQ(Textes(), std::vector<std::string>{Texte(7395).GetString()});
}

TEST_F(TouchesVente, ReservingALineKeepsTheDepositToPay) {
  uint8_t* s = R::Record(dossier.Societe());
  s[dict::Societe::AcomptePourcentage.offset] = 30;
  AjouterArticle("VELO", 200);
  CLigneRecord* velo = Ligne("VELO");
  Choisir({velo});
  SurDialogue([](QWidget* w) { Ok(w); });
  Touche(tf::kReservation);
  // The grid was rebuilt: its one row is the same line.
  ASSERT_EQ(Grille().GetCount(), 1);
  const std::vector<uint8_t> l = LigneStockee(Grille().GetAt(0));
  ASSERT_FALSE(l.empty());
  EXPECT_EQ(l[LL::TypeLigneTicket.offset], 3);
  EXPECT_DOUBLE_EQ(M(D(l, LL::MontantTTC.offset)), 60);
  EXPECT_DOUBLE_EQ(M(D(l, LL::QteSoldee.offset)), 140);
  // Already reserved: the key does nothing more.
  Choisir({Grille().GetAt(0)});
  EXPECT_EQ(Dialogues([&] { Touche(tf::kReservation); }), 0);
}

TEST_F(TouchesVente, DimensionsGiveTheQuantityAndTheAmount) {
  AjouterArticle("PLANCHE", 10, [](uint8_t* a) { RecordPutText(a, CArticle::kFormule, CArticle::kFormuleSize, "A*B"); });
  CLigneRecord* pain = Ligne("PAIN");
  CLigneRecord* planche = Ligne("PLANCHE");
  const double total = RecordGet<double>(R::Record(Ticket().GetPiece()), dict::Piece::TotalTTCBrut.offset);
  // A line without dimensions opens nothing.
  Choisir({pain});
  EXPECT_EQ(Dialogues([&] { Touche(tf::kSaisieDimensions); }), 0);
  Choisir({planche});
  SurDialogue([](QWidget* w) {
    auto* d = dynamic_cast<CFormulaDlg*>(w);
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->GetEdit(CFormulaDlg::IDC_LARGEUR), "2,5");
    QTest::keyClicks(d->GetEdit(CFormulaDlg::IDC_LONGUEUR), "2");
    Ok(w);
  });
  Touche(tf::kSaisieDimensions);
  const std::vector<uint8_t> l = LigneStockee(planche);
  ASSERT_FALSE(l.empty());
  EXPECT_DOUBLE_EQ(D(l, LL::Quantite.offset), 5);
  EXPECT_DOUBLE_EQ(M(D(l, LL::MontantTTC.offset)), 50);
  EXPECT_DOUBLE_EQ(M(RecordGet<double>(R::Record(Ticket().GetPiece()), dict::Piece::TotalTTCBrut.offset)), M(total + 40));
  EXPECT_DOUBLE_EQ(planche->m_quantite, 5);
  EXPECT_EQ(planche->m_decQuantite, EAppServices::CurrentDecimals().quantities);
}

TEST_F(TouchesVente, SubTotalGroupingTaxModeAndUnitPriceKeys) {
  Ligne("PAIN");
  Ligne("LAIT");
  Ligne("PAIN");
  // Two lines of one article at one price become one.
  Touche(tf::kRegroupement);
  EXPECT_EQ(CodesStockes(), (std::vector<std::string>{"PAIN", "LAIT"}));
  EXPECT_DOUBLE_EQ(D(Lignes(Ticket()).front(), LL::Quantite.offset), 2);
  EXPECT_EQ(Codes(), (std::vector<std::string>{"PAIN", "LAIT"}));
  Touche(tf::kSousTotal);
  ASSERT_EQ(Lignes(Ticket()).size(), 3u);
  EXPECT_EQ(Lignes(Ticket()).back()[LL::TypeLigne.offset], CLigne::kLigneSousTotal);
  // The tax mode of the ticket, pressed twice.
  const uint8_t* e = R::Record(Ticket().GetPiece());
  const uint8_t ttc = e[dict::Piece::TVAPortTicket.offset];
  Touche(tf::kTicketTTC);
  EXPECT_NE(e[dict::Piece::TVAPortTicket.offset], ttc);
  Touche(tf::kTicketTTC);
  EXPECT_EQ(e[dict::Piece::TVAPortTicket.offset], ttc);
  // Unit-price entry: on, then off again.
  const bool prix = frame->IsSaisiePrixUnitaire();
  Touche(tf::kPrixUnitaire);
  EXPECT_NE(frame->IsSaisiePrixUnitaire(), prix);
  Touche(tf::kPrixUnitaire);
  EXPECT_EQ(frame->IsSaisiePrixUnitaire(), prix);
}

TEST_F(TouchesVente, SerialNumberOfEachSelectedLine) {
  CLigneRecord* pain = Ligne("PAIN");
  CLigneRecord* lait = Ligne("LAIT");
  Choisir({pain, lait});
  // Last row first: the second dialog is cancelled.
  SurDialogue([this](QWidget* w) {
    auto* d = dynamic_cast<CNumeroSerieDlg*>(w);
    ASSERT_NE(d, nullptr);
    QTest::keyClicks(d->GetEdit(), QStringLiteral("SN-42"));
    Ok(w);
    SurDialogue([](QWidget*) {});
  });
  Touche(tf::kNumeroSerie);
  EXPECT_STREQ(reinterpret_cast<const char*>(LigneStockee(lait).data() + LL::NumeroSerie.offset), "SN-42");
  EXPECT_STREQ(reinterpret_cast<const char*>(LigneStockee(pain).data() + LL::NumeroSerie.offset), "");
}

TEST_F(TouchesVente, ReturnKeyGivesTheNextArticleQuantityMinusOne) {
  Touche(tf::kRetourArticle);
  ASSERT_NE(Ligne("PAIN"), nullptr);
  frame->AppliquerOperationPave(true);
  EXPECT_DOUBLE_EQ(D(Lignes(Ticket()).back(), LL::Quantite.offset), -1);
}

TEST_F(TouchesVente, OfferNeedsItsRightFromThePadAndFromTheShortcut) {
  CLigneRecord* pain = Ligne("PAIN");
  Choisir({pain});
  EWistral::SetCurrentUserAsking("V2", [](int droit) { return droit != 216; }, false);
  dossier.Messages().Clear();
  Touche(tf::kOffrir);
  frame->ExecuterRaccourci(11);
  EXPECT_EQ(dossier.Messages().Messages().size(), 2u);
  EXPECT_EQ(LigneStockee(pain)[LL::FlagFidelite.offset], 0);
  EWistral::ResetCurrentUser();
  Touche(tf::kOffrir);
  EXPECT_EQ(LigneStockee(pain)[LL::FlagFidelite.offset], 1);
  EXPECT_DOUBLE_EQ(D(LigneStockee(pain), LL::TauxRemise.offset), 100);
}

}  // namespace TouchesVenteTest
