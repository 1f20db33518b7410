#pragma once
// A page that keeps the wParam of every command its controls send it.
#include <QWidget>
#include <vector>

#include "framework/orvasse/controls/EWindowMessage.h"
#include "ui/controls/ECommandMessage.h"

class CommandPage : public QWidget {
 public:
  using QWidget::QWidget;
  std::vector<intptr_t> commands;

 protected:
  bool event(QEvent* event) override {
    if (EWindowMessage* message = EWindowMessage::From(event)) {
      if (message->message == WM_COMMAND_MESSAGE) commands.push_back(message->wParam);
      return true;
    }
    return QWidget::event(event);
  }
};
