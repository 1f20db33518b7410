#include "reports/framework/COptionDeclarationEcoMobilier.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "framework/qt/QtText.h"
#include "framework/stelmo/EFileNameEdit.h"

namespace {

QCheckBox* NewBox(int id, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(ToQString(Chaine(caption)), parent);
  box->setObjectName(QStringLiteral("ctl%1").arg(id));
  return box;
}

}  // namespace

COptionDeclarationEcoMobilier::COptionDeclarationEcoMobilier(QWidget* parent)
    : COptionPeriode(IDD, ToQString(Chaine("Général")), hasFixedSort | hasModel, parent) {
  m_export = new QGroupBox(ToQString(Chaine("Export")), this);
  m_export->setObjectName(QStringLiteral("ctl%1").arg(IDC_EXPORT_GROUP));
  auto* form = new QFormLayout(m_export);
  m_file = new EFileNameEdit(m_export);
  m_file->setObjectName(QStringLiteral("ctl%1").arg(IDC_FILE));
  form->addRow(ToQString(Chaine("Chemin du fichier exporté :")), m_file);
  form->addRow(m_showResult = NewBox(IDC_SHOW_RESULT, "Afficher résultat", m_export));
  form->addRow(m_byArticle = NewBox(IDC_BY_ARTICLE, "Détailler par code article facturé", m_export));
  m_export->hide();
  GetLayout()->addWidget(m_export);
}

void COptionDeclarationEcoMobilier::InitSortKeys() {
  SetUsableKeys(GetDicoTable() ? std::vector<int>{2, 3} : std::vector<int>{});
}
