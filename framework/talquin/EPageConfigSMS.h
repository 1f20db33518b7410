#pragma once
// EPageConfigSMS: the settings of the SMS providers: the provider used, its
// address, the sender's name and its access key (kept in the secret
// store). Read when the page is made; written by OnOK.
#include <QWidget>

class QComboBox;
class QLineEdit;

class EPageConfigSMS : public QWidget {
 public:
  explicit EPageConfigSMS(QWidget* parent = nullptr);
  // Whether the program knows any provider: without one there is nothing to
  // set.
  static bool HasProviders();
  // Writes the settings; false when they could not be written.
  bool OnOK();

  QComboBox* GetFournisseur() const { return m_fournisseur; }
  QLineEdit* GetAdresse() const { return m_adresse; }
  QLineEdit* GetExpediteur() const { return m_expediteur; }
  QLineEdit* GetCle() const { return m_cle; }

 private:
  void Load();
  QComboBox* m_fournisseur = nullptr;
  QLineEdit* m_adresse = nullptr;
  QLineEdit* m_expediteur = nullptr;
  QLineEdit* m_cle = nullptr;
};
