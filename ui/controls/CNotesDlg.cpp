#include "ui/controls/CNotesDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "base/EResources.h"
#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"

namespace {

enum { IDS_NOTES_NON_ECRITES = 39663 };

// Above this the file is no notes file of ours: the text is at most
// kMaxText characters of two bytes each, plus the prefixes and the flag.
constexpr qint64 kMaxFileSize = 4 * SDossierNotes::kMaxText + 64;

class Reader {
 public:
  explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}
  bool Take(int count, const char*& out) {
    if (count < 0 || m_bytes.size() - m_pos < count) return false;
    out = m_bytes.constData() + m_pos;
    m_pos += count;
    return true;
  }
  bool U8(uint32_t& value) {
    const char* p;
    if (!Take(1, p)) return false;
    value = static_cast<uint8_t>(p[0]);
    return true;
  }
  bool U16(uint32_t& value) {
    const char* p;
    if (!Take(2, p)) return false;
    value = static_cast<uint8_t>(p[0]) | static_cast<uint8_t>(p[1]) << 8;
    return true;
  }
  bool U32(uint32_t& value) {
    const char* p;
    if (!Take(4, p)) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(p[i]);
    return true;
  }
  // The archive's string length: one byte, 0xFF and 16 bits, 0xFFFF and 32.
  bool Length(uint32_t& length) {
    if (!U8(length)) return false;
    if (length < 0xFF) return true;
    if (!U16(length)) return false;
    if (length < 0xFFFF) return true;
    return U32(length);
  }
  bool AtEnd() const { return m_pos == m_bytes.size(); }

 private:
  const QByteArray& m_bytes;
  int m_pos = 0;
};

}  // namespace

QByteArray SDossierNotes::Serialize() const {
  const Chaine written = text.IsEmpty() ? Chaine(" ") : text;
  const int length = written.GetLength();
  QByteArray bytes;
  if (length < 0xFF) {
    bytes.append(static_cast<char>(length));
  } else {
    bytes.append('\xFF');
    bytes.append(static_cast<char>(length & 0xFF));
    bytes.append(static_cast<char>(length >> 8 & 0xFF));
  }
  bytes.append(written.GetString(), length);
  const uint32_t flag = doNotShow ? 1 : 0;
  for (int i = 0; i < 4; ++i) bytes.append(static_cast<char>(flag >> (8 * i) & 0xFF));
  return bytes;
}

bool SDossierNotes::Parse(const QByteArray& bytes) {
  *this = SDossierNotes();
  Reader in(bytes);
  uint32_t length = 0;
  if (!in.Length(length)) return false;
  bool wide = false;
  if (length == 0xFFFE) {  // 16-bit characters: the real length follows
    wide = true;
    if (!in.Length(length)) return false;
  }
  if (length > static_cast<uint32_t>(kMaxText) * 2) return false;
  const char* chars;
  if (!in.Take(static_cast<int>(wide ? length * 2 : length), chars)) return false;
  uint32_t flag = 0;
  if (!in.U32(flag)) return false;
  Chaine read;
  if (wide) {
    QString unicode;
    for (uint32_t i = 0; i < length; ++i)
      unicode.append(QChar(static_cast<char16_t>(static_cast<uint8_t>(chars[2 * i]) |
                                                 static_cast<uint8_t>(chars[2 * i + 1]) << 8)));
    read = FromQString(unicode);
  } else {
    read = Chaine(chars, static_cast<int>(length), true);
  }
  text = read.Left(kMaxText);
  doNotShow = flag != 0;
  return true;
}

CNotesDlg::CNotesDlg(QWidget* parent, const Chaine& folder)
    : GDialog(4054, parent), m_text(new QPlainTextEdit(this)), m_doNotShow(new QCheckBox(this)) {
  setWindowTitle(QStringLiteral("Notes sur le dossier"));
  Chaine dossier = folder;
  if (dossier.IsEmpty() && EAppServices::Get()) dossier = EAppServices::Get()->GetDossierFolder();
  if (!dossier.IsEmpty()) m_path = dossier + "/" + kFileName;

  m_text->setObjectName(QStringLiteral("ctl%1").arg(ctlText));
  m_doNotShow->setObjectName(QStringLiteral("ctl%1").arg(ctlDoNotShow));
  m_doNotShow->setText(QStringLiteral("Ne pas afficher cette boîte à l'ouverture du dossier"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_text);
  layout->addWidget(m_doNotShow);
  layout->addWidget(buttons);

  if (m_path.IsEmpty()) return;
  QFile file(QString::fromStdString(ToNativePath(m_path)));
  if (!file.open(QIODevice::ReadOnly)) return;  // no notes yet: the defaults
  if (file.size() > kMaxFileSize || !m_notes.Parse(file.readAll())) m_notes = SDossierNotes();
}

void CNotesDlg::DoDataExchange(EDataExchange& dx) {
  if (dx.saveAndValidate) {
    m_notes.text = FromQString(m_text->toPlainText()).Left(SDossierNotes::kMaxText);
    m_notes.doNotShow = m_doNotShow->isChecked();
  } else {
    m_text->setPlainText(ToQString(m_notes.text));
    m_doNotShow->setChecked(m_notes.doNotShow);
  }
}

bool CNotesDlg::Save() const {
  if (m_path.IsEmpty()) return false;
  QSaveFile file(QString::fromStdString(ToNativePath(m_path)));
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = m_notes.Serialize();
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

void CNotesDlg::OnOK() {
  if (!UpdateData(true)) return;
  // Notes that cannot be written are said and stay in the dialog, never
  // dropped behind a closed window.
  if (!Save()) {
    Chaine text;
    text.Format(Chaine(IDS_NOTES_NON_ECRITES, FindStringModule(IDS_NOTES_NON_ECRITES)).GetString(),
                m_path.GetString());
    EAppServices::ShowTaskMessage(this, text, EAppServices::kTaskButtonOk, Chaine(), EAppServices::kTaskIconError, 0);
    return;
  }
  GDialog::OnOK();
}

CMSFiltersDlg::CMSFiltersDlg(QWidget* parent) : GDialog(4061, parent) {
  setWindowTitle(QStringLiteral("Gestionnaire de clients Microsoft Office 2000"));
  auto* picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("ctl%1").arg(ctlPicture));
  auto* launch = new QPushButton(QStringLiteral("&Lancer le gestionnaire de clients (MS-Office 2000)"), this);
  launch->setObjectName(QStringLiteral("ctl%1").arg(ctlLaunch));
  // The program is never found here: the button stays disabled.
  launch->setEnabled(!m_program.IsEmpty());
  auto* close = new QPushButton(QStringLiteral("Fermer"), this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(picture);
  layout->addWidget(launch);
  layout->addWidget(close);
}

CHandheldSettings::CHandheldSettings() {
  const ERegKey key(kKey, EREG_ROOT_PROGRAM_MACHINE);
  installed = key.Exist();
  gprsMode = installed && key["Mode GPRS"].Get(0u) != 0;
}
