#pragma once
// CDlgSauvegarderDossier: the question asked before a dossier closes,
// whether it should be backed up first: Yes, No or Cancel. Whether the
// question is asked at all is a setting of the workstation
// (MustShow/SetMustShow), on until the user switches it off.
#include <QDialog>

class CDlgSauvegarderDossier : public QDialog {
 public:
  enum { IDD = 62800 };
  // The dialog's answers (exec's results).
  enum Answer { answerCancel = 2, answerYes = 6, answerNo = 7 };

  explicit CDlgSauvegarderDossier(QWidget* parent = nullptr);

  static bool MustShow();
  static void SetMustShow(bool show);

  // Escape and the close box are Cancel.
  void reject() override;
};
