// The command client: connects to a command server's pipe, with a time-out, and makes
// request/reply exchanges over the open connection.
#pragma once

#include "foundation/pipe/pipe.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Pipe::Command {

class CClient : public CPipe {
 public:
  CClient(std::string name, std::uint32_t bufferSize);
  CClient(std::u16string name, std::uint32_t bufferSize);

  // One attempt to open the server's pipe. The server is only allowed to identify this
  // process, never to impersonate it: the credential provider runs as SYSTEM.
  virtual bool Connect();
  // Retries `Connect` every 10 ms until it succeeds or `milliseconds` have passed.
  virtual bool ConnectWithTimeout(std::uint32_t milliseconds);

  // Writes the request and reads the whole reply: 1 when both succeed, else 0. After a failed
  // exchange the connection should be closed: a reply that comes late, or the rest of one that
  // was too long, would otherwise be read as the answer to the next request.
  int Transact(const void* request, std::uint32_t length, std::vector<std::uint8_t>& reply);

  // Gives every exchange one deadline, `milliseconds` after it starts: the write of the request
  // and every piece of the reply wait only for what is left of it, and an expired wait cancels
  // the operation and fails it. A read or a write of its own gets a deadline of its own.
  // Without a limit a client waits as long as the server takes.
  void SetReplyTimeout(std::uint32_t milliseconds) { m_replyTimeout = milliseconds; }
  std::uint32_t GetReplyTimeout() const { return m_replyTimeout; }
  // A reply longer than `bytes` fails as soon as more has come, and the rest is left unread:
  // a server cannot make the client read, and hold memory, without end. No limit by default.
  void SetReplyLimit(std::size_t bytes) { m_replyLimit = bytes; }

  // One reply within the limit and the deadline.
  bool Read(std::vector<std::uint8_t>& reply) override;
  bool Write(const void* bytes, std::uint32_t length) override;

  // The process id of the server at the other end of the open connection; 0 when unknown.
  std::uint32_t GetServerProcessId() const;

  bool Wait(HANDLE event) override;

  // What `Connect` hands to CreateFile, apart from the name.
  struct OpenParameters {
    DWORD desiredAccess;
    DWORD shareMode;
    DWORD creationDisposition;
    DWORD flagsAndAttributes;
  };

 protected:
  // The one place where the pipe is opened; tests look at the parameters through it.
  virtual HANDLE OpenPipe(const OpenParameters& parameters);

 private:
  // Marks the operations of one exchange, so that they share its deadline; the outermost
  // scope starts the deadline and ends it.
  class CExchangeScope {
   public:
    explicit CExchangeScope(CClient& client);
    ~CExchangeScope();
    CExchangeScope(const CExchangeScope&) = delete;
    CExchangeScope& operator=(const CExchangeScope&) = delete;

   private:
    CClient& m_client;
    bool m_outermost;
  };

  std::uint32_t m_replyTimeout = INFINITE;
  std::size_t m_replyLimit = std::numeric_limits<std::size_t>::max();
  bool m_inExchange = false;
  DWORD m_exchangeStart = 0;
};

}  // namespace Pipe::Command
