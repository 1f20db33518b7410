#include "management/accounting/CExportComptaExpertDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/EResources.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CDateEdit.h"

namespace {

enum : unsigned { kExercice = 25678, kRacine = 27610, kTitreCoalaExpert = 27611 };

constexpr char kNumeroDossier[] = "Numéro de dossier";
constexpr char kLongueurComptes[] = "Longueur comptes";
constexpr char kDateDebut[] = "Date début exercice";
constexpr char kDateFin[] = "Date fin exercice";
constexpr char kRacineClient[] = "Racine compte client";
constexpr char kRacineFournisseur[] = "Racine compte fournisseur";

QString Texte(unsigned id) { return ToQString(Chaine(id, FindResourceModule("accounting_dialogs"))); }
QString Id(int id) { return QStringLiteral("ctl%1").arg(id); }

ERegKey Cle() { return ERegKey(CExportComptaExpertExerciceDlg::kCle); }

// A stored date; `date` stays as it was when none is stored or when the
// text is not a date.
void LireDate(const char* nom, EDate& date) {
  Chaine texte;
  EDate lue;
  if (ERegValue(Cle(), nom).Read(texte) && lue.StringToDate(texte, EDate::formatFull) && lue.IsValid()) date = lue;
}

QLineEdit* Edit(int id, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(Id(id));
  return edit;
}

void Ligne(QFormLayout* form, unsigned texte, QWidget* champ, QWidget* parent) {
  auto* label = new QLabel(Texte(texte), parent);
  label->setBuddy(champ);
  form->addRow(label, champ);
}

}  // namespace

CExportComptaExpertExerciceDlg::CExportComptaExpertExerciceDlg(unsigned idd, unsigned titre, QWidget* parent)
    : GDialog(idd, parent) {
  setWindowTitle(Texte(titre));
  m_debut.Today();
  m_fin = m_debut;
  LireDate(kDateDebut, m_debut);
  LireDate(kDateFin, m_fin);
}

void CExportComptaExpertExerciceDlg::AjouterExercice(QVBoxLayout* layout) {
  auto* groupe = new QGroupBox(Texte(kExercice), this);
  auto* form = new QFormLayout(groupe);
  m_debutEdit = new GDateEdit(IDC_DEBUT, groupe);
  m_debutEdit->setObjectName(Id(IDC_DEBUT));
  Ligne(form, IDC_DEBUT, m_debutEdit, groupe);
  m_finEdit = new GDateEdit(IDC_FIN, groupe);
  m_finEdit->setObjectName(Id(IDC_FIN));
  Ligne(form, IDC_FIN, m_finEdit, groupe);
  layout->addWidget(groupe);
  auto* boutons = new QDialogButtonBox(this);
  QPushButton* ok = boutons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(Id(IDOK));
  ok->setDefault(true);
  connect(boutons, &QDialogButtonBox::accepted, this, &CExportComptaExpertExerciceDlg::accept);
  layout->addWidget(boutons);
}

void CExportComptaExpertExerciceDlg::DoDataExchange(EDataExchange& dx) {
  if (dx.saveAndValidate) {
    const EDate debut = m_debutEdit->GetDate(), fin = m_finEdit->GetDate();
    if (debut.IsValid()) m_debut = debut;
    if (fin.IsValid()) m_fin = fin;
  } else {
    m_debutEdit->SetDate(m_debut);
    m_finEdit->SetDate(m_fin);
  }
}

void CExportComptaExpertExerciceDlg::OnOK() {
  if (!UpdateData(true)) return;
  Enregistrer();
  QDialog::accept();
}

void CExportComptaExpertExerciceDlg::Enregistrer() const {
  ERegValue(Cle(), kDateDebut).Set(m_debut.DateToString(EDate::formatFull));
  ERegValue(Cle(), kDateFin).Set(m_fin.DateToString(EDate::formatFull));
}

CExportComptaExpertCEGIDDlg::CExportComptaExpertCEGIDDlg(QWidget* parent)
    : CExportComptaExpertExerciceDlg(IDD, IDD, parent) {
  const ERegKey cle = Cle();
  ERegValue(cle, kNumeroDossier).Read(m_dossier);
  m_longueur = static_cast<int>(ERegValue(cle, kLongueurComptes).Get(static_cast<uint32_t>(m_longueur)));
  ERegValue(cle, kRacineClient).Read(m_racineClient);
  ERegValue(cle, kRacineFournisseur).Read(m_racineFournisseur);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  Ligne(form, IDC_DOSSIER, Edit(IDC_DOSSIER, this), this);
  Ligne(form, IDC_LONGUEUR, Edit(IDC_LONGUEUR, this), this);
  layout->addLayout(form);
  AjouterExercice(layout);
  auto* racines = new QGroupBox(Texte(kRacine), this);
  auto* formRacines = new QFormLayout(racines);
  Ligne(formRacines, IDC_RACINE_CLIENT, Edit(IDC_RACINE_CLIENT, racines), racines);
  Ligne(formRacines, IDC_RACINE_FOURNISSEUR, Edit(IDC_RACINE_FOURNISSEUR, racines), racines);
  // The roots before "OK".
  layout->insertWidget(layout->count() - 1, racines);
}

void CExportComptaExpertCEGIDDlg::DoDataExchange(EDataExchange& dx) {
  DDX_Chaine(dx, IDC_DOSSIER, m_dossier);
  DDV_MaxCharsChaine(dx, 5, m_dossier);
  if (dx.failed) return;
  DDX_Int(dx, IDC_LONGUEUR, m_longueur);
  if (dx.failed) return;
  DDV_MinMaxInt(dx, m_longueur, 6, 10);
  if (dx.failed) return;
  CExportComptaExpertExerciceDlg::DoDataExchange(dx);
  DDX_Chaine(dx, IDC_RACINE_CLIENT, m_racineClient);
  DDX_Chaine(dx, IDC_RACINE_FOURNISSEUR, m_racineFournisseur);
}

void CExportComptaExpertCEGIDDlg::Enregistrer() const {
  const ERegKey cle = Cle();
  ERegValue(cle, kNumeroDossier).Set(m_dossier);
  ERegValue(cle, kLongueurComptes).Set(static_cast<uint32_t>(m_longueur));
  CExportComptaExpertExerciceDlg::Enregistrer();
  ERegValue(cle, kRacineClient).Set(m_racineClient);
  ERegValue(cle, kRacineFournisseur).Set(m_racineFournisseur);
}

CExportComptaExpertCoalaExpertDlg::CExportComptaExpertCoalaExpertDlg(QWidget* parent)
    : CExportComptaExpertExerciceDlg(IDD, kTitreCoalaExpert, parent) {
  auto* layout = new QVBoxLayout(this);
  AjouterExercice(layout);
}
