#pragma once
// CDevicePropertiesDlg: creates, edits, duplicates, renames and deletes a
// serial driver file of the drivers folder: its name, its device type, the
// default settings of its port and the bytes of its commands. OK writes the
// file (a new file, or the new name of a renamed one, written in full
// before the old one is removed) and ends the dialog only once it is
// written; a name that another driver file has (case ignored) is refused,
// and no other file is ever written over. While a configured device of the
// caller's working store uses the file, its name cannot be changed and it
// cannot be deleted. Only a user with the right to configure the
// peripherals writes or deletes a file. User-interface thread.
#include <QDialog>
#include <cstdint>

#include "base/Chaine.h"

class CDevicesConfiguration;
class CListCtrlCommands;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class CDevicePropertiesDlg : public QDialog {
 public:
  enum {
    kIdBitStop = 25004,
    kIdBits = 25005,
    kIdFlow = 25007,
    kIdParity = 25008,
    kIdSpeed = 25011,
    kIdFileName = 25018,
    kIdHexadecimal = 25019,
    kIdEdit = 25022,
    kIdClear = 25025,
    kIdDescription = 25028,
    kIdList = 25029,
    kIdDuplicate = 25031,
    kIdDelete = 25032,
  };
  enum { kNew = 0, kExisting = 1, kDuplicate = 2 };
  enum : unsigned {
    kTextNoDot = 8946,
    kTextDelete = 8949,
    kTextNameTaken = 8950,
    kTextRenamed = 8943,
    kTextBadName = 8998,
    kTextNotWritten = 8999,
    kTextNoRight = 5805,
  };
  // The most files looked at when a name is matched without case.
  static constexpr int kMaxFolderFiles = 10000;

  // `driverPath`: the driver file edited, empty for a new one; `store`:
  // the caller's working configuration, which tells whether a device uses
  // the file (none: no device does).
  CDevicePropertiesDlg(const Chaine& driverPath, int64_t deviceType, const CDevicesConfiguration* store,
                       QWidget* parent = nullptr);

  // Keeps the file name as it is and the file from being deleted.
  void LockFileName();
  bool IsFileNameLocked() const { return m_locked; }
  int GetMode() const { return m_mode; }

  // After the run: the file the dialog leaves, whether it was deleted and
  // the port defaults (-1: none).
  Chaine GetResultPath() const { return NewPath(); }
  bool IsDeleted() const { return m_deleted; }
  int GetSpeed() const { return m_defaults[0]; }
  int GetBits() const { return m_defaults[1]; }
  int GetParity() const { return m_defaults[2]; }
  int GetBitStop() const { return m_defaults[3]; }
  int GetHandshaking() const { return m_defaults[4]; }
  int64_t GetDeviceType() const { return m_type; }

  void accept() override;

  // Fills the list of one port setting (0 speed, 1 data bits, 2 parity, 3
  // stop bits, 4 flow control), each entry carrying its stored value;
  // `softwareFlow` is the text of the software flow control.
  static void FillPortSetting(QComboBox* box, int which, unsigned softwareFlow = 8975);
  // The label of that list, with its mnemonic.
  static QString PortSettingLabel(int which);
  // A file name without extension the editor may write: not empty, no
  // "/", "\", ".", NUL or control character.
  static bool IsValidFileName(const Chaine& name);
  // The file of `folder` named `name` without case; empty when none.
  static Chaine FindFileNoCase(const Chaine& folder, const Chaine& name);
  // A byte value as the list shows it: upper-case hexadecimal of at least
  // two digits, or decimal; "00" for zero in both forms.
  static Chaine ByteText(long value, bool hexadecimal);
  // Byte values separated by spaces, from one form to the other.
  static Chaine ConvertBytes(const Chaine& text, bool toHexadecimal);
  // The same from either form to either form.
  static Chaine ConvertBytes(const Chaine& text, bool toHexadecimal, bool fromHexadecimal);
  // The [CODES] value of a row's four texts, the byte values given in
  // hexadecimal when `hexadecimal`; empty when the row holds nothing.
  static Chaine CodeValue(const Chaine& bytes, const Chaine& toRead, const Chaine& toTest, const Chaine& mask,
                          bool hexadecimal);
  // The key rows are sorted by: a leading "Fin" made "Debut", else a
  // leading "Non" removed.
  static Chaine SortKey(const Chaine& name);

 private:
  void Fill();
  void UpdateButtons();
  void OnFileNameEdited();
  void OnDuplicate();
  void OnDelete();
  void OnClear();
  void OnEdit();
  void OnHexadecimal();
  int SelectedRow() const;
  Chaine Folder() const;
  Chaine NewPath() const;
  bool Write(const Chaine& path);
  void Message(const Chaine& text, int icon) const;
  // Whether the user holds the right to change the peripheral
  // configuration; told when not.
  bool MayChangeFiles() const;
  bool eventFilter(QObject* watched, QEvent* event) override;

  Chaine m_source;
  int64_t m_type;
  const CDevicesConfiguration* m_store;
  int m_mode;
  int m_defaults[5] = {-1, -1, -1, -1, -1};
  bool m_locked = false;
  bool m_deleted = false;
  bool m_hexShown = false;

  QLineEdit* m_description;
  QLineEdit* m_fileName;
  QComboBox* m_settings[5];
  QPushButton* m_duplicate;
  QPushButton* m_delete;
  QCheckBox* m_hexadecimal;
  CListCtrlCommands* m_list;
  QPushButton* m_edit;
  QPushButton* m_clear;
  QPushButton* m_ok;
};
