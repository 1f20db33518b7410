#include "device/ui/COpenReportDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "data/EAppServices.h"
#include "device/DeviceResources.h"
#include "device/ui/CModeleTreeModel.h"
#include "framework/qt/QtText.h"

namespace {

// Dialog title "Ouvrir un modèle"; message when no template is selected.
constexpr unsigned kTitle = 8993;
constexpr unsigned kNoTemplateSelected = 8926;

}  // namespace

COpenReportDlg::COpenReportDlg(unsigned long flags, const Chaine& caption, QWidget* parent)
    : COpenReportDlg(CDeviceReportList::DefaultFolders(), flags, caption, parent) {}

COpenReportDlg::COpenReportDlg(const CDeviceReportList::Folders& folders, unsigned long flags,
                               const Chaine& caption, QWidget* parent)
    : QDialog(parent), m_flags(flags), m_caption(caption), m_list(folders, true, !(flags & kUserOnly)) {
  Setup();
}

COpenReportDlg::~COpenReportDlg() = default;

void COpenReportDlg::Setup() {
  setObjectName(QStringLiteral("dlg8856"));
  setWindowTitle(ToQString(m_caption.IsEmpty() ? DeviceText(kTitle) : m_caption));
  auto* layout = new QVBoxLayout(this);
  m_tree = new QTreeView(this);
  m_tree->setObjectName(QStringLiteral("ctl25020"));
  m_tree->setHeaderHidden(true);
  m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_tree->setExpandsOnDoubleClick(true);
  m_model = new CModeleTreeModel(*m_list.GetListeModele(), this);
  m_tree->setModel(m_model);
  layout->addWidget(m_tree, 1);

  auto* buttons = new QHBoxLayout;
  m_new = new QPushButton(QStringLiteral("&Nouveau"), this);
  m_new->setObjectName(QStringLiteral("ctl25021"));
  m_new->setAutoDefault(false);
  m_new->setVisible(!(m_flags & kHideNew));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ctl1"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Annuler"), this);
  cancel->setObjectName(QStringLiteral("ctl2"));
  cancel->setAutoDefault(false);
  buttons->addWidget(m_new);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  setMinimumSize(300, 320);

  connect(ok, &QPushButton::clicked, this, &COpenReportDlg::OnOK);
  connect(cancel, &QPushButton::clicked, this, &COpenReportDlg::reject);
  connect(m_new, &QPushButton::clicked, this, [this] { done(kResultNew); });
  // A double click on a template is its "OK"; on a family it opens or
  // closes it.
  connect(m_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    if (index.isValid() && !CModeleTreeModel::IsFamily(index)) OnOK();
  });
}

void COpenReportDlg::OnOK() {
  const QModelIndex current = m_tree->currentIndex();
  if (!current.isValid() || CModeleTreeModel::IsFamily(current)) {
    EAppServices::ShowTaskMessage(this, DeviceText(kNoTemplateSelected),
                                  EAppServices::kTaskButtonOk | EAppServices::kTaskButtonCancel, Chaine(),
                                  EAppServices::kTaskIconWarning, EAppServices::kIdOk);
    return;
  }
  m_family = m_model->GetFamily(current);
  m_name = m_model->GetName(current);
  done(kResultOk);
}

void COpenReportDlg::reject() { done(kResultCancel); }

unsigned ShowOpenReportDlg(Chaine& result, unsigned long flags, const Chaine& caption) {
  return ShowOpenReportDlg(result, CDeviceReportList::DefaultFolders(), flags, caption);
}

unsigned ShowOpenReportDlg(Chaine& result, const CDeviceReportList::Folders& folders, unsigned long flags,
                           const Chaine& caption) {
  COpenReportDlg dialog(folders, flags, caption);
  const int answer = dialog.exec();
  if (answer == COpenReportDlg::kResultOk) {
    // Resolved over the same templates as were shown: a system template of
    // the same name does not take the place of the user's choice.
    const CDeviceReportList list(folders, false, !(flags & COpenReportDlg::kUserOnly));
    result = list.GetModelePathName(dialog.GetFamily(), dialog.GetName());
  }
  return static_cast<unsigned>(answer);
}
