#include "exchange/ui/CListeSynchroImportDlg.h"

#include <QApplication>
#include <QByteArray>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "data/ui/DataUiText.h"
#include "exchange/GZephalManager.h"
#include "exchange/bo2fo/CSynchroCaisse.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "ui/controls/CCheckOptionTreeCtrl.h"

namespace liste_synchro {
constexpr char kCle[] = "ListeSynchroImport";
constexpr char kPosition[] = "Position";
}  // namespace liste_synchro

CListeSynchroImportDlg::CListeSynchroImportDlg(const std::vector<ZephalMsg>& messages, QWidget* parent)
    : GDialog(IDD, parent), m_messages(messages), m_choisis(messages.size(), false) {
  setWindowTitle(u"Import de données"_qs);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(u"Selectionnez les mails à importer :"_qs));
  m_liste = new CCheckOptionTreeCtrl(IDC_LISTE, this);
  m_liste->setHeaderHidden(true);
  layout->addWidget(m_liste, 1);
  auto* boutons = new QDialogButtonBox;
  boutons->addButton(u"OK"_qs, QDialogButtonBox::AcceptRole);
  boutons->addButton(u"Annuler"_qs, QDialogButtonBox::RejectRole);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(boutons);
  resize(520, 320);
}

CListeSynchroImportDlg::~CListeSynchroImportDlg() {
  ERegValue(ERegKey(liste_synchro::kCle), liste_synchro::kPosition)
      .Set(FromQString(QString::fromLatin1(saveGeometry().toBase64())));
}

QString CListeSynchroImportDlg::Texte(const ZephalMsg& message) {
  const ZephalRecipient& sender = message.Sender();
  return ToQString(message.Reference() + " " + message.Data() + " " + " (" + sender.GetFolder().GetFileName() + ") " +
                   sender.GetMailRecipient());
}

bool CListeSynchroImportDlg::OnInitDialog() {
  const Chaine position = ERegValue(ERegKey(liste_synchro::kCle), liste_synchro::kPosition).Get(Chaine());
  if (!position.IsEmpty()) restoreGeometry(QByteArray::fromBase64(ToQString(position).toLatin1()));
  for (size_t i = 0; i < m_messages.size(); ++i)
    if (QTreeWidgetItem* item = m_liste->AddItem(static_cast<int>(i) + 1, Texte(m_messages[i]), nullptr, 0, 0))
      item->setCheckState(0, Qt::Unchecked);
  return GDialog::OnInitDialog();
}

void CListeSynchroImportDlg::OnOK() {
  for (size_t i = 0; i < m_messages.size(); ++i) {
    const QTreeWidgetItem* item = m_liste->GetItem(static_cast<int>(i) + 1);
    m_choisis[i] = item && item->checkState(0) == Qt::Checked;
  }
  GDialog::OnOK();
}

int CListeSynchroImportDlg::ImporterMessages(GZephalManager& manager, QWidget* parent) {
  if (!EWistral::HasRight(20342)) {
    EAppServices::ShowTaskMessage(parent, DataUiText(IDS_NO_RIGHT), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconError, 0);
    return 0;
  }
  std::vector<ZephalMsg> messages;
  for (ZephalMsg message; manager.TakeIncomingMessage(message, 0, CSynchroCaisse::kNomArchive); message = ZephalMsg())
    messages.push_back(message);
  if (messages.empty()) return 0;
  CListeSynchroImportDlg liste(messages, parent);
  if (liste.exec() != QDialog::Accepted) return 0;
  int imported = 0;
  for (size_t i = 0; i < messages.size(); ++i) {
    if (!liste.IsChoisi(i)) continue;
    for (const ZephalAttachedFile& file : messages[i].GetMessageA().Files) {
      if (file.DisplayName.CompareNoCase(CSynchroCaisse::kNomArchive) != 0) continue;
      QApplication::setOverrideCursor(Qt::WaitCursor);
      const bool ok = CSynchroCaisse().ImportHeadOfficeData(file.PathName, parent);
      QApplication::restoreOverrideCursor();
      // Only a message whose import went through leaves the mailbox.
      if (ok && manager.DeleteMessage(messages[i])) ++imported;
      break;
    }
  }
  return imported;
}
