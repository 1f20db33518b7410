#include "management/letters/CLettreTypeMail.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "framework/talquin/ESMSProvider.h"
#include "management/letters/CLettreTypeDlg.h"
#include "management/letters/LettersText.h"

namespace {

QString MailQText(unsigned id) { return ToQString(LettersText(id)); }
QString MailCtl(int id) { return QStringLiteral("ctl%1").arg(id); }

}  // namespace

CLettreTypeMail::CLettreTypeMail(CLettreTypeDlg& page, const Chaine& templateName, const Chaine& binder,
                                 QWidget* parent)
    : GDialog(IDD, parent), m_page(page) {
  setWindowTitle(MailQText(kTextEnvoiMail));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_subject = new QLineEdit(ToQString(page.GetSubject()), this);
  m_subject->setObjectName(MailCtl(IDC_SUJET));
  m_subject->setMaxLength(kMaxSubject);
  form->addRow(QStringLiteral("&Sujet :"), m_subject);
  m_message = new QPlainTextEdit(ToQString(page.GetText()), this);
  m_message->setObjectName(MailCtl(IDC_MESSAGE));
  m_message->setMinimumSize(420, 140);
  form->addRow(QStringLiteral("&Message : "), m_message);
  layout->addLayout(form);
  auto* filesRow = new QHBoxLayout;
  m_files = new QListWidget(this);
  m_files->setObjectName(MailCtl(IDC_PIECES));
  m_files->setMaximumHeight(90);
  auto* join = new QPushButton(QStringLiteral("&Joindre"), this);
  join->setObjectName(MailCtl(IDC_JOINDRE));
  auto* label = new QLabel(MailQText(kTextPiecesJointes), this);
  label->setBuddy(m_files);
  layout->addWidget(label);
  filesRow->addWidget(m_files, 1);
  filesRow->addWidget(join, 0, Qt::AlignTop);
  layout->addLayout(filesRow);
  for (const Chaine& file : page.Attachments()) m_files->addItem(ToQString(file));
  m_grouped = new QCheckBox(QStringLiteral("Envoi regroupé"), this);
  m_grouped->setObjectName(MailCtl(IDC_REGROUPE));
  // A letter that shows the party's fields is its record's alone: it is
  // never sent as one text to everyone.
  const bool groupable = !page.TemplateUsesPartyFields(templateName, binder);
  m_grouped->setEnabled(groupable);
  m_grouped->setChecked(groupable && page.IsGroupedEMail());
  if (!groupable) m_grouped->setToolTip(MailQText(kTextEnvoiSepare));
  layout->addWidget(m_grouped);
  layout->addWidget(LetterOkCancel(this));

  connect(m_grouped, &QCheckBox::toggled, this, [this](bool on) { m_page.SetGroupedEMail(on); });
  connect(join, &QPushButton::clicked, this, [this] {
    AddFiles(QFileDialog::getOpenFileNames(this, QString(), QString(), MailQText(kTextTousFichiers) + QStringLiteral(" (*)")));
  });
}

void CLettreTypeMail::AddFiles(const QStringList& files) {
  for (const QString& file : files) {
    const QFileInfo info(file);
    if (!info.isFile() || info.isSymLink()) continue;
    const QString path = info.absoluteFilePath();
    if (m_files->findItems(path, Qt::MatchExactly).isEmpty()) m_files->addItem(path);
  }
}

void CLettreTypeMail::OnOK() {
  m_page.SetSubject(FromQString(m_subject->text()));
  m_page.SetText(FromQString(m_message->toPlainText()));
  m_page.SetGroupedEMail(m_grouped->isEnabled() && m_grouped->isChecked());
  for (int i = 0; i < m_files->count(); ++i) {
    const Chaine file = FromQString(m_files->item(i)->text());
    bool known = false;
    for (const Chaine& attached : m_page.Attachments()) known = known || attached == file;
    if (!known) m_page.Attachments().push_back(file);
  }
  QDialog::accept();
}

// --- CLettreTypeSMS ----------------------------------------------------------------------

bool CLettreTypeSMS::HasProvider() { return !ESMSProviders::List().empty(); }

CLettreTypeSMS::CLettreTypeSMS(CLettreTypeDlg& page, QWidget* parent) : GDialog(IDD, parent), m_page(page) {
  setWindowTitle(MailQText(kTextEnvoiSMS));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  m_providers = new QComboBox(this);
  m_providers->setObjectName(MailCtl(IDC_FOURNISSEUR));
  for (const auto& provider : ESMSProviders::List())
    if (provider) m_providers->addItem(ToQString(provider->GetName()));
  if (ESMSProvider* current = ESMSProviders::GetCurrent())
    m_providers->setCurrentIndex(m_providers->findText(ToQString(current->GetName())));
  form->addRow(QStringLiteral("Fournisseur :"), m_providers);
  layout->addLayout(form);
  auto* row = new QHBoxLayout;
  m_deferred = new QCheckBox(QStringLiteral("Différer l'envoi à la date :"), this);
  m_deferred->setObjectName(MailCtl(IDC_DIFFERER));
  m_when = new QDateTimeEdit(QDateTime::currentDateTime().addSecs(3600), this);
  m_when->setObjectName(MailCtl(IDC_DATE));
  m_when->setCalendarPopup(true);
  m_when->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  row->addWidget(m_deferred);
  row->addWidget(m_when, 1);
  layout->addLayout(row);
  layout->addWidget(LetterOkCancel(this));
  connect(m_when, &QDateTimeEdit::dateTimeChanged, this, [this] { m_deferred->setChecked(true); });
}

void CLettreTypeSMS::OnOK() {
  ESMSProvider* provider = ESMSProviders::Find(FromQString(m_providers->currentText()));
  if (!provider) {
    EAppServices::ShowTaskMessage(this, LettersText(kTextChoisirFournisseur), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return;
  }
  if (!provider->IsConfigured()) {
    Chaine text;
    text.Format(LettersText(kTextFournisseurNonConfigure).GetString(), provider->GetName().GetString());
    EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconWarning,
                                  0);
    return;
  }
  m_page.SetSMSProvider(provider->GetName());
  m_page.SetSMSDeferred(m_deferred->isChecked() ? m_when->dateTime() : QDateTime());
  QDialog::accept();
}
