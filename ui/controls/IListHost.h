#pragma once
// IListHost: what a record list window (browse view, chooser dialog or the
// search panel of a document list) offers the search boxes placed on it,
// so that the keys that move in a list, choose or cancel reach the list.
class QWidget;

class IListHost {
 public:
  enum Kind { browseView, chooserDialog, searchPanel };
  virtual ~IListHost() = default;

  virtual Kind GetListKind() const = 0;
  // The list grid; null when the host has none.
  virtual QWidget* GetListGrid() const = 0;
  // The active view of a search panel's frame; null for the others.
  virtual QWidget* GetActiveView() const { return nullptr; }
  // A browse view chooses its current record / closes its window.
  virtual void ChooseRecord() {}
  virtual void CloseFrame() {}
  // A command for the list's records (5581 edit the current one, 5582
  // create one); a search panel passes it to the active view of its frame.
  virtual void OnListCommand(int command) { (void)command; }
};
