#include "management/repair/CReparationComposantsDlg.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"

namespace {

enum {
  kIdsReparationTitre = 62870,     // "Réparation des lignes de composants"
  kIdsReparationQuestion = 62871,  // what the repair does
  kIdsReparationLancer = 62872,    // "Cliquez sur 'OK' ..."
  kIdsReparationRien = 62873,      // nothing to repair
  kIdsReparationEchec = 62874,     // failed, nothing changed
  kIdsReparationResume = 62875,    // "%d modification(s) ..."
  kIdsReparationColonnes = 62876,  // the column titles, separated by '|'
};

QString ReparationPieceTexte(const CorrectionComposant& c) {
  return QStringLiteral("%1 %2 %3").arg(c.typePiece).arg(ToQString(c.prefixe)).arg(c.numero);
}

QString ReparationNombreTexte(double value) { return QString::number(value, 'g', 12); }

}  // namespace

CReparationComposantsDlg::CReparationComposantsDlg(const std::vector<CorrectionComposant>& corrections,
                                                   QWidget* parent)
    : GDialog(IDD, parent) {
  setWindowTitle(QTexte(kIdsReparationTitre));
  Chaine resume;
  resume.Format(Texte(kIdsReparationResume).GetString(), static_cast<int>(corrections.size()));
  auto* label = new QLabel(ToQString(resume), this);
  label->setObjectName(QStringLiteral("ctl%1").arg(ctlResume));
  label->setWordWrap(true);
  m_liste = new QTableWidget(static_cast<int>(corrections.size()), kColCount, this);
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(ctlListe));
  m_liste->setHorizontalHeaderLabels(QTexte(kIdsReparationColonnes).split(u'|'));
  m_liste->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_liste->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_liste->verticalHeader()->hide();
  m_liste->horizontalHeader()->setStretchLastSection(true);
  for (int row = 0; row < static_cast<int>(corrections.size()); ++row) {
    const CorrectionComposant& c = corrections[row];
    const QString cells[kColCount] = {ReparationPieceTexte(c),
                                      QStringLiteral("%1 / %2").arg(c.groupe).arg(ReparationNombreTexte(c.position)),
                                      QString::number(c.composant),
                                      ToQString(c.article),
                                      ToQString(c.champ),
                                      ToQString(c.ancienne),
                                      ToQString(c.nouvelle)};
    for (int col = 0; col < kColCount; ++col) m_liste->setItem(row, col, new QTableWidgetItem(cells[col]));
  }
  m_liste->resizeColumnsToContents();
  auto* buttons = new QDialogButtonBox(this);
  m_fermer = buttons->addButton(QDialogButtonBox::Close);
  m_fermer->setObjectName(QStringLiteral("ctl2"));
  m_fermer->setText(QStringLiteral("Fermer"));
  m_fermer->setDefault(true);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(m_liste, 1);
  layout->addWidget(buttons);
  resize(760, 420);
}

bool ReparerComposantsFenetre(QWidget* parent) {
  if (EAppServices::ShowTaskMessage(parent, Texte(kIdsReparationQuestion),
                                    EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel,
                                    Texte(kIdsReparationLancer), EAppServices::kTaskIconInformation,
                                    EAppServices::kTaskButtonCancel) != EAppServices::kIdOk)
    return false;
  std::vector<CorrectionComposant> corrections;
  if (!ReparerLignesComposants(corrections)) {
    EAppServices::ShowTaskMessage(parent, Texte(kIdsReparationEchec), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return false;
  }
  if (corrections.empty()) {
    EAppServices::ShowTaskMessage(parent, Texte(kIdsReparationRien), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconInformation, 0);
    return true;
  }
  CReparationComposantsDlg(corrections, parent).exec();
  return true;
}
