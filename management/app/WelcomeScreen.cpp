#include "management/app/WelcomeScreen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "base/NativePath.h"
#include "base/Path.h"
#include "framework/mosgarn/EFolder.h"
#include "framework/qt/QtText.h"

namespace {

enum { kBienvenue = 65173, kDossiers = 65174, kOuvrir = 65175, kParcourir = 65176, kNouveauWelcomeScreen = 65177,
       kRestaurer = 65178 };

bool IsDossierFile(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  const std::string name = entry.path().filename().string();
  const std::string extension = EFolder::kIniExtension;
  return entry.is_regular_file(error) && name.size() > extension.size() &&
         Chaine(name.substr(name.size() - extension.size()).c_str()).EqualsNoCase(extension.c_str());
}

}  // namespace

WelcomeScreen::WelcomeScreen(std::function<void(const Chaine& path)> open, std::function<void(int command)> command,
                             QWidget* parent)
    : QWidget(parent), m_open(std::move(open)) {
  setObjectName(u"welcome"_qs);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QTexte(kBienvenue));
  QFont font = title->font();
  font.setPointSize(font.pointSize() * 2);
  title->setFont(font);
  layout->addWidget(title);
  layout->addWidget(new QLabel(QTexte(kDossiers)));
  m_list = new QListWidget;
  m_list->setObjectName(u"dossiers"_qs);
  layout->addWidget(m_list, 1);
  auto* buttons = new QHBoxLayout;
  m_openButton = new QPushButton(QTexte(kOuvrir));
  m_openButton->setObjectName(u"open"_qs);
  buttons->addWidget(m_openButton);
  buttons->addStretch();
  for (auto [id, caption] : {std::pair{kCommandBrowse, kParcourir}, {kCommandNew, kNouveauWelcomeScreen}, {kCommandRestore, kRestaurer}}) {
    auto* button = new QPushButton(QTexte(caption));
    button->setObjectName(QString(u"ctl%1"_qs).arg(id));
    connect(button, &QPushButton::clicked, this, [command, id = id] {
      if (command) command(id);
    });
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  connect(m_openButton, &QPushButton::clicked, this, [this] { OpenRow(m_list->currentRow()); });
  connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { OpenRow(m_list->row(item)); });
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_openButton->setEnabled(row >= 0); });
  m_openButton->setEnabled(false);
}

void WelcomeScreen::Refresh(const Chaine& last, const Chaine& folder) {
  m_list->clear();
  for (const Chaine& path : FindDossiers(last, folder)) {
    auto* item = new QListWidgetItem(ToQString(path.GetFileTitle()) + u"  \u2014  "_qs + ToQString(path), m_list);
    item->setData(Qt::UserRole, ToQString(path));
  }
  if (m_list->count() > 0) m_list->setCurrentRow(0);
  m_openButton->setEnabled(m_list->currentRow() >= 0);
}

std::vector<Chaine> WelcomeScreen::GetDossiers() const {
  std::vector<Chaine> dossiers;
  for (int row = 0; row < m_list->count(); ++row)
    dossiers.push_back(FromQString(m_list->item(row)->data(Qt::UserRole).toString()));
  return dossiers;
}

void WelcomeScreen::OpenRow(int row) {
  if (row < 0 || row >= m_list->count() || !m_open) return;
  // The screen may go while the dossier opens.
  const Chaine path = FromQString(m_list->item(row)->data(Qt::UserRole).toString());
  m_open(path);
}

std::vector<Chaine> WelcomeScreen::FindDossiers(const Chaine& last, const Chaine& folder) {
  std::vector<std::string> found;
  std::error_code error;
  if (!folder.IsEmpty()) {
    const std::filesystem::path root = ToNativePath(folder);
    std::vector<std::string> level;
    for (const auto& entry : std::filesystem::directory_iterator(root, error)) {
      if (found.size() >= kMaxDossiers) break;
      if (IsDossierFile(entry)) {
        found.push_back(entry.path().string());
      } else if (entry.is_directory(error) && !entry.is_symlink(error)) {
        for (const auto& inner : std::filesystem::directory_iterator(entry.path(), error))
          if (IsDossierFile(inner) && found.size() < kMaxDossiers) found.push_back(inner.path().string());
      }
    }
  }
  std::sort(found.begin(), found.end());
  std::vector<Chaine> dossiers;
  if (!last.IsEmpty() && last.FileExists()) dossiers.push_back(last);
  for (const std::string& path : found) {
    const Chaine dossier = FromNativePath(path);
    if (dossiers.size() >= kMaxDossiers) break;
    if (std::find(dossiers.begin(), dossiers.end(), dossier) == dossiers.end()) dossiers.push_back(dossier);
  }
  return dossiers;
}
