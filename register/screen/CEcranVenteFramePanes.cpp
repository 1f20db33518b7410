// The panes of the sales screen, their menu and the ticket grid.
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "business/catalogue/CArticle.h"
#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "framework/ketrine/DRubric.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/screen/CEcranVenteFrame.h"
#include "register/screen/CAfficheurForm.h"
#include "register/screen/lists/CBrowseFormCaisse.h"
#include "register/screen/CLignesTicketModel.h"
#include "register/screen/pads/CBandeau.h"
#include "register/screen/pads/CButtonFormArticle.h"
#include "register/screen/pads/CButtonFormDivers.h"
#include "register/screen/pads/CButtonFormFamille.h"
#include "register/screen/pads/CButtonFormRayon.h"
#include "register/settings/ScreenSettingsStore.h"
#include "register/touch/CXTCaptionCaisse.h"
#include "register/touch/CXTPDockingPaneCaisse.h"
#include "register/touch/CXTPReportControlCaisse.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"

namespace {


// The window of a pane whose own contents the screen does not have yet:
// it shows the pane's colours and reports them to the theme.
class CPaneCaisse : public QWidget, public ICaissePaneInfos {
 public:
  CPaneCaisse(CXTPDockingPaneCaisse* pane, QWidget* parent) : QWidget(parent), m_pane(pane) {
    setMinimumSize(10, 10);
  }
  uint32_t GetCouleurFond1() const override { return Lire("Couleur Fond 1", screen_store::kOrange); }
  uint32_t GetCouleurFond2() const override { return Lire("Couleur Fond 2", screen_store::kCream); }
  uint32_t GetCouleurPolice() const override { return Lire("Bouton Couleur Police", 0); }
  uint32_t GetCouleurBoutonNavigation() const override {
    return Lire("Couleur Bouton Navigation", screen_store::kOrange);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, height()));
    gradient.setColorAt(0, screen_store::ColorFromRef(GetCouleurFond1()));
    gradient.setColorAt(1, screen_store::ColorFromRef(GetCouleurFond2()));
    painter.fillRect(rect(), gradient);
  }

 private:
  uint32_t Lire(const char* valeur, uint32_t defaut) const {
    return screen_store::ReadColour(m_pane->StoreKey(), valeur, defaut);
  }
  CXTPDockingPaneCaisse* m_pane;
};

// "Colonne <i> <quoi>".
Chaine NomColonne(int colonne, const char* quoi) {
  Chaine nom;
  nom.Format("Colonne %i %s", colonne, quoi);
  return nom;
}

// Whether `nom` is one of the three values of some column.
bool EstValeurColonne(const Chaine& nom) {
  int colonne = 0, lu = 0;
  char quoi[16] = {};
  if (std::sscanf(nom.GetString(), "Colonne %d %15s%n", &colonne, quoi, &lu) != 2 || lu != nom.GetLength())
    return false;
  return std::strcmp(quoi, "visible") == 0 || std::strcmp(quoi, "alignement") == 0 ||
         std::strcmp(quoi, "largeur") == 0;
}

// The caption of the dictionary's variable `id` of the article table;
// `defaut` when it has none.
Chaine LibelleArticle(uint32_t id, const Chaine& defaut) {
  CArticle articles;
  const DRubricTable* rubrique = articles.GetRubric();
  const DVariable* variable = rubrique ? rubrique->FindVariable(id) : nullptr;
  return variable && !variable->GetCaption().IsEmpty() ? variable->GetCaption() : defaut;
}

}  // namespace

// --- panes ------------------------------------------------------------------------

Chaine CEcranVenteFrame::DossierAccueil() {
  // The register's own files: the theme folder, else the dossier's folder.
  if (!GetContexte().dossierTheme.IsEmpty()) return GetContexte().dossierTheme;
  ESchema* schema = ESchema::GetCurrent();
  return schema ? schema->GetPathFile().GetDirectory() : Chaine();
}

CXTPDockingPaneCaisse* CEcranVenteFrame::GetPane(int id) const { return m_PaneManager->FindPane(id); }

void CEcranVenteFrame::CreerPanes() {
  auto creer = [&](int id, Qt::DockWidgetArea zone) {
    CXTPDockingPaneCaisse* pane = m_PaneManager->CreatePane(id, ToQString(Texte(unsigned(id))), nullptr, zone);
    if (id == kPaneTicket) {
      CreerGrille();
      pane->setWidget(m_ReportArticles);
      m_ReportArticles->SetPane(pane);
    } else if (id == kPaneListeArticles) {
      pane->setWidget(CreerListeArticles(pane));
    } else if (id == kPanePaveNum) {
      m_pPaveNum = new CPaveNum(this, pane);
      pane->setWidget(m_pPaveNum);
    } else if (id == kPaneRayons) {
      pane->setWidget(m_pRayons = new CButtonFormRayon(this, pane));
    } else if (id == kPaneFamilles) {
      pane->setWidget(m_pFamilles = new CButtonFormFamille(this, pane));
    } else if (id == kPaneArticles) {
      pane->setWidget(m_pArticles = new CButtonFormArticle(this, pane));
    } else if (id == kPaneFonctions) {
      pane->setWidget(m_pFonctions = new CButtonFormDivers(this, pane));
    } else if (id == kPaneBandeau) {
      pane->setWidget(m_pBandeau = new CBandeau(this, pane));
    } else if (id == kPaneAfficheur) {
      pane->setWidget(m_pAfficheur = new CAfficheurForm(this, DossierAccueil(), pane));
    } else {
      pane->setWidget(new CPaneCaisse(pane, pane));
    }
    // A right click on the pane or its caption: the panes' menu in
    // layout-edit mode.
    pane->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(pane, &QWidget::customContextMenuRequested, this, [this, pane](const QPoint& point) {
      if (std::unique_ptr<QMenu> menu = MenuPanes()) menu->exec(pane->mapToGlobal(point));
    });
    return pane;
  };
  // The built-in arrangement: the banner over the preview, over the numeric
  // pad beside the ticket; the department, family, article pads and the
  // article list side by side below; the function keys on the right, the
  // whole height.
  setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  CXTPDockingPaneCaisse* bandeau = creer(kPaneBandeau, Qt::TopDockWidgetArea);
  CXTPDockingPaneCaisse* afficheur = creer(kPaneAfficheur, Qt::TopDockWidgetArea);
  splitDockWidget(bandeau, afficheur, Qt::Vertical);
  CXTPDockingPaneCaisse* ticket = creer(kPaneTicket, Qt::TopDockWidgetArea);
  splitDockWidget(afficheur, ticket, Qt::Vertical);
  CXTPDockingPaneCaisse* pave = creer(kPanePaveNum, Qt::TopDockWidgetArea);
  splitDockWidget(ticket, pave, Qt::Horizontal);
  splitDockWidget(pave, ticket, Qt::Horizontal);
  CXTPDockingPaneCaisse* familles = creer(kPaneFamilles, Qt::BottomDockWidgetArea);
  CXTPDockingPaneCaisse* articles = creer(kPaneArticles, Qt::BottomDockWidgetArea);
  splitDockWidget(familles, articles, Qt::Horizontal);
  CXTPDockingPaneCaisse* rayons = creer(kPaneRayons, Qt::BottomDockWidgetArea);
  splitDockWidget(familles, rayons, Qt::Horizontal);
  splitDockWidget(rayons, familles, Qt::Horizontal);
  CXTPDockingPaneCaisse* liste = creer(kPaneListeArticles, Qt::BottomDockWidgetArea);
  splitDockWidget(articles, liste, Qt::Horizontal);
  creer(kPaneFonctions, Qt::RightDockWidgetArea);
  liste->close();
  m_dispositionDefaut = true;
}

QWidget* CEcranVenteFrame::CreerListeArticles(QWidget* parent) {
  CBrowseFormCaisse::SActions actions;
  actions.modeParametrage = [this] { return m_bModeParametrage; };
  actions.ajouterArticle = [this](const Chaine& code) { m_Ticket.AjouterArticle(code, 0, false, 0, 0, 0, 0); };
  actions.choisirGamme = [this](const Chaine& generique) { return ChoisirGamme(generique, true); };
  actions.appliquerOperation = [this] { AppliquerOperationPave(false); };
  actions.effacerPave = [this] {
    if (!m_pPaveNum) return;
    m_pPaveNum->Effacer();
    m_pPaveNum->AnnulerOperationEnAttente();
  };
  return new CBrowseFormCaisse(CBrowseFormCaisse::kTableArticles, std::move(actions), parent);
}

void CEcranVenteFrame::InitialiserPads() {
  // The article pad first: the family pad's first department clears its
  // family and rebuilds it.
  m_pArticles->Initialiser();
  m_pRayons->Initialiser();
  m_pFamilles->Initialiser();
  m_pFonctions->Initialiser();
  ReconstruirePads();
  m_pBandeau->ChargerImage();
}

void CEcranVenteFrame::ReconstruirePads() {
  for (CButtonForm* pad : std::initializer_list<CButtonForm*>{m_pRayons, m_pFamilles, m_pArticles, m_pFonctions}) {
    if (!pad) continue;
    pad->CalculerDisposition(0, 0);
    pad->CreerBoutons(true);
  }
}

void CEcranVenteFrame::EnregistrerPads() {
  if (!m_bModeParametrage || !m_bEcranParametre) return;
  for (CButtonForm* pad : std::initializer_list<CButtonForm*>{m_pArticles, m_pFamilles, m_pRayons})
    if (pad) pad->EnregistrerParametrage();
  m_XmlAffichage.Save(true, m_strFichierAffichage);
}

void CEcranVenteFrame::AppliquerProportions() {
  // The built-in sizes, as shares of the frame: the function keys 220 of
  // 530 across, the banner, preview and ticket 10, 20 and 39 down over the
  // pads' 40, the pad 30 beside the ticket's 64, the pads 20, 40 and 80.
  const int largeur = qMax(1, width()), hauteur = qMax(1, height());
  auto pane = [this](int id) -> QDockWidget* { return GetPane(id); };
  const int fonctions = largeur * 220 / 530, reste = largeur - fonctions;
  resizeDocks({pane(kPaneBandeau), pane(kPaneAfficheur), pane(kPaneTicket), pane(kPaneFamilles)},
              {hauteur * 10 / 109, hauteur * 20 / 109, hauteur * 39 / 109, hauteur * 40 / 109}, Qt::Vertical);
  resizeDocks({pane(kPanePaveNum), pane(kPaneTicket)}, {reste * 30 / 94, reste * 64 / 94}, Qt::Horizontal);
  resizeDocks({pane(kPaneRayons), pane(kPaneFamilles), pane(kPaneArticles)},
              {reste * 20 / 140, reste * 40 / 140, reste * 80 / 140}, Qt::Horizontal);
  // Last, so that what is left to the other panes is not given to it.
  resizeDocks({pane(kPaneFonctions)}, {fonctions}, Qt::Horizontal);
}

void CEcranVenteFrame::OnAfficherPane(int id) {
  CXTPDockingPaneCaisse* pane = GetPane(id);
  if (!pane) return;
  if (pane->isHidden()) {
    pane->show();
    return;
  }
  if (IsPaneCommandeActive(id)) pane->close();
}

bool CEcranVenteFrame::IsPaneOuvert(int id) const {
  const CXTPDockingPaneCaisse* pane = GetPane(id);
  return pane && !pane->isHidden();
}

bool CEcranVenteFrame::IsPaneCommandeActive(int id) const { return id != kPaneTicket && id != kPaneFonctions; }

void CEcranVenteFrame::ClicDroitPave(const QPoint& global) {
  if (std::unique_ptr<QMenu> menu = MenuPanes()) menu->exec(global);
}

void CEcranVenteFrame::AppliquerAuxLignes(int operation, double valeur, int decimales) {
  // In display order, the selected rows; the same number for each.
  const std::vector<CLigneRecord*> selection = m_grille.GetSelection();
  const int saisies = decimales < 1 ? 0 : decimales;
  for (int i = 0; i < m_grille.GetCount(); ++i) {
    CLigneRecord* ligne = m_grille.GetAt(i);
    if (std::find(selection.begin(), selection.end(), ligne) == selection.end()) continue;
    uint8_t cle[CLigneRecord::kTailleCle];
    std::memcpy(cle, ligne->m_cle, sizeof cle);
    switch (operation) {
      case CPaveNum::kOpQuantite:
        if (m_Ticket.ChangerQuantite(cle, valeur)) ligne->m_decQuantiteSaisie = saisies;
        break;
      case CPaveNum::kOpNombre:
        if (m_Ticket.ChangerNombre(cle, valeur, 0)) {
          ligne->m_decNombre = saisies;
          // The quantity back to the dossier's decimals.
          ligne->m_decQuantiteSaisie = EAppServices::CurrentDecimals().quantities;
        }
        break;
      case CPaveNum::kOpPrixUnitaire: m_Ticket.ChangerPrixUnitaire(cle, valeur, 1); break;
      case CPaveNum::kOpTauxRemise: m_Ticket.ChangerRemiseLigne(cle, valeur); break;
      case CPaveNum::kOpMontantRemise: m_Ticket.ChangerRemiseLigneMontant(cle, valeur, nullptr); break;
      default: break;
    }
  }
  m_Ticket.MAJListeTicket();
}

std::unique_ptr<QMenu> CEcranVenteFrame::MenuPanes() {
  if (!m_bModeParametrage) return nullptr;
  auto menu = std::make_unique<QMenu>();
  menu->setObjectName(QString::number(kMenuPanes));
  menu->setTitle(ToQString(Texte(kMenuPanes)));
  for (int id = kPaneTicket; id <= kPaneListeArticles; ++id) {
    QAction* action = menu->addAction(ToQString(Texte(unsigned(id))));
    action->setData(id);
    action->setCheckable(true);
    action->setChecked(IsPaneOuvert(id));
    action->setEnabled(IsPaneCommandeActive(id));
    connect(action, &QAction::triggered, this, [this, id] { OnAfficherPane(id); });
  }
  menu->addSeparator();
  QAction* parametrages = menu->addAction(ToQString(Texte(kParametrages)));
  parametrages->setData(int(kParametrages));
  connect(parametrages, &QAction::triggered, this, &CEcranVenteFrame::OnParametrages);
  return menu;
}

bool CEcranVenteFrame::EnregistrerDisposition() { return m_PaneManager->SaveDockingLayout(); }

// --- the grid -------------------------------------------------------------------------

ERegKey CEcranVenteFrame::CleTicket() const { return m_RegParametrage.SubKey("Ticket"); }

void CEcranVenteFrame::CreerGrille() {
  const uint8_t* societe = EAppServices::CurrentSocieteRecord();
  const int nbGammes = societe ? qBound(0, int(RecordGet<int16_t>(societe, CSociete::kNbGammes)), 10) : 0;
  m_modeleLignes = std::make_unique<CLignesTicketModel>(m_grille, nbGammes);
  m_ReportArticles = new CXTPReportControlCaisse(this);
  m_ReportArticles->setObjectName(QStringLiteral("ctl%1").arg(int(kIdGrille)));
  m_ReportArticles->setModel(m_modeleLignes.get());
  m_ReportArticles->setItemDelegate(new CLigneRecordDelegate(m_ReportArticles));
  m_ReportArticles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_ReportArticles->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_ReportArticles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_ReportArticles->setSortingEnabled(false);
  QHeaderView* header = m_ReportArticles->header();
  header->setSectionsClickable(false);
  header->setSectionsMovable(m_bModeParametrage);
  header->setStretchLastSection(false);
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header, &QWidget::customContextMenuRequested, this, &CEcranVenteFrame::OnMenuColonnes);
  connect(m_ReportArticles, &CXTPReportControlCaisse::contextMenuAsked, this, [this](const QPoint& point) {
    if (std::unique_ptr<QMenu> menu = MenuPanes()) menu->exec(m_ReportArticles->viewport()->mapToGlobal(point));
  });
  // The font of the grid: the application's, a fifth taller, bold.
  QFont police = QApplication::font();
  if (police.pixelSize() > 0)
    police.setPixelSize(int(police.pixelSize() * 1.2));
  else
    police.setPointSize(int(police.pointSizeF() * 1.2));
  police.setWeight(QFont::Bold);
  m_ReportArticles->setFont(police);
  // The titles keep the toolkit's own font, the application's, each whole.
  m_ReportArticles->SetTitlesWhole(QApplication::font());
  m_modeleLignes->SetPolice(police);
  LireCouleursGrille();
  // The columns share the pane's width, in proportion to their widths.
  m_ReportArticles->SetAutoColumnSizing(true);
  LireParametresColonnes();
  AjusterColonnesNombres();
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(m_modeleLignes.get(), signal, this, &CEcranVenteFrame::AjusterColonnesNombres);
  connect(m_modeleLignes.get(), &QAbstractItemModel::dataChanged, this, &CEcranVenteFrame::AjusterColonnesNombres);
  connect(m_modeleLignes.get(), &QAbstractItemModel::modelReset, this, &CEcranVenteFrame::AjusterColonnesNombres);
  connect(m_modeleLignes.get(), &CLignesTicketModel::selectionGrilleChangee, this,
          &CEcranVenteFrame::AfficherSelectionGrille);
  connect(m_modeleLignes.get(), &CLignesTicketModel::selectionGrilleChangee, this,
          &CEcranVenteFrame::OnSelectionLigne);
  connect(m_ReportArticles->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &CEcranVenteFrame::OnSelectionVue);
}

void CEcranVenteFrame::LireCouleursGrille() {
  if (!m_ReportArticles) return;
  const ERegKey cle = CleTicket();
  const QColor fonce = screen_store::ColorFromRef(screen_store::ReadColour(cle, "Couleur En-tête 1", screen_store::kOrange));
  const QColor clair = screen_store::ColorFromRef(screen_store::ReadColour(cle, "Couleur En-tête 2", screen_store::kCream));
  const QColor ligne = screen_store::ColorFromRef(screen_store::ReadColour(cle, "Couleur ligne", 0x0986E6));
  m_ReportArticles->header()->setStyleSheet(
      QStringLiteral("QHeaderView::section { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, "
                     "stop:1 %2); border: 0px; border-right: 1px solid %1; padding: 2px; }")
          .arg(clair.name(), fonce.name()));
  QPalette palette = m_ReportArticles->palette();
  palette.setColor(QPalette::Highlight, ligne);
  palette.setColor(QPalette::Inactive, QPalette::Highlight, ligne);
  m_ReportArticles->setPalette(palette);
  m_ReportArticles->viewport()->update();
}

void CEcranVenteFrame::LireParametresColonnes() {
  const ERegKey cle = CleTicket();
  const int colonnes = m_modeleLignes->columnCount();
  // A set of columns other than the one saved starts from the defaults.
  if (!cle[NomColonne(colonnes - 1, "visible")].Exist()) {
    for (const Chaine& nom : cle.GetValueNames())
      if (EstValeurColonne(nom)) cle.Delete(nom);
  }
  for (int i = 0; i < colonnes; ++i) {
    m_ReportArticles->setColumnHidden(i, !cle[NomColonne(i, "visible")].GetBool(true));
    m_modeleLignes->SetAlignement(i, static_cast<int>(cle[NomColonne(i, "alignement")].Get(0u)));
    const uint32_t largeur = cle[NomColonne(i, "largeur")].Get(uint32_t(m_modeleLignes->LargeurDefaut(i)));
    m_ReportArticles->SetColumnBaseWidth(i, static_cast<int>(std::clamp<uint32_t>(largeur, 1, 4000)));
  }
  m_ReportArticles->FitColumns();
}

void CEcranVenteFrame::AjusterColonnesNombres() {
  if (!m_ReportArticles || !m_modeleLignes) return;
  // Their titles are kept whole by the grid itself.
  const QFontMetrics cellules(m_ReportArticles->font());
  for (int c = 0; c < m_modeleLignes->columnCount(); ++c)
    if (m_modeleLignes->EstColonneNombre(c))
      m_ReportArticles->SetColumnMinimumWidth(c, m_modeleLignes->LargeurTextes(c, cellules));
}

void CEcranVenteFrame::EnregistrerParametrage() {
  if (m_pAfficheur) m_pAfficheur->EnregistrerParametrage();
  if (!m_ReportArticles) return;
  const ERegKey cle = CleTicket();
  ERegBatch lot;
  for (int i = 0; i < m_modeleLignes->columnCount(); ++i) {
    cle[NomColonne(i, "visible")].SetBool(!m_ReportArticles->isColumnHidden(i));
    cle[NomColonne(i, "alignement")].Set(uint32_t(m_modeleLignes->GetAlignement(i)));
    // A hidden column keeps the width it will have again when shown.
    const int largeur = m_ReportArticles->isColumnHidden(i) ? m_ReportArticles->ColumnBaseWidth(i)
                                                            : m_ReportArticles->header()->sectionSize(i);
    cle[NomColonne(i, "largeur")].Set(uint32_t(largeur));
  }
  lot.Close();
}

std::unique_ptr<QMenu> CEcranVenteFrame::MenuColonnes(int colonne) {
  if (!m_bModeParametrage || !m_modeleLignes) return nullptr;
  auto menu = std::make_unique<QMenu>();
  QMenu* colonnes = menu->addMenu(ToQString(Texte(6620)));
  for (int i = 0; i < m_modeleLignes->columnCount(); ++i) {
    QAction* action = colonnes->addAction(m_modeleLignes->headerData(i, Qt::Horizontal).toString());
    action->setData(kCmdColonne + i);
    action->setCheckable(true);
    action->setChecked(!m_ReportArticles->isColumnHidden(i));
    action->setEnabled(i != CLignesTicketModel::kColonneArticle);
  }
  QMenu* alignement = menu->addMenu(ToQString(Texte(6624)));
  const int actuel = m_modeleLignes->GetAlignement(colonne);
  for (auto [texte, commande, valeur] :
       {std::tuple{6621u, int(kCmdAlignerGauche), 0}, {6622u, int(kCmdAlignerDroite), 2}, {6623u, int(kCmdCentrer), 1}}) {
    QAction* action = alignement->addAction(ToQString(Texte(texte)));
    action->setData(commande);
    action->setCheckable(true);
    action->setChecked(actuel == valeur);
  }
  return menu;
}

void CEcranVenteFrame::OnMenuColonnes(const QPoint& point) {
  QHeaderView* header = m_ReportArticles->header();
  const int colonne = header->logicalIndexAt(point);
  std::unique_ptr<QMenu> menu = MenuColonnes(colonne);
  if (!menu) return;
  const QAction* choisie = menu->exec(header->mapToGlobal(point));
  if (choisie) AppliquerCommandeColonne(colonne, choisie->data().toInt());
}

void CEcranVenteFrame::AppliquerCommandeColonne(int colonne, int commande) {
  if (!m_modeleLignes) return;
  const int colonnes = m_modeleLignes->columnCount();
  if (commande >= kCmdColonne && commande < kCmdColonne + colonnes) {
    const int i = commande - kCmdColonne;
    if (i != CLignesTicketModel::kColonneArticle) m_ReportArticles->setColumnHidden(i, !m_ReportArticles->isColumnHidden(i));
    return;
  }
  if (colonne < 0 || colonne >= colonnes) return;
  if (commande == kCmdAlignerGauche) m_modeleLignes->SetAlignement(colonne, 0);
  if (commande == kCmdAlignerDroite) m_modeleLignes->SetAlignement(colonne, 2);
  if (commande == kCmdCentrer) m_modeleLignes->SetAlignement(colonne, 1);
}

void CEcranVenteFrame::RemplirExemples() {
  m_grille.RemoveAll();
  const Chaine designation = Texte(4561);
  const Chaine famille = LibelleArticle(1124, Texte(6617)), article = LibelleArticle(1121, Texte(6614));
  struct Exemple {
    double quantite, prix, remise, montant;
  };
  for (const Exemple& e : {Exemple{2, 25.49, 2.5, 49.7}, Exemple{5, 13, 0, 65}}) {
    auto ligne = std::make_unique<CLigneRecord>();
    ligne->m_genre = CLigneRecord::rArticle;
    ligne->m_apercu = designation;
    ligne->m_famille = famille;
    ligne->m_code = article;
    ligne->m_quantite = e.quantite;
    ligne->m_prixUnitaire = e.prix;
    ligne->m_tauxRemise = e.remise;
    ligne->m_montant = e.montant;
    ligne->m_nombre = 2;
    ligne->m_decQuantite = 0;
    ligne->m_decPrix = ligne->m_decRemise = 2;
    m_grille.AjouterLigne(std::move(ligne), true, true);
  }
  m_grille.Populate();
}

void CEcranVenteFrame::MajSousTotal(int index) {
  if (index < 0) return;
  int cible = -1;
  for (int i = index; i < m_grille.GetCount() && cible < 0; ++i)
    if (m_grille.GetAt(i)->m_genre == CLigneRecord::rSousTotal) cible = i;
  if (cible < 0) return;
  double somme = 0;
  for (int i = cible - 1; i >= 0; --i) {
    const CLigneRecord* ligne = m_grille.GetAt(i);
    if (ligne->m_genre == CLigneRecord::rSousTotal) break;
    if (ligne->m_genre == CLigneRecord::rArticle || ligne->m_genre == CLigneRecord::rBonAchat ||
        ligne->m_genre == CLigneRecord::rAbonnement)
      somme += ligne->m_montant;
  }
  CLigneRecord* total = m_grille.GetAt(cible);
  total->m_prixUnitaire = somme;
  total->m_montant = somme;
  m_modeleLignes->LigneModifiee(cible);
}

void CEcranVenteFrame::AfficherSelectionGrille() {
  if (!m_ReportArticles || m_synchroSelection) return;
  m_synchroSelection = true;
  QItemSelectionModel* selection = m_ReportArticles->selectionModel();
  QItemSelection lignes;
  for (const CLigneRecord* ligne : m_grille.GetSelection()) {
    const int row = m_grille.IndexOf(ligne);
    if (row >= 0) lignes.select(m_modeleLignes->index(row, 0), m_modeleLignes->index(row, m_modeleLignes->columnCount() - 1));
  }
  selection->select(lignes, QItemSelectionModel::ClearAndSelect);
  const int focus = m_grille.IndexOf(m_grille.GetFocus());
  if (focus >= 0) {
    selection->setCurrentIndex(m_modeleLignes->index(focus, 0), QItemSelectionModel::NoUpdate);
    m_ReportArticles->scrollTo(m_modeleLignes->index(focus, 0));
  }
  m_synchroSelection = false;
}

void CEcranVenteFrame::OnSelectionVue() {
  if (m_synchroSelection) return;
  m_synchroSelection = true;
  std::vector<CLigneRecord*> lignes;
  for (const QModelIndex& index : m_ReportArticles->selectionModel()->selectedRows())
    if (CLigneRecord* ligne = m_modeleLignes->LigneAt(index.row())) lignes.push_back(ligne);
  m_grille.SetSelection(lignes);
  m_synchroSelection = false;
}

SAfficheurTextes* CEcranVenteFrame::GetAfficheur() {
  if (!m_pAfficheur) return nullptr;
  m_textesAfficheur.afficherCAJour = m_pAfficheur->GetAfficherCAJour();
  return &m_textesAfficheur;
}

void CEcranVenteFrame::UpdateCaptions() {
  if (!m_pAfficheur) return;
  auto& lignes = m_pAfficheur->textes;
  const SAfficheurTextes& t = m_textesAfficheur;
  lignes[CAfficheurForm::kClient] = t.client;
  lignes[CAfficheurForm::kVendeur] = t.vendeur;
  lignes[CAfficheurForm::kTarif] = t.tarif;
  lignes[CAfficheurForm::kCA] = t.chiffreAffaires;
  lignes[CAfficheurForm::kNbPassages] = t.passages;
  lignes[CAfficheurForm::kSousTotal] = t.resteAPayer;
  lignes[CAfficheurForm::kCAJour] = t.afficherCAJour ? t.caJour : Chaine();
  m_pAfficheur->UpdateCaptions();
  // Drawn when the event loop next runs, once: a scanned line changes the
  // texts more than once before it returns.
  m_pAfficheur->update();
}
