#pragma once
// CCaisseMessageBox: the register's message box, the program's message box
// with the look of the register dialogs: its buttons turned into touch
// buttons themed from the dialog-box pane of the screen settings, a rounded
// window with a black caption band and the pane's gradient behind the
// texts. CCaisseMessageRendueMonnaie: the same box telling the change to
// give back, its message large, bold and blue.
//
// MessageBoxCaisse is the one way the register asks and warns: button sets
// 0 (OK), 3 (Yes-No-Cancel), 4 (Yes-No), answers 1, 2, 6, 7. While a message
// recorder is active it records the message and answers as the recorder
// says; a box that cannot be built gives way to the toolkit's message box
// with the same text and caption.
#include <QFont>
#include <QString>
#include <memory>
#include <vector>

#include "base/Chaine.h"
#include "framework/dravik/EMessageBoxDlg.h"

class CHoverButtonEx;

class CCaisseMessageBox : public EMessageBoxDlg {
  Q_OBJECT

 public:
  explicit CCaisseMessageBox(QWidget* parent);

  // When set, Enter in the box is ignored, so that a scanner's or a
  // keyboard's Enter cannot answer the question.
  bool m_bSwallowEnter = false;
  // When set, what is typed while the box shows (the next code a scanner
  // or the keyboard sends) is kept in m_codeSuivant, and the Enter that
  // ends it closes the box as OK.
  bool m_bGarderCode = false;
  QString m_codeSuivant;

  const std::vector<CHoverButtonEx*>& TouchButtons() const { return m_touchButtons; }

 protected:
  void DoDataExchange() override;
  bool OnInitDialog() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void childEvent(QChildEvent* event) override;

 private:
  QRect ClientRect() const;
  std::vector<CHoverButtonEx*> m_touchButtons;
};

class CCaisseMessageRendueMonnaie : public CCaisseMessageBox {
  Q_OBJECT

 public:
  using CCaisseMessageBox::CCaisseMessageBox;
  // The font of the message: made the first time from the message's own
  // font, 1.5 times its height (rounded down), bold, "Courier New" (or what stands for it here).
  const QFont& MessageFont();

 protected:
  bool OnInitDialog() override;

 private:
  std::unique_ptr<QFont> m_messageFont;
};

// Asks or tells through the register's message box; `type` holds the button
// set and the icon of EMessageBoxDlg, `defaultButton` the index of the
// default button. Returns the answer.
int MessageBoxCaisse(QWidget* parent, const Chaine& text, const Chaine& caption, int type, int defaultButton = 0,
                     bool swallowEnter = false);
// Tells that a code is unknown (an OK box) and gives back the next code
// typed or scanned while the box showed, which closed it; empty when the
// box was closed otherwise.
Chaine MessageCodeInconnu(QWidget* parent, const Chaine& text, const Chaine& caption, int type);
// Shows the change to give back: "Rendu monnaie", the amount written with
// `decimals` decimals and the currency symbol, under the caption.
void MessageRenduMonnaie(QWidget* parent, double change, int decimals, const Chaine& currency,
                         const Chaine& caption);
// The text of that message.
Chaine TexteRenduMonnaie(double change, int decimals, const Chaine& currency);
// The caption of a register message given none: the application's title,
// else the program's name.
QString TitreMessageCaisse();
