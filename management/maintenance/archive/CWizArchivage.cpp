#include "management/maintenance/archive/CWizArchivage.h"

#include <sys/stat.h>

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <filesystem>
#include <string>

#include "base/AppIdentity.h"
#include "base/NativePath.h"
#include "base/Path.h"
#include "base/StringText.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "reports/dashboard/DashboardFolders.h"

namespace {

enum : unsigned {
  kArchTitreFichier = 6578,     // "Nom du fichier d'archivage"
  kArchSousTitreFichier = 6579, // "Choisissez le nom complet du fichier ..."
  kArchFiltreZip = 6580,        // "Documents Zip (*.zip)"
  kArchIndiquez = 6583,         // "Indiquez le nom du fichier d'archivage."
  kArchTable = 6584,            // "Table :"
  kArchParcourir = 64783,       // "&Parcourir..."
  kArchAccueil1 = 64780, kArchAccueil2 = 64781, kArchAccueil3 = 64782,
};

QString ArchText(unsigned id) { return ToQString(Texte(id)); }

QLabel* ArchWrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

}  // namespace

// --- the sheet ----------------------------------------------------------------------------

CWizArchivage::CWizArchivage(bool uneTable, QWidget* parent)
    : CWizPropertySheet(uneTable ? IDS_CAPTION_TABLE : IDS_CAPTION_ARCHIVE, parent),
      m_bL215(uneTable),
      m_date(QDate::currentDate()) {
  setObjectName(QStringLiteral("CWizArchivage"));
  // In the one-table mode the file page comes first: no welcome page.
  m_accueil = uneTable ? nullptr : new CWizArchivage1(*this);
  m_fichier = new CWizArchivage3(*this);
  if (m_accueil) AddPage(m_accueil);
  AddPage(m_fichier);
}

Chaine CWizArchivage::DefaultArchivePath(const Chaine& folder, const Chaine& base, const Chaine& shortName,
                                         const Chaine& company, const QDate& date) {
  Chaine name = base;
  name.MakeValidFileName(true);
  Chaine entreprise = company;
  entreprise.TrimLeftChars(" \t");
  entreprise.TrimRightChars(" \t");
  Chaine file = name + "-" + shortName + "-" + entreprise + "-" + FromQString(date.toString(QStringLiteral("yyyyMMdd")));
  // The company's name is the user's: it may hold what no file name takes.
  file.MakeValidFileName(true);
  const Chaine first = CombinePath(folder, file + ".zip");
  Chaine path = first;
  for (int n = 1; path.PathExists(); ++n) {
    Chaine counted;
    counted.Format("%s(%d).zip", file.GetString(), n);
    path = CombinePath(folder, counted);
  }
  return path;
}

Chaine CWizArchivage::TypedArchivePath(const Chaine& typed, const Chaine& folder,
                                       const std::function<Chaine(const Chaine&)>& makeDefault) {
  Chaine trimmed = typed;
  trimmed.TrimLeftChars(" \t");
  trimmed.TrimRightChars(" \t");
  if (trimmed.IsEmpty()) return Chaine();
  std::filesystem::path path(ToNativePath(trimmed));
  if (path.is_relative()) path = std::filesystem::path(ToNativePath(folder)) / path;
  const std::string name = path.filename().string();
  if (name == "." || name == "..") return Chaine();
  if (std::filesystem::is_directory(path)) return makeDefault(FromNativePath(path.string()));
  if (name.empty()) return Chaine();
  // Only the name's own extension goes, never a part of a folder's name.
  std::string stem = name;
  if (const size_t dot = stem.rfind('.'); dot != std::string::npos && dot > 0) stem.resize(dot);
  if (stem.empty() || stem == "." || stem == "..") return Chaine();
  const std::filesystem::path parent = path.parent_path();
  const std::filesystem::path without = parent / stem;
  if (std::filesystem::is_directory(without)) return makeDefault(FromNativePath(without.string()));
  const Chaine result = FromNativePath((parent / (stem + ".zip")).string());
  if (!result.IsValidFileName() || !std::filesystem::is_directory(parent)) return Chaine();
  return result;
}

Chaine CWizArchivage::ArchiveFolder() { return PrivateSpecialFolder(SpecialZelkPath::kArchives); }

Chaine CWizArchivage::PrivateSpecialFolder(int id) {
  Chaine folder = SpecialZelkPath::Get(id);
  if (folder.IsEmpty()) return folder;
  std::error_code error;
  const std::filesystem::path path(ToNativePath(folder));
  if (!std::filesystem::is_directory(path)) {
    std::filesystem::create_directories(path, error);
    // A folder made here is its owner's alone.
    if (!error) ::chmod(path.c_str(), 0700);
  }
  return std::filesystem::is_directory(path) ? folder : Chaine();
}

// --- the welcome page ---------------------------------------------------------------------

CWizArchivage1::CWizArchivage1(CWizArchivage&) : CWizPropertyPage(IDD, CWizArchivage::IDS_CAPTION_ARCHIVE) {
  setObjectName(QStringLiteral("CWizArchivage1"));
  SetExterior(true);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(ArchText(CWizArchivage::IDS_CAPTION_ARCHIVE), this);
  QFont font = title->font();
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.3);
  title->setFont(font);
  layout->addWidget(title);
  layout->addSpacing(12);
  layout->addWidget(ArchWrappedLabel(ArchText(kArchAccueil1), this));
  layout->addWidget(ArchWrappedLabel(ArchText(kArchAccueil2), this));
  layout->addSpacing(8);
  layout->addWidget(ArchWrappedLabel(ArchText(kArchAccueil3), this));
  layout->addStretch();
}

void CWizArchivage1::OnSetActive() { SetWizardButtons(CWizPropertySheet::kNext); }

// --- the file page ------------------------------------------------------------------------

CWizArchivage3::CWizArchivage3(CWizArchivage& sheet)
    : CWizPropertyPage(IDD, 0, kArchTitreFichier, kArchSousTitreFichier), m_sheet(sheet) {
  setObjectName(QStringLiteral("CWizArchivage3"));
  auto* layout = new QGridLayout(this);
  m_libelleTable = new QLabel(ArchText(kArchTable), this);
  m_libelleTable->setObjectName(QStringLiteral("ctl%1").arg(IDC_LIBELLE_TABLE));
  m_table = new QComboBox(this);
  m_table->setObjectName(QStringLiteral("ctl%1").arg(IDC_TABLE));
  m_table->setMinimumContentsLength(30);
  m_libelleTable->setBuddy(m_table);
  layout->addWidget(m_libelleTable, 0, 0);
  layout->addWidget(m_table, 0, 1, 1, 2);
  auto* indiquez = new QLabel(ArchText(kArchIndiquez), this);
  layout->addWidget(indiquez, 1, 0, 1, 3);
  m_fichier = new QLineEdit(this);
  m_fichier->setObjectName(QStringLiteral("ctl%1").arg(IDC_FICHIER));
  m_fichier->setMaxLength(260);
  indiquez->setBuddy(m_fichier);
  auto* parcourir = new QPushButton(ArchText(kArchParcourir), this);
  parcourir->setObjectName(QStringLiteral("ctl%1").arg(IDC_PARCOURIR));
  layout->addWidget(m_fichier, 2, 0, 1, 2);
  layout->addWidget(parcourir, 2, 2);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(3, 1);
  connect(m_table, QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelchangeTable(); });
  connect(m_fichier, &QLineEdit::editingFinished, this, [this] {
    if (m_fichier->isModified()) OnFichierChange();
  });
  connect(m_fichier, &QLineEdit::textEdited, this, [this] { MajBoutons(); });
  connect(parcourir, &QPushButton::clicked, this, [this] { OnParcourir(); });
}

bool CWizArchivage3::OnInitDialog() {
  if (m_sheet.m_bL215) {
    ESchema* schema = ESchema::GetCurrent();
    DDicoHandler* handler = schema ? schema->GetDico() : nullptr;
    if (DDico* dico = handler ? handler->GetDico() : nullptr) {
      handler->Lock(1);
      for (int i = 0; i < dico->GetNbRubrics(); ++i)
        if (DRubricTable* rubric = dico->GetRubric(i); rubric && !(rubric->GetFlags() & kExportTableNotOffered))
          m_table->addItem(ToQString(rubric->GetHeader()), QVariant::fromValue(rubric->GetAccelerator()));
      handler->UnLock(1);
    }
    if (m_table->count() > 0) m_table->setCurrentIndex(0);
  } else {
    m_libelleTable->hide();
    m_table->hide();
  }
  OnSelchangeTable();
  return CWizPropertyPage::OnInitDialog();
}

Chaine CWizArchivage3::BuildArchiveName(const Chaine& folder) const {
  const Chaine base = m_sheet.m_bL215 ? FromQString(m_table->currentText()) : Chaine("Archive");
  return CWizArchivage::DefaultArchivePath(folder, base, GetAppShortName(), dashboard::OpenDossierCompanyName(), m_sheet.m_date);
}

void CWizArchivage3::OnSelchangeTable() {
  const Chaine folder = CWizArchivage::ArchiveFolder();
  m_sheet.m_strFichier = folder.IsEmpty() ? folder : BuildArchiveName(folder);
  m_fichier->setText(ToQString(m_sheet.m_strFichier));
  m_fichier->setModified(false);
  if (m_table->currentIndex() >= 0) m_sheet.m_nTable = m_table->currentData().toUInt();
  MajBoutons();
}

void CWizArchivage3::OnFichierChange() {
  m_sheet.m_strFichier = CWizArchivage::TypedArchivePath(FromQString(m_fichier->text()), CWizArchivage::ArchiveFolder(),
                                                         [this](const Chaine& f) { return BuildArchiveName(f); });
  m_fichier->setText(ToQString(m_sheet.m_strFichier));
  m_fichier->setModified(false);
  MajBoutons();
}

void CWizArchivage3::OnParcourir() {
  const QString path = QFileDialog::getSaveFileName(this, windowTitle(), ToQString(m_sheet.m_strFichier),
                                                    ArchText(kArchFiltreZip));
  if (path.isEmpty()) return;
  m_fichier->setText(path);
  m_fichier->setModified(true);
  OnFichierChange();
}

void CWizArchivage3::MajBoutons() {
  // While the name is being typed, Finish follows what it would give.
  const Chaine apercu = m_fichier->isModified()
                            ? CWizArchivage::TypedArchivePath(FromQString(m_fichier->text()),
                                                              CWizArchivage::ArchiveFolder(),
                                                              [](const Chaine& f) { return f; })
                            : m_sheet.m_strFichier;
  const int back = m_sheet.m_bL215 ? 0 : CWizPropertySheet::kBack;
  SetWizardButtons(back | (apercu.IsEmpty() ? CWizPropertySheet::kDisabledFinish : CWizPropertySheet::kFinish));
}

void CWizArchivage3::OnSetActive() { MajBoutons(); }

bool CWizArchivage3::OnWizardFinish() {
  if (m_fichier->isModified()) OnFichierChange();
  return !m_sheet.m_strFichier.IsEmpty();
}

// --- the progress dialog ------------------------------------------------------------------

CArchivageDlg::CArchivageDlg(CWizArchivage& sheet) : CProgressDlg(IDD, true), m_sheet(sheet) {
  setObjectName(QStringLiteral("CArchivageDlg"));
  setWindowTitle(ArchText(IDS_CAPTION));
}

void CArchivageDlg::BuildTemplate() {
  setFixedSize(DialogPx(225), DialogPx(62));
  AddStyleIcon(ctlIcon, 10, 10, QStyle::SP_DriveHDIcon);
  AddProgressBar(45, 16, 170, 9);
  auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
  cancel->setObjectName(QStringLiteral("ctl2"));
  cancel->setGeometry(DialogPx(88), DialogPx(40), DialogPx(50), DialogPx(14));
  connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

bool CArchivageDlg::RunExport() {
  SetRange(0, 100);
  SetPos(0);
  ESchema* schema = ESchema::GetCurrent();
  DDicoHandler* handler = schema ? schema->GetDico() : nullptr;
  CExportDBHandler handler_(this);
  handler_.SetSource(handler ? handler->GetDico() : nullptr, m_sheet.m_nTable, Chaine());
  handler_.SetDestination(m_sheet.m_strFichier);
  const bool ok = handler_.Run(false);
  m_error = handler_.GetError();
  m_cancelled = handler_.WasCancelled();
  return ok;
}

bool CExportDBHandler::SetPercentage(int percent) {
  if (!m_progress) return true;
  m_progress->SetPos(percent);
  return !m_progress->IsCancelled();
}
