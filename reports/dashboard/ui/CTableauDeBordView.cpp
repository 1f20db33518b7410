#include "reports/dashboard/ui/CTableauDeBordView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <filesystem>
#include <iterator>

#include "base/NativePath.h"
#include "base/StringText.h"
#include "data/EAppServices.h"
#include "framework/qt/DesktopOpen.h"
#include "framework/qt/QtText.h"
#include "reports/dashboard/DashboardChart.h"
#include "reports/dashboard/DashboardFigures.h"
#include "reports/dashboard/DashboardFolders.h"
#include "reports/dashboard/DashboardLinks.h"
#include "reports/dashboard/DashboardPage.h"
#include "reports/dashboard/RegisterDashboard.h"
#include "reports/dashboard/ui/CTableauDeBordProp.h"
#include "ui/controls/CProgressDlg.h"

using namespace dashboard;

namespace {

QPointer<CTableauDeBordView> g_ouverte;

std::function<void(const QUrl&)>& UrlOpener() {
  static std::function<void(const QUrl&)> opener = [](const QUrl& url) {
    DesktopOpen(FromQString(url.toString(QUrl::FullyEncoded)), Chaine("open"));
  };
  return opener;
}

struct MenuItem {
  int id;
  const char* text;
};
constexpr MenuItem kMenu[] = {
    {CTableauDeBordView::ID_PRECEDENTE, "Page Pré&cédente"}, {CTableauDeBordView::ID_SUIVANTE, "Page sui&vante"},
    {CTableauDeBordView::ID_ENREGISTRER, "Enregistrer sous..."}, {CTableauDeBordView::ID_IMPRIMER, "&Imprimer"},
    {CTableauDeBordView::ID_ACTUALISER, "Actualis&er\tF5"},    {CTableauDeBordView::ID_PROPRIETES, "&Propriétés"},
};

QString Native(const Chaine& path) { return QString::fromStdString(ToNativePath(path)); }
Chaine FromNative(const QString& path) { return FromNativePath(path.toStdString()); }

int Say(QWidget* parent, const Chaine& text, int buttons, int icon, int defaultButton = 0) {
  return EAppServices::ShowTaskMessage(parent, text, buttons, Chaine(), icon, defaultButton);
}

// A page of `templatePage`: its charts (`draw`), then the page with its
// pictures (`generate`), under a progress window while the view shows.
Chaine GeneratePage(const std::function<void(const EDate&, const Chaine&, const Chaine&)>& draw,
                    PageGenerator generate, const Chaine& templatePage, const Chaine& templateFolder,
                    const Chaine& workFolder, const EDate& today, QWidget* parent) {
  draw(today, templatePage, workFolder);
  CProgressClient progress(Texte(CTableauDeBordView::IDS_PREPARATION));
  const bool shown = parent && parent->isVisible() && progress.Create(parent);
  PageContext context;
  context.today = today;
  context.now.SetCurrent(1);
  context.company = OpenDossierCompanyName();
  context.workFolder = workFolder;
  context.templateFolder = templateFolder;
  if (shown)
    context.progress = [&progress](const Chaine& text) {
      progress.SetActionText(text);
      return !progress.IsCancelled();
    };
  Chaine path = templatePage;
  const bool written = FillDashboardTemplate(path, context, generate);
  if (shown) progress.DestroyWindow();
  return written ? path : Chaine();
}

// The back office's page: the sales chart, then the page.
Chaine GenerateBackOffice(const Chaine& templatePage, const Chaine& templateFolder, const Chaine& workFolder,
                          const EDate& today, QWidget* parent) {
  const auto draw = [](const EDate& day, const Chaine& page, const Chaine& work) {
    DrawSalesChart(DashboardAmountsTTC() ? kChartTTC : kChartHT, day, page, work);
  };
  return GeneratePage(draw, GenerateDashboardPage, templatePage, templateFolder, workFolder, today, parent);
}

}  // namespace

void CTableauDeBordView::SetUrlOpener(std::function<void(const QUrl&)> opener) {
  UrlOpener() = opener ? std::move(opener) : [](const QUrl& url) {
    DesktopOpen(FromQString(url.toString(QUrl::FullyEncoded)), Chaine("open"));
  };
}

CTableauDeBordView* CTableauDeBordView::GetOuverte() { return g_ouverte.data(); }

CTableauDeBordKind CTableauDeBordView::RegisterKind() {
  CTableauDeBordKind kind;
  kind.registerProgram = true;
  kind.charts.assign(std::begin(kActivityFiles), std::end(kActivityFiles));
  kind.generate = [](const Chaine& templatePage, const Chaine& templateFolder, const Chaine& workFolder,
                     const EDate& today, QWidget* parent) {
    // The month, the week, then the day, as the page shows them.
    const auto draw = [](const EDate& day, const Chaine& page, const Chaine& work) {
      for (int chart : {kActivityMonth, kActivityWeek, kActivityDay}) DrawActivityChart(chart, day, page, work);
    };
    return GeneratePage(draw, GenerateRegisterPage, templatePage, templateFolder, workFolder, today, parent);
  };
  return kind;
}

CTableauDeBordView* CTableauDeBordView::Ouvrir(QMdiArea* area, const Chaine& templatePage, Kind kind) {
  if (CTableauDeBordView* open = g_ouverte.data()) {
    if (auto* window = qobject_cast<QMdiSubWindow*>(open->parentWidget())) {
      if (window->isMinimized()) window->showNormal();
      if (QMdiArea* zone = window->mdiArea()) zone->setActiveSubWindow(window);
    }
    open->activateWindow();
    open->raise();
    return open;
  }
  auto* view = new CTableauDeBordView(templatePage, std::move(kind));
  view->setAttribute(Qt::WA_DeleteOnClose);
  if (area) {
    QMdiSubWindow* window = area->addSubWindow(view);
    window->setObjectName(QStringLiteral("frame%1").arg(IDR_TEMPLATE));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    // A document area not shown yet (the register's, behind its sales
    // screen) lays its windows out only once it shows: the page gets its
    // place now.
    if (!area->isVisible()) view->setGeometry(window->contentsRect());
  } else {
    view->show();
  }
  view->OnInitialUpdate();
  return view;
}

CTableauDeBordView::CTableauDeBordView(const Chaine& templatePage, Kind kind)
    : GView(nullptr), m_kind(std::move(kind)), m_templatePage(templatePage) {
  g_ouverte = this;
  setObjectName(QStringLiteral("dlg%1").arg(IDR_TEMPLATE));
  setWindowTitle(QStringLiteral("Tableau de bord"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_browser = new QTextBrowser(this);
  m_browser->setObjectName(QStringLiteral("ctl%1").arg(IDC_PAGE));
  // The page's links never browse by themselves.
  m_browser->setOpenLinks(false);
  m_browser->setOpenExternalLinks(false);
  m_browser->viewport()->installEventFilter(this);
  layout->addWidget(m_browser);
  connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { OnLink(url); });
  auto* refresh = new QAction(this);
  refresh->setShortcut(QKeySequence(Qt::Key_F5));
  refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(refresh, &QAction::triggered, this, [this] { Refresh(); });
  addAction(refresh);
  setFocusProxy(m_browser);
  // The work folder: the user's own, of the dossier's company.
  m_workFolder = DashboardWorkFolder(OpenDossierCompanyName());
  resize(760, 560);
}

CTableauDeBordView::~CTableauDeBordView() {
  if (g_ouverte == this) g_ouverte = nullptr;
}

void CTableauDeBordView::OnInitialUpdate() {
  Generate(m_templatePage);
  m_layoutKey = kPageName;
  m_layout.Load(m_layoutKey);
  if (QWidget* frame = parentWidget(); frame && qobject_cast<QMdiSubWindow*>(frame))
    m_layout.RestoreWindowPlacement(frame);
}

void CTableauDeBordView::closeEvent(QCloseEvent* event) {
  if (!m_layoutKey.IsEmpty())
    if (QWidget* frame = parentWidget(); frame && qobject_cast<QMdiSubWindow*>(frame))
      m_layout.SaveWindowPlacement(frame);
  GView::closeEvent(event);
}

void CTableauDeBordView::Generate(const Chaine& templatePage) {
  m_templatePage = templatePage;
  const QFileInfo page(Native(templatePage));
  m_templateFolder = FromNative(page.absolutePath());
  Chaine shown = templatePage;
  if (!m_workFolder.IsEmpty()) {
    EDate today;
    today.Today();
    const Chaine generated = m_kind.generate
                                 ? m_kind.generate(templatePage, m_templateFolder, m_workFolder, today, this)
                                 : GenerateBackOffice(templatePage, m_templateFolder, m_workFolder, today, this);
    if (!generated.IsEmpty()) shown = m_generatedPage = generated;
  }
  // The browser caches the pictures by name: a new chart must be read.
  m_browser->clearHistory();
  m_browser->setSource(QUrl());
  m_browser->document()->clear();
  m_browser->setSource(QUrl::fromLocalFile(Native(shown)));
}

void CTableauDeBordView::Refresh() {
  const Chaine folder = m_useStoredChoice ? GetDashboardTemplateFolder(true, OpenDossierCompanyName())
                                          : GetDashboardTemplateFolder(false, OpenDossierCompanyName());
  m_useStoredChoice = false;
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(ToNativePath(folder)), error);
  Generate(TemplatePage(folder));
}

void CTableauDeBordView::OnLink(const QUrl& url) {
  const DashboardLink link = ParseDashboardLink(url, m_browser->source(), Native(m_workFolder), m_kind.registerProgram);
  switch (link.action) {
    case LinkAction::refused:
    case LinkAction::nothing:
    case LinkAction::agenda:  // the program has no agenda window yet
      return;
    case LinkAction::page:
      m_browser->setSource(link.url);
      return;
    case LinkAction::web: {
      Chaine question;
      question.FormatMessage(Texte(IDS_WEB).GetString(), FromQString(link.url.toDisplayString()));
      if (Say(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
              EAppServices::kTaskIconWarning, EAppServices::kTaskButtonNo) == EAppServices::kIdYes)
        UrlOpener()(link.url);
      return;
    }
    default:
      RunDashboardLink(link);
      return;
  }
}

bool CTableauDeBordView::IsCommandEnabled(int id) const {
  switch (id) {
    case ID_PRECEDENTE: return m_browser->isBackwardAvailable();
    case ID_SUIVANTE: return m_browser->isForwardAvailable();
    case ID_ENREGISTRER: return !m_generatedPage.IsEmpty();
    case ID_IMPRIMER: return !m_browser->document()->isEmpty();
    case ID_ACTUALISER:
    case ID_PROPRIETES: return true;
    default: return false;
  }
}

bool CTableauDeBordView::OnCommand(int id) {
  if (!IsCommandEnabled(id)) return id == ID_PRECEDENTE || id == ID_SUIVANTE || id == ID_ENREGISTRER || id == ID_IMPRIMER;
  switch (id) {
    case ID_PRECEDENTE: m_browser->backward(); return true;
    case ID_SUIVANTE: m_browser->forward(); return true;
    case ID_ENREGISTRER: ChooseSaveAs(); return true;
    case ID_IMPRIMER: Print(); return true;
    case ID_ACTUALISER: Refresh(); return true;
    case ID_PROPRIETES: Properties(); return true;
    default: return false;
  }
}

std::unique_ptr<QMenu> CTableauDeBordView::BuildContextMenu() {
  auto menu = std::make_unique<QMenu>(this);
  menu->setObjectName(QStringLiteral("menu%1").arg(IDR_MENU));
  menu->setTitle(QStringLiteral("Tableau De Bord"));
  for (const MenuItem& item : kMenu) {
    QAction* action = menu->addAction(ToQString(Chaine(item.text)));
    action->setData(item.id);
    action->setEnabled(IsCommandEnabled(item.id));
    const int id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    if (id == ID_SUIVANTE || id == ID_IMPRIMER) menu->addSeparator();
  }
  return menu;
}

bool CTableauDeBordView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_browser->viewport() && event->type() == QEvent::ContextMenu) {
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    // Shift + right click: the page's own menu (copy, select all).
    if (menuEvent->reason() == QContextMenuEvent::Mouse && menuEvent->modifiers() == Qt::ShiftModifier) return false;
    ShowContextMenu(menuEvent->pos(), menuEvent->globalPos());
    return true;
  }
  return GView::eventFilter(watched, event);
}

void CTableauDeBordView::ShowContextMenu(const QPoint&, const QPoint& global) {
  std::unique_ptr<QMenu> menu = BuildContextMenu();
  // The command chosen runs once the menu is gone, from the message loop:
  // a dialog it opens then gets the mouse and the keyboard the menu held.
  for (QAction* action : menu->actions()) QObject::disconnect(action, &QAction::triggered, this, nullptr);
  QAction* chosen = menu->exec(global);
  if (!chosen || !chosen->isEnabled()) return;
  const int id = chosen->data().toInt();
  QTimer::singleShot(0, this, [this, id] { OnCommand(id); });
}

void CTableauDeBordView::ChooseSaveAs() {
  // "Documents Html (*.htm;*.html)|*.htm;*.html|Tous les fichiers (*.*)|*.*||"
  QStringList filters;
  const QStringList parts = ToQString(Texte(IDS_FILTRE)).split(u'|');
  for (int i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i].isEmpty()) filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
  QFileDialog dialog(this, QStringLiteral("Enregistrer sous"));
  dialog.setObjectName(QStringLiteral("dlgEnregistrerSous"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // Save As asks itself, for the page and its pictures at once.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix(QStringLiteral("html"));
  dialog.setDirectory(QDir::homePath());
  dialog.selectFile(QStringLiteral("TableauDeBord.html"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SaveAs(dialog.selectedFiles().first());
}

bool CTableauDeBordView::SaveAs(const QString& path) {
  const QFileInfo target(path);
  if (m_generatedPage.IsEmpty() || target.fileName().isEmpty()) return false;
  const QString folder = target.absolutePath();
  // What goes there: the template's pictures, the charts, then the page.
  struct Copy {
    QString from, to;
  };
  std::vector<Copy> copies;
  const QDir pictures(Native(m_templateFolder));
  for (const QFileInfo& picture :
       pictures.entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.gif"), QStringLiteral("*.bmp")},
                              QDir::Files | QDir::NoSymLinks | QDir::CaseSensitive | QDir::Readable)) {
    copies.push_back({picture.absoluteFilePath(), folder + u'/' + picture.fileName()});
  }
  // entryInfoList is case sensitive here: the other spellings too.
  for (const QFileInfo& picture : pictures.entryInfoList(QDir::Files | QDir::NoSymLinks | QDir::Readable)) {
    const QString suffix = picture.suffix();
    const QString lower = suffix.toLower();
    if (suffix != lower && (lower == QLatin1String("jpg") || lower == QLatin1String("gif") || lower == QLatin1String("bmp")))
      copies.push_back({picture.absoluteFilePath(), folder + u'/' + picture.fileName()});
  }
  for (const char* chart : m_kind.charts) {
    const QString from = Native(m_workFolder) + u'/' + QString::fromLatin1(chart);
    if (QFileInfo(from).isFile()) copies.push_back({from, folder + u'/' + QString::fromLatin1(chart)});
  }
  copies.push_back({Native(m_generatedPage), target.absoluteFilePath()});
  // The files of the user's that would be replaced: asked once.
  QStringList existing;
  for (const Copy& copy : copies)
    if (QFileInfo::exists(copy.to) && !existing.contains(QFileInfo(copy.to).fileName()))
      existing << QFileInfo(copy.to).fileName();
  if (!existing.isEmpty()) {
    Chaine question;
    question.FormatMessage(Texte(IDS_REMPLACER).GetString(), FromQString(QDir::toNativeSeparators(folder)),
                           FromQString(existing.join(u'\n')));
    if (Say(this, question, EAppServices::kTaskButtonYes | EAppServices::kTaskButtonNo,
            EAppServices::kTaskIconWarning, EAppServices::kTaskButtonNo) != EAppServices::kIdYes)
      return false;
  }
  const bool madeFolder = !QFileInfo(folder).isDir();
  bool ok = QDir().mkpath(folder);
  // Every file is written aside first, and put in place only once all are.
  std::vector<std::unique_ptr<QSaveFile>> files;
  for (const Copy& copy : copies) {
    if (!ok) break;
    if (QFileInfo(copy.from).canonicalFilePath() == QFileInfo(copy.to).canonicalFilePath()) continue;
    QFile source(copy.from);
    auto file = std::make_unique<QSaveFile>(copy.to);
    ok = source.open(QIODevice::ReadOnly) && file->open(QIODevice::WriteOnly);
    if (ok) {
      const QByteArray bytes = source.readAll();
      ok = source.error() == QFileDevice::NoError && file->write(bytes) == bytes.size();
    }
    files.push_back(std::move(file));
  }
  if (ok)
    for (auto& file : files) ok = file->commit() && ok;
  else
    for (auto& file : files) file->cancelWriting();
  if (!ok) {
    if (madeFolder) QDir().rmdir(folder);  // only when still empty
    Chaine message;
    message.FormatMessage(Texte(IDS_ECHEC).GetString(), FromQString(QDir::toNativeSeparators(folder)));
    Say(this, message, EAppServices::kTaskButtonOk, EAppServices::kTaskIconError);
  }
  return ok;
}

void CTableauDeBordView::Print() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) m_browser->document()->print(&printer);
}

void CTableauDeBordView::Properties() {
  CTableauDeBordProp dialog(this);
  if (dialog.exec() != QDialog::Accepted || !dialog.IsTemplateChanged()) return;
  m_useStoredChoice = true;
  Refresh();
}
