#include "management/payments/CAffectReglDlg.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QVBoxLayout>
#include <cstring>

#include "business/catalogue/RecordBytes.h"
#include "business/documents/CGEcheance.h"
#include "business/documents/CPaiement.h"
#include "business/documents/CPiece.h"
#include "business/documents/ReglementsCommon.h"
#include "data/Rounding.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"

CAffectReglDlg::CAffectReglDlg(const uint8_t* paiement, const std::vector<long>& candidats, const Chaine& cle,
                               QWidget* parent)
    : GDialog(IDD, parent), m_paiement(paiement), m_candidats(candidats), m_cle(cle) {
  setSizeGripEnabled(true);
  auto* principal = new QVBoxLayout(this);
  auto* groupe = new QGroupBox(u"Echéances : "_qs, this);
  groupe->setObjectName(u"ctl25922"_qs);
  m_liste = new QListWidget(groupe);
  m_liste->setObjectName(QStringLiteral("ctl%1").arg(IDC_LISTE));
  (new QVBoxLayout(groupe))->addWidget(m_liste);
  principal->addWidget(groupe, 1);
  m_copieCase = new QCheckBox(u"Copier le paiement dans la pièce"_qs, this);
  m_copieCase->setObjectName(QStringLiteral("ctl%1").arg(IDC_COPIE));
  principal->addWidget(m_copieCase);
  auto* boutons = new QDialogButtonBox(this);
  m_ok = boutons->addButton(QDialogButtonBox::Ok);
  m_ok->setObjectName(u"ctl1"_qs);
  m_ok->setEnabled(false);
  boutons->addButton(u"Annuler"_qs, QDialogButtonBox::RejectRole)->setObjectName(u"ctl2"_qs);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  principal->addWidget(boutons);
  connect(m_liste, &QListWidget::currentRowChanged, this, [this](int row) { m_ok->setEnabled(row >= 0); });
  connect(m_liste, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  resize(460, 260);
}

bool CAffectReglDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  Chaine titre;
  titre.Format("Affectation %s : %f",
               Reglements::Texte(m_paiement, CPaiement::kCodeModeRegl, CPaiement::kTailleCodeModeRegl).GetString(),
               RecordGet<double>(m_paiement, CPaiement::kMontant));
  setWindowTitle(ToQString(titre));
  CGEcheance ech;
  ech.SetReadLinks(false);
  CPiece pieces;
  pieces.SetReadLinks(false);
  for (long pos : m_candidats) {
    if (ech.RePos(pos) < 0) continue;
    const auto* e = static_cast<const uint8_t*>(ech.GetBuffer());
    char prefixe[5] = {};
    std::memcpy(prefixe, e + CGEcheance::kPrefixePiece, 4);
    if (pieces.GetPiece(e[CGEcheance::kTypePiece], prefixe, RecordGet<int32_t>(e, CGEcheance::kNumeroPiece)) < 0)
      continue;
    Chaine ligne;
    ligne.Format("%.*f  %s du %s", Reglements::Decimales(), RecordGet<double>(e, CGEcheance::kMontant),
                 pieces.GetTitrePiece(false).GetString(),
                 RecordGet<EDate>(e, CGEcheance::kDateEcheance).DateToString().GetString());
    auto* item = new QListWidgetItem(ToQString(ligne), m_liste);
    item->setData(Qt::UserRole, static_cast<qlonglong>(pos));
  }
  m_copieCase->setChecked(ERegKey(m_cle)["Copie Paiement dans la Pièce"].GetBool(false));
  m_liste->setFocus();
  return true;
}

void CAffectReglDlg::OnOK() {
  QListWidgetItem* item = m_liste->currentItem();
  m_resultat = item ? static_cast<long>(item->data(Qt::UserRole).toLongLong()) : -1;
  m_copie = m_copieCase->isChecked();
  ERegKey(m_cle)["Copie Paiement dans la Pièce"].SetBool(m_copie);
  GDialog::OnOK();
}
