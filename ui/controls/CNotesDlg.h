#pragma once
// CNotesDlg: the notes kept with a dossier in "Notes.nts" of its folder,
// shown at the opening of the dossier until the user ticks "do not show".
//
// The file holds the text as a length-prefixed string (one byte below 255,
// else 0xFF and a 16-bit length; an empty text is written as " "), then the
// flag as a 32-bit integer, little-endian. Reading also takes the 16-bit
// character form (0xFF, 0xFFFE, then the length).
#include <QByteArray>

#include "base/Chaine.h"
#include "ui/GDialog.h"

class QCheckBox;
class QPlainTextEdit;

struct SDossierNotes {
  static constexpr int kMaxText = 16384;
  Chaine text;
  bool doNotShow = true;

  // The bytes of the file.
  QByteArray Serialize() const;
  // Reads the bytes; false, with the defaults (empty text, flag set), when
  // they are truncated or malformed.
  bool Parse(const QByteArray& bytes);
};

class CNotesDlg : public GDialog {
 public:
  static constexpr const char* kFileName = "Notes.nts";
  enum { ctlText = 26827, ctlDoNotShow = 25904 };

  // The notes of the dossier folder `folder` (empty: the open dossier's),
  // read from its file when there is one.
  explicit CNotesDlg(QWidget* parent = nullptr, const Chaine& folder = Chaine());

  const SDossierNotes& GetNotes() const { return m_notes; }
  const Chaine& GetPath() const { return m_path; }
  // Writes the notes, atomically (the previous file stays whole when the
  // write fails); false when it cannot be written.
  bool Save() const;

 protected:
  void DoDataExchange(EDataExchange& dx) override;
  void OnOK() override;

 private:
  Chaine m_path;
  SDossierNotes m_notes;
  QPlainTextEdit* m_text;
  QCheckBox* m_doNotShow;
};

// CMSFiltersDlg: the launcher of an office suite's customer manager. That
// program does not exist on this system: the dialog opens with its launch
// button disabled, as when the suite is not installed.
class CMSFiltersDlg : public GDialog {
 public:
  enum { ctlPicture = 25666, ctlLaunch = 25914 };
  explicit CMSFiltersDlg(QWidget* parent = nullptr);
  // The program to start; always empty here.
  const Chaine& GetProgramPath() const { return m_program; }

 private:
  Chaine m_program;
};

// The settings of the handheld companion product, read by the handheld
// import and export wizards.
struct CHandheldSettings {
  static constexpr const char* kKey = "Handheld";
  bool installed = false;
  bool gprsMode = false;
  CHandheldSettings();
};
