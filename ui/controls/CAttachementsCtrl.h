#pragma once
// The controls of the dialogs that send e-mail: the list of attached files
// and the address-book button.
#include <QListWidget>
#include <QPushButton>
#include <map>
#include <vector>

#include "base/Chaine.h"

// The size of a file as the attachment list shows it: "%d o" below 1 Ko,
// "%d Ko" below 1 Mo, "%d Mo" below 1 Go, empty from 1 Go on.
Chaine AttachmentSizeText(int64_t size);

// CAttachementsCtrl: the attached files, each with its icon, name and size;
// a double click opens a file, Delete removes the selected ones.
class CAttachementsCtrl : public QListWidget {
 public:
  explicit CAttachementsCtrl(QWidget* parent = nullptr);

  // Appends the file (nothing when it does not exist).
  void AddFile(const Chaine& path);
  // Appends each file in turn; the items already listed stay.
  void SetFiles(const std::vector<Chaine>& paths);
  std::vector<Chaine> GetFiles() const;

  // Opens the file of `row` with the desktop, after showing its path: only
  // an existing regular file that is no program (no execute bit, no
  // launcher) is opened. False when it was not opened.
  bool OpenItem(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A recipient of a message: who, and the address the message goes to.
struct ERecipient {
  Chaine name;
  Chaine address;
  bool operator==(const ERecipient&) const = default;
};

// The address book: the contacts that have an e-mail address.
class EAddressBook {
 public:
  virtual ~EAddressBook() = default;
  // Every entry, in the contacts' key order.
  virtual std::vector<ERecipient> GetEntries() const;
  // The entry whose name is `name` (case ignored); false when none.
  virtual bool FindRecipient(const Chaine& name, ERecipient& found) const;
  // Lets the user pick among the entries, starting from `chosen`; false
  // when the user cancelled.
  virtual bool SelectRecipients(QWidget* parent, std::vector<ERecipient>& chosen) const;
};

// CButtonAdrBook: opens the address book on the recipients chosen so far,
// keeps what the user chose there and tells the dialog (Chosen()).
class CButtonAdrBook : public QPushButton {
  Q_OBJECT
 public:
  static constexpr int kChosenCommand = 2349;
  explicit CButtonAdrBook(QWidget* parent = nullptr);
  ~CButtonAdrBook() override;

  // The book the button uses (a test's fake); not owned; null: the
  // contacts of the open dossier.
  void SetAddressBook(const EAddressBook* book) { m_book = book; }

  // The recipients in key order.
  std::vector<ERecipient> GetRecipients() const;
  // Replaces the recipients: each under its name, or its address when the
  // name is taken; names holding ";" are looked up piece by piece; a
  // recipient with no name is dropped.
  void SetRecipients(const std::vector<ERecipient>& recipients);

 signals:
  void Chosen();

 private:
  void OnClicked();
  const EAddressBook& Book() const;

  std::map<Chaine, ERecipient> m_recipients;
  const EAddressBook* m_book = nullptr;
  EAddressBook m_contacts;
};
