#include "register/ticket/dialogs/CVendeurDlg.h"

#include <QLabel>
#include <QTimer>
#include <cstring>

#include "business/parties/CRepresentant.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ELogin2.h"
#include "register/ticket/ITicketHost.h"
#include "register/ticket/dialogs/IEcranVente.h"
#include "register/ticket/dialogs/OutilsDialogues.h"
#include "register/touch/TactileControls.h"

using namespace dialogues_vente;

CVendeurDlg::CVendeurDlg(QWidget* parent, int filtre)
    : CCaisseDialog(IDD, parent), m_table(std::make_unique<CRepresentant>()) {
  setWindowTitle(QStringLiteral("Vendeurs"));
  resize(TailleDlu(420, 330));
  auto* label = new QLabel(QStringLiteral("Recherche par Code :"), this);
  label->setObjectName(QStringLiteral("ctl%1").arg(IDC_LABEL_CODE));
  label->setGeometry(Dlu(7, 10, 88, 10));
  m_code = new ETactileEdit(IDC_CODE, this);
  m_code->setGeometry(Dlu(97, 7, 60, 16));
  m_code->Bind(FieldDesc(dict::Representant::Code));
  m_prenom = new QLabel(this);
  m_prenom->setObjectName(QStringLiteral("ctl%1").arg(IDC_PRENOM));
  m_prenom->setGeometry(Dlu(163, 10, 112, 10));
  m_prenom->setTextFormat(Qt::PlainText);
  m_nom = new QLabel(this);
  m_nom->setObjectName(QStringLiteral("ctl%1").arg(IDC_NOM));
  m_nom->setGeometry(Dlu(280, 10, 133, 10));
  m_nom->setTextFormat(Qt::PlainText);
  m_labelMotDePasse = new QLabel(QStringLiteral("Mot de passe :"), this);
  m_labelMotDePasse->setObjectName(QStringLiteral("ctl%1").arg(IDC_LABEL_MOT_DE_PASSE));
  m_labelMotDePasse->setGeometry(Dlu(7, 31, 88, 10));
  m_motDePasse = new CTactileEdit(this);
  m_motDePasse->setObjectName(QStringLiteral("ctl%1").arg(IDC_MOT_DE_PASSE));
  m_motDePasse->setGeometry(Dlu(97, 28, 100, 16));
  m_motDePasse->setEchoMode(QLineEdit::Password);
  m_motDePasse->setMaxLength(CRepresentant::kMotDePasseSize - 1);
  m_zone = new QWidget(this);
  m_zone->setObjectName(QStringLiteral("ctl%1").arg(IDC_GRILLE));
  m_zone->setGeometry(Dlu(7, 50, 406, 240));
  m_zone->lower();
  Bouton(this, QStringLiteral("Valider"), 1, Dlu(140, 300, 60, 20));
  Bouton(this, QStringLiteral("Annuler"), 2, Dlu(220, 300, 60, 20));
  connect(m_code, &QLineEdit::textEdited, this, &CVendeurDlg::OnCodeSaisi);
  ActiverMotDePasse(false);

  m_table->SetKeyRange(0, nullptr, 0, nullptr, 0);
  m_table->SetFilter(nullptr, filtre);
  m_table->GetFirst(0);
  if (IEcranVente* ecran = IEcranVente::Get()) ecran->RelancerTimerVerrou(false);
}

CVendeurDlg::~CVendeurDlg() {
  if (IEcranVente* ecran = IEcranVente::Get()) ecran->ReprendreTimerVerrou(true, true);
}

uint8_t* CVendeurDlg::Record() const { return m_table->Record(); }

Chaine CVendeurDlg::GetCodeVendeur() const { return CodeVendeur(Record()); }

bool CVendeurDlg::MotDePasseDemande(const uint8_t* record) const {
  return CRepresentant::HasMotDePasseCaisse(record) && (m_bToujoursMotDePasse || SaisirCodeVendeurOuverture());
}

bool CVendeurDlg::OnInitDialog() {
  CCaisseDialog::OnInitDialog();
  RestaurerPlacement(m_layout, Chaine(kCleLayout), this);
  CalculerGrille();
  RemplirGrille();
  const Chaine courant = CodeVendeurCourant();
  // Nobody shown when the current salesperson is not one of the table's.
  if (courant.IsEmpty() || !LireVendeur(*m_table, courant)) m_table->InitBuffer();
  EControl::SetOrigin(this, Record());
  RafraichirVendeur();
  ActiverMotDePasse(MotDePasseDemande(Record()));
  return true;
}

void CVendeurDlg::RafraichirVendeur() {
  m_code->UpdateFromRecord();
  m_prenom->setText(ToQString(PrenomVendeur(Record())));
  m_nom->setText(ToQString(NomVendeur(Record())));
}

void CVendeurDlg::ActiverMotDePasse(bool actif) {
  m_labelMotDePasse->setEnabled(actif);
  m_motDePasse->setEnabled(actif);
  if (actif) m_motDePasse->setFocus();
}

void CVendeurDlg::CalculerGrille() { m_grille.CalculerGrille(m_zone != nullptr, m_zone ? m_zone->geometry() : QRect()); }

void CVendeurDlg::RemplirGrille() {
  if (m_bRemplissage) return;
  m_bRemplissage = true;
  // The salespersons of the filter, in code order; the buffer is kept.
  std::vector<uint8_t> garde(Record(), Record() + dict::Representant::kSize);
  std::vector<SVendeur> vendeurs;
  for (long p = m_table->GetFirst(0); p >= 0; p = m_table->GetNext())
    vendeurs.push_back({CodeVendeur(Record()), NomVendeur(Record()), PrenomVendeur(Record())});
  std::memcpy(Record(), garde.data(), garde.size());

  if (static_cast<int>(m_boutons.size()) != m_grille.GetNbCellules()) {
    for (CHoverButtonEx* bouton : m_boutons) delete bouton;
    m_boutons.clear();
    const SStyleBoutons style = LireStyleBoutons(kCleBoitesDialogue, screen_store::kOrange, 0);
    m_boutons = CreerBoutons(this, m_grille, kPremierBouton, style, [](QWidget* parent) { return new CHoverButtonEx(parent); });
    for (size_t i = 0; i < m_boutons.size(); ++i)
      connect(m_boutons[i], &QAbstractButton::clicked, this,
              [this, i] { OnChoixVendeur(kPremierBouton + static_cast<int>(i)); });
  }
  m_grille.RemplirPageAvecCellules(static_cast<int>(vendeurs.size()));
  const bool afficherCode = LireOption(kCleBoitesDialogue, "Afficher Code", false);
  m_codes.assign(m_boutons.size(), Chaine());
  for (size_t k = 0; k < m_boutons.size(); ++k) {
    CHoverButtonEx* bouton = m_boutons[k];
    const CGrilleTactile::Cellule& cellule = m_grille.GetCellule(static_cast<int>(k));
    bouton->show();
    switch (cellule.genre) {
      case CGrilleTactile::kPrecedent:
        bouton->setText(QStringLiteral("<<"));
        bouton->SetToolTipText(QString());
        break;
      case CGrilleTactile::kSuivant:
        bouton->setText(QStringLiteral(">>"));
        bouton->SetToolTipText(QString());
        break;
      case CGrilleTactile::kElement: {
        const SVendeur& v = vendeurs[static_cast<size_t>(cellule.element)];
        m_codes[k] = v.code;
        const bool nomVide = v.nom.IsEmpty() && v.prenom.IsEmpty();
        const Chaine nom = v.nom + " " + v.prenom;
        bouton->setText(Legende(afficherCode || nomVide ? v.code : nom));
        bouton->SetToolTipText(ToQString(afficherCode && !nomVide ? nom : v.code));
        break;
      }
      default:
        bouton->setText(QString());
        bouton->SetToolTipText(QString());
        bouton->hide();
        break;
    }
  }
  m_bRemplissage = false;
}

void CVendeurDlg::OnChoixVendeur(int id) {
  const int index = id - kPremierBouton;
  if (index < 0 || index >= static_cast<int>(m_boutons.size())) return;
  m_dernierBouton = index;
  const Chaine code = m_codes[static_cast<size_t>(index)];
  std::vector<uint8_t> garde(Record(), Record() + dict::Representant::kSize);
  if (code.IsEmpty() || !LireVendeur(*m_table, code)) {
    std::memcpy(Record(), garde.data(), garde.size());
    const CGrilleTactile::Cellule& cellule = m_grille.GetCellule(index);
    if (cellule.genre == CGrilleTactile::kSuivant) m_grille.PageSuivante();
    else if (cellule.genre == CGrilleTactile::kPrecedent) m_grille.PagePrecedente();
    RemplirGrille();
    return;
  }
  RafraichirVendeur();
  if (MotDePasseDemande(Record())) {
    m_motDePasse->clear();
    ActiverMotDePasse(true);
    return;
  }
  ActiverMotDePasse(false);
  if (Valider()) done(Accepted);
}

void CVendeurDlg::OnCodeSaisi() {
  const Chaine tape = FromQString(m_code->text());
  if (!LireVendeur(*m_table, tape)) {
    m_table->InitBuffer();
    const Chaine c = tape.Left(CRepresentant::kCodeSize - 1);
    std::memcpy(Record() + CRepresentant::kCode, c.GetString(), static_cast<size_t>(c.GetLength()));
    m_prenom->clear();
    m_nom->clear();
    ActiverMotDePasse(false);
    return;
  }
  // The edit keeps the text as typed; the names show whom it names.
  m_prenom->setText(ToQString(PrenomVendeur(Record())));
  m_nom->setText(ToQString(NomVendeur(Record())));
  const bool demande = MotDePasseDemande(Record());
  ActiverMotDePasse(demande);
  if (!demande) m_code->setFocus();
}

bool CVendeurDlg::Valider() {
  // Read afresh: a salesperson barred meanwhile on another register is
  // refused at once.
  CRepresentant vendeurs;
  if (!LireVendeur(vendeurs, GetCodeVendeur())) {
    Message(this, kMsgInconnu, iErreur);
    return false;
  }
  const uint8_t* v = vendeurs.Record();
  if (IsVendeurRefuse(v)) {
    Message(this, kMsgAccesRefuse, vendeurs.GetTexteAccesRefuse(), iAvertissement);
    return false;
  }
  if (MotDePasseDemande(v)) {
    const Chaine tape = FromQString(m_motDePasse->text());
    if (!CRepresentant::VerifierMotDePasseCaisse(v, tape.GetString())) {
      Message(this, kMsgMotDePasse, iAvertissement);
      m_motDePasse->setEnabled(true);
      m_motDePasse->selectAll();
      m_motDePasse->setFocus();
      return false;
    }
  }
  std::memcpy(Record(), v, dict::Representant::kSize);
  return ConnecterVendeur();
}

bool CVendeurDlg::ConnecterVendeur() {
  ELogin2& login = GetELogin();
  const Chaine precedent = login.GetCurrentUser();
  const Chaine code = GetCodeVendeur();
  if (login.SetCurrentUser(code) && login.HasRight(kDroitVente)) return true;
  // The salesperson before him stays logged in.
  Chaine avant = precedent;
  if (IEcranVente* ecran = IEcranVente::Get()) {
    const std::vector<uint8_t>& vendeur = ecran->GetHote().GetEtat().vendeur;
    if (vendeur.size() >= static_cast<size_t>(CRepresentant::kCodeSize)) avant = CodeVendeur(vendeur.data());
  }
  if (!login.SetCurrentUser(avant)) login.SetCurrentUser(precedent);
  Chaine texte;
  texte.FormatId(kMsgSansDroit, PrenomVendeur(Record()).GetString(), NomVendeur(Record()).GetString());
  Message(this, kMsgSansDroit, texte, iErreur);
  return false;
}

void CVendeurDlg::OnOK() {
  if (Valider()) done(Accepted);
}

void CVendeurDlg::resizeEvent(QResizeEvent* event) {
  CCaisseDialog::resizeEvent(event);
  CalculerGrille();
}

void CVendeurDlg::done(int result) {
  SauverPlacement(m_layout, this);
  CCaisseDialog::done(result);
}

// --- the screen lock --------------------------------------------------------------

CVerrouEdvDlg::CVerrouEdvDlg(QWidget* parent) : CVendeurDlg(parent, CRepresentant::filtreSelection) {
  m_bToujoursMotDePasse = true;
}

bool CVerrouEdvDlg::OnInitDialog() {
  CVendeurDlg::OnInitDialog();
  setWindowTitle(ToQString(Texte(kTitre)));
  if (GetCancelButton()) GetCancelButton()->setEnabled(false);
  return true;
}
