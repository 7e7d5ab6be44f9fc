// Runs the lock-program stand-in from the test program's own folder while the calling thread
// keeps dispatching its messages, as an event client's thread must.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace LockProgram {

// The folder of the running test program, with a trailing backslash.
std::string OwnFolder();

// Starts lockprogram.exe with the arguments, dispatches this thread's messages until it has
// ended and for settleMs after, and hands every message to onMessage first (return true to
// consume it). Returns the program's exit code (its count of announces), or -1.
int Run(const std::string& arguments, const std::function<bool(const MSG&)>& onMessage, DWORD settleMs = 300);

// Dispatches this thread's messages for the given time.
void Pump(DWORD ms, const std::function<bool(const MSG&)>& onMessage = {});

// Starts lockprogram.exe without waiting; Finish pumps until it ends.
HANDLE Launch(const std::string& arguments);
int Finish(HANDLE process, const std::function<bool(const MSG&)>& onMessage, DWORD settleMs = 300);

}  // namespace LockProgram
