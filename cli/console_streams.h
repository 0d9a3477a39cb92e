#pragma once
#include <streambuf>
#include <string>

namespace varnelo {

// Whether a standard handle (a Windows HANDLE) is a console rather than a
// file or a pipe.
bool isConsole(void* handle);

// A console's input as UTF-8, read as characters whatever the console's
// input code page: read to its end (Ctrl+Z, Enter) at the first read, so that
// a command given its text as an argument never waits for the console.
class ConsoleInput : public std::streambuf {
 public:
  explicit ConsoleInput(void* console) : console_(console) {}

 protected:
  int_type underflow() override;

 private:
  void* console_;
  std::string text_;
  bool read_ = false;
};

// UTF-8 written to a console in its output code page. The text is held until
// a flush; an unfinished UTF-8 sequence at its end waits for the rest.
class ConsoleOutput : public std::streambuf {
 public:
  explicit ConsoleOutput(void* console) : console_(console) {}
  ~ConsoleOutput() override { sync(); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  int sync() override;

 private:
  void* console_;
  std::string pending_;
};

}  // namespace varnelo
