#include "ui/controls/CAttachementsCtrl.h"

#include <sys/stat.h>

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "base/PTableau.h"

#include "base/NativePath.h"
#include "business/parties/CContacts.h"
#include "data/EAppServices.h"
#include "framework/qt/DesktopOpen.h"
#include "framework/qt/QtText.h"

namespace {

Chaine TextAttachementsCtrl(unsigned id) { return Chaine(id, FindResourceModule("ui_controls")); }

enum { IDS_OUVRIR_PIECE_JOINTE = 39631 };

constexpr int64_t kKo = 1024;
constexpr int64_t kMo = 1024 * kKo;
constexpr int64_t kGo = 1024 * kMo;

Chaine Field(const char* record, int offset, int width) {
  return Chaine(record + offset, static_cast<int>(strnlen(record + offset, width)), true);
}

}  // namespace

Chaine AttachmentSizeText(int64_t size) {
  Chaine text;
  if (size < kKo)
    text.Format("%d o", static_cast<int>(size));
  else if (size < kMo)
    text.Format("%d Ko", static_cast<int>(size / kKo));
  else if (size < kGo)
    text.Format("%d Mo", static_cast<int>(size / kMo));
  return text;
}

CAttachementsCtrl::CAttachementsCtrl(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setIconSize(QSize(16, 16));
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { OpenItem(row(item)); });
}

void CAttachementsCtrl::AddFile(const Chaine& path) {
  const QFileInfo info(QString::fromStdString(ToNativePath(path)));
  if (!info.exists() || !info.isFile()) return;
  Chaine text;
  text.Format("%s (%s)", FromQString(info.fileName()).GetString(), AttachmentSizeText(info.size()).GetString());
  auto* item = new QListWidgetItem(QFileIconProvider().icon(info), ToQString(text), this);
  item->setData(Qt::UserRole, ToQString(path));
  item->setToolTip(ToQString(path));
}

void CAttachementsCtrl::SetFiles(const std::vector<Chaine>& paths) {
  for (const Chaine& path : paths) AddFile(path);
}

std::vector<Chaine> CAttachementsCtrl::GetFiles() const {
  std::vector<Chaine> paths;
  for (int i = 0; i < count(); ++i) paths.push_back(FromQString(item(i)->data(Qt::UserRole).toString()));
  return paths;
}

bool CAttachementsCtrl::OpenItem(int row) {
  QListWidgetItem* chosen = item(row);
  if (!chosen) return false;
  const Chaine path = FromQString(chosen->data(Qt::UserRole).toString());
  // Nothing that could run: a missing file, a folder, a program or a
  // launcher is not handed to the desktop.
  struct stat info;
  if (stat(ToNativePath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) || path.GetExtension().EqualsNoCase("desktop"))
    return false;
  Chaine question;
  question.Format(TextAttachementsCtrl(IDS_OUVRIR_PIECE_JOINTE).GetString(), path.GetString());
  if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo, Chaine(),
                                    EAppServices::kTaskIconInformation,
                                    EAppServices::kIdYes) != EAppServices::kIdYes)
    return false;
  return DesktopOpen(path, "open") > 32;
}

void CAttachementsCtrl::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Delete) {
    QListWidget::keyPressEvent(event);
    return;
  }
  for (QListWidgetItem* selected : selectedItems()) delete selected;
}

std::vector<ERecipient> EAddressBook::GetEntries() const {
  std::vector<ERecipient> entries;
  CContacts contacts;
  const char* record = static_cast<const char*>(contacts.GetBuffer());
  for (long pos = contacts.GetFirst(0); pos >= 0; pos = contacts.GetNext()) {
    ERecipient entry;
    entry.address = Field(record, CContacts::kEMail, dict::Contacts::AdresseMail.width);
    entry.address.TrimLeftChars(" "), entry.address.TrimRightChars(" ");
    if (entry.address.IsEmpty()) continue;
    entry.name = Field(record, CContacts::kNomContact, CContacts::kNomContactSize);
    entry.name.TrimLeftChars(" "), entry.name.TrimRightChars(" ");
    if (entry.name.IsEmpty()) entry.name = entry.address;
    entries.push_back(entry);
  }
  return entries;
}

bool EAddressBook::FindRecipient(const Chaine& name, ERecipient& found) const {
  for (const ERecipient& entry : GetEntries())
    if (entry.name.EqualsNoCase(name)) {
      found = entry;
      return true;
    }
  return false;
}

bool EAddressBook::SelectRecipients(QWidget* parent, std::vector<ERecipient>& chosen) const {
  const std::vector<ERecipient> entries = GetEntries();
  QDialog picker(parent);
  picker.setObjectName(QStringLiteral("AddressBook"));
  picker.setWindowTitle(QStringLiteral("Carnet d'adresses"));
  auto* layout = new QVBoxLayout(&picker);
  auto* list = new QListWidget(&picker);
  for (const ERecipient& entry : entries) {
    Chaine text;
    text.Format("%s <%s>", entry.name.GetString(), entry.address.GetString());
    auto* item = new QListWidgetItem(ToQString(text), list);
    const bool already = std::any_of(chosen.begin(), chosen.end(), [&](const ERecipient& r) {
      return r.address.EqualsNoCase(entry.address);
    });
    item->setCheckState(already ? Qt::Checked : Qt::Unchecked);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &picker);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &picker, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &picker, &QDialog::reject);
  layout->addWidget(list);
  layout->addWidget(buttons);
  if (picker.exec() != QDialog::Accepted) return false;
  chosen.clear();
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) chosen.push_back(entries[static_cast<size_t>(i)]);
  return true;
}

CButtonAdrBook::CButtonAdrBook(QWidget* parent) : QPushButton(parent) {
  setIconSize(QSize(32, 32));
  connect(this, &QPushButton::clicked, this, &CButtonAdrBook::OnClicked);
}

CButtonAdrBook::~CButtonAdrBook() = default;

const EAddressBook& CButtonAdrBook::Book() const { return m_book ? *m_book : m_contacts; }

std::vector<ERecipient> CButtonAdrBook::GetRecipients() const {
  std::vector<ERecipient> list;
  for (const auto& [key, recipient] : m_recipients) list.push_back(recipient);
  return list;
}

void CButtonAdrBook::SetRecipients(const std::vector<ERecipient>& recipients) {
  std::map<Chaine, ERecipient> byKey;
  Chaine keys;
  for (const ERecipient& recipient : recipients) {
    const Chaine key = byKey.count(recipient.name) ? recipient.address : recipient.name;
    byKey[key] = recipient;
    if (!keys.IsEmpty()) keys += ";";
    keys += key;
  }
  std::map<Chaine, ERecipient> kept;
  const PTableau<Chaine> pieces = keys.SplitChar(';');
  for (int i = 0; i < pieces.GetSize(); ++i) {
    const Chaine& piece = pieces[i];
    if (piece.IsEmpty()) continue;
    if (!byKey.count(piece)) {
      // A name that held ";" was split: each piece is looked up alone.
      ERecipient found;
      if (!Book().FindRecipient(piece, found)) found = ERecipient{piece, Chaine()};
      byKey[piece] = found;
    }
    kept[piece] = byKey[piece];
  }
  m_recipients = std::move(kept);
}

void CButtonAdrBook::OnClicked() {
  std::vector<ERecipient> chosen = GetRecipients();
  if (!Book().SelectRecipients(window(), chosen)) return;
  SetRecipients(chosen);
  emit Chosen();
}
