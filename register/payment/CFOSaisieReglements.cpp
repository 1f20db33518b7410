#include "register/payment/CFOSaisieReglements.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/RecordBytes.h"
#include "business/parties/CClient.h"
#include "data/EAppServices.h"
#include "register/payment/CCaisseMessageBox.h"
#include "data/Rounding.h"
#include "framework/dravik/EMessageBoxDlg.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "register/payment/CReglerTicket.h"
#include "register/payment/CReglerTicketAvance.h"
#include "register/payment/CTicketNonRegle.h"
#include "reports/payments/PrintPaiements.h"
#include "ui/browse/CBrowseGridMethodTables.h"
#include "ui/grid/CClientListe.h"
#include "ui/grid/CGridCtrl.h"
#include "ui/layout/GLayoutSettings.h"

namespace {

bool g_saisieEnCours = false;
QPointer<CFOSaisieReglements> g_saisieOuverte;

// The tickets' and payments' columns without a kept layout.
const std::vector<uint32_t> kColonnesTickets = {17414, 17412, 17413, 17455};
const std::vector<uint32_t> kColonnesPaiements = {1949, 1948, 1955};

// The rows of `liste` selected in `grille`, in selection order, as the
// rows of the same records among `positions`.
template <class T>
std::vector<int> LignesDe(CGridCtrl* grille, CClientListe& liste, const std::vector<T>& lignes) {
  std::vector<int> choisies;
  grille->GetSelectedRows();
  for (int row : grille->m_SelectedRows) {
    const long position = liste.GetPosition(row);
    const auto it = std::find_if(lignes.begin(), lignes.end(), [position](const T& l) { return l.position == position; });
    if (position >= 0 && it != lignes.end()) choisies.push_back(static_cast<int>(it - lignes.begin()));
  }
  return choisies;
}

}  // namespace

bool CFOSaisieReglements::IsSaisieEnCours() { return g_saisieEnCours; }
void CFOSaisieReglements::SetSaisieEnCours(bool enCours) { g_saisieEnCours = enCours; }
CFOSaisieReglements* CFOSaisieReglements::Instance() { return g_saisieOuverte.data(); }

void CFOSaisieReglements::Commande(const std::function<void()>& listeClients, const std::function<void()>& poster) {
  if (IsSaisieEnCours()) {
    if (CFOSaisieReglements* ouverte = Instance()) {
      ouverte->raise();
      ouverte->activateWindow();
    }
    return;
  }
  ERegValue demande = CBrowseGridMethodClients::SaisieFO();
  demande.SetBool(true);
  if (listeClients) listeClients();
  // A list already open was only brought up: the request goes with this
  // command, not to a list made later.
  if (demande.GetBool(false)) demande.SetBool(false);
  if (poster) poster();
  SetSaisieEnCours(true);
}

CFOSaisieReglements* CFOSaisieReglements::OuvrirSelection(const std::vector<long>& positions, QWidget* parent) {
  if (positions.size() != 1) return nullptr;
  CClient clients;
  const long position = positions.front();
  if (position < 0 || clients.RePos(position, true) != position) {
    SetSaisieEnCours(false);
    return nullptr;
  }
  const auto* r = static_cast<const uint8_t*>(clients.GetBuffer());
  return Ouvrir(Chaine(reinterpret_cast<const char*>(r + CClient::kCode), CClient::kCodeSize, true), parent);
}

CFOSaisieReglements* CFOSaisieReglements::Ouvrir(const Chaine& code, QWidget* parent) {
  const auto refuser = [] {
    SetSaisieEnCours(false);
    return nullptr;
  };
  if (CSaisieReglementsModele::IsRemiseEnCours(parent)) return refuser();
  auto client = std::make_unique<CClient>();
  char cle[CClient::kCodeSize] = {};
  std::memcpy(cle, code.GetString(), std::min<int>(code.GetLength(), CClient::kCodeSize - 1));
  const long position = client->GetEqual(0, cle, sizeof cle);
  if (position < 0) return refuser();
  if (client->Lock(position, false) < 0) {
    Chaine texte;
    texte.Format(Texte(CSaisieReglementsModele::kMsgFicheUtilisee).GetString(), code.GetString());
    EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return refuser();
  }
  auto* vue = new CFOSaisieReglements(code, std::move(client), position, parent);
  // The entry runs on one workstation at a time.
  if (!vue->m_modele->PrendreVerrou()) {
    EAppServices::ShowTaskMessage(parent, Texte(CSaisieReglementsModele::kMsgImpossible), EAppServices::kTaskButtonOk,
                                  Texte(kMsgEntreeAilleurs), EAppServices::kTaskIconError, 0);
    delete vue;
    return refuser();
  }
  SetSaisieEnCours(true);
  g_saisieOuverte = vue;
  vue->Actualiser();
  vue->show();
  // Where it was left, under the window's registry name, within this
  // screen.
  GLayoutSettings(Chaine(kNomRegistre)).RestoreWindowPlacement(vue);
  GLayoutSettings::KeepOnScreen(vue);
  return vue;
}

CFOSaisieReglements::CFOSaisieReglements(const Chaine& code, std::unique_ptr<CClient> client, long position,
                                         QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_modele(std::make_unique<CSaisieReglementsModele>(code, this)),
      m_client(std::move(client)),
      m_positionClient(position),
      m_tickets(std::make_unique<CTicketNonRegle>()),
      m_paiements(std::make_unique<CFOPaiement>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  Construire();
  setWindowTitle(ToQString(m_modele->GetTitre()));
}

CFOSaisieReglements::~CFOSaisieReglements() {
  SauverPlacement();
  // The grids keep their columns before their tables go.
  m_listeTickets.reset();
  m_listePaiements.reset();
  if (m_client) m_client->Unlock();
  if (g_saisieOuverte == this || !g_saisieOuverte) SetSaisieEnCours(false);
}

void CFOSaisieReglements::SauverPlacement() {
  if (m_placementSauve || !m_pret) return;
  m_placementSauve = true;
  GLayoutSettings(Chaine(kNomRegistre)).SaveWindowPlacement(this);
}

void CFOSaisieReglements::closeEvent(QCloseEvent* event) {
  // Kept while the window still shows: a hidden one is kept hidden.
  SauverPlacement();
  QWidget::closeEvent(event);
}

void CFOSaisieReglements::Construire() {
  auto* principal = new QVBoxLayout(this);
  auto* barre = new QMenuBar(this);
  principal->setMenuBar(barre);
  QMenu* menu = barre->addMenu(ToQString(Texte(kMenuPaiements)));
  for (int id : {int(cmdRegler), int(cmdAvance), 0, int(cmdSupprimer), int(cmdDetails), int(cmdImprimer), 0,
                 int(cmdProprietesTickets), int(cmdProprietesPaiements)}) {
    if (id == 0) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(ToQString(Texte(id == cmdProprietesTickets ? cmdProprietesPaiements : id)));
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    connect(action, &QAction::triggered, this, [this, id] { Executer(id); });
    m_actions.emplace_back(id, action);
  }
  connect(menu, &QMenu::aboutToShow, this, [this] { MajCommandes(); });

  const Chaine nom(kNomRegistre);
  const auto groupe = [this](int id, int titre) {
    auto* g = new QGroupBox(ToQString(Texte(titre)), this);
    g->setObjectName(QStringLiteral("ctl%1").arg(id));
    return g;
  };
  QGroupBox* groupeTickets = groupe(IDC_GROUPE_TICKETS, IDC_GROUPE_TICKETS);
  QGroupBox* groupePaiements = groupe(IDC_GROUPE_PAIEMENTS, IDC_GROUPE_PAIEMENTS);
  const Chaine code = m_modele->GetCodeClient();
  m_listeTickets = std::make_unique<CClientListe>(
      groupeTickets, IDC_TICKETS, *m_tickets,
      [code](EDataTable& t) { return static_cast<CTicketNonRegle&>(t).SetClient(code.GetString()); },
      nom.GetString(), kColonnesTickets);
  const Chaine nomRegl = nom + "Regl";
  m_listePaiements = std::make_unique<CClientListe>(
      groupePaiements, IDC_PAIEMENTS, *m_paiements,
      [code](EDataTable& t) { return static_cast<CFOPaiement&>(t).SetClient(code.GetString()); }, nomRegl.GetString(),
      kColonnesPaiements);
  for (CClientListe* liste : {m_listeTickets.get(), m_listePaiements.get()})
    liste->GetGrid()->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_listeTickets->SetCommandes({{cmdRegler, Texte(cmdRegler).GetString(), nullptr},
                                {cmdAvance, Texte(cmdAvance).GetString(), nullptr},
                                {-1, "", nullptr},
                                {cmdProprietesTickets, Texte(cmdProprietesPaiements).GetString(), nullptr}});
  m_listePaiements->SetCommandes({{cmdSupprimer, Texte(cmdSupprimer).GetString(), nullptr},
                                  {cmdDetails, Texte(cmdDetails).GetString(), nullptr},
                                  {-1, "", nullptr},
                                  {cmdProprietesPaiements, Texte(cmdProprietesPaiements).GetString(), nullptr}});
  for (CClientListe* liste : {m_listeTickets.get(), m_listePaiements.get()}) {
    liste->onCommand = [this](int id) {
      Executer(id);
      return true;
    };
    // Each item as the command of the menu "Paiements" (after the list's
    // own enabling).
    connect(liste->GetGrid()->GetContextMenu(), &QMenu::aboutToShow, this, [this, liste] {
      for (QAction* a : liste->GetGrid()->GetContextMenu()->actions())
        if (!a->isSeparator()) a->setEnabled(IsCommandeActive(a->data().toInt()));
    });
  }
  m_listeTickets->onSelect = [this](long) {
    const QModelIndex courant = GetGrilleTickets()->currentIndex();
    SelectionTicketsChangee(courant.isValid() ? courant.row() : -1);
  };
  // A selection by Ctrl or Shift that leaves the current row is a change
  // too.
  connect(GetGrilleTickets()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QModelIndex courant = GetGrilleTickets()->currentIndex();
    SelectionTicketsChangee(courant.isValid() ? courant.row() : -1);
  });
  connect(GetGrillePaiements()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { MajCommandes(); });

  for (auto [g, liste] : {std::pair{groupeTickets, m_listeTickets.get()}, std::pair{groupePaiements, m_listePaiements.get()}}) {
    auto* l = new QVBoxLayout(g);
    l->addWidget(liste->GetGrid());
  }
  const auto total = [this](int id, int titre, QLabel*& valeur, QVBoxLayout* dans) {
    auto* ligne = new QHBoxLayout;
    ligne->addWidget(new QLabel(ToQString(Texte(titre)), this));
    valeur = new QLabel(this);
    valeur->setObjectName(QStringLiteral("ctl%1").arg(id));
    valeur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valeur->setFrameShape(QFrame::Panel);
    valeur->setFrameShadow(QFrame::Sunken);
    ligne->addWidget(valeur, 1);
    dans->addLayout(ligne);
  };
  auto* gauche = new QVBoxLayout;
  gauche->addWidget(groupeTickets, 1);
  total(IDC_TOTAL_POINTE, IDC_TOTAL_POINTE, m_totalPointe, gauche);
  total(IDC_TOTAL_RESTANT, IDC_TOTAL_RESTANT, m_totalRestant, gauche);
  auto* droite = new QVBoxLayout;
  droite->addWidget(groupePaiements, 1);
  auto* cotes = new QHBoxLayout;
  cotes->addLayout(gauche, 1);
  cotes->addLayout(droite, 1);
  principal->addLayout(cotes, 1);
  resize(760, 420);
}

CGridCtrl* CFOSaisieReglements::GetGrilleTickets() const { return m_listeTickets->GetGrid(); }
CGridCtrl* CFOSaisieReglements::GetGrillePaiements() const { return m_listePaiements->GetGrid(); }
QMenu* CFOSaisieReglements::MenuTickets() const { return GetGrilleTickets()->GetContextMenu(); }
QMenu* CFOSaisieReglements::MenuPaiements() const { return GetGrillePaiements()->GetContextMenu(); }

QAction* CFOSaisieReglements::Action(int id) const {
  for (const auto& [commande, action] : m_actions)
    if (commande == id) return action;
  return nullptr;
}

void CFOSaisieReglements::Actualiser() {
  m_pret = false;
  m_derniereLigne = -1;
  m_dernierNombre = -1;
  m_modele->Actualiser();
  m_listeTickets->Remplir(-1);
  m_listePaiements->Remplir(-1);
  GetGrilleTickets()->clearSelection();
  GetGrillePaiements()->clearSelection();
  const int n = CSaisieReglementsModele::Decimales();
  double restant = m_modele->GetTotalRestant();
  m_totalRestant->setText(ToQString(FormatAmount(restant, n, false)));
  m_pret = true;
  SelectionTicketsChangee(-1);
}

void CFOSaisieReglements::SelectionTicketsChangee(int ligneCourante) {
  if (!m_pret) return;
  const std::vector<int> lignes = LignesTickets();
  const int nombre = static_cast<int>(lignes.size());
  if (ligneCourante != m_derniereLigne || nombre != m_dernierNombre ||
      lignes != m_modele->GetSelection()) {
    m_dernierNombre = nombre;
    m_modele->SelectionnerTickets(lignes);
    m_derniereLigne = ligneCourante;
  }
  double pointe = m_modele->GetTotalSelection();
  m_totalPointe->setText(ToQString(FormatAmount(pointe, CSaisieReglementsModele::Decimales(), false)));
  MajCommandes();
}

std::vector<int> CFOSaisieReglements::LignesTickets() const {
  return LignesDe(GetGrilleTickets(), *m_listeTickets, m_modele->GetTickets());
}

std::vector<int> CFOSaisieReglements::LignesPaiements() const {
  return LignesDe(GetGrillePaiements(), *m_listePaiements, m_modele->GetPaiements());
}

bool CFOSaisieReglements::IsCommandeActive(int id) const {
  switch (id) {
    case cmdRegler:
      return !m_modele->GetSelection().empty();
    case cmdAvance:
      return !m_modele->GetSelection().empty() && m_modele->IsAvanceAutorise() && m_modele->GetTotalSelection() > 0;
    case cmdSupprimer:
    case cmdDetails:
    case cmdImprimer:
      return !LignesPaiements().empty();
    case cmdProprietesTickets:
    case cmdProprietesPaiements:
      return true;
    default:
      return false;
  }
}

void CFOSaisieReglements::MajCommandes() {
  for (const auto& [id, action] : m_actions) action->setEnabled(IsCommandeActive(id));
}

void CFOSaisieReglements::Executer(int id) {
  // What the selection no longer allows is not run, whatever sent it.
  if (!IsCommandeActive(id)) return;
  switch (id) {
    case cmdRegler: Regler(); break;
    case cmdAvance: Avance(); break;
    case cmdSupprimer: Supprimer(); break;
    case cmdDetails: Details(); break;
    case cmdImprimer: Imprimer(); break;
    case cmdProprietesTickets: m_listeTickets->Proprietes(); break;
    case cmdProprietesPaiements: m_listePaiements->Proprietes(); break;
    default: break;
  }
}

void CFOSaisieReglements::Regler() {
  {
    CReglerTicket dialogue(*m_modele, this);
    dialogue.exec();
  }
  Actualiser();
}

void CFOSaisieReglements::Avance() {
  switch (m_modele->VerifierAvance()) {
    case CSaisieReglementsModele::Avance::regler:
      Regler();
      return;
    case CSaisieReglementsModele::Avance::ouvrir: {
      {
        CReglerTicketAvance dialogue(*m_modele, this);
        dialogue.exec();
      }
      Actualiser();
      return;
    }
    default:
      return;
  }
}

void CFOSaisieReglements::Supprimer() {
  if (m_modele->Supprimer(LignesPaiements()) > 0) Actualiser();
}

void CFOSaisieReglements::Details() {
  const std::vector<int> lignes = LignesPaiements();
  Chaine message, detail;
  if (lignes.empty() || !m_modele->Details(lignes.front(), message, detail)) return;
  EMessageBoxDlg boite(this);
  boite.m_caption = TitreMessageCaisse();
  boite.m_message = ToQString(message);
  boite.m_second = ToQString(detail);
  boite.m_type = EMessageBoxDlg::kOk | EMessageBoxDlg::kIconWarning;
  boite.DoModal();
}

void CFOSaisieReglements::Imprimer() {
  // The payments report of the window's customer.
  ImprimerPaiements({static_cast<int32_t>(m_positionClient)}, this);
}
