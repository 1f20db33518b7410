#include "ui/controls/GTaskPanelManager.h"

#include <QAction>
#include <QToolBox>
#include <QToolButton>

#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"

namespace {

// The icons of the panel's commands, in order: a later entry for a
// command replaces an earlier one. {a, b}: a shows command b's icon;
// {a, -n}: a shows icon resource n.
constexpr int kIcons[][2] = {
    {20265, 57603}, {20264, 5580}, {20263, 5735}, {20239, 57603}, {20242, 57603}, {57608, 57607}, {15034, 6274},
    {20244, 5582}, {20241, 5581}, {20830, 5581}, {20245, 6200}, {20230, 6171}, {20203, 6274}, {20162, 5582},
    {20161, 5581}, {20163, 6171}, {20164, 5580}, {20249, 5582}, {20248, 5581}, {20159, 6171}, {20160, 5580},
    {20210, 6437}, {6496, 6246}, {20165, 6246}, {20229, 6211}, {20167, 6211}, {20166, 5582}, {20168, 5581},
    {20170, 57607}, {20169, 57607}, {20180, 6274}, {20234, 57607}, {20235, 57607}, {58116, 57607}, {58114, 59650},
    {58115, 59651}, {58117, -4777}, {58118, 58117}, {20205, -4087}, {15505, 58117}, {15507, 58117}, {15506, 58117},
    {15508, 58117}, {15509, 58117}, {20240, 57607}, {15510, -6823}, {15511, -6824}, {20240, 57607}, {20257, 57607},
    {20185, 6177}, {20298, -4823}, {20144, -4070}, {20190, -4043}, {20297, 6274}, {20187, -4048}, {20243, -4779},
    {20258, -4735}, {20189, 20187}, {20226, 20187}, {20299, 20258}, {20294, 20187}, {20296, 20187}, {20295, 20187},
    {20187, 20187}, {20189, 20187}, {20303, -4832}, {6158, -4152}, {6197, -4886}, {6198, -4885}, {20292, -4883},
    {20470, -4883}, {20291, -4882}, {20472, -4882}, {20293, -4886}, {20471, -4886}, {20173, 57603}, {20177, 57603},
    {20174, 57607}, {20174, 57607}, {20178, 57607}, {20179, 57607}, {20260, -6747}, {5749, -6838}, {5750, -6839},
    {20259, -6747}, {6481, -4174}, {20255, 5416}, {20225, -6859}, {20219, -6860}, {6281, 6167}, {6479, -4034},
    {6479, -4034}, {20808, -4034}, {20236, -4056}, {20238, 5750}, {20237, 5749}, {20175, 5749}, {20176, 5750},
    {20128, -4815}, {20156, -6981}, {58112, -6978}, {6310, 6481}, {6287, -6984}, {6438, 5581}, {6379, -6980},
    {20184, -4730}, {6318, -6985}, {6441, -15012}, {6480, -6987}, {20261, 20292}, {20262, -4886}, {20264, 20291},
    {20263, -6989}, {20246, -6991}, {20247, 6274}, {20141, -4026}, {20142, 20141}, {20143, 20141}, {20498, 20141},
    {20525, 20141}, {20526, 20141}, {15063, -6997}, {15064, -6996}, {20202, -7000}, {20397, -6999}, {20398, 20397},
    {20254, -7002}, {6284, -7007}, {20403, -4070}, {20406, 5749}, {20407, 5750}, {20220, -7013}, {20223, -7005},
    {20442, -7076}, {20443, -7073}, {20444, -7074}, {20446, -7075}, {20449, -7100}, {20450, -7100}, {20447, -7106},
    {20448, -7107}, {5779, -7101}, {5780, -7102}, {20764, -7102}, {5602, -7103}, {20489, -7111}, {20523, -4041},
    {20607, 6274}, {20606, -4152}, {20604, 57607}, {20605, 57607}, {20608, 57607}, {20609, -4671}, {20603, -4056},
    {20778, -28172}, {15563, -28184}};

// Collapsed on a first start: the groups of these commands.
constexpr int kCollapsedAtFirst[] = {2308, 2306, 2307};
constexpr int kOnlinePublication = 15563;

ERegKey StateKey() { return ERegKey(GTaskPanelManager::kStateKey, EREG_ROOT_PROGRAM); }

}  // namespace

GTaskPanelManager::GTaskPanelManager(QToolBox* panel) : m_panel(panel) {}

void GTaskPanelManager::InitCommands() {
  SetLockRedraw(true);
  if (!ERegValue(StateKey(), "Collapsed").Exist()) {
    for (int command : kCollapsedAtFirst) ExpandGroupByCmd(command, false);
  }
  for (const auto& entry : kIcons) {
    if (entry[1] < 0) SetCmdIcon(entry[0], -entry[1]);
    else SetCmdIconAlias(entry[0], entry[1]);
  }
  if (!onlinePublishingActive || !onlinePublishingActive()) HideCmd(kOnlinePublication);
  ApplyIcons();
  SetLockRedraw(false);
}

void GTaskPanelManager::SetCmdIconAlias(int command, int iconCommand) { m_icons[command] = IconEntry{false, iconCommand}; }

void GTaskPanelManager::SetCmdIcon(int command, int resource) { m_icons[command] = IconEntry{true, resource}; }

const GTaskPanelManager::IconEntry* GTaskPanelManager::GetIconEntry(int command) const {
  const auto it = m_icons.find(command);
  return it == m_icons.end() ? nullptr : &it->second;
}

GTaskPanelManager::IconEntry GTaskPanelManager::ResolveIcon(int command) const {
  IconEntry at{false, command};
  std::set<int> seen;
  // An alias to itself, or a loop, stops at the command's own icon.
  while (!at.resource && seen.insert(at.id).second) {
    const IconEntry* next = GetIconEntry(at.id);
    if (!next || (!next->resource && next->id == at.id)) break;
    at = *next;
  }
  return at;
}

QToolButton* GTaskPanelManager::FindButton(int command, int* page) const {
  if (!m_panel) return nullptr;
  for (int i = 0; i < m_panel->count(); ++i) {
    for (QToolButton* button : m_panel->widget(i)->findChildren<QToolButton*>()) {
      if (button->defaultAction() && button->defaultAction()->data().toInt() == command) {
        if (page) *page = i;
        return button;
      }
    }
  }
  return nullptr;
}

void GTaskPanelManager::ApplyIcons() {
  if (!m_panel) return;
  for (int i = 0; i < m_panel->count(); ++i) {
    for (QToolButton* button : m_panel->widget(i)->findChildren<QToolButton*>()) {
      QAction* action = button->defaultAction();
      if (!action) continue;
      const int command = action->data().toInt();
      const IconEntry source = ResolveIcon(command);
      const QIcon icon = source.resource ? (resourceIcon ? resourceIcon(source.id) : QIcon())
                                         : (commandIcon ? commandIcon(source.id) : QIcon());
      if (!icon.isNull()) {
        action->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
      }
    }
  }
}

void GTaskPanelManager::HideCmd(int command) {
  m_hidden.insert(command);
  if (QToolButton* button = FindButton(command, nullptr)) button->hide();
}

bool GTaskPanelManager::IsCmdHidden(int command) const { return m_hidden.count(command) != 0; }

bool GTaskPanelManager::ExpandGroupByCmd(int command, bool expand) {
  int page = -1;
  if (!FindButton(command, &page)) return false;
  if (expand) m_collapsed.erase(page);
  else m_collapsed.insert(page);
  ApplyExpanded();
  return true;
}

bool GTaskPanelManager::IsGroupExpanded(int page) const { return m_collapsed.count(page) == 0; }

// A tool box shows one group: the current one is the first expanded group
// when the current one is collapsed.
void GTaskPanelManager::ApplyExpanded() {
  if (!m_panel || !m_collapsed.count(m_panel->currentIndex())) return;
  for (int i = 0; i < m_panel->count(); ++i) {
    if (!m_collapsed.count(i)) {
      m_panel->setCurrentIndex(i);
      return;
    }
  }
}

void GTaskPanelManager::SetLockRedraw(bool lock) {
  if (m_panel) m_panel->setUpdatesEnabled(!lock);
}

void GTaskPanelManager::SaveState() const {
  Chaine collapsed;
  for (int page : m_collapsed) {
    Chaine one;
    one.Format("%d;", page);
    collapsed += one;
  }
  ERegValue(StateKey(), "Collapsed").Set(collapsed);
  ERegValue(StateKey(), "Current").Set(static_cast<uint32_t>(m_panel ? std::max(m_panel->currentIndex(), 0) : 0));
}

bool GTaskPanelManager::LoadState() {
  if (!ERegValue(StateKey(), "Collapsed").Exist()) return false;
  m_collapsed.clear();
  const QStringList pages =
      QString::fromUtf8(ERegValue(StateKey(), "Collapsed").Get(Chaine()).GetString()).split(';', Qt::SkipEmptyParts);
  for (const QString& page : pages) {
    bool ok = false;
    const int n = page.toInt(&ok);
    if (ok && n >= 0 && (!m_panel || n < m_panel->count())) m_collapsed.insert(n);
  }
  if (m_panel) {
    const int current = static_cast<int>(ERegValue(StateKey(), "Current").Get(0u));
    if (current < m_panel->count()) m_panel->setCurrentIndex(current);
  }
  ApplyExpanded();
  return true;
}
