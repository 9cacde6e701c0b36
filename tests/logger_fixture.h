#pragma once
// A logger on the headless machine, as main builds it: machine, toolkit, parameter block,
// contest state and record buffer, fresh for each test. run() plays the script through
// the whole program until it ends.
#include <functional>
#include <initializer_list>
#include <string>

#include "core/contest_data.h"
#include "core/contest_file.h"
#include "core/main_loop.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "toolkit/system_probe.h"
#include "toolkit/toolkit.h"

namespace sslog::test {

struct LoggerRig {
  HeadlessBackend b;
  Machine m;
  Toolkit tk;
  Logger lg;

  LoggerRig() {
    headlessMachine(m, b);
    ToolkitAttach(tk, m);
    lg.tk = &tk;
    // The screen's size and kind, as the start-up's probe leaves them for every service.
    SystemProbe(tk, lg.params);
  }
  LoggerRig(const LoggerRig&) = delete;
  LoggerRig& operator=(const LoggerRig&) = delete;

  // The whole program, start-up to its end.
  ProgramExit run() {
    return runHeadless(m, [this](Machine&) { runLogger(lg); });
  }
  // Any part of it that may wait (error screens pause).
  ProgramExit run(const std::function<void()>& body) {
    return runHeadless(m, [&body](Machine&) { body(); });
  }

  void fkey(int n) { b.key(keyWord(58 + n, 0)); }
  void enter() { b.key(keyWord(28, 13)); }
  void esc() { b.key(keyWord(1, 27)); }
  // ESC and the answer that stops the contest: the orderly end.
  void quit() {
    esc();
    b.text("y");
  }
  // A signal to end from outside (SIGTERM, SIGHUP, SIGINT ...), as the terminal takes it.
  void endBySignal(int sig) {
    b.call([sig](Machine& mm) { sslog::endBySignal(mm, sig); });
  }
  void shiftEnter() { b.key(keyWord(28, 13), kFlagLeftShift); }
  // Shift+Tab as the BIOS gives it: scan 15, character 0.
  void shiftTab() { b.key(keyWord(15, 0), kFlagLeftShift); }
  void del() { b.key(keyWord(83, 0)); }
  void up() { b.key(keyWord(72, 0)); }
  // F5, the highlight moved up from the newest contact `linesUp` lines, and Enter: the
  // contact chosen from the list.
  void pickFromList(int linesUp) {
    fkey(5);
    for (int i = 0; i < linesUp; ++i) up();
    enter();
  }
  // The UTC dialogue of a new contest, answered with the headless machine's own date and
  // time, so that the stamps are what they would be without it; a key cuts the reminder
  // short (the dialogue takes it).
  void utcDialogue(const char* date = "11-07-26", const char* time = "2100") {
    b.text(date);
    enter();
    b.text(time);
    esc();
    b.text(" ");
    dialogueAnswered = true;
  }
  // The answer to the band prompt of the first form of a run; in a folder whose ss.dat
  // holds no contact yet, the UTC dialogue comes first and is answered.
  void band(const char* name) {
    if (!dialogueAnswered && !folderHasContacts()) utcDialogue();
    dialogueAnswered = true;
    b.text(name);
    enter();
  }
  static bool folderHasContacts() {
    int64_t size = 0;
    return fileSize(kContestFile, size).ok() && recordCountForLength(size) > 0;
  }
  bool dialogueAnswered = false;
  // Types each text into the next field, Enter after each but the last.
  void fields(std::initializer_list<const char*> texts) {
    size_t i = 0;
    for (const char* t : texts) {
      b.text(t);
      if (++i < texts.size()) enter();
    }
  }
  // What the screen shows now, for failure output.
  std::string screen() const { return screenRowsText(m); }
};

}  // namespace sslog::test
