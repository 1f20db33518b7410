#include "management/editor/CPieceEditorApp.h"

CPieceEditorApp& CPieceEditorApp::Get() {
  static CPieceEditorApp app;
  return app;
}
