#include "editor/ui/CParamsDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "device/CDevicePlan.h"
#include "editor/CPlemoraApp.h"
#include "editor/PlemoraResources.h"
#include "editor/ui/CCountryCombo.h"
#include "editor/ui/EditorDialogParts.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "framework/stelmo/EFolderNameEdit.h"

namespace {

enum : unsigned {
  kPromptFolder = 44003,
  kDicoFilter = 4004,
  kCaption = 44010,
  kDicoLabel = 44011,
  kCountryLabel = 44012,
  kSystemLabel = 44013,
  kUserLabel = 44014,
  kNeedsLine = 44015,
  kWarningLine = 44016,
  kSettingsGroup = 44017,
  kTemplatesGroup = 44018,
};

QString ParamsText(unsigned id) { return ToQString(PlemoraText(id)); }

// The value names of the folders confirmed with a dictionary of that
// file title.
Chaine RememberedName(const char* format, const Chaine& title) {
  Chaine name;
  name.Format(format, title.GetString());
  return name;
}

}  // namespace

CParamsDlg::CParamsDlg(QWidget* parent) : QDialog(parent) { Setup(); }

CParamsDlg::~CParamsDlg() = default;

void CParamsDlg::Setup() {
  setObjectName(QStringLiteral("dlg%1").arg(IDD));
  setWindowTitle(ParamsText(kCaption));
  auto* layout = new QVBoxLayout(this);

  auto* top = new QHBoxLayout;
  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("icon128"));
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(side, side));
  icon->setAlignment(Qt::AlignTop);
  top->addWidget(icon);
  auto* lines = new QVBoxLayout;
  for (unsigned id : {kNeedsLine, kWarningLine}) {
    auto* line = new QLabel(ParamsText(id), this);
    line->setWordWrap(true);
    lines->addWidget(line);
  }
  top->addLayout(lines, 1);
  layout->addLayout(top);

  auto* settings = new QGroupBox(ParamsText(kSettingsGroup), this);
  auto* settingsForm = new QFormLayout(settings);
  m_dico = new EFileNameEdit(settings);
  m_dico->setObjectName(QStringLiteral("ctl%1").arg(IDC_DICO));
  m_countries = new CCountryCombo(settings);
  m_countries->setObjectName(QStringLiteral("ctl%1").arg(IDC_COUNTRY));
  settingsForm->addRow(ParamsText(kDicoLabel), m_dico);
  settingsForm->addRow(ParamsText(kCountryLabel), m_countries);
  layout->addWidget(settings);

  auto* templates = new QGroupBox(ParamsText(kTemplatesGroup), this);
  auto* templatesForm = new QFormLayout(templates);
  m_system = new EFolderNameEdit(templates);
  m_system->setObjectName(QStringLiteral("ctl%1").arg(IDC_SYSTEM));
  m_user = new EFolderNameEdit(templates);
  m_user->setObjectName(QStringLiteral("ctl%1").arg(IDC_USER));
  templatesForm->addRow(ParamsText(kSystemLabel), m_system);
  templatesForm->addRow(ParamsText(kUserLabel), m_user);
  layout->addWidget(templates);
  layout->addStretch(1);

  auto* buttons = new QDialogButtonBox(this);
  m_ok = buttons->addButton(ParamsText(kEditorOkText), QDialogButtonBox::AcceptRole);
  m_ok->setObjectName(QStringLiteral("ctl1"));
  QPushButton* cancel = buttons->addButton(ParamsText(kEditorCancelText), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("ctl2"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CParamsDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CParamsDlg::reject);

  connect(m_dico, &EButtonEdit::changed, this, [this] { OnDicoChanged(); });
  connect(m_system, &EButtonEdit::changed, this, [this] { UpdateOkButton(); });
  connect(m_user, &EButtonEdit::changed, this, [this] { UpdateOkButton(); });
  setMinimumWidth(520);
}

void CParamsDlg::showEvent(QShowEvent* event) {
  if (!m_initialised) {
    m_initialised = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void CParamsDlg::OnInitDialog() {
  // The members go into the controls as they are: what a dictionary
  // remembers is offered when the user chooses one.
  for (EButtonEdit* edit : {static_cast<EButtonEdit*>(m_dico), static_cast<EButtonEdit*>(m_system),
                            static_cast<EButtonEdit*>(m_user)})
    edit->blockSignals(true);
  m_dico->SetFileParams(EFileNameEdit::kModeOpen, "dic", PlemoraText(kDicoFilter), m_dicoPath);
  m_system->SetFolderParams(PlemoraText(kPromptFolder), CDevicePlan::kFileName, Chaine());
  m_system->SetText(m_systemFolder);
  m_system->SetRequired(true);
  m_user->SetFolderParams(PlemoraText(kPromptFolder), Chaine(), Chaine());
  m_user->SetText(m_userFolder);
  for (EButtonEdit* edit : {static_cast<EButtonEdit*>(m_dico), static_cast<EButtonEdit*>(m_system),
                            static_cast<EButtonEdit*>(m_user)})
    edit->blockSignals(false);
  m_countries->Fill();
  m_countries->SelectCountry(m_country);
  UpdateOkButton();
}

void CParamsDlg::SaveControls() {
  m_dicoPath = m_dico->GetText();
  m_systemFolder = m_system->GetText();
  m_userFolder = m_user->GetText();
}

void CParamsDlg::UpdateOkButton() {
  SaveControls();
  const bool usable = !m_dicoPath.IsEmpty() && !m_systemFolder.IsEmpty() && m_dicoPath.FileExists() &&
                      m_systemFolder.IsDirectory() && CDevicePlan::GetPlanPath(m_systemFolder).FileExists();
  m_ok->setEnabled(usable);
}

void CParamsDlg::OnDicoChanged() {
  SaveControls();
  const Chaine title = m_dicoPath.GetFileTitle();
  const ERegKey section(kSection);
  const Chaine system = section[RememberedName("SysMod(%s)", title)].Get(Chaine());
  if (!system.IsEmpty()) m_system->SetText(system);
  const Chaine user = section[RememberedName("UsrMod(%s)", title)].Get(Chaine());
  if (!user.IsEmpty()) m_user->SetText(user);
  UpdateOkButton();
}

void CParamsDlg::accept() {
  if (!m_ok->isEnabled()) return;
  SaveControls();
  m_country = m_countries->GetCountry(true);
  const Chaine title = m_dicoPath.GetFileTitle();
  const ERegKey section(kSection);
  section[RememberedName("SysMod(%s)", title)].Set(m_systemFolder);
  section[RememberedName("UsrMod(%s)", title)].Set(m_userFolder);
  QDialog::accept();
}

void CParamsDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 || event->key() == Qt::Key_Help) {
    if (CPlemoraApp* app = CPlemoraApp::Get()) app->WinHelp(kHelpId, CPlemoraApp::kHelpContext);
    return;
  }
  QDialog::keyPressEvent(event);
}
