#include "foundation/pipe/command_server.h"

#include "foundation/pipe/overlapped_operation.h"

#include <utility>

namespace Pipe::Command {
namespace {

constexpr DWORD kDefaultTimeout = 60000;
// Everything but changing permissions (WRITE_DAC) and the owner (WRITE_OWNER).
constexpr DWORD kInteractiveAccess = 0x1301FF;

}  // namespace

std::vector<Framework::CAccessEntry> ServerAccess() { return Framework::SharedObjectAccess(kInteractiveAccess); }

CServer::CServer(std::string name, std::uint32_t bufferSize)
    : CPipe(std::move(name), bufferSize), m_stopEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

CServer::CServer(std::u16string name, std::uint32_t bufferSize)
    : CPipe(std::move(name), bufferSize), m_stopEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}

bool CServer::Wait(HANDLE event) {
  const HANDLE handles[2] = {event, m_stopEvent.Get()};
  const DWORD result = WaitForMultipleObjects(m_stopEvent ? 2 : 1, handles, FALSE, INFINITE);
  if (result == WAIT_OBJECT_0) return true;
  CancelAndDrain(event);
  if (result == WAIT_OBJECT_0 + 1) Close();
  return false;
}

void CServer::Stop() {
  m_stop.store(1);
  if (m_stopEvent) SetEvent(m_stopEvent.Get());
}

HANDLE CServer::CreatePipeInstance(const CreateParameters& p) {
  if (HasWideName()) {
    return CreateNamedPipeW(reinterpret_cast<LPCWSTR>(GetWideName().c_str()), p.openMode, p.pipeMode,
                            p.maxInstances, p.outBufferSize, p.inBufferSize, p.defaultTimeout, p.attributes);
  }
  return CreateNamedPipeA(GetName().c_str(), p.openMode, p.pipeMode, p.maxInstances, p.outBufferSize,
                          p.inBufferSize, p.defaultTimeout, p.attributes);
}

bool CServer::CreateWithSecurity(SECURITY_ATTRIBUTES* attributes) {
  // The first-instance flag makes the creation fail when another process already owns the
  // name, instead of this server answering clients meant for someone else (or the reverse).
  const CreateParameters parameters{
      PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
      1,
      GetBufferSize(),
      GetBufferSize(),
      kDefaultTimeout,
      attributes};
  Adopt(CreatePipeInstance(parameters));
  return IsOpen();
}

bool CServer::Create() {
  Framework::CSecurityAttributes security;
  if (security.Build(ServerAccess()) != ERROR_SUCCESS) return false;
  return CreateWithSecurity(security.Get());
}

bool CServer::Connect() {
  if (!IsOpen()) return false;
  Detail::COverlappedOperation operation;
  if (!operation.IsValid()) return false;
  if (ConnectNamedPipe(GetHandle(), &operation.Get())) return true;
  switch (GetLastError()) {
    case ERROR_PIPE_CONNECTED:
      return true;
    case ERROR_IO_PENDING: {
      DWORD unused = 0;
      return FinishPending(operation.Get(), unused);
    }
    default:
      return false;
  }
}

void CServer::OnReceive(const std::vector<std::uint8_t>&, std::uint32_t) {}

bool CServer::ReuseInstance() {
  // Keeping the instance between clients leaves no moment in which another process could
  // create a pipe of the same name and take the next client.
  if (IsOpen() && DisconnectNamedPipe(GetHandle())) return true;
  Close();
  return Create();
}

int CServer::Run() {
  if (!Create()) return -1;
  std::vector<std::uint8_t> message;
  for (;;) {
    if (!IsStopping() && Connect()) {
      ULONG client = 0;
      if (!GetNamedPipeClientProcessId(GetHandle(), &client)) client = 0;
      // Several messages can come over one connection; a message that arrives after a stop
      // is left unanswered.
      while (!IsStopping() && Read(message) && !IsStopping()) {
        OnReceive(message, client);
      }
    }
    if (IsStopping()) {
      Close();
      return 0;
    }
    if (!ReuseInstance()) return -1;
  }
}

}  // namespace Pipe::Command
