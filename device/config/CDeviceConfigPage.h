#pragma once
// The pages of the device configuration sheet and of the new-device
// wizard. Each is a wizard page, so that the same page serves in the
// wizard (no store, empty name: "new") and in the sheet (the sheet's
// working store, the device's name); outside a wizard the wizard buttons
// are left alone.
//
// - CDeviceConfigGeneral: the page of a device class in the sheet, whose
//   button "Ajouter un périphérique" runs the wizard and hands the page
//   the user filled to the sheet (devicePageAdded).
// - CDeviceConfigType: the wizard's first page, where the driver kind of
//   the new device is chosen (typeSelected).
// - CDeviceConfigPage: the base of the page of one device, with the
//   buttons "Supprimer ce périphérique" (pageRemoved) and "Tester"; a
//   device makes its own (CDevice::CreateConfigPage).
// - CDeviceConfigKept: the sheet's page of a configured device for which
//   the factory gives no page (a class whose driver is not built here, an
//   OPOS class without service object): it shows the device's name and
//   class and writes back every variable the store held for it, and for a
//   serial device its port's settings, so that OK keeps the device as it
//   was.
// User-interface thread.
#include <QIcon>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/Chaine.h"
#include "base/PTableau.h"
#include "framework/palvik/EVariant.h"
#include "framework/qt/CWizPropertySheet.h"

class CDeviceConfigPage;
class CDevicesConfiguration;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

class CDeviceConfigBase : public EWizardPage {
  Q_OBJECT
 public:
  explicit CDeviceConfigBase(unsigned templateId);
  // The text that files the page in the sheet's tree.
  const QString& GetCaption() const { return m_caption; }
  // The icon of the device type; null without one.
  static QIcon IconOf(int64_t type);

 protected:
  // The caption, and the title shown in a wizard unless told otherwise.
  void SetCaption(const QString& caption, bool asTitle = true);
  // In a wizard, the buttons by the page's place: on the last page Finish
  // when `ready`, else a disabled Finish; on another, Next when `next`;
  // Back on all but the first. Outside a wizard, nothing.
  void SetWizardButtonsFor(bool ready, bool next);

 private:
  QString m_caption;
};

class CDeviceConfigGeneral : public CDeviceConfigBase {
  Q_OBJECT
 public:
  enum { kTemplate = 8852, kIdAdd = 25000 };
  explicit CDeviceConfigGeneral(int64_t deviceClass);
  int64_t GetDeviceClass() const { return m_class; }
  QPushButton* GetAddButton() const { return m_add; }
  // "Ajouter un périphérique": the wizard for the class, modal; on Finish
  // the page it filled goes to the sheet while the wizard still exists.
  void OnAdd();

 signals:
  void devicePageAdded(CDeviceConfigPage* page);

 private:
  int64_t m_class;
  QPushButton* m_add = nullptr;
};

class CDeviceConfigType : public CDeviceConfigBase {
  Q_OBJECT
 public:
  enum { kTemplate = 8853, kIdList = 25011 };
  explicit CDeviceConfigType(int64_t deviceClass);
  // The driver kind chosen; 0 while none is.
  int64_t GetChosenType() const { return m_chosen; }
  const PTableau<int64_t>& GetTypes() const { return m_types; }
  QComboBox* GetList() const { return m_list; }
  // The buttons of the wizard holding the page, by its place and choice.
  void UpdateWizardButtons();
  void OnSetActive() override;

 signals:
  void typeSelected();

 protected:
  bool OnInitDialog() override;

 private:
  void OnSelection();

  int64_t m_class;
  int64_t m_chosen = 0;
  PTableau<int64_t> m_types;
  QComboBox* m_list = nullptr;
};

class CDeviceConfigPage : public CDeviceConfigBase {
  Q_OBJECT
 public:
  enum { kIdDelete = 25017, kIdTest = 25024 };
  static constexpr int kMaxCaption = 259;
  // The question asked before a credit test.
  enum : unsigned { kTextCreditTest = 8976 };

  // `classPrefix`: the page of the sheet, captioned "class::name".
  CDeviceConfigPage(unsigned templateId, int64_t type, const Chaine& name, bool classPrefix,
                    CDevicesConfiguration* store);

  virtual Chaine GetDeviceName() const { return m_name; }
  virtual int64_t GetDeviceType() const { return m_type; }
  // Writes the page's device into `store`; false (the page tells why)
  // when it cannot.
  virtual bool Save(CDevicesConfiguration* store) = 0;
  // Reads the page's values from its store (the default one without).
  virtual void Load() = 0;
  // The text that names the device in the tree.
  virtual Chaine GetDisplayName() const = 0;

  bool IsNew() const { return m_new; }
  CDevicesConfiguration* GetStore() const { return m_store; }
  // Caption "class::display name", then told to the sheet.
  void UpdateCaption();
  // The page is left in the sheet: saved into its store.
  void OnKillActive();
  // "Supprimer ce périphérique": the sheet removes the page, unasked.
  void OnDelete();
  // "Tester": saves the page, asks first for a serial payment terminal,
  // closes the ports the port factory holds, then tests the device built
  // and opened on the page's store.
  void OnTest();
  QPushButton* GetDeleteButton() const { return m_delete; }
  QPushButton* GetTestButton() const { return m_test; }

 signals:
  void pageRemoved(CDeviceConfigPage* page);
  void captionChanged(CDeviceConfigPage* page);

 protected:
  bool OnInitDialog() override;
  // Where a page puts its own controls, above the buttons.
  QVBoxLayout* GetBody() const { return m_body; }
  // The device the page now configures (a port, an OPOS name chosen).
  void SetDeviceName(const Chaine& name) { m_name = name; }
  static QString Truncated(const QString& caption);

 private:
  Chaine m_name;
  int64_t m_type;
  bool m_new;
  CDevicesConfiguration* m_store;
  QVBoxLayout* m_body = nullptr;
  QPushButton* m_delete = nullptr;
  QPushButton* m_test = nullptr;
};

class CDeviceConfigKept : public CDeviceConfigPage {
  Q_OBJECT
 public:
  enum { kTemplate = 8854 };
  // `testable`: the factory builds the device, so "Tester" is offered.
  // `group` (driver kind and class) and `element` say where the file holds
  // the device when not under its type's group and name (0, empty).
  CDeviceConfigKept(int64_t type, const Chaine& name, CDevicesConfiguration* store, bool testable,
                    int64_t group = 0, const Chaine& element = Chaine());

  bool Save(CDevicesConfiguration* store) override;
  void Load() override;
  Chaine GetDisplayName() const override { return GetDeviceName(); }
  using Variables = std::vector<std::pair<Chaine, EVariant>>;
  const Variables& GetVariables() const { return m_variables; }

 private:
  int64_t m_group;
  Chaine m_element;
  Variables m_variables;
  Variables m_port;
  QLabel* m_summary = nullptr;
};
