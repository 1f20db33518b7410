#include "management/recordviews/CArticleView.h"

#include <QAction>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cstring>
#include <initializer_list>

#include "base/EResources.h"
#include "business/catalogue/CArticle.h"
#include "business/catalogue/CFamille.h"
#include "data/EAppServices.h"
#include "dict/Article.h"
#include "dict/Collection.h"
#include "dict/Famille.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/ketrine/DDicoBase.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CArtComplement.h"
#include "management/recordviews/CArtComposants.h"
#include "management/recordviews/CArtComptes.h"
#include "management/recordviews/CArtDivers.h"
#include "management/referenceviews/CConversionUnitePoids.h"
#include "management/referenceviews/CFamWeb.h"
#include "management/referenceviews/CUsageExclusif.h"
#include "management/recordviews/CArtFormuleCalcul.h"
#include "management/recordviews/CArtFrn.h"
#include "management/recordviews/CArtInfos.h"
#include "management/recordviews/CArtPageLies.h"
#include "management/recordviews/CArtQteInitiale.h"
#include "management/recordviews/CArtTarifs.h"
#include "management/recordviews/CArtWeb.h"
#include "management/recordviews/CChampPerso.h"
#include "management/recordviews/RecordViewPages.h"
#include "management/statpages/CArtEtatStock.h"
#include "management/statpages/CArtStat.h"
#include "management/statpages/IStatistiquesFiche.h"
#include "management/statpages/StatPages.h"
#include "ui/controls/GEditCombo.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace AArticleView = dict::Article;
constexpr unsigned kNoRightArticleView = 5805;
constexpr int kAjoutChampPerso = 2331;  // the application's command adding a custom field to the articles
const char* const kSettingsKey = "Fiche Articles";

// The dictionary's header of an item, else `fallback`.
Chaine HeaderOf(uint32_t item, const char* fallback) {
  const ESchema* schema = ESchema::GetCurrent();
  const DDicoHandler* dico = schema ? schema->GetDico() : nullptr;
  const DDicoBase* found = dico ? dico->GetItem(item) : nullptr;
  return found && !found->GetHeader().IsEmpty() ? found->GetHeader() : Chaine(fallback);
}
}  // namespace

CArticleView::CArticleView(IStatistiquesFiche* statistiques, QWidget* parent)
    : CFichiersView(IDD, parent), m_statistiques(statistiques) {
  SetKeyText(AArticleView::CodeArt.offset, AArticleView::CodeArt.width);
  auto* layout = new QVBoxLayout(this);
  auto* header = new QGridLayout;
  m_code = new EEdit(IDC_CODE, this);
  m_code->Bind(FieldDesc(AArticleView::CodeArt));
  m_designation = new EEdit(IDC_DESIGNATION, this);
  m_designation->Bind(FieldDesc(AArticleView::Designation));
  m_famille = new GEditCombo(IDC_FAMILLE, this);
  m_famille->Bind(FieldDesc(AArticleView::CodeFam));
  m_famille->Init(dict::Famille::kTableId, dict::Famille::Key0.number, dict::Famille::Key1.number,
                  dict::Famille::Code.id);
  m_collection = new GEditCombo(IDC_COLLECTION, this);
  m_collection->Bind(FieldDesc(AArticleView::CodeCollection));
  m_collection->Init(dict::Collection::kTableId, dict::Collection::Key0.number, dict::Collection::Key1.number,
                     dict::Collection::Code.id);
  m_collectionLabel = new QLabel(ToQString(HeaderOf(AArticleView::CodeCollection.id, "Co&llection")) + ToQString(" :"), this);
  m_collectionLabel->setBuddy(m_collection);
  m_codeLabel = new QLabel(ToQString("&Code :"), this);
  m_codeLabel->setObjectName(QStringLiteral("ctl%1").arg(IDC_CODE_LABEL));
  m_codeLabel->setBuddy(m_code);
  header->addWidget(m_codeLabel, 0, 0);
  header->addWidget(m_code, 0, 1);
  header->addWidget(new QLabel(ToQString("&Famille :"), this), 0, 2);
  header->addWidget(m_famille, 0, 3);
  header->addWidget(new QLabel(ToQString("&Désignation :"), this), 1, 0);
  header->addWidget(m_designation, 1, 1, 1, 3);
  header->addWidget(m_collectionLabel, 1, 4);
  header->addWidget(m_collection, 1, 5);
  m_qteLabel = new QLabel(ToQString("&Quantité initiale :"), this);
  m_qteInitiale = new EEdit(IDC_QTE_INITIALE, this);
  m_qteInitiale->Bind(FieldDesc(AArticleView::QteInitiale));
  m_qteLabel->setBuddy(m_qteInitiale);
  m_dateLabel = new QLabel(ToQString("&Date :"), this);
  m_dateQte = new QDateEdit(this);
  m_dateQte->setObjectName(QStringLiteral("ctl%1").arg(IDC_DATE_QTE));
  m_dateQte->setCalendarPopup(true);
  m_dateLabel->setBuddy(m_dateQte);
  connect(m_dateQte, &QDateEdit::dateChanged, this, [this](const QDate& date) {
    if (m_fiche && date.isValid()) m_fiche->SetDateQteInitiale(EDate(date.year(), date.month(), date.day()));
  });
  header->addWidget(m_qteLabel, 2, 0);
  header->addWidget(m_qteInitiale, 2, 1);
  header->addWidget(m_dateLabel, 2, 2);
  header->addWidget(m_dateQte, 2, 3);
  layout->addLayout(header);

  // The stock summary: read-only figures of the stored article.
  m_resume = new QWidget(this);
  auto* resume = new QGridLayout(m_resume);
  resume->setContentsMargins(0, 0, 0, 0);
  const char* titres[8] = {"Inventaire",          "Entrées",           "Sorties",          "Stock \nActuel",
                           "Commandes \nClient", "Commandes \nFournisseur", "Stock \nVirtuel", "P.M.P."};
  const DFieldLayout* champs[8] = {&AArticleView::QteInventaire, &AArticleView::QteEntrees,   &AArticleView::QteSorties,   &AArticleView::StockReel,
                                   &AArticleView::QteCdeClient,  &AArticleView::QteCdeFourn, &AArticleView::StockVirtuel, &AArticleView::PMP};
  for (int k = 0; k < 8; ++k) {
    resume->addWidget(new QLabel(ToQString(titres[k]), m_resume), 0, k);
    auto* valeur = new EEdit(kResume[k], m_resume);
    valeur->Bind(FieldDesc(*champs[k]));
    valeur->setReadOnly(true);
    valeur->setFocusPolicy(Qt::NoFocus);
    resume->addWidget(valeur, 1, k);
  }
  layout->addWidget(m_resume);
  m_sheet = new EPropertySheet(this);
  layout->addWidget(m_sheet, 1);
}

void CArticleView::SetStatistiquesPropres(std::unique_ptr<IStatistiquesFiche> statistiques) {
  m_statistiquesPropres = std::move(statistiques);
  m_statistiques = m_statistiquesPropres.get();
}

CArticleView::~CArticleView() {
  // The grids' layouts: the prices always, the other grids once shown.
  if (m_tarifs) m_tarifs->SaveLayout();
  if (m_fiche && m_nouveauxTarifs && m_fiche->GetFlag(CArticleFiche::flagNouveauxTarifsVu))
    m_nouveauxTarifs->SaveLayout();
  if (m_fiche && m_composants && m_fiche->GetFlag(CArticleFiche::flagComposantsVu)) m_composants->SaveLayout();
  if (m_fournisseurs) m_fournisseurs->SaveLayouts();
  if (m_lies) m_lies->SaveLayout();
  // The pages work on the record's state: they go first, telling nothing.
  disconnect(m_sheet, nullptr, this, nullptr);
  delete m_sheet;
}

void CArticleView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  m_fiche = std::make_unique<CArticleFiche>(GetBuffer(), m_statistiques);
  m_fiche->SetNouvel(GetPosition() == -1);
  if (m_fiche->IsNouvel() && m_fiche->PrepareNouveau(ListSearchText(*this))) {
    EControl::SetOrigin(this, GetBuffer());
    SetModified(true);
  }
  m_fiche->UpdateControls();
  PrendreCliche();
  m_tarifs = new CArtTarifs(*m_fiche, false, m_sheet);
  m_nouveauxTarifs = new CArtTarifs(*m_fiche, true, m_sheet);
  m_formule = new CArtFormuleCalcul(m_sheet);
  m_formule->SetRecord(GetBuffer());
  m_composants = new CArtComposants(*m_fiche, m_sheet);
  m_fournisseurs = new CArtFrn(*m_fiche, m_sheet);
  m_lies = new CArtPageLies(*m_fiche, m_sheet);
  if (CArticleFiche::IsMultiDepots()) m_qtesInitiales = new CArtQteInitiale(*m_fiche, m_sheet);
  m_infos = new CArtInfos(*m_fiche, m_sheet);
  m_complement = new CArtComplement(*m_fiche, m_sheet);
  m_comptes = new CArtComptes(*m_fiche, m_sheet);
  m_divers = new CArtDivers(*m_fiche, m_sheet);
  m_web = new CArtWebPresentation(*m_fiche, m_sheet);
  m_webPrincipal = new CArtWebPrincipal(*m_fiche, m_sheet);
  m_webStock = new CFamWebStockDispo(*this, m_sheet, true);
  m_webReferencement = new CArtWebReferencement(*this, m_sheet);
  m_desc = new CArtDesc(*m_fiche, m_sheet);
  m_vignette = new CArtVignette(*m_fiche, m_sheet);
  m_champs = new CChampPerso(CArticleFiche::pageChampsPerso, GetBuffer(), dict::Article::kTableId,
                             Chaine("VarPerso/Article"), kAjoutChampPerso, m_sheet);
  m_stat = new CArtStat(m_statistiques, kSettingsKey, m_sheet);
  m_stat->SetRecord(GetBuffer());
  if (CArticleFiche::IsMultiDepots()) {
    m_etatStock = new CArtEtatStock(m_statistiques, m_sheet);
    m_etatStock->SetRecord(GetBuffer());
  }
  EnableHeader();
  RefreshPages(false);
  m_sheet->setCurrentWidget(m_tarifs);
  connect(m_sheet, &QTabWidget::currentChanged, this, [this] { RafraichirPage(m_sheet->currentWidget()); });
  const bool codeSaisi = m_fiche->IsNouvel() && !CArticleFiche::IsNumerotationAuto();
  (codeSaisi ? static_cast<QWidget*>(m_code) : m_designation)->setFocus();
}

void CArticleView::PrendreCliche() {
  auto* articles = dynamic_cast<CArticle*>(GetTable());
  const long position = GetPosition();
  if (!articles || position == -1) return;
  articles->bAppliquerNouveauxPrix = false;
  if (articles->RePos(position) == position) m_fiche->SetCliche(static_cast<const uint8_t*>(articles->GetBuffer()));
  articles->bAppliquerNouveauxPrix = true;
  articles->RePos(position);
}

void CArticleView::UpdateControls() {
  CFichiersView::UpdateControls();
  if (!m_fiche || m_garderTravail) return;
  if (auto* articles = dynamic_cast<CArticle*>(GetTable())) articles->bAppliquerNouveauxPrix = true;
  m_fiche->SetNouvel(GetPosition() == -1);
  m_fiche->UpdateControls();
  PrendreCliche();
  if (m_qtesInitiales) m_qtesInitiales->ResetRows();
  EnableHeader();
  RefreshPages(false);
}

void CArticleView::EnableHeader() {
  const bool caisse = CArticleFiche::IsCaisse();
  const bool codeSaisi = m_fiche->IsNouvel() && !CArticleFiche::IsNumerotationAuto();
  m_code->setReadOnly(!codeSaisi);
  m_codeLabel->setEnabled(codeSaisi);
  m_code->setEnabled(!caisse);
  m_designation->setEnabled(!caisse);
  m_famille->setEnabled(!caisse && !GetBuffer()[AArticleView::CodeArtMaster.offset]);
  ShowInitialQuantity();
}

void CArticleView::ShowInitialQuantity() {
  const bool show = m_fiche && m_fiche->IsQteInitialeDemandee() && !CArticleFiche::IsMultiDepots();
  for (QWidget* widget : std::initializer_list<QWidget*>{m_qteLabel, m_qteInitiale, m_dateLabel, m_dateQte})
    widget->setVisible(show);
  if (!show) return;
  m_qteInitiale->UpdateFromRecord();
  const EDate& date = m_fiche->GetDateQteInitiale();
  if (date.IsValid()) m_dateQte->setDate(QDate(date.GetYear(), date.GetMonth(), date.GetDay()));
}

void CArticleView::ShowResume() {
  m_resume->setVisible(m_fiche && !m_fiche->IsNouvel() && m_fiche->IsArticleStock());
}

void CArticleView::CheckFamille(const Chaine& code) {
  if (code.IsEmpty()) return;
  CFamille familles;
  char cle[CFamille::kCodeSize] = {};
  std::strncpy(cle, code.GetString(), sizeof cle - 1);
  if (familles.GetEqual(0, cle, CFamille::kCodeSize) >= 0 &&
      static_cast<const uint8_t*>(familles.GetBuffer())[CFamille::kLibelle] != 0)
    return;
  std::memset(GetBuffer() + AArticleView::CodeFam.offset, 0, AArticleView::CodeFam.width);
  m_famille->UpdateFromRecord();
}

bool CArticleView::AfterQuerySave() {
  if (m_fiche && !m_garderTravail) m_fiche->ClearTempTables();
  return true;
}

intptr_t CArticleView::OnListeClosed(intptr_t wParam, intptr_t lParam) {
  // What was typed, before the controls show the record again.
  const Chaine typed = FromQString(m_famille->text());
  const intptr_t result = CFichiersView::OnListeClosed(wParam, lParam);
  if (m_fiche && reinterpret_cast<QWidget*>(wParam) == m_famille) CheckFamille(typed);
  return result;
}

intptr_t CArticleView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFichiersView::OnControlModified(wParam, lParam);
  if (m_fiche) {
    ShowInitialQuantity();
    ShowResume();
  }
  return result;
}

bool CArticleView::Validate() {
  if (!m_fiche || m_valide) return true;
  const CArticleFiche::Refus refus = m_fiche->Valider(dynamic_cast<CArticle*>(GetTable()));
  EControl::SetOrigin(this, GetBuffer());
  if (refus == CArticleFiche::refusAucun) return true;
  FocusRefus(refus);
  return false;
}

void CArticleView::FocusRefus(int refus) {
  switch (refus) {
    case CArticleFiche::refusQteInitiale: m_qteInitiale->setFocus(); break;
    case CArticleFiche::refusDateQteInitiale: m_dateQte->setFocus(); break;
    case CArticleFiche::refusPageQteInitiale:
      if (m_qtesInitiales) m_sheet->setCurrentWidget(m_qtesInitiales);
      break;
    case CArticleFiche::refusCode: m_code->setFocus(); break;
    case CArticleFiche::refusComposants: m_sheet->setCurrentWidget(m_composants); break;
    case CArticleFiche::refusFormule: m_sheet->setCurrentWidget(m_formule); break;
    case CArticleFiche::refusCompte: m_sheet->setCurrentWidget(m_comptes); break;
    default: break;
  }
}

void CArticleView::AfterSave() { m_liensEcrits = !m_fiche || m_fiche->EcrireTablesLiees(); }

bool CArticleView::Save() {
  GDataTable* table = GetTable();
  if (!m_fiche || !table || !IsModified() || GetLastAnswer() != kYes) return CFichiersView::Save();
  // AArticleView new weight unit changes how the bar codes give the article's
  // quantities: nobody else works on the dossier until its prices follow.
  const bool uniteChangee = !CArticleFiche::IsCaisse() && m_fiche->UniteChangee();
  std::unique_ptr<CUsageExclusif> exclusif;
  if (uniteChangee) {
    exclusif = std::make_unique<CUsageExclusif>(m_exclusif);
    if (!exclusif->IsTenu()) return false;
  }
  const bool demander = uniteChangee && m_fiche->GetCliche()[CArticleFiche::ChampUnitePoids().offset] == 0;
  // The checks and their messages come before the transaction.
  if (!Validate()) return false;
  const bool nouveau = GetPosition() == -1;
  m_valide = true;
  m_liensEcrits = false;
  const bool ok = SaveInOneTransaction([this] { return SaveInTransaction(); }, [this] { return m_liensEcrits; },
                                       m_garderTravail);
  m_valide = false;
  if (!ok) return false;
  // The initial stock moved the stored record: the window shows it.
  if (nouveau && table->RePos(GetPosition()) == GetPosition()) table->CopyBuffer(GetBuffer());
  m_fiche->ApresEnregistrement(dynamic_cast<CArticle*>(table));
  if (uniteChangee) {
    const uint8_t* r = GetBuffer();
    CConversionUnitePoids::Convertir(this, demander, true, Chaine(reinterpret_cast<const char*>(r + AArticleView::CodeArt.offset)),
                                     r[AArticleView::bCalculTTCAchatCoef.offset] != 0, r[AArticleView::bUnitePoidsModifie.offset] != 0);
  }
  UpdateControls();
  return true;
}

bool CArticleView::SaveInTransaction() {
  const bool masque = CArticleFiche::IsPxAchatMasque() && GetPosition() != -1;
  if (!masque) return CFichiersView::Save();
  bool ok = m_fiche->RestaurerPxAchat(GetPosition());
  if (!ok) {
    Chaine text;
    text.LoadString(IDS_UPDATE_FAILED);
    EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  } else {
    ok = CFichiersView::Save();
  }
  m_fiche->MasquerPxAchat();
  if (m_tarifs) m_tarifs->FillGrid();
  return ok;
}

void CArticleView::OnUpdateDelete(QAction* action) const {
  if (action) action->setEnabled(false);
}

QWidget* CArticleView::PageOf(int templateId) const {
  switch (templateId) {
    case CArticleFiche::pageTarifs: return m_tarifs;
    case CArticleFiche::pageNouveauxTarifs: return m_nouveauxTarifs;
    case CArticleFiche::pageFormule: return m_formule;
    case CArticleFiche::pageComposants: return m_composants;
    case CArticleFiche::pageFournisseurs:
    case CArticleFiche::pageFournisseursDepots: return m_fournisseurs;
    case CArticleFiche::pageLies: return m_lies;
    case CArticleFiche::pageQteInitiale: return m_qtesInitiales;
    case CArticleFiche::pageInfos: return m_infos;
    case CArticleFiche::pageComplement: return m_complement;
    case CArticleFiche::pageComptes: return m_comptes;
    case CArticleFiche::pageDivers: return m_divers;
    case CArticleFiche::pageWeb: return m_web;
    case CArticleFiche::pageWebPrincipal: return m_webPrincipal;
    case CArticleFiche::pageWebStock: return m_webStock;
    case CArticleFiche::pageWebReferencement: return m_webReferencement;
    case CArticleFiche::pageDescription: return m_desc;
    case CArticleFiche::pageVignette: return m_vignette;
    case CArticleFiche::pageChampsPerso: return m_champs;
    case CArticleFiche::pageStatistiques: return m_stat;
    case CArticleFiche::pageEtatStock: return m_etatStock;
    default: return nullptr;  // the pages of the other groups of settings come with their windows
  }
}

void CArticleView::RefreshPages(bool keepGrids) {
  if (!m_fiche) return;
  QWidget* current = m_sheet->currentWidget();
  std::vector<QWidget*> pages;
  for (int page : m_fiche->Pages()) pages.push_back(PageOf(page));
  m_sheet->SetPages(pages);
  // The same record keeps what its pages loaded and changed.
  if (!keepGrids) m_fiche->ClearPageFlags();
  ShowResume();
  EControl::SetOrigin(this, GetBuffer());
  NotifyPages(*m_sheet, this);
  if (current && m_sheet->indexOf(current) >= 0)
    m_sheet->setCurrentWidget(current);
  else if (current && current == m_etatStock)
    m_sheet->setCurrentWidget(m_stat);  // the stock state went with the stock
  if (m_sheet->currentWidget() == m_tarifs || m_sheet->currentWidget() == m_nouveauxTarifs)
    static_cast<CArtTarifs*>(m_sheet->currentWidget())->OnSetActive();
  else if (m_sheet->currentWidget() == m_formule)
    m_formule->Refresh();
  else if (m_sheet->currentWidget() == m_composants && !keepGrids)
    m_composants->OnSetActive();
  else if (m_sheet->currentWidget() == m_divers)
    m_divers->OnSetActive();
  else
    RafraichirPage(m_sheet->currentWidget());
}

void CArticleView::RafraichirPage(QWidget* page) {
  if (page && page == m_webStock)
    m_webStock->OnSetActive();
  else if (page && page == m_webReferencement)
    m_webReferencement->OnSetActive();
  else if (page && page == m_champs)
    m_champs->GetEditor().Refresh();
  else
    RafraichirStatistiques(page);
}

std::vector<int> CArticleView::GetPagesShown() const { return PagesShown(*m_sheet); }

bool CArticleView::CanModify() {
  if (EWistral::HasRight(kRightArticles)) return true;
  Chaine text;
  text.LoadString(kNoRightArticleView);
  EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
  return false;
}

bool CArticleView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == WM_VALUE_CHOSEN && message->wParam == IDC_FAMILLE) {
    if (m_fiche) {
      CheckFamille(Chaine(reinterpret_cast<const char*>(GetBuffer() + AArticleView::CodeFam.offset), AArticleView::CodeFam.width, true));
      const Chaine code(reinterpret_cast<const char*>(GetBuffer() + AArticleView::CodeFam.offset));
      if (m_fiche->ChoisirFamille(code)) EControl::SetOrigin(this, GetBuffer());
      ShowInitialQuantity();
      RefreshPages(true);
    }
    message->result = 0;
    return true;
  }
  return CFichiersView::event(event);
}
