#pragma once
// CSortIndexBuild: makes the order chosen in a sort combo usable. When the
// data file has no index at least as strong, it has one built off the
// window's thread (EIxIndexer) and, once the window's event loop gets the
// result, takes the new key up in the list's table and marks the combo's
// entry fast. Building an index needs right 248: without it nothing is
// built and the list shows message 6980.
#include <QObject>
#include <deque>
#include <memory>

#include "base/Chaine.h"
#include "framework/yelbrin/EIxIndexer.h"

class CTriVariableCombo;
class EDataTable;

class CSortIndexBuild : public QObject, public EIxINotify {
  Q_OBJECT

 public:
  enum { kRightBuildIndex = 248, kMsgNotBuilt = 6980 };
  enum Outcome { ready, refused, building };

  // `path`: the database file of `data`'s table.
  CSortIndexBuild(CTriVariableCombo* combo, EDataTable* data, const Chaine& path, QObject* parent = nullptr);
  ~CSortIndexBuild() override;

  // For the combo's selected index: ready when the file has one at least
  // as strong, refused (GetMessage) without the right, else building.
  Outcome Apply();
  // The same for `index`, whether or not the combo offers it.
  Outcome Apply(const EIxIndex& index);
  // A build asked for has not told its result yet.
  bool IsBuilding() const { return !m_pending.empty(); }
  // The text the list shows in place of its rows when refused.
  static Chaine GetMessage();
  // Makes the builders' results reach the window's thread (a queued call
  // of the application's event loop); once per process.
  static void DeliverResultsOnWindowThread();

 signals:
  // The index is built and the combo's entry marked; `keyNumber` sorts it.
  void Done(int keyNumber);
  void Failed(const QString& message);

 public:
  // The builder's results, on the window's thread.
  void OnError(const EIxError& error) override;
  void OnDone(const EIxIndex& index) override;

 private:
  CTriVariableCombo* m_combo;
  EDataTable* m_data;
  Chaine m_path;
  // The builds asked for, in the order their results come.
  std::deque<EIxIndex> m_pending;
  std::unique_ptr<EIxIndexer> m_indexer;
};
