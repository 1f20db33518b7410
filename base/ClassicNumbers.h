#pragma once
// Numbers written by the C library with '.' as decimal mark whatever locale
// the process was given (a Qt application takes the user's at start-up):
// the "C" locale for the calling thread while the object lives. Every text
// of a number that the program reads back or stores goes through it.
#include <locale.h>

class ClassicNumbers {
 public:
  ClassicNumbers();
  ~ClassicNumbers();
  ClassicNumbers(const ClassicNumbers&) = delete;
  ClassicNumbers& operator=(const ClassicNumbers&) = delete;

 private:
  locale_t m_previous;
};
