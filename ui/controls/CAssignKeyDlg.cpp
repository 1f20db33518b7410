#include "ui/controls/CAssignKeyDlg.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "business/company/CRaccourcis.h"
#include "data/EAppServices.h"
#include "framework/qt/QtText.h"
#include "ui/VirtualKey.h"

namespace {

Chaine Text(unsigned id) { return Chaine(id, FindResourceModule("ui_controls")); }

// The key value as the control keeps it: the extended flag exactly for the
// keys that carry it.
int32_t WithExtendedFlag(int32_t value) {
  int flags = VirtualKey::Modifiers(value) & ~VirtualKey::kExtended;
  if (VirtualKey::IsExtended(VirtualKey::Code(value))) flags |= VirtualKey::kExtended;
  return VirtualKey::Code(value) | (flags << 8);
}

}  // namespace

CHotKeyCtrl::CHotKeyCtrl(int id, QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("ctl%1").arg(id));
  setReadOnly(true);
}

void CHotKeyCtrl::SetHotKey(int32_t value) {
  m_value = value;
  setText(ToQString(CRaccourcis::GetNomCle(value)));
  emit HotKeyChanged();
}

void CHotKeyCtrl::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta) return;
  int32_t value = VirtualKey::FromQt(key, event->modifiers());
  if (!value) return;
  const int code = VirtualKey::Code(value);
  const int modifiers = VirtualKey::Modifiers(value) & (VirtualKey::kShift | VirtualKey::kCtrl | VirtualKey::kAlt);
  if (code == VirtualKey::kPause || code == VirtualKey::kNumLock || code == VirtualKey::kScrollLock) {
    value = 0;
  } else if (modifiers == 0 && (!m_anyCombination || (code >= VirtualKey::kNumpad0 && code <= VirtualKey::kNumpad9))) {
    // A key alone becomes Ctrl + that key (a keypad digit whatever the kind).
    value |= VirtualKey::kCtrl << 8;
  }
  SetHotKey(value);
  event->accept();
}

CAssignKeyDlg::CAssignKeyDlg(int kind, const Chaine& text, QWidget* parent)
    : GDialog(IDD, parent), m_kind(kind), m_text(text), m_control(new CHotKeyCtrl(ctlHotKey, this)),
      m_current(new QLabel(QStringLiteral("Affectation courante"), this)), m_assigned(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Créer un raccourci"));
  m_current->setObjectName(QStringLiteral("ctl%1").arg(int(ctlCurrent)));
  m_assigned->setObjectName(QStringLiteral("ctl%1").arg(int(ctlAssigned)));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_control);
  layout->addWidget(m_current);
  layout->addWidget(m_assigned);
  layout->addWidget(buttons);
  m_current->hide();
  m_assigned->hide();
  m_ok->setEnabled(false);
  connect(m_control, &CHotKeyCtrl::HotKeyChanged, this, [this] { OnChange(); });
}

bool CAssignKeyDlg::OnInitDialog() {
  m_control->SetAnyCombination(m_kind >= 29 && m_kind <= 32);
  return GDialog::OnInitDialog();
}

void CAssignKeyDlg::DoDataExchange(EDataExchange& dx) {
  if (dx.saveAndValidate)
    m_hotKey = m_control->GetHotKey();
  else
    m_control->SetHotKey(m_hotKey ? WithExtendedFlag(m_hotKey) : 0);
}

void CAssignKeyDlg::OnChange() {
  const int32_t value = m_control->GetHotKey();
  const bool any = value != 0;
  m_current->setVisible(any);
  m_assigned->setVisible(any);
  m_ok->setEnabled(any);
  if (!any) return;
  CRaccourcis shortcuts;
  Chaine text = Text(IDS_NOT_ASSIGNED);
  if (shortcuts.GetEqual(0, &value, sizeof value) >= 0)
    text = Chaine(static_cast<const char*>(shortcuts.GetBuffer()) + CRaccourcis::kLibelle, CRaccourcis::kTailleLibelle, true);
  m_assigned->setText(ToQString(text));
}

void CAssignKeyDlg::OnOK() {
  const int32_t value = m_control->GetHotKey();
  const int code = VirtualKey::Code(value);
  const bool modified = (VirtualKey::Modifiers(value) & (VirtualKey::kShift | VirtualKey::kCtrl | VirtualKey::kAlt)) != 0;
  const auto refuse = [this](unsigned id, int icon) {
    EAppServices::ShowTaskMessage(this, Text(id), EAppServices::kTaskButtonOk, Chaine(), icon, 0);
    m_control->setFocus();
  };
  if (code == VirtualKey::kF1 || ((code == VirtualKey::kF4 || code == VirtualKey::kF6) && modified)) {
    refuse(IDS_RESERVED, EAppServices::kTaskIconInformation);
    return;
  }
  if (value != 0) {
    CRaccourcis shortcuts;
    if (shortcuts.GetEqual(0, &value, sizeof value) >= 0) {
      const auto* record = static_cast<const char*>(shortcuts.GetBuffer());
      const int kind = static_cast<uint8_t>(record[CRaccourcis::kType]);
      const Chaine code17(record + CRaccourcis::kCodeArt, CRaccourcis::kTailleCodeArt, true);
      if ((m_kind != 0 && kind != m_kind) || (m_kind == 0 && std::strcmp(code17.GetString(), m_text.GetString()) != 0)) {
        refuse(IDS_ALREADY_USED, EAppServices::kTaskIconError);
        return;
      }
    }
  }
  GDialog::OnOK();
}

CCloseDocDlg::CCloseDocDlg(QWidget* parent, const QString& appTitle) : QDialog(parent) {
  setObjectName(QStringLiteral("dlg%1").arg(int(IDD)));
  setWindowTitle(appTitle);
  setAttribute(Qt::WA_ShowWithoutActivating);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Fermeture du dossier en cours..."), this));
}

CChargerModeles::CChargerModeles() : CProgressDlg(IDD, false) {
  setObjectName(QStringLiteral("dlg%1").arg(int(IDD)));
  setAttribute(Qt::WA_ShowWithoutActivating);
}

void CChargerModeles::BuildTemplate() {
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QStringLiteral("Chargement des modèles en cours..."), this);
  text->setObjectName(QStringLiteral("ctl%1").arg(int(ctlText)));
  layout->addWidget(text);
}
