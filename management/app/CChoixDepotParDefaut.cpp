#include "management/app/CChoixDepotParDefaut.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "business/catalogue/CDepotUser.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/ELogin2.h"
#include "management/app/CTralonApp.h"

namespace {

enum { kUserLabel = 61229, kChooseLabel = 61230, kNote = 61231 };

}  // namespace

CChoixDepotParDefaut::CChoixDepotParDefaut(CTralonApp& app, QWidget* parent) : GDialog(IDD, parent), m_app(app) {
  setWindowTitle(QTexte(IDD));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(QTexte(kUserLabel)), 0, 0);
  m_user = new QLabel;
  m_user->setObjectName(QString(u"ctl%1"_qs).arg(IDC_USER));
  layout->addWidget(m_user, 0, 1);
  layout->addWidget(new QLabel(QTexte(kChooseLabel)), 1, 0, 1, 2);
  m_depots = new QComboBox;
  m_depots->setObjectName(QString(u"ctl%1"_qs).arg(IDC_DEPOTS));
  layout->addWidget(m_depots, 2, 0, 1, 2);
  auto* note = new QLabel(QTexte(kNote));
  note->setWordWrap(true);
  layout->addWidget(note, 3, 0, 1, 2);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(u"ctl1"_qs);
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"ctl2"_qs);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons, 4, 0, 1, 2);
}

bool CChoixDepotParDefaut::OnInitDialog() {
  // The users of a dossier have no name besides their code.
  const Chaine user = GetELogin().GetCurrentUser();
  m_user->setText(ToQString(user));
  CDepotUser depotUser;
  const Chaine current = depotUser.GetDepotUser(user);
  m_depots->clear();
  int selected = -1;
  for (const CTralonApp::DepotCacheEntry& entry : m_app.GetDepots()) {
    if (entry.position < 0) continue;  // the blank entry
    if (!current.IsEmpty() && entry.code == current) selected = m_depots->count();
    m_depots->addItem(ToQString(entry.code + " " + entry.name), QVariant::fromValue<qlonglong>(entry.position));
  }
  m_depots->setCurrentIndex(selected);
  return GDialog::OnInitDialog();
}

void CChoixDepotParDefaut::OnOK() {
  if (m_depots->currentIndex() >= 0) {
    const long position = static_cast<long>(m_depots->currentData().toLongLong());
    for (const CTralonApp::DepotCacheEntry& entry : m_app.GetDepots()) {
      if (entry.position != position) continue;
      // A failed write leaves the running program's choice all the same.
      CDepotUser depotUser;
      depotUser.SetDepotUser(GetELogin().GetCurrentUser(), entry.code);
      m_app.SetCurrentDepot(entry.code);
      break;
    }
  }
  GDialog::OnOK();
}
