#pragma once
// EDlgShowErrors: the list of the messages a bank file's checks gave, at a
// level and above: what each is about (the payment, the batch, the file),
// its level and its text, under a title. Shown modally; while a
// EDlgShowErrors::Recorder lives (tests, batch runs) the lists are kept
// instead of shown. User-interface thread.
#include <QDialog>
#include <vector>

#include "base/Chaine.h"
#include "framework/sivorn/EBankingData.h"

class QTreeWidget;

class EDlgShowErrors : public QDialog {
  Q_OBJECT

 public:
  enum { ctlTitle = 54200, ctlList = 54201 };

  EDlgShowErrors(QWidget* parent, const EBankingDataValidationMessageCollection& messages, int level,
                 const Chaine& title, bool written);

  // The file was not written: the messages at `level` and above under
  // `title`.
  static void Show(QWidget* parent, const EBankingDataValidationMessageCollection& messages, int level,
                   const Chaine& title);
  // The file was written: the messages at `level` and above under `text`.
  static void Show(QWidget* parent, const Chaine& text, const EBankingDataValidationMessageCollection& messages,
                   int level);

  QTreeWidget* GetList() const { return m_list; }

  // One list as it was shown.
  struct Shown {
    Chaine title;
    bool written = false;
    std::vector<EBankingDataValidationMessage> messages;
  };
  class Recorder {
   public:
    Recorder();
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    const std::vector<Shown>& Lists() const { return m_lists; }
    void Clear() { m_lists.clear(); }

   private:
    friend class EDlgShowErrors;
    std::vector<Shown> m_lists;
    Recorder* m_previous = nullptr;
  };

 private:
  static void ShowList(QWidget* parent, const EBankingDataValidationMessageCollection& messages, int level,
                       const Chaine& title, bool written);
  QTreeWidget* m_list = nullptr;
};
