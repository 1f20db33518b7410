#include "management/variants/CArtMasterGestionGrille.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QShowEvent>
#include <QTabBar>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "business/catalogue/ArticlePriceCalculator.h"
#include "business/catalogue/CArtFourn.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CDepot.h"
#include "business/company/CSociete.h"
#include "dict/ArtFourn.h"
#include "dict/Article.h"
#include "dict/CNC8.h"
#include "dict/Fourn.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/ketrine/DVariable.h"
#include "framework/lunaro/EFieldSet.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/orvasse/EVarPerso.h"
#include "framework/orvasse/grid/EGrid.h"
#include "framework/qt/QtText.h"
#include "management/referenceviews/ParamsBoutique.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
#include "management/variants/CArtMasterPageDepots.h"
#include "management/variants/VariantChamps.h"
#include "ui/controls/CComboSaisie.h"
#include "ui/layout/GGridWnd.h"

namespace {

constexpr int kLargeurColonneGestion = 90;
constexpr int kLgTitreGestion = 140;
constexpr const char* kReferenceFournisseur = "ArtFournReferenceArt";
constexpr const char* kCodeFournisseurPrincipal = "ArtFournCodeFourn";
constexpr const char* kCodeBarreGestion = "CodeSecondaire";
constexpr const char* kNomenclatureGestion = "CodeOption2";
constexpr const char* kCauseIndispoGestion = "OptionGroupe7";

}  // namespace

// --- the page base ----------------------------------------------------------------

CArtMasterGestionGrille::CArtMasterGestionGrille(unsigned templateId, const Chaine& titre, CArtMasterGammeDataTreeCtrl* arbre,
                                                 std::unique_ptr<GGridGammeMsg> msg, std::vector<Chaine> onglets,
                                                 std::vector<Colonne> colonnes, QWidget* parent)
    : GResizablePage(templateId, parent),
      m_arbre(arbre),
      m_colonnes(std::move(colonnes)),
      m_msg(std::move(msg)),
      m_grille(std::make_unique<EGrid>()),
      m_fenetre(new GGridWnd(this)),
      m_onglets(new QTabBar(this)),
      m_selection(new QComboBox(this)),
      m_niveau(new CComboAxeArbre(this)) {
  setWindowTitle(ToQString(titre));
  m_fenetre->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  m_onglets->setObjectName(QStringLiteral("ctl%1").arg(IDC_ONGLETS));
  m_selection->setObjectName(QStringLiteral("ctl%1").arg(IDC_SELECTION));
  m_niveau->setObjectName(QStringLiteral("ctl%1").arg(IDC_NIVEAU));
  auto* grid = new QGridLayout(this);
  m_libelleSelection = new QLabel(QStringLiteral("Sélection :"), this);
  m_libelleSelection->setBuddy(m_selection);
  grid->addWidget(m_onglets, 0, 0, 1, 3);
  grid->addWidget(m_libelleSelection, 1, 0);
  grid->addWidget(m_selection, 1, 1);
  // The level's long items take a row of their own.
  grid->addWidget(m_niveau, 2, 0, 1, 3, Qt::AlignLeft);
  grid->addWidget(m_fenetre, 3, 0, 1, 3);
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(1, 1);
  for (const Chaine& onglet : onglets) m_onglets->addTab(ToQString(onglet));
  m_onglets->setVisible(onglets.size() > 1);
  for (size_t i = 0; i < m_colonnes.size(); ++i) m_selection->addItem(ToQString(m_colonnes[i].entete), static_cast<int>(i));
  m_selection->setCurrentIndex(0);
  // The placeholder shows the grid, which starts with no line.
  m_grille->Init(m_fenetre, m_msg.get(), nullptr, 1, 0);
  m_layout.Load("Grilles/Article Collectif/" + titre, m_grille.get());
  m_grille->SetLengthTitle(EGrid::titleSelector, kLgTitreGestion);
  connect(m_onglets, &QTabBar::currentChanged, this, [this] { Construire(); });
  connect(m_selection, &QComboBox::currentIndexChanged, this, [this] { Construire(); });
  // After the combo kept the choice (its own slot comes first).
  connect(m_niveau, &QComboBox::activated, this, [this] { Construire(); });
  if (m_arbre && m_arbre->selectionModel())
    connect(m_arbre->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
      // A new node may change the level combo's items.
      if (isVisible()) Construire();
    });
}

CArtMasterGestionGrille::~CArtMasterGestionGrille() {
  if (m_charge) m_layout.SaveGrid(ShapeOfGrid(*m_grille), 0);
  // The grid shows the tree's data: it lets go of them first, and the tree
  // of the grid.
  m_grille->Init(m_fenetre, m_msg.get(), nullptr, 1, 0);
  if (m_arbre) m_arbre->OublierGrille(m_grille.get());
}

int CArtMasterGestionGrille::GetOnglet() const { return std::max(0, m_onglets->currentIndex()); }

Chaine CArtMasterGestionGrille::NomVariable(const Colonne& colonne) const {
  Chaine nom(colonne.nom);
  if (colonne.parTarif) nom.Format("%s%d", colonne.nom.GetString(), GetOnglet());
  return nom;
}

Chaine CArtMasterGestionGrille::VariableColonne(uint32_t colonne) const {
  if (colonne == 0 || colonne > m_variables.size()) return Chaine();
  return m_variables[colonne - 1];
}

Chaine CArtMasterGestionGrille::VariableSelection() const {
  const int i = m_selection->currentData().toInt();
  if (m_selection->currentIndex() < 0 || i < 0 || i >= static_cast<int>(m_colonnes.size())) return Chaine();
  return NomVariable(m_colonnes[static_cast<size_t>(i)]);
}

ErFieldComposite& CArtMasterGestionGrille::ChampsLigne(void* buffer) {
  DRubricTable* rangee = m_arbre && m_arbre->GetCursorCache() ? m_arbre->GetCursorCache()->GetRowRubric() : nullptr;
  if (rangee != m_rubriqueChamps) {
    m_champs.RemoveAll();
    if (rangee) m_champs.BuildFromDico(rangee, buffer, 0);
    m_rubriqueChamps = rangee;
  } else {
    for (int i = 0; i < m_champs.GetSize(); ++i) m_champs.GetAt(i).SetRecordAddress(buffer);
  }
  return m_champs;
}

ArticlePriceCalculator& CArtMasterGestionGrille::CalculLigne(void* buffer, size_t taille) {
  DRubricTable* rangee = m_arbre && m_arbre->GetCursorCache() ? m_arbre->GetCursorCache()->GetRowRubric() : nullptr;
  if (!m_calcul || rangee != m_rubriqueCalcul || taille != m_tailleCalcul) {
    m_calcul = std::make_unique<ArticlePriceCalculator>();
    m_calcul->BindFields(ChampsLigne(buffer));
    m_rubriqueCalcul = rangee;
    m_tailleCalcul = taille;
  } else if (buffer != m_baseCalcul) {
    m_calcul->DeplacerEnregistrement(m_baseCalcul, buffer, taille);
  } else {
    m_calcul->RelireOperateurs();
  }
  m_baseCalcul = buffer;
  return *m_calcul;
}

void CArtMasterGestionGrille::showEvent(QShowEvent* event) {
  GResizablePage::showEvent(event);
  Construire();
}

void CArtMasterGestionGrille::Construire() {
  if (!m_arbre || !m_arbre->GetCursorCache()) return;
  if (!m_arbre->GetFiller()) m_arbre->AttacherFiller();
  m_niveau->Remplir(*m_arbre);
  const DRubricTable* rangee = m_arbre->GetCursorCache()->GetRowRubric();
  const Chaine choisie = VariableSelection();
  EDataExplorerCalculations calculs;
  int priorite = 0;
  for (const Colonne& c : m_colonnes) {
    const Chaine nom = NomVariable(c);
    const DVariable* v = rangee ? rangee->FindVariable(nom) : nullptr;
    if (!v) continue;
    if (nom == choisie) priorite = calculs.GetCount();
    calculs.Add({kAggregationCommonValue, nom, v->GetType(), v->GetSize(), c.entete, c.decimales});
  }
  calculs.SetPriority(priorite);
  m_arbre->SetCalculs(calculs, m_niveau->GetNiveau());
  Rafraichir();
}

void CArtMasterGestionGrille::Rafraichir() {
  EDataExplorerCursorCache* cache = m_arbre ? m_arbre->GetCursorCache() : nullptr;
  if (!cache) return;
  if (m_charge) m_grille->SaveCurrent();
  m_matrice = !m_arbre->ModeGrille();
  // The value shown matters to the matrix alone: the list shows them all.
  m_selection->setVisible(m_matrice);
  m_libelleSelection->setVisible(m_matrice);
  m_msg->SetModeListe(!m_matrice);
  m_variables.clear();
  if (m_matrice) {
    EDataExplorerGridUIBuildEData* matrice = m_arbre->DonneesMatrice(m_grille.get(), m_msg.get());
    if (!matrice) return;
    m_grille->Init(m_fenetre, m_msg.get(), matrice);
    m_grille->RemoveAllCols();
    // One value for every combination: its column is titled with the value.
    const bool uneValeur = m_niveau->count() > 0 && m_niveau->GetNiveau() == 0;
    for (int c = 0; c < matrice->GetColumnCount(); ++c)
      m_grille->AddCol(static_cast<uint32_t>(c + 1), uneValeur ? FromQString(m_selection->currentText()) : matrice->ColumnLabel(c),
                       matrice->ColumnField(c),
                       kLargeurColonneGestion);
  } else {
    EDataExplorerListData* liste = m_arbre->DonneesListe(m_grille.get());
    m_grille->Init(m_fenetre, m_msg.get(), liste);
    m_grille->RemoveAllCols();
    const DRubricTable* rangee = cache->GetRowRubric();
    for (const Colonne& c : m_colonnes) {
      const Chaine nom = NomVariable(c);
      const DVariable* var = rangee ? rangee->FindVariable(nom) : nullptr;
      if (!var) continue;
      m_variables.push_back(nom);
      const auto id = static_cast<uint32_t>(m_variables.size());
      if (c.fixe) m_msg->AjouterColonneFixe(id);
      m_grille->AddCol(id, c.entete, EFieldDesc{var->GetType(), var->GetOffset(), var->GetSize(), c.decimales},
                       kLargeurColonneGestion);
    }
  }
  m_grille->WidenToHeadings();
  m_grille->SetModeEdit(true, true);
  m_grille->Reset();
  m_charge = true;
}

// --- complements and web infos --------------------------------------------------------

GGridArtMasterComplementMsg::GGridArtMasterComplementMsg(CArtMasterGammeDataTreeCtrl* arbre) : GGridGammeMsg(arbre) {}

int GGridArtMasterComplementMsg::IsEditCol(uint32_t column) {
  const int base = GGridGammeMsg::IsEditCol(column);
  if (!base || IsModeListe() || !m_page) return base;
  // A variant's own reference and bar code are never typed for a crossing
  // of several.
  const Chaine variable = m_page->VariableSelection();
  return variable == kReferenceFournisseur || variable == kCodeBarreGestion ? 0 : base;
}

CComboCodeCellule::CComboCodeCellule(int id, QWidget* parent) : QComboBox(parent), EControl(this) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  connect(this, &QComboBox::activated, this, [this] {
    if (!IsFilling() && currentIndex() >= 0) OnUserChange(Chaine(std::to_string(currentData().toInt()).c_str()));
  });
}

CComboCodeTVA::CComboCodeTVA(int id, QWidget* parent, bool parafiscale) : CComboCodeCellule(id, parent) {
  CSociete societe;
  if (societe.GetFirst(0) < 0) return;
  if (parafiscale)
    societe.RemplirComboTPF(this);
  else
    societe.RemplirComboTVA(this);
}

void CComboCodeCellule::UpdateFromRecord() {
  SetFilling(true);
  const int code = std::atoi(GetFieldText().GetString());
  if (findData(code) < 0) addItem(QString::number(code), code);
  setCurrentIndex(findData(code));
  SetFilling(false);
}

EControl* GGridArtMasterComplementMsg::GetControl(uint32_t column, QWidget* parent) {
  EGrid* grille = GetGrid();
  const Chaine variable = !m_page ? Chaine() : IsModeListe() ? m_page->VariableColonne(column) : m_page->VariableSelection();
  const EFieldDesc* champ = grille ? grille->GetColField(column) : nullptr;
  if (champ && variable == "TVAAchat") {
    auto* combo = new CComboCodeTVA(static_cast<int>(column), parent);
    combo->Bind(*champ);
    return combo;
  }
  if (champ && variable == kCauseIndispoGestion) {
    auto* combo = new CComboCodeCellule(static_cast<int>(column), parent);
    for (int cause = 0; cause < 4; ++cause) combo->addItem(ToQString(LibelleCauseIndisponibilite(cause)), cause);
    combo->Bind(*champ);
    return combo;
  }
  const bool fournisseur = variable == kCodeFournisseurPrincipal, nomenclature = variable == kNomenclatureGestion;
  if ((!fournisseur && !nomenclature) || !champ) return GGridGammeMsg::GetControl(column, parent);
  auto* combo = new CComboSaisie(static_cast<int>(column), parent);
  combo->Bind(*champ);
  const bool pret = fournisseur ? combo->Init(dict::Fourn::kTableId, 0, 1, dict::Fourn::Code.id)
                                : combo->Init(dict::CNC8::kTableId, dict::CNC8::Key0.number, -1, dict::CNC8::CodeNC.id);
  if (!pret) {
    delete combo;
    return GGridGammeMsg::GetControl(column, parent);
  }
  return combo;
}

namespace {

std::unique_ptr<GGridGammeMsg> HandlerComplement(CArtMasterGammeDataTreeCtrl* arbre) {
  return std::make_unique<GGridArtMasterComplementMsg>(arbre);
}

Chaine EnteteComplement(uint32_t id) { return variantes::EnteteDico(id); }

// The complement page's columns: the purchase VAT code; the stock levels
// of the article with one depot (with more, the reorder page has them per
// depot); the main supplier's code, reference, price, the depot's multiple
// in place of the supplier's (with two depots or more), multiple and
// delay; the weights, packing and volume; the bar code and the customs
// nomenclature; then the dossier's custom fields of the articles, in the
// dictionary's order.
std::vector<CArtMasterGestionGrille::Colonne> ColonnesComplement() {
  namespace A = dict::Article;
  namespace AF = dict::ArtFourn;
  const bool depots = CDepot::IsMultiDepots();
  std::vector<CArtMasterGestionGrille::Colonne> colonnes{{"TVAAchat", false, EnteteComplement(A::TVAAchat.id), 0}};
  if (!depots) {
    colonnes.push_back({"StockMini", false, EnteteComplement(A::StockMini.id), 2});
    colonnes.push_back({"SeuilReappro", false, EnteteComplement(A::SeuilReappro.id), 2});
  }
  colonnes.push_back({kCodeFournisseurPrincipal, false, Chaine("Fournisseur principal"), 0});
  colonnes.push_back({kReferenceFournisseur, false, EnteteComplement(AF::RefFournisseur.id), 0});
  colonnes.push_back({"ArtFournPrixAchat", false, EnteteComplement(AF::PrixAchat.id), 2});
  if (depots) colonnes.push_back({"MultipleDepot", false, EnteteComplement(A::MultipleDepot.id), 0});
  for (const CArtMasterGestionGrille::Colonne& c :
       {CArtMasterGestionGrille::Colonne{"ArtFournMultiReappro", false, EnteteComplement(AF::MultipleReappro.id), 2},
        {"ArtFournDelaiReappro", false, EnteteComplement(AF::DelaiFournisseur.id), 0},
        {"PoidsNet", false, EnteteComplement(A::PoidsNet.id), 3},
        {"PoidsBrut", false, EnteteComplement(A::PoidsBrut.id), 3},
        {"Colisage", false, EnteteComplement(A::Colisage.id), 2},
        {"Conditionnement", false, EnteteComplement(A::Conditionnement.id), 2},
        {"Volume", false, EnteteComplement(A::Volume.id), 3},
        {kCodeBarreGestion, false, Chaine("Code barre"), 0},
        {kNomenclatureGestion, false, Chaine("Nomenclature NC8"), 0}})
    colonnes.push_back(c);
  EDataTable articles(CArticle::kTableId, nullptr);
  if (const DRubricTable* rubrique = articles.GetRubric())
    for (const DVariable* champ : EVarPerso::GetFields(*rubrique))
      colonnes.push_back({champ->GetName(), false, champ->GetHeader(), champ->GetPrecision(nullptr, 0)});
  return colonnes;
}

// The web page's columns: sold on the web, the availability settings, the
// availability delay and the label shown when unavailable, the three web
// texts.
std::vector<CArtMasterGestionGrille::Colonne> ColonnesWebInfos() {
  namespace A = dict::Article;
  std::vector<CArtMasterGestionGrille::Colonne> colonnes;
  const std::pair<const char*, const DFieldLayout*> champs[] = {
      {"bWeb", &A::bWeb},
      {"OptionGroupe2", &A::OptionGroupe2},
      {"OptionGroupe3", &A::OptionGroupe3},
      {"OptionGroupe4", &A::OptionGroupe4},
      {"OptionGroupe5", &A::OptionGroupe5},
      {"OptionGroupe6", &A::OptionGroupe6},
      {"OptionGroupe8", &A::OptionGroupe8},
      {"OptionGroupeValeur", &A::OptionGroupeValeur},
      {kCauseIndispoGestion, &A::OptionGroupe7},
      {"TexteWeb1", &A::TexteWeb1},
      {"TexteWeb2", &A::TexteWeb2},
      {"TexteWeb3", &A::TexteWeb3}};
  for (const auto& [nom, champ] : champs) colonnes.push_back({Chaine(nom), false, EnteteComplement(champ->id), 0});
  return colonnes;
}

}  // namespace

CArtMasterComplements::CArtMasterComplements(CArtMasterGammeDataTreeCtrl* arbre, QWidget* parent)
    : CArtMasterGestionGrille(IDD, Chaine("Complément"), arbre, HandlerComplement(arbre), {}, ColonnesComplement(),
                              parent) {
  static_cast<GGridArtMasterComplementMsg*>(GetHandler())->SetPage(this);
}

void CArtMasterComplements::OnValeurModifiee(const Chaine& variable, EFieldSet& ligne) {
  if (variable != kCodeFournisseurPrincipal) return;
  EField saisi = ligne[kCodeFournisseurPrincipal];
  EField article = ligne["CodeFourn"];
  if (!saisi.IsBound() || !article.IsBound()) return;
  // The article names the supplier typed as its main one.
  const Chaine code(static_cast<const char*>(saisi.GetData()), dict::ArtFourn::CodeFournisseur.width, true);
  std::memset(article.GetData(), 0, CArticle::kCodeFournSize);
  code.CopyToBuffer(static_cast<char*>(article.GetData()), CArticle::kCodeFournSize, 0);
  // The pair starts from the article's purchase price and multiple and the
  // supplier's delay, as on an article's own suppliers page.
  EField prix = ligne["ArtFournPrixAchat"], multiple = ligne["ArtFournMultiReappro"],
         delai = ligne["ArtFournDelaiReappro"], pxAchat = ligne["PxAchat"], multipleArticle = ligne["MultipleReappro"];
  if (!prix.IsBound() || !multiple.IsBound() || !delai.IsBound() || !pxAchat.IsBound() || !multipleArticle.IsBound()) return;
  namespace AF = dict::ArtFourn;
  std::vector<uint8_t> paire(static_cast<size_t>(AF::kSize), 0);
  code.CopyToBuffer(reinterpret_cast<char*>(paire.data() + AF::CodeFournisseur.offset), AF::CodeFournisseur.width, 0);
  double px = 0;
  float mult = 0;
  std::memcpy(&px, pxAchat.GetData(), sizeof px);
  std::memcpy(&mult, multipleArticle.GetData(), sizeof mult);
  if (!CArtFourn::PoserDefautsFournisseur(paire.data(), px, mult)) return;
  std::memcpy(prix.GetData(), paire.data() + AF::PrixAchat.offset, AF::PrixAchat.width);
  std::memcpy(multiple.GetData(), paire.data() + AF::MultipleReappro.offset, AF::MultipleReappro.width);
  std::memcpy(delai.GetData(), paire.data() + AF::DelaiFournisseur.offset, AF::DelaiFournisseur.width);
}

CArtMasterWebInfos::CArtMasterWebInfos(CArtMasterGammeDataTreeCtrl* arbre, QWidget* parent)
    : CArtMasterGestionGrille(IDD, Chaine("Web::Infos"), arbre, HandlerComplement(arbre), {}, ColonnesWebInfos(), parent) {
  static_cast<GGridArtMasterComplementMsg*>(GetHandler())->SetPage(this);
}

// --- the cache's notifier ----------------------------------------------------------------

void GNotifierCacheArtMaster::OnValueChanged(const EDataExplorerVariableID& variable, EFieldSet& row) {
  QWidget* active = m_pageActive ? m_pageActive() : nullptr;
  if (!active) return;
  if (m_tarifs && active == m_tarifs) {
    // A line the page recomputed itself is not recomputed again.
    if (!m_tarifs->IsEnPoussee()) m_tarifs->RecalculerPrix(variable, row);
  } else if (m_complements && active == m_complements) {
    m_complements->OnValeurModifiee(variable, row);
  }
}
