#pragma once
// The message box of the programs' one message function: a title, a main
// instruction over its content (the content alone when there is no
// instruction), the buttons and the icon of EAppServices, and the answer
// as EAppServices numbers it. Escape and the close box answer Cancel, or
// No to a Yes/No question without Cancel. User-interface thread only.
#include "base/Chaine.h"

class QWidget;

int ShowTaskDialog(QWidget* parent, const Chaine& title, const Chaine& instruction, int buttons,
                   const Chaine& content, int icon, int defaultButton);
