#include "register/settings/CRepresentantView.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

#include "business/parties/CRepresentant.h"
#include "data/EAppServices.h"
#include "data/SystemHelpers.h"
#include "data/TimeHelpers.h"
#include "dict/Representant.h"
#include "framework/orvasse/EFieldText.h"
#include "framework/orvasse/controls/EButton.h"
#include "framework/orvasse/controls/EControl.h"
#include "framework/orvasse/controls/EEdit.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ELogin2.h"
#include "framework/wistral/ENewPasswordDlg.h"
#include "framework/wistral/ERightsDescriptions.h"
#include "framework/wistral/EWistral.h"
#include "register/settings/ERightsRepresentantTreeCtrl.h"
#include "register/settings/UserFromView.h"
#include "register/ticket/CUserCommercial.h"
#include "reports/dashboard/DashboardFolders.h"
#include "ui/browse/ListSearchText.h"

namespace caisse {

namespace {

namespace R = dict::Representant;

Chaine Texte(const uint8_t* r, int offset, int width) {
  return Chaine(reinterpret_cast<const char*>(r + offset), width, true);
}

void Message(QWidget* parent, const Chaine& texte) {
  EAppServices::ShowTaskMessage(parent, texte, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
}

void Message(QWidget* parent, unsigned id) {
  Chaine texte;
  texte.LoadString(id);
  Message(parent, texte);
}

EEdit* Edit(QGridLayout* grid, QWidget* parent, int row, const char* label, int id, const DFieldLayout& field,
            QLabel** caption = nullptr) {
  auto* edit = new EEdit(id, parent);
  edit->Bind(FieldDesc(field));
  edit->setMaxLength(field.width - 1);
  SetOwnerWindow(edit, parent);
  auto* libelle = new QLabel(ToQString(label), parent);
  libelle->setBuddy(edit);
  grid->addWidget(libelle, row, 0);
  grid->addWidget(edit, row, 1);
  if (caption) *caption = libelle;
  return edit;
}

// The rights of `a` that `b` has not.
std::vector<int> Sauf(const ERightsUser& a, const ERightsUser& b) {
  std::vector<int> reste;
  std::set_difference(a.GetRights().begin(), a.GetRights().end(), b.GetRights().begin(), b.GetRights().end(),
                      std::back_inserter(reste));
  return reste;
}

Chaine Liste(const std::vector<int>& droits) {
  Chaine texte;
  for (int droit : droits) {
    if (!texte.IsEmpty()) texte += ", ";
    Chaine numero;
    numero.Format("%d", droit);
    texte += numero;
  }
  return texte;
}

}  // namespace

const ERightsDescriptions& CRepresentantView::Descriptions() {
  static const ERightsDescriptions descriptions = [] {
    ERightsDescriptions d;
    d.Load(Chaine(kDescriptionsDroits));
    return d;
  }();
  return descriptions;
}

CRepresentantView::CRepresentantView(QWidget* parent) : CFichiersView(IDD, parent) {
  SetKeyText(R::Code.offset, R::Code.width);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 10, 10, 10);
  auto* grid = new QGridLayout;
  m_code = Edit(grid, this, 0, "&Code :", IDC_CODE, R::Code, &m_codeLabel);
  m_boutonMotDePasse = new QPushButton(ToQString("Mot de passe..."), this);
  m_boutonMotDePasse->setObjectName(QStringLiteral("ctl%1").arg(IDC_MOT_DE_PASSE));
  m_boutonMotDePasse->setMinimumHeight(32);
  connect(m_boutonMotDePasse, &QPushButton::clicked, this, [this] { ChangerMotDePasse(); });
  grid->addWidget(m_boutonMotDePasse, 0, 2);
  Edit(grid, this, 1, "&Nom :", IDC_NOM, R::Nom);
  Edit(grid, this, 2, "&Prénom :", IDC_PRENOM, R::Prenom);
  grid->setColumnStretch(1, 1);
  layout->addLayout(grid);
  m_accesInterdit = new EButton(IDC_ACCES_INTERDIT, ToQString("N'&est plus autorisé à accéder au dossier"), this);
  m_accesInterdit->Bind(FieldDesc(R::AccesInterdit));
  m_administrateur = new EButton(IDC_ADMINISTRATEUR, ToQString("&Administrateur du dossier"), this);
  m_administrateur->Bind(FieldDesc(R::Administrator));
  for (EButton* box : {m_accesInterdit, m_administrateur}) {
    SetOwnerWindow(box, this);
    box->setMinimumHeight(30);
    layout->addWidget(box);
  }
  m_groupe = new QGroupBox(ToQString("&Droits du Commercial ou Vendeur :"), this);
  m_groupe->setObjectName(QStringLiteral("ctl%1").arg(IDC_GROUPE_DROITS));
  auto* groupe = new QVBoxLayout(m_groupe);
  groupe->setContentsMargins(10, 20, 10, 10);
  m_droits = new ERightsRepresentantTreeCtrl(m_groupe);
  m_droits->setObjectName(QStringLiteral("ctl%1").arg(IDC_DROITS));
  SetOwnerWindow(m_droits, this);
  groupe->addWidget(m_droits);
  layout->addWidget(m_groupe, 1);
}

CRepresentantView::~CRepresentantView() = default;

void CRepresentantView::OnInitialUpdate() {
  m_chargement = true;
  CFichiersView::OnInitialUpdate();
  if (!GetTable()) {
    m_chargement = false;
    return;
  }
  // A new person from a list with a search text: the text is his name, its
  // first six characters his code, unless that code is taken.
  if (GetPosition() == -1 && !IsModified()) {
    const Chaine recherche = ListSearchText(*this);
    if (!recherche.IsEmpty()) {
      uint8_t* r = GetBuffer();
      std::memset(r + R::Nom.offset, 0, R::Nom.width);
      std::memcpy(r + R::Nom.offset, recherche.GetString(),
                  std::min<size_t>(static_cast<size_t>(recherche.GetLength()), R::Nom.width - 1));
      const Chaine code = recherche.Left(R::Code.width - 1);
      std::memset(r + R::Code.offset, 0, R::Code.width);
      std::memcpy(r + R::Code.offset, code.GetString(), static_cast<size_t>(code.GetLength()));
      CRepresentant representants;
      char cle[R::Code.width] = {};
      std::memcpy(cle, r + R::Code.offset, sizeof cle);
      if (representants.GetEqual(0, cle, sizeof cle) >= 0) {
        std::memset(r + R::Code.offset, 0, R::Code.width);
        std::memset(r + R::Nom.offset, 0, R::Nom.width);
      }
      if (r[R::Code.offset] || r[R::Nom.offset]) {
        EControl::SetOrigin(this, r);
        SetModified(true);
      }
    }
  }
  m_droits->SetFolderName(dashboard::OpenDossierCompanyName());
  m_droits->SetMacroFilter(EGlobalMacros::GetDefinedMacros());
  m_droits->Fill(Descriptions(), kGenreDroits);
  IUserList* liste = GetELogin().GetUserList();
  m_connexions = !liste || liste->IsLoginRequired();
  UpdateControls();
  m_nFirstControlId = IDC_CODE;
  m_code->setFocus();
  m_chargement = false;
}

bool CRepresentantView::EstUtilisateurCourant() const {
  if (GetPosition() == -1) return false;
  const Chaine code = Texte(const_cast<CRepresentantView*>(this)->GetBuffer(), R::Code.offset, R::Code.width);
  return !code.IsEmpty() && code.EqualsNoCase(EWistral::GetCurrentUserCode());
}

void CRepresentantView::AppliquerAutorisations() {
  const bool administrateur = EWistral::IsCurrentUserAdmin();
  const bool soi = EstUtilisateurCourant();
  m_administrateur->setEnabled(administrateur && !soi);
  m_droits->setEnabled(m_connexions && !soi);
  for (int droit : m_droits->GetRights()) m_droits->SetRightEnabled(droit, administrateur || EWistral::HasRight(droit));
  m_boutonMotDePasse->setVisible(m_connexions);
}

void CRepresentantView::UpdateControls() {
  CFichiersView::UpdateControls();
  const bool nouveau = GetPosition() == -1;
  m_code->setReadOnly(!nouveau);
  m_codeLabel->setEnabled(nouveau);
  const bool avant = m_remplissage;
  if (!avant) m_modifieAvant = IsModified();
  m_remplissage = true;
  if (!m_enregistrement && !m_garder) {
    m_droitsStockes.Reset();
    m_administrateurStocke = false;
    if (!nouveau) {
      CRepresentant table;
      std::memcpy(table.Record(), GetBuffer(), R::kSize);
      table.LireDroits(m_droitsStockes);
      m_administrateurStocke = GetBuffer()[R::Administrator.offset] != 0;
    }
    m_droits->CheckUserRights(m_droitsStockes);
  }
  AppliquerAutorisations();
  UpdateTitle();
  // Once the checks are set: the program's own filling leaves the window as
  // it was.
  QTimer::singleShot(0, this, [this] {
    if (!m_remplissage) return;
    if (IsModified() && !m_modifieAvant) SetModified(false);
    m_remplissage = false;
  });
}

bool CRepresentantView::CanModify() {
  if (EWistral::HasRight(CRepresentant::kDroitRepresentants)) return true;
  if (!m_chargement && !m_remplissage) Message(this, kSansDroit);
  return false;
}

bool CRepresentantView::OnFrameCommand(int id) { return id == kCmdSupprimer || id == kCmdModifierMotDePasse; }

bool CRepresentantView::event(QEvent* event) {
  if (EWindowMessage* message = EWindowMessage::From(event);
      message && message->message == ERightsTreeCtrl::WM_RIGHT_CHECK_CHANGED) {
    if (!m_remplissage) {
      SetModified(true);
      // Refused: the tree shows the rights it showed before.
      if (!IsModified()) m_droits->CheckUserRights(m_droitsStockes);
    }
    message->result = 1;
    return true;
  }
  return CFichiersView::event(event);
}

void CRepresentantView::Refuser(const Chaine& texte) {
  m_droits->setFocus();
  Message(this, texte);
}

bool CRepresentantView::VerifierDroitsModifies() {
  const ERightsUser coches = m_droits->GetCheckedUserRights();
  const bool marque = GetBuffer()[R::Administrator.offset] != 0;
  const bool droitsChanges = !(coches == m_droitsStockes);
  const bool marqueChangee = marque != m_administrateurStocke;
  if (!droitsChanges && !marqueChangee) return true;
  if (EstUtilisateurCourant()) {
    Refuser(Chaine("Vous ne pouvez pas modifier vos propres droits ni votre qualité d'administrateur."));
    return false;
  }
  if (EWistral::IsCurrentUserAdmin()) return true;
  if (marqueChangee) {
    m_administrateur->setFocus();
    Message(this, Chaine("Seul un administrateur du dossier peut désigner ou retirer un administrateur."));
    return false;
  }
  std::vector<int> changes = Sauf(coches, m_droitsStockes);
  const std::vector<int> retires = Sauf(m_droitsStockes, coches);
  changes.insert(changes.end(), retires.begin(), retires.end());
  for (int droit : changes)
    if (!EWistral::HasRight(droit)) {
      Chaine texte;
      texte.Format("Vous ne pouvez accorder ou retirer que des droits que vous détenez vous-même (droit n° %d).",
                   droit);
      Refuser(texte);
      return false;
    }
  return true;
}

bool CRepresentantView::Validate() {
  if (m_enregistrement) return true;
  uint8_t* r = GetBuffer();
  if (!r[R::Code.offset]) {
    m_code->setFocus();
    Message(this, kCodeVide);
    return false;
  }
  if (!VerifierDroitsModifies()) return false;
  StampNow(r, R::TamponDate.offset, R::TamponHeure.offset);
  return true;
}

Chaine CRepresentantView::Changements() const {
  const ERightsUser coches = m_droits->GetCheckedUserRights();
  const bool marque = const_cast<CRepresentantView*>(this)->GetBuffer()[R::Administrator.offset] != 0;
  const std::vector<int> ajoutes = Sauf(coches, m_droitsStockes);
  const std::vector<int> retires = Sauf(m_droitsStockes, coches);
  Chaine details;
  if (!ajoutes.empty()) details += Chaine("Droits accordés : ") + Liste(ajoutes) + "\n";
  if (!retires.empty()) details += Chaine("Droits retirés : ") + Liste(retires) + "\n";
  if (marque != m_administrateurStocke)
    details += Chaine("Administrateur du dossier : ") + (marque ? "oui" : "non") + "\n";
  return details;
}

bool CRepresentantView::Save() {
  GDataTable* table = GetTable();
  if (!IsModified() || GetLastAnswer() != kYes || !table) return CFichiersView::Save();
  // The checks, and their messages, before the transaction.
  if (!Validate()) return false;
  m_enregistrement = true;
  m_droitsEcrits = false;
  m_journal.Empty();
  const Chaine code = Texte(GetBuffer(), R::Code.offset, R::Code.width);
  const ERightsUser coches = m_droits->GetCheckedUserRights();
  const bool marque = GetBuffer()[R::Administrator.offset] != 0;
  const bool ok =
      SaveInOneTransaction([this] { return CFichiersView::Save(); }, [this] { return m_droitsEcrits; }, m_garder);
  m_enregistrement = false;
  if (!ok) return false;
  if (!m_journal.IsEmpty()) {
    Chaine texte;
    texte.Format("Droits du vendeur %s modifiés par %s", code.GetString(), EWistral::GetCurrentUserCode().GetString());
    AddEventToLog(Chaine(kEvenementDroits), texte, m_journal, true);
  }
  m_droitsStockes = coches;
  m_administrateurStocke = marque;
  // The login's salespersons again, with what was just written.
  if (CUserListCommerciaux* liste = CContexteConnexion::Courante()) {
    liste->Clear();
    liste->Load();
  }
  UpdateControls();
  return true;
}

void CRepresentantView::AfterSave() {
  if (!m_enregistrement) {
    m_droitsEcrits = true;
    return;
  }
  m_journal = Changements();
  const ERightsUser coches = m_droits->GetCheckedUserRights();
  if (coches == m_droitsStockes) {
    m_droitsEcrits = true;
    return;
  }
  CRepresentant table;
  std::memcpy(table.Record(), GetBuffer(), R::kSize);
  m_droitsEcrits = table.EcrireDroits(coches);
}

void CRepresentantView::ChangerMotDePasse() {
  if (!m_connexions) return;
  auto* user = new UserFromView(*this);
  AskAnyUserNewPassword(user, this, kLongueurMotDePasse);
  user->Release();
}

// --- UserFromView -----------------------------------------------------------

Chaine UserFromView::GetCode() const { return FromQString(m_view.GetCodeEdit()->text()); }

Chaine UserFromView::GetName() const {
  const uint8_t* r = m_view.GetBuffer();
  const Chaine prenom = Texte(r, R::Prenom.offset, R::Prenom.width);
  const Chaine nom = Texte(r, R::Nom.offset, R::Nom.width);
  if (prenom.IsEmpty() || nom.IsEmpty()) return prenom + nom;
  return prenom + " " + nom;
}

bool UserFromView::CheckPassword(const char* password) {
  const char* saisi = password ? password : "";
  const uint8_t* r = m_view.GetBuffer();
  if (!CRepresentant::HasMotDePasseCaisse(r)) return *saisi == 0;
  return CRepresentant::VerifierMotDePasseCaisse(r, saisi);
}

bool UserFromView::SetPassword(const char* password) {
  const char* nouveau = password ? password : "";
  const size_t longueur = std::strlen(nouveau);
  if (longueur > static_cast<size_t>(CRepresentantView::kLongueurMotDePasse) ||
      longueur >= static_cast<size_t>(CRepresentant::kMotDePasseSize))
    return false;
  // The same password as before: nothing to change.
  if (CheckPassword(nouveau)) return true;
  m_view.SetModified(true);
  if (!m_view.IsModified()) return false;
  uint8_t* r = m_view.GetBuffer();
  if (longueur == 0) {
    std::memset(r + CRepresentant::kMotDePasseCaisse, 0, CRepresentant::kMotDePasseSize);
    std::memset(r + CRepresentant::kHashMotDePasseCaisse, 0, CRepresentant::kHashSize);
    return true;
  }
  std::memset(r + CRepresentant::kMotDePasseCaisse, 0, CRepresentant::kMotDePasseSize);
  std::memcpy(r + CRepresentant::kMotDePasseCaisse, nouveau, longueur);
  // Hashed at once: the window's record never keeps the clear text.
  return CRepresentant::ProtegerMotDePasseCaisse(r);
}

}  // namespace caisse
