#include "reports/framework/CExportPropSheet.h"

#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "reports/framework/COptionContact.h"

CExportPropSheet::CExportPropSheet(uint32_t dicoId, QWidget* parent) : QDialog(parent), m_dicoId(dicoId) {
  setObjectName(QStringLiteral("CExportPropSheet"));
  auto* layout = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  layout->addWidget(m_tabs, 1);
  if (dicoId == kContacts) {
    m_contact = new COptionContact(m_tabs);
    m_tabs->addTab(m_contact, m_contact->windowTitle());
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

CExportPropSheet::~CExportPropSheet() = default;

CPrintDefaultPage* CExportPropSheet::GetPage() const { return m_contact; }

void CExportPropSheet::OnInitDialog() {
  if (m_initialised) return;
  m_initialised = true;
  if (m_dicoId == kContacts) {
    Chaine caption;
    caption.LoadString(IDS_CONTACTS);
    setWindowTitle(ToQString(caption));
  }
  if (CPrintDefaultPage* page = GetPage()) page->OnInitDialog();
}

int CExportPropSheet::DoModal() {
  OnInitDialog();
  return exec();
}

void CExportPropSheet::OnOK() {
  if (CPrintDefaultPage* page = GetPage()) page->OnApplyPrintOptions();
  accept();
}
