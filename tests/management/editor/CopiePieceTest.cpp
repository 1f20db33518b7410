// The copy of documents from the sales and purchase lists: its dialogs
// (what they offer for one document or several, the kept options, the
// checks of OK) and the copy they drive (the changed customer and number,
// the date and options of several documents, a credit note, text lines,
// depots), its refusals leaving nothing, and the commands' rules.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "business/catalogue/CDepot.h"
#include "business/documents/CLigne.h"
#include "data/CLock.h"
#include "business/parties/CFourn.h"
#include "dict/Client.h"
#include "dict/Fourn.h"
#include "dict/Depot.h"
#include "dict/Societe.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/orvasse/controls/EEditCombo.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "management/editor/CCopiePieceDlg.h"
#include "tests/management/editor/ListePiecesFixture.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/CDateEdit.h"
#include "ui/controls/GControls.h"
#include "ui/controls/GEditCombo.h"

namespace copie_piece_test {

namespace {

uint8_t* R(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }
std::string Txt(const uint8_t* r, int offset) { return reinterpret_cast<const char*>(r + offset); }

// A document as stored: its identity, party, date, depot and lines.
struct Stockee {
  std::string prefixe;
  int32_t numero = 0;
  std::string client, depot;
  EDate date;
  struct Ligne {
    uint8_t type;
    std::string code, depot;
    double quantite;
  };
  std::vector<Ligne> lignes;
};

class CopiePieceTest : public ListePiecesFixture {
 protected:
  void SetUp() override {
    ListePiecesFixture::SetUp();
    CClient clients;
    ASSERT_GE(PartiesDossier::AddClient(clients, "C2"), 0);
  }

  // A document of C1 (depot "1") with an article line "A" of `quantite`
  // and a text line.
  static long Piece(uint8_t type, const char* prefix, int32_t numero, double quantite = 2,
                    const std::function<void(uint8_t*)>& edit = {}) {
    const long pos = AddPiece(type, prefix, numero, "C1", [&](uint8_t* r) {
      RecordPutText(r, CPiece::kCodeDepot, CPiece::kTailleCodeDepot, "1");
      if (edit) edit(r);
    });
    if (pos < 0) return pos;
    CPiece p;
    p.RePos(pos);
    p.SetKeyRangeLignes();
    CLigne& l = *p.GetLignes();
    for (const uint8_t kind : {CLigne::kLigneArticle, CLigne::kLigneTexte}) {
      l.InitBuffer();
      std::memcpy(R(l), p.GetBuffer(), CPiece::kTailleIdentite);
      l.NouveauGroupe();
      R(l)[CLigne::kTypeLigne] = kind;
      if (kind == CLigne::kLigneArticle) {
        RecordPutText(R(l), CLigne::kCodeArticle, CLigne::kTailleCodeArticle, "A");
        RecordPutText(R(l), CLigne::kCodeDepot, CLigne::kTailleCodeDepot, "1");
        RecordPut<double>(R(l), CLigne::kQuantite, quantite);
      }
      RecordPutText(R(l), CLigne::kDesignation, CLigne::kTailleDesignation, kind == CLigne::kLigneTexte ? "Note" : "A");
      if (l.Insert() < 0) return -1;
    }
    return pos;
  }
  static long Position(uint8_t type, const char* prefix, int32_t numero) {
    CPiece p;
    p.SetReadLinks(false);
    return p.GetPiece(type, prefix, numero) >= 0 ? p.GetCurrent() : -1;
  }
  // The documents of `type` in key order.
  static std::vector<Stockee> Stockees(uint8_t type) {
    std::vector<Stockee> pieces;
    CPiece p;
    p.SetReadLinks(false);
    const uint8_t cle[1] = {type};
    p.SetKeyRange(0, cle, 1, cle, 1);
    std::vector<long> positions;
    for (long pos = p.GetFirst(0); pos >= 0; pos = p.GetNext()) positions.push_back(pos);
    for (const long pos : positions) {
      p.RePos(pos);
      Stockee s{Txt(R(p), CPiece::kPrefixePiece), RecordGet<int32_t>(R(p), CPiece::kNumeroPiece),
                Txt(R(p), CPiece::kCodeTiers), Txt(R(p), CPiece::kCodeDepot),
                RecordGet<EDate>(R(p), CPiece::kDatePiece), {}};
      p.SetKeyRangeLignes();
      CLigne& l = *p.GetLignes();
      for (long q = l.GetFirst(CLigne::kCleLigne); q >= 0; q = l.GetNext())
        s.lignes.push_back({R(l)[CLigne::kTypeLigne], Txt(R(l), CLigne::kCodeArticle), Txt(R(l), CLigne::kCodeDepot),
                            RecordGet<double>(R(l), CLigne::kQuantite)});
      pieces.push_back(s);
    }
    return pieces;
  }
  // Every line of the dossier's documents of `type`, with a header or not.
  static int Lignes(uint8_t type) {
    CLigne l;
    const uint8_t cle[1] = {type};
    l.SetKeyRange(CLigne::kCleLigne, cle, 1, cle, 1);
    int n = 0;
    for (long p = l.GetFirst(CLigne::kCleLigne); p >= 0; p = l.GetNext()) ++n;
    return n;
  }
  // The document's logical lock is held.
  static bool Tenue(long position) {
    CPiece pieces;
    if (pieces.RePos(position) < 0) return false;
    CLock locks;
    return locks.FindLock(pieces.GetBuffer()) >= 0;
  }
  // A copy failure was told, naming the document.
  bool EchecDit(const char* titre) {
    Chaine texte;
    texte.Format(Texte(62402).GetString(), titre);
    for (const ERecordedMessage& m : Messages())
      if (m.instruction == texte || (m.instruction.IsEmpty() && m.content == texte)) return true;
    return false;
  }
  void NumerotationManuelle(bool ventes, bool achats) {
    dossier.SocieteRecord()[dict::Societe::LivraisonBonsEtCommandes.offset] = ventes;
    dossier.SocieteRecord()[dict::Societe::FacturesEtReceptionBons.offset] = achats;
    ASSERT_GE(dossier.Societe().Update(dossier.Societe().GetCurrent()), 0);
  }
  void DepotClient(const char* client, const char* depot) {
    CClient clients;
    char cle[CClient::kCodeSize] = {};
    std::strcpy(cle, client);
    ASSERT_GE(clients.GetEqual(0, cle, sizeof cle), 0);
    RecordPutText(R(clients), dict::Client::CodeDepot.offset, dict::Client::CodeDepot.width, depot);
    ASSERT_GE(clients.Update(clients.GetCurrent()), 0);
  }
  // The main depot "1" and another one.
  void DeuxDepots() {
    ASSERT_GE(dossier.AddDepot("2", "Annexe"), 0);
    CDepot depots;
    depots.ChargerCache();
  }
  // The next number the company would give `type`.
  int32_t Suivant(uint8_t type) {
    SNoPiece suivant;
    EXPECT_TRUE(dossier.Societe().GetNumeroPiece(nullptr, type, &suivant, false, false));
    return suivant.numero;
  }
  static EDate Jour(int offset) {
    EDate d;
    d.Today();
    return d + offset;
  }
  // Copies the rows showing `numbers` into `type`, dated today, as the
  // copy dialog chose it after `choix`.
  static void Copier(COuvrirPiecesView* view, const std::vector<int32_t>& numbers, uint8_t type,
                     const std::function<void(CListePiecesServices::Copie&)>& choix = {}) {
    Select(view, numbers);
    CListePiecesServices::Copie copie;
    copie.type = type;
    copie.date = Jour(0);
    if (choix) choix(copie);
    view->CopierSelection(copie);
  }
};

// --- the dialogs ---------------------------------------------------------------------

TEST_F(CopiePieceTest, OneDocumentShowsItsPartyAndNumberSeveralOnlyTheDate) {
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 3), 0);
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 4), 0);
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 5), 0);
  ASSERT_GE(Piece(TypePiece::kFacture, "FA", 1), 0);
  ASSERT_GE(AddPiece(TypePiece::kFactureFournisseur, "FF", 1), 0);
  NumerotationManuelle(true, true);
  {
    const std::vector<long> selection{Position(TypePiece::kDevis, "DV", 3)};
    CCopiePieceDlg dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Copie Devis"));
    EXPECT_EQ(dlg.GetPiece()->text(), QStringLiteral("Devis N° DV  3"));
    EXPECT_FALSE(dlg.GetTiers()->isHidden());
    EXPECT_EQ(dlg.GetTiers()->text(), QStringLiteral("C1"));
    EXPECT_FALSE(dlg.GetNumero()->isHidden());
    EXPECT_EQ(dlg.GetNumeroValue().numero, Suivant(TypePiece::kDevis));
    EXPECT_EQ(dlg.GetProchain()->toolTip(), QStringLiteral("Prochain N° de pièce"));
    EXPECT_TRUE(dlg.GetDate()->GetDate() == Jour(0));
  }
  {
    // An invoice never takes a typed number.
    const std::vector<long> selection{Position(TypePiece::kFacture, "FA", 1)};
    CCopiePieceDlg dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Copie Facture"));
    EXPECT_TRUE(dlg.GetNumero()->isHidden());
    EXPECT_TRUE(dlg.GetProchain()->isHidden());
  }
  {
    // A supplier invoice does, with the purchase setting.
    const std::vector<long> selection{Position(TypePiece::kFactureFournisseur, "FF", 1)};
    CCopiePieceFrnDlg dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_FALSE(dlg.GetNumero()->isHidden());
    EXPECT_EQ(dlg.GetLibelleTiers()->text(), QStringLiteral("&Fournisseur :"));
  }
  {
    const std::vector<long> selection{Position(TypePiece::kDevis, "DV", 3), Position(TypePiece::kDevis, "DV", 4),
                                      Position(TypePiece::kDevis, "DV", 5)};
    CCopiePieceDlg dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Copie sélective"));
    EXPECT_EQ(dlg.GetLibelle()->text(), QStringLiteral("Copie des pièces sélectionnées..."));
    EXPECT_TRUE(dlg.GetTiers()->isHidden());
    EXPECT_TRUE(dlg.GetLibelleTiers()->isHidden());
    EXPECT_TRUE(dlg.GetNumero()->isHidden());
    EXPECT_TRUE(dlg.GetPiece()->isHidden());
  }
  {
    // A document gone: only Cancel.
    const std::vector<long> selection{987654};
    CCopiePieceDlg dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_FALSE(dlg.findChild<QPushButton*>(QStringLiteral("ctl1"))->isEnabled());
  }
}

TEST_F(CopiePieceTest, ThePartysListOpensOnTheCombosRequest) {
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 1), 0);
  const std::vector<long> selection{Position(TypePiece::kDevis, "DV", 1)};
  CCopiePieceDlg dlg;
  dlg.m_selection = &selection;
  dlg.show();
  bool liste = false;
  OnNextModal([&](QWidget* modal) {
    liste = dynamic_cast<CBrowseDlgTralon*>(modal) != nullptr;
    if (auto* dialogue = dynamic_cast<QDialog*>(modal)) dialogue->reject();
  });
  EXPECT_EQ(SendWindowMessage(&dlg, EEditCombo::WM_OPEN_LISTE, 0, reinterpret_cast<intptr_t>(dlg.GetTiers())), -1);
  EXPECT_TRUE(liste);
}

TEST_F(CopiePieceTest, TransformBoxFollowsTheKindAndTheSignOfTheTotal) {
  struct Cas {
    uint8_t type;
    double total;
    const char* texte;  // null: hidden
  };
  const Cas cas[] = {
      {TypePiece::kFacture, -5, "&Transformer en Facture"},
      {TypePiece::kFacture, 0, "&Transformer en Avoir"},
      {TypePiece::kFactureFournisseur, -5, "&Transformer en Facture Fournisseur"},
      {TypePiece::kFactureFournisseur, 12, "&Transformer en Avoir Fournisseur"},
      {TypePiece::kDevis, -5, nullptr},
      {TypePiece::kBonReception, 0, nullptr},
  };
  int32_t numero = 0;
  for (const Cas& c : cas) {
    const long pos = AddPiece(c.type, "X", ++numero, "C1",
                              [&](uint8_t* r) { RecordPut<double>(r, CPiece::kTotalHTBrut, c.total); });
    ASSERT_GE(pos, 0);
    const std::vector<long> selection{pos};
    CCopiePieceDlg dlg(TypePiece::IsAchat(c.type), nullptr);
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_EQ(!dlg.GetTransformerBox()->isHidden(), c.texte != nullptr) << numero;
    if (c.texte) {
      EXPECT_EQ(dlg.GetTransformerBox()->text(), ToQString(Chaine(c.texte))) << numero;
      EXPECT_FALSE(dlg.GetTransformer());
      dlg.GetTransformerBox()->click();
      EXPECT_TRUE(dlg.GetTransformer());
    }
  }
}

TEST_F(CopiePieceTest, OptionsAreKeptWhateverTheEndAndTheDepotOnlyWithTwoDepots) {
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 1), 0);
  ASSERT_GE(Piece(TypePiece::kFactureAcompte, "AC", 1), 0);
  const std::vector<long> selection{Position(TypePiece::kDevis, "DV", 1)};
  ERegKey key("Transfert Pièces Vente");
  key["Dépôt Tiers"].Set(1u);
  {
    // One depot: no depot box, the kept choice neither used nor written.
    CCopiePieceDlg dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_FALSE(dlg.GetTextes()->isChecked());
    EXPECT_TRUE(dlg.GetDepot()->isHidden());
    EXPECT_FALSE(dlg.GetDepotTiers());
    dlg.GetTextes()->click();
    EXPECT_TRUE(dlg.GetCopierTextes());
    dlg.reject();
  }
  EXPECT_EQ(key["Copier Textes"].Get(9u), 1u);
  EXPECT_EQ(key["Dépôt Tiers"].Get(9u), 1u);
  DeuxDepots();
  {
    CCopiePieceDlg dlg;
    dlg.m_selection = &selection;
    dlg.show();
    EXPECT_TRUE(dlg.GetTextes()->isChecked());
    ASSERT_FALSE(dlg.GetDepot()->isHidden());
    EXPECT_TRUE(dlg.GetDepot()->isChecked());
    EXPECT_TRUE(dlg.GetDepotTiers());
    dlg.GetDepot()->click();
    dlg.GetTextes()->click();
    dlg.reject();
  }
  EXPECT_EQ(key["Copier Textes"].Get(9u), 0u);
  EXPECT_EQ(key["Dépôt Tiers"].Get(9u), 0u);
  // A down-payment invoice has no text lines to offer; purchases keep
  // their options apart.
  const std::vector<long> acompte{Position(TypePiece::kFactureAcompte, "AC", 1)};
  CCopiePieceDlg dlg;
  dlg.m_selection = &acompte;
  dlg.show();
  EXPECT_TRUE(dlg.GetTextes()->isHidden());
  ERegKey("Transfert Pièces Achat")["Copier Textes"].Set(1u);
  CCopiePieceFrnDlg achat;
  EXPECT_TRUE(achat.GetCopierTextes());
}

TEST_F(CopiePieceTest, OKAsksBeforeADateUnderTheInventoryAndWhenTheTypedNumberIsTaken) {
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 1), 0);
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 7), 0);
  NumerotationManuelle(true, false);
  {
    CDepot depots;
    char cle[CDepot::kCodeSize] = "1";
    ASSERT_GE(depots.GetEqual(0, cle, sizeof cle), 0);
    RecordPut<EDate>(R(depots), CDepot::kDateDernierInventaire, Jour(10));
    ASSERT_GE(depots.Update(depots.GetCurrent()), 0);
    depots.ChargerCache();
  }
  const std::vector<long> selection{Position(TypePiece::kDevis, "DV", 1)};
  CCopiePieceDlg dlg;
  dlg.m_selection = &selection;
  dlg.show();
  // Today comes after the inventory: the proposed date is the inventory's.
  EXPECT_TRUE(dlg.GetDate()->GetDate() == Jour(10));
  dlg.OnProchain();
  EXPECT_EQ(std::string(dlg.GetNumeroValue().prefixe), "DV");
  EXPECT_EQ(dlg.GetNumeroValue().numero, 8);
  dlg.GetDate()->SetDate(Jour(2));
  dossier.Messages().QueueAnswer(EAppServices::kIdOk);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  dlg.accept();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_TRUE(Shown(5654));

  // A number in use: No keeps the dialog, Yes takes the next free one.
  std::strcpy(dlg.GetNumeroValue().prefixe, "DV");
  dlg.GetNumeroValue().numero = 7;
  dossier.Messages().Clear();
  dossier.Messages().QueueAnswer(EAppServices::kIdOk);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdNo);
  dlg.accept();
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE((Messages().back().instruction + Messages().back().content).Find("Devis N° DV  7 existe déjà"), -1);
  dossier.Messages().QueueAnswer(EAppServices::kIdOk);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dossier.Messages().QueueAnswer(EAppServices::kIdYes);
  dlg.accept();
  ASSERT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(dlg.IsNumeroChoisi());
  const int32_t pris = RecordGet<int32_t>(dlg.Entete(), CPiece::kNumeroPiece);
  EXPECT_NE(pris, 7);
  EXPECT_NE(pris, 1);
  EXPECT_TRUE(RecordGet<EDate>(dlg.Entete(), CPiece::kDatePiece) == Jour(2));
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

// --- the copy ---------------------------------------------------------------------------

TEST_F(CopiePieceTest, OneDocumentTakesTheChangedCustomerAndTheTypedNumber) {
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 1), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  Copier(view, {1}, TypePiece::kDevis, [](CListePiecesServices::Copie& copie) {
    copie.date = Jour(3);
    copie.client = "C2";
    copie.numeroChoisi = true;
    std::strcpy(copie.numero.prefixe, "DV");
    copie.numero.numero = 50;
    copie.lignesTexte = true;
  });
  const std::vector<Stockee> devis = Stockees(TypePiece::kDevis);
  ASSERT_EQ(devis.size(), 2u);
  EXPECT_EQ(devis[0].client, "C1");
  EXPECT_EQ(devis[1].numero, 50);
  EXPECT_EQ(devis[1].prefixe, "DV");
  EXPECT_EQ(devis[1].client, "C2");
  EXPECT_TRUE(devis[1].date == Jour(3));
  ASSERT_EQ(devis[1].lignes.size(), 2u);
  EXPECT_EQ(devis[1].lignes[0].code, "A");
  EXPECT_EQ(devis[1].lignes[0].quantite, 2);
  EXPECT_EQ(Numbers(view), (std::vector<int32_t>{1, 50}));
  EXPECT_FALSE(Tenue(Position(TypePiece::kDevis, "DV", 1)));
  EXPECT_FALSE(dossier.App().IsInTransaction());
}

TEST_F(CopiePieceTest, SeveralDocumentsTakeTheDateAndTheTextOption) {
  for (const bool textes : {true, false}) {
    SCOPED_TRACE(textes);
    ASSERT_GE(Piece(TypePiece::kCommandeClient, "CC", 1), 0);
    ASSERT_GE(Piece(TypePiece::kCommandeClient, "CC", 2, 5), 0);
    COuvrirPiecesView* view = Open(TypePiece::kCommandeClient);
    const int32_t suivant = Suivant(TypePiece::kCommandeClient);
    Copier(view, {1, 2}, TypePiece::kCommandeClient, [&](CListePiecesServices::Copie& copie) {
      copie.date = Jour(1);
      copie.client = "C2";  // one document's only
      copie.lignesTexte = textes;
    });
    const std::vector<Stockee> commandes = Stockees(TypePiece::kCommandeClient);
    ASSERT_EQ(commandes.size(), 4u);
    std::vector<double> quantites;
    for (size_t i = 2; i < 4; ++i) {
      EXPECT_EQ(commandes[i].client, "C1");
      EXPECT_TRUE(commandes[i].date == Jour(1));
      EXPECT_GE(commandes[i].numero, suivant);
      ASSERT_EQ(commandes[i].lignes.size(), textes ? 2u : 1u);
      EXPECT_EQ(commandes[i].lignes[0].type, CLigne::kLigneArticle);
      quantites.push_back(commandes[i].lignes[0].quantite);
      if (textes) {
        EXPECT_EQ(commandes[i].lignes[1].type, CLigne::kLigneTexte);
      }
    }
    EXPECT_EQ(quantites, (std::vector<double>{2, 5}));
    frame.reset();
    CPiece p;
    for (const Stockee& s : commandes)
      if (p.GetPiece(TypePiece::kCommandeClient, s.prefixe.c_str(), s.numero) >= 0) {
        p.SetCascade(true);
        ASSERT_TRUE(p.DeleteOne(p.GetCurrent()));
      }
  }
}

TEST_F(CopiePieceTest, AnInvoiceCopiedAsACreditNoteTakesTheOppositeQuantities) {
  ASSERT_GE(Piece(TypePiece::kFacture, "FA", 1, 3), 0);
  COuvrirPiecesView* view = Open(TypePiece::kFacture);
  Copier(view, {1}, TypePiece::kFacture, [](CListePiecesServices::Copie& copie) { copie.inverser = true; });
  const std::vector<Stockee> factures = Stockees(TypePiece::kFacture);
  ASSERT_EQ(factures.size(), 2u);
  ASSERT_FALSE(factures[1].lignes.empty());
  EXPECT_EQ(factures[0].lignes[0].quantite, 3);
  EXPECT_EQ(factures[1].lignes[0].quantite, -3);
}

TEST_F(CopiePieceTest, DepotOptionTakesTheCustomersDepotElseTheMainOne) {
  DeuxDepots();
  DepotClient("C2", "2");
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 1, 2, [](uint8_t* r) {
              RecordPutText(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "C2");
              RecordPutText(r, CPiece::kCodeDepot, CPiece::kTailleCodeDepot, "1");
            }),
            0);
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 2), 0);
  RecordPutText(dossier.SocieteRecord(), CSociete::kDepotDefaut, CPiece::kTailleCodeDepot, "1");
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  struct Cas {
    bool option;
    int32_t source;
    const char* depot;
  };
  for (const Cas& c : {Cas{true, 1, "2"}, Cas{true, 2, "1"}, Cas{false, 1, "1"}}) {
    Copier(view, {c.source}, TypePiece::kDevis,
           [&](CListePiecesServices::Copie& copie) { copie.depotTiers = c.option; });
    const Stockee copiee = Stockees(TypePiece::kDevis).back();
    EXPECT_EQ(copiee.depot, c.depot) << c.source << c.option;
    ASSERT_FALSE(copiee.lignes.empty());
    EXPECT_EQ(copiee.lignes[0].depot, c.depot) << c.source << c.option;
  }
}

TEST_F(CopiePieceTest, ACopyThatFailsSaysSoAndLeavesNothing) {
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 1), 0);
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 2), 0);
  {
    CClient clients;
    ASSERT_GE(PartiesDossier::AddClient(clients, "BLOQ"), 0);
    R(clients)[dict::Client::CompteBloque.offset] = 1;
    ASSERT_GE(clients.Update(clients.GetCurrent()), 0);
  }
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  struct Cas {
    const char* nom;
    std::vector<int32_t> selection;
    const char* client;
    int32_t numero;     // typed, 0: the counter's
    bool sauvegarde;    // the save of the party's figures goes through
    unsigned message;
  };
  const Cas cas[] = {
      {"typed number taken meanwhile", {1}, "C1", 2, true, 62402},
      {"unknown customer", {1}, "ZZ", 0, true, 62402},
      {"the save refused", {1}, "C1", 0, false, 62402},
      {"the save refused on the second of two", {1, 2}, "", 0, false, 62402},
      {"a customer that cannot be invoiced", {1}, "BLOQ", 0, true, 5844},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    dossier.Messages().Clear();
    const int32_t suivant = Suivant(TypePiece::kDevis);
    const int lignes = Lignes(TypePiece::kDevis);
    const size_t avant = Stockees(TypePiece::kDevis).size();
    int sauvegardes = 0;
    PartyEffects::SetMajCumulsClient([&](uint8_t*, bool, double, bool) {
      // A refused save refuses the last of the selection only.
      return c.sauvegarde || ++sauvegardes < static_cast<int>(c.selection.size());
    });
    Copier(view, c.selection, TypePiece::kDevis, [&](CListePiecesServices::Copie& copie) {
      copie.client = c.client;
      copie.numeroChoisi = c.numero != 0;
      std::strcpy(copie.numero.prefixe, "DV");
      copie.numero.numero = c.numero;
    });
    const bool echec = EchecDit(c.selection.size() == 1 ? "Devis N° DV  1" : "Devis N° DV  2");
    EXPECT_EQ(echec, c.message == 62402);
    if (c.message != 62402) {
      ASSERT_FALSE(Messages().empty());
      EXPECT_NE((Messages().front().instruction + Messages().front().content).Find(c.client), -1)
          << "the customer's own message";
    }
    const size_t copiees = c.selection.size() - 1;
    EXPECT_EQ(Stockees(TypePiece::kDevis).size(), avant + copiees);
    EXPECT_EQ(Lignes(TypePiece::kDevis), lignes + 2 * static_cast<int>(copiees));
    if (copiees == 0) {
      EXPECT_EQ(Suivant(TypePiece::kDevis), suivant) << "no number used up";
    }
    EXPECT_FALSE(Tenue(Position(TypePiece::kDevis, "DV", 1)));
    EXPECT_FALSE(Tenue(Position(TypePiece::kDevis, "DV", 2)));
    EXPECT_FALSE(dossier.App().IsInTransaction());
  }
}

TEST_F(CopiePieceTest, APurchaseDocumentTakesItsNewSupplierUnlessItsAddressIsIncomplete) {
  PartyEffects::SetMajCumulsFournisseur([](uint8_t*, bool, double, bool) { return true; });
  for (const char* code : {"F1", "F2", "F3"}) {
    CFourn fournisseurs;
    fournisseurs.InitBuffer();
    RecordPutText(R(fournisseurs), CFourn::kCode, CFourn::kTailleCode, code);
    R(fournisseurs)[dict::Fourn::AdrCommandeIncomplete.offset] = std::strcmp(code, "F3") == 0;
    ASSERT_GE(fournisseurs.Insert(), 0);
  }
  ASSERT_GE(Piece(TypePiece::kCommandeFournisseur, "CF", 1, 4,
                  [](uint8_t* r) { RecordPutText(r, CPiece::kCodeTiers, CPiece::kTailleCodeTiers, "F1"); }),
            0);
  COuvrirPiecesView* view = Open(TypePiece::kCommandeFournisseur);
  for (const char* fournisseur : {"F3", "F2"}) {
    SCOPED_TRACE(fournisseur);
    dossier.Messages().Clear();
    Copier(view, {1}, TypePiece::kCommandeFournisseur,
           [&](CListePiecesServices::Copie& copie) { copie.client = fournisseur; });
    const std::vector<Stockee> commandes = Stockees(TypePiece::kCommandeFournisseur);
    if (std::strcmp(fournisseur, "F3") == 0) {
      EXPECT_EQ(commandes.size(), 1u);
      ASSERT_FALSE(Messages().empty());
      EXPECT_NE((Messages().front().instruction + Messages().front().content).Find("F3"), -1);
      EXPECT_FALSE(Tenue(Position(TypePiece::kCommandeFournisseur, "CF", 1)));
    } else {
      ASSERT_EQ(commandes.size(), 2u);
      EXPECT_EQ(commandes[1].client, "F2");
      ASSERT_FALSE(commandes[1].lignes.empty());
      EXPECT_EQ(commandes[1].lignes[0].quantite, 4);
    }
  }
}

// --- the commands --------------------------------------------------------------------------

TEST_F(CopiePieceTest, CommandsFollowTheTabTheRightAndTheDialog) {
  for (uint8_t type : {TypePiece::kFactureAcompte, TypePiece::kDevis, TypePiece::kTicketCaisse})
    ASSERT_GE(AddPiece(type, "", 1), 0);
  COuvrirPiecesView* view = Open(TypePiece::kFactureAcompte);
  for (uint8_t type : {TypePiece::kFactureAcompte, TypePiece::kTicketCaisse, TypePiece::kDevis}) {
    view->SelectType(type);
    ASSERT_FALSE(Numbers(view).empty());
    const bool offert = type == TypePiece::kDevis;
    EXPECT_EQ(view->IsCommandEnabled(COuvrirPiecesView::ID_COPIER2), offert) << int(type);
    EXPECT_EQ(view->IsCommandEnabled(COuvrirPiecesView::ID_COPIER3), offert) << int(type);
    EXPECT_TRUE(view->IsCommandEnabled(COuvrirPiecesView::ID_COPIER)) << int(type);
  }
  EXPECT_FALSE(view->IsCommandEnabled(COuvrirPiecesView::ID_COPIER2, true));
  std::vector<size_t> demandes;
  CListePiecesServices::Get().copie = [&](const std::vector<long>& selection, CListePiecesServices::Copie&,
                                          QWidget*) {
    demandes.push_back(selection.size());
    return false;
  };
  Select(view, {1});
  // Without the right to create quotes: 5805 and no dialog.
  EWistral::SetCurrentUser("U1", {112});
  EXPECT_TRUE(view->OnCommand(COuvrirPiecesView::ID_COPIER2));
  EXPECT_TRUE(Shown(5805));
  EXPECT_TRUE(demandes.empty());
  EWistral::SetCurrentUser("U2", {106});
  EXPECT_TRUE(view->OnCommand(COuvrirPiecesView::ID_COPIER2));
  EXPECT_EQ(demandes, std::vector<size_t>{1});
  EXPECT_EQ(Numbers(view).size(), 1u) << "a cancelled dialog copies nothing";
  frame.reset();

  // The purchase list copies through its own dialog and rights.
  ASSERT_GE(AddPiece(TypePiece::kCommandeFournisseur, "CF", 1), 0);
  COuvrirPiecesView* achats = Open(TypePiece::kCommandeFournisseur);
  EXPECT_TRUE(achats->IsCommandEnabled(COuvrirPiecesView::ID_COPIER));
  EXPECT_TRUE(achats->IsCommandEnabled(COuvrirPiecesView::ID_COPIER3));
  Select(achats, {1});
  EWistral::SetCurrentUser("U3", {106});
  dossier.Messages().Clear();
  EXPECT_TRUE(achats->OnCommand(COuvrirPiecesView::ID_COPIER));
  EXPECT_TRUE(Shown(5805));
  EXPECT_EQ(demandes.size(), 1u);
}

TEST_F(CopiePieceTest, TheDialogOfTheCommandGivesTheCopyItsCustomer) {
  ASSERT_GE(Piece(TypePiece::kDevis, "DV", 1), 0);
  COuvrirPiecesView* view = Open(TypePiece::kDevis);
  Select(view, {1});
  bool vu = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<CCopiePieceDlg*>(QApplication::activeModalWidget());
    if (!dlg) return;
    vu = true;
    dlg->GetTiers()->setText(QStringLiteral("C2"));
    dlg->accept();
  });
  ASSERT_TRUE(view->OnCommand(COuvrirPiecesView::ID_COPIER2));
  EXPECT_TRUE(vu);
  const std::vector<Stockee> devis = Stockees(TypePiece::kDevis);
  ASSERT_EQ(devis.size(), 2u);
  EXPECT_EQ(devis[1].client, "C2");
  EXPECT_EQ(devis[1].lignes.size(), 1u) << "text lines not copied by default";
  EXPECT_EQ(Numbers(view).size(), 2u);
}

}  // namespace

}  // namespace copie_piece_test
