#include "reports/documents/CPrintDeclarationEcoMobilier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "data/EAppServices.h"
#include "dict/EcoMobilier.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/stelmo/EFileNameEdit.h"
#include "reports/documents/DeclarationEcoMobilier.h"
#include "reports/documents/DocumentsText.h"
#include "reports/documents/EcoParticipationExport.h"
#include "reports/framework/COptionDeclarationEcoMobilier.h"
#include "reports/framework/COptionRanges.h"
#include "reports/framework/COptionReferenceRanges.h"

namespace {

constexpr const char kCleExport[] = "ExportEcoParticipation";
constexpr const char kCheminVide[] = "Veuillez renseigner un chemin de destination";

ERegKey CleExport() { return ERegKey(Chaine(kCleExport)); }

// A bound of the page copied into a criteria text of `size` bytes.
void CopierBorne(char* target, int size, const Chaine& bound) {
  std::memset(target, 0, static_cast<size_t>(size));
  std::memcpy(target, bound.GetString(), static_cast<size_t>(std::min(bound.GetLength(), size - 1)));
}

// What every command does once the dialog is closed with `command`:
// false when nothing is to run.
bool PreparerDeclaration(SPrintDeclarationEcoMobilier& provider, int command) {
  return PrepareTempOutput(provider, command, provider.GetDocumentTitle());
}

}  // namespace

CPrintDeclarationEcoMobilier::CPrintDeclarationEcoMobilier(SPrintDeclarationEcoMobilier* provider, QWidget* parent)
    : CPrintDlg(dict::EcoMobilier::kTableId, provider, 0, parent), m_provider(provider) {
  provider->m_criteres = SCriteresEcoMobilier{};
  provider->m_criteres.organisme = SPrintDeclarationEcoMobilier::kOrganismeTous;
  m_general = new COptionDeclarationEcoMobilier;
  m_selection = new COptionPrintEcoMobilier;
  AddOptionPage(m_general);
  AddOptionPage(m_selection);
  setWindowTitle(ToQString(provider->GetDocumentTitle()));
}

bool CPrintDeclarationEcoMobilier::OnInitDialog() {
  m_general->SetPeriode(&m_provider->m_criteres.debut, &m_provider->m_criteres.fin, GetReportName());
  CPrintDlg::OnInitDialog();
  // The report shows the detail box alone of the export's group.
  m_general->GetExportGroup()->show();
  ShowFileControls(false);
  m_general->GetByArticleBox()->setChecked(CleExport()["Regrouper"].GetBool(false));
  return true;
}

void CPrintDeclarationEcoMobilier::ShowFileControls(bool shown) {
  EFileNameEdit* file = m_general->GetFileNameEdit();
  file->setVisible(shown);
  m_general->GetShowResultBox()->setVisible(shown);
  for (QLabel* label : m_general->GetExportGroup()->findChildren<QLabel*>())
    if (label->buddy() == file) label->setVisible(shown);
}

bool CPrintDeclarationEcoMobilier::ApplyOptions() {
  if (!CPrintDlg::ApplyOptions()) return false;
  SCriteresEcoMobilier& c = m_provider->m_criteres;
  m_detail = m_general->GetByArticleBox()->isChecked();
  CleExport()["Regrouper"].SetBool(m_detail);
  if (m_selection->IsInitialised()) {
    using R = COptionPrintEcoMobilier;
    CopierBorne(c.codeDe, sizeof c.codeDe, COptionRanges::GetBound(m_selection->GetFrom(R::rangeArticleCode)));
    CopierBorne(c.codeA, sizeof c.codeA, COptionRanges::GetBound(m_selection->GetTo(R::rangeArticleCode)));
    CopierBorne(c.baremeDe, sizeof c.baremeDe, COptionRanges::GetBound(m_selection->GetFrom(R::rangeScale)));
    CopierBorne(c.baremeA, sizeof c.baremeA, COptionRanges::GetBound(m_selection->GetTo(R::rangeScale)));
    c.organisme = static_cast<int16_t>(m_selection->GetOrganisationCombo()->currentIndex());
  }
  m_provider->m_cleTri = GetSortKeyNumber() >= 0 ? GetSortKeyNumber() : SPrintDeclarationEcoMobilier::kCleCode;
  m_provider->m_rangeCodes = m_provider->m_cleTri == SPrintDeclarationEcoMobilier::kCleCode && c.codeA[0] != 0;
  return true;
}

CExportDeclarationEcoParticipation::CExportDeclarationEcoParticipation(SPrintDeclarationEcoMobilier* provider,
                                                                       int organisation, QWidget* parent)
    : CPrintDeclarationEcoMobilier(provider, parent) {
  m_selection->m_fixedOrganisation = organisation;
  // The preview button exports; its menu offers the preview as well.
  m_menu = new QMenu(this);
  m_menu->setObjectName(QStringLiteral("menu%1").arg(kMenuExport));
  for (int id : {int(ID_EXPORT_PREVIEW), int(ID_EXPORT_FILE)}) {
    QAction* action = m_menu->addAction(id == ID_EXPORT_PREVIEW ? QStringLiteral("&Aperçu") : QStringLiteral("&Exporter"));
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] {
      QTimer::singleShot(0, this, [this, id] {
        if (ApplyOptions()) EndWith(id);
      });
    });
  }
  GetPreviewButton()->setMenu(m_menu);
  GetPreviewButton()->setText(ToQString(TexteDocuments(kStringExport)));
}

bool CExportDeclarationEcoParticipation::OnInitDialog() {
  CPrintDeclarationEcoMobilier::OnInitDialog();
  ShowFileControls(true);
  if (QComboBox* model = m_general->GetModelCombo()) model->hide();
  for (QPushButton* button : findChildren<QPushButton*>())
    if (button->objectName() == QStringLiteral("ctl5629") || button->objectName() == QStringLiteral("ctl26630"))
      button->hide();
  ERegKey key = CleExport();
  EFileNameEdit* file = m_general->GetFileNameEdit();
  file->SetFileParams(EFileNameEdit::kModeSave, "csv", TexteDocuments(kStringFilter), key["Path"].Get(Chaine()));
  m_general->GetShowResultBox()->setChecked(key["Resultat"].GetBool(false));
  return true;
}

bool CExportDeclarationEcoParticipation::ApplyOptions() {
  if (!CPrintDeclarationEcoMobilier::ApplyOptions()) return false;
  m_path = m_general->GetFileNameEdit()->GetText();
  m_showResult = m_general->GetShowResultBox()->isChecked();
  ERegKey key = CleExport();
  key["Path"].Set(m_path);
  key["Resultat"].SetBool(m_showResult);
  if (m_path.IsEmpty()) {
    EAppServices::ShowTaskMessage(this, Chaine(kCheminVide), EAppServices::kTaskButtonOk, Chaine(),
                                  EAppServices::kTaskIconWarning, 0);
    return false;
  }
  return true;
}

void RunDeclarationEcoMobilier(QWidget* parent) {
  auto* provider = new SPrintDeclarationEcoMobilier;
  provider->SetDocumentTitle(TexteDocuments(CPrintDeclarationEcoMobilier::kStringTitle));
  int command = 0;
  bool detail = false;
  {
    CPrintDeclarationEcoMobilier dialog(provider, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    detail = dialog.GetDetail();
  }
  if (!PreparerDeclaration(*provider, command)) {
    delete provider;
    return;
  }
  provider->m_chemin = Chaine();
  provider->m_ouvrir = 0;
  provider->m_detail = detail;
  PrintReport(provider->GetDocumentTitle(), &DeclarationEcoMobilierCallback, provider, nullptr, command);
}

void RunExportEcoParticipation(QWidget* parent, int organisation) {
  auto* provider = new SPrintDeclarationEcoMobilier;
  provider->SetDocumentTitle(Chaine(organisation == eco_export::kEcoMobilier ? "Export Eco-Mobilier" : "Export Valdelia"));
  int command = 0;
  bool detail = false, showResult = false;
  Chaine path;
  {
    CExportDeclarationEcoParticipation dialog(provider, organisation, parent);
    dialog.exec();
    command = dialog.GetOutputCommand();
    detail = dialog.GetDetail();
    path = dialog.GetPath();
    showResult = dialog.GetShowResult();
  }
  provider->m_criteres.organisme = static_cast<int16_t>(organisation);
  provider->m_detail = detail;
  if (command == ID_REPORT_PREVIEW || command == CExportDeclarationEcoParticipation::ID_EXPORT_FILE) {
    provider->m_chemin = path;
    provider->m_ouvrir = showResult;
    PlayDeclarationEcoMobilier(nullptr, *provider);
    FinishExportEcoMobilier(*provider, parent);
    delete provider;
    return;
  }
  if (command != CExportDeclarationEcoParticipation::ID_EXPORT_PREVIEW) {
    delete provider;
    return;
  }
  provider->m_chemin = Chaine();
  provider->m_ouvrir = 0;
  PrintReport(provider->GetDocumentTitle(), &DeclarationEcoMobilierCallback, provider, nullptr,
              CExportDeclarationEcoParticipation::ID_EXPORT_PREVIEW);
}
