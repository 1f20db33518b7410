// The trace reader: every record of a trace file, then the file shown in
// the reader window (off screen).
#include <stdlib.h>

#include <QApplication>

#include "tests/fuzz/FuzzInput.h"
#include "trace/CTraceReaderDlg.h"
#include "trace/TraceFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QApplication* application = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "fuzz_trace";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)application;
  const std::string path = InputFile(data, size, "fuzz.trace");
  TraceFile file(Chaine(path.c_str()));
  while (file.ReadTraceRecord()) {
  }
  CTraceReaderDlg reader;
  reader.Load(Chaine(path.c_str()));
  return 0;
}
