#include "exchange/ui/CImportSynchroDlg.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "data/ui/DataUiText.h"
#include "exchange/bo2fo/CSynchroCaisse.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "framework/wistral/EWistral.h"

namespace import_synchro {
enum : unsigned { kTitre = 6917, kFiltre = 6909 };
constexpr char kCle[] = "BO2FO";
constexpr char kDernier[] = "LastImportXML";
}  // namespace import_synchro


CImportSynchroDlg::CImportSynchroDlg(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(QTexte(import_synchro::kTitre));
  auto* layout = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(u"Importer depuis :"_qs);
  auto* grille = new QGridLayout(groupe);
  m_mail = new QRadioButton(u"Un &e-mail"_qs);
  m_mail->setObjectName(QString("ctl%1").arg(IDC_MAIL));
  m_fichierSource = new QRadioButton(u"Un &fichier"_qs);
  m_fichierSource->setObjectName(QString("ctl%1").arg(IDC_FICHIER));
  m_chemin = new EFileNameEdit(this);
  m_chemin->setObjectName(QString("ctl%1").arg(IDC_CHEMIN));
  auto* label = new QLabel(u"Fic&hier :"_qs);
  label->setBuddy(m_chemin->GetEdit());
  grille->addWidget(m_mail, 0, 0, 1, 2);
  grille->addWidget(m_fichierSource, 1, 0, 1, 2);
  grille->addWidget(label, 2, 0);
  grille->addWidget(m_chemin, 2, 1);
  grille->setColumnStretch(1, 1);
  layout->addWidget(groupe);
  auto* boutons = new QDialogButtonBox;
  m_importer = boutons->addButton(u"&Importer"_qs, QDialogButtonBox::AcceptRole);
  boutons->addButton(u"Annuler"_qs, QDialogButtonBox::RejectRole);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(boutons);
  m_chemin->SetRequired(true);
  m_mail->setChecked(true);
  connect(m_mail, &QRadioButton::toggled, this, [this] { Evaluate(); });
  connect(m_chemin, &EButtonEdit::changed, this, [this] { Evaluate(); });
  setMinimumWidth(460);
}

bool CImportSynchroDlg::OnInitDialog() {
  m_chemin->SetFileParams(EFileNameEdit::kModeOpen, "b2f", Texte(import_synchro::kFiltre),
                          ERegValue(ERegKey(import_synchro::kCle), import_synchro::kDernier).Get(Chaine()));
  Evaluate();
  return GDialog::OnInitDialog();
}

bool CImportSynchroDlg::IsFichierValide() const {
  const QFileInfo info(m_chemin->GetEdit()->text().trimmed());
  return !info.filePath().isEmpty() && info.isFile();
}

void CImportSynchroDlg::Evaluate() {
  m_source = m_fichierSource->isChecked() ? sourceFichier : sourceMail;
  m_chemin->setEnabled(m_source == sourceFichier);
  m_importer->setEnabled(m_source == sourceMail || IsFichierValide());
}

void CImportSynchroDlg::OnOK() {
  // Only a file is imported here.
  if (!IsFichierValide()) return;
  m_fichier = FromQString(QFileInfo(m_chemin->GetEdit()->text().trimmed()).absoluteFilePath());
  ERegValue(ERegKey(import_synchro::kCle), import_synchro::kDernier).Set(m_fichier);
  GDialog::OnOK();
}

bool CImportSynchroDlg::Commande(QWidget* parent) {
  if (!EWistral::HasRight(20342)) {
    EAppServices::ShowTaskMessage(parent, DataUiText(IDS_NO_RIGHT), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }
  CImportSynchroDlg dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  return CSynchroCaisse().ImportHeadOfficeData(dialog.GetFichier(), parent);
}
