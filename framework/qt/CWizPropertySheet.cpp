#include "framework/qt/CWizPropertySheet.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

#include "framework/qt/QtText.h"

namespace {

// Texts of the sheet's buttons.
enum : unsigned { kTextBack = 62600, kTextNext = 62601, kTextFinish = 62602, kTextCancel = 62603, kTextHelp = 62604 };
// The buttons' control numbers.
enum { kIdBack = 12323, kIdNext = 12324, kIdFinish = 12325, kIdCancel = 2, kIdHelp = 9 };

QString Text(unsigned id) {
  if (id == 0) return QString();
  Chaine text;
  text.LoadString(id);
  return ToQString(text);
}

bool IsHelpKey(const QKeyEvent* event) { return event->key() == Qt::Key_F1 || event->key() == Qt::Key_Help; }

}  // namespace

// --- Pages -------------------------------------------------------------------

EWizardPage::EWizardPage(unsigned templateId, unsigned captionId, unsigned titleId, unsigned subtitleId)
    : m_templateId(templateId) {
  setObjectName(QString("dlg%1").arg(templateId));
  if (captionId != 0) setProperty("caption", Text(captionId));
  setProperty("headerTitle", Text(titleId));
  setProperty("headerSubtitle", Text(subtitleId));
  setTitle(property("headerTitle").toString());
  setSubTitle(property("headerSubtitle").toString());
}

EWizardPage::~EWizardPage() = default;

CWizPropertySheet* EWizardPage::GetSheet() const { return dynamic_cast<CWizPropertySheet*>(wizard()); }

void EWizardPage::SetExterior(bool exterior) {
  m_exterior = exterior;
  setTitle(exterior ? QString() : property("headerTitle").toString());
  setSubTitle(exterior ? QString() : property("headerSubtitle").toString());
}

bool EWizardPage::UpdateData(bool saveAndValidate) {
  EDataExchange dx;
  dx.dialog = this;
  dx.saveAndValidate = saveAndValidate;
  DoDataExchange(dx);
  return !dx.failed;
}

bool EWizardPage::OnInitDialog() {
  UpdateData(false);
  return true;
}

void EWizardPage::DoDataExchange(EDataExchange&) {}

void EWizardPage::OnSetActive() {
  // By default the buttons follow the page's place in the walk.
  const CWizPropertySheet* sheet = GetSheet();
  if (!sheet) return;
  const auto& pages = sheet->GetPages();
  int buttons = 0;
  if (!pages.empty() && pages.front() != this) buttons |= CWizPropertySheet::kBack;
  buttons |= !pages.empty() && pages.back() == this ? CWizPropertySheet::kFinish : CWizPropertySheet::kNext;
  SetWizardButtons(buttons);
}

int EWizardPage::OnWizardNext() { return 0; }
int EWizardPage::OnWizardBack() { return 0; }
bool EWizardPage::OnWizardFinish() { return true; }

void EWizardPage::OnHelp() {}

void EWizardPage::SetWizardButtons(int buttons) {
  if (CWizPropertySheet* sheet = GetSheet()) sheet->SetWizardButtons(buttons);
}

void EWizardPage::keyPressEvent(QKeyEvent* event) {
  if (IsHelpKey(event)) {
    OnHelp();
    event->accept();
    return;
  }
  QWizardPage::keyPressEvent(event);
}

void EWizardPage::showEvent(QShowEvent* event) {
  if (!m_initialised && !event->spontaneous()) {
    m_initialised = true;
    OnInitDialog();
  }
  QWizardPage::showEvent(event);
}

// --- The sheet -----------------------------------------------------------------

CWizPropertySheet::CWizPropertySheet(unsigned captionId, QWidget* parent) : QWizard(parent) {
  setObjectName("wizardSheet");
  setWindowTitle(Text(captionId));
  setWizardStyle(QWizard::ModernStyle);
  setOptions(QWizard::HaveHelpButton | QWizard::HaveCustomButton1 | QWizard::HaveCustomButton2 |
             QWizard::HaveCustomButton3 | QWizard::NoBackButtonOnStartPage);
  setButtonLayout({QWizard::HelpButton, QWizard::Stretch, QWizard::CustomButton1, QWizard::CustomButton2,
                   QWizard::CustomButton3, QWizard::CancelButton});
  const struct {
    WizardButton which;
    unsigned text;
    int id;
  } buttons[] = {{CustomButton1, kTextBack, kIdBack},   {CustomButton2, kTextNext, kIdNext},
                 {CustomButton3, kTextFinish, kIdFinish}, {CancelButton, kTextCancel, kIdCancel},
                 {HelpButton, kTextHelp, kIdHelp}};
  for (const auto& b : buttons) {
    setButtonText(b.which, Text(b.text));
    button(b.which)->setObjectName(QString("ctl%1").arg(b.id));
  }
  connect(button(CustomButton1), &QAbstractButton::clicked, this, [this] { PressBack(); });
  connect(button(CustomButton2), &QAbstractButton::clicked, this, [this] { PressNext(); });
  connect(button(CustomButton3), &QAbstractButton::clicked, this, [this] { PressFinish(); });
  connect(this, &QWizard::helpRequested, this, [this] {
    if (EWizardPage* page = GetActivePage()) page->OnHelp();
  });
  connect(this, &QWizard::currentIdChanged, this, [this](int id) { OnPageChanged(id); });
}

CWizPropertySheet::~CWizPropertySheet() = default;

void CWizPropertySheet::AddPage(EWizardPage* page) {
  setPage(static_cast<int>(page->GetTemplateId()), page);
  m_pages.push_back(page);
  if (m_pages.size() == 1) setStartId(static_cast<int>(page->GetTemplateId()));
}

void CWizPropertySheet::RemovePage(EWizardPage* page) {
  const int index = page ? IndexOf(page->GetTemplateId()) : -1;
  if (index < 0 || m_pages[static_cast<size_t>(index)] != page) return;
  // The page on show gives way to the one before it.
  if (GetActivePage() == page && visitedIds().size() > 1) back();
  if (GetActivePage() == page) return;
  m_pages.erase(m_pages.begin() + index);
  removePage(static_cast<int>(page->GetTemplateId()));
  page->setParent(nullptr);
}

EWizardPage* CWizPropertySheet::GetPage(unsigned templateId) const {
  const int index = IndexOf(templateId);
  return index < 0 ? nullptr : m_pages[static_cast<size_t>(index)];
}

EWizardPage* CWizPropertySheet::GetActivePage() const { return GetPage(static_cast<unsigned>(currentId())); }

int CWizPropertySheet::IndexOf(unsigned id) const {
  for (size_t i = 0; i < m_pages.size(); ++i)
    if (m_pages[i]->GetTemplateId() == id) return static_cast<int>(i);
  return -1;
}

void CWizPropertySheet::SetWizardButtons(int buttons) {
  m_buttons = buttons;
  ApplyButtons();
}

void CWizPropertySheet::SetFinishText(const Chaine& text) { setButtonText(CustomButton3, ToQString(text)); }

void CWizPropertySheet::ApplyButtons() {
  // Finish takes the place of Next.
  const bool finish = (m_buttons & (kFinish | kDisabledFinish)) != 0;
  auto* back = button(CustomButton1);
  auto* next = button(CustomButton2);
  auto* end = button(CustomButton3);
  back->setEnabled((m_buttons & kBack) != 0);
  next->setVisible(!finish);
  next->setEnabled(!finish && (m_buttons & kNext) != 0);
  end->setVisible(finish);
  end->setEnabled((m_buttons & kFinish) != 0);
  if (auto* push = qobject_cast<QPushButton*>(finish ? end : next)) push->setDefault(true);
}

void CWizPropertySheet::OnPageChanged(int id) {
  EWizardPage* page = GetPage(static_cast<unsigned>(id));
  if (!page) return;
  if (!page->m_initialised) {
    page->m_initialised = true;
    page->OnInitDialog();
  }
  page->OnSetActive();
}

int CWizPropertySheet::nextId() const {
  if (m_target >= 0) return m_target;
  const int index = IndexOf(static_cast<unsigned>(currentId()));
  if (index < 0 || index + 1 >= static_cast<int>(m_pages.size())) return -1;
  return static_cast<int>(m_pages[static_cast<size_t>(index) + 1]->GetTemplateId());
}

bool CWizPropertySheet::GoTo(unsigned id) {
  if (IndexOf(id) < 0) return false;
  const QList<int> walked = visitedIds();
  if (walked.contains(static_cast<int>(id))) {
    while (currentId() != static_cast<int>(id) && visitedIds().size() > 1) back();
    return currentId() == static_cast<int>(id);
  }
  m_target = static_cast<int>(id);
  next();
  m_target = -1;
  return currentId() == static_cast<int>(id);
}

bool CWizPropertySheet::PressBack() {
  EWizardPage* page = GetActivePage();
  if (!page || (m_buttons & kBack) == 0) return false;
  const int target = page->OnWizardBack();
  if (target < 0) return false;
  if (target == 0) {
    if (visitedIds().size() < 2) return false;
    back();
    return true;
  }
  return GoTo(static_cast<unsigned>(target));
}

bool CWizPropertySheet::PressNext() {
  EWizardPage* page = GetActivePage();
  if (!page || (m_buttons & kNext) == 0 || (m_buttons & (kFinish | kDisabledFinish)) != 0) return false;
  const int target = page->OnWizardNext();
  if (target < 0) return false;
  if (target == 0) {
    const int following = nextId();
    return following >= 0 && GoTo(static_cast<unsigned>(following));
  }
  return GoTo(static_cast<unsigned>(target));
}

bool CWizPropertySheet::PressFinish() {
  EWizardPage* page = GetActivePage();
  if (!page || (m_buttons & kFinish) == 0 || !page->OnWizardFinish()) return false;
  m_finished = true;
  accept();
  return true;
}

int CWizPropertySheet::exec() {
  m_finished = false;
  return QWizard::exec();
}

void CWizPropertySheet::keyPressEvent(QKeyEvent* event) {
  if (IsHelpKey(event)) {
    if (EWizardPage* page = GetActivePage()) page->OnHelp();
    event->accept();
    return;
  }
  // Return presses the button on show, Next or Finish.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (m_buttons & kFinish)
      PressFinish();
    else
      PressNext();
    event->accept();
    return;
  }
  QWizard::keyPressEvent(event);
}
