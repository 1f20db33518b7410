#include "ui/controls/CSortIndexBuild.h"

#include <QCoreApplication>
#include <algorithm>

#include "framework/ketrine/DRubricTable.h"
#include "framework/orvasse/EDataTable.h"
#include "framework/qt/QtText.h"
#include "framework/wistral/EWistral.h"
#include "ui/controls/CTriVariableCombo.h"

// The builds' results reach the window's thread as a queued call.
void CSortIndexBuild::DeliverResultsOnWindowThread() {
  static const bool installed = [] {
    EIxManager::Default().SetWakeUp([] {
      if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { EIxManager::Default().Notify(); }, Qt::QueuedConnection);
    });
    return true;
  }();
  (void)installed;
}

CSortIndexBuild::CSortIndexBuild(CTriVariableCombo* combo, EDataTable* data, const Chaine& path, QObject* parent)
    : QObject(parent), m_combo(combo), m_data(data), m_path(path) {
  DeliverResultsOnWindowThread();
}

// Waits for a build under way: the stored table gets its key or nothing.
CSortIndexBuild::~CSortIndexBuild() = default;

Chaine CSortIndexBuild::GetMessage() {
  Chaine text;
  text.LoadString(kMsgNotBuilt);
  return text;
}

CSortIndexBuild::Outcome CSortIndexBuild::Apply() {
  const EIxIndex* index = m_combo->GetSelectedIndex();
  return index ? Apply(*index) : ready;
}

CSortIndexBuild::Outcome CSortIndexBuild::Apply(const EIxIndex& index) {
  if (index.Count() == 0 || m_combo->FileHasIndex(index)) return ready;
  if (!EWistral::HasRight(kRightBuildIndex)) return refused;
  if (!m_indexer) m_indexer = std::make_unique<EIxIndexer>(this, m_data->GetRubric(), m_path);
  // The same order asked again while it is built waits for that build.
  if (std::none_of(m_pending.begin(), m_pending.end(), [&](const EIxIndex& p) { return p.IsSameAs(index); })) {
    m_pending.push_back(index);
    m_indexer->Get(index);
  }
  return building;
}

void CSortIndexBuild::OnDone(const EIxIndex& index) {
  if (!m_pending.empty()) m_pending.pop_front();
  // The list's table writes and reads the new key from now on.
  m_data->SyncBuiltKeys();
  m_combo->MarkIndexBuilt(index, index.KeyNumber());
  emit Done(index.KeyNumber());
}

void CSortIndexBuild::OnError(const EIxError& error) {
  if (!m_pending.empty()) m_pending.pop_front();
  QString text = ToQString(error.Msg());
  if (error.status) text += QStringLiteral(" (%1)").arg(error.status);
  emit Failed(text);
}
