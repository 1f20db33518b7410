#include "management/letters/CGenererHtmlDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/NativePath.h"
#include "base/Path.h"
#include "base/sTime.h"
#include "data/EAppServices.h"
#include "data/ErBuffer.h"
#include "data/ErFieldLocal.h"
#include "data/merge/RemplEngine.h"
#include "dict/Infos.h"
#include "dict/Societe.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/palvik/PrivateOutputFolder.h"
#include "framework/palvik/ERegKey.h"
#include "framework/qt/QtText.h"
#include "framework/quenti/SpecialZelkPath.h"
#include "management/letters/CLettreVariablesDlg.h"
#include "management/letters/LetterShell.h"
#include "reports/framework/SPrintOption.h"
#include "ui/merge/CPieceMerge.h"

namespace {

constexpr int kHtmlInfos = dict::Infos::kTableId;
constexpr int kHtmlSociete = dict::Societe::kTableId;

bool ReadHtmlTemplate(const Chaine& path, Chaine& text) {
  text.Empty();
  QFile file(ToQString(path));
  if (!file.open(QIODevice::ReadOnly) || file.size() > CGenererHtmlDlg::kMaxTemplate) return false;
  const QByteArray bytes = file.read(CGenererHtmlDlg::kMaxTemplate + 1);
  if (bytes.size() > CGenererHtmlDlg::kMaxTemplate) return false;
  text = Chaine(bytes.constData(), static_cast<int>(bytes.size()));
  return true;
}

Chaine HtmlMerged(const Chaine& text, RemplFieldAccess& access) {
  RemplEngine engine;
  engine.SetFieldAccess(&access);
  engine.ParseHtml(text, RemplEngine::kPattern);
  return engine.Merge();
}

}  // namespace

CGenererHtmlDlg::CGenererHtmlDlg(int tableId, const uint8_t* record, const std::vector<int32_t>* positions,
                                 QWidget* parent)
    : GDialog(IDD, parent), m_tableId(tableId) {
  setWindowTitle(QStringLiteral("Générer une page HTML"));
  if (positions) m_positions = *positions;
  m_table = SPrintOption::GetServices().allocTable(tableId);
  if (record && m_table && m_table->GetRubric())
    m_record.assign(record, record + m_table->GetRubric()->GetRecordSize());
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(QStringLiteral("Choisir un modèle "), this);
  auto* row = new QHBoxLayout(group);
  m_templates = new QComboBox(group);
  m_templates->setObjectName(QStringLiteral("ctl%1").arg(IDC_MODELE));
  m_templates->setMinimumWidth(300);
  m_edit = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QStringLiteral("&Editer"), group);
  m_edit->setObjectName(QStringLiteral("ctl%1").arg(IDC_EDITER));
  row->addWidget(m_templates, 1);
  row->addWidget(m_edit);
  layout->addWidget(group);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  m_ok->setObjectName(QStringLiteral("ctl1"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("ctl2"));
  buttons->button(QDialogButtonBox::Help)->setText(QStringLiteral("Aide"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { OnHelp(); });
  connect(m_edit, &QPushButton::clicked, this, [this] { OnEditer(); });
  layout->addWidget(buttons);
}

CGenererHtmlDlg::~CGenererHtmlDlg() { m_access.RemoveAll(); }

Chaine CGenererHtmlDlg::GetTemplateFolder() const {
  if (!m_table || !m_table->GetRubric()) return Chaine();
  return CombinePath(CombinePath(SpecialZelkPath::Get(0), "HTML"), m_table->GetRubric()->GetDDFName());
}

Chaine CGenererHtmlDlg::GetTemplatePath() const {
  const int index = m_templates->currentIndex();
  if (index < 0 || static_cast<size_t>(index) >= m_files.size()) return Chaine();
  return CombinePath(GetTemplateFolder(), m_files[static_cast<size_t>(index)]);
}

bool CGenererHtmlDlg::OnInitDialog() {
  GDialog::OnInitDialog();
  if (m_table) {
    m_table->AddLinks(false);
    m_access.RegisterTableAndLinks(*m_table);
    if (m_record.empty())
      m_table->GetFirst();
    else
      std::memcpy(m_table->GetBuffer(), m_record.data(), m_record.size());
  }
  FillTemplates();
  m_ok->setEnabled(m_templates->count() > 0);
  WriteVariablesFile();
  RegisterRecords();
  return true;
}

void CGenererHtmlDlg::FillTemplates() {
  m_templates->clear();
  m_files.clear();
  const Chaine folder = GetTemplateFolder();
  if (folder.IsEmpty()) return;
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (std::filesystem::directory_iterator it(ToNativePath(folder), error), end; !error && it != end;
       it.increment(error)) {
    std::error_code kind;
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    std::string extension = it->path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
    if (extension == ".htm" || extension == ".html") found.push_back(it->path());
  }
  std::sort(found.begin(), found.end());
  for (const auto& path : found) {
    Chaine text;
    if (!ReadHtmlTemplate(FromNativePath(path.string()), text)) continue;
    bool listed = false;
    const Chaine file = FromNativePath(path.filename().string());
    const Chaine title = HtmlTemplateTitle(text, FromNativePath(path.stem().string()), listed);
    if (!listed) continue;
    m_templates->addItem(style()->standardIcon(QStyle::SP_FileIcon), ToQString(title));
    m_files.push_back(file);
  }
  if (m_templates->count() > 0) m_templates->setCurrentIndex(0);
}

void CGenererHtmlDlg::WriteVariablesFile() {
  // The variables tool's file, in the user's settings: never beside the
  // program.
  std::vector<Chaine> rubrics;
  if (m_table && m_table->GetRubric()) rubrics.push_back(m_table->GetRubric()->GetDDFName());
  rubrics.push_back("Societe");
  const EAppServices* app = EAppServices::Get();
  const Chaine dictionary = app ? CombinePath(app->GetDossierFolder(), "tralon.dic") : Chaine();
  const Chaine folder = ERegKey::GetSettingsFolder();
  if (folder.IsEmpty()) return;
  std::error_code error;
  std::filesystem::create_directories(ToNativePath(folder), error);
  ZelkVarsText(dictionary, rubrics).SaveToFile(ToNativePath(CombinePath(folder, "ZelkVars.ini")).c_str());
}

void CGenererHtmlDlg::RegisterRecords() {
  if (m_table && !m_record.empty()) std::memcpy(m_table->GetBuffer(), m_record.data(), m_record.size());
  for (auto [id, holder] : {std::pair{kHtmlInfos, &m_infos}, std::pair{kHtmlSociete, &m_societe}}) {
    *holder = SPrintOption::GetServices().allocTable(id);
    EDataTable* table = holder->get();
    if (!table || !table->GetRubric()) continue;
    if (table->GetNextPhysical(-1) < 0) table->InitBuffer();
    const Chaine name = table->GetRubric()->GetDDFName();
    if (id == kHtmlInfos)
      m_access.RegisterTable(name, table->GetRubric(), table->GetBuffer(), {"CCryptPassword", "HashMotDePasse"});
    else
      m_access.RegisterTable(name, table->GetRubric(), table->GetBuffer());
  }
}

void CGenererHtmlDlg::OnEditer() {
  const Chaine path = GetTemplatePath();
  if (path.IsEmpty()) return;
  auto* picker = new CLettreVariablesDlg(m_access, path, this);
  picker->show();
  if (LetterShell::Get().open) LetterShell::Get().open(path);
}

Chaine CGenererHtmlDlg::MergePage(const Chaine& text) {
  const int first = text.Find("-First-");
  const int last = first >= 0 ? text.Find("-End-", first) : -1;
  if (first > 0 && last >= 0 && last + 5 < text.GetLength() && last > first + 7) {
    const Chaine head = text.Left(first);
    const Chaine block = text.Mid(first + 7, last - first - 7);
    const Chaine tail = text.Mid(last + 5, text.GetLength() - last - 5);
    Chaine page = head;
    if (m_positions.empty()) {
      page += HtmlMerged(block, m_access);
    } else {
      for (int32_t position : m_positions) {
        if (!m_table || m_table->RePos(position) < 0) continue;
        page += HtmlMerged(block, m_access);
      }
    }
    page += tail;
    // The head and the tail take the values of the last record.
    return HtmlMerged(page, m_access);
  }
  return HtmlMerged(text, m_access);
}

Chaine CGenererHtmlDlg::Generate() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  struct HtmlCursorBack {
    ~HtmlCursorBack() { QApplication::restoreOverrideCursor(); }
  } cursorBack;
  ErFieldLocal date(4, 4, 0), time(5, 4, 0);
  EDate today;
  today.Today();
  date.GetBuffer()->SetDate(today.GetSDate());
  sTime now;
  now.SetCurrent(1);
  time.GetBuffer()->SetTime(now);
  m_access.RegisterField("Systeme", "Date", date);
  m_access.RegisterField("Systeme", "Heure", time);
  Chaine text;
  const Chaine path = GetTemplatePath();
  // A template that cannot be read gives an empty page.
  if (path.IsEmpty() || !ReadHtmlTemplate(path, text)) text.Empty();
  const Chaine page = MergePage(text);
  const Chaine folder = PrivateOutputFolder::NewRunFolder();
  if (folder.IsEmpty()) return Chaine();
  Chaine name = path.IsEmpty() ? Chaine("page") : Chaine(path.GetFileTitle());
  name.MakeValidFileName(true);
  const Chaine output = folder + "/" + name + ".htm";
  if (!PrivateOutputFolder::WriteNew(output, std::string(page.GetString(), static_cast<size_t>(page.GetLength()))))
    return Chaine();
  if (LetterShell::Get().open) LetterShell::Get().open(output);
  return output;
}

void CGenererHtmlDlg::OnOK() {
  if (m_templates->count() == 0) return;
  Generate();
  QDialog::accept();
}
