// The command server: a single-instance pipe that serves one client at a time and hands every
// message it reads, with the client's process id, to `OnReceive`.
#pragma once

#include "foundation/pipe/pipe.h"
#include "framework/security_attributes.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Pipe::Command {

// The access list of the command server's pipe: CREATOR OWNER (inherit only), SYSTEM and
// Administrators with full access, INTERACTIVE with everything but changing permissions and
// owner.
std::vector<Framework::CAccessEntry> ServerAccess();

class CServer : public CPipe {
 public:
  CServer(std::string name, std::uint32_t bufferSize);
  CServer(std::u16string name, std::uint32_t bufferSize);
  // Closes the stop event, then the pipe.
  ~CServer() override = default;

  // Waits for the operation or for `Stop`. A stop cancels the operation, closes the pipe and
  // answers false.
  bool Wait(HANDLE event) override;

  // Serves clients until stopped: 0 after a stop, -1 when the pipe cannot be created (for
  // instance because another process already owns the name).
  virtual int Run();
  // May be called from any thread.
  virtual void Stop();
  // Creates the one pipe instance with the given security (null: the process's default).
  virtual bool CreateWithSecurity(SECURITY_ATTRIBUTES* attributes);
  // Creates the pipe with the access list of the command server.
  virtual bool Create();
  // Waits for a client to connect.
  virtual bool Connect();
  // One message of the connected client; `clientProcessId` is 0 when it cannot be told.
  virtual void OnReceive(const std::vector<std::uint8_t>& message, std::uint32_t clientProcessId);

  bool IsStopping() const { return m_stop.load() != 0; }

  // What `CreateWithSecurity` hands to CreateNamedPipe, apart from the name.
  struct CreateParameters {
    DWORD openMode;
    DWORD pipeMode;
    DWORD maxInstances;
    DWORD outBufferSize;
    DWORD inBufferSize;
    DWORD defaultTimeout;
    SECURITY_ATTRIBUTES* attributes;
  };

 protected:
  // The one place where the pipe instance is created; tests look at the parameters through it.
  virtual HANDLE CreatePipeInstance(const CreateParameters& parameters);

 private:
  // Ends the current client's connection and keeps the instance for the next one.
  bool ReuseInstance();

  Framework::CHandle m_stopEvent;
  std::atomic<std::int32_t> m_stop{0};
};

}  // namespace Pipe::Command
