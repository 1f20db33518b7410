#pragma once
// A path edit followed by a browse button, the row of the wizards' pages.
#include <QString>
#include <QWizardPage>
#include <functional>

class QLineEdit;
class QWidget;

// The wizards' first page: the paths it holds are fields that must be
// filled before going on.
class EPathPage : public QWizardPage {
 public:
  using QWizardPage::registerField;
};

// A row holding `edit` and a browse button that puts the path `browse`
// gives (the current text passed in; empty: unchanged) into the edit.
QWidget* MakePathRow(QLineEdit* edit, std::function<QString(const QString&)> browse);
