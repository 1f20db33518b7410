#include "management/accounting/CTransfertCptJlBqDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "base/EResources.h"
#include "framework/qt/QtText.h"
#include "ui/browse/EEditTableCombos.h"

namespace {

enum : unsigned {
  kTitreJlBq = 4488,
  kAucunJournal = 5536,  // "Aucun journal de banque n'a été trouvé pour le %s."
  kChoisir = 27332,
  kSansJournal = 27333,
  kLibelleJournal = 27334,
  kCreer = 27335,
  kNePlusDemander = 27336,
};
// "Règlement N°", of the company's texts.
constexpr unsigned kReglementNo = 5357;
// The treasury journals.
constexpr int32_t kJournauxTresorerie = 2;

QString TexteJlBq(unsigned id) { return ToQString(Chaine(id, FindResourceModule("accounting_dialogs"))); }

}  // namespace

CTransfertCptJlBqDlg::CTransfertCptJlBqDlg(EcritureTransfert& ligne, QWidget* parent)
    : GDialog(IDD, parent), m_ligne(ligne) {
  setWindowTitle(TexteJlBq(kTitreJlBq));
  std::memcpy(m_entree.data() + entree_compta::kEntree, ligne.Data(), EcritureTransfert::kTaille);
  Chaine objet = ligne.Libelle();
  if (objet.IsEmpty()) objet = Chaine(kReglementNo, FindResourceModule("company")) + ligne.Piece();
  Chaine message;
  message.Format(Chaine(kAucunJournal, FindResourceModule("accounting_dialogs")).GetString(), objet.GetString());

  auto* layout = new QVBoxLayout(this);
  m_message = new QLabel(ToQString(message), this);
  m_message->setObjectName(QStringLiteral("ctl%1").arg(IDC_MESSAGE));
  m_message->setWordWrap(true);
  layout->addWidget(m_message);
  auto* choisir = new QLabel(TexteJlBq(kChoisir), this);
  choisir->setWordWrap(true);
  layout->addWidget(choisir);
  auto* form = new QFormLayout;
  m_journal = new EEditCodejal(IDC_JOURNAL, this);
  m_journal->setObjectName(QStringLiteral("ctl%1").arg(IDC_JOURNAL));
  m_journal->SetBuffer(dict::Transfert::CodeJournal.id, m_entree.data());
  m_journal->SetJournalFilter(kJournauxTresorerie, nullptr);
  auto* libelle = new QLabel(TexteJlBq(kLibelleJournal), this);
  libelle->setBuddy(m_journal);
  form->addRow(libelle, m_journal);
  layout->addLayout(form);
  auto* sans = new QLabel(TexteJlBq(kSansJournal), this);
  sans->setWordWrap(true);
  layout->addWidget(sans);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* creer = buttons->addButton(TexteJlBq(kCreer), QDialogButtonBox::AcceptRole);
  creer->setObjectName(QStringLiteral("ctl%1").arg(IDOK));
  creer->setDefault(true);
  QPushButton* stop = buttons->addButton(TexteJlBq(kNePlusDemander), QDialogButtonBox::RejectRole);
  stop->setObjectName(QStringLiteral("ctl%1").arg(IDCANCEL));
  connect(buttons, &QDialogButtonBox::accepted, this, &CTransfertCptJlBqDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CTransfertCptJlBqDlg::reject);
  layout->addWidget(buttons);
}

void CTransfertCptJlBqDlg::OnOK() {
  const Chaine journal = FromQString(m_journal->text().trimmed());
  if (journal.IsEmpty()) return;
  m_ligne.SetJournal(journal);
  QDialog::accept();
}

CTransfertComptable::QuestionJournalBanque CTransfertCptJlBqDlg::Question(QWidget* parent) {
  return [parent](EcritureTransfert& ligne) {
    CTransfertCptJlBqDlg dialog(ligne, parent);
    return dialog.exec() == QDialog::Accepted;
  };
}
