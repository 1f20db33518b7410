#include "register/settings/preferences/CCaissePrefPages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QVBoxLayout>

#include "base/ELoc.h"
#include "data/EAppServices.h"
#include "dict/Client.h"
#include "dict/ModeRegl.h"
#include "framework/ketrine/DVariable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EButton.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "register/settings/CRegisterSettings.h"
#include "register/settings/RegisterSettingsNames.h"
#include "register/touch/TactileControls.h"
#include "ui/browse/CBrowseDlgTralon.h"
#include "ui/controls/EEditCombos.h"
#include "ui/controls/GSpinButton.h"
#include "ui/views/CEditeurFormats.h"

namespace caisse_prefs {

QString Libelle(const char* text) { return ToQString(Chaine(text)); }

void MessagePlage(QWidget* parent) {
  EAppServices::ShowTaskMessage(parent, ELoc::GetMessage(1), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
}

}  // namespace caisse_prefs

using namespace caisse_prefs;

// The base of the pages.

CCaissePrefPage::CCaissePrefPage(unsigned templateId, const QString& caption, unsigned iconId, void* societe,
                                 const CRegisterSettings* settings)
    : GResizablePage(templateId), m_societe(societe), m_settings(settings), m_caption(caption), m_iconId(iconId) {
  setObjectName(QStringLiteral("dlg%1").arg(templateId));
}

void CCaissePrefPage::EnsureInitialised() {
  if (m_initialise) return;
  m_initialise = true;
  OnInitDialog();
  if (m_societe) EControl::SetOrigin(this, m_societe);
  OnOriginSet();
}

QWidget* CCaissePrefPage::GetControl(int id) const {
  return findChild<QWidget*>(QStringLiteral("ctl%1").arg(id));
}

intptr_t CCaissePrefPage::ForwardOpenListe(intptr_t, intptr_t lParam) {
  if (auto* combo = dynamic_cast<GEditCombo*>(reinterpret_cast<QObject*>(lParam))) {
    CBrowseDlgTralon choix(combo, this);
    choix.exec();
  }
  return -1;
}

intptr_t CCaissePrefPage::ForwardModified(intptr_t, intptr_t) { return 0; }

EButton* CCaissePrefPage::Coche(QWidget* parent, int id, const QString& texte, uint32_t variable) {
  auto* box = new EButton(id, texte, parent);
  SetOwnerWindow(box, this);
  if (const DVariable* v = VariableSociete(variable)) box->Bind(*v);
  return box;
}

ETactileEdit* CCaissePrefPage::Edit(QWidget* parent, int id, uint32_t variable) {
  auto* edit = new ETactileEdit(id, parent);
  SetOwnerWindow(edit, this);
  if (const DVariable* v = VariableSociete(variable)) edit->Bind(*v);
  return edit;
}

// "Numérotation des pièces / Fidélité".

QWidget* CCaissePrefVentes::Duree(QWidget* parent, ETactileEdit* edit, int spin) {
  auto* cadre = new QWidget(parent);
  auto* ligne = new QHBoxLayout(cadre);
  ligne->setContentsMargins(0, 0, 0, 0);
  ligne->setSpacing(0);
  edit->setParent(cadre);
  ligne->addWidget(edit);
  auto* fleches = new GSpinButton(spin, edit, 0, 9999, cadre);
  // The arrows change the text as the program: into the record here.
  fleches->onMoved = [this, edit] {
    if (edit->GetOrigin() && WriteFieldText(edit->GetField(), edit->GetOrigin(), FromQString(edit->text())))
      ForwardModified(GetControlId(edit), 0);
  };
  ligne->addWidget(fleches);
  return cadre;
}

CCaissePrefVentes::CCaissePrefVentes(void* societe, const CRegisterSettings* settings, const Chaine& numeroCaisse,
                                     uint32_t aujourdhui)
    : CCaissePrefPage(IDD, Libelle("Numérotation des pièces / Fidélité"), 4826, societe, settings),
      m_numeroCaisse(numeroCaisse),
      m_aujourdhui(aujourdhui) {}

void CCaissePrefVentes::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  m_automatique = Coche(this, IDC_AUTOMATIQUE,
                        Libelle("Gestion a&utomatique du numéro du jour et du numéro de ticket"), kVarNumerotationAuto);
  layout->addWidget(m_automatique);
  auto* numeros = new QGroupBox(Libelle("Dernier numéro utilisé : "), this);
  auto* form = new QGridLayout(numeros);
  m_jour = Numero(new CTactileEdit(numeros), IDC_JOUR);
  m_ticket = Numero(new CTactileEdit(numeros), IDC_TICKET);
  m_jour->setValidator(new QIntValidator(0, 999999, m_jour));
  m_ticket->setValidator(new QIntValidator(0, 99999, m_ticket));
  form->addWidget(new QLabel(Libelle("&Numéro du jour :"), numeros), 0, 0);
  form->addWidget(m_jour, 0, 1);
  form->addWidget(new QLabel(Libelle("&Ticket :"), numeros), 0, 2);
  form->addWidget(m_ticket, 0, 3);
  struct SNumero {
    int id;
    const char* libelle;
    uint32_t variable;
    int spin;
  };
  int ligne = 1;
  for (const SNumero& n : {SNumero{26695, "&Bon d'achat :", kVarNumBonAchat, 0},
                           SNumero{26696, "&Chèque Cadeau :", kVarNumChequeCadeau, 0},
                           SNumero{26686, "&Avoir :", kVarNumAvoir, 0}, SNumero{26702, "Abonnement :", kVarNumAbonnement, 0}}) {
    form->addWidget(new QLabel(Libelle(n.libelle), numeros), ligne, 0);
    form->addWidget(Edit(numeros, n.id, n.variable), ligne, 1, 1, 3);
    ++ligne;
  }
  layout->addWidget(numeros);

  auto* fidelite = new QGroupBox(Libelle("Fidélité"), this);
  auto* f = new QGridLayout(fidelite);
  f->addWidget(Coche(fidelite, 26690, Libelle("&Gestion des cartes de fidélité"), kVarGestionFidelite), 0, 0, 1, 3);
  f->addWidget(new QLabel(Libelle("&Durée de validité :"), fidelite), 1, 0);
  ETactileEdit* duree = Edit(fidelite, 26692, kVarDureeFidelite);
  duree->SetMinMax(0, 9999);
  f->addWidget(Duree(fidelite, duree, 25708), 1, 1);
  f->addWidget(new QLabel(Libelle("mois"), fidelite), 1, 2);
  f->addWidget(Coche(fidelite, 27397, Libelle("&Report de la fidélité à la date d'expiration"), kVarReportFidelite), 2,
               0, 1, 3);
  f->addWidget(Coche(fidelite, 28149, Libelle("Autoriser le règlement par un chèque cadeau périmé"),
                     kVarChequeCadeauPerime),
               3, 0, 1, 3);
  f->addWidget(Coche(fidelite, 28145, Libelle("Autoriser le règlement par un bon d'achat périmé"), kVarBonAchatPerime),
               4, 0, 1, 3);
  f->addWidget(Coche(fidelite, 28150, Libelle("Ne pas recalculer la fidélité lors de la suppression d'un bon d'achat"),
                     kVarRecalculFidelite),
               5, 0, 1, 3);
  layout->addWidget(fidelite);

  auto* validite = new QGroupBox(Libelle("Durée de validité (mois) :"), this);
  auto* v = new QGridLayout(validite);
  int colonne = 0;
  for (const SNumero& n : {SNumero{26697, "A&voirs :", kVarDureeAvoirs, 25709},
                           SNumero{26698, "Bons d'ac&hat :", kVarDureeBonsAchat, 25710},
                           SNumero{26699, "Chè&ques Cadeau :", kVarDureeChequesCadeau, 25711},
                           SNumero{26701, "Abonnements :", kVarDureeAbonnements, 25712}}) {
    v->addWidget(new QLabel(Libelle(n.libelle), validite), colonne / 2, (colonne % 2) * 2);
    ETactileEdit* edit = Edit(validite, n.id, n.variable);
    edit->SetMinMax(0, 9999);
    v->addWidget(Duree(validite, edit, n.spin), colonne / 2, (colonne % 2) * 2 + 1);
    ++colonne;
  }
  layout->addWidget(validite);
  layout->addStretch();

  // The next ticket, as the numbering would give it now.
  const bool automatique = LireVariable(m_societe, kVarNumerotationAuto) != 0;
  m_prochain = m_settings ? ProchainTicket(*m_settings, m_numeroCaisse, automatique, m_aujourdhui) : 10001;
  m_jour->setText(QString::number(m_prochain / 10000));
  m_ticket->setText(QString::number(m_prochain % 10000));
  connect(m_automatique, &QCheckBox::clicked, this, [this] { OnAutomatique(); });
  m_jour->setEnabled(!automatique);
  m_ticket->setEnabled(!automatique);
}

void CCaissePrefVentes::OnAutomatique() {
  const bool automatique = m_automatique->isChecked();
  m_jour->setEnabled(!automatique);
  m_ticket->setEnabled(!automatique);
}

bool CCaissePrefVentes::Prendre(SVentes& out) {
  bool okJour = false, okTicket = false;
  const qulonglong jour = m_jour->text().toULongLong(&okJour);
  const qulonglong ticket = m_ticket->text().toULongLong(&okTicket);
  if (okJour && okTicket && IsJourTicketValide(jour, ticket)) {
    out.jour = static_cast<uint32_t>(jour);
    out.ticket = static_cast<uint32_t>(ticket);
    out.modifie = jour * 10000 + ticket != m_prochain;
    return true;
  }
  CTactileEdit* faute = okJour && jour >= 1 && jour <= kJourMaximum ? m_ticket : m_jour;
  MessagePlage(this);
  faute->setFocus();
  faute->selectAll();
  return false;
}

// "Caisse".

CCaissePrefCaisse::CCaissePrefCaisse(const CRegisterSettings* settings)
    : CCaissePrefPage(IDD, Libelle("Caisse"), 4324, nullptr, settings) {}

QCheckBox* CCaissePrefCaisse::Case(QWidget* parent, int id, const QString& texte, bool coche) {
  auto* box = Numero(new QCheckBox(texte, parent), id);
  box->setChecked(coche);
  return box;
}

void CCaissePrefCaisse::OnInitDialog() {
  using namespace register_settings;
  const CRegisterSettings& s = *m_settings;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Case(this, IDC_VENTE_OUVERTURE, Libelle("&Nouvelle vente à l'ouverture du dossier"), s.GetVenteOuverture()));
  layout->addWidget(Case(this, IDC_CLAVIER, Libelle("Affic&hage du clavier tactile"), s.GetClavierTactile()));
  layout->addWidget(Case(this, IDC_ECRAN, Libelle("&Personnaliser l'affichage des rayons, des familles et des articles"),
                         s.GetEcranParametre()));
  layout->addWidget(Case(this, IDC_PRIX, Libelle("Ne pas proposer la calculatrice si l'article n'a pas de prix"),
                         s.GetModificationPrixUnitaire()));
  layout->addWidget(Case(this, IDC_EXCLURE, Libelle("Exclure de la fidélité les tickets contenant un retour article"),
                         s.GetExclureDeLaFidelite()));

  auto* vendeur = new QGroupBox(Libelle("Saisie code vendeur"), this);
  auto* v = new QGridLayout(vendeur);
  const int saisir = s.GetSaisirCodeVendeur();
  QCheckBox* ouverture = Case(vendeur, IDC_VENDEUR_OUVERTURE, Libelle("A l'ouverture du dossier"), s.GetSaisirCodeVendeurOuverture());
  QCheckBox* chaque = Case(vendeur, IDC_CHAQUE_VENTE, Libelle("A chaque nouvelle vente"), saisir == 1);
  QCheckBox* premiere = Case(vendeur, IDC_PREMIERE_VENTE, Libelle("Uniquement sur la première vente"), saisir == 2);
  QCheckBox* verrous = Case(vendeur, IDC_VERROUS, Libelle("Verrouilage automatique au bout de"), s.GetVerrousEdv());
  auto* delai = Numero(new CTactileEdit(vendeur), IDC_DELAI);
  delai->setValidator(new QIntValidator(0, 32767, delai));
  delai->setText(QString::number(s.GetTimerVerrousEdv()));
  v->addWidget(ouverture, 0, 0, 1, 3);
  v->addWidget(chaque, 1, 0, 1, 3);
  v->addWidget(premiere, 2, 0, 1, 3);
  v->addWidget(verrous, 3, 0);
  v->addWidget(delai, 3, 1);
  v->addWidget(Numero(new QLabel(Libelle("secondes"), vendeur), IDC_SECONDES), 3, 2);
  layout->addWidget(vendeur);
  for (auto [box, id] : {std::pair{ouverture, int{IDC_VENDEUR_OUVERTURE}}, std::pair{chaque, int{IDC_CHAQUE_VENTE}},
                         std::pair{premiere, int{IDC_PREMIERE_VENTE}}})
    connect(box, &QCheckBox::clicked, this, [this, id = id] { AppliquerRegleVendeur(id); });

  auto* clientGroupe = new QGroupBox(Libelle("Client à appliquer par défaut : "), this);
  auto* c = new QVBoxLayout(clientGroupe);
  auto* client = new ETactileEditCombo(IDC_CLIENT, clientGroupe);
  SetOwnerWindow(client, this);
  InitComboClient(*client);
  client->setText(ToQString(s.GetClientParDefaut()));
  c->addWidget(client);
  c->addWidget(Case(clientGroupe, IDC_CODE_POSTAL, Libelle("Demander le code postal à chaque vente"), s.GetCodePostalVente()));
  layout->addWidget(clientGroupe);

  auto* mouvements = new QGroupBox(Libelle("Mouvements de caisse : "), this);
  auto* m = new QFormLayout(mouvements);
  auto* mode = new ETactileEditCombo(IDC_MODE_ESPECES, mouvements);
  SetOwnerWindow(mode, this);
  InitComboModeRegl(*mode);
  mode->setText(ToQString(s.GetModeReglementEspeces()));
  m->addRow(Libelle("Mode de règlement Espèces :"), mode);
  layout->addWidget(mouvements);

  auto* fond = new QGroupBox(Libelle("Fond de caisse : "), this);
  auto* f = new QVBoxLayout(fond);
  f->addWidget(Case(fond, IDC_INITIALISATION, Libelle("Proposer l'initialisation à l'ouverture du dossier (après une clôture)"),
                    s.GetProposerInitialisation()));
  f->addWidget(Case(fond, IDC_DECLARATION, Libelle("Déclaration des montants en caisse"), s.GetDeclarationMontants()));
  layout->addWidget(fond);
  layout->addStretch();
  AppliquerRegleVendeur(0);
}

void CCaissePrefCaisse::AppliquerRegleVendeur(int clicked) {
  auto* chaque = static_cast<QCheckBox*>(GetControl(IDC_CHAQUE_VENTE));
  auto* premiere = static_cast<QCheckBox*>(GetControl(IDC_PREMIERE_VENTE));
  auto* verrous = static_cast<QCheckBox*>(GetControl(IDC_VERROUS));
  if (!chaque || !premiere || !verrous) return;
  if (clicked == IDC_CHAQUE_VENTE && chaque->isChecked()) premiere->setChecked(false);
  if (clicked == IDC_PREMIERE_VENTE && premiere->isChecked()) chaque->setChecked(false);
  const bool vendeur = chaque->isChecked() || premiere->isChecked();
  if (!vendeur) verrous->setChecked(false);
  for (int id : {int{IDC_VERROUS}, int{IDC_DELAI}, int{IDC_SECONDES}})
    if (QWidget* w = GetControl(id)) w->setEnabled(vendeur);
}

void CCaissePrefCaisse::Prendre(SCaisse& out) const {
  auto coche = [this](int id) {
    auto* box = qobject_cast<QCheckBox*>(GetControl(id));
    return box && box->isChecked();
  };
  auto texte = [this](int id) {
    auto* edit = qobject_cast<QLineEdit*>(GetControl(id));
    return edit ? FromQString(edit->text().trimmed()) : Chaine();
  };
  out.client = texte(IDC_CLIENT);
  out.codePostal = coche(IDC_CODE_POSTAL);
  out.venteOuverture = coche(IDC_VENTE_OUVERTURE);
  out.vendeurOuverture = coche(IDC_VENDEUR_OUVERTURE);
  out.saisirVendeur = coche(IDC_CHAQUE_VENTE) ? 1 : coche(IDC_PREMIERE_VENTE) ? 2 : 0;
  out.clavier = coche(IDC_CLAVIER);
  out.ecranParametre = coche(IDC_ECRAN);
  out.prixUnitaire = coche(IDC_PRIX);
  out.exclureFidelite = coche(IDC_EXCLURE);
  out.timerVerrous = texte(IDC_DELAI).ToInt();
  out.verrous = coche(IDC_VERROUS);
  out.modeEspeces = texte(IDC_MODE_ESPECES);
  out.proposerInitialisation = coche(IDC_INITIALISATION);
  out.declarationMontants = coche(IDC_DECLARATION);
}

// "Règlements".

CCaissePrefRegl::CCaissePrefRegl(void* societe, const CRegisterSettings* settings)
    : CCaissePrefPage(IDD, Libelle("Règlements"), 4671, societe, settings) {}

void CCaissePrefRegl::OnInitDialog() {
  using namespace register_settings;
  auto* layout = new QVBoxLayout(this);
  auto* tiroir = new QGroupBox(Libelle("Ouverture du tiroir lors du règlement : "), this);
  auto* t = new QFormLayout(tiroir);
  const char* libelles[] = {"&Espèces :", "Chè&que :", "&Carte bancaire :", "Tic&ket restaurant :", "Chèque vacances :",
                            "Bon d'ac&hat :"};
  const char* cles[] = {kEspeces, kCheques, kCB, kTR, kChequeVacances, kBA};
  for (size_t i = 0; i < kTiroirs.size(); ++i) {
    auto* liste = Numero(new QComboBox(tiroir), kTiroirs[i]);
    for (bool oui : {true, false}) {
      Chaine mot;
      mot.SetYesNo(oui);
      liste->addItem(ToQString(mot));
    }
    liste->setCurrentIndex(m_settings->GetBoolean(kReglements, cles[i]) ? 0 : 1);
    t->addRow(Libelle(libelles[i]), liste);
  }
  layout->addWidget(tiroir);

  auto* superieurs = new QGroupBox(Libelle("Autoriser les règlements supérieurs au montant du ticket :"), this);
  auto* s = new QHBoxLayout(superieurs);
  s->addWidget(Coche(superieurs, IDC_CHEQUES, Libelle("Chèq&ues"), kVarChequesSuperieurs));
  s->addWidget(Coche(superieurs, IDC_CB, Libelle("Cartes ba&ncaires"), kVarCBSuperieures));
  layout->addWidget(superieurs);

  auto* partage = Numero(new QGroupBox(Libelle("Partage de note (gestion des tickets restaurants et chèques vacances)"), this), 27040);
  auto* p = new QVBoxLayout(partage);
  auto* monnaie = Numero(new QCheckBox(Libelle("Rendre la monnaie sur les tickets restaurants et chèques vacances"), partage), IDC_MONNAIE);
  // Ticked: change is given back on these vouchers, as the payments read
  // the key.
  monnaie->setChecked(m_settings->GetMonnaieTR());
  auto* trop = Numero(new QCheckBox(Libelle("Passer le trop perçu d'un client pour le prochain client"), partage), IDC_TROP_PERCU);
  trop->setChecked(m_settings->GetTropPercu());
  p->addWidget(monnaie);
  p->addWidget(trop);
  auto* note = Numero(new QCheckBox(Libelle("Désactiver le message d'avertissement lors de la saisie d'une note libre"), partage),
                      IDC_NOTE_LIBRE);
  note->hide();
  p->addWidget(note);
  layout->addWidget(partage);

  auto* reservation = Numero(new QGroupBox(Libelle("Réservation d'articles :"), this), 27043);
  auto* r = new QGridLayout(reservation);
  r->addWidget(Numero(new QLabel(Libelle("Pourcentage d'acompte :"), reservation), 28208), 0, 0);
  ETactileEdit* acompte = Edit(reservation, IDC_ACOMPTE, kVarPourcentageAcompte);
  acompte->setValidator(new QIntValidator(0, 99, acompte));
  r->addWidget(acompte, 0, 1);
  r->addWidget(Coche(reservation, IDC_SANS_ACOMPTE, Libelle("Ne pas proposer la saisie de l'acompte"), kVarSansAcompte), 1, 0, 1, 2);
  r->addWidget(Coche(reservation, IDC_ARRONDI, Libelle("Arrondir à l'euro près"), kVarArrondiEuro), 2, 0, 1, 2);
  layout->addWidget(reservation);
  layout->addStretch();
}

void CCaissePrefRegl::OnOriginSet() {
  // At most two digits, whatever the field's width allows.
  if (auto* acompte = qobject_cast<QLineEdit*>(GetControl(IDC_ACOMPTE))) acompte->setMaxLength(2);
  if (QWidget* sans = GetControl(IDC_SANS_ACOMPTE)) sans->setEnabled(LireVariable(m_societe, kVarPourcentageAcompte) != 0);
}

intptr_t CCaissePrefRegl::ForwardModified(intptr_t wParam, intptr_t) {
  if (wParam != IDC_ACOMPTE) return 0;
  auto* sans = dynamic_cast<EButton*>(GetControl(IDC_SANS_ACOMPTE));
  if (!sans) return 0;
  const bool pourcentage = LireVariable(m_societe, kVarPourcentageAcompte) != 0;
  if (!pourcentage && LireVariable(m_societe, kVarSansAcompte) != 0) {
    EcrireVariable(m_societe, kVarSansAcompte, 0);
    sans->UpdateFromRecord();
  }
  sans->setEnabled(pourcentage);
  return 0;
}

void CCaissePrefRegl::Prendre(SReglements& out) const {
  for (size_t i = 0; i < kTiroirs.size(); ++i) {
    auto* liste = qobject_cast<QComboBox*>(GetControl(kTiroirs[i]));
    out.tiroirs[i] = liste && liste->currentIndex() == 0;
  }
  auto* monnaie = qobject_cast<QCheckBox*>(GetControl(IDC_MONNAIE));
  auto* trop = qobject_cast<QCheckBox*>(GetControl(IDC_TROP_PERCU));
  out.monnaieTR = monnaie && monnaie->isChecked();
  out.tropPercu = trop && trop->isChecked();
}

// "Formats".

CCaissePrefFormats::CCaissePrefFormats(CListFormat* list)
    : CCaissePrefPage(IDD, TexteFormats(IDD), 0, nullptr, nullptr), m_list(list) {}

void CCaissePrefFormats::OnInitDialog() {
  auto* layout = new QVBoxLayout(this);
  m_editeur = new CEditeurFormats(m_list, this);
  layout->addWidget(m_editeur);
}

bool CCaissePrefFormats::IsFormatsModifies() const { return m_editeur && m_editeur->IsFormatsModifies(); }

bool CCaissePrefFormats::Sauvegarder() { return !m_editeur || m_editeur->Sauvegarder(); }

void CCaissePrefFormats::Annuler() {
  if (IsFormatsModifies()) m_editeur->Recharger();
}
