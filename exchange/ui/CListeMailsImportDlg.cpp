#include "exchange/ui/CListeMailsImportDlg.h"

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "business/documents/TypePiece.h"
#include "exchange/ExchangeTempFolder.h"
#include "exchange/GZephalManager.h"
#include "exchange/pieces/ImportPieces.h"
#include "framework/crandel/EStatsLog.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "ui/controls/CCheckOptionTreeCtrl.h"

namespace liste_mails_import {
constexpr char kCle[] = "ListeMailsImport";
constexpr char kPosition[] = "Position";
constexpr char kPieces[] = "Pieces.xml";
// Usage counters: a message imported, one that was not.
enum { kCompteurImporte = 2000, kCompteurNonImporte = 2001 };
// The child items' ids, after those of the messages.
constexpr int kIdsDocuments = 100000;
}  // namespace liste_mails_import

CListeMailsImportDlg::CListeMailsImportDlg(const std::vector<ZephalMsg>& messages, QWidget* parent)
    : GDialog(IDD, parent), m_messages(messages), m_choisis(messages.size(), false) {
  setWindowTitle(u"Import de e-mails"_qs);
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(u"Sélectionnez les e-mails à importer :"_qs));
  m_liste = new CCheckOptionTreeCtrl(IDC_LISTE, this);
  m_liste->setHeaderHidden(true);
  layout->addWidget(m_liste, 1);
  m_conserverBox = new QCheckBox(u"&Conserver les numéros de pièces (sauf factures)"_qs);
  m_conserverBox->setObjectName(QString("ctl%1").arg(IDC_CONSERVER));
  layout->addWidget(m_conserverBox);
  auto* boutons = new QDialogButtonBox;
  boutons->addButton(u"OK"_qs, QDialogButtonBox::AcceptRole);
  boutons->addButton(u"Annuler"_qs, QDialogButtonBox::RejectRole);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(boutons);
  resize(520, 320);
}

CListeMailsImportDlg::~CListeMailsImportDlg() {
  ERegValue(ERegKey(liste_mails_import::kCle), liste_mails_import::kPosition)
      .Set(FromQString(QString::fromLatin1(saveGeometry().toBase64())));
}

int CListeMailsImportDlg::ImageDocument(const Chaine& texte) {
  // A down-payment invoice or a credit note shows as an invoice; what
  // names no document kind, as a quote.
  const struct {
    Chaine nom;
    int image;
  } noms[] = {{TypePiece::GetNom(TypePiece::kFactureAcompte), kImageFacture},
              {TypePiece::GetNomAvoir(), kImageFacture},
              {TypePiece::GetNom(TypePiece::kDevis), kImageDevis},
              {TypePiece::GetNom(TypePiece::kCommandeClient), kImageCommande},
              {TypePiece::GetNom(TypePiece::kBonLivraison), kImageLivraison},
              {TypePiece::GetNom(TypePiece::kFacture), kImageFacture}};
  for (const auto& n : noms)
    if (!n.nom.IsEmpty() && texte.Find(n.nom) >= 0) return n.image;
  return kImageDevis;
}

bool CListeMailsImportDlg::OnInitDialog() {
  const Chaine position = ERegValue(ERegKey(liste_mails_import::kCle), liste_mails_import::kPosition).Get(Chaine());
  if (!position.IsEmpty()) restoreGeometry(QByteArray::fromBase64(ToQString(position).toLatin1()));
  int enfant = liste_mails_import::kIdsDocuments;
  for (size_t i = 0; i < m_messages.size(); ++i) {
    const ZephalMsg& message = m_messages[i];
    const ZephalRecipient& sender = message.Sender();
    const QString texte = ToQString(message.Reference() + " (" + sender.GetFolder().GetFileName() + ") " +
                                    sender.GetMailRecipient());
    QTreeWidgetItem* item = m_liste->AddItem(static_cast<int>(i) + 1, texte, nullptr, 0, 0);
    if (!item) continue;
    item->setCheckState(0, Qt::Unchecked);
    item->setExpanded(true);
    // The documents it announces, "| " between them.
    const Chaine& data = message.Data();
    for (int debut = 0; !data.IsEmpty() && debut <= data.GetLength();) {
      const int fin = data.Find("| ", debut);
      const Chaine texteDocument = data.Mid(debut, (fin < 0 ? data.GetLength() : fin) - debut);
      if (QTreeWidgetItem* document = m_liste->AddGroup(++enfant, ToQString(texteDocument), item, true))
        document->setData(0, Qt::UserRole + 1, ImageDocument(texteDocument));
      if (fin < 0) break;
      debut = fin + 2;
    }
  }
  m_conserverBox->setChecked(m_conserver);
  return GDialog::OnInitDialog();
}

void CListeMailsImportDlg::OnOK() {
  for (size_t i = 0; i < m_messages.size(); ++i) {
    const QTreeWidgetItem* item = m_liste->GetItem(static_cast<int>(i) + 1);
    m_choisis[i] = item && item->checkState(0) == Qt::Checked;
  }
  m_conserver = m_conserverBox->isChecked();
  GDialog::OnOK();
}

int CListeMailsImportDlg::ImporterMessages(GZephalManager& manager, QWidget* parent, const ReceptionPieces& reception) {
  if (!ReceptionPiecesPermise(parent)) return 0;
  std::vector<ZephalMsg> messages;
  for (ZephalMsg message; manager.TakeIncomingMessage(message, 0, liste_mails_import::kPieces); message = ZephalMsg())
    messages.push_back(message);
  if (messages.empty()) return 0;
  CListeMailsImportDlg liste(messages, parent);
  if (liste.exec() != QDialog::Accepted) return 0;
  ImportPiecesRun run;
  run.conserverNumeros = liste.IsConserverNumeros();
  run.choix = reception.choix;
  run.parent = parent;
  if (reception.nouvelleDate)
    run.nouvelleDate = [&reception, parent](EDate& date) { return reception.nouvelleDate(parent, date); };
  Chaine titre;
  int importes = 0;
  for (size_t i = 0; i < messages.size(); ++i) {
    if (!liste.IsChoisi(i)) continue;
    bool ok = false;
    for (const ZephalAttachedFile& file : messages[i].GetMessageA().Files) {
      if (file.DisplayName.CompareNoCase(liste_mails_import::kPieces) != 0) continue;
      // The file read under a name of our own, in a folder of our own,
      // whatever the sender named it.
      ExchangeTempFolder dossier("pieces");
      const Chaine copie = dossier.Fichier(liste_mails_import::kPieces);
      if (dossier.IsReady() && QFile::copy(ToQString(file.PathName), ToQString(copie))) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ok = ReceptionFichierPieces(copie, messages[i].Reference(), run, parent, titre);
        QApplication::restoreOverrideCursor();
      }
      break;
    }
    // A message leaves the mailbox only once all its documents went in.
    if (ok && manager.DeleteMessage(messages[i])) ++importes;
    if (reception.stats)
      reception.stats->IncCounter(ok ? liste_mails_import::kCompteurImporte : liste_mails_import::kCompteurNonImporte,
                                  1, Chaine());
  }
  if (!run.creees.empty() && reception.generees) reception.generees(parent, titre, run.creees);
  return importes;
}
