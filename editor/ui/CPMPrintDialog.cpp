#include "editor/ui/CPMPrintDialog.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "editor/PlemoraResources.h"
#include "framework/qt/QtText.h"

namespace {
// "Impression", "Eléments à imprimer", "Modèle", "Aperçu".
enum : unsigned { kPrintCaption = 44080, kPrintElements = 44081, kPrintTemplateText = 44082, kPrintPreviewText = 4001 };
}  // namespace

CPMPrintDialog::CPMPrintDialog(QPrinter* printer, QWidget* parent) : QPrintDialog(printer, parent) {
  setObjectName(QStringLiteral("dlg%1").arg(int(IDD)));
  setWindowTitle(ToQString(PlemoraText(kPrintCaption)));
  setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
             QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
  setMinMax(1, 65535);
  auto* elements = new QGroupBox(ToQString(PlemoraText(kPrintElements)));
  elements->setObjectName(QStringLiteral("elements"));
  auto* layout = new QVBoxLayout(elements);
  m_template = new QRadioButton(ToQString(PlemoraText(kPrintTemplateText)), elements);
  m_template->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_MODELE)));
  m_preview = new QRadioButton(ToQString(PlemoraText(kPrintPreviewText)), elements);
  m_preview->setObjectName(QStringLiteral("ctl%1").arg(int(IDC_APERCU)));
  layout->addWidget(m_template);
  layout->addWidget(m_preview);
  layout->addStretch();
  m_template->setChecked(true);
  setOptionTabs({elements});
}

void CPMPrintDialog::accept() {
  m_element = m_preview->isChecked() ? kPreview : kTemplate;
  QPrintDialog::accept();
}
