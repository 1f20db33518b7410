#pragma once
// What the trace tests share: an isolated folder and settings root, a clock
// the test sets, the application object the windows need, and a way to
// answer the modal dialogs that InitTrace opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/EAssociative.h"
#include "trace/ETraceClock.h"

// A clock that moves only when told to.
class FakeClock : public ETraceClock {
 public:
  SYSTEMTIME LocalTime() const override { return time; }
  int64_t Milliseconds() const override { return ticks; }

  // Sets the time of day and the monotonic count.
  void At(int hour, int minute, int second, int ms, int64_t tick) {
    time.wYear = 2026;
    time.wMonth = 12;
    time.wDay = 16;
    time.wDayOfWeek = 3;
    time.wHour = static_cast<uint16_t>(hour);
    time.wMinute = static_cast<uint16_t>(minute);
    time.wSecond = static_cast<uint16_t>(second);
    time.wMilliseconds = static_cast<uint16_t>(ms);
    ticks = tick;
  }

  SYSTEMTIME time;
  int64_t ticks = 0;
};

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The application object of the windows, made once.
  static QApplication& App();

  // Runs `answer` on the next modal window that opens (the argument) while
  // the caller runs something that opens it. A wait left at the end of the
  // test is dropped.
  void WhenModal(std::function<void(QWidget*)> answer);
  static void WatchLeftModal(QObject* waits);

  // Writes the settings of the key "Vistrel".
  void Settings(uint32_t enable, const std::string& path, uint32_t showReader = 0);
  // InitTrace with the register's categories, ticking those of `mask` in
  // the level dialog and confirming it.
  void StartTracing(uint16_t mask);
  // Turns tracing off, as a run with "EnableTrace" 0 does.
  void StopTracing();

  // The lines of a file, line ends removed.
  static std::vector<std::string> Lines(const std::string& path);
  // The fields of a line.
  static std::vector<std::string> Fields(const std::string& line);

  static FAssociative<uint16_t, Chaine> Categories();

  std::unique_ptr<QObject> m_Waits;
  std::string m_Folder;
  std::string m_TracePath;
  FakeClock m_Clock;
};
