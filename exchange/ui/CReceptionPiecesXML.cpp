#include "exchange/ui/CReceptionPiecesXML.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "data/ui/DataUiText.h"
#include "exchange/pieces/ImportPieces.h"
#include "exchange/ui/CImportPieces.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "framework/wistral/EWistral.h"

namespace reception_pieces {
enum : unsigned { kFiltre = 6406 };
constexpr char kCle[] = "Zephal";
constexpr char kDernier[] = "LastImportXML";
}  // namespace reception_pieces

bool ReceptionPiecesPermise(QWidget* parent) {
  if (EWistral::HasRight(ReceptionPieces::kDroit)) return true;
  EAppServices::ShowTaskMessage(parent, DataUiText(IDS_NO_RIGHT), EAppServices::kTaskButtonOk, Chaine(),
                                EAppServices::kTaskIconError, 0);
  return false;
}

bool ReceptionFichierPieces(const Chaine& path, const Chaine& sender, ImportPiecesRun& run, QWidget* owner,
                            Chaine& titre) {
  CImportPieces progress;
  progress.Create(owner);
  const bool ok = ImportPiecesXmlFile(path, sender, &progress, run);
  titre = FromQString(progress.windowTitle());
  return ok;
}

CReceptionPiecesXML::CReceptionPiecesXML(QWidget* parent) : GDialog(IDD, parent) {
  setWindowTitle(u"Import des pièces de vente"_qs);
  auto* layout = new QVBoxLayout(this);
  auto* grille = new QGridLayout;
  m_chemin = new EFileNameEdit(this);
  m_chemin->setObjectName(QString("ctl%1").arg(IDC_FICHIER));
  auto* label = new QLabel(u"&Fichier XML :"_qs);
  label->setBuddy(m_chemin->GetEdit());
  grille->addWidget(label, 0, 0);
  grille->addWidget(m_chemin, 0, 1);
  grille->setColumnStretch(1, 1);
  layout->addLayout(grille);
  m_conserverBox = new QCheckBox(u"&Conserver les numéros de pièces (sauf factures)"_qs);
  m_conserverBox->setObjectName(QString("ctl%1").arg(IDC_CONSERVER));
  layout->addWidget(m_conserverBox);
  auto* boutons = new QDialogButtonBox;
  m_importer = boutons->addButton(u"&Importer"_qs, QDialogButtonBox::AcceptRole);
  boutons->addButton(u"Annuler"_qs, QDialogButtonBox::RejectRole);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(boutons);
  m_chemin->SetRequired(true);
  connect(m_chemin, &EButtonEdit::changed, this, [this] { m_importer->setEnabled(IsFichierValide()); });
  setMinimumWidth(460);
}

bool CReceptionPiecesXML::OnInitDialog() {
  m_chemin->SetFileParams(EFileNameEdit::kModeOpen, "xml", Texte(reception_pieces::kFiltre),
                          ERegValue(ERegKey(reception_pieces::kCle), reception_pieces::kDernier).Get(Chaine()));
  m_conserverBox->setChecked(m_conserver);
  m_importer->setEnabled(IsFichierValide());
  return GDialog::OnInitDialog();
}

bool CReceptionPiecesXML::IsFichierValide() const {
  const QFileInfo info(m_chemin->GetEdit()->text().trimmed());
  return !info.filePath().isEmpty() && info.isFile();
}

void CReceptionPiecesXML::OnOK() {
  if (!IsFichierValide()) return;
  m_fichier = FromQString(QFileInfo(m_chemin->GetEdit()->text().trimmed()).absoluteFilePath());
  ERegValue(ERegKey(reception_pieces::kCle), reception_pieces::kDernier).Set(m_fichier);
  m_conserver = m_conserverBox->isChecked();
  GDialog::OnOK();
}

bool CReceptionPiecesXML::Commande(QWidget* parent, const ReceptionPieces& reception) {
  if (!ReceptionPiecesPermise(parent)) return false;
  CReceptionPiecesXML dialog(parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  ImportPiecesRun run;
  run.conserverNumeros = dialog.IsConserverNumeros();
  run.choix = reception.choix;
  run.parent = parent;
  if (reception.nouvelleDate)
    run.nouvelleDate = [&reception, parent](EDate& date) { return reception.nouvelleDate(parent, date); };
  Chaine titre;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool ok = ReceptionFichierPieces(dialog.GetFichier(), dialog.GetFichier(), run, parent, titre);
  QApplication::restoreOverrideCursor();
  if (!run.creees.empty() && reception.generees) reception.generees(parent, titre, run.creees);
  return ok;
}
