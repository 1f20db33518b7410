#include "management/variants/CArtMasterView.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cstring>
#include <initializer_list>

#include "base/StringText.h"
#include "business/catalogue/CArtMaster.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "business/catalogue/RecordBytes.h"
#include "data/EAppServices.h"
#include "dict/ArtMaster.h"
#include "dict/Collection.h"
#include "dict/Famille.h"
#include "dict/Localisation.h"
#include "dict/Societe.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "management/referenceviews/CArtImage.h"
#include "management/variants/CArtMasterGammeDataTreeCtrl.h"
#include "management/variants/CArtMasterGestionGrille.h"
#include "management/variants/CArtMasterPageDepots.h"
#include "management/variants/CArtMasterPages.h"
#include "management/variants/CArtMasterStat.h"
#include "management/variants/CStatArtMasterCumul.h"
#include "management/statpages/CStatistiquesArticle.h"
#include "management/variants/CDlgMajArticles.h"
#include "management/variants/EDataTreeArtGeneCursorEData.h"
#include "management/variants/VariantChamps.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/ECommandMessage.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/EPropertySheet.h"

using M = MarquesArtMaster;

namespace {
namespace AM = dict::ArtMaster;
constexpr int kLongueurOrdreGenerique = 9;
constexpr int kReponseOuiFamille = 6;

bool CodesGeneriquesAuto() {
  const uint8_t* s = EAppServices::CurrentSocieteRecord();
  return s && s[dict::Societe::GeneriquesCodeAuto.offset] != 0;
}

// The family record of `code`; empty when none.
std::vector<uint8_t> FamilleChoisie(const Chaine& code) {
  if (code.IsEmpty()) return {};
  CFamille familles;
  const std::vector<char> cle = variantes::Cle(code, CFamille::kCodeSize);
  if (familles.GetEqual(0, cle.data(), CFamille::kCodeSize) < 0) return {};
  const auto* r = static_cast<const uint8_t*>(familles.GetBuffer());
  return std::vector<uint8_t>(r, r + familles.GetSizeBuffer());
}
}  // namespace

CArtMasterView::CArtMasterView(QWidget* parent) : CFichiersView(IDD, parent) {
  SetKeyText(AM::CodeArtMaster.offset, AM::CodeArtMaster.width);
  auto* layout = new QVBoxLayout(this);
  auto* entete = new QGridLayout;
  m_code = new EEdit(IDC_CODE, this);
  m_code->Bind(FieldDesc(AM::CodeArtMaster));
  m_code->setMaxLength(AM::CodeArtMaster.width - 1);
  m_designation = new EEdit(IDC_DESIGNATION, this);
  m_designation->Bind(FieldDesc(AM::Designation));
  m_designation->setMaxLength(AM::Designation.width - 1);
  m_famille = new GEditCombo(IDC_FAMILLE, this);
  m_famille->Bind(FieldDesc(AM::CodeFam));
  m_famille->Init(dict::Famille::kTableId, dict::Famille::Key0.number, dict::Famille::Key1.number, dict::Famille::Code.id);
  m_collection = new GEditCombo(IDC_COLLECTION, this);
  m_collection->Bind(FieldDesc(AM::CodeCollection));
  m_collection->Init(dict::Collection::kTableId, dict::Collection::Key0.number, dict::Collection::Key1.number,
                     dict::Collection::Code.id);
  m_lieu = new GEditCombo(IDC_LIEU, this);
  m_lieu->Bind(FieldDesc(AM::CodeLieu));
  m_lieu->Init(dict::Localisation::kTableId, dict::Localisation::Key0.number, dict::Localisation::Key1.number,
               dict::Localisation::Code.id);
  const auto etiquette = [this](const char* texte, QWidget* buddy) {
    auto* label = new QLabel(ToQString(texte), this);
    label->setBuddy(buddy);
    return label;
  };
  Chaine collection = variantes::EnteteDico(dict::Collection::kTableId);
  if (collection.IsEmpty()) collection = "Co&llection";
  collection += " :";
  auto* labelCollection = new QLabel(ToQString(collection), this);
  labelCollection->setObjectName(QStringLiteral("ctl%1").arg(IDC_LABEL_COLLECTION));
  labelCollection->setBuddy(m_collection);
  entete->addWidget(etiquette("&Code :", m_code), 0, 0);
  entete->addWidget(m_code, 0, 1);
  entete->addWidget(etiquette("&Famille :", m_famille), 0, 2);
  entete->addWidget(m_famille, 0, 3);
  entete->addWidget(etiquette("&Localisation :", m_lieu), 0, 4);
  entete->addWidget(m_lieu, 0, 5);
  entete->addWidget(etiquette("&Désignation :", m_designation), 1, 0);
  entete->addWidget(m_designation, 1, 1, 1, 3);
  entete->addWidget(labelCollection, 1, 4);
  entete->addWidget(m_collection, 1, 5);
  entete->setColumnStretch(1, 1);
  entete->setColumnStretch(3, 1);
  layout->addLayout(entete);

  // The stock figures of all the variants, read-only.
  auto* figures = new QGridLayout;
  const char* titres[8] = {"Inventaire", "Entrées", "Sorties", "Stock Actuel", "Commandes Client",
                           "Commandes Fournisseur", "Stock Virtuel", "P.M.P."};
  const DFieldLayout* champs[8] = {&AM::QteInventaire, &AM::QteEntrees, &AM::QteSorties, &AM::StockReel,
                                   &AM::QteCdeClient, &AM::QteCdeFourn, &AM::StockVirtuel, &AM::PMP};
  for (int k = 0; k < 8; ++k) {
    auto* titre = new QLabel(ToQString(titres[k]), this);
    titre->setWordWrap(true);
    figures->addWidget(titre, 0, k);
    auto* valeur = new EEdit(kFigures[k], this);
    valeur->Bind(FieldDesc(*champs[k]));
    valeur->setReadOnly(true);
    valeur->setFocusPolicy(Qt::NoFocus);
    figures->addWidget(valeur, 1, k);
    m_figures.push_back(valeur);
  }
  layout->addLayout(figures);

  auto* bas = new QHBoxLayout;
  m_combinaisons = new QGroupBox(ToQString("Combinaisons..."), this);
  m_combinaisons->setObjectName(QStringLiteral("ctl%1").arg(IDC_COMBINAISONS));
  auto* groupe = new QVBoxLayout(m_combinaisons);
  groupe->setContentsMargins(5, 5, 5, 5);
  m_fiche = std::make_unique<CArtMasterFiche>(nullptr);
  m_arbre = new CArtMasterGammeDataTreeCtrl(nullptr, m_combinaisons);
  m_arbre->setObjectName(QStringLiteral("ctl%1").arg(IDC_ARBRE));
  SetOwnerWindow(m_arbre, this);
  groupe->addWidget(m_arbre);
  m_combinaisons->setFixedWidth(220);
  bas->addWidget(m_combinaisons);
  m_sheet = new EPropertySheet(this);
  m_sheet->setObjectName(QStringLiteral("ctl%1").arg(IDC_ONGLETS));
  bas->addWidget(m_sheet, 1);
  layout->addLayout(bas, 1);
  layout->setContentsMargins(5, 5, 5, 5);
  connect(m_code, &QLineEdit::textEdited, m_code, [this](const QString& text) {
    const int at = m_code->cursorPosition();
    m_code->setText(text.toUpper());
    m_code->setCursorPosition(at);
  });
}

void CArtMasterView::SetStatistiquesArticles(std::unique_ptr<IStatistiquesFiche> statistiques) {
  m_statArticles = std::move(statistiques);
}

CArtMasterView::~CArtMasterView() {
  // The pages and the tree go before the tables they read.
  disconnect(m_sheet, nullptr, this, nullptr);
  delete m_sheet;
  m_sheet = nullptr;
  delete m_arbre;
  m_arbre = nullptr;
  m_notifier.reset();
}

Chaine CArtMasterView::Code() const {
  return variantes::TexteChamp(const_cast<CArtMasterView*>(this)->GetBuffer(), AM::CodeArtMaster.offset,
                               AM::CodeArtMaster.width);
}

void CArtMasterView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  uint8_t* record = GetBuffer();
  const bool nouveau = GetPosition() == -1;
  if (nouveau) {
    // A new generic article starts without a code.
    std::memset(record + AM::CodeArtMaster.offset, 0, AM::CodeArtMaster.width);
    EControl::SetOrigin(this, record);
  }
  // The tree and the pages read the window's record.
  m_fiche = std::make_unique<CArtMasterFiche>(record);
  m_fiche->SetFenetre(this);
  m_fiche->SetNouveau(nouveau);
  m_fiche->SetDemandeQteInitiale(m_demandeQte);
  m_demandeQte = false;

  delete m_arbre;
  m_arbre = new CArtMasterGammeDataTreeCtrl(m_fiche.get(), m_combinaisons);
  m_arbre->setObjectName(QStringLiteral("ctl%1").arg(IDC_ARBRE));
  SetOwnerWindow(m_arbre, this);
  m_combinaisons->layout()->addWidget(m_arbre);
  m_articles = std::make_unique<CArticle>();
  m_arbre->SetFillMode(EDataTreeCtrl::fillDirect);
  m_arbre->InitGammeTree(m_articles.get(), std::make_unique<EDataTreeArtGeneCursorEData>(m_fiche.get(), m_articles.get()), 0);
  m_arbre->AttacherFiller();

  if (!m_statArticles) m_statArticles = std::make_unique<CStatistiquesArticle>();
  m_cumul = std::make_unique<CStatArtMasterCumul>(m_statArticles.get(), [this] { return ArticlesDuNoeud(); });
  m_stat = new CArtMasterStat(m_cumul.get(), m_sheet);
  m_stat->SetRecord(record);
  m_stat->SetFamille([this] { return Famille(); });
  if (CArtMasterFiche::NbDepots() >= 2) {
    m_etatStock = new CArtMasterEtatStock(m_cumul.get(), m_sheet);
    m_etatStock->SetRecord(record);
  }
  m_desc = new CArtMasterDesc(*m_fiche, m_sheet);
  m_infos = new CArtMasterInfos(*m_fiche, m_sheet);
  m_web = new CArtMasterWeb(*m_fiche, [this] { OnWebChange(); }, m_sheet);
  m_webPrincipal = new CArtMasterWebPrincipal(*m_fiche, m_sheet);
  m_tarifs = new CArtMasterTarifs(m_arbre,
                                  {[this] { return Famille(); }, [this] { return m_fiche && m_fiche->IsNouveau(); },
                                   [this] { SetModified(true); }, [this](bool occupe) { m_occupe = occupe; }},
                                  m_sheet);
  m_complements = new CArtMasterComplements(m_arbre, m_sheet);
  m_webInfos = new CArtMasterWebInfos(m_arbre, m_sheet);
  // A value typed for several variants is recomputed for each of them.
  m_notifier = std::make_unique<GNotifierCacheArtMaster>(m_tarifs, m_complements,
                                                         [this] { return m_sheet ? m_sheet->currentWidget() : nullptr; });
  m_arbre->AjouterNotifierCache(m_notifier.get());
  if (CArtMasterFiche::NbDepots() >= 2) m_reappro = new CArtMasterReappro(m_arbre, m_sheet);
  m_qteInitiale = new CArtMasterQteInitiale(m_arbre, m_sheet);
  for (QWidget* page : std::initializer_list<QWidget*>{m_stat, m_etatStock, m_desc, m_infos, m_tarifs, m_complements, m_web,
                                                          m_webPrincipal, m_webInfos, m_reappro, m_qteInitiale})
    if (page) page->hide();

  ReloadVariantTree();
  AjusterPages();
  m_sheet->setCurrentWidget(m_stat);
  connect(m_sheet, &QTabWidget::currentChanged, this, [this] { OnSelectionArbre(); });
  if (m_arbre->selectionModel())
    connect(m_arbre->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { OnSelectionArbre(); });
  m_pret = true;
  OnSelectionArbre();
  UpdateControls();
  m_nFirstControlId = nouveau && !CodesGeneriquesAuto() ? IDC_CODE : IDC_DESIGNATION;
  (nouveau && !CodesGeneriquesAuto() ? m_code : m_designation)->setFocus();
}

QWidget* CArtMasterView::PageOf(CArtMasterFiche::Page page) const {
  switch (page) {
    case CArtMasterFiche::pageStat: return m_stat;
    case CArtMasterFiche::pageDesc: return m_desc;
    case CArtMasterFiche::pageInfos: return m_infos;
    case CArtMasterFiche::pageWeb: return m_web;
    case CArtMasterFiche::pageWebPrincipal: return m_webPrincipal;
    case CArtMasterFiche::pageReappro: return m_reappro;
    case CArtMasterFiche::pageQteInitiale: return m_qteInitiale;
    case CArtMasterFiche::pageEtatStock: return m_etatStock;
    case CArtMasterFiche::pageTarifs: return m_tarifs;
    case CArtMasterFiche::pageComplements: return m_complements;
    case CArtMasterFiche::pageWebInfos: return m_webInfos;
    case CArtMasterFiche::kNbPages: break;
  }
  return nullptr;
}

std::vector<int> CArtMasterView::GetPagesShown() const {
  std::vector<int> pages;
  if (!m_fiche) return pages;
  for (int i = 0; i < m_sheet->count(); ++i)
    for (int p = CArtMasterFiche::pageStat; p < CArtMasterFiche::kNbPages; ++p)
      if (PageOf(static_cast<CArtMasterFiche::Page>(p)) == m_sheet->widget(i)) pages.push_back(p);
  return pages;
}

void CArtMasterView::AjusterPages() {
  if (!m_fiche || !m_stat) return;
  QWidget* courante = m_sheet->currentWidget();
  std::vector<QWidget*> pages;
  for (CArtMasterFiche::Page page : m_fiche->Pages()) pages.push_back(PageOf(page));
  m_sheet->SetPages(pages);
  m_sheet->setCurrentWidget(courante && m_sheet->indexOf(courante) >= 0 ? courante : m_stat);
}

void CArtMasterView::ReloadVariantTree() {
  if (!m_arbre || !m_arbre->GetCursorCache()) return;
  const uint8_t* record = GetBuffer();
  const Chaine code = Code();
  m_pret = false;
  m_arbre->StopBrowsing();
  const std::vector<char> cle = variantes::Cle(code, CArtMaster::kCodeSize);
  // A new generic article has no variant stored yet: none is read.
  if (code.IsEmpty()) {
    const char aucun[CArtMaster::kCodeSize] = {'\x7f'};
    m_articles->SetKeyRange(CArtMaster::kCleVariantes, aucun, CArtMaster::kCodeSize, aucun, CArtMaster::kCodeSize);
  } else {
    m_articles->SetKeyRange(CArtMaster::kCleVariantes, cle.data(), CArtMaster::kCodeSize, cle.data(), CArtMaster::kCodeSize);
  }
  const auto masque = static_cast<unsigned>(RecordGet<int32_t>(record, AM::MasqueGammes.offset));
  m_arbre->SetAxisMask(masque ? masque : GGammeDataTreeCtrl::kMaskShowAll);
  const Chaine ordre = variantes::TexteChamp(record, AM::OrdreGammes.offset, AM::OrdreGammes.width);
  m_arbre->SetAxisOrder(ordre, false);
  m_fiche->SetOrdreLu(m_arbre->GetAxisOrderString());
  m_arbre->SetCompareSource(RecordGet<int32_t>(record, AM::TriArbre.offset), false);
  m_arbre->SetDisplay(RecordGet<int32_t>(record, AM::AffichageArbre.offset), false);
  m_arbre->SetCursorPrefix("CodeArtMaster", code,
                           variantes::TexteChamp(record, AM::Designation.offset, AM::Designation.width));
  m_arbre->GetCursorCache()->ClearCache();
  m_arbre->Refill();
  m_fiche->SetAvecCombinaisons(!m_arbre->IsCacheEmpty());
  MajTitreArbre();
  // The pages read the record shown again.
  NotifyChildren();
  if (m_desc && m_sheet->currentWidget() == m_desc) m_desc->Charger();
  if (m_infos && m_sheet->currentWidget() == m_infos) m_infos->Charger();
  if (m_webPrincipal && m_sheet->currentWidget() == m_webPrincipal) m_webPrincipal->Charger();
  if (m_web) m_web->Charger();
  if (m_reappro && m_sheet->currentWidget() == m_reappro) m_reappro->Construire();
  if (m_qteInitiale && m_sheet->currentWidget() == m_qteInitiale) m_qteInitiale->Construire();
  m_pret = true;
  OnSelectionArbre();
}

void CArtMasterView::OnSelectionArbre() {
  if (!m_pret || !m_sheet || m_occupe) return;
  QWidget* courante = m_sheet->currentWidget();
  if (m_stat && courante == m_stat)
    m_stat->OnSetActive();
  else if (m_etatStock && courante == m_etatStock)
    m_etatStock->OnSetActive();
}

std::vector<std::vector<uint8_t>> CArtMasterView::ArticlesDuNoeud() {
  std::vector<std::vector<uint8_t>> articles;
  if (!m_arbre || !m_articles || !m_arbre->GetCursorCache() || m_arbre->IsCacheEmpty()) return articles;
  bool pris = false;
  std::unique_ptr<EDataExplorerListData> lignes = m_arbre->AllouerDonneesListe(false, pris);
  // The rows begin with the article record.
  const auto taille = static_cast<size_t>(m_articles->GetSizeBuffer());
  if (lignes && static_cast<size_t>(lignes->GetRecordSize()) >= taille) {
    for (long i = 0; i < lignes->GetCount(); ++i) {
      const uint8_t* r = lignes->GetRecord(i);
      articles.emplace_back(r, r + taille);
    }
  }
  lignes.reset();
  m_arbre->DeverrouillerCurseur(pris);
  return articles;
}

std::vector<uint8_t> CArtMasterView::Famille() {
  const uint8_t* record = GetBuffer();
  return record ? FamilleChoisie(variantes::TexteChamp(record, AM::CodeFam.offset, AM::CodeFam.width)) : std::vector<uint8_t>();
}

void CArtMasterView::MajTitreArbre() {
  const Chaine titre = m_arbre->GetCaption();
  m_combinaisons->setTitle(ToQString(titre.IsEmpty() ? Chaine("Combinaisons...") : titre));
}

void CArtMasterView::UpdateControls() {
  CFichiersView::UpdateControls();
  if (!m_fiche || !m_pret || m_enSauvegarde) return;
  // A tree that could not be saved leaves the record as it was: new when
  // it was new.
  const bool nouveau = GetPosition() == -1;
  const bool relire = m_fiche->IsNouveau() != nouveau || !m_fiche->IsArbreEnregistre();
  m_code->setReadOnly(!nouveau || CodesGeneriquesAuto());
  if (relire && m_fiche->IsArbreEnregistre()) {
    m_fiche->SetNouveau(nouveau);
    ReloadVariantTree();
  }
  AjusterPages();
  UpdateTitle();
}

void CArtMasterView::EcrireReglagesArbre() {
  uint8_t* record = GetBuffer();
  RecordPut<int32_t>(record, AM::MasqueGammes.offset, static_cast<int32_t>(m_arbre->GetAxisMask()));
  RecordPutText(record, AM::OrdreGammes.offset, AM::OrdreGammes.width,
                m_arbre->GetAxisOrderString().Left(kLongueurOrdreGenerique).GetString());
  RecordPut<int32_t>(record, AM::TriArbre.offset, m_arbre->GetCompareSource());
  RecordPut<int32_t>(record, AM::AffichageArbre.offset, m_arbre->GetDisplay());
}

bool CArtMasterView::Validate() {
  if (m_valide) return true;
  uint8_t* record = GetBuffer();
  if (GetPosition() == -1 && CodesGeneriquesAuto() && !record[AM::CodeArtMaster.offset]) {
    if (auto* generiques = dynamic_cast<CArtMaster*>(GetTable())) {
      generiques->ReceiveBuffer(record);
      generiques->GenererCodeAuto();
      generiques->CopyBuffer(record);
      m_code->setText(ToQString(Code()));
    }
  }
  if (!record[AM::CodeArtMaster.offset]) {
    m_code->setFocus();
    ShowError(kCodeVide);
    return false;
  }
  EcrireReglagesArbre();
  return true;
}

bool CArtMasterView::Save() {
  GDataTable* table = GetTable();
  if (!m_fiche || !table || !IsModified() || GetLastAnswer() != kYes) {
    const bool ok = CFichiersView::Save();
    if (ok && m_fiche) m_fiche->Marques().Effacer();
    return ok;
  }
  // The checks and their messages come before the transaction.
  if (!Validate()) return false;
  const bool nouveau = GetPosition() == -1;
  m_fiche->SetArbreEnregistre(true);
  m_valide = true;
  m_enSauvegarde = true;
  bool travail = false;
  const bool ok = SaveInOneTransaction([this] { return CFichiersView::Save(); }, [this] { return m_ecrit; }, travail);
  m_valide = false;
  m_enSauvegarde = false;
  if (!ok) {
    // Nothing was kept: the tree's rows stay pending, the record as typed.
    m_fiche->SetArbreEnregistre(false);
    MajTitreArbre();
    return false;
  }
  m_fiche->SetArbreEnregistre(true);
  // The stock figures and the initial stock moved the stored record.
  if (std::unique_ptr<GDataTable> lecteur = std::make_unique<CArtMaster>();
      lecteur->RePos(GetPosition()) == GetPosition()) {
    lecteur->CopyBuffer(GetBuffer());
    EControl::SetOrigin(this, GetBuffer());
  }
  if (!nouveau) m_fiche->ComparerOrdre(m_arbre->GetAxisOrderString());
  m_fiche->SetNouveau(false);
  m_fiche->SetDemandeQteInitiale(false);
  ReloadVariantTree();
  AjusterPages();
  UpdateTitle();

  // The changed common data carried to the variants: on failure the marks
  // stay for the next save.
  CPropagationArtMaster propagation(GetBuffer(), this);
  const CPropagationArtMaster::Dialogue dialogue =
      m_dialogue ? m_dialogue : CPropagationArtMaster::Dialogue([this](M& marques) {
        CDlgMajArticles dlg(Code(), marques, this);
        return dlg.exec() == QDialog::Accepted;
      });
  if (propagation.PropagateToVariants(m_fiche->Marques(), dialogue)) m_fiche->Marques().Effacer();
  return true;
}

void CArtMasterView::AfterSave() {
  CProgressPrintDlg progression(true);
  progression.Create(this);
  progression.SetCaption(Texte(kEnregistrement));
  m_fiche->SetProgression([&progression](const Chaine& code, const Chaine& designation) {
    progression.SetActionText(code);
    progression.SetDetailText(designation);
  });
  // The generic code, as stored, into the tree's rows.
  m_arbre->SetCursorPrefix("CodeArtMaster", Code(),
                           variantes::TexteChamp(GetBuffer(), AM::Designation.offset, AM::Designation.width));
  m_ecrit = m_fiche->EnregistrerAnnexes() && m_arbre->SaveChanges();
  m_fiche->SetArbreEnregistre(m_ecrit);
  m_fiche->SetProgression({});
  progression.DestroyWindow();
}

void CArtMasterView::RestoreFiche() {
  if (m_fiche) {
    m_fiche->SetArbreEnregistre(true);
    m_fiche->Marques().Effacer();
    // What the pages loaded goes with what was typed.
    m_fiche->SetNouveau(GetPosition() == -1);
  }
  CFichiersView::RestoreFiche();
  if (m_fiche && m_pret) ReloadVariantTree();
  AjusterPages();
}

void CArtMasterView::OnUpdateDelete(QAction* action) const {
  if (action) action->setEnabled(false);
}

intptr_t CArtMasterView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  if (m_fiche && m_pret) {
    switch (static_cast<int>(wParam)) {
      case IDC_DESIGNATION: m_fiche->Marquer(M::designation); break;
      case IDC_LIEU: m_fiche->Marquer(M::localisation); break;
      case IDC_COLLECTION: m_fiche->Marquer(M::collection); break;
      default: break;
    }
    MajTitreArbre();
  }
  return CFichiersView::OnControlModified(wParam, lParam);
}

bool CArtMasterView::OnFrameCommand(int id) {
  if (id < GGammeDataTreeCtrl::ID_VIEW_ADD || id > GGammeDataTreeCtrl::ID_VIEW_IMPORT || !m_arbre) return false;
  const bool fait = m_arbre->OnCommand(id);
  m_fiche->SetAvecCombinaisons(!m_arbre->IsCacheEmpty());
  MajTitreArbre();
  return fait;
}

void CArtMasterView::UpdateCommand(int id, QAction* action) const {
  if (m_arbre) m_arbre->UpdateCommand(id, action);
}

void CArtMasterView::ApplyFamilyToVariants() {
  if (!m_fiche) return;
  uint8_t* record = GetBuffer();
  const Chaine code = variantes::TexteChamp(record, AM::CodeFam.offset, AM::CodeFam.width);
  const std::vector<uint8_t> famille = FamilleChoisie(code);
  if (!code.IsEmpty()) {
    const int reponse = EAppServices::ShowTaskMessage(this, Texte(kAppliquerFamille),
                                                      EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                                      Chaine(), EAppServices::kTaskIconInformation, 0);
    if (reponse != kReponseOuiFamille) {
      // The family code alone goes to the variants at the save.
      m_fiche->Marques()[M::famille] = 1;
      SetModified(true);
      return;
    }
  }
  m_fiche->Marques()[M::famille] = 0;
  CProgressPrintDlg progression(true);
  progression.Create(this);
  progression.SetCaption(Texte(kMajArticles));
  m_fiche->SetProgression([&progression](const Chaine& c, const Chaine& d) {
    progression.SetActionText(c);
    progression.SetDetailText(d);
  });
  if (!famille.empty()) {
    // The family's default location becomes the generic article's.
    const Chaine lieu = variantes::TexteChamp(famille.data(), dict::Famille::CodeClassement.offset,
                                              dict::Famille::CodeClassement.width);
    if (!lieu.IsEmpty() && lieu != variantes::TexteChamp(record, AM::CodeLieu.offset, AM::CodeLieu.width)) {
      RecordPutText(record, AM::CodeLieu.offset, AM::CodeLieu.width, lieu.GetString());
      EControl::SetOrigin(this, record);
      m_fiche->Marquer(M::localisation);
    }
  }
  m_arbre->AppliquerFamilleAuxVariantes(code);
  m_fiche->SetProgression({});
  progression.DestroyWindow();
  SetModified(true);
}

void CArtMasterView::OnWebChange() {
  if (!m_fiche || !m_arbre) return;
  CProgressPrintDlg progression(true);
  progression.Create(this);
  progression.SetCaption(Texte(kMajArticlesEnCours));
  m_fiche->SetProgression([&progression](const Chaine& c, const Chaine& d) {
    progression.SetActionText(c);
    progression.SetDetailText(d);
  });
  m_arbre->PoserWeb(m_fiche->IsWeb());
  m_fiche->SetProgression({});
  progression.DestroyWindow();
  AjusterPages();
  SetModified(true);
}

bool CArtMasterView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event)) {
    if (message->message == WM_VALUE_CHOSEN && message->wParam == IDC_FAMILLE) {
      ApplyFamilyToVariants();
      message->result = 0;
      return true;
    }
    if (message->message == WM_RECORD_CHANGED && message->wParam != reinterpret_cast<intptr_t>(this) && m_pret) {
      // A change the tree reports: the caption and the modified state.
      if (m_fiche && m_arbre) m_fiche->SetAvecCombinaisons(!m_arbre->IsCacheEmpty());
      message->result = CFichiersView::OnControlModified(0, 0);
      MajTitreArbre();
      return true;
    }
    if (message->message == WM_COMMAND_MESSAGE &&
        static_cast<int>((static_cast<uint32_t>(message->wParam) >> 16) & 0xFFFF) == GGammeDataTreeCtrl::NOTIFY_SORT_CHANGED) {
      MajTitreArbre();
      if (m_pret) SetModified(true);
      message->result = 1;
      return true;
    }
  }
  return CFichiersView::event(event);
}
