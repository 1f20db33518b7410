#include "management/editor/CFactureView.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/CLockDossier.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/catalogue/RecordBytes.h"
#include "business/company/CDevises.h"
#include "business/documents/CLigne.h"
#include "business/documents/CLigneComp.h"
#include "business/documents/CPiece.h"
#include "business/documents/LignesArticle.h"
#include "business/documents/TypePiece.h"
#include "data/EAppServices.h"
#include "data/Rounding.h"
#include "dict/Ligne.h"
#include "dict/Piece.h"
#include "framework/orvasse/EDate.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/palvik/ERegKey.h"
#include "framework/wistral/EWistral.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/editor/CComposantsForfaitDlg.h"
#include "management/editor/CFactureDoc.h"
#include "management/editor/CSelectArtLies.h"
#include "management/editor/CSelectionAchatPieceGeneriqueDlg.h"
#include "management/editor/FactureDocOutils.h"
#include "ui/grid/EGridPropSheet.h"
#include "ui/layout/GGridWnd.h"
#include "ui/views/CFichiersView.h"

namespace {

constexpr unsigned kSousTotal = 4659, kDroitRefuseFactureView = 5805;
constexpr int kDroitFicheArticle = 50;
// The quantity of a package is compared with this tolerance.
constexpr double kTolerance = 0.005;

// Default columns, before and after the price columns of the basis: code,
// designation, quantity, number of pieces and quantity per piece (the
// second designation has no field in the line record).
constexpr uint32_t kColonnesDebut[] = {dict::Ligne::CodeArticle.id, dict::Ligne::Designation.id,
                                       dict::Ligne::Quantite.id, dict::Ligne::QteSaisie.id,
                                       dict::Ligne::Coefficient.id};
constexpr uint32_t kColonnesTTC[] = {dict::Ligne::PxUnitTTC.id, dict::Ligne::TauxRemise.id, dict::Ligne::PxNetTTC.id,
                                     dict::Ligne::MontantTTC.id};
constexpr uint32_t kColonnesHT[] = {dict::Ligne::PxUnitHT.id, dict::Ligne::TauxRemise.id, dict::Ligne::PxNetHT.id,
                                    dict::Ligne::MontantHT.id};
constexpr uint32_t kColonneTVA = dict::Ligne::CodeTVA.id, kColonneTVAAutoLiquidation = dict::Ligne::CodeTVAOrigine.id;

CLigne::Place PlaceDe(const std::vector<uint8_t>& record) {
  return {RecordGet<int32_t>(record.data(), CLigne::kGroupe), RecordGet<double>(record.data(), CLigne::kPosition)};
}

}  // namespace

CFactureView::CFactureView(CFactureDoc* document, QWidget* parent)
    : QWidget(parent), CFacturePage(document), m_grille(std::make_unique<EGrid>()) {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  const ERegKey proprietes("Line Property");
  m_msg.SetDesignationModifiable(!(proprietes["Rights"].Get(0u) != 0 && proprietes["Modify Description"].Get(0u) == 0));

  auto* principal = new QVBoxLayout(this);
  auto* entete = new QHBoxLayout;
  principal->addLayout(entete);
  m_date = new QLabel(this);
  entete->addWidget(new QLabel(ToQString("Date"), this));
  entete->addWidget(m_date);
  m_tiers = new QPushButton(this);
  m_tiers->setObjectName(QStringLiteral("ctl%1").arg(IDC_TIERS));
  m_tiers->setToolTip(ToQString("Consulter la fiche client"));
  connect(m_tiers, &QPushButton::clicked, this, [this] {
    GetDocument()->OnCommande(IsVente() ? CFactureDoc::ID_FICHE_CLIENT : CFactureDoc::ID_FICHE_FOURNISSEUR, this);
  });
  entete->addWidget(new QLabel(ToQString("Tiers "), this));
  entete->addWidget(m_tiers, 1);
  m_depot = new QComboBox(this);
  m_depot->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEPOT));
  m_depot->hide();
  entete->addWidget(m_depot);
  m_ttc = new QCheckBox(ToQString("&TTC"), this);
  m_ttc->setObjectName(QStringLiteral("ctl%1").arg(IDC_TTC));
  connect(m_ttc, &QCheckBox::clicked, this, [this](bool on) {
    GetDocument()->SaveGridEdits();
    Entete()[CPiece::kSaisieTTC] = on;
    GetDocument()->OnEnteteModified(CFactureDoc::IDC_TTC);
  });
  entete->addWidget(m_ttc);
  m_devise = new QComboBox(this);
  m_devise->setObjectName(QStringLiteral("ctl%1").arg(IDC_DEVISE));
  entete->addWidget(m_devise);
  connect(m_devise, qOverload<int>(&QComboBox::activated), this, [this](int) { ChangerDevise(); });
  connect(m_depot, qOverload<int>(&QComboBox::activated), this, [this](int index) { ChangerDepot(index); });

  auto* milieu = new QHBoxLayout;
  principal->addLayout(milieu, 1);
  m_fenetre = new GGridWnd(this);
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  milieu->addWidget(m_fenetre, 1);
  auto* colonne = new QVBoxLayout;
  milieu->addLayout(colonne);
  const struct {
    int id;
    const char* tip;
  } boutons[] = {{IDC_AJOUTER, "Ajouter"},
                 {IDC_SUPPRIMER, "Supprimer"},
                 {IDC_MONTER, "Monter"},
                 {IDC_DESCENDRE, "Descendre"},
                 {IDC_SOUS_TOTAL, "Générer une ligne sous-total..."},
                 {IDC_TEXTE, "Saisie d'une ligne texte..."},
                 {IDC_FICHE_ARTICLE, "Consulter la fiche article"},
                 {IDC_COMPOSE, "Détail de l'article composé"}};
  for (const auto& b : boutons) {
    auto* bouton = new QPushButton(this);
    bouton->setObjectName(QStringLiteral("ctl%1").arg(b.id));
    bouton->setToolTip(ToQString(b.tip));
    bouton->setText(ToQString(b.tip));
    colonne->addWidget(bouton);
    m_boutons.push_back(bouton);
    const int id = b.id;
    connect(bouton, &QPushButton::clicked, this, [this, id] {
      switch (id) {
        case IDC_AJOUTER:
          m_grille->SaveCurrent();
          m_msg.SetGenreSuivant(CLigne::kLigneArticle);
          m_grille->OnInsert();
          break;
        case IDC_SUPPRIMER: OnCommande(5651); break;
        case IDC_MONTER: DeplacerLigne(true); break;
        case IDC_DESCENDRE: DeplacerLigne(false); break;
        case IDC_SOUS_TOTAL: OnCommande(6203); break;
        case IDC_TEXTE: OnCommande(5618); break;
        case IDC_FICHE_ARTICLE: OnCommande(5619); break;
        case IDC_COMPOSE: OnCommande(6309); break;
        default: break;
      }
      m_fenetre->setFocus();
    });
  }
  m_boutons.back()->setVisible(IsVente());
  auto* grossiste = new QCheckBox(ToQString("Mode grossiste"), this);
  grossiste->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROSSISTE));
  grossiste->setVisible(IsVente());
  const ERegKey reglages("Settings");
  m_grossiste = IsVente() && reglages["ArbreModeGrossiste"].Get(0u) == 1;
  grossiste->setChecked(m_grossiste);
  const auto tipGrossiste = [grossiste](bool on) {
    grossiste->setToolTip(ToQString(on ? "Désactiver le mode grossiste" : "Activer le mode grossiste"));
  };
  tipGrossiste(m_grossiste);
  connect(grossiste, &QCheckBox::toggled, this, [this, tipGrossiste](bool on) {
    m_grossiste = on;
    ERegKey("Settings")["ArbreModeGrossiste"].Set(on ? 1u : 0u);
    tipGrossiste(on);
  });
  colonne->addWidget(grossiste);
  colonne->addStretch(1);

  auto* bas = new QHBoxLayout;
  principal->addLayout(bas);
  bas->addStretch(1);
  const char* titres[3] = {"Total HT :", "Total Taxes :", "Total TTC :"};
  for (int i = 0; i < 3; ++i) {
    bas->addWidget(new QLabel(ToQString(titres[i]), this));
    m_totaux[i] = new QLabel(this);
    bas->addWidget(m_totaux[i]);
  }

  // The lines of the working copy, in the grid.
  CPiece& copie = document->GetCopie();
  if (!Entete()[CPiece::kTypePiece]) Entete()[CPiece::kTypePiece] = TypePiece::kFacture;
  copie.SetKeyRangeLignes();
  m_grille->Init(m_fenetre, &m_msg, copie.GetLignes());
  m_msg.Init(*m_grille, *document);
  m_msg.SetVue(this);
  CreerColonnes();
  m_grille->SetModeEdit(true, true);
  m_grille->SetModeInsert(true);
  m_grille->Reset();
  if (EAppServices* app = EAppServices::Get()) {
    m_verrou = TypeLockHeld(Entete()[CPiece::kTypePiece]);
    // A sale showing the supplier's reference: lines take the reference of
    // an article's only supplier while this page lives.
    for (int n = 0; n < m_grille->GetNbCols() && IsVente() && !m_refFournisseur; ++n)
      m_refFournisseur = m_grille->GetColId(n) == CFactureMsg::colRefFournisseur;
    if (m_refFournisseur) app->SetColonneRefFournisseur(true);
  }
  RafraichirEntete();
  m_ttc->setChecked(Entete()[CPiece::kSaisieTTC] != 0);
  m_ttc->setEnabled(!Entete()[CPiece::kAutoLiquidation]);
  CDevises::RemplirComboDevises(m_devise, reinterpret_cast<const char*>(Entete() + CPiece::kCodeDevise), false, false);
  if (CDepot::IsMultiDepots()) {
    // Every depot, the document's default one selected.
    // Their codes and names as the records hold them, in the program's
    // own character set.
    const Chaine courant(reinterpret_cast<const char*>(Entete() + CPiece::kCodeDepot), CPiece::kTailleCodeDepot, true);
    for (int i = 1; i < CDepot::GetNbCache(); ++i) {
      const Chaine code = CDepot::GetCacheCode(i);
      m_depot->addItem(ToQString(code) + QStringLiteral(" ") + ToQString(CDepot::GetCacheNom(i)), i);
      if (code == courant) m_depot->setCurrentIndex(m_depot->count() - 1);
    }
    m_depot->show();
  }
  RafraichirTotaux();
}

CFactureView::~CFactureView() { CFactureView::DetachDocument(); }

void CFactureView::OnActivateView(bool active, CFacturePage*) { AjouterIndicateurStock(active); }

void CFactureView::AjouterIndicateurStock(bool on) {
  if (!on) {
    delete m_indicateurStock;
    return;
  }
  QMainWindow* principale = nullptr;
  for (QWidget* fenetre : QApplication::topLevelWidgets())
    if (!principale) principale = qobject_cast<QMainWindow*>(fenetre);
  if (!principale || m_indicateurStock) return;
  m_indicateurStock = new QLabel(principale->statusBar());
  m_indicateurStock->setObjectName(QStringLiteral("ctl%1").arg(kIndicateurStock));
  m_indicateurStock->setFixedWidth(kLargeurIndicateur);
  principale->statusBar()->addPermanentWidget(m_indicateurStock);
  RafraichirIndicateurStock();
}

void CFactureView::RafraichirIndicateurStock() {
  if (!m_indicateurStock || !GetDocument()) return;
  // The quantity as the dossier writes its quantities: its decimal comma.
  m_indicateurStock->setText(ToQString(Chaine("Stock Actuel : ") +
                                       NumberFieldText(GetDocument()->GetStockArticle(),
                                                       EAppServices::CurrentDecimals().quantities)));
}

void CFactureView::DetachDocument() {
  AjouterIndicateurStock(false);
  if (m_refFournisseur)
    if (EAppServices* app = EAppServices::Get()) app->SetColonneRefFournisseur(false);
  m_refFournisseur = false;
  if (m_grille) {
    if (m_layout.HasKey()) m_layout.SaveGrid(ShapeOfGrid(*m_grille), 0);
    m_grille.reset();
  }
  CFacturePage::DetachDocument();
}

uint8_t* CFactureView::Entete() const { return static_cast<uint8_t*>(GetDocument()->GetCopie().GetBuffer()); }
bool CFactureView::IsVente() const { return !TypePiece::IsAchat(Entete()[CPiece::kTypePiece]); }

// The row in edition is written too: a document never goes without a line
// its window shows.
bool CFactureView::SaveGridEdit() { return !m_grille || m_grille->SaveCurrent(true); }

void CFactureView::OnUpdate(CFacturePage*, long hint) {
  if (hint & 4) RafraichirTotaux();
  // The working copy was made again (a save, a new document): its lines
  // are read anew, so that no row shows what the save last read.
  if (hint == 8 && m_grille) m_grille->Reset();
}

Chaine CFactureView::GetTexteTotal(int quel) const {
  return quel >= 0 && quel < 3 && m_totaux[quel] ? Chaine(m_totaux[quel]->text().toStdString().c_str()) : Chaine();
}

void CFactureView::RafraichirTotaux() {
  const int offsets[3] = {CPiece::kTotalHTNetPort, CPiece::kTotalTaxes, CPiece::kNetAPayer};
  for (int i = 0; i < 3; ++i) {
    // As the header's amount fields show them, with the dossier's decimals.
    const double montant = RecordGet<double>(Entete(), offsets[i]);
    m_totaux[i]->setText(ToQString(NumberFieldText(montant, EAppServices::CurrentDecimals().amounts)));
  }
}

void CFactureView::RafraichirEntete() {
  EDate date;
  std::memcpy(&date, Entete() + CPiece::kDatePiece, sizeof date);
  m_date->setText(ToQString(date.DateToString()));
  // The party's button shows its name, which the header may have changed.
  m_tiers->setText(ToQString(facture::Texte(Entete(), dict::Piece::NomTiers.offset, dict::Piece::NomTiers.width)));
}

void CFactureView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!GetDocument()) return;
  RafraichirEntete();
  RafraichirTotaux();
  m_fenetre->setFocus();
}

Chaine CFactureView::GetCleLayout() const {
  const uint8_t* e = Entete();
  Chaine cle = "Grilles/Pieces/";
  cle += TypePiece::GetNom(e[CPiece::kTypePiece]);
  cle += e[CPiece::kSaisieTTC] ? "TTC" : "HT";
  if (TypePiece::IsAchat(e[CPiece::kTypePiece]) && e[CPiece::kAutoLiquidation]) cle += "AutoLiqui";
  return cle;
}

void CFactureView::CreerColonnes() {
  m_grille->RemoveAllCols();
  m_layout.Load(GetCleLayout(), m_grille.get());
  std::vector<GLayoutColumn> gardees;
  std::vector<uint32_t> tri;
  if (m_layout.GetColumnCount() > 0)
    m_layout.AddColumnsToGrid(gardees, GetDocument()->GetCopie().GetLignes()->GetRubric(), false, nullptr, tri);
  for (const GLayoutColumn& c : gardees)
    if (c.links.empty()) m_grille->AddCol(c.field, Chaine(), c.width, c.flags);
  if (m_grille->GetNbCols() == 0) {
    std::vector<uint32_t> colonnes(std::begin(kColonnesDebut), std::end(kColonnesDebut));
    if (Entete()[CPiece::kSaisieTTC]) colonnes.insert(colonnes.end(), std::begin(kColonnesTTC), std::end(kColonnesTTC));
    else colonnes.insert(colonnes.end(), std::begin(kColonnesHT), std::end(kColonnesHT));
    colonnes.push_back(kColonneTVA);
    if (TypePiece::IsAchat(Entete()[CPiece::kTypePiece]) && Entete()[CPiece::kAutoLiquidation])
      colonnes.push_back(kColonneTVAAutoLiquidation);
    for (const uint32_t c : colonnes) m_grille->AddCol(c, Chaine(), 80);
    m_grille->WidenToHeadings();
  }
  m_grille->SetHeightLines(0);
}

// --- batch insertions ---------------------------------------------------------

bool CFactureView::LireLigne(int row, std::vector<uint8_t>& out) {
  const long line = m_grille->GetLine(row);
  if (line < 0) return false;
  CLigne& lignes = *GetDocument()->GetCopie().GetLignes();
  lignes.SaveBuffer();
  const bool lue = lignes.RePos(line) >= 0;
  if (lue) out.assign(static_cast<uint8_t*>(lignes.GetBuffer()), static_cast<uint8_t*>(lignes.GetBuffer()) + CLigne::kTailleRecord);
  lignes.RestoreBuffer();
  return lue;
}

bool CFactureView::OuvrirLigne(int row) {
  if (row < 0 || row >= m_grille->GetNbRows()) return false;
  if (m_grille->GetLine(row) >= 0) return m_grille->SetFocus(row) && m_grille->OnInsert();
  return m_grille->SetFocus(row, CFactureMsg::colDesignation) && (m_grille->BeginCellEdit() || true);
}

bool CFactureView::EcrireNouvelleLigne(const uint8_t* record) {
  auto* l = static_cast<uint8_t*>(m_grille->GetBuffer());
  std::vector<uint8_t> cle(l, l + CLigne::kTailleCle);
  const int32_t hauteur = RecordGet<int32_t>(l, dict::Ligne::HauteurRang.offset);
  std::memcpy(l, record, static_cast<size_t>(m_grille->GetSizeBuffer()));
  std::memcpy(l, cle.data(), cle.size());
  if (RecordGet<int32_t>(l, dict::Ligne::HauteurRang.offset) == 0)
    RecordPut<int32_t>(l, dict::Ligne::HauteurRang.offset, hauteur);
  if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle) {
    // Priced from its article when it brings no discount of its own, and
    // in the document currency.
    CLigne& lignes = *GetDocument()->GetCopie().GetLignes();
    CArticle articles;
    if (RecordGet<double>(l, CLigne::kTauxRemise) == 0 && !l[CLigne::kCodePromo] &&
        LignesArticle::LireArticle(articles, l))
      lignes.AppliquerTarif(static_cast<const uint8_t*>(articles.GetBuffer()), Entete());
    CFactureMsg::ConvertirLigne(lignes, Entete());
  }
  m_msg.SetModifyLine(true);
  if (m_grille->SaveCurrent()) return true;
  m_grille->CancelCurrent();
  return false;
}

int CFactureView::AjouterLignes(const Lignes& lignes, bool garderCourante) {
  if (lignes.empty()) return 0;
  const bool nouvelle = m_grille->GetFocusLine() < 0;
  if (nouvelle) m_grille->CancelCurrent();
  const int courante = m_grille->GetFocusRow();
  const long ligneCourante = m_grille->GetFocusLine();
  int cible = nouvelle ? courante : courante + 1;
  m_msg.SetInsertionLot(true);
  int inserees = 0;
  for (const std::vector<uint8_t>& record : lignes) {
    if (!OuvrirLigne(cible)) break;
    if (!EcrireNouvelleLigne(record.data())) continue;
    ++inserees;
    cible = m_grille->GetFocusRow() + 1;
  }
  m_msg.SetInsertionLot(false);
  m_msg.SetModifyLine(false);
  if (inserees == 0) {
    m_grille->CancelCurrent();
  } else if (!nouvelle && !garderCourante) {
    // The inserted lines take the place of the line they follow.
    if (m_grille->SetFocus(m_grille->GetRow(ligneCourante))) {
      m_fenetre->clearSelection();
      m_grille->OnDelete();
    }
  }
  return inserees;
}

int CFactureView::InsererArticlesChoisis(const std::vector<long>& positions, bool references) {
  if (m_grille->GetFocusLine() < 0) m_grille->CancelCurrent();
  const int cible = std::max(0, m_grille->GetFocusRow());
  CArticle articles;
  CArtFourn fournisseurs;
  CLigneTemp modele;
  const uint8_t* e = Entete();
  modele.SetEntete(e);
  m_msg.SetInsertionLot(true);
  int inserees = 0;
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    // A supplier's reference names its article.
    Chaine reference;
    if (references) {
      if (fournisseurs.RePos(*it) < 0) continue;
      const auto* f = static_cast<const uint8_t*>(fournisseurs.GetBuffer());
      reference = facture::Texte(f, CArtFourn::kRefFournisseur, CArtFourn::kRefFournisseurSize);
      char cle[CArticle::kCodeArtSize] = {};
      std::memcpy(cle, f + CArtFourn::kCodeArticle, std::min<int>(CArtFourn::kCodeArticleSize, sizeof cle) - 1);
      if (!cle[0] || articles.GetEqual(0, cle, sizeof cle) < 0) continue;
    } else if (articles.RePos(*it) < 0) {
      continue;
    }
    modele.InitBuffer();
    auto* l = static_cast<uint8_t*>(modele.GetBuffer());
    l[CLigne::kTypeLigne] = CLigne::kLigneArticle;
    l[CLigne::kSaisieTTC] = e[CPiece::kSaisieTTC];
    std::memcpy(l + CLigne::kDatePiece, e + CPiece::kDatePiece, dict::Ligne::DatePiece.width);
    std::memcpy(l + CLigne::kCodeDevise, e + CPiece::kCodeDevise,
                std::min<int>(CLigne::kTailleCodeDevise, CPiece::kTailleCodeDevise));
    articles.ConvertirPrix(RecordGet<double>(e, CPiece::kTauxDevise));
    modele.InitLigneArticle(articles, e);
    CFactureMsg::TariferLigne(modele, static_cast<const uint8_t*>(articles.GetBuffer()), e, !references);
    std::memcpy(l + CLigne::kCodeArticle, static_cast<const uint8_t*>(articles.GetBuffer()) + CArticle::kCodeArt,
                std::min<int>(CLigne::kTailleCodeArticle, CArticle::kCodeArtSize));
    if (references) {
      std::memset(l + CLigne::kRefFournisseur, 0, CLigne::kTailleRefFournisseur);
      RecordPutText(l, CLigne::kRefFournisseur, CLigne::kTailleRefFournisseur, reference.GetString());
    }
    if (!OuvrirLigne(cible)) break;
    if (EcrireNouvelleLigne(l)) ++inserees;
  }
  m_msg.SetInsertionLot(false);
  m_grille->Redraw(16, m_grille->GetFocusLine());
  return inserees;
}

int CFactureView::SaisirVariantes(const Chaine& generique) {
  if (generique.IsEmpty()) return 0;
  CSelectionAchatPieceGeneriqueDlg dialogue(generique, Entete(), Chaine(), this);
  dialogue.SetDepotCourant(Chaine(reinterpret_cast<const char*>(Entete() + CPiece::kCodeDepot), CPiece::kTailleCodeDepot, true));
  if (dialogue.exec() != QDialog::Accepted) {
    m_grille->CancelCurrent();
    return 0;
  }
  const int inserees = AjouterLignes(dialogue.GetResultat(), false);
  if (inserees == 0) m_grille->CancelCurrent();
  m_grille->SetFocusCol(CFactureMsg::colArticle);
  return inserees;
}

void CFactureView::ProposerArticlesLies(const std::vector<uint8_t>& ligne, bool surDemande) {
  const bool lot = m_msg.IsInsertionLotPropose();
  CSelectArtLies selection(ligne.data(), Entete(), nullptr);
  Lignes lignes;
  selection.SelectionnerArticlesLies(lignes, surDemande, !surDemande);
  AjouterLignes(lignes, surDemande || lot);
  m_msg.FinProposition();
}

// --- package totals --------------------------------------------------------------

bool CFactureView::AppliquerTotauxForfait(CLigne& lignes, double totalPrix, double totalRevient) {
  auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
  const std::vector<uint8_t> ancienne(l, l + CLigne::kTailleRecord);
  const double quantite = RecordGet<double>(l, CLigne::kQuantite);
  const int prix = Entete()[CPiece::kSaisieTTC] ? CLigne::kPxUnitTTC : CLigne::kPxUnitHT;
  const auto unitaire = [quantite](double total) { return std::fabs(quantite) < kTolerance ? total : total / quantite; };
  if (totalPrix != 0 && std::fabs(quantite * RecordGet<double>(l, prix) - totalPrix) >= kTolerance) {
    RecordPut<double>(l, prix, unitaire(totalPrix));
    RecordPut<double>(l, CLigne::kPxRevient, unitaire(totalRevient));
  } else if (std::fabs(quantite * RecordGet<double>(l, CLigne::kPxRevient) - totalRevient) >= kTolerance) {
    RecordPut<double>(l, CLigne::kPxRevient, unitaire(totalRevient));
  } else {
    return false;
  }
  CFactureMsg::ConvertirLigne(lignes, Entete());
  if (lignes.Update() < 0) {
    std::memcpy(l, ancienne.data(), ancienne.size());
    return false;
  }
  CFactureMsg::MajTotauxPiece(*GetDocument(), lignes, ancienne.data());
  return true;
}

bool CFactureView::DetailComposants() {
  CFactureDoc& document = *GetDocument();
  CLigne& lignes = *document.GetCopie().GetLignes();
  CLigneComp* composants = lignes.GetLignesComp();
  std::vector<uint8_t> ligne;
  const long position = m_grille->GetFocusLine();
  if (!document.IsValidable() || !composants || !LireLigne(m_grille->GetFocusRow(), ligne) ||
      composants->GetFirstComposant(ligne.data()) < 0)
    return false;
  m_grille->SaveCurrent();
  CArticle articles;
  char code[CArticle::kCodeArtSize] = {};
  std::memcpy(code, ligne.data() + CLigne::kCodeArticle, std::min<int>(CLigne::kTailleCodeArticle, sizeof code) - 1);
  const bool forfait = articles.GetEqual(0, code, sizeof code) >= 0 &&
                       static_cast<const uint8_t*>(articles.GetBuffer())[CArticle::kTypeArt] == CArticle::typeForfait;
  if (forfait) {
    CComposantsForfaitDlg dialogue(document, ligne.data(), this);
    if (dialogue.exec() != QDialog::Accepted) return true;
    if (composants->GetFirstComposant(ligne.data()) < 0) {
      SupprimerLignes();
      return true;
    }
    if (lignes.RePos(position) < 0) return false;
    AppliquerTotauxForfait(lignes, dialogue.GetTotalPrix(), dialogue.GetTotalRevient());
  } else {
    CPieceComposantsDlg dialogue(document, ligne.data(), this);
    dialogue.exec();
    if (!dialogue.IsModifie() || lignes.RePos(position) < 0) return true;
    if (!RecalculerEcoComposants(lignes, articles)) return false;
    CFactureMsg::MajTotauxPiece(document, lignes, ligne.data());
  }
  document.SetModifiedFlag();
  m_grille->Redraw(16, position);
  return true;
}

bool CFactureView::RecalculerEcoComposants(CLigne& lignes, const CArticle& articles) {
  auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
  const std::vector<uint8_t> ancienne(l, l + CLigne::kTailleRecord);
  const auto* a = static_cast<const uint8_t*>(articles.GetBuffer());
  // The components' contributions and the line that sums them, together.
  if (!lignes.StartTransaction()) return false;
  bool ok = lignes.CalcEcoTaxes(Entete(), a[CArticle::kTypeEcoMobilier],
                                facture::Texte(a, CArticle::kCodeEcoMobilier, CArticle::kCodeEcoMobilierSize),
                                lignes.GetLignesComp());
  if (ok) {
    CFactureMsg::ConvertirLigne(lignes, Entete());
    ok = lignes.Update() >= 0;
  }
  if (ok && lignes.CloseTransaction()) return true;
  lignes.AbortTransaction();
  std::memcpy(l, ancienne.data(), ancienne.size());
  return false;
}

void CFactureView::AppliquerComposantsForfait(long position) {
  CLigne& lignes = *GetDocument()->GetCopie().GetLignes();
  CLigneComp* composants = lignes.GetLignesComp();
  // The row in edition keeps its buffer.
  lignes.SaveBuffer();
  if (composants && lignes.RePos(position) >= 0 &&
      composants->GetFirstComposant(static_cast<const uint8_t*>(lignes.GetBuffer())) >= 0) {
    const auto* l = static_cast<const uint8_t*>(lignes.GetBuffer());
    const std::vector<uint8_t> ligne(l, l + CLigne::kTailleRecord);
    CComposantsForfaitDlg calcul(*GetDocument(), ligne.data(), this);
    calcul.CalculerTotaux();
    if (lignes.RePos(position) >= 0) AppliquerTotauxForfait(lignes, calcul.GetTotalPrix(), calcul.GetTotalRevient());
  }
  lignes.RestoreBuffer();
  m_grille->Redraw(16, position);
}

// --- sub-totals, text lines and moves ------------------------------------------------

std::vector<uint8_t> CFactureView::InitSousTotal(bool quantites, bool nombres) {
  std::vector<uint8_t> r(CLigne::kTailleRecord, 0);
  r[CLigne::kTypeLigne] = CLigne::kLigneSousTotal;
  Chaine texte;
  texte.LoadString(kSousTotal);
  RecordPutText(r.data(), CLigne::kDesignation, CLigne::kTailleDesignation, texte.GetString());
  r[CLigne::kCumulQuantite] = quantites;
  r[CLigne::kCumulQteSaisie] = nombres;
  r[CLigne::kSaisieTTC] = Entete()[CPiece::kSaisieTTC];
  std::memcpy(r.data() + CLigne::kCodeDevise, Entete() + CPiece::kCodeDevise,
              std::min<int>(CLigne::kTailleCodeDevise, CPiece::kTailleCodeDevise));
  return r;
}

void CFactureView::InsererSousTotal(bool quantites, bool nombres) {
  if (!m_grille->SaveCurrent()) return;
  std::vector<uint8_t> focus;
  int cible = std::max(0, m_grille->GetFocusRow());
  if (LireLigne(cible, focus) && focus[CLigne::kTypeLigne] == CLigne::kLigneSousTotal)
    cible = m_grille->GetNbRows() - 1;
  const std::vector<uint8_t> record = InitSousTotal(quantites, nombres);
  m_msg.SetGenreSuivant(CLigne::kLigneSousTotal);
  const bool ecrite = OuvrirLigne(cible) && EcrireNouvelleLigne(record.data());
  const long ligne = m_grille->GetFocusLine();
  m_msg.SetGenreSuivant(CLigne::kLigneArticle);
  if (!ecrite) return;
  uint8_t* e = Entete();
  RecordPut<int16_t>(e, CPiece::kCompteurTotaux, static_cast<int16_t>(RecordGet<int16_t>(e, CPiece::kCompteurTotaux) + 1));
  RecalculerSousTotaux();
  m_grille->Reset(0xFFFF, ligne);
  m_grille->SetFocusCol(CFactureMsg::colDesignation);
}

void CFactureView::InsererTexte() {
  if (!m_grille->SaveCurrent()) return;
  m_msg.SetGenreSuivant(CLigne::kLigneTexte);
  if (!OuvrirLigne(std::max(0, m_grille->GetFocusRow()))) m_msg.SetGenreSuivant(CLigne::kLigneArticle);
  m_fenetre->clearSelection();
  m_grille->SetFocusCol(CFactureMsg::colDesignation);
}

void CFactureView::RecalculerSousTotaux() {
  CLigne& lignes = *GetDocument()->GetCopie().GetLignes();
  lignes.SaveBuffer();
  std::vector<long> positions;
  for (long p = lignes.GetFirst(CLigne::kCleLigne); p >= 0; p = lignes.GetNext()) positions.push_back(p);
  std::vector<uint8_t> cumul;
  int articles = 0;
  for (const long p : positions) {
    if (lignes.RePos(p) < 0) continue;
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    if (l[CLigne::kTypeLigne] == CLigne::kLigneArticle) {
      if (articles++ == 0) cumul = LignesArticle::NouveauCumul(true);
      CLigne::CumulerSousLigne(cumul.data(), l, true);
    } else if (l[CLigne::kTypeLigne] == CLigne::kLigneSousTotal && articles > 0) {
      // What the line does not total is cleared.
      if (!l[CLigne::kCumulQuantite]) RecordPut<double>(l, CLigne::kQuantite, 0);
      if (!l[CLigne::kCumulQteSaisie]) RecordPut<double>(l, CLigne::kQteSaisie, 0);
      CLigne::CopierSousLigne(l, cumul.data());
      lignes.Update(p);
      articles = 0;
    }
  }
  lignes.RestoreBuffer();
}

void CFactureView::DeplacerLigne(bool haut) {
  if (!m_grille->SaveCurrent()) return;
  const int row = m_grille->GetFocusRow();
  if (m_grille->GetFocusLine() < 0) return;
  GetDocument()->SetModifiedFlag();
  CLigne& lignes = *GetDocument()->GetCopie().GetLignes();
  // The new place between the two lines above (below) the line; when the
  // halves between them ran out, their group is spread again first.
  CLigne::Place place;
  for (int essai = 0; essai < 2; ++essai) {
    std::vector<uint8_t> a, b;
    if (!LireLigne(haut ? row - 1 : row + 1, a)) return;
    const bool second = LireLigne(haut ? row - 2 : row + 2, b);
    const CLigne::Place pa = PlaceDe(a), pb = second ? PlaceDe(b) : CLigne::Place{0, CLigne::kPositionFin};
    const CLigne::Place* avant = haut ? (second ? &pb : nullptr) : &pa;
    const CLigne::Place* apres = haut ? &pa : (second ? &pb : nullptr);
    place = CLigne::PlacerEntre(avant, apres);
    const bool occupee = (apres && place.groupe == apres->groupe && place.position == apres->position) ||
                         (avant && place.groupe == avant->groupe && place.position == avant->position);
    std::vector<std::pair<long, long>> deplacees;
    if (!occupee || essai > 0 || !lignes.RenumeroterGroupe(a.data(), place.groupe, &deplacees)) break;
    m_grille->MoveLines(deplacees);
  }
  const long ligne = m_grille->GetFocusLine();
  const long nouvelle = lignes.DeplacerLigne(ligne, place);
  RecalculerSousTotaux();
  m_grille->Reset(0xFFFF, nouvelle >= 0 ? nouvelle : ligne);
  m_msg.SetGenreSuivant(CLigne::kLigneArticle);
}

void CFactureView::SupprimerLignes() {
  if (!m_grille->OnDelete()) return;
  if (RecordGet<int16_t>(Entete(), CPiece::kCompteurTotaux) > 0) RecalculerSousTotaux();
  m_grille->Reset(0xFFFF, m_grille->GetFocusLine());
}

// --- header strip --------------------------------------------------------------

void CFactureView::ChangerDevise() {
  CFactureDoc& document = *GetDocument();
  char code[CDevises::kTailleCode] = {};
  if (!document.GetDevise().RePosComboSel(m_devise, code) || !document.GetDevise().CheckDeviseZoneEuro(this)) return;
  std::memset(Entete() + CPiece::kCodeDevise, 0, CPiece::kTailleCodeDevise);
  std::memcpy(Entete() + CPiece::kCodeDevise, code, std::min<size_t>(sizeof code, CPiece::kTailleCodeDevise) - 1);
  document.OnEnteteModified(CFactureDoc::IDC_DEVISE);
}

void CFactureView::ChangerDepot(int index) {
  const uint8_t* depot = CDepot::GetCacheEntry(m_depot->itemData(index).toInt());
  uint8_t* e = Entete();
  // A document without a default depot keeps none.
  if (!depot || !e[CPiece::kCodeDepot] ||
      std::strncmp(reinterpret_cast<const char*>(e + CPiece::kCodeDepot),
                   reinterpret_cast<const char*>(depot + CDepot::kCacheCode), CPiece::kTailleCodeDepot) == 0)
    return;
  std::memset(e + CPiece::kCodeDepot, 0, CPiece::kTailleCodeDepot);
  std::strncpy(reinterpret_cast<char*>(e + CPiece::kCodeDepot), reinterpret_cast<const char*>(depot + CDepot::kCacheCode),
               CPiece::kTailleCodeDepot - 1);
  GetDocument()->SetModifiedFlag();
}

// --- commands ------------------------------------------------------------------

bool CFactureView::OnCommande(int commande) {
  CFactureDoc& document = *GetDocument();
  switch (commande) {
    case 20009:
      m_msg.SetGenreSuivant(CLigne::kLigneArticle);
      return m_grille->OnInsert();
    case 5651: SupprimerLignes(); return true;
    case 6203: InsererSousTotal(false, false); return true;
    case 6204: InsererSousTotal(true, false); return true;
    case 6282: InsererSousTotal(true, true); return true;
    case 6283: InsererSousTotal(false, true); return true;
    case 5618: InsererTexte(); return true;
    case 6309: return DetailComposants();
    case 20562: {
      std::vector<uint8_t> ligne;
      if (!IsVente() || !LireLigne(m_grille->GetFocusRow(), ligne)) return false;
      PostWindowMessage(this, WM_ARTICLES_LIES, 1, reinterpret_cast<intptr_t>(new std::vector<uint8_t>(ligne)));
      return true;
    }
    case 5584: {
      document.SaveGridEdits();
      // What the columns page does not offer.
      static const std::vector<uint32_t> champsAchat = {dict::Ligne::CodePromo.id, dict::Ligne::CodeTPF.id,
                                                        dict::Ligne::CodeRepresentant.id};
      static const std::vector<uint32_t> champsVente = {dict::Ligne::FraisApproche.id, dict::Ligne::PxAchat.id};
      static const std::vector<uint32_t> tablesAchat = {22613, 2118, 1190}, tablesVente = {22613};
      EGridPropSheet feuille(&m_layout, m_grille.get(), this);
      feuille.SetRubricList(IsVente() ? &champsVente : &champsAchat);
      feuille.SetTableList(IsVente() ? &tablesVente : &tablesAchat);
      feuille.exec();
      return true;
    }
    case CFactureDoc::ID_AFFAIRE: return AffecterAffaire();
    case 5619:
      if (!EWistral::HasRight(kDroitFicheArticle)) {
        facture::Message(this, kDroitRefuseFactureView, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
        return false;
      }
      return document.OnCommande(commande, this);
    default: return document.OnCommande(commande, this);
  }
}

bool CFactureView::AffecterAffaire() {
  CFactureDoc& document = *GetDocument();
  if (!IsVente()) return false;
  document.SaveGridEdits();
  const int row = m_grille->GetFocusRow();
  const long line = m_grille->GetLine(row);
  std::vector<uint8_t> ligne;
  if (!LireLigne(row, ligne) || !document.OnAffecterAffaire(this, ligne.data())) return false;
  CLigne& lignes = *document.GetCopie().GetLignes();
  lignes.SaveBuffer();
  bool ecrite = lignes.RePos(line) >= 0;
  if (ecrite) {
    auto* l = static_cast<uint8_t*>(lignes.GetBuffer());
    for (const auto& champ : {dict::Ligne::CodeAffaire, dict::Ligne::TexteAffaire})
      std::memcpy(l + champ.offset, ligne.data() + champ.offset, static_cast<size_t>(champ.width));
    ecrite = lignes.Update(line) >= 0;
  }
  lignes.RestoreBuffer();
  if (!ecrite) return false;
  document.SetModifiedFlag();
  m_grille->Reset(0xFFFF, line);
  return true;
}

// --- messages ------------------------------------------------------------------

void CFactureView::ActiverBoutons() {
  const bool validable = GetDocument()->IsValidable();
  for (QPushButton* b : m_boutons) b->setEnabled(validable);
  m_depot->setEnabled(validable);
  m_devise->setEnabled(validable);
  m_ttc->setEnabled(validable && !Entete()[CPiece::kAutoLiquidation]);
}

bool CFactureView::event(QEvent* event) {
  EWindowMessage* message = EWindowMessage::From(event);
  if (!message || !m_grille || !GetDocument()) return QWidget::event(event);
  switch (message->message) {
    case WM_VARIANTES: {
      std::unique_ptr<Chaine> generique(reinterpret_cast<Chaine*>(message->lParam));
      if (generique) SaisirVariantes(*generique);
      return true;
    }
    case WM_ARTICLES_LIES: {
      std::unique_ptr<std::vector<uint8_t>> ligne(reinterpret_cast<std::vector<uint8_t>*>(message->lParam));
      if (ligne) ProposerArticlesLies(*ligne, message->wParam == 1);
      return true;
    }
    case WM_LISTE_CHOISIE: {
      // The positions travel with the message; the control is the cell's
      // combo the list served.
      const auto* choisis = dynamic_cast<EChosenRecords*>(message);
      const int colonne = GetControlId(reinterpret_cast<QWidget*>(message->lParam));
      if (choisis && (colonne == CFactureMsg::colArticle || colonne == CFactureMsg::colRefFournisseur)) {
        facture::WaitCursor attente;
        InsererArticlesChoisis(std::vector<long>(choisis->positions.begin(), choisis->positions.end()),
                               colonne == CFactureMsg::colRefFournisseur);
      }
      return true;
    }
    case CFactureMsg::WM_LIGNES_DEPOTS: {
      std::unique_ptr<Lignes> lignes(reinterpret_cast<Lignes*>(message->lParam));
      if (lignes) {
        m_msg.SetDepotDialogue(true);
        AjouterLignes(*lignes, false);
        m_msg.SetDepotDialogue(false);
      }
      return true;
    }
    case CFactureMsg::WM_TOTAUX_FORFAIT:
      AppliquerComposantsForfait(static_cast<long>(message->lParam));
      return true;
    case CFactureMsg::WM_SOUS_TOTAUX:
      RecalculerSousTotaux();
      m_grille->Reset(0xFFFF, m_grille->GetFocusLine());
      return true;
    case WM_LISTE_FERMEE:
      if (message->lParam) m_grille->Redraw(16, static_cast<long>(message->lParam));
      m_fenetre->setFocus();
      return true;
    case CFactureDoc::WM_VALIDATION_CHANGED:
      ActiverBoutons();
      CreerColonnes();
      m_grille->SetModeEdit(GetDocument()->IsValidable(), true);
      m_grille->SetModeInsert(GetDocument()->IsValidable());
      m_grille->Reset();
      return true;
    case CFactureDoc::WM_TOTALS_CHANGED:
      CreerColonnes();
      m_grille->Reset();
      RafraichirTotaux();
      return true;
    default: return QWidget::event(event);
  }
}
