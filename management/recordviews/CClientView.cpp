#include "management/recordviews/CClientView.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/parties/CClient.h"
#include "business/company/CSociete.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "dict/Client.h"
#include "dict/FamCli.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "management/recordviews/CChampPerso.h"
#include "management/recordviews/CConsulteCptaView.h"
#include "management/recordviews/RecordViewPages.h"
#include "management/statpages/CCliStats.h"
#include "management/statpages/IStatistiquesFiche.h"
#include "management/statpages/StatPages.h"
#include "ui/browse/CBrowseViewTralon.h"
#include "ui/controls/GEditCombo.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/views/CFichiersDoc.h"
#include "ui/views/CFichiersDocTemplate.h"
#include "ui/views/EPropertySheet.h"

namespace {
namespace C = dict::Client;
constexpr unsigned kNoRightClientView = 5805;
const char* const kSettingsKeyClientView = "Fiche Clients";
// The custom-field page: its template and the add command it posts.
constexpr unsigned kTemplateChampsPerso = 4140;
constexpr int kAjoutChampPersoClientView = 2330;

Chaine TexteClientView(const uint8_t* record, const DFieldLayout& field) {
  return Chaine(reinterpret_cast<const char*>(record + field.offset), field.width, true);
}

bool LienCompta() { return EAppServices::Get() && EAppServices::Get()->IsLienComptaActif(); }
}  // namespace

CClientView::CClientView(std::unique_ptr<IModelLibrary> models, CCliModeles::FamilleModeles familles,
                         IStatistiquesFiche* statistiques, QWidget* parent)
    : CFichiersView(IDD, parent), m_models(std::move(models)), m_familles(std::move(familles)),
      m_statistiques(statistiques) {
  SetKeyText(C::Code.offset, C::Code.width);
  auto* layout = new QVBoxLayout(this);
  auto* header = new QGridLayout;
  m_code = new EEdit(IDC_CODE, this);
  m_code->Bind(FieldDesc(C::Code));
  m_code->setMaxLength(C::Code.width - 1);
  m_nom = new EEdit(IDC_NOM, this);
  m_nom->Bind(FieldDesc(C::Nom));
  m_nom->setMaxLength(C::Nom.width - 1);
  m_civilite = new QComboBox(this);
  m_civilite->setObjectName(QStringLiteral("ctl%1").arg(IDC_CIVILITE));
  m_civilite->setEditable(true);
  m_famille = new GEditCombo(IDC_FAMILLE, this);
  m_famille->Bind(FieldDesc(C::CodeFamille));
  m_famille->Init(dict::FamCli::kTableId, dict::FamCli::Key0.number, dict::FamCli::Key1.number, dict::FamCli::Code.id);
  m_codeLabel = new QLabel(ToQString(Chaine("&Code :")), this);
  m_codeLabel->setObjectName(QStringLiteral("ctl%1").arg(IDC_CODE_LABEL));
  m_codeLabel->setBuddy(m_code);
  m_plan = new QPushButton(ToQString(Chaine("&Plan")), this);
  m_plan->setObjectName(QStringLiteral("ctl%1").arg(IDC_PLAN));
  m_itineraire = new QPushButton(ToQString(Chaine("&Itinéraire")), this);
  m_itineraire->setObjectName(QStringLiteral("ctl%1").arg(IDC_ITINERAIRE));
  header->addWidget(m_codeLabel, 0, 0);
  header->addWidget(m_code, 0, 1);
  header->addWidget(new QLabel(ToQString(Chaine("C&ivilité :")), this), 0, 2);
  header->addWidget(m_civilite, 0, 3);
  header->addWidget(new QLabel(ToQString(Chaine("&Raison sociale :")), this), 1, 0);
  header->addWidget(m_nom, 1, 1, 1, 3);
  header->addWidget(new QLabel(ToQString(Chaine("&Famille :")), this), 2, 0);
  header->addWidget(m_famille, 2, 1);
  header->addWidget(m_plan, 2, 2);
  header->addWidget(m_itineraire, 2, 3);
  layout->addLayout(header);
  m_sheet = new EPropertySheet(this);
  layout->addWidget(m_sheet, 1);
  connect(m_plan, &QPushButton::clicked, this, [this] { OpenLink(CClientFiche::lienCarte); });
  connect(m_itineraire, &QPushButton::clicked, this, [this] { OpenLink(CClientFiche::lienItineraire); });
  connect(m_civilite, &QComboBox::currentTextChanged, this, [this] {
    if (m_fiche && m_civilite->hasFocus()) OnControlModified(IDC_CIVILITE, 0);
  });
}

void CClientView::SetStatistiquesPropres(std::unique_ptr<IStatistiquesFiche> statistiques) {
  m_statistiquesPropres = std::move(statistiques);
  m_statistiques = m_statistiquesPropres.get();
}

CClientView::~CClientView() {
  // The pages work on the record's state: they go first, telling nothing.
  disconnect(m_sheet, nullptr, this, nullptr);
  delete m_sheet;
}

void CClientView::OnInitialUpdate() {
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) return;
  m_fiche = std::make_unique<CClientFiche>(GetBuffer());
  m_fiche->SetNouveau(GetPosition() == -1);
  if (auto* clients = dynamic_cast<CClient*>(GetTable())) clients->SetSuivreReports(true);
  if (m_fiche->IsNouveau() && m_fiche->PrepareNouveau(ListSearchText(*this))) {
    EControl::SetOrigin(this, GetBuffer());
    SetModified(true);
  }
  m_fiche->PrendrePrecedent();
  // The company's civility titles, after an empty one.
  m_civilite->addItem(QString());
  if (const uint8_t* societe = EAppServices::CurrentSocieteRecord())
    for (int i = 0; i < CSociete::kNbCivilites; ++i) {
      const Chaine titre(reinterpret_cast<const char*>(societe + CSociete::kCivilite + CSociete::kTailleCivilite * i),
                         CSociete::kTailleCivilite, true);
      if (!titre.IsEmpty()) m_civilite->addItem(ToQString(titre));
    }
  m_adresses = new CCliAdresse(*m_fiche, m_sheet);
  m_contacts = new CCliContact(*m_fiche, m_sheet);
  m_vente = new CCliVente(*m_fiche, m_sheet);
  m_stat = new CCliStats(m_statistiques, kSettingsKeyClientView, m_sheet);
  m_stat->SetRecord(GetBuffer());
  m_infos = new CCliInfos(*m_fiche, m_sheet);
  if (CClientFiche::IsModelesParClient()) m_modeles = new CCliModeles(*m_fiche, m_models.get(), m_familles, m_sheet);
  m_banque = new CCliBanque(*m_fiche, m_sheet);
  m_compta = new CCliCompta(*m_fiche, m_sheet);
  m_compta->onEcritures = [this] { OuvrirEcritures(); };
  m_divers = new CCliDivers(*m_fiche, m_sheet);
  m_fidelite = new CCliFidelite(*m_fiche, m_sheet);
  m_abonnements = new CCliAbo(*m_fiche, m_sheet);
  m_champs = new CChampPerso(kTemplateChampsPerso, GetBuffer(), dict::Client::kTableId, Chaine("VarPerso/Client"),
                             kAjoutChampPersoClientView, m_sheet);
  // The register shows the addresses, contacts, sales terms and
  // statistics only, and no map.
  const bool caisse = CClientFiche::IsCaisse();
  for (QWidget* page : std::initializer_list<QWidget*>{m_adresses, m_contacts, m_vente, m_stat, m_infos, m_modeles,
                                                       m_banque, m_compta, m_divers, m_fidelite, m_abonnements,
                                                       m_champs})
    if (page && (!caisse || page == m_adresses || page == m_contacts || page == m_vente || page == m_stat))
      m_sheet->addTab(page, page->windowTitle());
  m_plan->setVisible(!caisse);
  m_itineraire->setVisible(!caisse);
  m_sheet->setCurrentWidget(m_adresses);
  m_previous = m_adresses;
  connect(m_sheet, &QTabWidget::currentChanged, this, [this] { ActivatePage(m_sheet->currentWidget()); });
  EnableHeader();
  RefreshPages();
  const bool codeSaisi = m_fiche->IsNouveau() && !CClientFiche::IsCodeAuto();
  m_nFirstControlId = CClientFiche::IsCodeAuto() ? IDC_NOM : IDC_CODE;
  (codeSaisi ? m_code : m_nom)->setFocus();
}

void CClientView::UpdateControls() {
  CFichiersView::UpdateControls();
  // A new customer has no statistics.
  if (GetPosition() == -1 && m_statistiques) m_statistiques->InitBuffer();
  if (!m_fiche) return;
  m_fiche->SetNouveau(GetPosition() == -1);
  EnableHeader();
  RefreshPages();
  m_fiche->PrendrePrecedent();
}

void CClientView::EnableHeader() {
  const bool codeSaisi = m_fiche->IsNouveau() && !CClientFiche::IsCodeAuto();
  m_code->setReadOnly(!codeSaisi);
  m_codeLabel->setEnabled(codeSaisi);
  const QSignalBlocker blocker(m_civilite);
  m_civilite->setCurrentText(ToQString(TexteClientView(GetBuffer(), C::Civilite)));
}

void CClientView::SetOrigins() {
  EControl::SetOrigin(this, GetBuffer());
  m_adresses->GetControles().Afficher();
  m_contacts->GetControles().Afficher();
}

void CClientView::SyncLoyaltyHistoryPage() {
  if (!m_fiche || !m_fidelite) return;
  const bool membre = GetBuffer()[C::Fidelite.offset] != 0 && !CClientFiche::IsCaisse();
  if (membre && !m_histoFidelite) {
    m_histoFidelite = new CCliHistoFidelite(*m_fiche, m_sheet);
    m_sheet->insertTab(m_sheet->indexOf(m_fidelite) + 1, m_histoFidelite, m_histoFidelite->windowTitle());
    m_histoFidelite->SetRanges();
  } else if (!membre && m_histoFidelite) {
    CCliHistoFidelite* page = m_histoFidelite;
    m_histoFidelite = nullptr;
    if (m_previous == page) m_previous = nullptr;
    m_sheet->removeTab(m_sheet->indexOf(page));
    delete page;
  }
}

void CClientView::RefreshPages() {
  if (!m_fiche) return;
  m_adresses->SetLoaded(false);
  m_contacts->SetLoaded(false);
  // During a save the memo and picture typed stay, as the working rows do.
  if (!m_garderTravail) m_infos->SetFilled(false);
  SetOrigins();
  SyncLoyaltyHistoryPage();
  if (m_histoFidelite) m_histoFidelite->SetRanges();
  NotifyPages(*m_sheet, this);
  if (!IsModified() && !m_garderTravail) m_contacts->SetInitial(m_fiche->ChargerLignes());
  ActivatePage(m_sheet->currentWidget());
}

void CClientView::ActivatePage(QWidget* page) {
  if (!m_fiche || !page) return;
  if (m_previous == m_adresses && page != m_adresses) m_adresses->OnKillActive();
  m_previous = page;
  if (page == m_adresses) m_adresses->OnSetActive();
  else if (page == m_contacts) m_contacts->OnSetActive();
  else if (page == m_vente) m_vente->OnSetActive();
  else if (page == m_infos) m_infos->OnSetActive();
  else if (page == m_modeles) m_modeles->OnSetActive();
  else if (page == m_banque) m_banque->OnSetActive();
  else if (page == m_compta) m_compta->OnSetActive();
  else if (page == m_divers) m_divers->OnSetActive();
  else if (page == m_fidelite) m_fidelite->OnSetActive();
  else if (page == m_abonnements) m_abonnements->OnSetActive();
  else if (page == m_champs) m_champs->GetEditor().Refresh();
  else RafraichirStatistiques(page);
}

void CClientView::ShowPage(int page) {
  for (int i = 0; i < m_sheet->count(); ++i)
    if (auto* p = dynamic_cast<EPropertyPage*>(m_sheet->widget(i)); p && static_cast<int>(p->GetTemplateId()) == page) {
      if (m_sheet->currentIndex() == i)
        ActivatePage(p);
      else
        m_sheet->setCurrentIndex(i);
    }
}

std::vector<int> CClientView::GetPagesShown() const { return PagesShown(*m_sheet); }

void CClientView::OpenLink(CClientFiche::Lien kind) {
  if (!m_fiche) return;
  const Chaine url = m_fiche->LienMenu(kind);
  if (!url.IsEmpty()) ShellOpenFile(url, this);
}

bool CClientView::CanModify() {
  if (EWistral::HasRight(kRightClients)) return true;
  ShowError(kNoRightClientView);
  return false;
}

bool CClientView::AskSave() {
  if (!CFichiersView::AskSave()) return false;
  if (GetLastAnswer() == kNo && m_fiche) m_fiche->Abandonner();
  return true;
}

bool CClientView::Validate() {
  if (!m_fiche || m_valide) return true;
  CClientFiche::Validation v;
  v.contact = &m_contacts->GetEditeur();
  v.adresses = &m_adresses->GetEditeur();
  v.civilite = FromQString(m_civilite->currentText());
  v.infosRemplies = m_infos->IsFilled();
  if (v.infosRemplies) {
    v.memoRtf = m_infos->GetMemoRtf();
    v.memoVide = m_infos->IsMemoVide();
    v.image = &m_infos->GetImages();
  }
  const bool ok = m_fiche->Validate(this, v);
  m_banque->RefreshBic();
  if (!ok) {
    if (v.pageFautive) ShowPage(v.pageFautive);
    if (v.codeFautif) m_code->setFocus();
  }
  SetOrigins();
  return ok;
}

bool CClientView::Save() {
  GDataTable* table = GetTable();
  if (!m_fiche || !table || !IsModified() || GetLastAnswer() != kYes) return CFichiersView::Save();
  // The checks and their questions come before the transaction.
  if (!Validate()) return false;
  auto* clients = dynamic_cast<CClient*>(table);
  if (clients) clients->SetGererAdresses(false);
  m_valide = true;
  m_lignesEcrites = false;
  const bool ok = SaveInOneTransaction([this] { return CFichiersView::Save(); }, [this] { return m_lignesEcrites; },
                                       m_garderTravail);
  m_valide = false;
  if (clients) clients->SetGererAdresses(true);
  if (!ok) return false;
  m_adresses->SetLoaded(false);
  m_contacts->SetLoaded(false);
  m_fidelite->RefreshStates();
  ActivatePage(m_sheet->currentWidget());
  return true;
}

void CClientView::AfterSave() {
  m_lignesEcrites = !m_fiche || (GetTable() && m_fiche->AfterSave(*GetTable()));
  if (m_histoFidelite) m_histoFidelite->SetRanges();
}

intptr_t CClientView::OnControlModified(intptr_t wParam, intptr_t lParam) {
  const intptr_t result = CFichiersView::OnControlModified(wParam, lParam);
  if (wParam == CCliFidelite::IDC_MEMBRE) SyncLoyaltyHistoryPage();
  if (!m_fiche || !IsModified()) return result;
  const Chaine civilite = FromQString(m_civilite->currentText()).Left(C::Civilite.width - 1);
  std::memset(GetBuffer() + C::Civilite.offset, 0, C::Civilite.width);
  std::memcpy(GetBuffer() + C::Civilite.offset, civilite.GetString(), civilite.GetLength());
  if (wParam == IDC_CODE || (wParam == IDC_NOM && m_fiche->IsNouveau())) {
    std::vector<uint8_t> famille;
    const bool avec = CClientFiche::LireFamille(TexteClientView(GetBuffer(), C::CodeFamille), famille);
    m_fiche->CalcNoCompte(avec ? famille.data() : nullptr, false);
    m_compta->GetCompte()->UpdateFromRecord();
  }
  if (wParam == IDC_CODE) m_fiche->DeplacerLignes();
  return result;
}

void CClientView::OnUpdateDelete(QAction* action) const {
  if (action) action->setEnabled(false);
}

bool CClientView::OnFrameCommand(int id) {
  int commande = 0;
  switch (id) {
    case ID_NOUVELLE_PIECE: commande = CBrowseViewTralon::cmdNewSales; break;
    case ID_HISTORIQUE: commande = CBrowseViewTralon::cmdHistory; break;
    case ID_ECRITURES:
      if (LienCompta()) commande = CBrowseViewTralon::cmdAccountingEntries;
      break;
    default: break;
  }
  CBrowseViewTralon* liste = ListeDuDocument(*this);
  if (!commande || GetPosition() < 0 || !liste) return false;
  // The list acts on its selected row: the customer shown here, unless
  // the list cannot show it (gone meanwhile) and stays on another row.
  liste->OnUpdate(this, GetPosition());
  CGridCtrl* grille = liste->GetGrid();
  grille->GetSelectedRows();
  if (grille->m_SelectedPositions != std::vector<int32_t>{static_cast<int32_t>(GetPosition())}) return false;
  liste->OnGridCommand(commande);
  return true;
}

void CClientView::OuvrirEcritures() {
  if (!EWistral::HasRight(kRightEcritures)) {
    ShowError(kNoRightClientView);
    return;
  }
  if (GetPosition() < 0 || !LienCompta() || OnFrameCommand(ID_ECRITURES)) return;
  if (!GetDocument() || !GetTable() || GetTable()->RePos(GetPosition(), true) != GetPosition()) return;
  GetDocument()->GetTemplate().OpenView(GetDocument(), [] { return new CConsulteCptaView; });
}

bool CClientView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == WM_VALUE_CHOSEN && message->wParam == IDC_FAMILLE) {
    std::vector<uint8_t> famille;
    if (m_fiche && CClientFiche::LireFamille(TexteClientView(GetBuffer(), C::CodeFamille), famille)) {
      Chaine text;
      text.LoadString(CClientFiche::kAppliquerFamille);
      // The register applies the family at once, and copies none of its
      // periodic invoices.
      const bool caisse = CClientFiche::IsCaisse();
      const int answer = caisse ? int(EAppServices::kIdYes)
                                : EAppServices::ShowTaskMessage(this, text,
                                                                EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                                                Chaine(), EAppServices::kTaskIconInformation, 0);
      if (!caisse) m_fiche->SetReponseFamille(answer);
      if (answer == EAppServices::kIdYes) {
        m_fiche->AppliquerFamille(famille.data());
        SetModified(true);
        RefreshPages();
      }
    }
    message->result = 0;
    return true;
  }
  return CFichiersView::event(event);
}
