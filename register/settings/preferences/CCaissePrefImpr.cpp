#include "register/settings/preferences/CCaissePrefImpr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "register/till/COptionImpression.h"
#include "register/touch/TactileControls.h"
#include "ui/controls/GSpinButton.h"

using namespace caisse_prefs;

namespace {

using S = IOptionImpression;

constexpr const char* kFamilleTicketWin = "Pieces de vente!Ticket de caisse";

SGroupeImpression GroupeImpr(unsigned sortie, int32_t S::*specifique, Chaine S::*win, Chaine S::*modeleTicket,
                             DeviceKey S::*imprimante, const char* titre, const char* familleWin,
                             const char* familleSpec, int radioWin, int radioTicket, int imprimanteId, int labelId,
                             int modeleId) {
  return SGroupeImpression{sortie,      specifique, false,       win,         modeleTicket, imprimante, titre,
                           familleWin,  familleSpec, radioWin,   radioTicket, imprimanteId, labelId, modeleId};
}

// The exchange and coupon groups share their controls' numbers with the
// invoice group of the ticket page.
SGroupeImpression GroupeCoupon(unsigned sortie, int32_t S::*specifique, Chaine S::*win, Chaine S::*modeleTicket,
                               DeviceKey S::*imprimante, const char* titre, const char* familleWin,
                               const char* familleSpec) {
  return GroupeImpr(sortie, specifique, win, modeleTicket, imprimante, titre, familleWin, familleSpec, 26555, 26558, 26688,
                    27392, 26692);
}

}  // namespace

CCaissePrefImpr::CCaissePrefImpr(unsigned templateId, const char* caption, unsigned iconId,
                                 const CRegisterSettings* settings, ObjLib* modeles,
                                 std::vector<SGroupeImpression> groupes)
    : CCaissePrefPage(templateId, Libelle(caption), iconId, nullptr, settings),
      m_modeles(modeles),
      m_groupes(std::move(groupes)) {
  if (settings) Lire(*settings);
  for (const SGroupeImpression& g : m_groupes) m_sorties |= g.sortie;
}

QCheckBox* CCaissePrefImpr::Case(QWidget* parent, int id, const char* texte, bool coche) {
  auto* box = Numero(new QCheckBox(Libelle(texte), parent), id);
  box->setChecked(coche);
  return box;
}

QWidget* CCaissePrefImpr::Copies(QWidget* parent, int id, int spin, int16_t valeur) {
  auto* cadre = new QWidget(parent);
  auto* ligne = new QHBoxLayout(cadre);
  ligne->setContentsMargins(0, 0, 0, 0);
  ligne->setSpacing(0);
  auto* edit = Numero(new CTactileEdit(cadre), id);
  edit->setValidator(new QIntValidator(0, 999, edit));
  edit->setText(QString::number(valeur));
  ligne->addWidget(edit);
  ligne->addWidget(new GSpinButton(spin, edit, kMinCopies, kMaxCopies, cadre));
  return cadre;
}

bool CCaissePrefImpr::LireCopies(int id, int16_t& out) {
  auto* edit = qobject_cast<QLineEdit*>(GetControl(id));
  if (!edit) return true;
  bool ok = false;
  const int n = edit->text().toInt(&ok);
  if (ok && n >= kMinCopies && n <= kMaxCopies) {
    out = static_cast<int16_t>(n);
    return true;
  }
  MessagePlage(this);
  edit->setFocus();
  edit->selectAll();
  return false;
}

void CCaissePrefImpr::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  for (size_t i = 0; i < m_groupes.size(); ++i) {
    const SGroupeImpression& g = m_groupes[i];
    auto* boite = new QGroupBox(Libelle(g.titre), this);
    m_boites.push_back(boite);
    auto* grille = new QGridLayout(boite);
    int ligne = 0;
    if (g.specifique) {
      auto* win = Numero(new QRadioButton(Libelle("Imprimante &windows"), boite), g.radioWin);
      auto* ticket = Numero(new QRadioButton(Libelle("Imprimante &Ticket"), boite), g.radioTicket);
      grille->addWidget(win, ligne, 0);
      grille->addWidget(ticket, ligne, 1);
      ++ligne;
      connect(win, &QRadioButton::clicked, this, [this, i] { Basculer(i, false); });
      connect(ticket, &QRadioButton::clicked, this, [this, i] { Basculer(i, true); });
    }
    if (g.imprimante) {
      auto* label = new QLabel(Libelle("Imprimante :"), boite);
      if (g.labelId) Numero(label, g.labelId);
      auto* imprimantes = Numero(new QComboBox(boite), g.imprimanteId);
      grille->addWidget(label, ligne, 0);
      grille->addWidget(imprimantes, ligne, 1);
      ++ligne;
      CListesImpression::RemplirImprimantes(*this, imprimantes, this->*g.imprimante);
      connect(imprimantes, QOverload<int>::of(&QComboBox::activated), this, [this, i, imprimantes] {
        CListesImpression::ChoisirImprimante(*this, imprimantes, this->*m_groupes[i].imprimante);
      });
    }
    grille->addWidget(new QLabel(Libelle("Modèle :"), boite), ligne, 0);
    auto* modele = Numero(new QComboBox(boite), g.modeleId);
    // A model the list does not hold keeps its name.
    modele->setEditable(true);
    modele->setInsertPolicy(QComboBox::NoInsert);
    grille->addWidget(modele, ligne, 1);
    layout->addWidget(boite);
  }
  AjouterAutres(this);
  layout->addStretch();
  for (size_t i = 0; i < m_groupes.size(); ++i) {
    RemplirModeles(i);
    Afficher(i);
  }
}

void CCaissePrefImpr::RemplirModeles(size_t i) {
  const SGroupeImpression& g = m_groupes[i];
  auto* combo = qobject_cast<QComboBox*>(GetControl(g.modeleId));
  if (!combo) return;
  const bool ticket = g.specifique ? this->*g.specifique != 0 : g.toujoursTicket;
  Chaine S::*membre = ticket ? g.modeleSpec : g.modeleWin;
  const Chaine courant = membre ? this->*membre : Chaine();
  const char* famille = ticket ? g.familleSpec : g.familleWin;
  CListesImpression(m_modeles).RemplirListeModeles(combo, courant, famille, ticket);
  combo->setProperty("famille", ToQString(Chaine(famille)));
  combo->setEditText(ToQString(courant));
}

void CCaissePrefImpr::Afficher(size_t i) {
  const SGroupeImpression& g = m_groupes[i];
  const bool ticket = g.specifique ? this->*g.specifique != 0 : g.toujoursTicket;
  if (g.specifique) {
    if (auto* r = qobject_cast<QRadioButton*>(GetControl(g.radioWin))) r->setChecked(!ticket);
    if (auto* r = qobject_cast<QRadioButton*>(GetControl(g.radioTicket))) r->setChecked(ticket);
    for (int id : {g.imprimanteId, g.labelId})
      if (QWidget* w = id ? GetControl(id) : nullptr) w->setHidden(!ticket);
  }
  AfficherAutres(i);
}

void CCaissePrefImpr::Basculer(size_t i, bool ticket) {
  if (i >= m_groupes.size() || !m_groupes[i].specifique) return;
  const SGroupeImpression& g = m_groupes[i];
  if ((this->*g.specifique != 0) == ticket) return;
  RecupererSaisie();
  this->*g.specifique = ticket ? 1 : 0;
  RemplirModeles(i);
  Afficher(i);
}

void CCaissePrefImpr::RecupererSaisie() {
  for (const SGroupeImpression& g : m_groupes) {
    auto* combo = qobject_cast<QComboBox*>(GetControl(g.modeleId));
    if (!combo) continue;
    const bool ticket = g.specifique ? this->*g.specifique != 0 : g.toujoursTicket;
    Chaine S::*membre = ticket ? g.modeleSpec : g.modeleWin;
    if (!membre) continue;
    const QString texte = combo->currentText();
    // The item standing for a template without a name.
    const bool aucun = combo->currentIndex() >= 0 && texte == Libelle(CListesImpression::kAucun) &&
                       combo->itemText(combo->currentIndex()) == texte;
    this->*membre = aucun ? Chaine() : FromQString(texte);
  }
}

bool CCaissePrefImpr::PrendreSaisie() {
  RecupererSaisie();
  return true;
}

bool CCaissePrefImpr::EcrireCles(CRegisterSettings::Writer& w) {
  IOptionImpression options = *this;
  // A printout sent to a page printer keeps no POS printer.
  for (const SGroupeImpression& g : m_groupes)
    if (g.specifique && g.imprimante && !(this->*g.specifique)) options.*g.imprimante = DeviceKey();
  return options.Ecrire(w, m_sorties);
}

// "Impressions".

CCaissePrefImpressions::CCaissePrefImpressions()
    : CCaissePrefPage(IDD, Libelle("Impressions"), 4057, nullptr, nullptr) {}

void CCaissePrefImpressions::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(Libelle("Configuration des imprimantes ticket et windows du front :"), this));
  layout->addStretch();
}

// "Impressions::Ticket".

CCaissePrefImprTicket::CCaissePrefImprTicket(const CRegisterSettings* settings, ObjLib* modeles)
    : CCaissePrefImpr(
          IDD, "Impressions::Ticket", 4821, settings, modeles,
          {GroupeImpr(kSortieTicket, &S::m_ticketSpecifique, &S::m_modeleTicketWin, &S::m_modeleTicketSpec,
                      &S::m_imprimanteTicket, "Ticket", kFamilleTicketWin, "Ticket", 26548, 26552, 26690, 27391,
                      26687),
           GroupeImpr(kSortieAttente, &S::m_attenteSpecifique, &S::m_modeleAttenteWin, &S::m_modeleAttenteSpec,
                      &S::m_imprimanteAttente, "En attente", "Pieces de Vente!Ticket de caisse en attente",
                      "Ticket en attente", 28271, 28272, 28270, 27393, 26694),
           GroupeImpr(kSortieFacture, &S::m_factureSpecifique, &S::m_modeleFactureWin, &S::m_modeleFactureSpec,
                      &S::m_imprimanteFacture, "Facturette", kFamilleTicketWin, "Ticket", 26555, 26558, 26688, 27392,
                      26692)}) {}

void CCaissePrefImprTicket::AjouterAutres(QWidget*) {
  auto* ticket = static_cast<QGridLayout*>(Groupe(0)->layout());
  const int fin = ticket->rowCount();
  QCheckBox* bande = Case(Groupe(0), IDC_BANDE, "Imprimer une copie du ticket sur la bande de contrôle", m_bandeControle);
  ticket->addWidget(bande, fin, 0, 1, 2);
  ticket->addWidget(new QLabel(Libelle("Nombre d'exemplaires :"), Groupe(0)), fin + 1, 0);
  ticket->addWidget(Copies(Groupe(0), IDC_COPIES, IDC_SPIN, m_exemplaires), fin + 1, 1);
  ticket->addWidget(Case(Groupe(0), IDC_TRI, "Tri par famille", m_triFamilleTicket), fin + 2, 0, 1, 2);
  connect(bande, &QCheckBox::clicked, this, [this](bool coche) { m_bandeControle = coche ? 1 : 0; });

  auto* attente = static_cast<QGridLayout*>(Groupe(1)->layout());
  QCheckBox* imprimer =
      Case(Groupe(1), IDC_ATTENTE, "Imprimer un tic&ket lors de la mise en attente d'une vente", m_imprimerAttente);
  // The box heads its group.
  auto* tete = new QVBoxLayout;
  tete->addWidget(imprimer);
  static_cast<QVBoxLayout*>(layout())->insertLayout(1, tete);
  const int finAttente = attente->rowCount();
  attente->addWidget(new QLabel(Libelle("Nombre d'exemplaires :"), Groupe(1)), finAttente, 0);
  attente->addWidget(Copies(Groupe(1), IDC_COPIES_ATTENTE, IDC_SPIN_ATTENTE, m_exemplairesAttente), finAttente, 1);
  attente->addWidget(Case(Groupe(1), IDC_TRI_ATTENTE, "Tri par famille", m_triFamilleAttente), finAttente + 1, 0, 1, 2);
  connect(imprimer, &QCheckBox::clicked, this, [this](bool coche) {
    m_imprimerAttente = coche ? 1 : 0;
    ActiverAttente();
  });

  auto* facture = static_cast<QGridLayout*>(Groupe(2)->layout());
  QCheckBox* seule =
      Case(Groupe(2), IDC_FACTURETTE_SEULE, "N'imprime pas de ticket en plus de la facturette", m_facturetteSeule);
  facture->addWidget(seule, facture->rowCount(), 0, 1, 2);
  connect(seule, &QCheckBox::clicked, this, [this](bool coche) { m_facturetteSeule = coche ? 1 : 0; });
  ActiverAttente();
}

void CCaissePrefImprTicket::ActiverAttente() {
  const SGroupeImpression& g = GetGroupes()[1];
  for (int id : {g.radioWin, g.radioTicket, g.imprimanteId, g.labelId, g.modeleId, int{IDC_COPIES_ATTENTE},
                 int{IDC_SPIN_ATTENTE}, int{IDC_TRI_ATTENTE}})
    if (QWidget* w = GetControl(id)) w->setEnabled(m_imprimerAttente != 0);
}

void CCaissePrefImprTicket::AfficherAutres(size_t groupe) {
  if (groupe != 0) return;
  if (QWidget* bande = GetControl(IDC_BANDE)) bande->setHidden(!m_ticketSpecifique);
}

void CCaissePrefImprTicket::RecupererSaisie() {
  CCaissePrefImpr::RecupererSaisie();
  if (auto* tri = qobject_cast<QCheckBox*>(GetControl(IDC_TRI))) m_triFamilleTicket = tri->isChecked() ? 1 : 0;
  if (auto* tri = qobject_cast<QCheckBox*>(GetControl(IDC_TRI_ATTENTE))) m_triFamilleAttente = tri->isChecked() ? 1 : 0;
}

bool CCaissePrefImprTicket::PrendreSaisie() {
  RecupererSaisie();
  return LireCopies(IDC_COPIES, m_exemplaires) && LireCopies(IDC_COPIES_ATTENTE, m_exemplairesAttente);
}

// "Impressions::Echange / Réservations".

CCaissePrefImprEchange::CCaissePrefImprEchange(const CRegisterSettings* settings, ObjLib* modeles)
    : CCaissePrefImpr(IDD, "Impressions::Echange / Réservations", 4077, settings, modeles,
                      {GroupeCoupon(kSortieEchange, &S::m_echangeSpecifique, &S::m_modeleEchangeWin,
                                    &S::m_modeleEchangeSpec, &S::m_imprimanteEchange, "Ticket d'échange",
                                    "Pieces de Vente!Ticket de caisse echange", "Ticket echange"),
                       GroupeImpr(kSortieReservations, &S::m_reservationsSpecifique, &S::m_modeleReservationsWin,
                                  &S::m_modeleReservationsSpec, &S::m_imprimanteReservations,
                                  "Ticket de réservations", "Pieces de Vente!Ticket de caisse reservations",
                                  "Ticket reservations", 26556, 26559, 26689, 27393, 26693)}) {}

// "Impressions::Coupon supplémentaire".

CCaissePrefImprCoupon::CCaissePrefImprCoupon(const CRegisterSettings* settings, ObjLib* modeles)
    : CCaissePrefImpr(IDD, "Impressions::Coupon supplémentaire", 4821, settings, modeles,
                      {GroupeCoupon(kSortieCoupon, &S::m_couponSpecifique, &S::m_modeleCouponWin,
                                    &S::m_modeleCouponSpec, &S::m_imprimanteCoupon, "Coupon supplémentaire",
                                    "Pieces de Vente!Ticket de caisse coupon", "Ticket coupon")}) {}

// "Impressions::Chèque".

namespace {

SGroupeImpression GroupeCheque() {
  SGroupeImpression g = GroupeImpr(S::kSortieCheque, nullptr, nullptr, &S::m_modeleCheque, &S::m_imprimanteCheque,
                                   "Chèque", "", "Chèque", 0, 0, CCaissePrefImprCheque::IDC_IMPRIMANTE, 0,
                                   CCaissePrefImprCheque::IDC_MODELE);
  g.toujoursTicket = true;
  return g;
}

}  // namespace

CCaissePrefImprCheque::CCaissePrefImprCheque(const CRegisterSettings* settings, ObjLib* modeles)
    : CCaissePrefImpr(IDD, "Impressions::Chèque", 4671, settings, modeles, {GroupeCheque()}) {}

void CCaissePrefImprCheque::AjouterAutres(QWidget*) {
  auto* grille = static_cast<QGridLayout*>(Groupe(0)->layout());
  auto* mode = Numero(new QComboBox(Groupe(0)), IDC_MODE);
  for (const char* texte : {"Ne pas imprimer", "Toujours imprimer", "Demander à chaque fois"}) mode->addItem(Libelle(texte));
  mode->setCurrentIndex(m_impressionCheque <= 2 ? m_impressionCheque : 0);
  grille->addWidget(mode, grille->rowCount(), 0, 1, 2);
  QCheckBox* confirmer = Case(Groupe(0), IDC_CONFIRMER, "Confirmer que l'impression est OK", m_confirmerCheque);
  grille->addWidget(confirmer, grille->rowCount(), 0, 1, 2);
  connect(mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
    m_impressionCheque = static_cast<uint8_t>(index < 0 ? 0 : index);
    ActiverCheque();
  });
  connect(confirmer, &QCheckBox::clicked, this, [this](bool coche) {
    m_confirmerCheque = coche ? 1 : 0;
    ActiverCheque();
  });
  ActiverCheque();
}

void CCaissePrefImprCheque::ActiverCheque() {
  for (int id : {int{IDC_CONFIRMER}, int{IDC_IMPRIMANTE}, int{IDC_MODELE}})
    if (QWidget* w = GetControl(id)) w->setEnabled(m_impressionCheque != 0);
}

// "Impressions::Bon d'achat (écran tactile)".

CCaissePrefImprBonAchat::CCaissePrefImprBonAchat(const CRegisterSettings* settings, ObjLib* modeles)
    : CCaissePrefImpr(IDD, "Impressions::Bon d'achat (écran tactile)", 4826, settings, modeles,
                      {GroupeImpr(kSortieBonAchat, nullptr, &S::m_modeleBonAchat, nullptr, nullptr,
                                  "Bon achat (ecran tactile)", "BonsAchat", "", 0, 0, 0, 0, IDC_MODELE)}) {}
