#include "device/config/CDevicePropertiesDlg.h"

#include <dirent.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/NativePath.h"
#include "data/EAppServices.h"
#include "device/CCOMDriver.h"
#include "device/DeviceResources.h"
#include "device/config/CDeviceCommandEditDlg.h"
#include "device/config/CDevicesConfigDlg.h"
#include "device/config/CDevicesConfiguration.h"
#include "device/config/CListCtrlCommands.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"

namespace CDevicePropertiesDlgLocal {

constexpr int kSpeeds[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};

// The setting lists' numbers.
constexpr int kSettingIds[5] = {CDevicePropertiesDlg::kIdSpeed, CDevicePropertiesDlg::kIdBits,
                                CDevicePropertiesDlg::kIdParity, CDevicePropertiesDlg::kIdBitStop,
                                CDevicePropertiesDlg::kIdFlow};

}  // namespace CDevicePropertiesDlgLocal

QString CDevicePropertiesDlg::PortSettingLabel(int which) {
  // Texts of this source as Qt reads them, whatever the narrow literals'
  // character set.
  const QString labels[5] = {QStringLiteral("&Vitesse :"), QStringLiteral("&Bits de données :"),
                             QStringLiteral("&Parité :"), QStringLiteral("Bit d'a&rrêt :"),
                             QStringLiteral("&Contrôle de flux :")};
  return labels[which];
}

void CDevicePropertiesDlg::FillPortSetting(QComboBox* box, int which, unsigned softwareFlow) {
  using namespace CDevicePropertiesDlgLocal;
  switch (which) {
    case 0:
      for (int speed : kSpeeds) box->addItem(QString::number(speed), speed);
      break;
    case 1:
      for (int bits = 5; bits <= 8; ++bits) box->addItem(QString::number(bits), bits);
      break;
    case 2:
      for (unsigned id = 8877; id <= 8881; ++id) box->addItem(ToQString(DeviceText(id)), static_cast<int>(id - 8877));
      break;
    case 3:
      box->addItem(QStringLiteral("1"), 0);
      box->addItem(QStringLiteral("1.5"), 1);
      box->addItem(QStringLiteral("2"), 2);
      break;
    default:
      box->addItem(ToQString(DeviceText(8882)), 0);
      box->addItem(ToQString(DeviceText(8883)), 1);
      box->addItem(ToQString(DeviceText(softwareFlow)), 2);
      break;
  }
}

namespace CDevicePropertiesDlgLocal {

// The pieces of a text separated by spaces, empty pieces left out.
std::vector<std::string> Pieces(const Chaine& text) {
  std::vector<std::string> pieces;
  std::string piece;
  for (const char* c = text.GetString();; ++c) {
    if (*c == ' ' || *c == 0) {
      if (!piece.empty()) pieces.push_back(piece);
      piece.clear();
      if (*c == 0) break;
    } else {
      piece += *c;
    }
  }
  return pieces;
}

// A number of at most 9 digits of the base; longer texts are cut.
long ReadNumber(const std::string& piece, int base) {
  return std::strtol(piece.substr(0, 9).c_str(), nullptr, base);
}

}  // namespace CDevicePropertiesDlgLocal

CDevicePropertiesDlg::CDevicePropertiesDlg(const Chaine& driverPath, int64_t deviceType,
                                           const CDevicesConfiguration* store, QWidget* parent)
    : QDialog(parent), m_source(driverPath), m_type(deviceType), m_store(store),
      m_mode(driverPath.IsEmpty() ? kNew : kExisting) {
  using namespace CDevicePropertiesDlgLocal;
  setWindowTitle(QStringLiteral("Propriétés du pilote"));
  const auto named = [](QWidget* widget, int id) {
    widget->setObjectName(QStringLiteral("ctl%1").arg(id));
    return widget;
  };
  m_description = new QLineEdit(this);
  named(m_description, kIdDescription);
  m_fileName = new QLineEdit(this);
  named(m_fileName, kIdFileName);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Description : *"), m_description);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(m_fileName);
  nameRow->addWidget(new QLabel(QStringLiteral("( Sans extension )")));
  form->addRow(QStringLiteral("&Nom du fichier : *"), nameRow);
  for (int i = 0; i < 5; ++i) {
    m_settings[i] = new QComboBox(this);
    named(m_settings[i], kSettingIds[i]);
    FillPortSetting(m_settings[i], i);
    m_settings[i]->setCurrentIndex(-1);
    form->addRow(PortSettingLabel(i), m_settings[i]);
    connect(m_settings[i], &QComboBox::currentIndexChanged, this, [this, i](int index) {
      m_defaults[i] = index < 0 ? -1 : m_settings[i]->itemData(index).toInt();
    });
  }
  auto* actions = new QGroupBox(QStringLiteral("Action sur le pilote"), this);
  auto* actionRow = new QHBoxLayout(actions);
  m_duplicate = new QPushButton(QStringLiteral("D&upliquer"), actions);
  named(m_duplicate, kIdDuplicate);
  m_delete = new QPushButton(QStringLiteral("&Supprimer"), actions);
  named(m_delete, kIdDelete);
  actionRow->addWidget(m_duplicate);
  actionRow->addWidget(m_delete);
  m_hexadecimal = new QCheckBox(QStringLiteral("&Affichage des commandes en hexadécimal"), this);
  named(m_hexadecimal, kIdHexadecimal);
  m_list = new CListCtrlCommands(this);
  named(m_list, kIdList);
  m_list->installEventFilter(this);
  m_edit = new QPushButton(QStringLiteral("&Modifier"), this);
  named(m_edit, kIdEdit);
  m_clear = new QPushButton(QStringLiteral("&RAZ"), this);
  named(m_clear, kIdClear);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  auto* listButtons = new QHBoxLayout;
  listButtons->addStretch();
  listButtons->addWidget(m_edit);
  listButtons->addWidget(m_clear);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(actions);
  layout->addWidget(m_hexadecimal);
  layout->addWidget(m_list, 1);
  layout->addLayout(listButtons);
  layout->addWidget(buttons);

  Fill();

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_description, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(m_fileName, &QLineEdit::textEdited, this, [this] { OnFileNameEdited(); });
  connect(m_fileName, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
  connect(m_duplicate, &QPushButton::clicked, this, [this] { OnDuplicate(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_clear, &QPushButton::clicked, this, [this] { OnClear(); });
  connect(m_edit, &QPushButton::clicked, this, [this] { OnEdit(); });
  connect(m_list, &QAbstractItemView::doubleClicked, this, [this] { OnEdit(); });
  connect(m_hexadecimal, &QCheckBox::clicked, this, [this] { OnHexadecimal(); });
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
  UpdateButtons();
}

void CDevicePropertiesDlg::Fill() {
  m_list->GetModel()->SetColumns(
      {ToQString(DeviceText(8938)), ToQString(DeviceText(8939)), ToQString(DeviceText(8940)),
       ToQString(DeviceText(8941)), ToQString(DeviceText(8942))},
      {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight, Qt::AlignRight});
  const int widths[] = {90, 120, 50, 50, 50};
  for (int c = 0; c < 5; ++c) m_list->setColumnWidth(c, widths[c]);

  if (!m_locked && m_mode == kExisting && m_store && m_store->DriverExist(m_source.GetFileName())) m_locked = true;

  std::vector<QStringList> rows;
  CCOMDriver driver;
  if (!m_source.IsEmpty() && driver.Open(m_source, false)) {
    m_description->setText(ToQString(driver.GetName()));
    const int values[5] = {driver.GetSpeed(), driver.GetBits(), driver.GetParity(), driver.GetBitStop(),
                           driver.GetHandshaking()};
    for (int i = 0; i < 5; ++i) {
      m_settings[i]->setCurrentIndex(m_settings[i]->findData(values[i]));
      m_defaults[i] = m_settings[i]->currentIndex() < 0 ? -1 : values[i];
    }
    if (driver.GetType() != 0) m_type = driver.GetType();
    m_fileName->setText(ToQString(m_source.GetFileTitle()));
    m_hexShown = driver.IsHexadecimalDisplay();
    m_hexadecimal->setChecked(m_hexShown);
    const FDictionnaryNoCase<SCOMCommand> codes = driver.ReadCodes();
    for (int i = 0; i < codes.GetSize(); ++i) {
      const SCOMCommand& command = codes[i].value;
      QStringList bytes;
      for (int b = 0; b < command.bytes.GetSize(); ++b) bytes << ToQString(ByteText(command.bytes[b], m_hexShown));
      rows.push_back({ToQString(codes[i].key), bytes.join(QLatin1Char(' ')),
                      command.answerLength ? QString::number(command.answerLength) : QString(),
                      command.statusPosition ? QString::number(command.statusPosition) : QString(),
                      command.statusMask ? ToQString(ByteText(command.statusMask, m_hexShown)) : QString()});
    }
    driver.Close(false);
  }
  const PTableau<Chaine> supported = CDevicesConfiguration::GetSupportedCommands(m_type, false);
  for (int i = 0; i < supported.GetSize(); ++i) {
    const QString name = ToQString(supported[i]);
    const bool defined = std::any_of(rows.begin(), rows.end(), [&](const QStringList& row) {
      return row[0].compare(name, Qt::CaseInsensitive) == 0;
    });
    if (!defined) rows.push_back({name, QString(), QString(), QString(), QString()});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
    return std::strcmp(SortKey(FromQString(a[0])).GetString(), SortKey(FromQString(b[0])).GetString()) < 0;
  });
  for (const QStringList& row : rows) m_list->GetModel()->AddRow(row);
  if (!rows.empty()) m_list->resizeColumnToContents(0);
  m_deleted = false;
  m_duplicate->setEnabled(m_mode != kNew);
}

void CDevicePropertiesDlg::LockFileName() {
  m_locked = true;
  UpdateButtons();
}

int CDevicePropertiesDlg::SelectedRow() const {
  const QModelIndexList rows = m_list->selectionModel()->selectedRows();
  return rows.size() == 1 ? rows.front().row() : -1;
}

Chaine CDevicePropertiesDlg::Folder() const {
  return m_mode == kNew ? CCOMDriver::GetDriversFolder() : m_source.GetDirectory();
}

Chaine CDevicePropertiesDlg::NewPath() const {
  const Chaine name = FromQString(m_fileName->text());
  if (name.IsEmpty()) return Chaine();
  Chaine path = Folder();
  path.AppendPath(name + ".ini");
  return path;
}

void CDevicePropertiesDlg::UpdateButtons() {
  const bool filled = !m_description->text().isEmpty() && !m_fileName->text().isEmpty();
  m_ok->setEnabled(filled);
  if (m_locked) {
    m_fileName->setEnabled(false);
    m_delete->setEnabled(false);
  } else {
    m_fileName->setEnabled(true);
    const Chaine name = FromQString(m_fileName->text());
    m_delete->setEnabled(filled && IsValidFileName(name) && !FindFileNoCase(Folder(), name + ".ini").IsEmpty());
  }
  const bool one = SelectedRow() >= 0;
  m_edit->setEnabled(one);
  m_clear->setEnabled(one);
}

void CDevicePropertiesDlg::Message(const Chaine& text, int icon) const {
  EAppServices::ShowTaskMessage(const_cast<CDevicePropertiesDlg*>(this), text, EAppServices::kTaskButtonOk, Chaine(),
                                icon, 0);
}

void CDevicePropertiesDlg::OnFileNameEdited() {
  QString text = m_fileName->text();
  if (text.contains(QLatin1Char('.'))) {
    Message(DeviceText(kTextNoDot), EAppServices::kTaskIconWarning);
    text.remove(QLatin1Char('.'));
    m_fileName->setText(text);
  }
  UpdateButtons();
}

void CDevicePropertiesDlg::OnDuplicate() {
  m_fileName->clear();
  m_description->clear();
  m_fileName->setEnabled(true);
  m_locked = false;
  m_mode = kDuplicate;
  UpdateButtons();
  m_description->setFocus();
}

bool CDevicePropertiesDlg::MayChangeFiles() const {
  if (EWistral::HasRight(kDroitParametragePeripheriques)) return true;
  Message(DeviceText(kTextNoRight), EAppServices::kTaskIconError);
  return false;
}

void CDevicePropertiesDlg::OnDelete() {
  if (!MayChangeFiles()) return;
  const Chaine name = FromQString(m_fileName->text());
  if (m_locked || !IsValidFileName(name)) return;
  const Chaine path = FindFileNoCase(Folder(), name + ".ini");
  if (path.IsEmpty()) return;
  Chaine question;
  question.Format(DeviceText(kTextDelete).GetString(), FromQString(m_description->text()).GetString(),
                  path.GetFileName().GetString());
  if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                    Chaine(), EAppServices::kTaskIconInformation, 0) != EAppServices::kIdYes)
    return;
  ::unlink(ToNativePath(path).c_str());
  m_deleted = true;
  reject();
}

void CDevicePropertiesDlg::OnClear() {
  const int row = SelectedRow();
  if (row < 0) return;
  for (int c = 1; c < 5; ++c) m_list->GetModel()->SetText(row, c, QString());
  m_list->setFocus();
}

void CDevicePropertiesDlg::OnEdit() {
  const int row = SelectedRow();
  if (row < 0) return;
  CCommandsModel* model = m_list->GetModel();
  SCommandTexts command{FromQString(model->Text(row, 0)), FromQString(model->Text(row, 1)),
                        FromQString(model->Text(row, 2)), FromQString(model->Text(row, 3)),
                        FromQString(model->Text(row, 4))};
  CDeviceCommandEditDlg editor(command, m_hexadecimal->isChecked(), this);
  if (editor.exec() == QDialog::Accepted) {
    model->SetText(row, 1, ToQString(command.bytes));
    model->SetText(row, 2, ToQString(command.toRead));
    model->SetText(row, 3, ToQString(command.toTest));
    model->SetText(row, 4, ToQString(command.mask));
  }
  m_list->setFocus();
}

void CDevicePropertiesDlg::OnHexadecimal() {
  const bool hexadecimal = m_hexadecimal->isChecked();
  if (hexadecimal == m_hexShown) return;
  m_hexShown = hexadecimal;
  CCommandsModel* model = m_list->GetModel();
  for (int row = 0; row < model->rowCount(); ++row)
    for (int column : {1, 4})
      model->SetText(row, column, ToQString(ConvertBytes(FromQString(model->Text(row, column)), hexadecimal)));
}

bool CDevicePropertiesDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OnEdit();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CDevicePropertiesDlg::accept() {
  const Chaine name = FromQString(m_fileName->text());
  if (m_description->text().isEmpty() || name.IsEmpty()) return;
  if (!MayChangeFiles()) return;
  if (!IsValidFileName(name)) {
    Message(DeviceText(kTextBadName), EAppServices::kTaskIconWarning);
    return;
  }
  const Chaine newPath = NewPath();
  const bool sameName = m_mode == kExisting && name.CompareNoCase(m_source.GetFileTitle()) == 0 &&
                        m_source.GetExtension().CompareNoCase("ini") == 0;
  if (!sameName && !FindFileNoCase(Folder(), name + ".ini").IsEmpty()) {
    Message(DeviceText(kTextNameTaken), EAppServices::kTaskIconWarning);
    return;
  }
  const bool renamed = m_mode == kExisting && !sameName;
  if (renamed) {
    Chaine question;
    question.Format(DeviceText(kTextRenamed).GetString(), m_source.GetFileName().GetString(),
                    newPath.GetFileName().GetString());
    if (EAppServices::ShowTaskMessage(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
                                      Chaine(), EAppServices::kTaskIconWarning, 0) != EAppServices::kIdYes)
      return;
  }
  // The file of the same name keeps its spelling.
  const Chaine target = sameName ? m_source : newPath;
  if (!Write(target)) {
    Chaine text;
    text.Format(DeviceText(kTextNotWritten).GetString(), target.GetString());
    Message(text, EAppServices::kTaskIconError);
    return;
  }
  if (renamed) ::unlink(ToNativePath(m_source).c_str());
  if (sameName) m_fileName->setText(ToQString(m_source.GetFileTitle()));
  QDialog::accept();
}

bool CDevicePropertiesDlg::Write(const Chaine& path) {
  CCOMDriver driver;
  // What the editor does not show (the waits of a payment terminal, other
  // lines) goes with the driver to its new name or copy.
  if (m_source.IsEmpty() || !driver.Open(m_source, true)) {
    if (!driver.Open(path, true)) return false;
  }
  driver.SetType(m_type);
  driver.SetVersion();
  driver.SetName(FromQString(m_description->text()));
  const bool hexadecimal = m_hexadecimal->isChecked();
  driver.SetHexadecimalDisplay(hexadecimal);
  driver.SetSpeed(m_defaults[0]);
  driver.SetBits(m_defaults[1]);
  driver.SetParity(m_defaults[2]);
  driver.SetBitStop(m_defaults[3]);
  driver.SetHandshaking(m_defaults[4]);
  driver.ClearCodes();
  const CCommandsModel* model = m_list->GetModel();
  for (int row = 0; row < model->rowCount(); ++row) {
    const Chaine value = CodeValue(FromQString(model->Text(row, 1)), FromQString(model->Text(row, 2)),
                                   FromQString(model->Text(row, 3)), FromQString(model->Text(row, 4)), hexadecimal);
    if (!value.IsEmpty()) driver.SetCode(FromQString(model->Text(row, 0)), value);
  }
  // A file that is not the source is new: none may be there by now.
  if (path.CompareNoCase(m_source) != 0 && !FindFileNoCase(path.GetDirectory(), path.GetFileName()).IsEmpty())
    return false;
  const bool saved = driver.SaveAs(path);
  driver.Close(false);
  return saved;
}

bool CDevicePropertiesDlg::IsValidFileName(const Chaine& name) {
  if (name.IsEmpty()) return false;
  for (int i = 0; i < name.GetLength(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '.') return false;
  }
  return true;
}

Chaine CDevicePropertiesDlg::FindFileNoCase(const Chaine& folder, const Chaine& name) {
  if (folder.IsEmpty() || name.IsEmpty()) return Chaine();
  DIR* dir = opendir(ToNativePath(folder).c_str());
  if (!dir) return Chaine();
  Chaine found;
  int seen = 0;
  while (dirent* entry = readdir(dir)) {
    if (++seen > kMaxFolderFiles) break;
    const Chaine entryName = FromNativePath(entry->d_name);
    if (entryName.CompareNoCase(name) == 0) {
      found = folder;
      found.AppendPath(entryName);
      break;
    }
  }
  closedir(dir);
  return found;
}

Chaine CDevicePropertiesDlg::ByteText(long value, bool hexadecimal) {
  if (value == 0) return "00";
  char text[24];
  std::snprintf(text, sizeof text, hexadecimal ? "%02lX" : "%ld", value);
  return text;
}

Chaine CDevicePropertiesDlg::ConvertBytes(const Chaine& text, bool toHexadecimal) {
  return ConvertBytes(text, toHexadecimal, !toHexadecimal);
}

Chaine CDevicePropertiesDlg::ConvertBytes(const Chaine& text, bool toHexadecimal, bool fromHexadecimal) {
  Chaine out;
  for (const std::string& piece : CDevicePropertiesDlgLocal::Pieces(text)) {
    if (!out.IsEmpty()) out += " ";
    const long value = CDevicePropertiesDlgLocal::ReadNumber(piece, fromHexadecimal ? 16 : 10);
    if (toHexadecimal) {
      out += ByteText(value, true);
    } else {
      out += Chaine(std::to_string(value).c_str());
    }
  }
  return out;
}

Chaine CDevicePropertiesDlg::CodeValue(const Chaine& bytes, const Chaine& toRead, const Chaine& toTest,
                                       const Chaine& mask, bool hexadecimal) {
  const Chaine decimalBytes = ConvertBytes(bytes, false, hexadecimal);
  const Chaine decimalMask = ConvertBytes(mask, false, hexadecimal);
  Chaine value = decimalBytes + "#" + toRead + "#" + toTest + "#" + decimalMask;
  Chaine bare = value;
  bare.RemoveChars("# ");
  return bare.IsEmpty() ? Chaine() : value;
}

Chaine CDevicePropertiesDlg::SortKey(const Chaine& name) {
  if (name.GetLength() >= 3 && name.Left(3).CompareNoCase("Fin") == 0) return "Debut" + name.MidFrom(3);
  if (name.Left(3) == "Non") return name.MidFrom(3);
  return name;
}
