#include "ui/controls/gammes/GGammeDataTreeCtrl.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>
#include <cstring>

#include "base/StringText.h"
#include "business/catalogue/CGamme.h"
#include "data/EAppServices.h"
#include "data/GDataTable.h"
#include "dict/ArbreRepartition.h"
#include "dict/CombiGammes.h"
#include "dict/Gamme1.h"
#include "framework/ketrine/DDico.h"
#include "framework/ketrine/DDicoHandler.h"
#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/ESchema.h"
#include "framework/orvasse/controls/EWindowMessage.h"
#include "framework/palvik/ERegKey.h"
#include "framework/palvik/ERegValue.h"
#include "framework/qt/QtText.h"
#include "framework/vashti/EDataExplorerCursorCache.h"
#include "ui/browse/CBrowseDlg.h"
#include "ui/controls/CProgressDlg.h"
#include "ui/controls/ECommandMessage.h"
#include "ui/controls/gammes/CWizCombinaisons.h"
#include "ui/controls/gammes/EDataTreePrefixedCursorEData.h"
#include "ui/controls/gammes/GammeLevels.h"
#include "ui/grid/CGridCtrl.h"

namespace {

enum : unsigned { kTous = 5819, kTraitement = 6006, kImportation = 6742, kAjouter = 7050, kVide = 7054 };

DDicoHandler* Dictionnaire() {
  ESchema* schema = ESchema::GetCurrent();
  return schema ? schema->GetDico() : nullptr;
}

Chaine Entete(const DDicoBase* item) {
  if (!item) return Chaine();
  return item->GetNativeHeader().IsEmpty() ? item->GetHeader() : item->GetNativeHeader();
}

// The two ids of each command pair, and the command they mean.
int Canonical(int id) {
  switch (id) {
    case GGammeDataTreeCtrl::ID_VIEW_ADD: return GGammeDataTreeCtrl::ID_ADD;
    case GGammeDataTreeCtrl::ID_VIEW_DELETE: return GGammeDataTreeCtrl::ID_DELETE;
    case GGammeDataTreeCtrl::ID_VIEW_LEVEL_UP: return GGammeDataTreeCtrl::ID_LEVEL_UP;
    case GGammeDataTreeCtrl::ID_VIEW_LEVEL_DOWN: return GGammeDataTreeCtrl::ID_LEVEL_DOWN;
    case GGammeDataTreeCtrl::ID_VIEW_IMPORT: return GGammeDataTreeCtrl::ID_IMPORT;
    case GGammeDataTreeCtrl::ID_VIEW_SHOW_CODES: return GGammeDataTreeCtrl::ID_SHOW_CODES;
    case GGammeDataTreeCtrl::ID_VIEW_SHOW_LABELS: return GGammeDataTreeCtrl::ID_SHOW_LABELS;
    case GGammeDataTreeCtrl::ID_VIEW_SORT_CODE: return GGammeDataTreeCtrl::ID_SORT_CODE;
    case GGammeDataTreeCtrl::ID_VIEW_SORT_LABEL: return GGammeDataTreeCtrl::ID_SORT_LABEL;
    default: return id;
  }
}

}  // namespace

GGammeDataTreeCtrl::GGammeDataTreeCtrl(QWidget* parent) : EDataTreeCtrl(parent), m_axisCount(static_cast<unsigned>(GammeAxisCount())) {
  for (unsigned p = 1; p <= m_axisCount; ++p) m_axisAtPosition[static_cast<int>(p)] = static_cast<int>(p);
  SetSortNotifier(this);
}

GGammeDataTreeCtrl::~GGammeDataTreeCtrl() {
  WaitForBrowse();
  m_cache.reset();
  m_cursor.reset();
}

bool GGammeDataTreeCtrl::InitGammeTree(EDataTable* table, std::unique_ptr<EDataExplorerCursorEData> cursor,
                                       uint32_t variableId) {
  if (!table || !cursor) return false;
  WaitForBrowse();
  m_table = table;
  m_cache.reset();
  m_cursor = std::move(cursor);

  DDicoHandler* dico = Dictionnaire();
  DRubricTable* rubric = table->GetRubric();
  if (rubric) {
    m_tableName = rubric->GetName();
    m_tableFile = rubric->GetFileName();
  }
  // The variable is only checked: a tree over a dictionary that lacks it
  // would show nothing sensible.
  bool found = false;
  if (variableId != 0) {
    const DDicoBase* item = dico ? dico->GetItem(variableId) : nullptr;
    found = item && item->GetKind() == DDicoBase::kindVariable;
  } else {
    const DRubricTable* named = dico && dico->GetDico() ? dico->GetDico()->FindRubric(m_tableFile) : rubric;
    for (int i = 0; named && i < named->GetChildCount() && !found; ++i)
      found = named->GetChild(i)->GetKind() == DDicoBase::kindVariable;
  }
  if (!found) {
    m_cursor.reset();
    m_table = nullptr;
    return false;
  }

  m_levels.RemoveAll();
  m_axisOfLevel.clear();
  m_levelOfAxis.clear();
  m_headers.clear();
  m_valueVariables.clear();
  for (unsigned axis = 1; axis <= m_axisCount; ++axis) {
    const int level = AddGammeLevel(m_levels, m_tableName, static_cast<int>(axis), m_axisFormat);
    m_valueVariables.push_back(m_levels.Get(level).value);
    m_headers.push_back(m_levels.Get(level).header);
    m_axisOfLevel[level] = axis;
    m_levelOfAxis[axis] = level;
  }
  m_cursor->Init(&m_levels, table, false);
  m_cache = std::make_unique<EDataExplorerCursorCache>(m_cursor.get());
  m_cache->Init(&m_levels);

  const Chaine tous = Texte(kTous);
  Init(m_cache.get(), &m_levels, tous, m_treeIcon);
  SetEmptyText(Texte(kVide));
  SetRootParams(tous, m_treeIcon);
  ApplySortLevels(true);
  ApplyHiddenLevels(true);
  return true;
}

void GGammeDataTreeCtrl::ReadFillMode() {
  SetFillMode(ERegValue(ERegKey("Settings", EREG_ROOT_PROGRAM), "RemplissageArbreGammes").Get(0u));
  if (IsInitialised()) {
    StopBrowsing();
    m_cache->ClearCache();
  }
}

void GGammeDataTreeCtrl::SetCursorPrefix(const EDataExplorerVariableID& variable, const Chaine& prefix,
                                         const Chaine& label) {
  m_prefix = prefix;
  if (auto* prefixed = dynamic_cast<EDataTreePrefixedCursorEData*>(m_cursor.get()))
    prefixed->SetPrefix(variable, prefix, label);
}

int GGammeDataTreeCtrl::LevelOfAxis(int axis) const {
  const auto found = m_levelOfAxis.find(static_cast<unsigned>(axis));
  return found == m_levelOfAxis.end() ? -1 : found->second;
}

int GGammeDataTreeCtrl::AxisOfLevel(int level) const {
  const auto found = m_axisOfLevel.find(level);
  return found == m_axisOfLevel.end() ? 0 : static_cast<int>(found->second);
}

void GGammeDataTreeCtrl::SetAxisOrder(const Chaine& order, bool redraw) {
  const std::vector<int> axes = GammeAxisOrder(order, static_cast<int>(m_axisCount));
  for (size_t p = 0; p < axes.size(); ++p) m_axisAtPosition[static_cast<int>(p) + 1] = axes[p];
  if (IsInitialised()) ApplySortLevels(redraw);
}

void GGammeDataTreeCtrl::ApplySortLevels(bool redraw) {
  SortKeyArray keys;
  for (unsigned p = 1; p <= m_axisCount; ++p) {
    const int axis = m_axisAtPosition[static_cast<int>(p)];
    keys.push_back({LevelOfAxis(axis), false, !IsAxisShown(axis)});
  }
  SetSortLevels(keys, redraw);
}

std::vector<int> GGammeDataTreeCtrl::GetAxisOrder() const {
  std::vector<int> axes;
  for (const SortKey& key : GetSortDesc().GetKeys()) axes.push_back(AxisOfLevel(key.level));
  return axes;
}

Chaine GGammeDataTreeCtrl::GetAxisOrderString() const {
  Chaine text;
  for (int axis : GetAxisOrder()) {
    Chaine item;
    item.Format("%d", axis);
    if (!text.IsEmpty()) text += ";";
    text += item;
  }
  return text;
}

std::vector<int> GGammeDataTreeCtrl::GetPendingAxes() const {
  const std::vector<int> axes = GetAxisOrder();
  const size_t depth = static_cast<size_t>(Selected().KnownLevelsCount());
  return depth >= axes.size() ? std::vector<int>() : std::vector<int>(axes.begin() + depth, axes.end());
}

std::vector<int> GGammeDataTreeCtrl::GetPendingShownAxes() const {
  std::vector<int> shown;
  for (int axis : GetPendingAxes())
    if (IsAxisShown(axis)) shown.push_back(axis);
  return shown;
}

std::vector<Chaine> GGammeDataTreeCtrl::GetShownAxisHeaders() const {
  std::vector<Chaine> headers;
  for (int axis : GetAxisOrder())
    if (IsAxisShown(axis) && axis >= 1 && axis <= static_cast<int>(m_headers.size())) headers.push_back(m_headers[axis - 1]);
  return headers;
}

Chaine GGammeDataTreeCtrl::GetCaption() const {
  DDicoHandler* dico = Dictionnaire();
  Chaine caption = Entete(dico ? dico->GetItem(dict::CombiGammes::kTableId) : nullptr);
  caption += ": ";
  for (const Chaine& header : GetShownAxisHeaders()) {
    caption += header;
    caption += " ";
  }
  return caption;
}

Chaine GGammeDataTreeCtrl::GetAddCommandText() const {
  Chaine text = Texte(kAjouter);
  for (int axis : GetPendingShownAxes())
    if (axis >= 1 && axis <= static_cast<int>(m_headers.size())) {
      text += m_headers[axis - 1];
      text += " ";
    }
  return text;
}

bool GGammeDataTreeCtrl::IsCacheEmpty() {
  if (!m_cache) return true;
  m_cache->CursorLock(true);
  const bool empty = m_cache->IsEmpty();
  m_cache->CursorUnlock();
  return empty;
}

void GGammeDataTreeCtrl::StopBrowsing() {
  if (!m_cursor) return;
  WaitForBrowse();
  m_cursor->GetCursorExclusive();
  m_cursor->CursorUnlock();
}

void GGammeDataTreeCtrl::Refill() {
  if (!IsInitialised()) return;
  ApplyHiddenLevels(false);
  Fill();
}

void GGammeDataTreeCtrl::ApplyHiddenLevels(bool redraw) {
  std::vector<int> shown, hidden;
  for (const SortKey& key : GetSortDesc().GetKeys())
    (IsAxisShown(AxisOfLevel(key.level)) ? shown : hidden).push_back(key.level);
  SetHideLevelFlags(shown, 0, false);
  SetHideLevelFlags(hidden, 1, redraw);
}

void GGammeDataTreeCtrl::OnBrowseDone() {
  if (m_cache && m_cache->IsEmpty() && m_mask != kMaskShowAll) {
    m_mask = kMaskShowAll;
    ApplyHiddenLevels(true);
  }
  EDataTreeCtrl::OnBrowseDone();
}

bool GGammeDataTreeCtrl::CanDoAction(int action) {
  if (m_readOnly && (action == actionAdd || action == actionDelete || action == actionImport)) return false;
  const int depth = Selected().KnownLevelsCount();
  const int displayed = GetSortDesc().SortLevelCount(1);
  switch (action) {
    case actionAdd: return !GetPendingShownAxes().empty() && depth != displayed;
    case actionDelete: return !IsCacheEmpty();
    case actionLevelDown: return depth != 0 && depth != displayed;
    case actionLevelUp: return depth > 1;
    case actionImport: return m_importAllowed && IsCacheEmpty();
    default: return true;
  }
}

void GGammeDataTreeCtrl::NotifyModified(bool post) {
  QWidget* owner = GetOwnerWindow(this);
  if (post)
    PostWindowMessage(owner, WM_VALUE_MODIFIED, 0, 0);
  else
    SendWindowMessage(owner, WM_VALUE_MODIFIED, 0, 0);
}

void GGammeDataTreeCtrl::OnSortChanged(int kind) {
  if (kind == EDataExplorerSortDesc::changeOrder || kind == EDataExplorerSortDesc::changeCompare)
    SendCommandMessage(GetOwnerWindow(this), GetControlId(this), NOTIFY_SORT_CHANGED, this);
}

// --- editing ------------------------------------------------------------------

bool GGammeDataTreeCtrl::SaveChanges() {
  if (!m_cache || !m_cache->IsDirty()) return true;
  return m_cache->Save() == EDataExplorerCursor::statusOK;
}

bool GGammeDataTreeCtrl::AddCombinations() {
  if (m_readOnly || !CanDoAction(actionAdd)) return false;
  const bool done = RunCombinationWizard();
  if (done) NotifyModified(true);
  return done;
}

bool GGammeDataTreeCtrl::RunCombinationWizard() {
  // A tree that holds combinations already adds along its own axes; an
  // empty one lets the user choose them.
  const bool fixees = !IsCacheEmpty();
  CWizCombinaisons assistant(this, fixees, fixees ? m_mask : 0, GetCompareSource(), this);
  assistant.exec();
  return assistant.IsFinished();
}

void GGammeDataTreeCtrl::OnCombinationAppended(EFieldSet&) {}

bool GGammeDataTreeCtrl::CreateCombinations(SValeursGammesMap& values, IProgressDlg* progress) {
  if (!m_cache) {
    values.clear();
    return false;
  }
  size_t size = 0;
  for (unsigned axis = 1; axis <= m_axisCount && size == 0; ++axis) {
    const auto found = values.find(axis);
    if (found != values.end()) size = found->second.valeurs.size();
  }
  if (progress) {
    progress->SetRange(0, static_cast<int32_t>(size));
    progress->SetStep(1);
  }
  const EDataExplorerTag selected = Selected();
  const int depth = selected.KnownLevelsCount();
  const std::vector<int> axes = GetAxisOrder();
  for (size_t k = 0; k < size; ++k) {
    EDataExplorerTag tag;
    for (int i = 0; i < depth && i < static_cast<int>(axes.size()); ++i)
      tag.Add(LevelOfAxis(axes[i]), IsAxisShown(axes[i]) && selected.Value(i).IsKnown() ? selected.Value(i)
                                                                                      : EDataExplorerValue());
    for (int i = depth; i < static_cast<int>(axes.size()); ++i) {
      const auto found = values.find(static_cast<unsigned>(axes[i]));
      const EDataExplorerValue* value = nullptr;
      if (found != values.end() && k < found->second.valeurs.size()) value = found->second.valeurs[k].get();
      tag.Add(LevelOfAxis(axes[i]), value ? *value : EDataExplorerValue());
    }
    if (progress && progress->IsCancelled()) break;
    if (m_cache->Append(tag) == EDataExplorerCursor::statusOK) OnCombinationAppended(m_cache->Fields());
    if (progress) {
      progress->StepIt();
      if (progress->IsCancelled()) break;
    }
  }
  ApplyHiddenLevels(true);
  Refresh();
  values.clear();
  return true;
}

bool GGammeDataTreeCtrl::ImportCombinations() {
  if (!IsCacheEmpty()) return false;
  long position = -1;
  {
    CBrowseDlg chooser(dict::ArbreRepartition::kTableId, nullptr);
    if (chooser.exec() != QDialog::Accepted || chooser.GetGrid()->m_SelectedPositions.empty()) return true;
    position = chooser.GetGrid()->m_SelectedPositions.front();
  }
  GDataTable trees(static_cast<int>(dict::ArbreRepartition::kTableId));
  if (trees.RePos(position) < 0) return true;
  const auto* tree = static_cast<const uint8_t*>(trees.GetBuffer());
  // The tree's code, as the key of its combinations: the owner-code
  // segment exactly, so that no other tree's combinations come along.
  char code[35] = {};
  std::strncpy(code, reinterpret_cast<const char*>(tree), dict::ArbreRepartition::Code.width);
  int32_t mask = 0;
  std::memcpy(&mask, tree + dict::ArbreRepartition::MasqueGamme.offset, sizeof mask);
  m_mask = static_cast<unsigned>(mask);

  CCombiGammes combinations;
  const int width = dict::CombiGammes::CodeProprietaire.width;
  combinations.SetKeyRange(0, code, width, code, width);
  const long count = combinations.GetNbDatas(true);

  SValeursGammesMap values;
  for (unsigned axis = 1; axis <= m_axisCount; ++axis)
    if (IsAxisShown(static_cast<int>(axis))) values[axis].axe = axis;

  CProgressPrintDlg progress(true);
  progress.Create(this);
  progress.ShowProgress(true, static_cast<int32_t>(count));
  progress.SetCaption(Texte(kTraitement));
  Chaine line;
  line.Format(Texte(kImportation).GetString(), static_cast<int>(count));
  progress.SetActionText(line);

  bool cancelled = false;
  for (long pos = combinations.GetFirst(0); pos >= 0 && !cancelled; pos = combinations.GetNext()) {
    progress.StepIt();
    const auto* record = static_cast<const uint8_t*>(combinations.GetBuffer());
    for (auto& [axis, entry] : values) {
      const int axisId = CGamme1::GetAcceleratorGamme(static_cast<int>(axis));
      const char* stored = reinterpret_cast<const char*>(record + dict::CombiGammes::Gamme1.offset) +
                           dict::CombiGammes::Gamme1.width * (axis - 1);
      char key[dict::Gamme1::Code.width] = {};
      std::memcpy(key, stored, sizeof key);
      GDataTable axisTable(axisId);
      // A code missing from its axis gives an empty value, so the lists
      // stay aligned: value k of every axis belongs to record k.
      if (axisId != 0 && axisTable.GetEqual(0, key, sizeof key) >= 0) {
        const auto* value = static_cast<const uint8_t*>(axisTable.GetBuffer());
        entry.valeurs.push_back(std::make_unique<EDataExplorerValue>(
            Chaine(key, sizeof key, true),
            Chaine(reinterpret_cast<const char*>(value + dict::Gamme1::Libelle.offset), dict::Gamme1::Libelle.width,
                   true)));
      } else {
        entry.valeurs.push_back(nullptr);
      }
      if (progress.IsCancelled()) cancelled = true;
    }
  }
  if (cancelled) {
    values.clear();
    progress.DestroyWindow();
    return false;
  }
  CreateCombinations(values, &progress);
  progress.DestroyWindow();
  return true;
}

bool GGammeDataTreeCtrl::DeleteNode(const EDataExplorerTag& tag) {
  if (!m_cache || m_cache->Delete(tag) != EDataExplorerCursor::statusOK) return false;
  RefreshDeletedNode(tag);
  return true;
}

bool GGammeDataTreeCtrl::DeleteSelection() {
  if (m_readOnly || !m_cache) return false;
  m_cache->CursorLock(true);
  if (CanDoAction(actionDelete)) {
    const EDataExplorerTag tag = Selected();
    m_cache->CursorUnlock();
    if (!DeleteNode(tag)) return false;
    NotifyModified(true);
    return true;
  }
  m_cache->CursorUnlock();
  return false;
}

// --- commands -----------------------------------------------------------------

bool GGammeDataTreeCtrl::OnCommand(int id) {
  switch (Canonical(id)) {
    case ID_ADD:
      if (!m_readOnly && AddCombinations()) NotifyModified(false);
      return true;
    case ID_DELETE: DeleteSelection(); return true;
    case ID_LEVEL_UP: MoveSelectedLevelUp(); return true;
    case ID_LEVEL_DOWN: MoveSelectedLevelDown(); return true;
    case ID_IMPORT:
      if (!m_readOnly && ImportCombinations()) NotifyModified(false);
      return true;
    case ID_SHOW_CODES:
    case ID_SHOW_LABELS:
      SetDisplay(Canonical(id) == ID_SHOW_LABELS ? 1 : 0, true);
      if (!m_readOnly) NotifyModified(false);
      return true;
    case ID_SORT_CODE:
    case ID_SORT_LABEL:
      SetCompareSource(Canonical(id) == ID_SORT_CODE ? 1 : 0, true);
      if (!m_readOnly) NotifyModified(false);
      return true;
    default: return false;
  }
}

void GGammeDataTreeCtrl::UpdateCommand(int id, QAction* action) {
  if (!action) return;
  switch (Canonical(id)) {
    case ID_ADD:
      action->setText(ToQString(GetAddCommandText()));
      action->setEnabled(CanDoAction(actionAdd));
      return;
    case ID_DELETE: action->setEnabled(CanDoAction(actionDelete)); return;
    case ID_LEVEL_UP: action->setEnabled(CanDoAction(actionLevelUp)); return;
    case ID_LEVEL_DOWN: action->setEnabled(CanDoAction(actionLevelDown)); return;
    case ID_IMPORT: action->setEnabled(CanDoAction(actionImport)); return;
    default: break;
  }
  // The view's display and sort commands offer the other choice only.
  switch (id) {
    case ID_VIEW_SHOW_CODES: action->setEnabled(GetDisplay() == 1); return;
    case ID_VIEW_SHOW_LABELS: action->setEnabled(GetDisplay() == 0); return;
    case ID_VIEW_SORT_CODE: action->setEnabled(GetCompareSource() == 0); return;
    case ID_VIEW_SORT_LABEL: action->setEnabled(GetCompareSource() == 1); return;
    default: return;
  }
}

std::unique_ptr<QMenu> GGammeDataTreeCtrl::BuildContextMenu() {
  auto menu = std::make_unique<QMenu>(QStringLiteral("Edition"), this);
  const auto add = [&](int id, const char16_t* text) {
    QAction* action = menu->addAction(QString::fromUtf16(text));
    action->setData(id);
    action->setObjectName(QStringLiteral("cmd%1").arg(id));
    UpdateCommand(id, action);
    return action;
  };
  add(ID_ADD, u"Ajouter gammes");
  if (m_importAllowed) add(ID_IMPORT, u"Importer des combinaisons");
  add(ID_DELETE, u"Supprimer");
  menu->addSeparator();
  add(ID_LEVEL_UP, u"Monter");
  add(ID_LEVEL_DOWN, u"Descendre");
  // Two commands of which the menu marks one.
  const auto radio = [&](int first, const char16_t* firstText, int second, const char16_t* secondText,
                         bool secondChecked) {
    auto* group = new QActionGroup(menu.get());
    for (QAction* a : {add(first, firstText), add(second, secondText)}) {
      a->setCheckable(true);
      group->addAction(a);
    }
    group->actions()[secondChecked ? 1 : 0]->setChecked(true);
  };
  menu->addSeparator();
  radio(ID_SHOW_CODES, u"Afficher le code", ID_SHOW_LABELS, u"Afficher le libellé", GetDisplay() != 0);
  menu->addSeparator();
  radio(ID_SORT_CODE, u"Trier par code", ID_SORT_LABEL, u"Trier par libellé", GetCompareSource() != 1);
  return menu;
}

void GGammeDataTreeCtrl::contextMenuEvent(QContextMenuEvent* event) {
  std::unique_ptr<QMenu> menu = BuildContextMenu();
  if (QAction* chosen = menu->exec(event->globalPos())) OnCommand(chosen->data().toInt());
}

void GGammeDataTreeCtrl::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Insert) {
    if (!m_readOnly) AddCombinations();
    return;
  }
  if (event->key() == Qt::Key_Delete) {
    if (!m_readOnly) DeleteSelection();
    return;
  }
  EDataTreeCtrl::keyPressEvent(event);
}
