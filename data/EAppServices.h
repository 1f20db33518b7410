#pragma once
// EAppServices: what the record layer asks of the application object, which
// registers itself at start-up: the count of transactions open on any
// table, and the feedback of long operations. Without an application the
// tables count nothing and show nothing. Called on the user-interface
// thread.
#include "base/Chaine.h"

class EAppServices {
 public:
  virtual ~EAppServices() = default;

  // A table began / ended (closed or aborted) a transaction.
  virtual void TransactionStarted() = 0;
  virtual void TransactionEnded() = 0;
  // True while a transaction begun on some table is still open.
  virtual bool IsInTransaction() const = 0;

  // Shows `text` in the status bar with the wait cursor until
  // HideLongOperation.
  virtual void ShowLongOperation(const Chaine& text) = 0;
  virtual void HideLongOperation() = 0;
  // True when the user pressed Ctrl+Break since the last call.
  virtual bool IsBreakRequested() = 0;

  // The registered application; null when none.
  static EAppServices* Get();
  // Registers the application (null: none).
  static void Register(EAppServices* services);
};
