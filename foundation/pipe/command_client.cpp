/*
 * Opens the client end of a named pipe and bounds each exchange by one deadline. `Transact`,
 * `Read` and `Write` enter a `CExchangeScope`, which records the start tick, and the base class
 * calls back into `Wait` for pending operations, where the remaining time is worked out. The
 * exchange state is plain members, so one client must not run exchanges on several threads at
 * once.
 */
#include "foundation/pipe/command_client.h"

#include <utility>

namespace Pipe::Command {

CClient::CClient(std::string name, std::uint32_t bufferSize) : CPipe(std::move(name), bufferSize) {}

CClient::CClient(std::u16string name, std::uint32_t bufferSize) : CPipe(std::move(name), bufferSize) {}

HANDLE CClient::OpenPipe(const OpenParameters& p) {
  if (HasWideName()) {
    return CreateFileW(reinterpret_cast<LPCWSTR>(GetWideName().c_str()), p.desiredAccess, p.shareMode, nullptr,
                       p.creationDisposition, p.flagsAndAttributes, nullptr);
  }
  return CreateFileA(GetName().c_str(), p.desiredAccess, p.shareMode, nullptr, p.creationDisposition,
                     p.flagsAndAttributes, nullptr);
}

bool CClient::Connect() {
  // Without SECURITY_SQOS_PRESENT, CreateFile ignores the identification level.
  const OpenParameters parameters{GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING,
                                  FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION};
  Adopt(OpenPipe(parameters));
  return IsOpen();
}

// The first attempt comes before the time check, so 0 ms still tries once.
bool CClient::ConnectWithTimeout(std::uint32_t milliseconds) {
  const DWORD start = GetTickCount();
  bool connected = Connect();
  // Elapsed ticks in unsigned arithmetic stay right across the 49.7-day wrap of the counter.
  while (!connected && static_cast<DWORD>(GetTickCount() - start) < milliseconds) {
    Sleep(10);
    connected = Connect();
  }
  return connected;
}

// Scopes nest: inside `Transact`, those of `Write` and `Read` find the flag set and leave the
// start tick alone.
CClient::CExchangeScope::CExchangeScope(CClient& client) : m_client(client), m_outermost(!client.m_inExchange) {
  if (!m_outermost) return;
  m_client.m_inExchange = true;
  m_client.m_exchangeStart = GetTickCount();
}

CClient::CExchangeScope::~CExchangeScope() {
  if (m_outermost) m_client.m_inExchange = false;
}

int CClient::Transact(const void* request, std::uint32_t length, std::vector<std::uint8_t>& reply) {
  const CExchangeScope exchange(*this);
  if (!Write(request, length)) return 0;
  return Read(reply) ? 1 : 0;
}

bool CClient::Read(std::vector<std::uint8_t>& reply) {
  const CExchangeScope exchange(*this);
  return ReadMessage(reply, m_replyLimit, COverflow::kFail);
}

bool CClient::Write(const void* bytes, std::uint32_t length) {
  const CExchangeScope exchange(*this);
  return CPipe::Write(bytes, length);
}

// With a 300 ms limit, a write that took 120 ms leaves the read 180 ms. Once the time is used up
// the wait is 0, which still accepts an operation that has already completed.
bool CClient::Wait(HANDLE event) {
  DWORD left = m_replyTimeout;
  if (m_replyTimeout != INFINITE && m_inExchange) {
    // Elapsed ticks in unsigned arithmetic stay right across the wrap of the counter.
    const DWORD elapsed = GetTickCount() - m_exchangeStart;
    left = elapsed < m_replyTimeout ? m_replyTimeout - elapsed : 0;
  }
  if (WaitForSingleObject(event, left) == WAIT_OBJECT_0) return true;
  CancelAndDrain(event);
  return false;
}

std::uint32_t CClient::GetServerProcessId() const {
  ULONG id = 0;
  if (!IsOpen() || !GetNamedPipeServerProcessId(GetHandle(), &id)) return 0;
  return id;
}

}  // namespace Pipe::Command
