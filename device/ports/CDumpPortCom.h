#pragma once
// CDumpPortCom: the debug port "Debug". Every document goes to a new dump
// file instead of a device, in a folder of the user's own made once per
// process under the runtime (or cache) folder, mode 0700: receipts carry
// customer names. Files are named "%08d" of the process's counter, then "_" and the
// document name when there is one, then ".log", and are created anew (mode
// 0600, never through a link). Reads yield nothing; status queries answer
// "set".
#include <string>
#include "device/ports/CPortCOM.h"

class CDumpPortCom : public CPortCOM {
 public:
  CDumpPortCom();
  ~CDumpPortCom() override;

  bool Open(const Chaine& portName, bool force, CDevicesConfiguration* configuration) override;
  bool ClosePort(bool force) override;
  bool BeginWrite(const Chaine& documentName) override;
  bool EndWrite() override;
  bool Describe(const Chaine& portName) override;
  bool WriteBytes(const PTableau<unsigned char>& bytes) override;
  bool SendAndReadStatus(const SCOMCommand& command, bool& status) override;
  bool IsReady() override;
  bool ReadByte(char* out) override;
  void Purge() override;

  // The process's dump folder; empty when it could not be made.
  static Chaine GetDumpFolder();
  // The number the next dump file of the process takes.
  static int32_t GetNextFileNumber();
  // The folder's name for a local time (year ... milliseconds).
  static Chaine FolderStamp(int year, int month, int day, int hour, int minute, int second, int ms);

 private:
  bool Flush();
  void CloseDump();

  int m_fd = -1;
  std::string m_buffer;
  bool m_bufferFailed = false;
  int32_t m_fileCount = 0;
};
