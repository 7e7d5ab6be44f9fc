// Serializer and deserializer interfaces and the stream-bound bases that concrete record
// serializers, record parsers and the sealed envelope derive from. Callers put the streams into
// the holders, call the operation once and take the streams out again.
#pragma once

#include <cstdint>

#include "foundation/io/stream.h"
#include "foundation/object/object.h"

namespace IO {

class ISerializer : public virtual Object::IObject {
 public:
  virtual void Serialize() = 0;
};

class IDeserializer : public virtual Object::IObject {
 public:
  virtual void Deserialize() = 0;
};

class CSerializerStreamWriterImpl : public ISerializer {
 public:
  Object::CObject<IStreamWriter>& Output() { return m_output; }

 protected:
  Object::CObject<IStreamWriter> m_output;
};

// For deserializers that turn one stream into another. The output is released before the input.
class CDeserializerStreamImpl : public IDeserializer {
 public:
  Object::CObject<IStreamReader>& Input() { return m_input; }
  Object::CObject<IStreamWriter>& Output() { return m_output; }

 protected:
  Object::CObject<IStreamReader> m_input;
  Object::CObject<IStreamWriter> m_output;
};

// The base of every record parser. Deserialize parses a whole input; Parse(false) reads a
// record that is embedded in a larger stream and leaves what follows it.
class CDeserializerStreamReaderImpl : public IDeserializer {
 public:
  Object::CObject<IStreamReader>& Input() { return m_input; }

  void Deserialize() override { Parse(true); }
  // With `expectEnd`, bytes left after the record make it malformed.
  virtual void Parse(bool expectEnd) = 0;

 protected:
  Object::CObject<IStreamReader> m_input;
};

// The bases of a record's parser and serializer: bound to the caller's record, which they do not
// own and which must outlive them.
template <class Data>
class CRecordParserT : public Object::CObjectWindowsImpl<CDeserializerStreamReaderImpl> {
 public:
  explicit CRecordParserT(Data* data) : m_data(data) {}

 protected:
  Data* m_data;
};

template <class Data>
class CRecordSerializerT : public Object::CObjectWindowsImpl<CSerializerStreamWriterImpl> {
 public:
  explicit CRecordSerializerT(const Data* data) : m_data(data) {}

 protected:
  const Data* m_data;
};

// Parses the whole of `size` bytes at `data` with `parser`, which holds no input afterwards,
// whether it parsed or threw.
void ParseWholeBuffer(CDeserializerStreamReaderImpl& parser, const void* data, std::uint64_t size);

// Consumes one byte if there is one; answers whether there was none.
bool AtEndOfStream(IStreamReader& reader);

}  // namespace IO
