#include "management/periodic/CAlerteFacturationPeriodiqueDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <set>

#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "business/parties/PartiesCommon.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "management/periodic/PeriodiqueTextes.h"
#include "ui/controls/CProgressDlg.h"

namespace {

using FPA = CFactPeriode;

constexpr int kCleAlertesEcheancier = 4;  // kind, alerts on
constexpr unsigned kConfirmerSuppressionAlertes = 5653;
constexpr const char* kTitreAlertes = "Alertes sur la facturation périodique";
constexpr const char* kTitrePreparationAlertes = "Préparation des alertes périodiques";
constexpr const char* kReglagesAlertes = "Facturation Périodique";
constexpr const char* kValeurClients = "PrintClients";
constexpr const char* kValeurCourrier = "PrintLetters";

uint8_t* OctetsAlertes(EDataTable& t) { return static_cast<uint8_t*>(t.GetBuffer()); }

QPushButton* BoutonAlertes(QWidget* parent, int id, const char* texte, QStyle::StandardPixmap icone) {
  auto* bouton = new QPushButton(parent->style()->standardIcon(icone), ToQString(Chaine(texte)), parent);
  bouton->setObjectName(QStringLiteral("ctl%1").arg(id));
  return bouton;
}

long ClientAlerte(CClient& clients, const Chaine& code) {
  char key[CClient::kCodeSize];
  parties::CopierCode(key, code.GetString(), CClient::kCodeSize);
  return clients.GetEqual(0, key, CClient::kCodeSize);
}

}  // namespace

// --- the check ------------------------------------------------------------------

CVerificationAlertes::CVerificationAlertes(const EDate& today) : m_today(today), m_clients(CClient::kTableId) {
  m_clients.SetReadLinks(false);
  m_alertes.SetReadLinks(false);
  m_lecture.SetReadLinks(false);
  m_ecriture.SetReadLinks(false);
}

bool CVerificationAlertes::Commencer() {
  m_commencee = m_terminee = false;
  m_levees = m_echecs = 0;
  if (!m_alertes.StartTransaction()) return false;
  m_alertes.SetRangeEnAttente();
  const bool ok = m_alertes.GetFirst(CFAlerte::kCleEtat) < 0 || m_alertes.DeleteLoop() >= 0;
  m_alertes.SetKeyRange(CFAlerte::kCleEtat, nullptr, 0, nullptr, 0);
  if (!ok || !m_alertes.CloseTransaction()) {
    m_alertes.AbortTransaction();
    return false;
  }
  const uint8_t cle[2] = {FPA::genreClient, 1};
  m_lecture.SetKeyRange(kCleAlertesEcheancier, cle, sizeof cle, cle, sizeof cle);
  m_commencee = m_premier = true;
  return true;
}

bool CVerificationAlertes::Etape(int nombre, IProgressDlg* progression, int budgetMs) {
  if (!m_commencee || m_terminee) return false;
  auto* client = dynamic_cast<CProgressClient*>(progression);
  const auto debut = std::chrono::steady_clock::now();
  for (int i = 0; i < nombre; ++i) {
    if (budgetMs > 0 && i > 0 && std::chrono::steady_clock::now() - debut > std::chrono::milliseconds(budgetMs))
      return true;
    if (progression && progression->IsCancelled()) {
      m_terminee = true;
      return false;
    }
    const long pos = m_premier ? m_lecture.GetFirst(kCleAlertesEcheancier) : m_lecture.GetNext();
    m_premier = false;
    if (pos < 0) {
      m_terminee = true;
      return false;
    }
    uint8_t* r = OctetsAlertes(m_lecture);
    const bool deplacee = m_lecture.CalculerDateAlerte();
    bool echue = m_lecture.AlerteEchue(m_today);
    const Chaine code = parties::Texte(r, FPA::kCodeTiers, FPA::kCodeTiersSize);
    if (echue) {
      echue = CFAlerte::ClientRetenu(code, &m_clients);
      if (echue && client) {
        CClient clients;
        clients.SetGererAdresses(false);
        clients.SetChargerContacts(false);
        Chaine nom;
        if (ClientAlerte(clients, code) >= 0) nom = parties::Texte(OctetsAlertes(clients), CClient::kNom, CClient::kNomSize);
        client->SetActionText(code, false);
        client->SetDetailText(nom);
      }
    }
    if (progression) progression->StepIt();
    // The entry's own pending alert (ExisteAlerte on the check's table).
    const bool lever = echue && !(r[FPA::kAlerteOuverte] && m_alertes.ChercherEnAttente(r) >= 0);
    if (!deplacee && !lever) continue;
    bool ok = m_ecriture.RePos(pos) == pos;
    if (ok) {
      std::memcpy(OctetsAlertes(m_ecriture), r, FPA::kStoredSize);
      if (deplacee) {
        // The write closes the alert of the former date and raises the new
        // one when it has come.
        ok = m_ecriture.Update(pos) >= 0;
        if (ok && lever && OctetsAlertes(m_ecriture)[FPA::kAlerteOuverte]) ++m_levees;
      } else if ((ok = m_ecriture.StartTransaction())) {
        // The alert date stays: the plain write.
        ok = m_ecriture.LeverAlerte(m_alertes) && m_ecriture.GDataTable::Update(pos) >= 0 &&
             m_ecriture.CloseTransaction();
        if (ok)
          ++m_levees;
        else
          m_ecriture.AbortTransaction();
      }
    }
    if (!ok) ++m_echecs;
  }
  return true;
}

bool CVerificationAlertes::Executer(IProgressDlg* progression) {
  if (!Commencer()) return false;
  if (progression) {
    long total = 0;
    CFactPeriode compte;
    compte.SetReadLinks(false);
    const uint8_t cle[2] = {FPA::genreClient, 1};
    compte.SetKeyRange(kCleAlertesEcheancier, cle, sizeof cle, cle, sizeof cle);
    for (long pos = compte.GetFirst(kCleAlertesEcheancier); pos >= 0; pos = compte.GetNext()) ++total;
    progression->ShowProgress(true, static_cast<int32_t>(total));
  }
  while (Etape(alertes_periodiques::kParTranche, progression)) {
  }
  if (progression) progression->ShowProgress(false, 0);
  return true;
}

bool CVerificationAlertes::AlertesEnAttente() {
  CFAlerte alertes;
  alertes.SetRangeEnAttente();
  return alertes.GetFirst(CFAlerte::kCleEtat) >= 0;
}

// --- the print choice --------------------------------------------------------------

CChoixPrintAlerteDlg::CChoixPrintAlerteDlg(QWidget* parent) : GDialog(IDD, parent), m_reglages(kReglagesAlertes) {
  setWindowTitle(ToQString(Chaine("Imprimer les alertes")));
  auto* layout = new QVBoxLayout(this);
  auto* corps = new QHBoxLayout;
  auto* icone = new QLabel(this);
  icone->setObjectName(QStringLiteral("ctl%1").arg(IDC_ICONE));
  icone->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  corps->addWidget(icone, 0, Qt::AlignTop);
  auto* cases = new QVBoxLayout;
  m_clients = new QCheckBox(ToQString(Chaine("Imprimer la liste des clients")), this);
  m_clients->setObjectName(QStringLiteral("ctl%1").arg(IDC_CLIENTS));
  m_courrier = new QCheckBox(ToQString(Chaine("Imprimer un courrier")), this);
  m_courrier->setObjectName(QStringLiteral("ctl%1").arg(IDC_COURRIER));
  cases->addWidget(m_clients, 0, Qt::AlignLeft);
  cases->addWidget(m_courrier, 0, Qt::AlignLeft);
  corps->addLayout(cases, 1);
  layout->addLayout(corps);
  auto* boutons = new QDialogButtonBox(this);
  m_ok = boutons->addButton(ToQString(Chaine("OK")), QDialogButtonBox::AcceptRole);
  m_ok->setObjectName(QStringLiteral("ctl1"));
  m_ok->setDefault(true);
  QPushButton* annuler = boutons->addButton(ToQString(Chaine("Annuler")), QDialogButtonBox::RejectRole);
  annuler->setObjectName(QStringLiteral("ctl2"));
  layout->addWidget(boutons);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_clients, &QCheckBox::toggled, this, [this] { MajOK(); });
  connect(m_courrier, &QCheckBox::toggled, this, [this] { MajOK(); });
}

bool CChoixPrintAlerteDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  m_clients->setChecked(m_reglages[kValeurClients].Get(1u) != 0);
  m_courrier->setChecked(m_reglages[kValeurCourrier].Get(1u) != 0);
  MajOK();
  return true;
}

void CChoixPrintAlerteDlg::MajOK() { m_ok->setEnabled(m_clients->isChecked() || m_courrier->isChecked()); }

void CChoixPrintAlerteDlg::OnOK() {
  if (!m_ok->isEnabled()) return;
  m_reglages[kValeurClients].Set(static_cast<uint32_t>(m_clients->isChecked()));
  m_reglages[kValeurCourrier].Set(static_cast<uint32_t>(m_courrier->isChecked()));
  GDialog::OnOK();
}

// --- the alert dialog ----------------------------------------------------------------

CAlerteFacturationPeriodiqueDlg::CAlerteFacturationPeriodiqueDlg(QWidget* parent) : GDialog(IDD, parent) {
  m_alertes.SetReadLinks(false);
  setWindowTitle(ToQString(Chaine(kTitreAlertes)));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  auto* corps = new QHBoxLayout;
  m_liste = new QListWidget(this);
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_LISTE));
  m_liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_liste->setMinimumSize(420, 240);
  corps->addWidget(m_liste, 1);
  auto* colonne = new QVBoxLayout;
  m_tout = BoutonAlertes(this, IDC_TOUT, "Sélectionner &tout", QStyle::SP_DialogYesButton);
  m_rien = BoutonAlertes(this, IDC_RIEN, "&Désélectionner tout", QStyle::SP_DialogNoButton);
  m_supprimer = BoutonAlertes(this, IDC_SUPPRIMER, "&Supprimer", QStyle::SP_TrashIcon);
  colonne->addWidget(m_tout);
  colonne->addWidget(m_rien);
  colonne->addWidget(m_supprimer);
  colonne->addStretch(1);
  corps->addLayout(colonne);
  layout->addLayout(corps, 1);
  auto* boutons = new QDialogButtonBox(this);
  m_ok = boutons->addButton(ToQString(Chaine("OK")), QDialogButtonBox::AcceptRole);
  m_ok->setObjectName(QStringLiteral("ctl1"));
  m_ok->setDefault(true);
  QPushButton* annuler = boutons->addButton(ToQString(Chaine("Annuler")), QDialogButtonBox::RejectRole);
  annuler->setObjectName(QStringLiteral("ctl2"));
  layout->addWidget(boutons);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_tout, &QPushButton::clicked, this, &CAlerteFacturationPeriodiqueDlg::OnTout);
  connect(m_rien, &QPushButton::clicked, this, &CAlerteFacturationPeriodiqueDlg::OnRien);
  connect(m_supprimer, &QPushButton::clicked, this, &CAlerteFacturationPeriodiqueDlg::OnSupprimer);
  connect(m_liste, &QListWidget::itemChanged, this, &CAlerteFacturationPeriodiqueDlg::OnCoche);
  connect(m_liste, &QListWidget::itemSelectionChanged, this, &CAlerteFacturationPeriodiqueDlg::MajBoutons);
}

CAlerteFacturationPeriodiqueDlg::~CAlerteFacturationPeriodiqueDlg() = default;

bool CAlerteFacturationPeriodiqueDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  Remplir();
  return true;
}

void CAlerteFacturationPeriodiqueDlg::Remplir() {
  m_remplissage = true;
  m_liste->clear();
  CClient clients;
  clients.SetGererAdresses(false);
  clients.SetChargerContacts(false);
  m_alertes.SetRangeEnAttente();
  for (long pos = m_alertes.GetFirst(CFAlerte::kCleEtat); pos >= 0; pos = m_alertes.GetNext()) {
    const uint8_t* a = OctetsAlertes(m_alertes);
    const Chaine code = parties::Texte(a, CFAlerte::kCodeClient, dict::FAlerte::CodeClient.width);
    Chaine nom = code;
    if (ClientAlerte(clients, code) >= 0) nom = parties::Texte(OctetsAlertes(clients), CClient::kNom, CClient::kNomSize);
    const Chaine texte = RecordGet<EDate>(a, CFAlerte::kDateAlerte).DateToString() + "  " + nom;
    auto* item = new QListWidgetItem(ToQString(texte), m_liste);
    item->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(a[CFAlerte::kCoche] ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::UserRole, static_cast<qlonglong>(pos));
  }
  m_alertes.SetKeyRange(CFAlerte::kCleEtat, nullptr, 0, nullptr, 0);
  m_remplissage = false;
  MajBoutons();
}

void CAlerteFacturationPeriodiqueDlg::MajBoutons() {
  int coches = 0;
  for (int i = 0; i < m_liste->count(); ++i) coches += m_liste->item(i)->checkState() == Qt::Checked;
  m_supprimer->setEnabled(!m_liste->selectedItems().isEmpty());
  m_tout->setEnabled(coches < m_liste->count());
  m_rien->setEnabled(coches > 0);
  m_ok->setEnabled(coches > 0);
}

void CAlerteFacturationPeriodiqueDlg::OnCoche(QListWidgetItem* item) {
  if (m_remplissage || !item) return;
  const long pos = static_cast<long>(item->data(Qt::UserRole).toLongLong());
  if (m_alertes.RePos(pos) == pos) {
    OctetsAlertes(m_alertes)[CFAlerte::kCoche] = item->checkState() == Qt::Checked ? 1 : 0;
    m_alertes.Update(pos);
  }
  MajBoutons();
}

void CAlerteFacturationPeriodiqueDlg::OnTout() {
  for (int i = 0; i < m_liste->count(); ++i) m_liste->item(i)->setCheckState(Qt::Checked);
  MajBoutons();
}

void CAlerteFacturationPeriodiqueDlg::OnRien() {
  for (int i = 0; i < m_liste->count(); ++i) m_liste->item(i)->setCheckState(Qt::Unchecked);
  MajBoutons();
}

void CAlerteFacturationPeriodiqueDlg::OnSupprimer() {
  if (m_liste->selectedItems().isEmpty()) return;
  if (EAppServices::ShowTaskMessage(this, TextePeriodique(kConfirmerSuppressionAlertes),
                                    EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    FromQString(windowTitle()), EAppServices::kTaskIconInformation,
                                    0) != EAppServices::kIdYes)
    return;
  std::vector<long> positions;
  for (int i = m_liste->count() - 1; i >= 0; --i)
    if (m_liste->item(i)->isSelected()) positions.push_back(static_cast<long>(m_liste->item(i)->data(Qt::UserRole).toLongLong()));
  CFactPeriode echeancier;
  echeancier.SetReadLinks(false);
  bool ok = m_alertes.StartTransaction();
  for (const long pos : positions) {
    if (!ok) break;
    ok = m_alertes.RePos(pos) == pos;
    if (!ok) break;
    uint8_t* a = OctetsAlertes(m_alertes);
    a[CFAlerte::kFaite] = 1;
    ok = m_alertes.Update(pos) >= 0;
    // The setting keeps its flag: the alert is dealt with until its date
    // moves.
    uint8_t cle[1 + FPA::kCodeTiersSize + 1 + 9] = {};
    cle[0] = FPA::genreClient;
    parties::CopierCode(reinterpret_cast<char*>(cle + 1),
                        parties::Texte(a, CFAlerte::kCodeClient, dict::FAlerte::CodeClient.width).GetString(),
                        FPA::kCodeTiersSize);
    cle[1 + FPA::kCodeTiersSize] = a[CFAlerte::kFrequence];
    cle[2 + FPA::kCodeTiersSize] = a[CFAlerte::kTypePiece];
    std::memcpy(cle + 3 + FPA::kCodeTiersSize, a + CFAlerte::kPrefixePiece, 4);
    std::memcpy(cle + 7 + FPA::kCodeTiersSize, a + CFAlerte::kNumeroPiece, 4);
    if (ok) {
      const long entree = echeancier.GetEqual(0, cle, sizeof cle);
      if (entree >= 0 && !OctetsAlertes(echeancier)[FPA::kAlerteOuverte]) {
        OctetsAlertes(echeancier)[FPA::kAlerteOuverte] = 1;
        ok = echeancier.Update(entree) >= 0;
      }
    }
  }
  if (!ok || !m_alertes.CloseTransaction()) m_alertes.AbortTransaction();
  Remplir();
}

void CAlerteFacturationPeriodiqueDlg::OnOK() {
  if (!m_ok->isEnabled()) return;
  CChoixPrintAlerteDlg choix(this);
  const int reponse = m_choix ? m_choix(choix) : choix.DoModal();
  if (reponse != QDialog::Accepted) return;
  ERegKey reglages(kReglagesAlertes);
  m_imprimerClients = reglages[kValeurClients].Get(1u) != 0;
  m_imprimerCourrier = reglages[kValeurCourrier].Get(1u) != 0;
  m_cochees.clear();
  for (int i = 0; i < m_liste->count(); ++i)
    if (m_liste->item(i)->checkState() == Qt::Checked)
      m_cochees.push_back(static_cast<long>(m_liste->item(i)->data(Qt::UserRole).toLongLong()));
  GDialog::OnOK();
}

std::vector<int32_t> CAlerteFacturationPeriodiqueDlg::CloturerAlertes(const std::vector<long>& alertes) {
  std::vector<int32_t> clients;
  std::set<long> vus;
  CFAlerte table;
  table.SetReadLinks(false);
  CClient fiches;
  fiches.SetGererAdresses(false);
  fiches.SetChargerContacts(false);
  if (!table.StartTransaction()) return {};
  for (const long pos : alertes) {
    if (table.RePos(pos) != pos) continue;
    uint8_t* a = OctetsAlertes(table);
    const long client = ClientAlerte(fiches, parties::Texte(a, CFAlerte::kCodeClient, dict::FAlerte::CodeClient.width));
    if (client < 0) continue;
    if (vus.insert(client).second) clients.push_back(static_cast<int32_t>(client));
    a[CFAlerte::kFaite] = 1;
    if (table.Update(pos) < 0) {
      table.AbortTransaction();
      return {};
    }
  }
  if (table.CloseTransaction()) return clients;
  table.AbortTransaction();
  return {};
}

// --- the command -----------------------------------------------------------------------

namespace alertes_periodiques {

Suites& GetSuites() {
  static Suites suites;
  return suites;
}

void Montrer(QWidget* parent) {
  if (!CVerificationAlertes::AlertesEnAttente()) return;
  CAlerteFacturationPeriodiqueDlg dialogue(parent);
  if (dialogue.DoModal() != QDialog::Accepted) return;
  const std::vector<int32_t> clients = CAlerteFacturationPeriodiqueDlg::CloturerAlertes(dialogue.GetCochees());
  if (clients.empty()) return;
  if (dialogue.m_imprimerClients && GetSuites().listeClients) GetSuites().listeClients(clients, parent);
  if (dialogue.m_imprimerCourrier && GetSuites().courrier) GetSuites().courrier(clients, parent);
}

int Executer(QWidget* parent) {
  EDate today;
  today.Today();
  CVerificationAlertes verification(today);
  {
    CProgressClient progression{Chaine(kTitrePreparationAlertes)};
    progression.Create(parent);
    verification.Executer(&progression);
    progression.DestroyWindow();
  }
  Montrer(parent);
  return verification.GetLevees();
}

}  // namespace alertes_periodiques
